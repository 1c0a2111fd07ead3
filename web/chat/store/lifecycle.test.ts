import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { useMainStore } from '@/core/account/store'
import { sendJson, startTestServer, type TestServer } from '@/core/service/testServer'
import { CHAT_CONTENT_STORE, CHAT_STORE, useDbStore } from '@/core/storage'
import { readText, writeText } from '@/core/storage/keys'
import { builtinModels } from '@/chat/models/builtin'
import { installChatSync, useChatStore, type ChatContent } from './index'
import { freshChatWorld, signIn, toastTexts, eventually } from './testing'

let server: TestServer
beforeAll(async () => (server = await startTestServer()))
afterAll(() => server.close())
beforeEach(async () => {
  await freshChatWorld(server)
  installChatSync({})
})
afterEach(() => vi.unstubAllEnvs())

const presets = [
  { preset_id: 1, title: '周报助手', model_id: 3, prompt: ' 写周报 ', examples: ['写一份周报'] },
  { preset_id: 2, title: '', model_id: 0, prompt: '', examples: [] },
]

async function contentsOf(chatId: number): Promise<ChatContent[]> {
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

describe('init', () => {
  it('creates the example sessions of a new user, first preset on top', async () => {
    server.route('/tinuvo/preset/recommends/newuser', (_q, res) => sendJson(res, presets))
    signIn(7)
    const chat = useChatStore()
    await chat.init()
    expect(chat.inited).toBe(true)
    expect(chat.list.map((s) => [s.title, s.model_id, s.prompt])).toEqual([
      ['周报助手', 3, '写周报'],
      ['开始聊天吧！', 1, builtinModels()[0].defaultPrompt],
    ])
    expect(chat.list[0].last_message).toBe('写周报\n\n- <a class="prompt-question" href="#">写一份周报</a>\n')
    expect(readText('isNotNewUser-7')).toBe('1')
    expect(await contentsOf(chat.list[0].id)).toEqual([
      expect.objectContaining({ content: '', message: chat.list[0].last_message }),
    ])
    expect(server.received.filter((r) => r.path === '/chat/')).toEqual([])
    // A later start reads what is stored: same order, no second set of examples.
    const again = useChatStore()
    again.inited = false
    await again.init()
    expect(again.list.map((s) => s.title)).toEqual(['周报助手', '开始聊天吧！'])
  })

  it('reads a known user\'s sessions newest first and syncs before reading', async () => {
    signIn(8)
    writeText('isNotNewUser-8', '1')
    const db = useDbStore()
    for (const [title, updated_at, user_id] of [['old', 1, 8], ['new', 3, 8], ['other user', 9, 5]] as const) {
      await db.add({ storeName: CHAT_STORE }, { title, updated_at, user_id })
    }
    const order: string[] = []
    installChatSync({
      syncChatList: async () => void order.push('sync'),
      newDeviceSyncAllChatHistories: async () => void order.push('history'),
    })
    const chat = useChatStore()
    await chat.init()
    expect(chat.list.map((s) => s.title)).toEqual(['new', 'old'])
    expect(order).toEqual(['sync', 'history'])
  })

  it('stays not inited for a visitor', async () => {
    useMainStore().setUserInfo({ uid: 0 })
    const chat = useChatStore()
    await chat.init()
    expect(chat.inited).toBe(false)
  })
})

describe('messages', () => {
  async function session() {
    signIn()
    const chat = useChatStore()
    chat.models = builtinModels()
    const chatId = (await chat.addChat({ title: 't' }))!
    await eventually(() => expect(chat.list[0].session_id).toBe('srv-1'))
    await chat.queryChatContent({ chatId })
    return { chat, chatId }
  }

  it('stores a question, previews it and keeps a JSON question\'s own text as preview', async () => {
    const { chat, chatId } = await session()
    const plain = await chat.sendMessage(chatId, '你好')
    expect(plain).toMatchObject({ chat_id: chatId, content: '你好' })
    expect(chat.chatContent[chatId][0].id).toBe(plain!.id)
    expect(chat.list[0].last_message).toBe('你好')
    const image = JSON.stringify({ type: 'images', prompt: '看图', images: ['u'] })
    await chat.sendMessage(chatId, image, { content_type: 'json' })
    expect(chat.list[0].last_message).toBe('看图')
    expect(await chat.getLastMessage(chatId)).toBe(image)
  })

  it('refuses an empty question and an unknown session', async () => {
    const { chat } = await session()
    expect(await chat.sendMessage(1, '')).toBeUndefined()
    expect(await chat.sendMessage(404, 'x')).toBeUndefined()
    expect(toastTexts()).toEqual(['输入你的问题吧~', '未知的聊天'])
  })

  it('updates only the fields a round may change and drops page-only ones', async () => {
    const { chat, chatId } = await session()
    const round = (await chat.sendMessage(chatId, '问'))!
    await chat.updateChatContent(chatId, { id: round.id, message: '<b>x</b>', type: 'html', message_id: 'm' })
    await chat.updateChatContent(chatId, { id: round.id, message: '文本', type: undefined, loading: true } as never)
    const [ok, stored] = await useDbStore().get<ChatContent & { loading?: boolean }>({ storeName: CHAT_CONTENT_STORE }, round.id)
    expect(ok).toBe(true)
    expect(stored).toMatchObject({ content: '问', message: '文本', message_id: 'm', chat_id: chatId })
    expect(stored).not.toHaveProperty('type')
    expect(stored).not.toHaveProperty('loading')
    expect(await chat.updateChatContent(chatId, { id: 999, message: 'x' })).toBeUndefined()
    expect(toastTexts()).toContain('未知的聊天信息')
  })

  it('removes a round and recomputes the preview', async () => {
    const { chat, chatId } = await session()
    await chat.sendMessage(chatId, '第一')
    const second = (await chat.sendMessage(chatId, '第二'))!
    expect(await chat.removeChatContent(chatId, second.id)).toBe(second.id)
    expect(chat.list[0].last_message).toBe('第一')
    expect(chat.chatContent[chatId].map((r) => r.content)).toEqual(['第一', ''])
  })

  it('hands a key range to a bulk visitor', async () => {
    const { chat, chatId } = await session()
    const ids = []
    for (const text of ['a', 'b', 'c']) ids.push((await chat.sendMessage(chatId, text))!.id)
    const seen: string[] = []
    const ok = await chat.multiUpdateChatContent([ids[2], ids[0]], (cursor) => {
      seen.push(cursor.value.content)
      if (cursor.value.content === 'b') cursor.delete()
    })
    expect(ok).toBe(true)
    expect(seen).toEqual(['a', 'b', 'c'])
    expect((await contentsOf(chatId)).map((r) => r.content)).toEqual(['', 'a', 'c'])
  })

  it('deletes a session with every one of its rounds', async () => {
    const { chat, chatId } = await session()
    await chat.sendMessage(chatId, '问')
    expect(await chat.deleteChat(chatId)).toBe(true)
    expect(await contentsOf(chatId)).toEqual([])
    expect(chat.list).toEqual([])
    expect(chat.chatContent[chatId]).toBeUndefined()
    expect(await chat.getChat({ chatId })).toBeUndefined()
    expect(await chat.deleteChat(chatId)).toBeUndefined()
    expect(toastTexts()).toEqual(['未知的会话'])
  })

  it('finds records by server ids', async () => {
    const { chat, chatId } = await session()
    const round = (await chat.sendMessage(chatId, '问'))!
    await chat.updateChatContent(chatId, { id: round.id, message_id: 'gpt-9' })
    chat.chatContent = {}
    expect((await chat.getChatContent({ messageId: 'gpt-9' }))?.id).toBe(round.id)
    chat.list = []
    expect((await chat.getChat({ sessionId: 'srv-1' }))?.id).toBe(chatId)
  })
})
