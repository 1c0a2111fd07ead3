// Tray, close-to-hide, deep links and native services of the real shell,
// through the real D-Bus and X interfaces.
import { test, before, after } from 'node:test'
import assert from 'node:assert/strict'
import { spawn } from 'node:child_process'
import { launchApp, appBinary } from '../lib/app.mjs'
import {
  waitForTrayItem, trayActivate, trayContextMenu, trayMenuLayout, trayMenuClick,
  visibleWindows, xdotool, until,
} from '../lib/desktop.mjs'

let app
let browser

before(async () => {
  app = await launchApp()
  browser = app.browser
  await browser.waitUntil(async () => browser.execute(() => !!window.__TINUVO__), { timeout: 15000 })
})

after(async () => {
  await app?.quit()
})

// Calls a bridge command; the outcome is {value} or {rejected}. (A result
// object with an "error" key would read to WebdriverIO as a protocol error.)
async function invoke(cmd, args) {
  const id = await browser.execute((cmd, args) => {
    window.__calls = window.__calls || []
    const id = window.__calls.length
    window.__calls.push(null)
    window.__TINUVO__.invoke(cmd, args).then(
      (value) => (window.__calls[id] = { value }),
      (err) => (window.__calls[id] = { rejected: String(err?.message ?? err) }),
    )
    return id
  }, cmd, args)
  let outcome = null
  await browser.waitUntil(async () => (outcome = await browser.execute((id) => window.__calls[id], id)) !== null, {
    timeout: 10000,
    timeoutMsg: `${cmd} never answered`,
  })
  return outcome
}

async function closeRequest() {
  const [win] = visibleWindows()
  assert.ok(win, 'the window is not visible')
  xdotool('windowfocus', '--sync', win)
  xdotool('key', '--window', win, '--clearmodifiers', 'ctrl+w')
  await until(() => visibleWindows().length === 0, 'the window hides')
}

test('a close request hides the window; a tray left click brings back the same page', async () => {
  await browser.execute(() => {
    window.__pageState = 'kept'
  })
  await closeRequest()
  const item = await waitForTrayItem()
  trayContextMenu(item) // a right click must not show the window
  await new Promise((r) => setTimeout(r, 500))
  assert.equal(visibleWindows().length, 0, 'a right click showed the window')
  trayActivate(item)
  await until(() => visibleWindows().length === 1, 'the window shows again')
  assert.equal(await browser.execute(() => window.__pageState), 'kept', 'the page was reloaded')
})

test('the tray menu holds exactly the quit item', async () => {
  const layout = trayMenuLayout(await waitForTrayItem())
  assert.match(layout, /退出/)
  assert.equal((layout.match(/'label'/g) ?? []).length, 1, layout)
})

test('a second launch with a tinuvo:// link shows the window and reaches the page', async () => {
  await browser.execute(() => {
    window.__links = []
    window.__TINUVO__.listen('scheme-request-received', (url) => window.__links.push(url))
  })
  await closeRequest()
  const url = 'tinuvo://share-prompt?prompt_id=7'
  const second = spawn(appBinary, [url], { stdio: 'ignore', env: { ...process.env, TINUVO_AUTOMATION: '' } })
  const code = await new Promise((resolve) => second.on('exit', resolve))
  assert.equal(code, 0, 'the second launch should hand over and exit')
  await until(() => visibleWindows().length === 1, 'the window shows for the link')
  await browser.waitUntil(async () => (await browser.execute(() => window.__links.length)) > 0, { timeout: 5000 })
  assert.deepEqual(await browser.execute(() => window.__links), [url])
})

test('mouse_pos answers inside the window and refuses outside it', async () => {
  const [win] = visibleWindows()
  const geometry = xdotool('getwindowgeometry', '--shell', win)
  const x0 = Number(/X=(\d+)/.exec(geometry)[1])
  const y0 = Number(/Y=(\d+)/.exec(geometry)[1])
  xdotool('mousemove', '--sync', String(x0 + 120), String(y0 + 45))
  const inside = await invoke('mouse_pos')
  assert.deepEqual(inside, { value: [120, 45] })
  xdotool('mousemove', '--sync', String(x0 + 1300 + 5), String(y0 + 10))
  assert.deepEqual(await invoke('mouse_pos'), { rejected: 'Mouse not in window.' })
})

test('an unknown command and a target outside the file-access scope are refused', async () => {
  assert.deepEqual(await invoke('no_such_command'), { rejected: 'command no_such_command not found' })
  const refused = await invoke('shell.open', { target: '/etc/passwd' })
  assert.ok(refused.rejected, 'opening a path that was never granted must fail')
  const script = await invoke('shell.open', { target: 'file:///usr/bin/xterm' })
  assert.ok(script.rejected, 'file URLs outside the scope must fail')
})

test('the tray quit item ends the process with status 0', async () => {
  // A separate instance outside WebDriver so its exit status can be read.
  await app.quit()
  app = null
  const proc = spawn(appBinary, [], { stdio: 'ignore', env: { ...process.env, TINUVO_AUTOMATION: '' } })
  const exited = new Promise((resolve) => proc.on('exit', (code, signal) => resolve({ code, signal })))
  const item = await waitForTrayItem()
  await until(() => visibleWindows().length === 1, 'the window of the fresh instance shows', 20000)
  trayMenuClick(item, 1)
  assert.deepEqual(await exited, { code: 0, signal: null })
})
