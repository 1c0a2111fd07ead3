// Confirmations use the operating system's own dialog through the shell.
import { getShell, type DialogKind } from '@/core/shell'
import { showToast } from './toast'

export interface ConfirmOptions {
  title?: string
  message?: string
  cancelText?: string
  confirmText?: string
  type?: DialogKind
  onConfirm?: () => void
  onCancel?: () => void
}

/** Asks and returns at once; the callbacks run when the user answers. */
export async function askConfirm(options: ConfirmOptions): Promise<void> {
  let confirmed: boolean
  try {
    const shell = await getShell()
    confirmed = await shell.confirm({
      message: options.message ?? '',
      title: options.title,
      okLabel: options.confirmText || '确定',
      cancelLabel: options.cancelText || '取消',
      kind: options.type ?? 'info',
    })
  } catch (error) {
    showToast(`出错了：${error instanceof Error ? error.message : String(error)}`)
    return
  }
  if (confirmed) options.onConfirm?.()
  else options.onCancel?.()
}

export function useConfirm(): { showConfirm: (options: ConfirmOptions) => void } {
  return {
    showConfirm: (options) => {
      void askConfirm(options)
    },
  }
}
