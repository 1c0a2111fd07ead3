// What an expired sign-in does to the rest of the UI. The account store owns
// sign-out; this seam lets the clients reach it without the account code
// having to be complete, and keeps the clients testable without a screen.
import { getActivePinia } from 'pinia'
import { useMainStore } from '@/core/account/store'
import { removeToken } from './token'

type MainStoreWithSignout = ReturnType<typeof useMainStore> & { signout?: () => void }

/** Signs the user out after code 101010 and opens the sign-in. */
export function signOutExpiredSession(): void {
  const main = useMainStore() as MainStoreWithSignout
  if (typeof main.signout === 'function') {
    main.signout()
    return
  }
  removeToken()
  main.showLoginModal()
}

/** True while the guided tour (store "beginner-guide") is on screen. */
export function isTourShowing(): boolean {
  // Read through the store framework's state so the clients do not load the
  // tour's code; a tour store that was never created is not showing.
  const tour = getActivePinia()?.state.value['beginner-guide'] as { show?: unknown } | undefined
  return tour?.show === true
}
