// Installing the plug-in starts opening the local database, so the open runs
// while the first page is still being resolved; operations wait for it.
import type { App, Plugin } from 'vue'
import type { Pinia } from 'pinia'
import { useDbStore } from './db'

export const dbPlugin: Plugin = {
  install(app: App) {
    // Needs the store framework installed first.
    const pinia = app.config.globalProperties.$pinia as Pinia | undefined
    const db = useDbStore(pinia)
    void db.connect()
    // The connection belongs to the page: release it with the root component.
    app.onUnmount(() => db.close())
  },
}
