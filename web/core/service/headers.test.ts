import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { setShell } from '@/core/shell'
import { createFakeShell } from '@/core/shell/fake'
import { createServiceRequest } from './request'
import { fillRequestHeader } from './headers'
import { useConfigStore } from './config'
import { startTestServer, type TestServer } from './testServer'

const DEVICE_HEADERS = ['device-os', 'os-version', 'app-name', 'app-version', 'device-name']

let server: TestServer
beforeAll(async () => {
  server = await startTestServer()
})
afterAll(() => server.close())

beforeEach(() => {
  localStorage.clear()
  setActivePinia(createPinia())
})
afterEach(() => setShell(null))

async function sentHeaders(): Promise<Record<string, string>> {
  const call = createServiceRequest({ baseURL: () => server.origin, signOutOnExpiry: () => true })
  const result = await call('/echo')
  expect(result.ret).toBe(0)
  return result.data.headers
}

function deviceHeaders(headers: Record<string, string>) {
  return Object.fromEntries(DEVICE_HEADERS.filter((h) => h in headers).map((h) => [h, headers[h]]))
}

describe('before the boot filled the header record', () => {
  it('sends only the build version on a first run', async () => {
    expect(deviceHeaders(await sentHeaders())).toEqual({ 'app-version': '0.8.6' })
  })

  it("adds the previous run's record, whose own version wins", async () => {
    localStorage.setItem('requestHeader', JSON.stringify({ 'device-os': 'Linux', 'app-version': '0.8.5' }))
    expect(deviceHeaders(await sentHeaders())).toEqual({ 'device-os': 'Linux', 'app-version': '0.8.5' })
  })

  it('ignores a damaged persisted record', async () => {
    localStorage.setItem('requestHeader', '{"device-os":')
    expect(deviceHeaders(await sentHeaders())).toEqual({ 'app-version': '0.8.6' })
  })
})

describe('filling the header record', () => {
  it('sends the five device headers from the shell afterwards, and persists them', async () => {
    setShell(createFakeShell({ appVersion: async () => '1.2.0' }))
    await fillRequestHeader()
    const expected = {
      'device-os': 'Linux',
      'os-version': '6.1.0',
      'app-name': 'Tinuvo',
      'app-version': '1.2.0',
      'device-name': 'linux',
    }
    expect(deviceHeaders(await sentHeaders())).toEqual(expected)
    expect(JSON.parse(localStorage.getItem('requestHeader')!)).toEqual(expected)
  })

  it('keeps the starting values from the first failing question on', async () => {
    const productSub = navigator.productSub ?? ''
    setShell(
      createFakeShell({
        appVersion: () => Promise.reject(new Error('no version')),
        osVersion: () => Promise.reject(new Error('no os version')),
      }),
    )
    await fillRequestHeader()
    expect(useConfigStore().requestHeader).toEqual({
      'device-os': 'Linux',
      'os-version': productSub,
      'app-name': 'Tinuvo',
      'app-version': '',
      'device-name': '',
    })
    // The shell gave no version, so the build's own is not sent either.
    expect((await sentHeaders())['app-version']).toBe('')
  })

  it('keeps the web values when the shell cannot name the operating system', async () => {
    setShell(createFakeShell({ osType: () => Promise.reject(new Error('unavailable')) }))
    const record = await fillRequestHeader()
    expect(record['device-os']).toBe('web')
    expect(record['app-version']).toBe('0.8.6')
  })
})
