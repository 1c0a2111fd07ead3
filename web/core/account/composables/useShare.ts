// The user's invitation link and copying it.
import { computed } from 'vue'
import { showToast } from '@/core/ui/toast'
import { copyToClipboard } from '../clipboard'
import { accountSettings } from '../settings'
import { useMainStore } from '../store'

export interface ShareOptions {
  /** A check before sharing; false refuses. */
  beforeShare?: () => boolean
}

/** The invitation page with the code and avatar; empty without a code. */
export function invitationLink(code: unknown, avatar: unknown, page = accountSettings.invitationPageUrl): string {
  if (!code) return ''
  const joiner = page.includes('?') ? '&' : '?'
  const avatarText = typeof avatar === 'string' ? avatar : ''
  return `${page}${joiner}code=${encodeURIComponent(String(code))}&avatar=${encodeURIComponent(avatarText)}`
}

export function useShare(options: ShareOptions = {}) {
  const main = useMainStore()
  const shareLink = computed(() => invitationLink(main.userInfo.invitation_code, main.userInfo.avatar))

  async function share(): Promise<void> {
    if (options.beforeShare && !options.beforeShare()) return
    if (!shareLink.value) return
    const copied = await copyToClipboard(shareLink.value)
    showToast(copied ? '已复制链接到剪切板' : '复制链接出错了')
  }

  return { share, shareLink }
}
