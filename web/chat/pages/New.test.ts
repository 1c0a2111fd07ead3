import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { enableAutoUnmount, flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia, type Pinia } from 'pinia'
import type { Router } from 'vue-router'
import { useMainStore } from '@/core/account/store'
import { sendJson, startTestServer, type TestServer } from '@/core/service/testServer'
import { createTestRouter } from '@/core/testing/router'
import { setWindowWidth } from '@/core/testing/viewport'
import { chatMocks, useChatStore } from './testing/fakeChat'
import New from './New.vue'

vi.mock('@/chat/store', () => import('@/chat/pages/testing/fakeChat'))

let pinia: Pinia
enableAutoUnmount(afterEach)
let router: Router
let server: TestServer

const roles = [
  { preset_id: 21, title: '翻译官', model_id: 3, prompt: '你是翻译官', examples: ['翻译 hello'] },
  { preset_id: 22, title: '旧模型助手', model_id: 2, prompt: '旧提示' },
]

beforeEach(async () => {
  pinia = createPinia()
  setActivePinia(pinia)
  localStorage.clear()
  localStorage.setItem('beginner-guide', '1')
  localStorage.setItem('token', 't')
  useMainStore().setUserInfo({ uid: 5 })
  server = await startTestServer()
  server.route('/tinuvo/preset/role/', (_req, res) => sendJson(res, roles))
  server.route('/tinuvo/preset/mine/', (_req, res) => sendJson(res, []))
  vi.stubEnv('VITE_CONTENT_BASE_URL', server.origin)
  setWindowWidth(1024)
  router = await createTestRouter('/chat/new')
})
afterEach(async () => {
  vi.unstubAllEnvs()
  await server.close()
})

const mineRequests = () => server.received.filter((r) => r.path.startsWith('/tinuvo/preset/mine/')).length

async function mountNew() {
  const asked = mineRequests()
  const wrapper = mount(New, { global: { plugins: [pinia, router] } })
  await flushPromises()
  await vi.waitFor(() => expect(wrapper.findAll('[data-testid="new-preset-option"]').length).toBe(3))
  // Both lists answered: nothing is left in flight when the server stops.
  await vi.waitFor(() => expect(mineRequests()).toBe(asked + 1))
  await flushPromises()
  return wrapper
}

const checkedModel = (wrapper: Awaited<ReturnType<typeof mountNew>>) =>
  wrapper.findAll('[data-testid="new-model-option"]').filter((b) => b.attributes('aria-pressed') === 'true').map((b) => Number(b.attributes('data-model-id')))
const prompt = (wrapper: Awaited<ReturnType<typeof mountNew>>) =>
  (wrapper.find('[data-testid="new-prompt"]').element as HTMLTextAreaElement).value
const presetButton = (wrapper: Awaited<ReturnType<typeof mountNew>>, title: string) =>
  wrapper.findAll('[data-testid="new-preset-option"]').find((b) => b.text().includes(title))!

describe('New', () => {
  it('offers the enabled models with the default chosen and its prompt in the box', async () => {
    const wrapper = await mountNew()
    const names = wrapper.findAll('[data-testid="new-model-option"]').map((b) => b.text())
    expect(names.some((n) => n.includes('Claude v1'))).toBe(false)
    expect(names).toHaveLength(3)
    expect(checkedModel(wrapper)).toEqual([1])
    expect(prompt(wrapper)).toBe('mini 的提示')
  })

  it('asks the service for roles once and keeps them after the default entry', async () => {
    const first = await mountNew()
    first.unmount()
    const second = await mountNew()
    expect(second.findAll('[data-testid="new-preset-option"]').map((b) => b.text().slice(0, 4))).toEqual(['系统默认', '翻译官G', '旧模型助'])
    expect(server.received.filter((r) => r.path.startsWith('/tinuvo/preset/role/'))).toHaveLength(1)
  })

  it('a preset brings its model and prompt; one on a withdrawn model keeps the hand-picked model', async () => {
    const wrapper = await mountNew()
    await wrapper.find('[data-model-id="7"]').trigger('click')
    expect(checkedModel(wrapper)).toEqual([7])

    await presetButton(wrapper, '旧模型助手').trigger('click')
    expect(checkedModel(wrapper)).toEqual([7])
    expect(prompt(wrapper)).toBe('旧提示')

    await presetButton(wrapper, '翻译官').trigger('click')
    expect(checkedModel(wrapper)).toEqual([3])
    expect(prompt(wrapper)).toBe('你是翻译官')

    // The preset's model replaced the hand pick, so the next withdrawn one falls back to the default.
    await presetButton(wrapper, '旧模型助手').trigger('click')
    expect(checkedModel(wrapper)).toEqual([1])
  })

  it('starts the session with the chosen preset and opens it', async () => {
    const wrapper = await mountNew()
    await presetButton(wrapper, '翻译官').trigger('click')
    await wrapper.find('[data-testid="new-prompt"]').setValue('你是严谨的翻译官')
    await wrapper.find('[data-testid="new-start"]').trigger('click')
    await wrapper.find('[data-testid="new-start"]').trigger('click')
    await flushPromises()
    expect(chatMocks().addChat).toHaveBeenCalledTimes(1)
    expect(chatMocks().addChat).toHaveBeenCalledWith(
      { title: '翻译官', model_id: 3, prompt: '你是严谨的翻译官', preset_id: 21 },
      ['翻译 hello'],
    )
    await vi.waitFor(() => expect(router.currentRoute.value.name).toBe('chat'))
    expect(String(router.currentRoute.value.params.uuid)).toBe(String(useChatStore().list[0].id))
    expect(prompt(wrapper)).toBe('')
  })

  it('the system default starts a session under the greeting title; Enter starts too', async () => {
    const wrapper = await mountNew()
    await wrapper.find('[data-testid="new-prompt"]').trigger('keydown', { key: 'Enter' })
    await flushPromises()
    expect(chatMocks().addChat).toHaveBeenCalledWith({ title: '开始聊天吧！', model_id: 1, prompt: 'mini 的提示' }, [])
  })

  it('a failed creation keeps the page and the text', async () => {
    const wrapper = await mountNew()
    chatMocks().addChat.mockResolvedValueOnce(undefined)
    await wrapper.find('[data-testid="new-start"]').trigger('click')
    await flushPromises()
    expect(router.currentRoute.value.name).toBe('chatNew')
    expect(prompt(wrapper)).toBe('mini 的提示')
  })

  it('an empty "mine" tab points to the community; switching tabs selects the first entry', async () => {
    const wrapper = await mountNew()
    await presetButton(wrapper, '翻译官').trigger('click')
    const [recommend, mine] = wrapper.findAll('[role="tab"]')
    await mine.trigger('click')
    expect(wrapper.findAll('[data-testid="new-preset-option"]')).toHaveLength(0)
    expect(wrapper.text()).toContain('去社区 >>')
    await recommend.trigger('click')
    expect(wrapper.findAll('[data-testid="new-preset-option"]')[0].attributes('aria-pressed')).toBe('true')
    expect(prompt(wrapper)).toBe('mini 的提示')
  })

  it('shows at most 11 of the user\'s presets', async () => {
    server.route('/tinuvo/preset/mine/', (_req, res) =>
      sendJson(res, Array.from({ length: 20 }, (_, i) => ({ preset_id: 100 + i, title: `预设${i}`, prompt: `p${i}` }))),
    )
    const wrapper = await mountNew()
    await wrapper.findAll('[role="tab"]')[1].trigger('click')
    const shown = wrapper.findAll('[data-testid="new-preset-option"]')
    expect(shown).toHaveLength(11)
    expect(shown[0].attributes('aria-pressed')).toBe('true')
    expect(prompt(wrapper)).toBe('p0')
    expect(server.received.find((r) => r.path.startsWith('/tinuvo/preset/mine/'))?.path).toBe('/tinuvo/preset/mine/?p=1&ps=20')
  })
})
