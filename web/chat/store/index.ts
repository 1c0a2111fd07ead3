// Store "chat": the signed-in user's sessions, their message records as far
// as they have been read, and the model catalogue.
import { defineStore } from 'pinia'
import { createChatState } from './state'
import { createSessionActions } from './sessionActions'
import { createContentActions } from './contentActions'

export const useChatStore = defineStore('chat', () => {
  const state = createChatState()
  const sessions = createSessionActions(state)
  const contents = createContentActions(state, sessions)
  const { writeChat: _internal, ...sessionActions } = sessions
  return { ...state, ...sessionActions, ...contents }
})

export type ChatStore = ReturnType<typeof useChatStore>
export * from './records'
export { DEFAULT_SYSTEM_PROMPT, GREETING_TITLE, exampleLinks } from './constants'
export { installChatSync, type ChatSyncOperations } from './sync'
