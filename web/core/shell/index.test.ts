import { afterEach, describe, expect, it } from 'vitest'
import { browserUnavailable } from './browser'
import { getShell, setShell } from './index'

afterEach(() => {
  delete window.__TINUVO__
  setShell(null)
})

describe('getShell', () => {
  it('uses the native bridge inside the app window', async () => {
    window.__TINUVO__ = { invoke: async (cmd) => (cmd === 'os.type' ? 'Linux' : null), listen: () => () => {} }
    const shell = await getShell()
    expect(shell.kind).toBe('desktop')
    expect(await shell.osType()).toBe('Linux')
    expect(await getShell()).toBe(shell)
  })

  it('falls back to the browser, where system information is unavailable', async () => {
    const shell = await getShell()
    expect(shell.kind).toBe('browser')
    await expect(shell.osType()).rejects.toThrow(browserUnavailable)
    await expect(shell.appVersion()).rejects.toThrow(browserUnavailable)
    await expect(shell.open('file:///etc/passwd')).rejects.toThrow(browserUnavailable)
    const stop = await shell.listen('scheme-request-received', () => {})
    expect(stop).toBeTypeOf('function')
  })
})
