// Agreement and service links open outside the app, through the shell.
import { getShell } from '@/core/shell'
import { showToast } from '@/core/ui/toast'

export async function openLink(url: string): Promise<void> {
  try {
    await (await getShell()).open(url)
  } catch {
    showToast('出错了')
  }
}
