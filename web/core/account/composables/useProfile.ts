// Asking the service who the signed-in user is.
import { useChatStore } from '@/chat/store'
import { showToast } from '@/core/ui/toast'
import { queryMe } from '../api'
import { useMainStore } from '../store'

export interface QueryProfileOptions {
  /** No toast when the query fails (the boot's query). */
  silent?: boolean
  /** Only sign in from the answer and report success; nothing else. */
  onlyQuery?: boolean
}

export function useProfile() {
  async function queryProfile(options: QueryProfileOptions = {}): Promise<boolean> {
    const main = useMainStore()
    const result = await queryMe()
    // An answer without a token cannot sign anyone in; counting it as a
    // success would leave the user undecided and every guard waiting.
    const ok = result.ret === 0 && Boolean(result.data?.access_token)
    if (ok) {
      main.signin(result.data)
      if (options.onlyQuery) return true
    } else {
      if (options.onlyQuery) return false
      if (main.userInfo.uid === undefined) main.setUserInfo({ uid: 0 })
      if (!options.silent) showToast(result.msg || '查询用户信息失败')
    }
    const chat = useChatStore()
    if (!chat.inited) void chat.init()
    return ok
  }

  return { queryProfile }
}
