// The chat records in the local database. Each helper is one short request
// or one cursor walk and resolves to a DbResult, like the store "db" itself.
import { toRaw } from 'vue'
import { CHAT_CONTENT_STORE, CHAT_STORE, CURSOR_STOP, useDbStore, type DbResult } from '@/core/storage'
import type { ChatContent, ChatSession } from './records'

const sessions = { storeName: CHAT_STORE }
const contents = { storeName: CHAT_CONTENT_STORE }

/** Drops absent fields and the reactivity wrapper before a write. */
function plain<T extends object>(record: T): T {
  const raw = toRaw(record) as Record<string, unknown>
  return Object.fromEntries(Object.entries(raw).filter(([, v]) => v !== undefined)) as T
}

export async function addRecord<T extends object>(storeName: string, record: T): Promise<DbResult<number>> {
  const [ok, key] = await useDbStore().add({ storeName }, plain(record))
  return ok ? [true, key as number] : [false, key as string]
}

export async function putRecord<T extends { id: number }>(storeName: string, record: T): Promise<DbResult<number>> {
  const [ok, key] = await useDbStore().put({ storeName }, plain(record))
  return ok ? [true, key as number] : [false, key as string]
}

export const addSession = (record: Omit<ChatSession, 'id'> & { id?: number }) => addRecord(CHAT_STORE, record)
export const putSession = (record: ChatSession) => putRecord(CHAT_STORE, record)
export const addContent = (record: Omit<ChatContent, 'id'>) => addRecord(CHAT_CONTENT_STORE, record)
export const putContent = (record: ChatContent) => putRecord(CHAT_CONTENT_STORE, record)
export const deleteSessionRecord = (id: number) => useDbStore().delete(sessions, id)
export const deleteContentRecord = (id: number) => useDbStore().delete(contents, id)

export const readSession = (id: number) => useDbStore().get<ChatSession>(sessions, id)
export const readSessionByServerId = (sessionId: number | string) =>
  useDbStore().get<ChatSession>(sessions, sessionId, 'sessionId')
export const readContent = (id: number) => useDbStore().get<ChatContent>(contents, id)
export const readContentByMessageId = (messageId: string) =>
  useDbStore().get<ChatContent>(contents, messageId, 'messageId')

/** The user's sessions, newest change first. */
export async function readUserSessions(uid: number): Promise<DbResult<ChatSession[]>> {
  const found: ChatSession[] = []
  const [ok, message] = await useDbStore().openCursor({
    ...sessions,
    index: 'userUpdatedAt',
    query: IDBKeyRange.bound([uid, -Infinity], [uid, Infinity]),
    direction: 'prev',
    cursorCallback(cursor) {
      found.push(cursor.value)
      cursor.continue()
    },
  })
  return ok ? [true, found] : [false, message as string]
}

/** Text of the session's newest non-empty question, or empty text. */
export async function readLastQuestion(chatId: number): Promise<DbResult<string>> {
  let text = ''
  const [ok, message] = await useDbStore().openCursor({
    ...contents,
    index: 'chat',
    query: IDBKeyRange.only(chatId),
    direction: 'prev',
    cursorCallback(cursor) {
      const content = (cursor.value as ChatContent).content
      if (!content) return cursor.continue()
      text = content
      cursor.advance(CURSOR_STOP)
    },
  })
  return ok ? [true, text] : [false, message as string]
}

/** Deletes every message record of a session. */
export async function deleteSessionContents(chatId: number): Promise<DbResult<undefined>> {
  return useDbStore().openCursor({
    ...contents,
    index: 'chat',
    query: IDBKeyRange.only(chatId),
    cursorCallback(cursor) {
      cursor.delete()
      cursor.continue()
    },
  })
}

export interface OlderWalk {
  chatId: number
  /** The newest record already held; it and everything newer is skipped. */
  boundary?: Pick<ChatContent, 'id' | 'time'>
  /** Called per record, newest first; returning false ends the walk. */
  take(record: ChatContent): boolean
}

/** Walks a session's records from newest to oldest question time. Resolves whether it ran out. */
export async function walkOlderContents({ chatId, boundary, take }: OlderWalk): Promise<DbResult<boolean>> {
  let stopped = false
  const upper = boundary ? (boundary.time ?? 0) : Infinity
  const [ok, message] = await useDbStore().openCursor({
    ...contents,
    index: 'chatTime',
    query: IDBKeyRange.bound([chatId, -Infinity], [chatId, upper]),
    direction: 'prev',
    cursorCallback(cursor) {
      const record = cursor.value as ChatContent
      // Records sharing the boundary's time come newest id first; those not
      // older than the boundary are already held by the caller.
      const held = boundary && (record.time ?? 0) === upper && record.id >= boundary.id
      if (held || take(record)) return cursor.continue()
      stopped = true
      cursor.advance(CURSOR_STOP)
    },
  })
  return ok ? [true, !stopped] : [false, message as string]
}

/** Hands every record whose key lies in [from, to] to the visitor, read-write. */
export function visitContentRange(
  from: number,
  to: number,
  visit: (cursor: IDBCursorWithValue) => void,
): Promise<DbResult<undefined>> {
  return useDbStore().openCursor({
    ...contents,
    query: IDBKeyRange.bound(from, to),
    cursorCallback(cursor) {
      visit(cursor)
      cursor.continue()
    },
  })
}
