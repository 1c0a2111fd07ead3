import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { enableAutoUnmount, flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia, type Pinia } from 'pinia'
import { useEventBus } from '@vueuse/core'
import type { Router } from 'vue-router'
import { useMainStore } from '@/core/account/store'
import { chatSearchKey, generateChatPosterKey } from '@/core/events'
import { createTestRouter } from '@/core/testing/router'
import { setWindowWidth } from '@/core/testing/viewport'
import { session, useChatStore } from '@/chat/pages/testing/fakeChat'
import ChatHeader from './ChatHeader.vue'
import ChatMore from './ChatMore.vue'
import { searchState } from './session'

vi.mock('@/chat/store', () => import('@/chat/pages/testing/fakeChat'))

let pinia: Pinia
let router: Router
enableAutoUnmount(afterEach)
afterEach(() => setWindowWidth(1024))
// Pages load lazily; the first load of each compiles it, which takes a while in tests.
const loading = { timeout: 8000 }

beforeEach(async () => {
  pinia = createPinia()
  setActivePinia(pinia)
  localStorage.clear()
  localStorage.setItem('beginner-guide', '1')
  localStorage.setItem('token', 't')
  useMainStore().setUserInfo({ uid: 5 })
  const chat = useChatStore()
  chat.list = [session(9, { title: '周报', model_id: 3, prompt: '你是助理', search: true })]
  chat.currentChatId = 9
  router = await createTestRouter('/chat/9')
})

describe('searchState', () => {
  it.each([
    [{ search: true }, { search: true }, 'on'],
    [{ search: true }, { search: false }, 'off'],
    [{ search: true }, {}, 'off'],
    [{ search: false }, { search: true }, 'unavailable'],
    [{ search: true, disabled: 1 }, { search: true }, 'unavailable'],
    [{}, { search: true }, 'unavailable'],
  ])('model %j, session %j: %s', (model, chat, state) => {
    expect(searchState(model, chat)).toBe(state)
  })
})

describe('ChatMore', () => {
  it('the globe raises the web-search event and shows the session state', async () => {
    const raised = vi.fn()
    useEventBus(chatSearchKey).on(raised)
    const wrapper = mount(ChatMore, { global: { plugins: [pinia, router] } })
    const globe = wrapper.find('[aria-label="联网搜索"]')
    expect(globe.classes()).toContain('is-on')
    await globe.trigger('click')
    expect(raised).toHaveBeenCalledTimes(1)
  })

  it('the menu shares, saves the session as a preset, and opens settings', async () => {
    // The menu is the narrow header's; the preset page is a narrow page.
    setWindowWidth(500)
    const poster = vi.fn()
    useEventBus(generateChatPosterKey).on(poster)
    const wrapper = mount(ChatMore, { global: { plugins: [pinia, router] } })
    const openMenu = () => wrapper.find('[aria-label="更多"]').trigger('click')
    const item = (text: string) => wrapper.findAll('[role="menuitem"]').find((b) => b.text() === text)!

    await openMenu()
    await item('分享记录').trigger('click')
    expect(poster).toHaveBeenCalledTimes(1)
    expect(wrapper.find('[role="menu"]').exists()).toBe(false)

    await openMenu()
    await item('会话设置').trigger('click')
    await vi.waitFor(() => expect(router.currentRoute.value.fullPath).toBe('/chat/9/edit'), loading)

    await openMenu()
    await item('收藏预设').trigger('click')
    await vi.waitFor(() => expect(router.currentRoute.value.name).toBe('communityCreate'), loading)
    expect(router.currentRoute.value.query).toEqual({ title: '周报', model_id: '3', prompt: '你是助理' })
  }, 30_000)
})

describe('ChatHeader', () => {
  it('shows the session and its model, and opens settings', async () => {
    const wrapper = mount(ChatHeader, { global: { plugins: [pinia, router] } })
    expect(wrapper.find('[data-testid="chat-title"]').text()).toBe('周报')
    expect(wrapper.text()).toContain('文档提问')
    await wrapper.find('[data-testid="chat-settings"]').trigger('click')
    await vi.waitFor(() => expect(router.currentRoute.value.name).toBe('chatEdit'), loading)
  }, 30_000)
})
