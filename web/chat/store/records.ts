// The session and message records of the local database, and the page-only
// fields the open chat page adds to its copies.

/** A session in the local store `chat`. */
export interface ChatSession {
  id: number
  title?: string
  model_id?: number
  prompt?: string
  user_id?: number
  /** ms; the session list is sorted on it, newest first. */
  updated_at?: number
  last_message?: string
  search?: boolean
  /** The service's id of its twin; absent until issued. */
  session_id?: number | string
  /** Seconds of the last message sync. */
  sync_time?: number
}

export interface ImageQuestion {
  type: 'images'
  prompt: string
  images: string[]
}

export interface DocumentQuestion {
  type: 'file'
  status: 'uploading' | 'finish' | 'error'
  name: string
  fileType: string
  size: string
  /** The uploaded document's URL, once finished. */
  prompt?: string
  error?: string
}

export type JsonQuestion = ImageQuestion | DocumentQuestion

/** One question-and-answer round in the local store `chat_content`. */
export interface ChatContent {
  id: number
  chat_id: number
  content?: string
  content_type?: 'json'
  file?: Blob
  fileUri?: string
  /** ms of the question; 0 once the question was deleted. */
  time?: number
  message?: string
  /** The service's answer id (`gpt_id`); absent until a first answer completed. */
  message_id?: string
  message_time?: number
  type?: 'html'
  error?: boolean
  collected?: boolean
  updated_at?: number
}

/** The open page's copy of a record; these fields never reach the database. */
export interface PageContent extends ChatContent {
  loading?: boolean
  is_raw?: boolean
  jsonContent?: JsonQuestion
  errorCode?: number
}

/** A new-user preset (preset record of the presets subsystem). */
export interface NewerPreset {
  preset_id: number
  title?: string
  model_id?: number
  prompt?: string
  examples?: string[]
}

/** A recommended preset of the new-session page. */
export interface RecommendPrompt {
  title: string
  prompt: string
  preset_id?: number
  model_id?: number
  examples?: string[]
}

/** JSON questions parsed leniently: anything unreadable counts as none. */
export function parseJsonQuestion(record: Pick<ChatContent, 'content' | 'content_type'>): JsonQuestion | undefined {
  if (record.content_type !== 'json' || !record.content) return undefined
  try {
    const value = JSON.parse(record.content)
    return typeof value === 'object' && value !== null && !Array.isArray(value) ? value : undefined
  } catch {
    return undefined
  }
}

/** The page copy of a stored record. */
export function toPageContent(record: ChatContent): PageContent {
  const jsonContent = parseJsonQuestion(record)
  return jsonContent ? { ...record, jsonContent } : { ...record }
}
