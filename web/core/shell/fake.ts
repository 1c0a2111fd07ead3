// An in-memory shell for unit tests: answers like the desktop shell, keeps
// files in a map, records confirmations and lets a test raise native events.
// Any method can be replaced through `overrides` to simulate a failure.
import type { ConfirmRequest, FileDropEvent, Shell } from './types'

export interface FakeShell extends Shell {
  files: Map<string, Uint8Array>
  confirmations: ConfirmRequest[]
  opened: string[]
  /** The answer of the next confirmations (true = OK pressed). */
  confirmAnswer: boolean
  emit(event: string, payload: unknown): void
  listenerCount(event: string): number
}

export function createFakeShell(overrides: Partial<Shell> = {}): FakeShell {
  const listeners = new Map<string, Set<(payload: unknown) => void>>()
  const subscribe = (event: string, handler: (payload: unknown) => void) => {
    if (!listeners.has(event)) listeners.set(event, new Set())
    listeners.get(event)!.add(handler)
    return () => {
      listeners.get(event)?.delete(handler)
    }
  }
  const notFound = (path: string) => Promise.reject(new Error(`path not found: ${path}`))

  const fake: FakeShell = {
    kind: 'desktop',
    files: new Map(),
    confirmations: [],
    opened: [],
    confirmAnswer: true,
    emit(event, payload) {
      for (const handler of [...(listeners.get(event) ?? [])]) handler(payload)
    },
    listenerCount: (event) => listeners.get(event)?.size ?? 0,

    mousePos: async () => [0, 0],
    appVersion: async () => '0.8.6',
    osType: async () => 'Linux',
    osVersion: async () => '6.1.0',
    osPlatform: async () => 'linux',
    async confirm(request) {
      fake.confirmations.push(request)
      return fake.confirmAnswer
    },
    openDialog: async () => null,
    saveDialog: async () => null,
    pictureDir: async () => '/home/user/Pictures/',
    documentDir: async () => '/home/user/Documents/',
    basename: async (path) => path.split('/').pop() ?? '',
    extname: async (path) => {
      const name = path.split('/').pop() ?? ''
      const dot = name.lastIndexOf('.')
      return dot > 0 ? name.slice(dot + 1) : ''
    },
    dirname: async (path) => path.slice(0, Math.max(path.lastIndexOf('/'), 0)) || '/',
    readFile: async (path) => fake.files.get(path) ?? notFound(path),
    async writeFile(path, data) {
      fake.files.set(path, data)
    },
    exists: async (path) => fake.files.has(path),
    async metadata(path) {
      const data = fake.files.get(path)
      if (!data) return notFound(path)
      const now = Date.now()
      return {
        size: data.length,
        isDir: false,
        isFile: true,
        isSymlink: false,
        accessedAtMs: now,
        createdAtMs: now,
        modifiedAtMs: now,
        permissions: { readonly: false },
      }
    },
    fetch: () => Promise.reject(new Error('no network in tests')),
    async open(target) {
      fake.opened.push(target)
    },
    listen: async (event, handler) => subscribe(event, handler as (payload: unknown) => void),
    onFileDrop: async (handler) => subscribe('file-drop', (p) => handler(p as FileDropEvent)),
    checkUpdate: async () => ({ shouldUpdate: false }),
    installUpdate: async () => {},
    relaunch: async () => {},
    ...overrides,
  }
  return fake
}
