// The shell inside the app window: every method is one command of the
// native bridge. Only this file knows command names and the Base64 framing.
import { base64ToBytes, bytesToBase64 } from './base64'
import type { FileDropEvent, HttpResponse, NativeBridge, Shell } from './types'

/** The bridge may reject with a bare string; callers always get an Error. */
function asError(reason: unknown): Error {
  if (reason instanceof Error) return reason
  return new Error(typeof reason === 'string' ? reason : String(reason))
}

export function createDesktopShell(bridge: NativeBridge): Shell {
  const call = async <T>(cmd: string, args?: Record<string, unknown>): Promise<T> => {
    try {
      return (await bridge.invoke(cmd, args)) as T
    } catch (reason) {
      throw asError(reason)
    }
  }

  return {
    kind: 'desktop',
    mousePos: () => call<[number, number]>('mouse_pos'),
    appVersion: () => call<string>('app.version'),
    osType: () => call<string>('os.type'),
    osVersion: () => call<string>('os.version'),
    osPlatform: () => call<string>('os.platform'),

    confirm: (request) =>
      call<boolean>('dialog.confirm', {
        message: request.message,
        title: request.title,
        okLabel: request.okLabel,
        cancelLabel: request.cancelLabel,
        kind: request.kind ?? 'info',
      }).then(Boolean),
    openDialog: (request) => call('dialog.open', { ...request }),
    saveDialog: (request) => call('dialog.save', { ...request }),

    pictureDir: () => call<string>('path.pictureDir'),
    documentDir: () => call<string>('path.documentDir'),
    basename: (path) => call<string>('path.basename', { path }),
    extname: (path) => call<string>('path.extname', { path }),
    dirname: (path) => call<string>('path.dirname', { path }),

    readFile: async (path) => base64ToBytes(await call<string>('fs.readFile', { path })),
    writeFile: async (path, data) => {
      await call('fs.writeFile', { path, data: bytesToBase64(data) })
    },
    exists: (path) => call<boolean>('fs.exists', { path }),
    metadata: (path) => call('fs.metadata', { path }),

    fetch: async <T>(url: string, request: Parameters<Shell['fetch']>[1] = {}) => {
      const responseType = request.responseType ?? 'json'
      const answer = await call<HttpResponse<unknown>>('http.fetch', {
        url,
        method: request.method ?? 'GET',
        headers: request.headers ?? {},
        body: request.body ? bytesToBase64(request.body) : undefined,
        responseType,
      })
      const data = responseType === 'binary' ? base64ToBytes(String(answer.data ?? '')) : answer.data
      return { ...answer, data } as HttpResponse<T>
    },

    open: async (target) => {
      await call('shell.open', { target })
    },

    listen: async (event, handler) => bridge.listen(event, handler as (payload: unknown) => void),
    onFileDrop: async (handler) =>
      bridge.listen('file-drop', (payload) => handler(payload as FileDropEvent)),

    checkUpdate: () => call('updater.check'),
    installUpdate: async () => {
      await call('updater.install')
    },
    relaunch: async () => {
      await call('updater.relaunch')
    },
  }
}
