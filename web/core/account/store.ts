// Store "main": who the user is. Interim: only what the routes, guards and
// boot need; the account work fills in sign-in, sign-out and the profile.
import { defineStore } from 'pinia'
import { ref, watch } from 'vue'
import { atLeast } from '@/core/screen/breakpoints'
import { useModalStore } from '@/core/stores/modal'
import { clearAll } from '@/core/ui/toast'
import { getAppRouter } from '@/core/router/instance'

export interface UserInfo {
  /** 0 for a visitor; undefined until the boot has decided. */
  uid?: number
  nickname?: string
  avatar?: string
  [field: string]: unknown
}

export const useMainStore = defineStore('main', () => {
  const userInfo = ref<UserInfo>({})
  const loginModalShow = ref(false)
  const emailModalShow = ref(false)
  const phoneModalShow = ref(false)

  /** Merges fields into the user record (memory only). */
  function setUserInfo(fields: Partial<UserInfo>): void {
    userInfo.value = { ...userInfo.value, ...fields }
  }

  /** True for a signed-in user, false for a visitor; waits while undecided. */
  function waitUserInfo(): Promise<boolean> {
    return new Promise((resolve) => {
      const stop = watch(
        () => userInfo.value.uid,
        (uid) => {
          if (uid === undefined) return
          resolve(uid !== 0)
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

  return { userInfo, loginModalShow, emailModalShow, phoneModalShow, setUserInfo, waitUserInfo, showLoginModal }
})
