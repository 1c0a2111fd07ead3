import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { enableAutoUnmount, flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia, defineStore, type Pinia } from 'pinia'
import { defineComponent, h } from 'vue'
import { useEventBus } from '@vueuse/core'
import type { Router } from 'vue-router'
import { useMainStore } from '@/core/account/store'
import { chatListScroll2CurrentKey } from '@/core/events'
import { createTestRouter } from '@/core/testing/router'
import { setWindowWidth } from '@/core/testing/viewport'
import { session, useChatStore } from './testing/fakeChat'
import Chat from './Chat.vue'
import Home from './Home.vue'

vi.mock('@/chat/store', () => import('@/chat/pages/testing/fakeChat'))

let pinia: Pinia
let router: Router
enableAutoUnmount(afterEach)

beforeEach(() => {
  pinia = createPinia()
  setActivePinia(pinia)
  localStorage.clear()
  localStorage.setItem('beginner-guide', '1')
  localStorage.setItem('token', 't')
  useMainStore().setUserInfo({ uid: 5 })
  useChatStore().list = [session(4), session(2)]
})

// The chat page itself is another part's; a text box stands in for its input.
const FakeChatPage = defineComponent({ render: () => h('textarea', { class: 'fake-input' }) })

async function mountFrame(width: number, path: string) {
  setWindowWidth(width)
  router = await createTestRouter(path)
  const wrapper = mount(Chat, {
    global: { plugins: [pinia, router], stubs: { RouterView: FakeChatPage } },
    attachTo: document.body,
  })
  await flushPromises()
  return wrapper
}

describe('Chat frame', () => {
  it('opens the route\'s session, focuses the input and asks the list to show its row', async () => {
    const scrolled = vi.fn()
    useEventBus(chatListScroll2CurrentKey).on(scrolled)
    const wrapper = await mountFrame(1024, '/chat/2')
    expect(useChatStore().currentChatId).toBe(2)
    expect(document.activeElement).toBe(wrapper.find('.fake-input').element)
    expect(scrolled).toHaveBeenCalled()
    expect(wrapper.find('[data-testid="chat-list"]').exists()).toBe(true)

    await router.push('/chat/4')
    await flushPromises()
    expect(useChatStore().currentChatId).toBe(4)
  })

  it('narrow screens show the page without the list', async () => {
    const wrapper = await mountFrame(500, '/chat/2')
    expect(wrapper.find('[data-testid="chat-list"]').exists()).toBe(false)
  })

  it('drops images chosen in the previous session', async () => {
    const page = defineStore('chat-content', { state: () => ({ uploadedImages: [{ id: 1 }] as unknown[] }) })()
    await mountFrame(1024, '/chat/2')
    page.uploadedImages = [{ id: 2 }]
    await router.push('/chat/4')
    await flushPromises()
    expect(page.uploadedImages).toEqual([])
  })
})

describe('Home', () => {
  async function mountHome(width: number) {
    setWindowWidth(width)
    router = await createTestRouter('/')
    const wrapper = mount(Home, { global: { plugins: [pinia, router] }, attachTo: document.body })
    await flushPromises()
    return wrapper
  }

  it('wide: opens the newest session', async () => {
    await mountHome(1024)
    await vi.waitFor(() => expect(router.currentRoute.value.fullPath).toBe('/chat/4'))
  })

  it('wide with no sessions: the list beside the logo', async () => {
    useChatStore().list = []
    const wrapper = await mountHome(1024)
    expect(router.currentRoute.value.name).toBe('home')
    expect(wrapper.find('.tv-home__logo').exists()).toBe(true)
    expect(wrapper.find('[data-testid="chat-list"]').text()).toContain('暂无会话')
  })

  it('narrow: the list is the page', async () => {
    const wrapper = await mountHome(500)
    expect(router.currentRoute.value.name).toBe('home')
    expect(wrapper.findAll('[data-testid="chat-list-item"]')).toHaveLength(2)
  })

  it('starts the guided tour for a first-time user', async () => {
    localStorage.removeItem('beginner-guide')
    useChatStore().list = []
    await mountHome(1024)
    const { useTourStore } = await import('@/chat/tour/store')
    expect(useTourStore().show).toBe(true)
  })
})
