import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { useModalStore } from '@/core/stores/modal'
import { useMobileNavStore } from '@/core/stores/mobileNav'
import { useTabbarStore } from '@/core/stores/tabbar'
import { createTestRouter } from '@/core/testing/router'
import { setWindowWidth } from '@/core/testing/viewport'
import { setShell } from '@/core/shell'
import { createFakeShell } from '@/core/shell/fake'
import * as slots from '@/core/frames/header-slots'
import { pageTransition } from './navigation'

// The model catalogue and session list stay in memory: no service behind them here.
vi.mock('@/chat/store', () => import('@/chat/pages/testing/fakeChat'))

beforeEach(() => {
  setActivePinia(createPinia())
  setShell(createFakeShell())
  localStorage.clear()
})
afterEach(() => setWindowWidth(1024))

describe('breakpoint switch before each navigation', () => {
  it.each([
    // [window width, target, where the navigation ends]
    [700, '/community', '/community/square'],
    [1300, '/community/square', '/community'],
    [900, '/painting/mine?x=1', '/painting/mine?x=1'],
    [1000, '/painting/mine', '/painting?work=1'],
    [991, '/painting/square', '/painting/square'],
    [992, '/painting/square', '/painting'],
    [1300, '/mine', '/user/profile'],
    [700, '/mine', '/mine'],
    [700, '/user/support', '/setting'],
    [1300, '/setting/theme', '/'],
    [1300, '/login', '/'],
  ])('at %i px %s ends on %s', async (width, target, expected) => {
    setWindowWidth(width)
    // Pages behind sign-in are opened with a signed-in user.
    localStorage.setItem('token', 't')
    const { useMainStore } = await import('@/core/account/store')
    useMainStore().setUserInfo({ uid: 7 })
    const router = await createTestRouter('/creation')
    await router.push(target)
    expect(router.currentRoute.value.fullPath).toBe(expected)
  })
})

describe('back-button rule', () => {
  it('closes the top back-closable dialog instead of navigating, then navigates', async () => {
    setWindowWidth(1300)
    const router = await createTestRouter('/creation')
    const modal = useModalStore()
    const closed: string[] = []
    modal.showModal(() => closed.push('lower'))
    modal.showModal(() => closed.push('top'))
    modal.showModal(() => closed.push('sign-in'), false)

    await router.push('/painting')
    expect(router.currentRoute.value.name).toBe('creation')
    expect(closed).toEqual(['top'])

    await router.push('/painting')
    expect(closed).toEqual(['top', 'lower'])
    expect(router.currentRoute.value.name).toBe('creation')

    // Only the dialog that does not close on back remains: it does not block.
    await router.push('/painting')
    expect(router.currentRoute.value.name).toBe('painting')
    expect(modal.modalOpened).toHaveLength(1)
  })

  it('a breakpoint redirect happens before the dialog rule', async () => {
    setWindowWidth(700)
    const router = await createTestRouter('/creation')
    useModalStore().showModal(() => {})
    await router.push('/community')
    // The switch sent the navigation on; the dialog closed on the second hop.
    expect(router.currentRoute.value.name).toBe('creation')
    expect(useModalStore().modalOpened).toHaveLength(0)
  })
})

describe('header and tab bar after each navigation', () => {
  it('follow the merged meta of the route, reset on every navigation', async () => {
    setWindowWidth(700)
    localStorage.setItem('token', 't')
    const { useMainStore } = await import('@/core/account/store')
    useMainStore().setUserInfo({ uid: 7 })
    const router = await createTestRouter('/')
    const nav = useMobileNavStore()
    const tabbar = useTabbarStore()
    expect(nav.title).toBe('TINUVO')
    expect(nav.left).toBe(slots.AddChat)
    expect(tabbar.show).toBe(true)
    expect(document.title).toBe('TINUVO')

    // A page changes the header; the next navigation resets it.
    nav.setTitle('生成结果')
    await router.push('/community/mine/create')
    expect(nav.title).toBe('创建预设')
    expect(nav.left).toBe(slots.Back)
    expect(nav.right).toBeUndefined()
    expect(tabbar.show).toBe(false)

    await router.push('/mine')
    expect(nav.title).toBe('')
    expect(document.title).toBe('Tinuvo')
    expect(nav.left).toBeUndefined()
    expect(nav.right).toBe(slots.UserSetting)
    expect(nav.transparent).toBe(true)
    expect(tabbar.show).toBe(true)
  })

  it('unknown paths land on the not-found route without a tab bar', async () => {
    const router = await createTestRouter('/no/such/page')
    expect(router.currentRoute.value.name).toBe('404')
    expect(useTabbarStore().show).toBe(false)
  })
})

describe('narrow page transitions', () => {
  const narrow = { wide: false, toShowsTabbar: false }
  it.each([
    ['push to a page without tab bar', { history: { back: null, current: '/', forward: null }, fromPath: '/', toPath: '/chat/new' }, 'slide-right'],
    ['push to a tab page', { history: { back: null, current: '/', forward: null }, fromPath: '/', toPath: '/painting', toShowsTabbar: true }, ''],
    ['history back (the left page is ahead)', { history: { back: null, current: '/', forward: '/chat/new' }, fromPath: '/chat/new', toPath: '/' }, 'slide-left'],
    ['history forward onto the entry ahead', { history: { back: '/', current: '/chat/new', forward: '/chat/1' }, fromPath: '/x', toPath: '/chat/1' }, 'slide-right'],
    ['push to the entry behind', { history: { back: '/', current: '/chat/new', forward: null }, fromPath: '/chat/new', toPath: '/' }, ''],
    ['no history state', { history: null, fromPath: '/', toPath: '/chat/new' }, ''],
  ])('%s', (_name, options, expected) => {
    expect(pageTransition({ ...narrow, ...options })).toBe(expected)
  })

  it('never slides on wide screens', () => {
    expect(
      pageTransition({
        wide: true,
        history: { back: null, current: '/', forward: null },
        fromPath: '/',
        toPath: '/chat/new',
        toShowsTabbar: false,
      }),
    ).toBe('')
  })
})

describe('transitions on the real history', () => {
  it('slides in going forward to a page without tab bar and out going back', async () => {
    setWindowWidth(700)
    const { createWebHashHistory } = await import('vue-router')
    const { createAppRouter } = await import('./index')
    const router = createAppRouter(createWebHashHistory('/'))
    await router.push('/creation')
    await router.isReady()
    const seen: (string | undefined)[] = []
    router.afterEach((to) => {
      seen.push(to.meta.transition)
    })

    await router.push('/creation/5')
    await router.push('/painting')
    router.back()
    await vi.waitFor(() => expect(seen).toHaveLength(3))
    expect(router.currentRoute.value.fullPath).toBe('/creation/5')
    expect(seen).toEqual(['slide-right', '', 'slide-left'])

    setWindowWidth(1300)
    await router.push('/creation/6')
    expect(seen[3]).toBe('')
  })
})
