import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { enableAutoUnmount, flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia, type Pinia } from 'pinia'
import { useEventBus } from '@vueuse/core'
import type { Router } from 'vue-router'
import { useMainStore } from '@/core/account/store'
import { deleteChatKey } from '@/core/events'
import { setShell } from '@/core/shell'
import { createFakeShell, type FakeShell } from '@/core/shell/fake'
import { startTestServer, sendJson, type TestServer } from '@/core/service/testServer'
import { setWindowWidth } from '@/core/testing/viewport'
import { chatMocks, session, useChatStore } from './testing/fakeChat'
import { createRouterWithHistory } from './testing/history'
import Edit from './Edit.vue'

vi.mock('@/chat/store', () => import('@/chat/pages/testing/fakeChat'))

let pinia: Pinia
let router: Router
let server: TestServer
let shell: FakeShell
enableAutoUnmount(afterEach)

beforeEach(async () => {
  pinia = createPinia()
  setActivePinia(pinia)
  localStorage.clear()
  localStorage.setItem('beginner-guide', '1')
  localStorage.setItem('token', 't')
  useMainStore().setUserInfo({ uid: 5 })
  shell = createFakeShell()
  setShell(shell)
  server = await startTestServer()
  server.route('/chat/s-9', (_req, res) => sendJson(res, { ret: 0 }))
  vi.stubEnv('VITE_CHAT_BASE_URL', server.origin)
  document.body.innerHTML = ''
})
afterEach(async () => {
  vi.unstubAllEnvs()
  setShell(null)
  await server.close()
})

/** Opens the settings of session 9 coming from its chat page. */
async function openSettings(width: number, fields: Record<string, unknown> = { session_id: 's-9' }) {
  setWindowWidth(width)
  const chat = useChatStore()
  chat.list = [session(3), session(9, { title: '旧标题', ...fields })]
  chat.currentChatId = 9
  router = await createRouterWithHistory('/chat/9')
  await router.push('/chat/9/edit')
  const wrapper = mount(Edit, { global: { plugins: [pinia, router] }, attachTo: document.body })
  await flushPromises()
  return wrapper
}

const toasts = () => [...document.querySelectorAll('.tv-toast')].map((t) => t.textContent)
/** Requests the server saw, once the ones sent without waiting have arrived. */
async function serverSaw(count: number) {
  await vi.waitFor(() => expect(server.received.length).toBe(count))
  return server.received.map((r) => ({ method: r.method, path: r.path, body: r.body }))
}

describe('renaming on the wide settings page', () => {
  it('saves the trimmed title, tells the service, and goes back to the session', async () => {
    const wrapper = await openSettings(1024)
    await wrapper.find('[data-testid="edit-title"]').setValue('  新标题 ')
    await wrapper.find('[data-testid="edit-save"]').trigger('click')
    await flushPromises()
    expect(chatMocks().changeChat).toHaveBeenCalledWith({ id: 9, title: '新标题' })
    expect(toasts()).toContain('修改标题成功')
    expect(await serverSaw(1)).toEqual([{ method: 'PUT', path: '/chat/s-9', body: '{"session_name":"新标题"}' }])
    await vi.waitFor(() => expect(router.currentRoute.value.fullPath).toBe('/chat/9'))
    // Went back rather than stacking another entry: nothing behind the session but where it came from.
    expect((router.options.history.state as { back: unknown }).back).toBeNull()
  })

  it('the same title sends nothing and just returns to the session', async () => {
    const wrapper = await openSettings(1024)
    await wrapper.find('[data-testid="edit-title"]').setValue('旧标题 ')
    await wrapper.find('[data-testid="edit-save"]').trigger('click')
    await flushPromises()
    expect(chatMocks().changeChat).not.toHaveBeenCalled()
    await vi.waitFor(() => expect(router.currentRoute.value.fullPath).toBe('/chat/9'))
    expect(server.received).toHaveLength(0)
  })

  it('a blank title is refused and the session keeps its title', async () => {
    const wrapper = await openSettings(1024)
    await wrapper.find('[data-testid="edit-title"]').setValue('   ')
    await wrapper.find('[data-testid="edit-save"]').trigger('click')
    await flushPromises()
    expect(toasts()).toContain('请输入标题')
    expect(chatMocks().changeChat).not.toHaveBeenCalled()
    expect(router.currentRoute.value.name).toBe('chatEdit')
  })

  it('a session the service never issued is renamed locally only', async () => {
    const wrapper = await openSettings(1024, {})
    await wrapper.find('[data-testid="edit-title"]').setValue('本地')
    await wrapper.find('[data-testid="edit-save"]').trigger('click')
    await flushPromises()
    expect(useChatStore().list[0]).toMatchObject({ id: 9, title: '本地' })
    await new Promise((resolve) => setTimeout(resolve, 50))
    expect(server.received).toHaveLength(0)
  })

  it('a failed local save stays on the page and tells the service nothing', async () => {
    const wrapper = await openSettings(1024)
    chatMocks().changeChat.mockResolvedValueOnce(undefined)
    await wrapper.find('[data-testid="edit-title"]').setValue('新标题')
    await wrapper.find('[data-testid="edit-save"]').trigger('click')
    await flushPromises()
    expect(router.currentRoute.value.name).toBe('chatEdit')
    expect(toasts()).not.toContain('修改标题成功')
  })

  it('escapes a service id in the path', async () => {
    server.route('/chat/a%2F..%2Fb', (_req, res) => sendJson(res, { ret: 0 }))
    const wrapper = await openSettings(1024, { session_id: 'a/../b' })
    await wrapper.find('[data-testid="edit-title"]').setValue('x')
    await wrapper.find('[data-testid="edit-save"]').trigger('click')
    expect((await serverSaw(1))[0].path).toBe('/chat/a%2F..%2Fb')
  })
})

describe('deleting a session', () => {
  it.each([
    ['wide, delete icon', 1024, (w: Awaited<ReturnType<typeof openSettings>>) => w.find('[data-testid="edit-delete"]').trigger('click')],
    ['narrow, header button', 500, () => useEventBus(deleteChatKey).emit()],
  ])('%s: confirms, deletes, lands on home and deletes the server twin', async (_case, width, press) => {
    const wrapper = await openSettings(width)
    await press(wrapper)
    await flushPromises()
    expect(shell.confirmations[0]).toMatchObject({ title: '确定删除？', message: '删除后会话记录将不可找回！', kind: 'warning' })
    expect(chatMocks().deleteChat).toHaveBeenCalledWith(9)
    expect(toasts()).toContain('删除成功')
    expect(await serverSaw(1)).toEqual([{ method: 'DELETE', path: '/chat/s-9', body: '' }])
    await vi.waitFor(() => expect(router.currentRoute.value.name).toBe('home'))
    expect(useChatStore().list.map((s) => s.id)).toEqual([3])
  })

  it('keeps everything when the user cancels', async () => {
    shell.confirmAnswer = false
    const wrapper = await openSettings(1024)
    await wrapper.find('[data-testid="edit-delete"]').trigger('click')
    await flushPromises()
    expect(chatMocks().deleteChat).not.toHaveBeenCalled()
    expect(router.currentRoute.value.name).toBe('chatEdit')
  })
})

describe('web search switch', () => {
  it.each([
    [500, 'model with search, off → on', 1, false, 'true', '已开启联网搜索，将为你实时检索网络信息', { id: 9, search: true }],
    [500, 'model with search, on → off', 1, true, 'false', '已关闭联网搜索，极大的提高了回答速度', { id: 9, search: false }],
    [500, 'model without search', 7, false, 'false', '当前会话模型 文心 4.0 不支持联网搜索', null],
    [500, 'withdrawn model', 2, true, 'true', '当前模型已不可用，请切换模型操作', null],
    [1024, 'model with search, off → on', 1, false, 'true', '已开启联网搜索，将为你实时检索网络信息', { id: 9, search: true }],
    [1024, 'model without search', 7, false, 'false', '当前会话模型 文心 4.0 不支持联网搜索', null],
  ])('at %ipx, %s', async (width, _case, modelId, search, shown, toast, change) => {
    const wrapper = await openSettings(width, { model_id: modelId, search })
    await wrapper.find('[data-testid="edit-websearch"]').trigger('click')
    await flushPromises()
    expect(toasts()).toContain(toast)
    if (change) expect(chatMocks().changeChat).toHaveBeenCalledWith(change)
    else expect(chatMocks().changeChat).not.toHaveBeenCalled()
    expect(wrapper.find('[data-testid="edit-websearch"]').attributes('aria-checked')).toBe(shown)
  })
})

describe('narrow settings rows', () => {
  it('the title row unfolds into a box that saves when left, staying on the page', async () => {
    const wrapper = await openSettings(500)
    expect(wrapper.find('[data-testid="edit-title"]').exists()).toBe(false)
    await wrapper.find('.tv-chat-edit__rowbtn').trigger('click')
    expect(wrapper.text()).toContain('点击保存修改')
    const box = wrapper.find('[data-testid="edit-title"]')
    expect((box.element as HTMLInputElement).value).toBe('旧标题')
    await box.setValue('手机上改的')
    await box.trigger('blur')
    await flushPromises()
    expect(chatMocks().changeChat).toHaveBeenCalledWith({ id: 9, title: '手机上改的' })
    expect(wrapper.find('[data-testid="edit-title"]').exists()).toBe(false)
    expect(router.currentRoute.value.name).toBe('chatEdit')
    await serverSaw(1)
  })
})
