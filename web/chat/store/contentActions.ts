// Message actions of the store "chat": reading a session's rounds a page at
// a time through the per-session cache, adding questions, storing answers.
import { showToast } from '@/core/ui/toast'
import * as db from './chatDb'
import { DEFAULT_SYSTEM_PROMPT } from './constants'
import { parseJsonQuestion, toPageContent, type ChatContent, type PageContent } from './records'
import { createServerSession } from './service'
import type { createSessionActions } from './sessionActions'
import type { ChatState } from './state'
import { chatSync } from './sync'

const UNKNOWN_MESSAGE = '未知的聊天信息'

/** Fields of a record that an update may set; everything else is kept or dropped. */
const UPDATABLE = ['content', 'error', 'message', 'message_id', 'message_time', 'time', 'type', 'collected'] as const
export type ContentChanges = Partial<Pick<ChatContent, (typeof UPDATABLE)[number]>>

export interface ContentQuery {
  chatId: number
  /** The oldest record the caller already shows. */
  fromContent?: Pick<ChatContent, 'id' | 'time'>
  /** A record that must be included, however far back it lies. */
  toContentId?: number
  pageSize?: number
}

type SessionActions = ReturnType<typeof createSessionActions>

export function createContentActions(state: ChatState, sessions: SessionActions) {
  const cacheOf = (chatId: number) => state.chatContent.value[chatId]

  async function getLastMessage(chatId: number): Promise<string> {
    const [ok, text] = await db.readLastQuestion(chatId)
    return ok ? text : ''
  }

  async function getChatContent(
    by: { chatContentId?: number; messageId?: string },
    chatId?: number,
  ): Promise<ChatContent | undefined> {
    const caches = chatId !== undefined ? [cacheOf(chatId) ?? []] : Object.values(state.chatContent.value)
    const matches = (record: ChatContent) =>
      by.chatContentId !== undefined ? record.id === by.chatContentId : record.message_id === by.messageId
    for (const cache of caches) {
      const cached = cache.find(matches)
      if (cached) return cached
    }
    if (by.chatContentId !== undefined) {
      const [ok, found] = await db.readContent(by.chatContentId)
      return ok ? found : undefined
    }
    if (!by.messageId) return undefined
    const [ok, found] = await db.readContentByMessageId(by.messageId)
    return ok ? found : undefined
  }

  /** Takes the next records from the cache; done when the page is full (and reaches `toContentId`). */
  function fromCache(query: Required<Pick<ContentQuery, 'chatId' | 'pageSize'>> & ContentQuery) {
    const cache = cacheOf(query.chatId)
    const start = query.fromContent ? cache.findIndex((r) => r.id === query.fromContent!.id) + 1 : 0
    const taken: PageContent[] = []
    let reached = query.toContentId === undefined
    for (const record of cache.slice(start)) {
      if (taken.length >= query.pageSize && reached) break
      taken.push(toPageContent(record))
      if (record.id === query.toContentId) reached = true
    }
    const done = (taken.length >= query.pageSize && reached) || state.chatContentCachedOver.value[query.chatId] === true
    return { taken, done }
  }

  async function queryChatContent(query: ContentQuery): Promise<PageContent[]> {
    const { chatId, toContentId } = query
    const pageSize = query.pageSize ?? 10
    const session = await sessions.getChat({ chatId })
    if (!session) {
      showToast('未知的会话')
      return []
    }
    let result: PageContent[] = []
    if (!cacheOf(chatId)) {
      await chatSync().syncChatContent(chatId)
      state.chatContent.value[chatId] = []
    } else {
      const { taken, done } = fromCache({ ...query, pageSize })
      if (done) return taken
      result = taken
    }
    const boundary = result.length ? result[result.length - 1] : query.fromContent
    let passed = toContentId === undefined || result.some((r) => r.id === toContentId)
    const cache = cacheOf(chatId)
    const [ok, ranOut] = await db.walkOlderContents({
      chatId,
      boundary,
      take(record) {
        if (!cache.some((r) => r.id === record.id)) cache.push(record)
        result.push(toPageContent(record))
        if (record.id === toContentId) passed = true
        return !(result.length >= pageSize && passed)
      },
    })
    if (ok && ranOut) state.chatContentCachedOver.value[chatId] = true
    if (!session.last_message && result.length) {
      const last = await getLastMessage(chatId)
      // A preview is not a change by the user, so the list order stays.
      if (last) await sessions.changeChat({ id: chatId, last_message: last }, true)
    }
    return result
  }

  /** The preview text of a question: a JSON question's own text when it has one. */
  function previewOf(content: string, extra: Partial<ChatContent>): string {
    return parseJsonQuestion({ content, content_type: extra.content_type })?.prompt || content
  }

  async function ensureServerSession(chatId: number): Promise<number | string | undefined> {
    const session = await sessions.getChat({ chatId })
    if (!session) {
      showToast('未知的聊天')
      return undefined
    }
    if (session.session_id) return session.session_id
    const result = await createServerSession({
      session_name: session.title ?? '',
      system_prompt: session.prompt || DEFAULT_SYSTEM_PROMPT,
      model: session.model_id ?? (state.defaultModel.value.id as number),
    })
    const sessionId = result.ret === 0 ? result.data?.session_id : undefined
    if (!sessionId) {
      showToast(result.msg || '创建会话失败')
      return undefined
    }
    return sessionId
  }

  async function sendMessage(
    chatId: number,
    content: string,
    extra: Partial<ChatContent> = {},
  ): Promise<ChatContent | undefined> {
    if (!content) {
      showToast('输入你的问题吧~')
      return undefined
    }
    const sessionId = await ensureServerSession(chatId)
    if (sessionId === undefined) return undefined
    const record: Omit<ChatContent, 'id'> = { ...extra, chat_id: chatId, content, time: Date.now() }
    const [ok, id] = await db.addContent(record)
    if (!ok) {
      // The server session exists now; keep its id so the next try reuses it.
      await sessions.changeChat({ id: chatId, session_id: sessionId }, true)
      return undefined
    }
    const stored: ChatContent = { ...record, id }
    cacheOf(chatId)?.unshift(stored)
    await sessions.changeChat({ id: chatId, session_id: sessionId, last_message: previewOf(content, extra) })
    return stored
  }

  async function updateChatContent(
    chatId: number,
    { id, ...changes }: { id: number } & ContentChanges,
  ): Promise<number | undefined> {
    const cache = cacheOf(chatId)
    const stored = cache?.find((r) => r.id === id) ?? (await getChatContent({ chatContentId: id }))
    if (!stored) {
      showToast(UNKNOWN_MESSAGE)
      return undefined
    }
    const next: ChatContent = {
      id: stored.id,
      chat_id: stored.chat_id,
      content_type: stored.content_type,
      file: stored.file,
      fileUri: stored.fileUri,
      updated_at: Date.now(),
    }
    for (const field of UPDATABLE) {
      const value = field in changes ? changes[field] : stored[field]
      if (value !== undefined) (next as unknown as Record<string, unknown>)[field] = value
    }
    const [ok] = await db.putContent(next)
    if (!ok) return undefined
    const at = cache?.findIndex((r) => r.id === id) ?? -1
    if (cache && at >= 0) cache.splice(at, 1, next)
    const session = await sessions.getChat({ chatId })
    if (session) {
      const lastMessage = 'content' in changes ? await getLastMessage(chatId) : undefined
      await sessions.writeChat(session, { last_message: lastMessage }, false)
    }
    return id
  }

  async function multiUpdateChatContent(
    ids: number[],
    visit: (cursor: IDBCursorWithValue) => void,
  ): Promise<true | undefined> {
    if (!ids.length) return true
    const [ok, message] = await db.visitContentRange(Math.min(...ids), Math.max(...ids), visit)
    if (ok) return true
    showToast(message as string)
    return undefined
  }

  async function removeChatContent(chatId: number, id: number): Promise<number | undefined> {
    const record = await getChatContent({ chatContentId: id }, chatId)
    if (!record) {
      showToast(UNKNOWN_MESSAGE)
      return undefined
    }
    const [ok, message] = await db.deleteContentRecord(id)
    if (!ok) {
      showToast(message || '出错了')
      return undefined
    }
    const cache = cacheOf(chatId)
    const at = cache?.findIndex((r) => r.id === id) ?? -1
    if (cache && at >= 0) cache.splice(at, 1)
    const session = await sessions.getChat({ chatId })
    if (session) await sessions.writeChat(session, { last_message: await getLastMessage(chatId) }, true)
    return id
  }

  return {
    getLastMessage,
    getChatContent,
    queryChatContent,
    sendMessage,
    updateChatContent,
    multiUpdateChatContent,
    removeChatContent,
  }
}
