// Shared set-up of the account tests: a real HTTP server standing in for the
// content service, a fresh store framework and storage for every test, the
// in-memory shell, and page reloads recorded instead of performed.
import { afterAll, afterEach, beforeAll, beforeEach, vi } from 'vitest'
import { createPinia, defineStore, setActivePinia, type Pinia } from 'pinia'
import { ref } from 'vue'
import { enableAutoUnmount } from '@vue/test-utils'
import { setShell } from '@/core/shell'
import { createFakeShell, type FakeShell } from '@/core/shell/fake'
import { sendJson as send, startTestServer, type TestServer } from '@/core/service/testServer'
import { setWindowWidth } from '@/core/testing/viewport'
import { pageReload } from './reload'

/** Answers a request with a JSON body. */
export function sendJson(res: Parameters<typeof send>[0], value: unknown, status = 200): void {
  send(res, value, status)
}

export interface AccountTestEnv {
  server: TestServer
  pinia: Pinia
  shell: FakeShell
  reloads: { atRoot: ReturnType<typeof vi.fn>; current: ReturnType<typeof vi.fn> }
  /** Requests that reached the server at `path`, with their parsed query. */
  requests(path: string): { query: URLSearchParams; body: string; headers: Record<string, unknown> }[]
}

/** Call at the top of a test file. */
export function useAccountTestEnv(): AccountTestEnv {
  const env = {} as AccountTestEnv
  // Mounted screens go after each test, taking their listeners and timers along.
  enableAutoUnmount(afterEach)
  beforeAll(async () => {
    env.server = await startTestServer()
  })
  afterAll(() => env.server.close())
  beforeEach(() => {
    env.pinia = createPinia()
    setActivePinia(env.pinia)
    env.shell = createFakeShell()
    setShell(env.shell)
    localStorage.clear()
    document.body.innerHTML = ''
    env.server.received.length = 0
    vi.stubEnv('VITE_CONTENT_BASE_URL', env.server.origin)
    env.reloads = {
      atRoot: vi.spyOn(pageReload, 'atRoot').mockImplementation(() => {}),
      current: vi.spyOn(pageReload, 'current').mockImplementation(() => {}),
    } as AccountTestEnv['reloads']
    setWindowWidth(1300)
  })
  afterEach(() => {
    vi.useRealTimers()
    vi.unstubAllEnvs()
    vi.restoreAllMocks()
    setShell(null)
  })
  env.requests = (path) =>
    env.server.received
      .filter((r) => r.path.split('?')[0] === path)
      .map((r) => ({
        query: new URLSearchParams(r.path.split('?')[1] ?? ''),
        body: r.body,
        headers: r.headers as Record<string, unknown>,
      }))
  return env
}

/** Texts of the toasts on screen, oldest first. */
export function toastTexts(): string[] {
  return [...document.querySelectorAll('.tv-toast')].map((el) => el.textContent ?? '')
}

/** A signed-in answer as the service gives it. */
export function signedInAnswer(fields: Record<string, unknown> = {}): Record<string, unknown> {
  return { uid: 7, nickname: '小明', avatar: '', invitation_code: '123456', access_token: 'tok-7', ...fields }
}

/**
 * A stand-in for the chat store: the start of the session list, which the
 * account code triggers, and the readiness the route guards wait on. Use with
 *   vi.mock('@/chat/store', () => import('@/core/account/testing').then((m) => m.chatStoreModule()))
 */
export function chatStoreModule() {
  const useChatStore = defineStore('chat', () => {
    const inited = ref(false)
    const init = vi.fn(async () => {
      inited.value = true
    })
    const list = ref<unknown[]>([])
    const waitModels = vi.fn(() => {})
    const waitChat = vi.fn(async () => true)
    return { inited, init, list, waitModels, waitChat }
  })
  return { useChatStore }
}
