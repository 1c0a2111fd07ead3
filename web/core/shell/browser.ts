// The shell when the UI runs in a plain web browser (development, previews).
// There is no operating system to ask: information calls reject, so the
// request headers keep their "web" defaults, and the few services a browser
// can stand in for (confirm, open, fetch) use the browser's own.
import type { HttpResponse, Shell } from './types'

export const browserUnavailable = 'not available in the browser'

function unavailable<T>(): Promise<T> {
  return Promise.reject(new Error(browserUnavailable))
}

function headersToRecord(headers: Headers): Record<string, string> {
  const record: Record<string, string> = {}
  headers.forEach((value, name) => {
    record[name] = value
  })
  return record
}

export function createBrowserShell(): Shell {
  return {
    kind: 'browser',
    mousePos: unavailable,
    appVersion: unavailable,
    osType: unavailable,
    osVersion: unavailable,
    osPlatform: unavailable,

    confirm: async (request) => {
      const text = request.title ? `${request.title}\n\n${request.message}` : request.message
      return window.confirm(text)
    },
    openDialog: unavailable,
    saveDialog: unavailable,

    pictureDir: unavailable,
    documentDir: unavailable,
    basename: unavailable,
    extname: unavailable,
    dirname: unavailable,

    readFile: unavailable,
    writeFile: unavailable,
    exists: unavailable,
    metadata: unavailable,

    fetch: async <T>(url: string, request: Parameters<Shell['fetch']>[1] = {}) => {
      const response = await window.fetch(url, {
        method: request.method ?? 'GET',
        headers: request.headers,
        body: request.body as BodyInit | undefined,
      })
      const type = request.responseType ?? 'json'
      const data =
        type === 'binary'
          ? new Uint8Array(await response.arrayBuffer())
          : type === 'text'
            ? await response.text()
            : await response.json()
      const answer: HttpResponse<unknown> = {
        ok: response.ok,
        status: response.status,
        url: response.url,
        headers: headersToRecord(response.headers),
        data,
      }
      return answer as HttpResponse<T>
    },

    open: async (target) => {
      // Only web addresses make sense to a browser; local paths cannot open.
      if (!/^(https?:|mailto:)/i.test(target)) throw new Error(browserUnavailable)
      window.open(target, '_blank', 'noopener,noreferrer')
    },

    // A browser delivers no deep links or file drops through a shell.
    listen: async () => () => {},
    onFileDrop: async () => () => {},

    checkUpdate: unavailable,
    installUpdate: unavailable,
    relaunch: unavailable,
  }
}
