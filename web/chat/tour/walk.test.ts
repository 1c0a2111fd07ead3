// A first-time visitor walks the whole tour over the real pages and the real
// chat store (database in memory, services on a loopback server).
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { enableAutoUnmount, flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { IDBFactory } from 'fake-indexeddb'
import { defineComponent, h } from 'vue'
import { RouterView, type Router } from 'vue-router'
import { useMainStore } from '@/core/account/store'
import { sendJson, startTestServer, type TestServer } from '@/core/service/testServer'
import { useDbStore } from '@/core/storage/db'
import { createTestRouter } from '@/core/testing/router'
import { setWindowWidth } from '@/core/testing/viewport'
import { useChatStore } from '@/chat/store'
import { useTourStore } from './store'
import { findTourTarget } from './targets'
import TourOverlay from './TourOverlay.vue'

let server: TestServer
// Pages load lazily; the first load of each compiles it, which takes a while in tests.
const loading = { timeout: 8000 }
let router: Router
enableAutoUnmount(afterEach)

const presets = [
  { preset_id: 31, title: '面试官', model_id: 1, prompt: '你是面试官', examples: ['模拟一次面试'] },
  { preset_id: 32, title: '诗人', model_id: 1, prompt: '你是诗人' },
]
const roles = [{ preset_id: 41, title: '产品经理', model_id: 3, prompt: '你是产品经理' }]

beforeAll(async () => {
  server = await startTestServer()
  server.route('/chat/models', (_q, res) => sendJson(res, { ret: 1, msg: 'down' }, 500))
  server.route('/tinuvo/preset/recommends/newuser', (_q, res) => sendJson(res, presets))
  server.route('/tinuvo/preset/role/', (_q, res) => sendJson(res, roles))
})
afterAll(() => server.close())

beforeEach(async () => {
  globalThis.indexedDB = new IDBFactory()
  localStorage.clear()
  setActivePinia(createPinia())
  vi.stubEnv('VITE_CHAT_BASE_URL', server.origin)
  vi.stubEnv('VITE_CONTENT_BASE_URL', server.origin)
  await useDbStore().connect()
  useMainStore().setUserInfo({ uid: 0 })
})
afterEach(() => vi.unstubAllEnvs())

const Root = defineComponent({ render: () => [h(RouterView), h(TourOverlay)] })

async function press(wrapper: ReturnType<typeof mount>, testid: string) {
  await wrapper.find(`[data-testid="${testid}"]`).trigger('click')
  await flushPromises()
}

describe.each([
  ['wide', 1300],
  ['narrow', 500],
])('the guided tour, %s window', (frame, width) => {
  it('walks from the start page through the new-session page to a preset chat and home again', async () => {
    setWindowWidth(width)
    const wide = frame === 'wide'
    router = await createTestRouter('/')
    const wrapper = mount(Root, { global: { plugins: [router] }, attachTo: document.body })
    const tour = useTourStore()
    await vi.waitFor(() => expect(wrapper.find('[data-testid="tour"]').exists()).toBe(true), loading)
    expect(wrapper.find('[data-testid="tour"]').text()).toContain('点击按钮创建新的会话')
    await vi.waitFor(() => expect(wrapper.findAll('[data-testid="guest-chat-item"]')).toHaveLength(2), loading)
    // The list's add button on wide screens, the header's plus on narrow ones.
    await vi.waitFor(() => expect(findTourTarget(1, wide)).toBeTruthy(), loading)
    const addButton = findTourTarget(1, wide)!
    expect(addButton.matches('[data-testid="chat-add-header"]') || !!addButton.querySelector('[data-testid="chat-add"]')).toBe(true)
    expect(!!addButton.querySelector('[data-testid="chat-add"]')).toBe(wide)

    await press(wrapper, 'tour-next')
    await vi.waitFor(() => expect(router.currentRoute.value.name).toBe('chatNew'), loading)
    await vi.waitFor(() => expect(wrapper.findAll('[data-testid="new-model-option"]').length).toBeGreaterThan(5), loading)
    expect(findTourTarget(2, wide)?.contains(wrapper.find('[data-testid="new-model-option"]').element)).toBe(true)
    await vi.waitFor(() => expect(wrapper.text()).toContain('产品经理'))

    await press(wrapper, 'tour-next')
    expect(findTourTarget(3, wide)?.textContent).toContain('推荐预设')
    await press(wrapper, 'tour-next')
    expect(findTourTarget(4, wide)?.textContent).toContain('社区')
    expect(wrapper.find('[data-testid="tour"]').text()).toContain('在社区寻找更多的预设')

    await press(wrapper, 'tour-next')
    await vi.waitFor(() => expect(router.currentRoute.value.name).toBe('chat'), loading)
    expect(router.currentRoute.value.fullPath).toBe('/chat/31?presetId=31')
    const chat = useChatStore()
    expect(chat.currentChat.title).toBe('面试官')

    await press(wrapper, 'tour-next')
    expect(wrapper.find('[data-testid="tour-next"]').text()).toBe('完成')
    // Narrow screens point at the header's globe; the wide one belongs to the input box.
    if (!wide) await vi.waitFor(() => expect(findTourTarget(6, false)?.getAttribute('aria-label')).toBe('联网搜索'), loading)
    await press(wrapper, 'tour-next')
    await vi.waitFor(() => expect(router.currentRoute.value.name).toBe('home'), loading)
    expect(tour.show).toBe(false)
    expect(chat.currentChatId).toBe(0)
    expect(localStorage.getItem('beginner-guide')).toBe('1')
    expect(wrapper.find('[data-testid="tour"]').exists()).toBe(false)
  }, 60_000)
})
