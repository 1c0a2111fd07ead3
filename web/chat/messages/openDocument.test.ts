import { describe, expect, it, vi } from 'vitest'
import type { PageContent } from '@/chat/store'
import { documentKind, openDocument } from './openDocument'

const doc = { type: 'file', status: 'finish', name: '报告.pdf', fileType: 'pdf', size: '1 KB' } as const
const record = (fields: Partial<PageContent>) => ({ id: 1, chat_id: 1, fileUri: '/home/u/报告.pdf', jsonContent: doc, ...fields }) as PageContent

describe('opening a document question', () => {
  it.each<[string, Partial<PageContent>, Partial<{ exists: boolean; openError: Error }>, string | null]>([
    ['opens an existing file', {}, {}, null],
    ['needs a path', { fileUri: undefined }, {}, '未知的文件'],
    ['needs a type', { jsonContent: { ...doc, fileType: '' } }, {}, '未知的文件'],
    ['reports a moved file', {}, { exists: false }, '文件已被移动或删除'],
    ['reports the shell\'s failure', {}, { openError: new Error('not granted') }, 'not granted'],
    ['falls back to a generic text', {}, { openError: new Error('') }, '出错了'],
  ])('%s', async (_name, fields, shellSays, expected) => {
    const shell = {
      exists: vi.fn(async () => shellSays.exists ?? true),
      open: vi.fn(async () => {
        if (shellSays.openError) throw shellSays.openError
      }),
    }
    expect(await openDocument(record(fields), shell)).toBe(expected)
    expect(shell.open).toHaveBeenCalledTimes(expected === null || shellSays.openError ? 1 : 0)
  })

  it.each([
    ['a.PDF', undefined, 'pdf'],
    ['notes', undefined, 'code'],
    ['x.rs', 'rs', 'code'],
    ['x', 'docx', 'docx'],
  ])('labels %s (%s) as %s', (name, type, kind) => {
    expect(documentKind(name, type)).toBe(kind)
  })
})
