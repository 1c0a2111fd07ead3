// Shared set-up of the chat tests: a fresh database engine, a fresh store
// set, both services pointed at a real loopback server, and a signed-in user.
import { vi } from 'vitest'
import { IDBFactory } from 'fake-indexeddb'
import { createPinia, setActivePinia } from 'pinia'
import { useMainStore } from '@/core/account/store'
import { setToken } from '@/core/service/token'
import { sendJson, type TestServer } from '@/core/service/testServer'
import { useDbStore } from '@/core/storage/db'

export async function freshChatWorld(server: TestServer): Promise<void> {
  globalThis.indexedDB = new IDBFactory()
  localStorage.clear()
  document.body.innerHTML = ''
  setActivePinia(createPinia())
  vi.stubEnv('VITE_CHAT_BASE_URL', server.origin)
  vi.stubEnv('VITE_CONTENT_BASE_URL', server.origin)
  server.received.length = 0
  // Answers every test may rely on unless it replaces them.
  server.route('/chat/models', (_q, res) => sendJson(res, { ret: 1, msg: 'down' }, 500))
  server.route('/chat/', (_q, res) => sendJson(res, { session_id: 'srv-1' }))
  server.route('/chat/post', (_q, res) => {
    res.writeHead(200, { 'Content-Type': 'text/plain' })
    res.end('{"id":"g1","text":"好"}\n')
  })
  await useDbStore().connect()
}

export function signIn(uid = 7): void {
  setToken('test-token')
  useMainStore().setUserInfo({ uid })
}

/** Texts of the message toasts on screen, oldest first. */
export function toastTexts(): string[] {
  return [...document.querySelectorAll('.tv-toast')].map((el) => el.textContent ?? '')
}

/** What reached the server on one path, request bodies parsed. */
export function bodiesSentTo(server: TestServer, method: string, path: string): unknown[] {
  return server.received
    .filter((r) => r.method === method && r.path.split('?')[0] === path)
    .map((r) => (r.body ? JSON.parse(r.body) : undefined))
}

/**
 * Waits for a condition that depends on the loopback server, the database or
 * the lazily loaded renderer. Generous, because the machine running the
 * tests may be busy; it returns as soon as the condition holds.
 */
export function eventually<T>(check: () => T | Promise<T>, options: { timeout?: number; interval?: number } = {}) {
  return vi.waitFor(check, { timeout: 10000, interval: 20, ...options })
}
