import { expect, it } from 'vitest'
import { IDBFactory } from 'fake-indexeddb'
import { createApp, h } from 'vue'
import { createPinia } from 'pinia'
import { dbPlugin } from './plugin'
import { useDbStore } from './db'

it('starts opening the database on install and closes it with the app', async () => {
  globalThis.indexedDB = new IDBFactory()
  const pinia = createPinia()
  const app = createApp({ render: () => h('div') })
  app.use(pinia)
  app.use(dbPlugin)
  const db = useDbStore(pinia)
  // Nothing was awaited: the open was already under way.
  expect(await db.waitConnected()).toBe(true)
  app.mount(document.createElement('div'))
  app.unmount()
  expect(db.isConnected).toBe(false)
  expect(db.database).toBeNull()
})
