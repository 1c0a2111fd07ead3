// Version check through the shell's updater: from the settings pages, and
// silently once at start (then nothing shows unless an update exists).
import { getShell, type Shell, type UpdateManifest } from '@/core/shell'
import { askConfirm } from '@/core/ui/confirm'
import { showLoading, showToast } from '@/core/ui/toast'

function errorText(error: unknown): string {
  return `出错了：${error instanceof Error ? error.message : String(error)}`
}

function confirmed(title: string, message: string): Promise<boolean> {
  return new Promise((resolve) => {
    void askConfirm({ title, message, onConfirm: () => resolve(true), onCancel: () => resolve(false) })
  })
}

export function updateMessage(manifest: UpdateManifest): string {
  return `Tinuvo v${manifest.version} 发布了，是否立即下载更新？\n更新内容：\n${manifest.body ?? ''}`
}

async function installAndRelaunch(shell: Shell): Promise<void> {
  const loading = showLoading('下载中...')
  try {
    await shell.installUpdate()
  } finally {
    loading.hide()
  }
  if (await confirmed('下载完成', '是否立即重启安装更新？')) await shell.relaunch()
}

/**
 * Returns once the dialogue has ended. In the silent check a current version
 * or a failed check shows nothing; once the user has chosen to download,
 * failures are always shown, since they answer the user's own action.
 */
export async function checkForUpdate(options: { silent?: boolean } = {}): Promise<void> {
  let shell: Shell
  let manifest: UpdateManifest | undefined
  try {
    shell = await getShell()
    const answer = await shell.checkUpdate()
    manifest = answer.shouldUpdate ? answer.manifest : undefined
  } catch (error) {
    if (!options.silent) showToast(errorText(error))
    return
  }
  if (!manifest) {
    if (!options.silent) showToast('已是最新版本')
    return
  }
  if (!(await confirmed('新版本可用了！🎉', updateMessage(manifest)))) return
  try {
    await installAndRelaunch(shell)
  } catch (error) {
    showToast(errorText(error))
  }
}
