import { beforeEach, afterEach, describe, expect, it, vi } from 'vitest'
import { IDBFactory, IDBKeyRange } from 'fake-indexeddb'
import { createPinia, setActivePinia } from 'pinia'
import { CURSOR_STOP, NOT_READY, useDbStore } from './db'
import { DB_NAME } from './schema'

vi.mock('./notify', () => ({ notifyDatabaseProblem: vi.fn() }))
import { notifyDatabaseProblem } from './notify'

let alerts: string[]

beforeEach(() => {
  // A fresh, empty database engine for every test.
  globalThis.indexedDB = new IDBFactory()
  setActivePinia(createPinia())
  alerts = []
  // The test window has no alert of its own; record what would block the user.
  window.alert = (text?: unknown) => {
    alerts.push(String(text))
  }
  vi.mocked(notifyDatabaseProblem).mockClear()
})

afterEach(() => {
  useDbStore().close()
  vi.restoreAllMocks()
})

function request<T>(req: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    req.onsuccess = () => resolve(req.result)
    req.onerror = () => reject(req.error)
  })
}

/** Opens the raw database at `version`, letting `upgrade` lay it out. */
function openRaw(version: number, upgrade?: (db: IDBDatabase) => void): Promise<IDBDatabase> {
  const req = indexedDB.open(DB_NAME, version)
  req.onupgradeneeded = () => upgrade?.(req.result)
  return request(req)
}

function indexLayout(store: IDBObjectStore) {
  return Object.fromEntries(
    [...store.indexNames].map((name) => {
      const index = store.index(name)
      return [name, { keyPath: index.keyPath, unique: index.unique, multiEntry: index.multiEntry }]
    }),
  )
}

const plain = (keyPath: string | string[]) => ({ keyPath, unique: false, multiEntry: false })

async function connected() {
  const db = useDbStore()
  await db.connect()
  expect(db.isConnected).toBe(true)
  return db
}

describe('opening', () => {
  it('lays out a new installation with both stores and all five indexes', async () => {
    const db = await connected()
    const handle = db.database!
    expect(handle.version).toBe(3)
    const tx = handle.transaction(['chat', 'chat_content'])
    for (const name of ['chat', 'chat_content']) {
      expect(tx.objectStore(name).keyPath).toBe('id')
      expect(tx.objectStore(name).autoIncrement).toBe(true)
    }
    expect(indexLayout(tx.objectStore('chat'))).toEqual({
      userUpdatedAt: plain(['user_id', 'updated_at']),
      sessionId: plain('session_id'),
    })
    expect(indexLayout(tx.objectStore('chat_content'))).toEqual({
      chat: plain('chat_id'),
      chatTime: plain(['chat_id', 'time']),
      messageId: plain('message_id'),
    })
  })

  it('upgrades a version-2 database in place, keeping its records', async () => {
    const old = await openRaw(2, (raw) => {
      const chat = raw.createObjectStore('chat', { keyPath: 'id', autoIncrement: true })
      chat.createIndex('user', 'user_id')
      chat.createIndex('model', 'model_id')
      const content = raw.createObjectStore('chat_content', { keyPath: 'id', autoIncrement: true })
      content.createIndex('chat', 'chat_id')
    })
    const tx = old.transaction(['chat', 'chat_content'], 'readwrite')
    tx.objectStore('chat').add({ user_id: 7, model_id: 1, title: 'a' })
    tx.objectStore('chat').add({ user_id: 7, model_id: 2, title: 'b' })
    tx.objectStore('chat').add({ id: 40, user_id: 8, model_id: 2, title: 'c' })
    tx.objectStore('chat_content').add({ chat_id: 1, time: 5, text: 'hi' })
    await new Promise((done) => (tx.oncomplete = done))
    old.close()

    const db = await connected()
    const [ok, sessions] = await db.queryPage<Record<string, unknown>>({ storeName: 'chat' }, 1, 10)
    expect(ok).toBe(true)
    expect(sessions).toEqual([
      { id: 1, user_id: 7, model_id: 1, title: 'a', updated_at: 1 },
      { id: 2, user_id: 7, model_id: 2, title: 'b', updated_at: 2 },
      { id: 40, user_id: 8, model_id: 2, title: 'c', updated_at: 40 },
    ])
    const stores = db.database!.transaction(['chat', 'chat_content'])
    expect(Object.keys(indexLayout(stores.objectStore('chat'))).sort()).toEqual([
      'sessionId',
      'userUpdatedAt',
    ])
    expect(Object.keys(indexLayout(stores.objectStore('chat_content'))).sort()).toEqual([
      'chat',
      'chatTime',
      'messageId',
    ])
    // The new composite index sees the back-filled change times.
    const newestOfUser7 = await db.queryPage<{ id: number }>(
      {
        storeName: 'chat',
        index: 'userUpdatedAt',
        query: IDBKeyRange.bound([7, -Infinity], [7, Infinity]),
        direction: 'prev',
      },
      1,
      1,
    )
    expect(newestOfUser7).toEqual([true, [expect.objectContaining({ id: 2 })]])
    expect(await db.get({ storeName: 'chat_content' }, 1)).toEqual([
      true,
      { id: 1, chat_id: 1, time: 5, text: 'hi' },
    ])
  })

  it('adds the missing message store to a database that only had sessions', async () => {
    const old = await openRaw(1, (raw) => {
      raw.createObjectStore('chat', { keyPath: 'id', autoIncrement: true }).createIndex('user', 'user_id')
    })
    old.close()
    const db = await connected()
    const content = db.database!.transaction('chat_content').objectStore('chat_content')
    expect([...content.indexNames].sort()).toEqual(['chat', 'chatTime', 'messageId'])
  })

  it('lets an operation issued before the open finished wait and then run', async () => {
    const db = useDbStore()
    const early = db.add({ storeName: 'chat' }, { user_id: 1, updated_at: 10 })
    expect(db.isConnected).toBe(false)
    await db.connect()
    expect(await early).toEqual([true, 1])
    expect(await db.waitConnected()).toBe(true)
  })

  it('alerts on a failed open and answers every operation with the not-open text', async () => {
    ;(await openRaw(9)).close() // a newer layout cannot be opened at version 3
    const db = useDbStore()
    const pending = db.get({ storeName: 'chat' }, 1)
    await db.connect()
    expect(alerts).toHaveLength(1)
    expect(alerts[0]).toMatch(/^本地数据库错误: .+/)
    expect(db.isConnected).toBe(false)
    expect(await pending).toEqual([false, NOT_READY])
    expect(await db.waitConnected()).toBe(false)
    const results = await Promise.all([
      db.put({ storeName: 'chat' }, { id: 1 }),
      db.add({ storeName: 'chat' }, { id: 1 }),
      db.delete({ storeName: 'chat' }, 1),
      db.openCursor({ storeName: 'chat', cursorCallback: (c) => c.continue() }),
      db.queryPage({ storeName: 'chat' }),
      db.store('chat'),
      db.get({ storeName: 'chat', willToast: false }, 1),
    ])
    for (const result of results) expect(result).toEqual([false, NOT_READY])
    // Background work asks for silence; everything else toasts.
    expect(notifyDatabaseProblem).toHaveBeenCalledTimes(7)
    expect(notifyDatabaseProblem).toHaveBeenCalledWith(NOT_READY)
    await expect(db.waitDB(false)).rejects.toThrow(NOT_READY)
  })

  it('alerts while another connection blocks the upgrade and opens once it closes', async () => {
    const other = await openRaw(2, (raw) => raw.createObjectStore('chat', { keyPath: 'id', autoIncrement: true }))
    const db = useDbStore()
    const opening = db.connect()
    await vi.waitFor(() => expect(alerts).toEqual(['请关闭其他Tinuvo网站的标签页']))
    expect(db.isConnected).toBe(false)
    other.close()
    await opening
    expect(db.isConnected).toBe(true)
  })

  it('releases the connection on close', async () => {
    const db = await connected()
    db.close()
    expect(db.isConnected).toBe(false)
    expect(db.database).toBeNull()
  })
})

describe('single-record operations', () => {
  it('reads nothing for a missing key and refuses to add an existing one', async () => {
    const db = await connected()
    expect(await db.get({ storeName: 'chat' }, 99)).toEqual([true, undefined])
    expect(await db.add({ storeName: 'chat' }, { id: 5, user_id: 1 })).toEqual([true, 5])
    const [ok, message] = await db.add({ storeName: 'chat' }, { id: 5, user_id: 2 })
    expect(ok).toBe(false)
    expect(message).toMatch(/constraint|exists/i)
    expect(await db.get({ storeName: 'chat' }, 5)).toEqual([true, { id: 5, user_id: 1 }])
  })

  it('puts, reads through an index and deletes', async () => {
    const db = await connected()
    expect(await db.put({ storeName: 'chat_content' }, { chat_id: 3, message_id: 'm1' })).toEqual([true, 1])
    expect(await db.put({ storeName: 'chat_content' }, { id: 1, chat_id: 3, message_id: 'm2' })).toEqual([true, 1])
    expect(await db.get({ storeName: 'chat_content' }, 'm2', 'messageId')).toEqual([
      true,
      { id: 1, chat_id: 3, message_id: 'm2' },
    ])
    expect(await db.delete({ storeName: 'chat_content' }, 1)).toEqual([true, undefined])
    expect(await db.get({ storeName: 'chat_content' }, 1)).toEqual([true, undefined])
  })

  it('answers an unknown store or index with the database message', async () => {
    const db = await connected()
    const [ok, message] = await db.get({ storeName: 'nope' }, 1)
    expect(ok).toBe(false)
    expect(message).not.toBe('')
    expect((await db.get({ storeName: 'chat' }, 1, 'nope'))[0]).toBe(false)
    expect(await db.store('nope')).toEqual([false, '出错了'])
  })

  it('stores the plain record behind reactive state', async () => {
    const { reactive } = await import('vue')
    const db = await connected()
    const session = reactive({ user_id: 1, title: 't', updated_at: 3 })
    expect(await db.add({ storeName: 'chat' }, session)).toEqual([true, 1])
  })
})

describe('cursors', () => {
  async function seed(count: number) {
    const db = await connected()
    const [ok, store] = await db.store('chat')
    expect(ok).toBe(true)
    for (let id = 1; id <= count; id++) (store as IDBObjectStore).add({ id, user_id: 1, updated_at: id })
    await new Promise((done) => ((store as IDBObjectStore).transaction.oncomplete = done))
    return db
  }

  it('stops early when the callback skips the largest count', async () => {
    const db = await seed(6)
    const seen: number[] = []
    const result = await db.openCursor({
      storeName: 'chat',
      direction: 'prev',
      cursorCallback(cursor) {
        seen.push(cursor.value.id)
        if (seen.length === 2) cursor.advance(CURSOR_STOP)
        else cursor.continue()
      },
    })
    expect(result).toEqual([true, undefined])
    expect(seen).toEqual([6, 5])
  })

  it('lets the callback update through the cursor', async () => {
    const db = await seed(3)
    await db.openCursor({
      storeName: 'chat',
      cursorCallback(cursor) {
        cursor.update({ ...cursor.value, title: `s${cursor.value.id}` })
        cursor.continue()
      },
    })
    expect(await db.get({ storeName: 'chat' }, 3)).toEqual([true, { id: 3, user_id: 1, updated_at: 3, title: 's3' }])
  })

  it('reports a throwing callback and rolls back its writes', async () => {
    const db = await seed(3)
    const [ok, message] = await db.openCursor({
      storeName: 'chat',
      cursorCallback(cursor) {
        if (cursor.value.id === 2) throw new Error('bad record')
        cursor.delete()
        cursor.continue()
      },
    })
    expect([ok, message]).toEqual([false, 'bad record'])
    expect((await db.get({ storeName: 'chat' }, 1))[1]).toBeDefined()
  })

  it('ends the walk when the callback leaves the cursor in place', async () => {
    const db = await seed(3)
    expect(await db.openCursor({ storeName: 'chat', cursorCallback: () => {} })).toEqual([true, undefined])
  })

  it.each([
    { records: 25, page: 3, size: 10, ids: [21, 22, 23, 24, 25] },
    { records: 20, page: 3, size: 10, ids: [] },
    { records: 25, page: 1, size: 10, ids: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10] },
    { records: 25, page: 2, size: 20, ids: [21, 22, 23, 24, 25] },
    { records: 0, page: 1, size: 10, ids: [] },
  ])('reads page $page of size $size over $records records', async ({ records, page, size, ids }) => {
    const db = await seed(records)
    const [ok, rows] = await db.queryPage<{ id: number }>({ storeName: 'chat' }, page, size)
    expect(ok).toBe(true)
    expect((rows as { id: number }[]).map((r) => r.id)).toEqual(ids)
  })

  it('refuses a page number or size that is not a positive whole number', async () => {
    const db = await seed(3)
    for (const [page, size] of [[0, 10], [1, 0], [1.5, 10]]) {
      const [ok, message] = await db.queryPage({ storeName: 'chat' }, page, size)
      expect(ok).toBe(false)
      expect(message).toContain('无效的分页')
    }
  })
})
