// The two service clients. Every call resolves to a ServiceResult and never
// throws: callers test `ret` and show `msg`.
import axios, {
  type AxiosAdapter,
  type AxiosProgressEvent,
  type AxiosResponse,
  type RawAxiosRequestHeaders,
} from 'axios'
import { configReuqestHeaders } from './headers'
import { isTourShowing, signOutExpiredSession } from './session'
import { getToken } from './token'

export interface ServiceResult<T = any> {
  /** 0 on success; else the service's code, an HTTP status or -1. */
  ret: number
  /** On failure: the text to show. */
  msg?: string
  /** On success: the whole answer body. */
  data?: T
}

export interface CallOptions {
  method?: 'GET' | 'POST' | 'PUT' | 'DELETE'
  /** A record goes as JSON, a FormData as multipart. */
  data?: unknown
  headers?: RawAxiosRequestHeaders
  /** Refuse locally, without sending, when no token is stored. */
  requireToken?: boolean
  timeout?: number
  signal?: AbortSignal
  /** "text" keeps the body as raw text (the streamed answer). */
  responseType?: 'json' | 'text'
  onDownloadProgress?: (event: AxiosProgressEvent) => void
}

export const SIGN_IN_EXPIRED = 101010
export const SIGN_IN_EXPIRED_MSG = '用户未登录或者登录超时'
export const DEFAULT_TIMEOUT = 10000
const ACCEPT = 'application/json, text/plain, */*'

export interface ServiceSettings {
  /** Read on every call, so a changed setting needs no new client. */
  baseURL: () => string
  /** Whether code 101010 signs the user out at this moment. */
  signOutOnExpiry: () => boolean
  /** Transport override; the default picks the web view's own. */
  adapter?: AxiosAdapter | 'xhr' | 'http' | 'fetch'
}

function parseBody(body: unknown, responseType: CallOptions['responseType']): unknown {
  if (responseType === 'text' || typeof body !== 'string') return body
  try {
    return JSON.parse(body)
  } catch {
    return body
  }
}

function failureCode(body: unknown): number {
  if (typeof body !== 'object' || body === null || Array.isArray(body)) return 0
  const ret = (body as { ret?: unknown }).ret
  if (ret === undefined || ret === null) return 0
  const code = Number(ret)
  return Number.isFinite(code) ? code : -1
}

function messageOf(body: unknown): string {
  const msg = (body as { msg?: unknown }).msg
  return typeof msg === 'string' ? msg : ''
}

export function createServiceRequest(settings: ServiceSettings) {
  const instance = axios.create({
    // Time-outs are enforced per call, see boundedCall.
    timeout: 0,
    headers: { Accept: ACCEPT },
    // The body is parsed below, so a non-JSON answer stays readable text.
    responseType: 'text',
    transformResponse: [(body: unknown) => body],
    ...(settings.adapter ? { adapter: settings.adapter } : {}),
  })
  instance.interceptors.request.use((config) => {
    const token = getToken()
    if (token) config.headers.set('Authorization', token)
    return configReuqestHeaders(config)
  })

  function foldOk(body: unknown): ServiceResult {
    const ret = failureCode(body)
    if (ret === 0) return { ret: 0, data: body }
    if (ret === SIGN_IN_EXPIRED && settings.signOutOnExpiry()) {
      try {
        signOutExpiredSession()
      } catch {
        /* the caller still gets its result */
      }
    }
    return { ret, msg: messageOf(body) }
  }

  function foldResponse(response: AxiosResponse, options: CallOptions): ServiceResult {
    if (response.status !== 200) return { ret: response.status, msg: response.statusText }
    return foldOk(parseBody(response.data, options.responseType))
  }

  return async function request<T = any>(path: string, options: CallOptions = {}): Promise<ServiceResult<T>> {
    if (options.requireToken && !getToken()) {
      return foldOk({ ret: SIGN_IN_EXPIRED, msg: SIGN_IN_EXPIRED_MSG })
    }
    const call = boundedCall(options.timeout ?? DEFAULT_TIMEOUT, options.signal)
    try {
      const response = await instance.request({
        baseURL: settings.baseURL(),
        url: path,
        method: options.method ?? 'GET',
        data: options.data,
        headers: options.headers,
        signal: call.signal,
        onDownloadProgress: options.onDownloadProgress,
      })
      return foldResponse(response, options)
    } catch (error) {
      if (call.timedOut()) return { ret: -1, msg: `timeout of ${call.timeout}ms exceeded` }
      const message = (error as { message?: unknown } | null)?.message
      return { ret: -1, msg: typeof message === 'string' ? message : String(error) }
    } finally {
      call.done()
    }
  }
}

/**
 * The time-out covers the whole exchange, up to the last byte of the body, so
 * a streamed answer cannot run past it. It is kept here rather than left to
 * the transport so that every transport ends the same way with the same text.
 */
function boundedCall(timeout: number, callerSignal?: AbortSignal) {
  const controller = new AbortController()
  let timedOut = false
  const passAbortOn = () => controller.abort(callerSignal?.reason)
  if (callerSignal?.aborted) passAbortOn()
  else callerSignal?.addEventListener('abort', passAbortOn, { once: true })
  const timer =
    timeout > 0
      ? setTimeout(() => {
          timedOut = true
          controller.abort()
        }, timeout)
      : undefined
  return {
    signal: controller.signal,
    timeout,
    timedOut: () => timedOut,
    done() {
      clearTimeout(timer)
      callerSignal?.removeEventListener('abort', passAbortOn)
    },
  }
}

/** The chat service: an expired sign-in always signs out. */
export const chatRequest = createServiceRequest({
  baseURL: () => import.meta.env.VITE_CHAT_BASE_URL,
  signOutOnExpiry: () => true,
})

/** The content service: the guided tour runs signed out, so it is spared. */
export const contentRequest = createServiceRequest({
  baseURL: () => import.meta.env.VITE_CONTENT_BASE_URL,
  signOutOnExpiry: () => !isTourShowing(),
})
