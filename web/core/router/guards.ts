// Route guards. Each returns true to go on, false to cancel, or a route to
// go to instead; `guardChain` runs a list of them in order.
import type { RouteLocationNormalized } from 'vue-router'
import { useMainStore } from '@/core/account/store'
import { atLeast } from '@/core/screen/breakpoints'
import { getToken } from '@/core/service/token'
import { showLoading, showToast } from '@/core/ui/toast'
import { useChatStore } from '@/chat/store'
import { tourAllowsRoute } from '@/chat/tour/hold'
import { useTourStore } from '@/chat/tour/store'
import type { Guard, GuardResult } from './meta'

/** Runs guards one after the other; the first that is not true decides. */
export function guardChain(guards: Guard[]): Guard {
  return async (to, from) => {
    for (const guard of guards) {
      const result = await guard(to, from)
      if (result !== true) return result
    }
    return true
  }
}

/** While the tour shows, only the pages of its current step can be reached. */
export const tourHold: Guard = (to) => {
  const tour = useTourStore()
  if (!tour.show) return true
  return tourAllowsRoute(tour.index, to.name, atLeast('md'))
}

/** Starts the model catalogue; the refresh is not waited for. */
export const prepareModels: Guard = () => {
  useChatStore().waitModels()
  return true
}

/** Wide screens open the sign-in dialog in place; narrow ones go to the page. */
function askToSignIn(): GuardResult {
  if (!atLeast('md')) return { name: 'login' }
  useMainStore().showLoginModal()
  return false
}

export const requireSignIn: Guard = async () => {
  if (useTourStore().show) return true
  if (!getToken()) return askToSignIn()
  const loading = showLoading('登录中...')
  let signedIn: boolean
  try {
    signedIn = await useMainStore().waitUserInfo()
  } finally {
    loading.hide()
  }
  return signedIn ? true : askToSignIn()
}

/** The numeric session id of a chat route; NaN when it is not a number. */
export function chatIdOf(route: RouteLocationNormalized): number {
  const raw = route.params.uuid
  if (raw === undefined) return NaN
  const text = Array.isArray(raw) ? raw.join('/') : raw
  return text.trim() === '' ? NaN : Number(text)
}

/** Going back where the navigation came from. */
function stayOn(from: RouteLocationNormalized): GuardResult {
  return from.matched.length ? from.fullPath : { name: 'home' }
}

const invalidChatId = '非法的会话 ID'

export const checkChatId: Guard = async (to, from) => {
  if (useTourStore().show) return true
  const id = chatIdOf(to)
  if (!id) {
    showToast(invalidChatId)
    return stayOn(from)
  }
  const chat = useChatStore()
  if (!(await chat.waitChat())) return stayOn(from)
  if (chat.list.some((session) => session.id === id)) return true
  // The open session has just gone away (deleted here or by sync).
  if (chatIdOf(from) === id) return { name: 'home' }
  showToast(invalidChatId)
  return stayOn(from)
}
