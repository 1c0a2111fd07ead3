// Opening a document question's local file with the system's default
// application. The shell only opens granted paths; the file may have moved
// since it was chosen, so its existence is checked first.
import type { Shell } from '@/core/shell'
import type { PageContent } from '@/chat/store'

/** null when the document was opened, else the text to show. */
export async function openDocument(record: PageContent, shell: Pick<Shell, 'exists' | 'open'>): Promise<string | null> {
  const question = record.jsonContent
  if (!record.fileUri || question?.type !== 'file' || !question.fileType) return '未知的文件'
  try {
    if (!(await shell.exists(record.fileUri))) return '文件已被移动或删除'
    await shell.open(record.fileUri)
    return null
  } catch (error) {
    return (error instanceof Error && error.message) || '出错了'
  }
}

/** The extension's label on the document icon; "code" when missing or unknown. */
const KNOWN = new Set(['pdf', 'doc', 'docx', 'txt', 'md', 'xls', 'xlsx', 'csv', 'ppt', 'pptx'])
export function documentKind(name: string | undefined, fileType?: string): string {
  const ext = (fileType || /\.([^./]+)$/.exec(name ?? '')?.[1] || '').toLowerCase()
  return KNOWN.has(ext) ? ext : 'code'
}
