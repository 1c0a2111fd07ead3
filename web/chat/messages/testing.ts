// Shared set-up of the message tests: a signed-in world against a loopback
// server with one session holding the given rounds, shown on the page.
import { expect } from 'vitest'
import { builtinModels } from '@/chat/models/builtin'
import { GREETING_TITLE, useChatStore, type ChatContent } from '@/chat/store'
import { readContent } from '@/chat/store/chatDb'
import { eventually, freshChatWorld, signIn } from '@/chat/store/testing'
import { sendJson, type TestServer } from '@/core/service/testServer'
import { useChatContentStore } from '@/chat/exchange/contentStore'

export type RoundFields = Partial<Omit<ChatContent, 'id' | 'chat_id'>>

export async function sessionWithRounds(server: TestServer, rounds: RoundFields[]) {
  await freshChatWorld(server)
  server.route('/chat/data/srv-1', (_q, res) => sendJson(res, {}))
  signIn()
  const chat = useChatStore()
  chat.models = builtinModels()
  const chatId = (await chat.addChat({ title: GREETING_TITLE }))!
  await eventually(() => expect(chat.list[0].session_id).toBe('srv-1'))
  chat.currentChatId = chatId
  const ids: number[] = []
  for (const fields of rounds) {
    const stored = await chat.sendMessage(chatId, fields.content || '问', {})
    const { content, ...rest } = fields
    await chat.updateChatContent(chatId, { id: stored!.id, content: content ?? '问', ...rest })
    ids.push(stored!.id)
  }
  const page = useChatContentStore()
  page.contentList = await chat.queryChatContent({ chatId, pageSize: 50 })
  return { chat, page, chatId, ids }
}

/** The record as the database holds it now, or undefined once deleted. */
export async function storedRecord(id: number): Promise<ChatContent | undefined> {
  const [ok, record] = await readContent(id)
  return ok ? record : undefined
}
