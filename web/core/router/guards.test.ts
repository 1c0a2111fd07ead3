import { beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import type { RouteLocationNormalized } from 'vue-router'
import { useMainStore } from '@/core/account/store'
import { setAppRouter } from '@/core/router/instance'
import { setWindowWidth } from '@/core/testing/viewport'
import { useChatStore } from '@/chat/store'
import { useTourStore } from '@/chat/tour/store'
import { checkChatId, guardChain, requireSignIn, tourHold } from './guards'
import type { Guard } from './meta'

function route(name: string, params: Record<string, string | string[]> = {}, path = '/x'): RouteLocationNormalized {
  return {
    name,
    params,
    path,
    fullPath: path,
    query: {},
    hash: '',
    matched: [{} as never],
    meta: {},
    redirectedFrom: undefined,
  }
}
const home = route('home', {}, '/')

function toasts(): string[] {
  return [...document.querySelectorAll('.tv-toast')].map((el) => el.textContent ?? '')
}

beforeEach(() => {
  setActivePinia(createPinia())
  localStorage.clear()
  document.body.innerHTML = ''
  setWindowWidth(1300)
})

describe('guardChain', () => {
  it('awaits each guard in order and lets the first non-true answer decide', async () => {
    const calls: string[] = []
    const step =
      (name: string, answer: Awaited<ReturnType<Guard>>): Guard =>
      async () => {
        calls.push(name)
        await Promise.resolve()
        return answer
      }
    expect(await guardChain([step('a', true), step('b', true)])(home, home)).toBe(true)
    expect(calls).toEqual(['a', 'b'])

    calls.length = 0
    expect(await guardChain([step('a', true), step('b', { name: 'login' }), step('c', false)])(home, home)).toEqual({
      name: 'login',
    })
    expect(calls).toEqual(['a', 'b'])

    calls.length = 0
    expect(await guardChain([step('a', false), step('b', true)])(home, home)).toBe(false)
    expect(calls).toEqual(['a'])
  })
})

describe('requireSignIn', () => {
  it('without a token opens the sign-in dialog on wide screens and cancels', async () => {
    const main = useMainStore()
    expect(await requireSignIn(home, home)).toBe(false)
    expect(main.loginModalShow).toBe(true)
  })

  it('without a token sends narrow screens to the sign-in page', async () => {
    setWindowWidth(700)
    expect(await requireSignIn(home, home)).toEqual({ name: 'login' })
    expect(useMainStore().loginModalShow).toBe(false)
  })

  it('with a token waits for the user under a loading toast', async () => {
    localStorage.setItem('token', 'abc')
    const main = useMainStore()
    const answer = requireSignIn(home, home)
    await Promise.resolve()
    expect(toasts().some((t) => t.includes('登录中...'))).toBe(true)
    main.setUserInfo({ uid: 42 })
    expect(await answer).toBe(true)
    expect(toasts()).toEqual([])
  })

  it('with a token of a user who turns out to be a visitor asks to sign in', async () => {
    localStorage.setItem('token', 'abc')
    useMainStore().setUserInfo({ uid: 0 })
    expect(await requireSignIn(home, home)).toBe(false)
    expect(useMainStore().loginModalShow).toBe(true)
  })

  it('lets everything through while the guided tour shows', async () => {
    useTourStore().show = true
    expect(await requireSignIn(home, home)).toBe(true)
  })
})

describe('checkChatId', () => {
  const from = route('chat', { uuid: ['5'] }, '/chat/5')

  beforeEach(() => {
    const chat = useChatStore()
    chat.list = [{ id: 5 }, { id: 9 }]
    chat.inited = true
  })

  it.each([
    ['a known session', ['9'], true, []],
    ['an id that is not a number', ['abc'], '/chat/5', ['非法的会话 ID']],
    ['id 0', ['0'], '/chat/5', ['非法的会话 ID']],
    ['several segments', ['9', '1'], '/chat/5', ['非法的会话 ID']],
    ['an unknown session', ['77'], '/chat/5', ['非法的会话 ID']],
  ])('%s', async (_name, uuid, expected, expectedToasts) => {
    expect(await checkChatId(route('chat', { uuid }, `/chat/${uuid.join('/')}`), from)).toEqual(expected)
    expect(toasts()).toEqual(expectedToasts)
  })

  it('goes home when the page being left had the session that is now gone', async () => {
    useChatStore().list = [{ id: 9 }]
    expect(await checkChatId(route('chatEdit', { uuid: ['5'] }, '/chat/5/edit'), from)).toEqual({ name: 'home' })
    expect(toasts()).toEqual([])
  })

  it('waits for the session list before deciding', async () => {
    const chat = useChatStore()
    chat.inited = false
    chat.list = []
    const answer = checkChatId(route('chat', { uuid: ['3'] }, '/chat/3'), from)
    chat.list = [{ id: 3 }]
    chat.inited = true
    expect(await answer).toBe(true)
  })

  it('returns to home when the first route of the run is invalid', async () => {
    const start = { ...home, matched: [] }
    expect(await checkChatId(route('chat', { uuid: ['x'] }), start)).toEqual({ name: 'home' })
  })
})

describe('tourHold', () => {
  it.each([
    // step, width, target, allowed
    [1, 700, 'home', true],
    [1, 700, 'chatNew', false],
    [1, 1300, 'chatNew', true],
    [1, 1300, 'painting', false],
    [3, 1300, 'chatNew', true],
    [3, 1300, 'home', false],
    [5, 700, 'chat', true],
    [6, 700, 'chatNew', false],
  ])('step %i at %i px to %s: %s', (step, width, target, allowed) => {
    setWindowWidth(width)
    const tour = useTourStore()
    tour.show = true
    tour.index = step
    expect(tourHold(route(target), home)).toBe(allowed)
  })

  it('holds nothing while the tour is not showing', () => {
    expect(tourHold(route('painting'), home)).toBe(true)
  })
})

describe('sign-in on narrow screens from the store', () => {
  it('showLoginModal navigates to the sign-in page and clears dialogs and loading toasts', async () => {
    setWindowWidth(700)
    const push = vi.fn(async () => undefined)
    setAppRouter({ push } as never)
    const { showLoading } = await import('@/core/ui/toast')
    showLoading()
    useMainStore().showLoginModal()
    expect(push).toHaveBeenCalledWith({ name: 'login' })
    expect(toasts()).toEqual([])
  })
})
