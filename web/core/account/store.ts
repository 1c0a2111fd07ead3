// Store "main": who the user is. Holds the user record, the sign-in and
// binding dialog flags, and the actions that sign in and out.
import { defineStore } from 'pinia'
import { computed, ref, watch } from 'vue'
import { atLeast } from '@/core/screen/breakpoints'
import { useModalStore } from '@/core/stores/modal'
import { clearAll, showToast } from '@/core/ui/toast'
import { getAppRouter } from '@/core/router/instance'
import { removeToken, setToken } from '@/core/service/token'
import { USER_INFO_KEY, removeKey, writeUserInfo } from '@/core/storage/keys'
import { runSignInFollowUps } from './followUps'
import { invitationTextFor } from './invitationText'
import { pageReload } from './reload'
import type { UserInfo, UserRecord } from './types'

export type { UserInfo, UserRecord } from './types'

/**
 * After a successful sign-in the page reloads; this pause lets the user read
 * "登录成功" first instead of the toast vanishing with the old page.
 */
export const LOGIN_RELOAD_DELAY_MS = 600

export const useMainStore = defineStore('main', () => {
  const userInfo = ref<UserInfo>({})
  const loginModalShow = ref(false)
  const emailModalShow = ref(false)
  const phoneModalShow = ref(false)

  const invitationCopiedText = computed(() => {
    const code = userInfo.value.invitation_code
    return invitationTextFor(typeof code === 'string' ? code : code == null ? '' : String(code))
  })

  /** Merges fields into the user record (memory only). */
  function setUserInfo(fields: Partial<UserInfo>): void {
    userInfo.value = { ...userInfo.value, ...fields }
  }

  /** Takes a sign-in or profile answer; without a token it is not a sign-in. */
  function signin(answer: UserRecord | null | undefined): void {
    if (!answer || typeof answer !== 'object' || !answer.access_token) return
    const { access_token: token, ...record } = answer
    setToken(String(token))
    userInfo.value = record
    writeUserInfo(record)
    runSignInFollowUps()
  }

  /** The sign-in has expired (code 101010): ask for it again, keep the page. */
  function signout(): void {
    removeToken()
    showLoginModal()
  }

  /**
   * Leaves the account. The stored record goes too, so the next start is a
   * visitor's rather than showing the previous user's name without a token.
   */
  function logout(): void {
    removeToken()
    removeKey(USER_INFO_KEY)
    pageReload.atRoot()
  }

  async function loginSuccess(answer: UserRecord): Promise<void> {
    signin(answer)
    // The dialog has done its work; the message shows on the page until the reload.
    loginModalShow.value = false
    showToast('登录成功')
    try {
      await getAppRouter().replace({ name: 'home' })
    } catch {
      // The reload below starts at home anyway.
    }
    setTimeout(() => pageReload.atRoot(), LOGIN_RELOAD_DELAY_MS)
  }

  /** True for a signed-in user, false for a visitor; waits while undecided. */
  function waitUserInfo(): Promise<boolean> {
    return new Promise((resolve) => {
      const stop = watch(
        () => userInfo.value.uid,
        (uid) => {
          if (uid === undefined) return
          resolve(Boolean(uid))
          queueMicrotask(() => stop())
        },
        { immediate: true },
      )
    })
  }

  /** The sign-in takes over: every dialog and loading toast goes first. */
  function showLoginModal(): void {
    useModalStore().clear()
    clearAll()
    if (atLeast('md')) loginModalShow.value = true
    else void getAppRouter().push({ name: 'login' })
  }

  const signedIn = () => Boolean(userInfo.value.uid)

  function showBindEmailModal(): void {
    if (!signedIn()) return showLoginModal()
    emailModalShow.value = true
  }

  function showBindPhoneModal(): void {
    if (!signedIn()) return showLoginModal()
    phoneModalShow.value = true
  }

  return {
    userInfo,
    loginModalShow,
    emailModalShow,
    phoneModalShow,
    invitationCopiedText,
    setUserInfo,
    signin,
    signout,
    logout,
    loginSuccess,
    waitUserInfo,
    showLoginModal,
    showBindEmailModal,
    showBindPhoneModal,
  }
})
