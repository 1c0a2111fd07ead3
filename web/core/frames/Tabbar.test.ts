import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia, type Pinia } from 'pinia'
import type { Router } from 'vue-router'
import { useMainStore } from '@/core/account/store'
import { useTabbarStore } from '@/core/stores/tabbar'
import { createTestRouter } from '@/core/testing/router'
import { setWindowWidth } from '@/core/testing/viewport'
import Content from './Content.vue'
import Tabbar from './Tabbar.vue'

// The model catalogue and session list stay in memory: no service behind them here.
vi.mock('@/chat/store', () => import('@/chat/pages/testing/fakeChat'))

let pinia: Pinia
let router: Router

async function mountTabbar(width: number, path = '/') {
  setWindowWidth(width)
  router = await createTestRouter(path)
  const wrapper = mount(Tabbar, { global: { plugins: [pinia, router] } })
  await flushPromises()
  return wrapper
}

function items(wrapper: ReturnType<typeof mount>) {
  return wrapper.findAll('.tv-tabbar__item').map((item) => ({
    id: item.attributes('data-testid'),
    title: item.find('.tv-tabbar__title').text(),
    current: item.classes().includes('is-current'),
    dot: item.find('.tv-tabbar__dot').exists(),
  }))
}

beforeEach(() => {
  pinia = createPinia()
  setActivePinia(pinia)
  localStorage.clear()
})
afterEach(() => setWindowWidth(1024))

describe('Tabbar', () => {
  it('narrow: four items with the account item, dots named like the route', async () => {
    useTabbarStore().init()
    const wrapper = await mountTabbar(700)
    expect(items(wrapper)).toEqual([
      { id: 'tab-chat', title: '会话', current: true, dot: false },
      { id: 'tab-creation', title: 'AI 创作', current: false, dot: true },
      { id: 'tab-painting', title: 'AI 绘图', current: false, dot: false },
      { id: 'tab-mine', title: '我的', current: false, dot: false },
    ])
  })

  it('wide: the community item instead of the account item, "md:" dots only', async () => {
    useTabbarStore().init()
    const wrapper = await mountTabbar(1300, '/user/support')
    expect(items(wrapper)).toEqual([
      { id: 'tab-chat', title: '会话', current: false, dot: false },
      { id: 'tab-creation', title: 'AI 创作', current: false, dot: false },
      { id: 'tab-community', title: 'TINUVO 社区', current: false, dot: true },
      { id: 'tab-painting', title: 'AI 绘图', current: false, dot: false },
    ])
  })

  it('marks the current item by path prefix and follows navigation; dots go when cleared', async () => {
    const tabbar = useTabbarStore()
    tabbar.init()
    localStorage.setItem('token', 't')
    useMainStore().setUserInfo({ uid: 3 })
    const wrapper = await mountTabbar(1300, '/chat/new')
    expect(items(wrapper).find((i) => i.current)?.id).toBe('tab-chat')
    await router.push('/community/square')
    await flushPromises()
    expect(items(wrapper).find((i) => i.current)?.id).toBe('tab-community')
    tabbar.clearRouteDot()
    await flushPromises()
    expect(items(wrapper).some((i) => i.dot)).toBe(false)
  })

  it('navigates with replace', async () => {
    const wrapper = await mountTabbar(700, '/')
    const replace = vi.spyOn(router, 'replace')
    const push = vi.spyOn(router, 'push')
    await wrapper.find('[data-testid="tab-painting"]').trigger('click')
    expect(replace).toHaveBeenCalledTimes(1)
    await replace.mock.results[0].value
    expect(router.currentRoute.value.name).toBe('painting')
    expect(push).not.toHaveBeenCalled()
  })
})

describe('Content frame', () => {
  it.each([
    [700, true, true],
    [700, false, false],
    [1300, false, true],
  ])('at %i px with store show %s the tab bar shows: %s', async (width, show, visible) => {
    setWindowWidth(width)
    router = await createTestRouter('/creation')
    const wrapper = mount(Content, { global: { plugins: [pinia, router] } })
    useTabbarStore().toggleTabbar(show)
    await flushPromises()
    expect(wrapper.find('[data-testid="tabbar"]').exists()).toBe(visible)
  })
})
