// Deep links from the shell ("tinuvo://..."). Interim: the invitation link
// works; opening a shared preset is handed to `sharePresetChat`, which the
// presets work provides.
import { getShell } from '@/core/shell'
import { getAppRouter } from '@/core/router/instance'

const sharePromptPrefix = 'tinuvo://share-prompt?'
const invitationLink = 'tinuvo://invitation'

export type SharePresetChat = (presetId: number) => void | Promise<void>

/** Preset id of a share link, or null for any other text. */
export function sharedPresetId(url: string): number | null {
  if (!url.startsWith(sharePromptPrefix)) return null
  const id = Number(new URLSearchParams(url.slice(sharePromptPrefix.length)).get('prompt_id'))
  return Number.isFinite(id) && id > 0 ? id : null
}

export function handleDeepLink(url: unknown, sharePresetChat: SharePresetChat): void {
  if (typeof url !== 'string') return
  if (url === invitationLink) {
    void getAppRouter().push({ name: 'mineInvitation' })
    return
  }
  const presetId = sharedPresetId(url)
  if (presetId !== null) void sharePresetChat(presetId)
}

let sharePresetChatImpl: SharePresetChat = () => {}

/** Lets the presets work plug in the chat start from a shared preset. */
export function setSharePresetChat(impl: SharePresetChat): void {
  sharePresetChatImpl = impl
}

/** Subscribes to the shell's deep-link event; returns the unsubscribe. */
export async function initDesktop(): Promise<() => void> {
  const shell = await getShell()
  return shell.listen<string>('scheme-request-received', (url) => handleDeepLink(url, sharePresetChatImpl))
}
