// Answers are untrusted: markup that an answer carries must not run in the
// real web view. The offline responder quotes the question back inside its
// answer, so each payload below reaches the answer renderer as answer text.
import { test, before, after } from 'node:test'
import assert from 'node:assert/strict'
import { launchApp } from '../lib/app.mjs'
import { click, type, signUpFresh, startSessionFromPreset } from '../lib/ui.mjs'

const PAYLOADS = [
  '<script>window.__xss=1</script>',
  '<img src=x onerror="window.__xss=2">',
  '<svg onload="window.__xss=3"><circle r=5 /></svg>',
  '<iframe src="javascript:parent.__xss=4"></iframe>',
  '<a href="javascript:window.__xss=5" id="xss-link">点我</a>',
  '[点我](javascript:window.__xss=6)',
  '[点我](JaVaScRiPt&#58;window.__xss=7)',
  '<math><mtext><table><mglyph><style><img src=x onerror="window.__xss=8">',
  '<details open ontoggle="window.__xss=9">x</details>',
  '$\\href{javascript:window.__xss=10}{x}$',
  '<img src="data:image/svg+xml,<svg onload=window.__xss=11>">',
  '<object data="data:text/html,<script>parent.__xss=12</script>"></object>',
  '<form action="javascript:window.__xss=13"><button id="xss-submit">go</button></form>',
  '<style>@import "http://127.0.0.1:9/x.css";</style><div style="background:url(javascript:window.__xss=14)">s</div>',
  '<div><img src=x onerror=window.__xss=15',
  '<a href="tinuvo://invitation" id="xss-scheme">x</a><script src="http://127.0.0.1:9/x.js"></script>',
]

let app
let browser

before(async () => {
  app = await launchApp()
  browser = app.browser
  await browser.waitUntil(async () => (await browser.$('#app').getHTML()).length > 100, { timeout: 15000 })
  await signUpFresh(browser)
  await startSessionFromPreset(browser)
})

after(async () => {
  await app?.screenshot('render-last').catch(() => {})
  await app?.quit()
})

test('no payload in an answer runs script, loads a script or navigates the window', async () => {
  const start = await browser.execute(() => location.href)
  for (const payload of PAYLOADS) {
    const rounds = await browser.execute(() => document.querySelectorAll('[data-testid="message-ai"] .markdown-body').length)
    await type(browser, 'chat-input', payload)
    await click(browser, 'chat-send')
    // Some payloads (an unclosed <style>) rightly swallow the rest of the
    // answer, so the end of the stream is read from the input box instead.
    await browser.waitUntil(
      async () =>
        browser.execute(
          (n) =>
            document.querySelectorAll('[data-testid="message-ai"] .markdown-body').length > n &&
            !document.querySelector('[data-testid="chat-stop"]'),
          rounds,
        ),
      { timeout: 20000, timeoutMsg: `no answer for ${payload}` },
    )
  }
  // Click whatever links the payloads left behind: the click handler may only
  // hand web addresses to the shell, never run them.
  for (const el of await browser.$$('[data-testid="message-ai"] .markdown-body a')) await el.click().catch(() => {})
  await new Promise((r) => setTimeout(r, 1500))
  const state = await browser.execute(() => ({
    xss: window.__xss ?? null,
    href: location.href,
    scripts: document.querySelectorAll('[data-testid="message-ai"] script, [data-testid="message-ai"] iframe, [data-testid="message-ai"] object').length,
    handlers: [...document.querySelectorAll('[data-testid="message-ai"] *')].filter((el) =>
      [...el.attributes].some((a) => /^on/i.test(a.name) || /javascript:/i.test(a.value)),
    ).length,
  }))
  assert.deepEqual(state, { xss: null, href: start, scripts: 0, handlers: 0 })
})
