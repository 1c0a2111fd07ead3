// Every key the UI keeps in the web view's key-value storage, with its reader
// and writer. Values written by earlier runs may be missing or damaged, so
// every reader is lenient: unreadable text counts as absent and the stated
// default is used instead.

export const TOKEN_KEY = 'token'
export const USER_INFO_KEY = 'userInfo'
export const REQUEST_HEADER_KEY = 'requestHeader'
export const MODELS_KEY = 'models'
export const BEGINNER_GUIDE_KEY = 'beginner-guide'
export const TABBAR_DOT_KEY = 'tabbar-dot-0.6.0'
export const COLOR_SCHEME_KEY = 'colorScheme'
export const LAST_DOCUMENT_DIR_KEY = 'lastDocumentDir'

export const notNewUserKey = (uid: number | string) => `isNotNewUser-${uid}`
export const firstSyncKey = (uid: number | string) => `firstSync-${uid}`
export const lastSyncTimeKey = (uid: number | string) => `lastSyncTime-${uid}`
export const uncheckedWorksKey = (uid: number | string) => `unchecked_workds_${uid}`

// Storage can be unavailable (private modes, quota); a failed read is an
// absent value and a failed write is dropped rather than breaking the caller.
export function readText(key: string): string | null {
  try {
    return globalThis.localStorage?.getItem(key) ?? null
  } catch {
    return null
  }
}

export function writeText(key: string, value: string): void {
  try {
    globalThis.localStorage?.setItem(key, value)
  } catch {
    /* storage full or unavailable: nothing to keep */
  }
}

export function removeKey(key: string): void {
  try {
    globalThis.localStorage?.removeItem(key)
  } catch {
    /* unavailable storage holds nothing to remove */
  }
}

/** Parsed JSON under `key`; absent, unparsable or false-like values give null. */
export function readJson<T = unknown>(key: string): T | null {
  const text = readText(key)
  if (!text) return null
  try {
    const value = JSON.parse(text)
    return value ? (value as T) : null
  } catch {
    return null
  }
}

export function writeJson(key: string, value: unknown): void {
  writeText(key, JSON.stringify(value))
}

const isRecord = (v: unknown): v is Record<string, unknown> =>
  typeof v === 'object' && v !== null && !Array.isArray(v)

// "1" markers: present means the thing has happened.
const readMarker = (key: string) => readText(key) === '1'
const writeMarker = (key: string) => writeText(key, '1')

/** The stored user record (without its token); an empty record by default. */
export function readUserInfo<T extends Record<string, unknown> = Record<string, unknown>>(): T {
  const value = readJson(USER_INFO_KEY)
  return (isRecord(value) ? value : {}) as T
}

/** Stores the user record; the sign-in token never goes in with it. */
export function writeUserInfo(user: Record<string, unknown>): void {
  const { access_token: _token, ...rest } = user
  writeJson(USER_INFO_KEY, rest)
}

/** The persisted device header record; an empty record by default. */
export function readRequestHeader(): Record<string, string> {
  const value = readJson(REQUEST_HEADER_KEY)
  if (!isRecord(value)) return {}
  const headers: Record<string, string> = {}
  for (const [name, text] of Object.entries(value)) {
    if (typeof text === 'string') headers[name] = text
  }
  return headers
}

export function writeRequestHeader(headers: Record<string, string>): void {
  writeJson(REQUEST_HEADER_KEY, headers)
}

/** The cached model catalogue, or null when it must be seeded again. */
export function readModels<T = Record<string, unknown>>(): T[] | null {
  const value = readJson(MODELS_KEY)
  return Array.isArray(value) ? (value as T[]) : null
}

export function writeModels(models: unknown[]): void {
  writeJson(MODELS_KEY, models)
}

export const isNotNewUser = (uid: number) => readMarker(notNewUserKey(uid))
export const markNotNewUser = (uid: number) => writeMarker(notNewUserKey(uid))

export const hasFirstSync = (uid: number) => readMarker(firstSyncKey(uid))
export const markFirstSync = (uid: number) => writeMarker(firstSyncKey(uid))

/** Seconds of the last pull that brought changes; 0 when absent or not a number. */
export function readLastSyncTime(uid: number): number {
  const text = readText(lastSyncTimeKey(uid))
  if (text === null || text.trim() === '') return 0
  const seconds = Number(text)
  return Number.isFinite(seconds) ? seconds : 0
}

export function writeLastSyncTime(uid: number, seconds: number): void {
  writeText(lastSyncTimeKey(uid), String(Math.floor(seconds)))
}

export const isBeginnerGuideDone = () => readMarker(BEGINNER_GUIDE_KEY)
export const markBeginnerGuideDone = () => writeMarker(BEGINNER_GUIDE_KEY)

export const areTabbarDotsCleared = () => readMarker(TABBAR_DOT_KEY)
export const markTabbarDotsCleared = () => writeMarker(TABBAR_DOT_KEY)

export type ColorScheme = 'OS' | 'Dark' | 'Light'
const COLOR_SCHEMES: readonly string[] = ['OS', 'Dark', 'Light']

/** The chosen colour scheme; "OS" when absent or not one of the three. */
export function readColorScheme(): ColorScheme {
  const text = readText(COLOR_SCHEME_KEY)
  return text !== null && COLOR_SCHEMES.includes(text) ? (text as ColorScheme) : 'OS'
}

export function writeColorScheme(scheme: ColorScheme): void {
  writeText(COLOR_SCHEME_KEY, scheme)
}

/** Directory of the last chosen document, or null to start in the documents folder. */
export function readLastDocumentDir(): string | null {
  return readText(LAST_DOCUMENT_DIR_KEY) || null
}

export function writeLastDocumentDir(dir: string): void {
  writeText(LAST_DOCUMENT_DIR_KEY, dir)
}

/** Drawing batches whose results the user has not looked at; empty by default. */
export function readUncheckedWorks<T = number>(uid: number): T[] {
  const value = readJson(uncheckedWorksKey(uid))
  return Array.isArray(value) ? (value as T[]) : []
}

export function writeUncheckedWorks(uid: number, ids: unknown[]): void {
  writeJson(uncheckedWorksKey(uid), ids)
}
