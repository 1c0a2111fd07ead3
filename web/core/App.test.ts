import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia, type Pinia } from 'pinia'
import { createMemoryHistory, type Router } from 'vue-router'
import { createAppRouter } from '@/core/router'
import { setShell } from '@/core/shell'
import { createFakeShell } from '@/core/shell/fake'
import { setWindowWidth } from '@/core/testing/viewport'
import App from './App.vue'

// The model catalogue and session list stay in memory: no service behind them here.
vi.mock('@/chat/store', () => import('@/chat/pages/testing/fakeChat'))

let pinia: Pinia
let router: Router
const mounted: { unmount(): void }[] = []

async function mountAppAt(path: string, width: number) {
  setWindowWidth(width)
  router = createAppRouter(createMemoryHistory())
  const wrapper = mount(App, { global: { plugins: [pinia, router] }, attachTo: document.body })
  mounted.push(wrapper)
  await router.push(path)
  await router.isReady()
  // Lazily loaded frames and pages show up once their chunks have loaded.
  await vi.waitFor(async () => {
    await flushPromises()
    expect(wrapper.find('[data-testid="pc-header"], [data-testid="mobile-nav"], .tv-not-found').exists()).toBe(true)
    // Generous: the first load of a chunk includes compiling it.
  }, { timeout: 15000 })
  return wrapper
}

beforeEach(() => {
  pinia = createPinia()
  setActivePinia(pinia)
  localStorage.setItem('beginner-guide', '1')
  setShell(createFakeShell())
})
afterEach(() => {
  mounted.splice(0).forEach((wrapper) => wrapper.unmount())
  localStorage.clear()
  setWindowWidth(1024)
})

describe('the app frames', () => {
  it('wide: header, tab column with the community item, the page beside it', async () => {
    const wrapper = await mountAppAt('/creation', 1300)
    expect(wrapper.find('[data-testid="pc-header"]').exists()).toBe(true)
    expect(wrapper.find('[data-testid="mobile-nav"]').exists()).toBe(false)
    expect(wrapper.find('[data-testid="tab-community"]').exists()).toBe(true)
    expect(wrapper.find('[data-testid="tab-mine"]').exists()).toBe(false)
    await vi.waitFor(() => expect(wrapper.find('.tv-page-placeholder').text()).toContain('AI 创作'), { timeout: 15000 })
  })

  it('narrow: header bar with the route title and the bottom tab bar', async () => {
    const wrapper = await mountAppAt('/painting', 700)
    await vi.waitFor(() => expect(wrapper.find('.tv-mobile-nav__title').text()).toBe('AI 绘图'))
    const tabbar = wrapper.find('[data-testid="tabbar"]')
    expect(tabbar.classes()).toContain('is-narrow')
    expect(tabbar.text()).toContain('我的')
    expect(wrapper.find('[data-testid="tab-community"]').exists()).toBe(false)
  })

  it('settings pages have the header but never the tab bar', async () => {
    const wrapper = await mountAppAt('/setting/theme', 700)
    await vi.waitFor(() => expect(wrapper.find('.tv-mobile-nav__title').text()).toBe('颜色主题'))
    expect(wrapper.find('[data-testid="tabbar"]').exists()).toBe(false)
  })

  it('an unknown path shows the not-found page, whose button leads home', async () => {
    const wrapper = await mountAppAt('/no/such/page', 1300)
    expect(wrapper.text()).toContain('哎呀，网页找不到了，刷新一下吧！')
    const button = wrapper.find('.tv-not-found__button')
    expect(button.text()).toBe('刷新页面')
    expect(button.attributes('href')).toBe('/')
  })
})
