import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import type { ServerResponse } from 'node:http'
import { getToken } from '@/core/service/token'
import { sendJson, startTestServer, type TestServer } from '@/core/service/testServer'
import { builtinModels } from '@/chat/models/builtin'
import { GREETING_TITLE, useChatStore } from '@/chat/store'
import { bodiesSentTo, freshChatWorld, signIn, toastTexts, eventually } from '@/chat/store/testing'
import { chatExchange } from './chatExchange'
import { useChatContentStore } from './contentStore'
import { questionSender } from './questionSender'

let server: TestServer
beforeAll(async () => (server = await startTestServer()))
afterAll(() => server.close())
beforeEach(async () => {
  await freshChatWorld(server)
  signIn()
  useChatStore().models = builtinModels()
})
afterEach(() => {
  vi.useRealTimers()
  vi.unstubAllEnvs()
})

/** A session opened on the page as the chat page would: its greeting record shown. */
async function openSession(title = GREETING_TITLE, modelId = 1) {
  const chat = useChatStore()
  const chatId = (await chat.addChat({ title, model_id: modelId }))!
  await eventually(() => expect(chat.list[0].session_id).toBe('srv-1'))
  chat.currentChatId = chatId
  const page = useChatContentStore()
  page.contentList = await chat.queryChatContent({ chatId, pageSize: 20 })
  return { chat, page, chatId }
}

/** A /chat/post answer written in steps; each step waits for the test to let it go on. */
function streamInSteps(steps: string[], { end = true } = {}) {
  const gates: Array<() => void> = []
  const opened = steps.map(() => new Promise<void>((resolve) => gates.push(resolve)))
  let response: ServerResponse | undefined
  server.route('/chat/post', async (_q, res) => {
    response = res
    res.writeHead(200, { 'Content-Type': 'text/plain; charset=utf-8' })
    for (const [i, step] of steps.entries()) {
      if (i > 0) await opened[i]
      res.write(step)
    }
    if (end) res.end()
  })
  return { next: (i: number) => gates[i](), abortConnection: () => response?.destroy() }
}

function answerWith(body: string, status = 200) {
  server.route('/chat/post', (_q, res) => {
    res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' })
    res.end(body)
  })
}

const frame = (value: object) => `${JSON.stringify(value)}\n`

async function storedRound(chatId: number) {
  const chat = useChatStore()
  const [newest] = await chat.queryChatContent({ chatId, pageSize: 1 })
  return (await chat.getChatContent({ chatContentId: newest.id }))!
}

describe('reading the answer stream', () => {
  it.each([
    [
      'text frames: the last one is the answer',
      frame({ id: 'g1', text: '你' }) + frame({ id: 'g1', text: '你好' }),
      { error: false, message: '你好', message_id: 'g1' },
      {},
    ],
    [
      'an HTML frame',
      frame({ id: 'h1', html: '<b>粗</b>' }),
      { error: false, message: '<b>粗</b>', message_id: 'h1', type: 'html' },
      {},
    ],
    ['plain text instead of frames', '这不是帧\n第二行', { error: false, message: '这不是帧\n第二行' }, {}],
    [
      'a body cut mid-line keeps the previous frame',
      frame({ id: 'c1', text: '部分' }) + '{"id":"c1","te',
      { error: false, message: '部分', message_id: 'c1' },
      {},
    ],
    [
      'an error frame before any text',
      frame({ status: 500, message: '模型繁忙' }),
      { error: true, message: '模型繁忙', message_id: '' },
      { errorCode: 500 },
    ],
    [
      'an error frame after text keeps the text',
      frame({ id: 'e1', text: '前半' }) + frame({ status: 500, message: '中断' }),
      { error: false, message: '前半', message_id: 'e1' },
      { errorCode: undefined },
    ],
    [
      '101010 before any text',
      frame({ status: 101010, message: '请重新登录' }),
      { error: true, message: '请重新登录' },
      { errorCode: 101010 },
    ],
    [
      '101010 after text',
      frame({ id: 'k1', text: '已有内容' }) + frame({ status: 101010, message: '请重新登录' }),
      { error: false, message: '已有内容', message_id: 'k1' },
      { errorCode: undefined },
    ],
    ['an empty body', '', { error: true, message: '发生错误了', message_id: '' }, {}],
    ['lines that are no frames count as text', frame({ hello: 1 }), { error: false, message: '{"hello":1}\n' }, {}],
    [
      "the service's refusal envelope",
      JSON.stringify({ ret: 4001, msg: '余额不足' }),
      { error: true, message: '余额不足' },
      { errorCode: 4001 },
    ],
  ])('%s', async (_name, body, stored, pageOnly) => {
    answerWith(body)
    const { page, chatId } = await openSession()
    await questionSender().sendMessage('问题')
    const round = await storedRound(chatId)
    expect(round).toMatchObject({ content: '问题', ...stored })
    if (!('type' in stored)) expect(round.type).toBeUndefined()
    expect(page.contentList[0]).toMatchObject({ ...stored, loading: false })
    expect(page.contentList[0].errorCode).toBe((pageOnly as { errorCode?: number }).errorCode)
    expect(page.fetching).toBe(false)
  })

  it('shows each frame as it arrives, and holds the shown text while a line is cut', async () => {
    const stream = streamInSteps([frame({ id: 'g', text: '一' }), '{"id":"g","text":"一二', '三"}\n'])
    const { page, chatId } = await openSession()
    const done = questionSender().sendMessage('问题')
    await eventually(() => expect(page.contentList[0].message).toBe('一'))
    expect(page.fetching).toBe(true)
    stream.next(1)
    await eventually(() => expect(server.received.length).toBeGreaterThan(0))
    expect(page.contentList[0].message).toBe('一')
    stream.next(2)
    await done
    expect(await storedRound(chatId)).toMatchObject({ message: '一二三', message_id: 'g', error: false })
  })

  it('keeps the text of an answer stopped midway as a normal answer', async () => {
    streamInSteps([frame({ id: 's', text: '说到一半' }), 'never'], { end: false })
    const { page, chatId } = await openSession()
    const done = questionSender().sendMessage('问题')
    await eventually(() => expect(page.contentList[0].message).toBe('说到一半'))
    chatExchange().stopChatProcess()
    await done
    expect(await storedRound(chatId)).toMatchObject({ content: '问题', message: '说到一半', message_id: 's', error: false })
  })

  it('fails with "canceled" when stopped before any frame', async () => {
    server.route('/chat/post', () => {})
    const { page, chatId } = await openSession()
    const done = questionSender().sendMessage('问题')
    await eventually(() => expect(page.controllers[page.contentList[0]?.id]).toBeDefined())
    chatExchange().stopChatProcess()
    await done
    expect(await storedRound(chatId)).toMatchObject({ content: '问题', error: true, message: 'canceled', message_id: '' })
  })

  it('fails with the transport text after 120000 ms', async () => {
    server.route('/chat/post', () => {})
    const { page, chatId } = await openSession()
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] })
    const done = questionSender().sendMessage('问题')
    await eventually(() => expect(page.controllers[page.contentList[0]?.id]).toBeDefined(), { interval: 5 })
    await eventually(() => expect(bodiesSentTo(server, 'POST', '/chat/post')).toHaveLength(1), { interval: 5 })
    await vi.advanceTimersByTimeAsync(119000)
    expect(page.fetching).toBe(true)
    await vi.advanceTimersByTimeAsync(1000)
    await done
    vi.useRealTimers()
    expect(await storedRound(chatId)).toMatchObject({ content: '问题', error: true, message: 'timeout of 120000ms exceeded' })
  })

  it('fails with the status text of a service error', async () => {
    answerWith('oops', 502)
    const { chatId } = await openSession()
    await questionSender().sendMessage('问题')
    expect(await storedRound(chatId)).toMatchObject({ error: true, message: 'Request failed with status code 502' })
  })

  it('signs out on an expired sign-in answered as an envelope', async () => {
    answerWith(JSON.stringify({ ret: 101010, msg: '登录已过期' }))
    const { chatId } = await openSession()
    await questionSender().sendMessage('问题')
    expect(await storedRound(chatId)).toMatchObject({ content: '问题', error: true, message: '登录已过期' })
    expect(getToken()).toBe('')
  })
})
