import { beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, defineStore, setActivePinia, type Pinia } from 'pinia'
import { useEventBus } from '@vueuse/core'
import type { Router } from 'vue-router'
import { useMainStore } from '@/core/account/store'
import { chatListScroll2CurrentKey, chatListScroll2TopKey } from '@/core/events'
import { createTestRouter } from '@/core/testing/router'
import { setWindowWidth } from '@/core/testing/viewport'
import { chatMocks, session, useChatStore } from '@/chat/pages/testing/fakeChat'
import ChatList from './ChatList.vue'

vi.mock('@/chat/store', () => import('@/chat/pages/testing/fakeChat'))

let pinia: Pinia
let router: Router

beforeEach(() => {
  pinia = createPinia()
  setActivePinia(pinia)
  localStorage.clear()
  localStorage.setItem('beginner-guide', '1')
})

async function mountList(width: number, uid: number | undefined, props: Record<string, unknown> = {}, path = '/') {
  setWindowWidth(width)
  if (uid !== undefined) useMainStore().setUserInfo({ uid })
  router = await createTestRouter(path)
  const wrapper = mount(ChatList, { props, global: { plugins: [pinia, router] }, attachTo: document.body })
  await flushPromises()
  return wrapper
}

const ids = (wrapper: Awaited<ReturnType<typeof mountList>>) =>
  wrapper.findAll('[data-testid="chat-list-item"]').map((row) => Number(row.attributes('data-chat-id')))

describe('ChatList', () => {
  it.each([
    ['user not known yet', 1024, undefined, true, '加载中...', false],
    ['signed in, list not read', 500, 5, false, '加载中...', false],
    ['signed in, nothing there, narrow', 500, 5, true, '暂无会话', true],
    ['signed in, nothing there, wide', 1024, 5, true, '暂无会话', false],
  ])('empty list: %s', async (_case, width, uid, inited, text, addInList) => {
    useChatStore().inited = inited
    const wrapper = await mountList(width, uid)
    const empty = wrapper.find('.tv-chat-list__empty')
    expect(empty.text()).toContain(text)
    expect(empty.find('[data-testid="chat-add"]').exists()).toBe(addInList)
    // Wide screens always end the list with the add button.
    expect(wrapper.findAll('[data-testid="chat-add"]').length).toBe((addInList ? 1 : 0) + (width >= 768 ? 1 : 0))
    wrapper.unmount()
  })

  it('shows the sessions in store order with title, time and preview, marking the open one', async () => {
    const chat = useChatStore()
    const today = new Date()
    today.setHours(9, 30, 0, 0)
    chat.list = [
      session(8, { title: '最近', updated_at: today.getTime(), last_message: '<a href="#">问题</a>', model_id: 3 }),
      session(2, { title: '较早', updated_at: new Date(2020, 0, 1).getTime() }),
    ]
    localStorage.setItem('token', 't')
    const wrapper = await mountList(1024, 5, {}, '/chat/2')
    expect(ids(wrapper)).toEqual([8, 2])
    const first = wrapper.find('[data-chat-id="8"]')
    expect(first.text()).toContain('最近')
    expect(first.text()).toContain('09:30')
    expect(first.text()).toContain('问题')
    expect(first.text()).not.toContain('href')
    expect(first.classes()).not.toContain('is-active')
    expect(wrapper.find('[data-chat-id="2"]').classes()).toContain('is-active')
    expect(wrapper.find('[data-chat-id="2"]').text()).toMatch(/年前/)
    wrapper.unmount()
    // Opening the chat route loads its pages the first time, which is slow in tests.
  }, 30_000)

  it('follows the store: a session moved to the head moves up', async () => {
    const chat = useChatStore()
    chat.list = [session(1), session(2), session(3)]
    const wrapper = await mountList(1024, 5)
    await chat.changeChat({ id: 3, title: '改名' })
    await flushPromises()
    expect(ids(wrapper)).toEqual([3, 1, 2])
    wrapper.unmount()
  })

  it('a visitor sees the new-user presets, and opening one asks for sign-in', async () => {
    const chat = useChatStore()
    chatMocks().initNewerChatList.mockImplementation(async () => {
      chat.newerChatList = [
        { preset_id: 11, title: '翻译官', model_id: 3, prompt: '你是翻译官', examples: ['翻译 hello'] },
        { preset_id: 12, title: '', model_id: 999, prompt: '写作' },
      ]
    })
    const wrapper = await mountList(1024, 0)
    const rows = wrapper.findAll('[data-testid="guest-chat-item"]')
    expect(rows.map((row) => row.attributes('data-preset-id'))).toEqual(['11', '12'])
    expect(rows[0].text()).toContain('GPT-4o')
    expect(rows[0].text()).toContain('你是翻译官 翻译 hello')
    // No title and an unknown model: the greeting title on the default model.
    expect(rows[1].text()).toContain('开始聊天吧！')
    expect(rows[1].text()).toContain('GPT-4o mini')

    await rows[0].trigger('click')
    await flushPromises()
    expect(useMainStore().loginModalShow).toBe(true)
    expect(router.currentRoute.value.name).toBe('home')
    wrapper.unmount()
  })

  it('marks the preset row the route points at', async () => {
    const chat = useChatStore()
    chat.newerChatList = [{ preset_id: 11, title: 'a' }, { preset_id: 12, title: 'b' }]
    const wrapper = await mountList(1024, 0, {}, '/?presetId=12')
    const active = wrapper.findAll('[data-testid="guest-chat-item"]').filter((row) => row.classes().includes('is-active'))
    expect(active.map((row) => row.attributes('data-preset-id'))).toEqual(['12'])
    wrapper.unmount()
  })
})

describe('ChatList search results', () => {
  it('show in place of the sessions while the search store says so', async () => {
    useChatStore().list = [session(1)]
    setWindowWidth(1024)
    useMainStore().setUserInfo({ uid: 5 })
    router = await createTestRouter('/')
    const wrapper = mount(ChatList, {
      global: { plugins: [pinia, router] },
      slots: { search: '<input class="search-box" />', results: '<p class="hits">命中</p>' },
    })
    await flushPromises()
    expect(wrapper.find('.search-box').exists()).toBe(true)
    expect(wrapper.find('.hits').exists()).toBe(false)
    const search = defineStore('chat-search', { state: () => ({ resultShow: false }) })()
    search.resultShow = true
    await flushPromises()
    expect(wrapper.find('.hits').exists()).toBe(true)
    expect(wrapper.findAll('[data-testid="chat-list-item"]')).toHaveLength(0)
    wrapper.unmount()
  })
})

describe('ChatList scrolling', () => {
  function placeRows(wrapper: Awaited<ReturnType<typeof mountList>>, rowTop: (id: number) => number) {
    const box = wrapper.find('.tv-chat-list__scroll').element as HTMLElement
    box.getBoundingClientRect = () => ({ top: 100, bottom: 400 }) as DOMRect
    for (const row of wrapper.findAll('[data-testid="chat-list-item"]')) {
      const top = rowTop(Number(row.attributes('data-chat-id')))
      ;(row.element as HTMLElement).getBoundingClientRect = () => ({ top, bottom: top + 60 }) as DOMRect
    }
    const scrollTo = vi.fn()
    box.scrollTo = scrollTo as typeof box.scrollTo
    return scrollTo
  }

  it.each([
    ['row below the box', 600, false, [{ top: 500, behavior: 'instant' }]],
    ['row already in view', 200, false, []],
    ['search results showing', 600, true, []],
  ])('scroll to the open session: %s', async (_case, rowTop, searching, calls) => {
    const chat = useChatStore()
    chat.list = [session(1), session(2)]
    chat.currentChatId = 2
    const wrapper = await mountList(1024, 5, { searching })
    const scrollTo = placeRows(wrapper, (id) => (id === 2 ? rowTop : 100))
    useEventBus(chatListScroll2CurrentKey).emit()
    await flushPromises()
    expect(scrollTo.mock.calls.map((call) => call[0])).toEqual(calls)
    wrapper.unmount()
  })

  it('scrolls smoothly to the top when a session is added', async () => {
    useChatStore().list = [session(1)]
    const wrapper = await mountList(1024, 5)
    const scrollTo = placeRows(wrapper, () => 100)
    useEventBus(chatListScroll2TopKey).emit()
    expect(scrollTo).toHaveBeenCalledWith({ top: 0, behavior: 'smooth' })
    wrapper.unmount()
  })
})
