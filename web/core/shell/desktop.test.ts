import { describe, expect, it } from 'vitest'
import { bytesToBase64 } from './base64'
import { createDesktopShell } from './desktop'
import type { NativeBridge } from './types'

/** A bridge that records each command and answers from a table. */
function fakeBridge(answers: Record<string, unknown | ((args: any) => unknown)>) {
  const calls: { cmd: string; args?: Record<string, unknown> }[] = []
  const handlers = new Map<string, Set<(p: unknown) => void>>()
  const bridge: NativeBridge = {
    async invoke(cmd, args) {
      calls.push({ cmd, args })
      if (!(cmd in answers)) throw new Error(`command ${cmd} not found`)
      const answer = answers[cmd]
      return typeof answer === 'function' ? (answer as (a: unknown) => unknown)(args) : answer
    },
    listen(event, handler) {
      if (!handlers.has(event)) handlers.set(event, new Set())
      handlers.get(event)!.add(handler)
      return () => handlers.get(event)!.delete(handler)
    },
  }
  const emit = (event: string, payload: unknown) => handlers.get(event)?.forEach((h) => h(payload))
  return { bridge, calls, emit }
}

describe('desktop shell', () => {
  it('maps each call to its bridge command', async () => {
    const { bridge, calls } = fakeBridge({
      mouse_pos: [50, 30],
      'app.version': '0.8.6',
      'os.type': 'Linux',
      'os.version': '6.1.0',
      'os.platform': 'linux',
      'dialog.confirm': true,
      'path.pictureDir': '/home/u/Pictures/',
      'path.extname': 'png',
      'fs.exists': false,
      'shell.open': null,
      'updater.check': { shouldUpdate: false },
    })
    const shell = createDesktopShell(bridge)
    expect(await shell.mousePos()).toEqual([50, 30])
    expect(await shell.appVersion()).toBe('0.8.6')
    expect(await shell.osType()).toBe('Linux')
    expect(await shell.osVersion()).toBe('6.1.0')
    expect(await shell.osPlatform()).toBe('linux')
    expect(await shell.confirm({ message: 'm', title: 't', okLabel: '确定', cancelLabel: '取消', kind: 'warning' })).toBe(
      true,
    )
    expect(await shell.pictureDir()).toBe('/home/u/Pictures/')
    expect(await shell.extname('/a/b.png')).toBe('png')
    expect(await shell.exists('/a')).toBe(false)
    await shell.open('https://example.com')
    expect(await shell.checkUpdate()).toEqual({ shouldUpdate: false })
    expect(calls).toEqual([
      { cmd: 'mouse_pos', args: undefined },
      { cmd: 'app.version', args: undefined },
      { cmd: 'os.type', args: undefined },
      { cmd: 'os.version', args: undefined },
      { cmd: 'os.platform', args: undefined },
      { cmd: 'dialog.confirm', args: { message: 'm', title: 't', okLabel: '确定', cancelLabel: '取消', kind: 'warning' } },
      { cmd: 'path.pictureDir', args: undefined },
      { cmd: 'path.extname', args: { path: '/a/b.png' } },
      { cmd: 'fs.exists', args: { path: '/a' } },
      { cmd: 'shell.open', args: { target: 'https://example.com' } },
      { cmd: 'updater.check', args: undefined },
    ])
  })

  it('moves bytes as Base64 both ways', async () => {
    const bytes = new Uint8Array([0, 1, 2, 250, 255])
    const { bridge, calls } = fakeBridge({
      'fs.readFile': bytesToBase64(bytes),
      'fs.writeFile': null,
      'http.fetch': (args: { body: string }) => ({ ok: true, status: 200, url: 'u', headers: {}, data: args.body }),
    })
    const shell = createDesktopShell(bridge)
    expect(Array.from(await shell.readFile('/p'))).toEqual([0, 1, 2, 250, 255])
    await shell.writeFile('/q', bytes)
    expect(calls[1].args).toEqual({ path: '/q', data: 'AAEC+v8=' })

    const response = await shell.fetch<Uint8Array>('https://bucket/x', {
      method: 'PUT',
      body: bytes,
      responseType: 'binary',
    })
    expect(calls[2].args).toMatchObject({ method: 'PUT', body: 'AAEC+v8=', responseType: 'binary', headers: {} })
    expect(Array.from(response.data)).toEqual([0, 1, 2, 250, 255])
  })

  it('rejects with an Error carrying the shell text, also when the bridge rejects with a string', async () => {
    const { bridge } = fakeBridge({ mouse_pos: () => Promise.reject('Mouse not in window.') })
    const shell = createDesktopShell(bridge)
    await expect(shell.mousePos()).rejects.toThrow(new Error('Mouse not in window.'))
    await expect(shell.relaunch()).rejects.toThrow('command updater.relaunch not found')
  })

  it('subscribes to events and file drops until unsubscribed', async () => {
    const { bridge, emit } = fakeBridge({})
    const shell = createDesktopShell(bridge)
    const links: unknown[] = []
    const drops: unknown[] = []
    const stopLinks = await shell.listen('scheme-request-received', (url) => links.push(url))
    const stopDrops = await shell.onFileDrop((event) => drops.push(event))
    emit('scheme-request-received', 'tinuvo://invitation')
    emit('file-drop', { kind: 'drop', paths: ['/a.pdf'] })
    stopLinks()
    stopDrops()
    emit('scheme-request-received', 'tinuvo://later')
    emit('file-drop', { kind: 'cancel' })
    expect(links).toEqual(['tinuvo://invitation'])
    expect(drops).toEqual([{ kind: 'drop', paths: ['/a.pdf'] }])
  })
})
