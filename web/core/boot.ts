// The boot after mounting, step by step in a fixed order. Each step is a
// named function so the features that own it can fill it in.
import { useMainStore } from '@/core/account/store'
import { readText, readUserInfo, TOKEN_KEY } from '@/core/storage/keys'
import { useTabbarStore } from '@/core/stores/tabbar'
import { useThemeStore } from '@/core/stores/theme'
import { checkForUpdate } from '@/core/settings/update'
import { useChatStore } from '@/chat/store'
import { initDesktop } from '@/presets/link'

/** Step 1: the device header record, from the shell. Nothing starts before it ends. */
export async function fillRequestHeader(): Promise<void> {
  // header fill: the service client provides the header record and fills it here.
}

/** Step 2: the stored token and user record. Returns whether a token is stored. */
export function restoreSignIn(): boolean {
  useMainStore().userInfo = readUserInfo()
  return Boolean(readText(TOKEN_KEY))
}

/**
 * The silent profile query: true when it signed the user in. Interim: the
 * account work provides it; until then a stored token counts as unconfirmed.
 */
export async function queryProfileSilently(): Promise<boolean> {
  return false
}

function treatAsVisitorUnlessKnown(): void {
  const main = useMainStore()
  if (main.userInfo.uid === undefined) main.setUserInfo({ uid: 0 })
}

/** Step 3: sign the user in or treat them as a visitor, then start the chat store. */
export function decideUser(hasToken: boolean): void {
  const chat = useChatStore()
  if (!hasToken) {
    treatAsVisitorUnlessKnown()
    if (!chat.inited) void chat.init()
    return
  }
  void queryProfileSilently().then(
    (signedIn) => {
      if (!signedIn) treatAsVisitorUnlessKnown()
      void chat.init()
    },
    () => {
      treatAsVisitorUnlessKnown()
      void chat.init()
    },
  )
}

/** Step 5: nothing shows unless an update exists. */
export function silentUpdateCheck(): void {
  void checkForUpdate({ silent: true })
}

/** Step 7: deep links delivered by the shell. */
export async function subscribeDeepLinks(): Promise<void> {
  try {
    await initDesktop()
  } catch {
    // Without a shell there are no deep links to receive.
  }
}

export async function initApp(): Promise<void> {
  await fillRequestHeader()
  const hasToken = restoreSignIn()
  decideUser(hasToken)
  useThemeStore().init()
  silentUpdateCheck()
  useTabbarStore().init()
  await subscribeDeepLinks()
}
