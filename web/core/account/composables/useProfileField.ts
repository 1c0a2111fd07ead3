// Saving one profile field (nickname or avatar). The user record changes only
// after the service accepted the new value.
import { setToken } from '@/core/service/token'
import { showToast } from '@/core/ui/toast'
import { updateAccount } from '../api'
import { useMainStore } from '../store'

export type ProfileField = 'nickname' | 'avatar'

export async function saveProfileField(field: ProfileField, value: string): Promise<boolean> {
  const result = await updateAccount({ [field]: value })
  const answer = result.data
  const hasPayload = result.ret === 0 && typeof answer === 'object' && answer !== null && Object.keys(answer).length > 0
  if (!hasPayload) {
    showToast(result.msg || '更新用户资料失败')
    return false
  }
  showToast('更新用户资料成功')
  if (typeof answer.access_token === 'string' && answer.access_token) setToken(answer.access_token)
  useMainStore().setUserInfo({ [field]: value })
  return true
}
