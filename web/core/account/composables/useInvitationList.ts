// The users who accepted this user's invitation (at most 100 are shown).
import { ref } from 'vue'
import { showToast } from '@/core/ui/toast'
import { queryInvitations } from '../api'
import type { InvitedUser } from '../types'

export const INVITATION_LIST_LIMIT = 100

export function useInvitationList() {
  const list = ref<InvitedUser[]>([])
  const loaded = ref(false)

  async function load(): Promise<boolean> {
    const result = await queryInvitations()
    loaded.value = true
    if (result.ret !== 0) {
      showToast(result.msg || '查询邀请列表失败')
      return false
    }
    list.value = Array.isArray(result.data) ? result.data.slice(0, INVITATION_LIST_LIMIT) : []
    return true
  }

  return { list, loaded, load }
}
