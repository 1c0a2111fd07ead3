// The boot after mounting, step by step in a fixed order. Each step is a
// named function so the features that own it can fill it in.
import { useMainStore } from '@/core/account/store'
import { useProfile } from '@/core/account/composables/useProfile'
import { fillRequestHeader } from '@/core/service/headers'
import { getToken } from '@/core/service/token'
import { readUserInfo } from '@/core/storage/keys'
import { useTabbarStore } from '@/core/stores/tabbar'
import { useThemeStore } from '@/core/stores/theme'
import { checkForUpdate } from '@/core/settings/update'
import { useChatStore } from '@/chat/store'
import { initDesktop } from '@/presets/link'

/** Step 2: the stored token and user record. Returns whether a token is stored. */
export function restoreSignIn(): boolean {
  useMainStore().userInfo = readUserInfo()
  return Boolean(getToken())
}

/** The silent profile query: true when it signed the user in. */
export function queryProfileSilently(): Promise<boolean> {
  return useProfile().queryProfile({ silent: true, onlyQuery: true })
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
  // Step 1, the device header record: nothing else starts before it ends.
  // Its failure leaves the headers at the previous run's and must not stop the boot.
  await fillRequestHeader().catch(() => undefined)
  const hasToken = restoreSignIn()
  decideUser(hasToken)
  useThemeStore().init()
  silentUpdateCheck()
  useTabbarStore().init()
  await subscribeDeepLinks()
}
