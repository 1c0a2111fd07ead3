// The store "db": the one connection to the local database and short
// transactions over it. Every data operation resolves to a DbResult pair and
// never throws, so callers test `ok` instead of wrapping calls in try/catch.
import { defineStore } from 'pinia'
import { markRaw, ref, shallowRef, toRaw } from 'vue'
import { DB_NAME, DB_VERSION, upgradeDatabase } from './schema'
import { notifyDatabaseProblem } from './notify'

export type DbResult<T> = [ok: true, value: T] | [ok: false, message: string]

export const NOT_READY = '数据库未初始化'
const GET_FAILED = '查询出错了'
const UPDATE_FAILED = '更新出错了'
const GENERIC_FAILURE = '出错了'
const OPEN_FAILED_PREFIX = '本地数据库错误: '
const OPEN_BLOCKED = '请关闭其他Tinuvo网站的标签页'

export interface DbOptions {
  storeName: string
  permission?: IDBTransactionMode
  /** Toast "数据库未初始化" when the database is not open (default true). */
  willToast?: boolean
}

export interface CursorOptions extends DbOptions {
  index?: string
  query?: IDBValidKey | IDBKeyRange | null
  direction?: IDBCursorDirection
  /** Called at each position; it must move the cursor itself, synchronously. */
  cursorCallback?: (cursor: IDBCursorWithValue) => void
}

export type PageOptions = Omit<CursorOptions, 'cursorCallback'>

/** Skipping this many positions runs any cursor past its end: a walk's stop. */
export const CURSOR_STOP = 4294967295

function messageOf(error: unknown, fallback: string): string {
  const message = (error as { message?: unknown } | null)?.message
  return typeof message === 'string' && message ? message : fallback
}

const failure = (error: unknown, fallback = GENERIC_FAILURE): [false, string] => [
  false,
  messageOf(error, fallback),
]

function settleRequest<T>(request: IDBRequest, fallback: string): Promise<DbResult<T>> {
  return new Promise((resolve) => {
    request.onsuccess = () => resolve([true, request.result as T])
    request.onerror = (event) => {
      // The failure is reported through the result; stop it from also
      // surfacing as an uncaught error on the connection.
      event.preventDefault()
      resolve(failure(request.error, fallback))
    }
  })
}

export const useDbStore = defineStore('db', () => {
  const isConnected = ref(false)
  /** The page-wide handle; null until the open succeeds and after `close`. */
  const database = shallowRef<IDBDatabase | null>(null)
  let openFailed = false
  let opening: Promise<void> | null = null
  const waiters: Array<() => void> = []

  function settleWaiters() {
    for (const wake of waiters.splice(0)) wake()
  }

  function openSucceeded(handle: IDBDatabase) {
    // Another page asking for a newer version must not cut this page off.
    handle.onversionchange = () => {}
    database.value = markRaw(handle)
    isConnected.value = true
  }

  function openFailedWith(error: unknown) {
    openFailed = true
    window.alert(OPEN_FAILED_PREFIX + messageOf(error, GENERIC_FAILURE))
  }

  function connect(): Promise<void> {
    if (database.value) return Promise.resolve()
    if (opening) return opening
    openFailed = false
    opening = new Promise<void>((resolve) => {
      const finish = () => {
        opening = null
        settleWaiters()
        resolve()
      }
      let request: IDBOpenDBRequest
      try {
        request = indexedDB.open(DB_NAME, DB_VERSION)
      } catch (error) {
        openFailedWith(error)
        return finish()
      }
      request.onupgradeneeded = () => {
        const tx = request.transaction!
        try {
          upgradeDatabase(request.result, tx)
        } catch {
          // A half-done upgrade must not be committed; the open then fails.
          tx.abort()
        }
      }
      request.onblocked = () => window.alert(OPEN_BLOCKED)
      request.onsuccess = () => {
        openSucceeded(request.result)
        finish()
      }
      request.onerror = (event) => {
        event.preventDefault()
        openFailedWith(request.error)
        finish()
      }
    })
    return opening
  }

  function close() {
    database.value?.close()
    database.value = null
    isConnected.value = false
  }

  /** True once the database is open; false at once if opening it failed. */
  function waitConnected(): Promise<boolean> {
    if (database.value) return Promise.resolve(true)
    if (openFailed) return Promise.resolve(false)
    return new Promise((resolve) => waiters.push(() => resolve(database.value !== null)))
  }

  /** The open database; throws NOT_READY (after an optional toast) without one. */
  async function waitDB(willToast = true): Promise<IDBDatabase> {
    await waitConnected()
    if (!database.value) {
      if (willToast) notifyDatabaseProblem(NOT_READY)
      throw new Error(NOT_READY)
    }
    return database.value
  }

  async function objectStore(options: DbOptions, mode: IDBTransactionMode) {
    const handle = await waitDB(options.willToast ?? true)
    const tx = handle.transaction(options.storeName, options.permission ?? mode)
    return tx.objectStore(options.storeName)
  }

  async function get<T = unknown>(
    options: DbOptions,
    key: IDBValidKey | IDBKeyRange,
    index?: string,
  ): Promise<DbResult<T | undefined>> {
    try {
      const store = await objectStore(options, 'readonly')
      const source = index ? store.index(index) : store
      return await settleRequest<T | undefined>(source.get(key), GET_FAILED)
    } catch (error) {
      return failure(error)
    }
  }

  async function write(
    options: DbOptions,
    issue: (store: IDBObjectStore) => IDBRequest,
  ): Promise<DbResult<IDBValidKey>> {
    try {
      const store = await objectStore(options, 'readwrite')
      return await settleRequest<IDBValidKey>(issue(store), UPDATE_FAILED)
    } catch (error) {
      return failure(error)
    }
  }

  // Records often come straight from reactive state; the database can only
  // clone the plain object behind the proxy.
  const put = (options: DbOptions, record: object, key?: IDBValidKey) =>
    write(options, (store) =>
      key === undefined ? store.put(toRaw(record)) : store.put(toRaw(record), key),
    )

  const add = (options: DbOptions, record: object, key?: IDBValidKey) =>
    write(options, (store) =>
      key === undefined ? store.add(toRaw(record)) : store.add(toRaw(record), key),
    )

  async function remove(
    options: DbOptions,
    key: IDBValidKey | IDBKeyRange,
  ): Promise<DbResult<undefined>> {
    const [ok, value] = await write(options, (store) => store.delete(key))
    return ok ? [true, undefined] : [false, value as string]
  }

  async function openCursor(options: CursorOptions): Promise<DbResult<undefined>> {
    let source: IDBObjectStore | IDBIndex
    try {
      const store = await objectStore(options, 'readwrite')
      source = options.index ? store.index(options.index) : store
    } catch (error) {
      return failure(error)
    }
    const tx = 'objectStore' in source ? source.objectStore.transaction : source.transaction
    return new Promise((resolve) => {
      let settled = false
      const finish = (result: DbResult<undefined>) => {
        if (settled) return
        settled = true
        resolve(result)
      }
      const request = source.openCursor(options.query ?? null, options.direction ?? 'next')
      request.onsuccess = () => {
        const cursor = request.result
        if (!cursor) return finish([true, undefined])
        try {
          options.cursorCallback?.(cursor)
        } catch (error) {
          // A failing callback must not leave half of its writes behind.
          finish(failure(error, UPDATE_FAILED))
          tx.abort()
        }
      }
      request.onerror = (event) => {
        event.preventDefault()
        finish(failure(request.error, UPDATE_FAILED))
      }
      // A callback that leaves the cursor where it is lets the transaction
      // end; the walk is over then, instead of waiting forever.
      tx.oncomplete = () => finish([true, undefined])
      tx.onabort = () => finish(failure(tx.error, UPDATE_FAILED))
    })
  }

  async function queryPage<T = unknown>(
    options: PageOptions,
    page = 1,
    pageSize = 10,
  ): Promise<DbResult<T[]>> {
    if (!Number.isInteger(page) || page < 1 || !Number.isInteger(pageSize) || pageSize < 1) {
      return [false, `无效的分页: 第 ${page} 页, 每页 ${pageSize} 条`]
    }
    const rows: T[] = []
    let skipped = page === 1
    const [ok, message] = await openCursor({
      ...options,
      cursorCallback(cursor) {
        if (!skipped) {
          skipped = true
          cursor.advance((page - 1) * pageSize)
          return
        }
        rows.push(cursor.value as T)
        // A full page leaves the cursor where it is, which ends the walk.
        if (rows.length < pageSize) cursor.continue()
      },
    })
    return ok ? [true, rows] : [false, message as string]
  }

  /** An object store handle in a fresh transaction, for multi-step work. */
  async function store(
    storeName: string,
    mode: IDBTransactionMode = 'readwrite',
    willToast = true,
  ): Promise<DbResult<IDBObjectStore>> {
    let handle: IDBDatabase
    try {
      handle = await waitDB(willToast)
    } catch (error) {
      return failure(error)
    }
    try {
      return [true, handle.transaction(storeName, mode).objectStore(storeName)]
    } catch {
      return [false, GENERIC_FAILURE]
    }
  }

  return {
    isConnected,
    database,
    connect,
    close,
    waitConnected,
    waitDB,
    get,
    put,
    add,
    delete: remove,
    openCursor,
    queryPage,
    store,
  }
})
