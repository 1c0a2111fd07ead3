// The window, the frames and the asset serving of the real app.
import { test, before, after } from 'node:test'
import assert from 'node:assert/strict'
import { execFileSync } from 'node:child_process'
import { launchApp, waitForHash } from '../lib/app.mjs'

let app
let browser

before(async () => {
  app = await launchApp()
  browser = app.browser
  await browser.waitUntil(async () => (await browser.$('#app').getHTML()).length > 100, {
    timeout: 15000,
    timeoutMsg: 'the UI never rendered',
  })
})

after(async () => {
  await app?.quit()
})

function windowTitles() {
  try {
    const ids = execFileSync('xdotool', ['search', '--onlyvisible', '--name', '^Tinuvo$'], { encoding: 'utf8' })
    return ids.trim().split('\n').filter(Boolean)
  } catch {
    return []
  }
}

test('the window opens at 1300 × 856 titled Tinuvo', async () => {
  const rect = await browser.getWindowRect()
  assert.equal(rect.width, 1300)
  assert.equal(rect.height, 856)
  assert.ok(windowTitles().length >= 1, 'no visible X window titled Tinuvo')
  // The document title follows the route (the home route's is "TINUVO");
  // the window keeps the product name.
  assert.equal(await browser.getTitle(), 'TINUVO')
})

test('the window cannot be made smaller than 448 × 570', async () => {
  await browser.setWindowSize(300, 300)
  const rect = await browser.getWindowRect()
  assert.ok(rect.width >= 448 && rect.height >= 570, `got ${rect.width} × ${rect.height}`)
  await browser.setWindowSize(1300, 856)
})

test('the wide frame shows the header and the tab bar without the account item', async () => {
  await browser.setWindowSize(1300, 856)
  await waitForHash(browser, /^#\/$|^#\/?$/)
  await (await browser.$('[data-testid="pc-header"]')).waitForDisplayed()
  await (await browser.$('[data-testid="tab-community"]')).waitForDisplayed()
  assert.equal(await (await browser.$('[data-testid="tab-mine"]')).isExisting(), false)
  await app.screenshot('home-wide')
})

test('at 700 px the narrow frame shows its tab bar without the community item', async () => {
  await browser.setWindowSize(700, 856)
  await (await browser.$('[data-testid="mobile-nav"]')).waitForDisplayed()
  const tabbar = await browser.$('[data-testid="tabbar"]')
  await tabbar.waitForDisplayed()
  await (await browser.$('[data-testid="tab-mine"]')).waitForDisplayed()
  assert.equal(await (await browser.$('[data-testid="tab-community"]')).isExisting(), false)
  const text = await tabbar.getText()
  for (const title of ['会话', 'AI 创作', 'AI 绘图', '我的']) assert.ok(text.includes(title), `tab bar lacks ${title}`)
  await app.screenshot('home-narrow')
  await browser.setWindowSize(1300, 856)
})

test('an unknown route shows the not-found page, with Chinese decoded correctly', async () => {
  await browser.execute(() => {
    location.hash = '#/no/such/page'
  })
  const notFound = await browser.$('//*[contains(text(), "哎呀，网页找不到了，刷新一下吧！")]')
  await notFound.waitForDisplayed({ timeout: 10000 })
  // A wrong charset would turn this text into mojibake before it reached the DOM.
  assert.equal((await notFound.getText()).trim(), '哎呀，网页找不到了，刷新一下吧！')
  const size = await notFound.getSize()
  assert.ok(size.width > 100, 'the text has no width: glyphs are missing')
  await app.screenshot('not-found')
})

test('a missing script path is answered with the entry document', async () => {
  const answer = await browser.executeAsync((done) => {
    fetch('/assets/no-such-chunk.js')
      .then(async (r) => done({ status: r.status, type: r.headers.get('content-type'), body: await r.text() }))
      .catch((e) => done({ error: String(e) }))
  })
  assert.equal(answer.error, undefined)
  assert.equal(answer.status, 200)
  assert.match(answer.type, /^text\/html; charset=utf-8/)
  assert.match(answer.body, /<div id="app">/)
})
