// Layout of the local database and the upgrade that brings a database written
// by an earlier release to it. Data of earlier runs must stay readable, so the
// upgrade changes indexes in place and never recreates a store that exists.

export const DB_NAME = 'get-tinuvo'
export const DB_VERSION = 3

export const CHAT_STORE = 'chat'
export const CHAT_CONTENT_STORE = 'chat_content'

interface IndexLayout {
  name: string
  keyPath: string | string[]
}

export const CHAT_INDEXES: IndexLayout[] = [
  { name: 'userUpdatedAt', keyPath: ['user_id', 'updated_at'] },
  { name: 'sessionId', keyPath: 'session_id' },
]

export const CHAT_CONTENT_INDEXES: IndexLayout[] = [
  { name: 'chat', keyPath: 'chat_id' },
  { name: 'chatTime', keyPath: ['chat_id', 'time'] },
  { name: 'messageId', keyPath: 'message_id' },
]

// Indexes of releases before version 3 that the session list no longer uses.
const RETIRED_CHAT_INDEXES = ['user', 'model']

const INDEX_OPTIONS: IDBIndexParameters = { unique: false, multiEntry: false }

function createIndexes(store: IDBObjectStore, indexes: IndexLayout[]): void {
  for (const { name, keyPath } of indexes) {
    if (!store.indexNames.contains(name)) store.createIndex(name, keyPath, INDEX_OPTIONS)
  }
}

function createStore(db: IDBDatabase, name: string, indexes: IndexLayout[]): void {
  const store = db.createObjectStore(name, { keyPath: 'id', autoIncrement: true })
  createIndexes(store, indexes)
}

// Sessions of earlier releases carry no change time; their id grows with their
// creation, so it gives the session list a stable order until they change.
function backfillUpdatedAt(store: IDBObjectStore): void {
  const request = store.openCursor()
  request.onsuccess = () => {
    const cursor = request.result
    if (!cursor) return
    cursor.update({ ...cursor.value, updated_at: cursor.value.id })
    cursor.continue()
  }
}

function upgradeChat(db: IDBDatabase, tx: IDBTransaction): void {
  if (!db.objectStoreNames.contains(CHAT_STORE)) {
    createStore(db, CHAT_STORE, CHAT_INDEXES)
    return
  }
  const store = tx.objectStore(CHAT_STORE)
  if (!store.indexNames.contains('userUpdatedAt')) {
    store.createIndex('userUpdatedAt', ['user_id', 'updated_at'], INDEX_OPTIONS)
    backfillUpdatedAt(store)
  }
  createIndexes(store, CHAT_INDEXES)
  for (const name of RETIRED_CHAT_INDEXES) {
    if (store.indexNames.contains(name)) store.deleteIndex(name)
  }
}

function upgradeChatContent(db: IDBDatabase, tx: IDBTransaction): void {
  if (!db.objectStoreNames.contains(CHAT_CONTENT_STORE)) {
    createStore(db, CHAT_CONTENT_STORE, CHAT_CONTENT_INDEXES)
    return
  }
  // The message store of earlier releases only had "chat"; the others are new.
  createIndexes(tx.objectStore(CHAT_CONTENT_STORE), CHAT_CONTENT_INDEXES)
}

/** Runs inside the version-change transaction of an open at DB_VERSION. */
export function upgradeDatabase(db: IDBDatabase, tx: IDBTransaction): void {
  upgradeChat(db, tx)
  upgradeChatContent(db, tx)
}
