// Copying to the system clipboard. Older web views have no asynchronous
// clipboard interface, so a hidden text field and the copy command stand in.
import { showToast } from '@/core/ui/toast'

function copyThroughTextField(text: string): boolean {
  const field = document.createElement('textarea')
  field.value = text
  field.setAttribute('readonly', '')
  field.style.position = 'fixed'
  field.style.opacity = '0'
  document.body.appendChild(field)
  field.select()
  try {
    return document.execCommand?.('copy') ?? false
  } catch {
    return false
  } finally {
    field.remove()
  }
}

/** Copies `text` and tells the user; false when nothing could be copied. */
export async function copyText(text: string): Promise<boolean> {
  let copied = false
  if (navigator.clipboard?.writeText) {
    try {
      await navigator.clipboard.writeText(text)
      copied = true
    } catch {
      copied = copyThroughTextField(text)
    }
  } else {
    copied = copyThroughTextField(text)
  }
  showToast(copied ? '已复制到剪切板' : '复制失败')
  return copied
}
