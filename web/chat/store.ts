// Store "chat": sessions and the model catalogue. Interim: only the
// readiness the route guards wait on; the chat work fills in the session
// list from the local database and the catalogue from the service.
import { defineStore } from 'pinia'
import { ref, watch } from 'vue'

export interface ChatSession {
  id: number
  title?: string
  model_id?: number | string
  prompt?: string
  [field: string]: unknown
}

export const useChatStore = defineStore('chat', () => {
  /** The user's session list has been read. */
  const inited = ref(false)
  /** Sessions of the signed-in user, newest change first. */
  const list = ref<ChatSession[]>([])
  const models = ref<Record<string, unknown>[]>([])
  const currentChatId = ref(0)

  async function init(): Promise<void> {
    inited.value = true
  }

  /** Resolves true once the session list has been read. */
  function waitChat(_toast = true): Promise<boolean> {
    return new Promise((resolve) => {
      const stop = watch(
        inited,
        (ready) => {
          if (!ready) return
          resolve(true)
          queueMicrotask(() => stop())
        },
        { immediate: true },
      )
    })
  }

  /** Fills the catalogue from its cache and starts a refresh; does not wait. */
  function waitModels(): void {}

  return { inited, list, models, currentChatId, init, waitChat, waitModels }
})
