import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia, type Pinia } from 'pinia'
import { createServiceRequest, chatRequest, contentRequest, SIGN_IN_EXPIRED_MSG } from './request'
import { startTestServer, sendJson, type TestServer } from './testServer'
import { setToken, getToken } from './token'
import { useMainStore } from '@/core/account/store'

let server: TestServer
let pinia: Pinia

beforeAll(async () => {
  server = await startTestServer()
  server.route('/plain', (_q, res) => sendJson(res, { list: [1, 2] }))
  server.route('/ret0', (_q, res) => sendJson(res, { ret: 0, name: 'n' }))
  server.route('/refused', (_q, res) => sendJson(res, { ret: 4001, msg: '不行' }))
  server.route('/expired', (_q, res) => sendJson(res, { ret: 101010, msg: '登录已过期' }))
  server.route('/text', (_q, res) => {
    res.writeHead(200, { 'Content-Type': 'text/plain' })
    res.end('{"half": ')
  })
  server.route('/scalar', (_q, res) => sendJson(res, 42))
  server.route('/created', (_q, res) => {
    res.writeHead(204)
    res.end()
  })
  server.route('/broken', (_q, res) => sendJson(res, { ret: 1, msg: 'x' }, 500))
})
afterAll(() => server.close())

beforeEach(() => {
  localStorage.clear()
  pinia = createPinia()
  setActivePinia(pinia)
  server.received.length = 0
})
afterEach(() => {
  vi.useRealTimers()
  vi.unstubAllEnvs()
})

const request = () =>
  createServiceRequest({ baseURL: () => server.origin, signOutOnExpiry: () => true })

describe('answer folding', () => {
  it.each([
    ['a 200 body without ret', '/plain', { ret: 0, data: { list: [1, 2] } }],
    ['a 200 body with ret 0', '/ret0', { ret: 0, data: { ret: 0, name: 'n' } }],
    ['a 200 refusal', '/refused', { ret: 4001, msg: '不行' }],
    ['a non-JSON 200 body', '/text', { ret: 0, data: '{"half": ' }],
    ['a JSON scalar', '/scalar', { ret: 0, data: 42 }],
    ['HTTP 204', '/created', { ret: 204, msg: 'No Content' }],
    ['HTTP 500', '/broken', { ret: -1, msg: 'Request failed with status code 500' }],
  ])('%s', async (_name, path, expected) => {
    expect(await request()(path)).toEqual(expected)
  })

  it('keeps JSON as text when asked for text', async () => {
    expect(await request()('/plain', { responseType: 'text' })).toEqual({ ret: 0, data: '{"list":[1,2]}' })
  })

  it('ends a call that runs out of time with the transport text', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] })
    const pending = request()('/hang')
    await vi.waitFor(() => expect(server.received.map((r) => r.path)).toContain('/hang'), {
      interval: 5,
    })
    await vi.advanceTimersByTimeAsync(10000)
    expect(await pending).toEqual({ ret: -1, msg: 'timeout of 10000ms exceeded' })
  })

  it('uses the time-out of the call when it brings one', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] })
    let settled = false
    const pending = request()('/hang', { timeout: 120000 }).finally(() => (settled = true))
    await vi.waitFor(() => expect(server.received).toHaveLength(1), { interval: 5 })
    await vi.advanceTimersByTimeAsync(10000)
    expect(settled).toBe(false)
    await vi.advanceTimersByTimeAsync(110000)
    expect(await pending).toEqual({ ret: -1, msg: 'timeout of 120000ms exceeded' })
  })

  it('ends an aborted call with "canceled"', async () => {
    const abort = new AbortController()
    const pending = request()('/hang', { signal: abort.signal })
    await vi.waitFor(() => expect(server.received).toHaveLength(1))
    abort.abort()
    expect(await pending).toEqual({ ret: -1, msg: 'canceled' })
  })

  it('reports a service that cannot be reached', async () => {
    const closed = await startTestServer()
    await closed.close()
    const result = await createServiceRequest({ baseURL: () => closed.origin, signOutOnExpiry: () => true })('/x')
    expect(result.ret).toBe(-1)
    // The web view's XHR says "Network Error"; the test window words it its own way.
    expect(result.msg).toMatch(/Network Error|ECONNREFUSED/)
  })
})

describe('what a call sends', () => {
  it('carries the token as stored, the Accept header and a JSON body', async () => {
    setToken('tok-123')
    const result = await request()('/echo?a=1', { method: 'POST', data: { q: '你好' }, headers: { 'x-extra': 'e' } })
    expect(result.ret).toBe(0)
    const { method, path, headers, body } = result.data
    expect([method, path]).toEqual(['POST', '/echo?a=1'])
    expect(headers.authorization).toBe('tok-123')
    expect(headers.accept).toBe('application/json, text/plain, */*')
    expect(headers['content-type']).toMatch(/^application\/json/)
    expect(headers['x-extra']).toBe('e')
    expect(JSON.parse(body)).toEqual({ q: '你好' })
  })

  it('sends no Authorization header without a token', async () => {
    const result = await request()('/echo')
    expect(result.data.headers).not.toHaveProperty('authorization')
  })

  it('sends form data as multipart', async () => {
    const form = new FormData()
    form.append('category', 'avatar')
    const result = await request()('/echo', { method: 'POST', data: form })
    expect(result.data.headers['content-type']).toMatch(/^multipart\/form-data; boundary=/)
    expect(result.data.body).toContain('name="category"')
  })
})

describe('expired sign-in', () => {
  it('refuses a token-only call locally, sends nothing and opens the sign-in', async () => {
    const result = await chatRequest('/chat/sts-upload', { requireToken: true })
    expect(result).toEqual({ ret: 101010, msg: SIGN_IN_EXPIRED_MSG })
    expect(server.received).toHaveLength(0)
    expect(useMainStore().loginModalShow).toBe(true)
  })

  it('signs out on a 101010 answer and still returns it', async () => {
    vi.stubEnv('VITE_CHAT_BASE_URL', server.origin)
    setToken('old')
    expect(await chatRequest('/expired')).toEqual({ ret: 101010, msg: '登录已过期' })
    expect(getToken()).toBe('')
    expect(useMainStore().loginModalShow).toBe(true)
  })

  it.each([
    ['chat', () => chatRequest, 'VITE_CHAT_BASE_URL', true],
    ['content', () => contentRequest, 'VITE_CONTENT_BASE_URL', false],
  ] as const)('during the guided tour the %s service signs out: %s', async (_name, client, env, signsOut) => {
    vi.stubEnv(env, server.origin)
    pinia.state.value['beginner-guide'] = { show: true }
    setToken('old')
    expect((await client()('/expired')).ret).toBe(101010)
    expect(getToken() === '').toBe(signsOut)
    expect(useMainStore().loginModalShow).toBe(signsOut)
  })

  it('content service signs out when the tour is not showing', async () => {
    vi.stubEnv('VITE_CONTENT_BASE_URL', server.origin)
    pinia.state.value['beginner-guide'] = { show: false }
    setToken('old')
    await contentRequest('/expired')
    expect(getToken()).toBe('')
  })
})
