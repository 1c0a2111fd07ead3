// The chat service describes a round as up to two items sharing one
// `gpt_id`: the user's question and the answer. These turn such lists into
// message-record fields, one result per `gpt_id`, in order of first sight.
import { filesize } from 'filesize'
import type { ChatContent, DocumentQuestion, ImageQuestion } from './records'

export interface ServerAttachment {
  url?: string
  url_filename?: string
  url_filetype?: string
  url_filesize?: number
}

export interface ServerMessage {
  gpt_id?: string
  role?: string
  content?: string
  add_time?: number
  update_time?: number
  content_type?: string
  attachment_type?: 'document' | 'image' | string
  attachments?: ServerAttachment[]
  is_collection?: unknown
  is_delete?: unknown
  content_add_time?: number
  collect_time?: number
}

export type ConvertedMessage = Partial<ChatContent> & { updated_at: number; is_delete: boolean }
export type CollectedMessage = Partial<ChatContent> & { collect_time?: number }

const seconds = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : 0)

function iecSize(bytes: unknown): string {
  return typeof bytes === 'number' && Number.isFinite(bytes) && bytes >= 0
    ? String(filesize(bytes, { standard: 'iec' }))
    : ''
}

function lastPathSegment(url: string): string {
  const path = url.split(/[?#]/)[0]
  return path.slice(path.lastIndexOf('/') + 1)
}

function documentQuestion(attachment: ServerAttachment & { url: string }): DocumentQuestion {
  return {
    type: 'file',
    status: 'finish',
    name: attachment.url_filename || lastPathSegment(attachment.url),
    fileType: attachment.url_filetype || '',
    size: iecSize(attachment.url_filesize),
    prompt: attachment.url,
  }
}

function userFields(item: ServerMessage): Partial<ChatContent> {
  const fields: Partial<ChatContent> = { content: item.content, time: seconds(item.add_time) * 1000 }
  if (!item.attachment_type) return fields
  fields.content_type = 'json'
  const attachments = Array.isArray(item.attachments) ? item.attachments : []
  if (item.attachment_type === 'document') {
    const first = attachments[0]
    if (first?.url) fields.content = JSON.stringify(documentQuestion(first as ServerAttachment & { url: string }))
  } else if (item.attachment_type === 'image') {
    const question: ImageQuestion = {
      type: 'images',
      prompt: item.content ?? '',
      images: attachments.map((a) => a.url).filter((url): url is string => typeof url === 'string'),
    }
    fields.content = JSON.stringify(question)
  }
  return fields
}

function answerFields(item: ServerMessage): Partial<ChatContent> {
  const t = seconds(item.update_time || item.add_time) * 1000
  const fields: Partial<ChatContent> = { message: item.content, message_time: t, time: t }
  if (item.content_type === 'html') fields.type = 'html'
  return fields
}

/** Message conversion (sync): records for the session `chatId`. */
export function convertMessages(list: readonly ServerMessage[], chatId: number): ConvertedMessage[] {
  const byId = new Map<string, ConvertedMessage>()
  for (const item of Array.isArray(list) ? list : []) {
    if (!item?.gpt_id) continue
    const sides = item.role === 'user' ? userFields(item) : answerFields(item)
    const changedAt = seconds(item.update_time || item.add_time) * 1000
    const earlier = byId.get(item.gpt_id)
    const merged: ConvertedMessage = {
      ...earlier,
      chat_id: chatId,
      message_id: item.gpt_id,
      collected: Boolean(item.is_collection),
      ...sides,
      updated_at: Math.max(earlier?.updated_at ?? 0, changedAt),
      is_delete: Boolean(earlier?.is_delete) || Boolean(item.is_delete),
    }
    byId.set(item.gpt_id, merged)
  }
  return [...byId.values()]
}

/** Collection conversion: the records of a collection page. */
export function convertCollection(list: readonly ServerMessage[]): CollectedMessage[] {
  const byId = new Map<string, CollectedMessage>()
  for (const item of Array.isArray(list) ? list : []) {
    if (!item?.gpt_id) continue
    const at = seconds(item.content_add_time) * 1000
    const fields: CollectedMessage =
      item.role === 'user'
        ? { content: item.content, collected: true, time: at }
        : { collected: true, message: item.content, message_id: item.gpt_id, message_time: at }
    if (item.collect_time !== undefined) fields.collect_time = item.collect_time
    byId.set(item.gpt_id, { ...byId.get(item.gpt_id), ...fields })
  }
  return [...byId.values()]
}

export interface CollectionEntry {
  collection_last_data?: ServerMessage[]
  collection_data_list?: ServerMessage[] | CollectedMessage[]
  [field: string]: unknown
}

/** Converts an entry's items and keeps them as its `collection_data_list`. */
export function convertCollectionEntry<T extends CollectionEntry>(entry: T): T {
  const source = entry.collection_last_data ?? entry.collection_data_list ?? []
  return { ...entry, collection_data_list: convertCollection(source as ServerMessage[]) }
}
