import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { useMainStore } from '@/core/account/store'
import { sendJson, startTestServer, type TestServer } from '@/core/service/testServer'
import { CHAT_CONTENT_STORE, useDbStore } from '@/core/storage'
import { readText, writeText } from '@/core/storage/keys'
import { builtinModels } from '@/chat/models/builtin'
import type { ChatModel } from '@/chat/models/types'
import { useChatStore, type ChatContent } from './index'
import { bodiesSentTo, freshChatWorld, signIn, toastTexts, eventually } from './testing'

let server: TestServer
beforeAll(async () => (server = await startTestServer()))
afterAll(() => server.close())
beforeEach(async () => {
  await freshChatWorld(server)
  signIn()
})
afterEach(() => vi.unstubAllEnvs())

const model = (id: number, fields: Partial<ChatModel> = {}): ChatModel => ({
  ...builtinModels()[0],
  id,
  name: `m${id}`,
  default: false,
  disabled: 0,
  ...fields,
})

async function allContents(chatId: number): Promise<ChatContent[]> {
  const rows: ChatContent[] = []
  await useDbStore().openCursor({
    storeName: CHAT_CONTENT_STORE,
    index: 'chat',
    query: IDBKeyRange.only(chatId),
    cursorCallback(cursor) {
      rows.push(cursor.value)
      cursor.continue()
    },
  })
  return rows
}

describe('model catalogue', () => {
  it('seeds the built-in list on a first run without the service', async () => {
    const chat = useChatStore()
    chat.waitModels()
    await eventually(() => expect(chat.modelLoading).toBe(false))
    expect(JSON.parse(readText('models')!)).toEqual(builtinModels())
    expect(chat.defaultModel).toMatchObject({ id: 1, name: 'GPT-4o mini' })
    expect(chat.models).toHaveLength(17)
  })

  it.each([['not JSON', '{oops'], ['JSON but not a list', '{"id":1}'], ['an empty list', '[]']])(
    'replaces a stored value that is %s by the built-in list',
    async (_name, stored) => {
      writeText('models', stored)
      useChatStore().waitModels()
      expect(JSON.parse(readText('models')!)).toEqual(builtinModels())
    },
  )

  it('keeps a stored list and replaces it whole with the service list', async () => {
    writeText('models', JSON.stringify([model(40, { default: true })]))
    server.route('/chat/models', (_q, res) => sendJson(res, [model(50), model(51, { default: true }), 'junk']))
    const chat = useChatStore()
    chat.waitModels()
    expect(chat.models.map((m) => m.id)).toEqual([40])
    await eventually(() => expect(chat.models.map((m) => m.id)).toEqual([50, 51]))
    expect(chat.defaultModel.id).toBe(51)
    expect(JSON.parse(readText('models')!).map((m: ChatModel) => m.id)).toEqual([50, 51])
  })

  it.each([
    ['the first enabled default', [model(1, { default: true, disabled: 1 }), model(2), model(3, { default: true })], { id: 3 }],
    ['the first enabled model without a default', [model(1, { disabled: 1 }), model(2), model(3)], { id: 2 }],
    ['an empty record when all are disabled', [model(1, { disabled: 1, default: true }), model(2, { disabled: 1 })], {}],
  ] as [string, ChatModel[], { id?: number }][])('defaultModel is %s', (_name, models, expected) => {
    const chat = useChatStore()
    chat.models = models
    expect(chat.defaultModel).toEqual(expected.id ? expect.objectContaining(expected) : {})
  })
})

describe('addChat', () => {
  beforeEach(() => {
    useChatStore().models = [model(1, { default: true, defaultPrompt: '模型提示' }), model(2, { disabled: 1 }), model(3)]
  })

  it('creates a session with its greeting and then records the server id', async () => {
    const chat = useChatStore()
    const id = await chat.addChat({ title: '写诗', model_id: 3, prompt: '  你是诗人 ', preset_id: 9 }, ['一首诗'])
    const greeting = '你是诗人\n\n- <a class="prompt-question" href="#">一首诗</a>\n'
    expect(chat.list[0]).toMatchObject({ id, title: '写诗', model_id: 3, prompt: '你是诗人', user_id: 7, last_message: greeting })
    expect(await allContents(id!)).toEqual([expect.objectContaining({ content: '', message: greeting, chat_id: id })])
    await eventually(() => expect(chat.list[0].session_id).toBe('srv-1'))
    expect(bodiesSentTo(server, 'POST', '/chat/')).toEqual([
      { session_name: '写诗', system_prompt: '你是诗人', model: 3, preset_id: 9 },
    ])
  })

  it.each([
    ['a disabled preset model', 2],
    ['an unknown model', 99],
    ['no model', undefined],
  ])('uses the default model and its prompt for %s', async (_name, modelId) => {
    const chat = useChatStore()
    const id = await chat.addChat({ title: '预设', model_id: modelId })
    expect(chat.list.find((s) => s.id === id)).toMatchObject({ model_id: 1, prompt: '模型提示' })
  })

  it('refuses without a title or without a signed-in user', async () => {
    const chat = useChatStore()
    expect(await chat.addChat({ title: '' })).toBeUndefined()
    expect(toastTexts()).toEqual(['请输入标题'])
    useMainStore().setUserInfo({ uid: 0 })
    expect(await chat.addChat({ title: 'x' })).toBeUndefined()
    expect(useMainStore().loginModalShow || location.hash.includes('login')).toBeTruthy()
    expect(chat.list).toEqual([])
  })

  it('refuses when no model is enabled at all', async () => {
    const chat = useChatStore()
    chat.models = [model(2, { disabled: 1 })]
    expect(await chat.addChat({ title: 'x' })).toBeUndefined()
    expect(toastTexts()).toEqual(['暂无可用的模型'])
  })
})

describe('changeChat', () => {
  async function threeSessions() {
    const chat = useChatStore()
    chat.models = [model(1, { default: true })]
    for (const title of ['a', 'b', 'c']) await chat.addChat({ title })
    await flushPromises()
    await eventually(() => expect(chat.list.every((s) => s.session_id)).toBe(true))
    return chat
  }

  it('keeps the order and the change time with keep-order', async () => {
    const chat = await threeSessions()
    const before = chat.list.map((s) => ({ id: s.id, updated_at: s.updated_at }))
    const last = before[2]
    expect(await chat.changeChat({ id: last.id, sync_time: 123 }, true)).toBe(last.id)
    expect(chat.list.map((s) => ({ id: s.id, updated_at: s.updated_at }))).toEqual(before)
    expect((await chat.getChat({ chatId: last.id }))?.sync_time).toBe(123)
  })

  it('moves the session to the head otherwise and ignores fields that never change', async () => {
    const chat = await threeSessions()
    const last = chat.list[2]
    await chat.changeChat({ id: last.id, title: '', model_id: 77 } as never)
    expect(chat.list[0]).toMatchObject({ id: last.id, title: '', model_id: 1 })
    expect(chat.list[0].updated_at).toBeGreaterThanOrEqual(chat.list[1].updated_at!)
  })

  it.each([
    ['an unknown session', { id: 999, title: 'x' }, '未知的会话'],
    ['no changes', { id: 1 }, '没有任何修改'],
  ])('refuses %s', async (_name, change, text) => {
    const chat = await threeSessions()
    expect(await chat.changeChat(change)).toBeUndefined()
    expect(toastTexts()).toContain(text)
  })
})

describe('queryChatContent', () => {
  async function sessionWithRounds(count: number) {
    const chat = useChatStore()
    chat.models = [model(1, { default: true })]
    const chatId = (await chat.addChat({ title: 't' }))!
    for (let i = 1; i <= count; i++) {
      await useDbStore().add({ storeName: CHAT_CONTENT_STORE }, { chat_id: chatId, content: `q${i}`, time: Date.now() + i * 1000 })
    }
    return { chat, chatId }
  }

  it('returns every record down to an older toContentId, beyond the page size', async () => {
    const { chat, chatId } = await sessionWithRounds(25)
    const rounds = (await allContents(chatId)).filter((r) => r.content)
    const third = rounds[2]
    const page = await chat.queryChatContent({ chatId, toContentId: third.id, pageSize: 10 })
    expect(page.map((r) => r.content)).toEqual(Array.from({ length: 23 }, (_, i) => `q${25 - i}`))
  })

  it('reads page after page through the cache and marks the session complete', async () => {
    const { chat, chatId } = await sessionWithRounds(12)
    const first = await chat.queryChatContent({ chatId, pageSize: 10 })
    expect(first.map((r) => r.content)).toEqual(Array.from({ length: 10 }, (_, i) => `q${12 - i}`))
    expect(chat.chatContentCachedOver[chatId]).toBeFalsy()
    const second = await chat.queryChatContent({ chatId, fromContent: first[9], pageSize: 10 })
    // The greeting record is the oldest.
    expect(second.map((r) => r.content)).toEqual(['q2', 'q1', ''])
    expect(chat.chatContentCachedOver[chatId]).toBe(true)
    // From the cache now: same answer, no database needed.
    const again = await chat.queryChatContent({ chatId, pageSize: 10 })
    expect(again.map((r) => r.id)).toEqual(first.map((r) => r.id))
    const toOldest = await chat.queryChatContent({ chatId, toContentId: second[2].id, pageSize: 5 })
    expect(toOldest).toHaveLength(13)
  })

  it('answers an unknown session with a toast and nothing', async () => {
    expect(await useChatStore().queryChatContent({ chatId: 404 })).toEqual([])
    expect(toastTexts()).toEqual(['未知的会话'])
  })
})
