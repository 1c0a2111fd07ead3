import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { sendJson, startTestServer, type TestServer } from '@/core/service/testServer'
import { builtinModels } from '@/chat/models/builtin'
import { GREETING_TITLE, useChatStore } from '@/chat/store'
import { bodiesSentTo, freshChatWorld, signIn, toastTexts, eventually } from '@/chat/store/testing'
import { chatExchange } from './chatExchange'
import { useChatContentStore } from './contentStore'
import { questionSender } from './questionSender'
import { deleteServerMessageSides } from '@/chat/store/service'

// The test web view drops the body of DELETE requests, so what would be sent
// is read from the call itself; the request still goes to the server.
vi.mock('@/chat/store/service', async (original) => {
  const real = await original<typeof import('@/chat/store/service')>()
  return { ...real, deleteServerMessageSides: vi.fn(real.deleteServerMessageSides) }
})

let server: TestServer
beforeAll(async () => (server = await startTestServer()))
afterAll(() => server.close())
beforeEach(async () => {
  await freshChatWorld(server)
  signIn()
  useChatStore().models = builtinModels()
  answers = []
  server.route('/chat/post', (_q, res) => {
    res.writeHead(200, { 'Content-Type': 'text/plain; charset=utf-8' })
    res.end(answers.shift() ?? frame({ id: `g${server.received.length}`, text: '答' }))
  })
})
afterEach(() => {
  vi.unstubAllEnvs()
  vi.mocked(deleteServerMessageSides).mockClear()
})

let answers: string[]
const frame = (value: object) => `${JSON.stringify(value)}\n`

async function openSession(fields: { title?: string; model_id?: number; prompt?: string } = {}) {
  const chat = useChatStore()
  const chatId = (await chat.addChat({ title: GREETING_TITLE, ...fields }))!
  await eventually(() => expect(chat.list[0].session_id).toBe('srv-1'))
  chat.currentChatId = chatId
  const page = useChatContentStore()
  page.contentList = await chat.queryChatContent({ chatId, pageSize: 20 })
  return { chat, page, chatId }
}

const posted = () => bodiesSentTo(server, 'POST', '/chat/post') as Record<string, unknown>[]

describe('the answer request', () => {
  it('threads each question onto the previous answer', async () => {
    await openSession({ model_id: 3, prompt: '你是助手' })
    answers = [frame({ id: 'first', text: '一' })]
    await questionSender().sendMessage('第一问')
    await questionSender().sendMessage('第二问')
    expect(posted()).toEqual([
      { session_id: 'srv-1', prompt: '第一问', options: {}, systemMessage: '你是助手', model_id: 3 },
      { session_id: 'srv-1', prompt: '第二问', options: { parentMessageId: 'first' }, systemMessage: '你是助手', model_id: 3 },
    ])
  })

  it('passes a failed answer\'s empty id on and sends the search flag once set', async () => {
    const { chat, chatId } = await openSession()
    answers = [frame({ status: 500, message: '坏了' })]
    await questionSender().sendMessage('一')
    await chat.changeChat({ id: chatId, search: false })
    await questionSender().sendMessage('二')
    expect(posted()[1]).toMatchObject({ options: { parentMessageId: '' }, search: false })
  })

  it('sends an image-only question with its addresses and an empty prompt', async () => {
    const { page } = await openSession({ model_id: 3 })
    page.uploadedImages = [
      { id: 1, url: 'https://img/1.png' },
      { id: 2, error: '失败' },
      { id: 3, url: 'https://img/3.png' },
    ]
    await questionSender().sendMessage('')
    expect(posted()[0]).toMatchObject({ prompt: '', attachment_list: ['https://img/1.png', 'https://img/3.png'] })
    expect(page.contentList[0].jsonContent).toEqual({ type: 'images', prompt: '', images: ['https://img/1.png', 'https://img/3.png'] })
    expect(page.uploadedImages).toEqual([])
  })
})

describe('sending a question', () => {
  it('keeps the text in the box when the server session cannot be created', async () => {
    const chat = useChatStore()
    server.route('/chat/', (_q, res) => sendJson(res, { ret: 5001, msg: '服务繁忙' }))
    const chatId = (await chat.addChat({ title: 't' }))!
    chat.currentChatId = chatId
    const page = useChatContentStore()
    page.contentList = await chat.queryChatContent({ chatId })
    const done = vi.fn()
    await questionSender().sendMessage('别丢了', done)
    expect(done).toHaveBeenCalledWith(false)
    expect(toastTexts()).toContain('服务繁忙')
    expect(page.contentList).toHaveLength(1)
    expect((await chat.queryChatContent({ chatId })).map((r) => r.content)).toEqual([''])
    expect(posted()).toEqual([])
  })

  it.each([
    ['while an answer runs', (page: ReturnType<typeof useChatContentStore>) => (page.contentList[0].loading = true), '正在回答中，请稍后'],
    ['while an image uploads', (page: ReturnType<typeof useChatContentStore>) => (page.uploadedImages = [{ id: 1, loading: true }]), '正在上传图片中，请稍后'],
  ])('refuses %s and leaves the box alone', async (_name, arrange, text) => {
    const { page } = await openSession()
    arrange(page)
    const done = vi.fn()
    await questionSender().sendMessage('问', done)
    expect(done).not.toHaveBeenCalled()
    expect(toastTexts()).toEqual([text])
  })

  it('titles a greeting-titled session with its first question, 255 units to the server', async () => {
    const { chat, chatId } = await openSession()
    const long = '长'.repeat(250) + '😀'.repeat(5)
    await questionSender().sendMessage(long)
    await eventually(() => expect(bodiesSentTo(server, 'PUT', '/chat/srv-1')).toHaveLength(1))
    expect(chat.list.find((s) => s.id === chatId)?.title).toBe(long)
    const [{ session_name }] = bodiesSentTo(server, 'PUT', '/chat/srv-1') as { session_name: string }[]
    expect(session_name.length).toBe(255)
    expect(session_name).toBe(long.slice(0, 255))
    await questionSender().sendMessage('第二个问题')
    expect(chat.list.find((s) => s.id === chatId)?.title).toBe(long)
  })

  it('leaves a preset title alone', async () => {
    const { chat, chatId } = await openSession({ title: '翻译助手' })
    await questionSender().sendMessage('hello')
    expect(chat.list.find((s) => s.id === chatId)?.title).toBe('翻译助手')
    expect(bodiesSentTo(server, 'PUT', '/chat/srv-1')).toEqual([])
  })
})

describe('regenerate', () => {
  it('replaces an HTML answer by a text answer without the html type', async () => {
    const { page, chatId, chat } = await openSession()
    answers = [frame({ id: 'h', html: '<p>旧</p>' }), frame({ id: 't', text: '新' })]
    await questionSender().sendMessage('问')
    expect(page.contentList[0]).toMatchObject({ type: 'html', message: '<p>旧</p>' })
    await chatExchange().regenerate(page.contentList[0])
    const stored = await chat.getChatContent({ chatContentId: page.contentList[0].id }, chatId)
    expect(stored).toMatchObject({ message: '新', message_id: 't', content: '问' })
    expect(stored?.type).toBeUndefined()
    expect(page.contentList[0].type).toBeUndefined()
    expect(posted()[1]).toMatchObject({ prompt: '问', options: {} })
  })

  it('refuses on a disabled model', async () => {
    const { page } = await openSession()
    await questionSender().sendMessage('问')
    useChatStore().models = builtinModels().map((m) => ({ ...m, disabled: 1 }))
    await chatExchange().regenerate(page.contentList[0])
    expect(toastTexts()).toEqual(['当前模型已不可用'])
    expect(posted()).toHaveLength(1)
  })
})

describe('deleting one side', () => {
  async function answeredRound() {
    const opened = await openSession()
    answers = [frame({ id: 'r1', text: '回答' })]
    await questionSender().sendMessage('问题')
    return opened
  }

  it('clears only the question when the answer stays', async () => {
    const { page, chat, chatId } = await answeredRound()
    const id = page.contentList[0].id
    await chatExchange().deleteChatMessage(id, true)
    expect(await chat.getChatContent({ chatContentId: id }, chatId)).toMatchObject({ content: '', time: 0, message: '回答' })
    expect(page.contentList[0]).toMatchObject({ id, content: '', message: '回答' })
    expect(vi.mocked(deleteServerMessageSides).mock.calls).toEqual([['srv-1', [{ gpt_id: 'r1', role: 'user' }]]])
    await eventually(() => expect(bodiesSentTo(server, 'DELETE', '/chat/data/srv-1')).toHaveLength(1))
  })

  it('removes the round when the answer of a question-less round goes', async () => {
    const { page, chat, chatId } = await answeredRound()
    const id = page.contentList[0].id
    await chatExchange().deleteChatMessage(id, true)
    await chatExchange().deleteChatMessage(id, false)
    expect(page.contentList.map((r) => r.id)).not.toContain(id)
    expect(await chat.getChatContent({ chatContentId: id }, chatId)).toBeUndefined()
  })

  it('refuses the never-answered answer of the newest round', async () => {
    const { page } = await openSession()
    server.route('/chat/post', () => {})
    const sending = questionSender().sendMessage('问题')
    await eventually(() => expect(page.contentList[0].loading).toBe(true))
    await chatExchange().deleteChatMessage(page.contentList[0].id, false)
    expect(toastTexts()).toEqual(['该消息不可删除'])
    chatExchange().stopChatProcess()
    await sending
  })

  it('does not bring back an answer deleted while it streamed', async () => {
    const { page, chat, chatId } = await answeredRound()
    server.route('/chat/post', (_q, res) => {
      res.writeHead(200)
      res.write(frame({ id: 'r2', text: '重新生成中' }))
    })
    const id = page.contentList[0].id
    const regenerating = chatExchange().regenerate(page.contentList[0])
    await eventually(() => expect(page.contentList[0].message).toBe('重新生成中'))
    await chatExchange().deleteChatMessage(id, false)
    await regenerating
    expect(await chat.getChatContent({ chatContentId: id }, chatId)).toMatchObject({ content: '问题', message: '', message_id: '' })
    expect(page.contentList[0]).toMatchObject({ message: '', loading: false })
  })
})
