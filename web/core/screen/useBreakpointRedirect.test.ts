import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia, type Pinia } from 'pinia'
import { defineComponent, h } from 'vue'
import { createMemoryHistory, createRouter, RouterView, type Router } from 'vue-router'
import { useModalStore } from '@/core/stores/modal'
import { setShell } from '@/core/shell'
import { createFakeShell } from '@/core/shell/fake'
import { createTestRouter } from '@/core/testing/router'
import { setWindowWidth } from '@/core/testing/viewport'
import { useBreakpointRedirect, type BreakpointDecide } from './useBreakpointRedirect'

// The model catalogue and session list stay in memory: no service behind them here.
vi.mock('@/chat/store', () => import('@/chat/pages/testing/fakeChat'))

let pinia: Pinia
const mounted: { unmount(): void }[] = []

async function mountApp(router: Router) {
  const wrapper = mount(defineComponent({ render: () => h(RouterView) }), { global: { plugins: [pinia, router] } })
  mounted.push(wrapper)
  await flushPromises()
  return wrapper
}

/** Crossing the width and letting the replaced page load. */
async function resize(router: Router, width: number) {
  setWindowWidth(width)
  await flushPromises()
  await router.isReady()
  await flushPromises()
}

beforeEach(() => {
  pinia = createPinia()
  setActivePinia(pinia)
  setShell(createFakeShell())
})
afterEach(() => {
  // Pages left mounted would keep reacting to the width of later tests.
  mounted.splice(0).forEach((wrapper) => wrapper.unmount())
  setWindowWidth(1024)
})

describe('useBreakpointRedirect on the app routes', () => {
  it('community ↔ communitySquare as the window crosses 768 px, closing dialogs', async () => {
    setWindowWidth(1300)
    const router = await createTestRouter('/community')
    await mountApp(router)
    const modal = useModalStore(pinia)
    let closed = 0
    modal.showModal(() => closed++)
    modal.showModal(() => closed++, false)

    await resize(router, 700)
    await vi.waitFor(() => expect(router.currentRoute.value.name).toBe('communitySquare'))
    expect(closed).toBe(2)
    expect(modal.modalOpened).toEqual([])

    await resize(router, 1300)
    await vi.waitFor(() => expect(router.currentRoute.value.name).toBe('community'))
  })
})

describe('useBreakpointRedirect with a decide function', () => {
  async function routerWith(decide: BreakpointDecide) {
    const Page = defineComponent({
      setup() {
        useBreakpointRedirect(decide)
        return () => h('div', 'page')
      },
    })
    const Other = defineComponent({ render: () => h('div', 'other') })
    const router = createRouter({
      history: createMemoryHistory(),
      routes: [
        { path: '/page', name: 'page', component: Page, meta: { greaterNext: { name: 'wide' }, smallerNext: { name: 'narrow' } } },
        { path: '/wide', name: 'wide', component: Other },
        { path: '/narrow', name: 'narrow', component: Other },
        { path: '/mine', name: 'mine', component: Other },
      ],
    })
    await router.push('/page')
    await mountApp(router)
    return router
  }

  it.each([
    ['true lets the route switch apply', () => true, 'narrow'],
    ['a route goes there instead', () => ({ name: 'mine' }), 'mine'],
  ])('%s', async (_name, decide, expected) => {
    setWindowWidth(1300)
    const router = await routerWith(decide)
    await resize(router, 700)
    expect(router.currentRoute.value.name).toBe(expected)
  })

  it('false stays, dialogs and all', async () => {
    setWindowWidth(700)
    const asked: boolean[] = []
    const router = await routerWith((holds) => {
      asked.push(holds)
      return false
    })
    useModalStore(pinia).showModal(() => {})
    await resize(router, 1300)
    expect(asked).toEqual([true])
    expect(router.currentRoute.value.name).toBe('page')
    expect(useModalStore(pinia).modalOpened).toHaveLength(1)
  })
})
