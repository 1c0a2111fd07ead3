// Binding an inviter by their invitation code, shared by the account binding
// page and the narrow inviter code page.
import { showToast } from '@/core/ui/toast'
import { bindInviter } from '../api'
import { useProfile } from './useProfile'

/** True when the service confirmed the binding. */
export async function bindInviterCode(code: string): Promise<boolean> {
  const result = await bindInviter(code)
  if (result.ret !== 0 || result.data?.is_success !== true) {
    showToast(result.msg || '绑定失败')
    return false
  }
  showToast('绑定成功')
  void useProfile().queryProfile()
  return true
}
