// Answers render through DOMPurify, which needs the test DOM's fixes.
import '@/chat/render/testing/setup'
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { getActivePinia } from 'pinia'
import { createMemoryHistory, createRouter } from 'vue-router'
import { setWindowWidth } from '@/core/testing/viewport'
import { sendJson, startTestServer, type TestServer } from '@/core/service/testServer'
import { builtinModels } from '@/chat/models/builtin'
import { GREETING_TITLE, useChatStore } from '@/chat/store'
import { bodiesSentTo, freshChatWorld, signIn, toastTexts, eventually } from '@/chat/store/testing'
import { useChatContentStore } from '@/chat/exchange/contentStore'
import Content from './Content.vue'

let server: TestServer
let wrapper: VueWrapper | undefined
beforeAll(async () => (server = await startTestServer()))
afterAll(() => server.close())
beforeEach(async () => {
  await freshChatWorld(server)
  signIn()
  setWindowWidth(1200)
  useChatStore().models = builtinModels()
})
afterEach(() => {
  wrapper?.unmount()
  wrapper = undefined
  vi.unstubAllEnvs()
})

const SPARK = 8 // a model without documents

async function mountSession(modelId = SPARK, { waitForServerSession = true } = {}) {
  const chat = useChatStore()
  const chatId = (await chat.addChat({ title: GREETING_TITLE, model_id: modelId }))!
  if (waitForServerSession) await eventually(() => expect(chat.list[0].session_id).toBe('srv-1'))
  chat.currentChatId = chatId
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:any(.*)*', component: { template: '<div />' } }] })
  wrapper = mount(Content, { global: { plugins: [getActivePinia()!, router] }, attachTo: document.body })
  await eventually(() => expect(wrapper!.findAll('[data-testid="message-round"]')).toHaveLength(1))
  return { chat, chatId, wrapper }
}

const rounds = () => wrapper!.findAll('[data-testid="message-round"]')
const input = () => wrapper!.get<HTMLTextAreaElement>('[data-testid="chat-input"]')

async function typeAndPressEnter(text: string, init: KeyboardEventInit = {}) {
  await input().setValue(text)
  await input().trigger('keydown', { key: 'Enter', ...init })
}

describe('the chat page', () => {
  it('offers suggested questions in an empty session and sends one on click', async () => {
    await mountSession()
    expect(wrapper!.find('[data-testid="empty-tip"]').exists()).toBe(true)
    const first = wrapper!.get('.tv-empty-tip__questions button')
    expect(first.text()).toBe('写一首赞美祖国的诗，要求50字以上 >>')
    await first.trigger('click')
    await eventually(() => expect(rounds()).toHaveLength(2))
    await eventually(() => expect(rounds()[1].get('[data-testid="message-ai"]').text()).toContain('好'))
    expect(rounds()[1].get('[data-testid="message-user"]').text()).toContain('写一首赞美祖国的诗')
    expect(wrapper!.find('[data-testid="empty-tip"]').exists()).toBe(false)
  })

  it('explains documents instead on a document model', async () => {
    await mountSession(1)
    expect(wrapper!.find('[data-testid="document-placeholder"]').exists()).toBe(true)
    expect(wrapper!.find('[data-testid="empty-tip"]').exists()).toBe(false)
  })

  it('sends the example question of a greeting link', async () => {
    await mountSession()
    const page = useChatContentStore()
    page.contentList[0].message = '提示\n\n- <a class="prompt-question" href="#">例子问题</a>\n'
    // The render engine loads on first use, which can take a while.
    await eventually(() => expect(wrapper!.find('.prompt-question').exists()).toBe(true))
    await wrapper!.get('.prompt-question').trigger('click')
    await eventually(() => expect(bodiesSentTo(server, 'POST', '/chat/post')).toEqual([expect.objectContaining({ prompt: '例子问题' })]))
  })
})

describe('changing session', () => {
  it('stops the running answer, keeps it with its own session and shows the new one', async () => {
    server.route('/chat/post', (_q, res) => {
      res.writeHead(200)
      res.write('{"id":"x","text":"旧会话的回答"}\n')
    })
    const { chat, chatId } = await mountSession()
    await typeAndPressEnter('旧问题')
    await eventually(() => expect(rounds()[1]?.text()).toContain('旧会话的回答'))
    const otherId = (await chat.addChat({ title: '另一个', model_id: SPARK }))!
    chat.currentChatId = otherId
    await eventually(() => expect(rounds().map((r) => r.text())).toEqual([expect.stringContaining('')]))
    expect(useChatContentStore().contentList.map((r) => r.chat_id)).toEqual([otherId])
    const [stored] = await chat.queryChatContent({ chatId, pageSize: 1 })
    await eventually(async () =>
      expect(await chat.getChatContent({ chatContentId: stored.id }, chatId)).toMatchObject({
        content: '旧问题',
        message: '旧会话的回答',
        message_id: 'x',
        error: false,
      }),
    )
    expect(document.title).toBe('另一个')
  })
})

describe('the input box', () => {
  it('sends the trimmed text on Enter and empties the box once stored', async () => {
    await mountSession()
    await typeAndPressEnter('  你好  ')
    await eventually(() => expect(rounds()).toHaveLength(2))
    expect(input().element.value).toBe('')
    await eventually(() =>
      expect(bodiesSentTo(server, 'POST', '/chat/post')).toEqual([expect.objectContaining({ prompt: '你好' })]),
    )
  })

  it.each([
    ['Shift+Enter', { shiftKey: true }],
    ['Enter that picks an input-method candidate', { isComposing: true }],
  ])('does not send on %s', async (_name, init) => {
    await mountSession()
    await typeAndPressEnter('还没写完', init)
    await flushPromises()
    expect(rounds()).toHaveLength(1)
    expect(input().element.value).toBe('还没写完')
  })

  it('keeps the question in the box when the server session cannot be created', async () => {
    server.route('/chat/', (_q, res) => sendJson(res, { ret: 5001, msg: '服务繁忙' }))
    await mountSession(SPARK, { waitForServerSession: false })
    await typeAndPressEnter('很重要的问题')
    await eventually(() => expect(toastTexts()).toContain('服务繁忙'))
    await flushPromises()
    expect(input().element.value).toBe('很重要的问题')
    expect(rounds()).toHaveLength(1)
  })

  it('is closed on a withdrawn model', async () => {
    const { chat } = await mountSession(1)
    chat.models = chat.models.map((m) => (m.id === 1 ? { ...m, disabled: 1 } : m))
    await flushPromises()
    expect(input().attributes('disabled')).toBeDefined()
    expect(input().attributes('placeholder')).toBe('当前模型已不可用')
    expect(wrapper!.get('[data-testid="chat-send"]').attributes('disabled')).toBeDefined()
  })

  it('stops a running answer with the stop button', async () => {
    server.route('/chat/post', () => {})
    await mountSession()
    await typeAndPressEnter('问')
    await eventually(() => expect(wrapper!.find('[data-testid="chat-stop"]').exists()).toBe(true))
    expect(wrapper!.get('[data-testid="chat-stop"]').text()).toBe('点击停止回复')
    await wrapper!.get('[data-testid="chat-stop"]').trigger('click')
    await eventually(() => expect(rounds()[1].get('.tv-ai-item__bubble').text()).toBe('canceled'))
    expect(wrapper!.find('[data-testid="chat-stop"]').exists()).toBe(false)
  })
})

describe('the web-search switch', () => {
  it('flips the session flag on a model with search', async () => {
    const { chat, chatId } = await mountSession(1)
    const button = wrapper!.get('[data-testid="chat-websearch"]')
    expect(button.attributes('title')).toBe('点击开启联网搜索')
    await button.trigger('click')
    await eventually(() => expect(chat.list.find((s) => s.id === chatId)?.search).toBe(true))
    expect(toastTexts()).toEqual(['已开启联网搜索，将为你实时检索网络信息'])
    await eventually(() => expect(button.attributes('title')).toBe('点击关闭联网搜索'))
  })

  it('is unavailable on a model without search', async () => {
    await mountSession(SPARK)
    const button = wrapper!.get('[data-testid="chat-websearch"]')
    expect(button.attributes('disabled')).toBeDefined()
    expect(button.attributes('title')).toBe('当前模型不支持联网搜索')
  })
})
