// What a user does with the messages on the real app: copy an answer's code
// to the system clipboard, open a link in the system browser, collect and
// uncollect an answer, delete chosen sides in multi-select, and step through
// a question's pictures in the image viewer. "/sample" makes the stand-in
// service's offline responder answer with a known code block and link.
import { test, before, after } from 'node:test'
import assert from 'node:assert/strict'
import { isDeepStrictEqual } from 'node:util'
import { execFileSync } from 'node:child_process'
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs'
import path from 'node:path'
import { deflateSync } from 'node:zlib'
import { launchApp, newProfile, serviceOrigin, waitForHash } from '../lib/app.mjs'
import { byTestId, click, type, go, expectReload, waitForText, signUpFresh, startSessionFromPreset } from '../lib/ui.mjs'
import { answerConfirm, until } from '../lib/desktop.mjs'

const SAMPLE_CODE = [
  '#include <vector>',
  '',
  '// a < b && c > "d"',
  'int main() {',
  '  std::vector<int> v{1, 2, 3};',
  '  return v.size() > 2 ? 0 : 1;',
  '}',
].join('\n')
const SAMPLE_LINK = 'https://example.com/help?from=answer&lang=zh'

const profile = newProfile()
// The system's web browser for this profile: a desktop entry that only
// writes down the address it was asked to open.
const openedFile = path.join(profile, 'opened-urls')

function installRecordingBrowser() {
  const script = path.join(profile, 'record-url.sh')
  writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${openedFile}'\n`)
  chmodSync(script, 0o755)
  const apps = path.join(profile, 'data/applications')
  mkdirSync(apps, { recursive: true })
  writeFileSync(
    path.join(apps, 'tinuvo-e2e-browser.desktop'),
    [
      '[Desktop Entry]',
      'Type=Application',
      'Name=Recording browser',
      `Exec=${script} %u`,
      'MimeType=x-scheme-handler/http;x-scheme-handler/https;text/html;',
      'NoDisplay=true',
      '',
    ].join('\n'),
  )
  mkdirSync(path.join(profile, 'config'), { recursive: true })
  writeFileSync(
    path.join(profile, 'config/mimeapps.list'),
    [
      '[Default Applications]',
      'x-scheme-handler/http=tinuvo-e2e-browser.desktop',
      'x-scheme-handler/https=tinuvo-e2e-browser.desktop',
      'text/html=tinuvo-e2e-browser.desktop',
      '',
    ].join('\n'),
  )
}

const opened = () => (existsSync(openedFile) ? readFileSync(openedFile, 'utf8').split('\n').filter(Boolean) : [])

// The X clipboard as any other program reads it; null while nobody holds text there.
function readClipboard() {
  try {
    return execFileSync('xclip', ['-o', '-selection', 'clipboard', '-t', 'UTF8_STRING'], {
      encoding: 'utf8',
      timeout: 5000,
      stdio: ['ignore', 'pipe', 'ignore'],
    })
  } catch {
    return null
  }
}
function writeClipboard(text) {
  // xclip reads the text, then stays behind to own the selection until
  // someone else takes it.
  execFileSync('xclip', ['-i', '-selection', 'clipboard'], { input: text, stdio: ['pipe', 'ignore', 'ignore'], timeout: 5000 })
}

// A small solid-colour PNG; the service tells pictures by their bytes.
function crc32(bytes) {
  let crc = ~0
  for (const b of bytes) {
    crc ^= b
    for (let k = 0; k < 8; k++) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1))
  }
  return ~crc >>> 0
}
function png(width, height, [r, g, b]) {
  const chunk = (kind, data) => {
    const body = Buffer.concat([Buffer.from(kind, 'ascii'), data])
    const out = Buffer.alloc(body.length + 8)
    out.writeUInt32BE(data.length, 0)
    body.copy(out, 4)
    out.writeUInt32BE(crc32(body), body.length + 4)
    return out
  }
  const header = Buffer.alloc(13)
  header.writeUInt32BE(width, 0)
  header.writeUInt32BE(height, 4)
  header.set([8, 2, 0, 0, 0], 8)
  const row = Buffer.concat([Buffer.from([0]), Buffer.from(Array.from({ length: width }, () => [r, g, b]).flat())])
  const pixels = Buffer.concat(Array.from({ length: height }, () => row))
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(pixels)),
    chunk('IEND', Buffer.alloc(0)),
  ])
}

let app
let browser

const token = () => browser.execute(() => localStorage.getItem('token'))

async function service(pathname, init = {}) {
  const res = await fetch(`${serviceOrigin}${pathname}`, { ...init, headers: { Authorization: await token(), ...init.headers } })
  const body = await res.json()
  assert.equal(body.ret ?? 0, 0, `${pathname}: ${JSON.stringify(body)}`)
  return body
}

const answers = () => browser.$$('[data-testid="message-ai"]')
const lastAnswerText = async () =>
  (await browser.execute(() => [...document.querySelectorAll('[data-testid="message-ai"] .markdown-body')].map((el) => el.textContent))).at(-1) ?? ''
const rounds = () =>
  browser.execute(() =>
    [...document.querySelectorAll('[data-testid="message-round"]')].map((row) => ({
      id: Number(row.dataset.recordId),
      user: row.querySelector('[data-testid="message-user"]')?.textContent.trim() ?? null,
      ai: row.querySelector('[data-testid="message-ai"] .markdown-body')?.textContent.trim() ?? null,
    })),
  )

async function ask(question) {
  const before = (await answers()).length
  await type(browser, 'chat-input', question)
  await click(browser, 'chat-send')
  await browser.waitUntil(
    async () =>
      (await answers()).length > before &&
      (await browser.execute(() => !document.querySelector('[data-testid="chat-stop"]'))),
    { timeout: 20000, timeoutMsg: `no complete answer to ${question}` },
  )
}

/** The newest round, or the one holding `text` in its question. */
async function roundElement(text) {
  const all = await browser.$$('[data-testid="message-round"]')
  if (!text) return all.at(-1)
  for (const row of all) if ((await row.$('[data-testid="message-user"]').getText().catch(() => '')).includes(text)) return row
  throw new Error(`no round asks ${text}`)
}

async function reloadPage(chatHash) {
  const count = (await rounds()).length
  await expectReload(browser, () => browser.execute(() => location.reload()))
  await waitForHash(browser, new RegExp(`^${chatHash.replace(/[#/]/g, '\\$&')}$`))
  await browser.waitUntil(async () => (await rounds()).length === count, { timeout: 15000, timeoutMsg: 'the rounds did not come back' })
}

let chatHash

before(async () => {
  installRecordingBrowser()
  app = await launchApp({ profile })
  browser = app.browser
  await browser.waitUntil(async () => (await browser.$('#app').getHTML()).length > 100, { timeout: 15000 })
  await signUpFresh(browser)
  await startSessionFromPreset(browser)
  chatHash = await browser.execute(() => location.hash)
  await ask('/sample')
})

after(async () => {
  await app?.screenshot('actions-last').catch(() => {})
  await app?.quit()
})

test('复制代码 puts exactly the code on the system clipboard', async () => {
  writeClipboard('剪切板里原来的内容')
  await until(() => readClipboard() === '剪切板里原来的内容', 'the clipboard holds the old text')
  const copy = await (await roundElement()).$('[data-testid="code-copy"]')
  await copy.click()
  await waitForText(browser, '已复制到剪切板')
  await until(() => readClipboard() === SAMPLE_CODE, 'the clipboard holds the code')
  assert.equal(readClipboard(), SAMPLE_CODE)
})

test('a link in an answer goes to the system browser and the web view stays put', async () => {
  const start = await browser.execute(() => location.href)
  const link = await (await roundElement()).$('.markdown-body .marked-link')
  assert.equal(await link.getText(), 'Tinuvo 帮助')
  assert.equal(await link.getAttribute('href'), null, 'the rendered anchor has somewhere to go by itself')
  await link.click()
  await until(() => opened().length > 0, 'the system opener was handed the address')
  assert.deepEqual(opened(), [SAMPLE_LINK])
  await new Promise((r) => setTimeout(r, 500))
  assert.equal(await browser.execute(() => location.href), start)
  assert.deepEqual(opened(), [SAMPLE_LINK], 'the address was opened more than once')
})

test('an answer is collected and uncollected, on the service and after a reload', async () => {
  // Rounds collected per session, as the service lists them.
  const collectedOnService = async () => {
    const list = await service('/api/chat/session/collection')
    assert.ok(Array.isArray(list), JSON.stringify(list))
    return list.map((entry) => entry.collection_num)
  }
  assert.deepEqual(await collectedOnService(), [])

  await (await (await roundElement()).$('[data-testid="message-collect"]')).click()
  await waitForText(browser, '该组问答收藏成功')
  assert.deepEqual(await collectedOnService(), [1])
  await reloadPage(chatHash)
  await (await (await roundElement()).$('[data-testid="message-collected"]')).waitForExist({
    timeout: 10000,
    timeoutMsg: 'the answer was no longer collected after a reload',
  })

  await (await (await roundElement()).$('[data-testid="message-collected"]')).click()
  await waitForText(browser, '该组问答已取消收藏')
  assert.deepEqual(await collectedOnService(), [])
  await reloadPage(chatHash)
  await (await (await roundElement()).$('[data-testid="message-collect"]')).waitForExist({
    timeout: 10000,
    timeoutMsg: 'the answer was collected again after a reload',
  })
})

test('multi-select deletes the chosen sides, and that survives a restart', async () => {
  // The session opens with the preset's greeting, an answer without a question.
  const greetings = new Set((await rounds()).filter((r) => r.user === null).map((r) => r.id))
  const asked = async () => (await rounds()).filter((r) => !greetings.has(r.id))
  await ask('第二轮的问题')
  await ask('第三轮的问题')
  const before = await asked()
  const questions = ['/sample', '第二轮的问题', '第三轮的问题']
  assert.deepEqual(
    before.map((r) => questions.find((q) => r.user?.includes(q))),
    questions,
  )
  const [first, second, third] = before

  // From the second answer's menu; that side comes selected.
  const secondRow = await roundElement('第二轮的问题')
  await (await secondRow.$('[data-testid="message-ai"] [data-testid="message-menu"]')).moveTo()
  await click(browser, 'menu-multiselect')
  await (await byTestId(browser, 'checkable-footer')).waitForDisplayed({ timeout: 10000 })
  const firstRow = await roundElement('/sample')
  await (await firstRow.$('[data-testid="check-user"]')).click()
  await (await firstRow.$('[data-testid="check-ai"]')).click()
  await (await (await roundElement('第三轮的问题')).$('[data-testid="check-user"]')).click()
  const checkedMarks = await browser.execute(() =>
    [...document.querySelectorAll('[role="checkbox"][aria-checked="true"]')].map((el) => [
      Number(el.closest('[data-testid="message-round"]').dataset.recordId),
      el.dataset.testid,
    ]),
  )
  assert.deepEqual(checkedMarks, [
    [first.id, 'check-user'],
    [first.id, 'check-ai'],
    [second.id, 'check-ai'],
    [third.id, 'check-user'],
  ])

  await answerConfirm(() => click(browser, 'checkable-delete'))
  await (await byTestId(browser, 'checkable-footer')).waitForExist({ reverse: true, timeout: 10000 })
  // Both sides of the first round: gone; the second keeps its question, the
  // third its answer.
  const expected = [
    { id: second.id, user: second.user, ai: null },
    { id: third.id, user: null, ai: third.ai },
  ]
  await browser
    .waitUntil(async () => isDeepStrictEqual(await asked(), expected), { timeout: 10000 })
    .catch(() => {})
  assert.deepEqual(await asked(), expected)
  const byId = (list) => [...list].sort((a, b) => a.id - b.id)

  await app.quit()
  app = await launchApp({ profile })
  browser = app.browser
  await go(browser, chatHash)
  // Only what is left is compared here, not its order: the page lists rounds
  // by question time, and a round whose question was deleted has none.
  const same = async () => isDeepStrictEqual(byId(await asked()), byId(expected))
  await browser.waitUntil(same, { timeout: 15000 }).catch(() => {})
  assert.deepEqual(byId(await asked()), byId(expected))
})

test('the image viewer steps through the pictures of a question', async () => {
  // Two pictures in the service's object store, told apart by their shape.
  const upload = async (picture) => {
    const form = new FormData()
    form.append('imgfile', new Blob([picture], { type: 'image/png' }), 'p.png')
    return (await service('/base/imgupload', { method: 'POST', body: form })).img_url
  }
  const wide = await upload(png(6, 2, [200, 40, 40]))
  const tall = await upload(png(2, 6, [40, 40, 200]))
  for (const url of [wide, tall]) assert.ok(url.startsWith(`${serviceOrigin}/objects/images/`), url)

  // Choosing pictures in the input box is not part of the app yet, so the
  // newest stored question is made into a picture question.
  await ask('看看这两张图')
  const id = (await rounds()).at(-1).id
  const stored = await browser.executeAsync(
    (id, content, done) => {
      const open = indexedDB.open('get-tinuvo')
      open.onerror = () => done(String(open.error))
      open.onsuccess = () => {
        const tx = open.result.transaction('chat_content', 'readwrite')
        const store = tx.objectStore('chat_content')
        const get = store.get(id)
        get.onsuccess = () => store.put({ ...get.result, content, content_type: 'json' })
        tx.oncomplete = () => done('ok')
        tx.onerror = () => done(String(tx.error))
      }
    },
    id,
    JSON.stringify({ type: 'images', prompt: '看看这两张图', images: [wide, tall] }),
  )
  assert.equal(stored, 'ok')
  await reloadPage(chatHash)

  const thumbs = await browser.$$('[data-testid="message-image"]')
  assert.equal(thumbs.length, 2)
  await browser.waitUntil(
    async () => (await browser.$$('[data-testid="message-image"] [data-state="loaded"]')).length === 2,
    { timeout: 10000, timeoutMsg: 'the thumbnails did not load' },
  )
  await thumbs[0].click()
  const viewer = await byTestId(browser, 'image-viewer')
  await viewer.waitForDisplayed({ timeout: 10000 })

  // Which picture fills the strip, by its shape, and what the arrows offer.
  const shown = () =>
    browser.execute(() => {
      const strip = document.querySelector('.tv-preview__strip')
      // Only a strip at rest on a picture counts as showing it.
      const index = Math.round(strip.scrollLeft / strip.clientWidth)
      const atRest = Math.abs(strip.scrollLeft - index * strip.clientWidth) < 2
      const img = atRest ? strip.children[index]?.querySelector('img') : null
      return {
        position: document.querySelector('[data-testid="image-viewer-position"]')?.textContent.trim(),
        src: img?.src ?? 'between pictures',
        size: img?.complete ? `${img.naturalWidth}x${img.naturalHeight}` : 'not loaded',
        prev: !!document.querySelector('[data-testid="image-viewer-prev"]'),
        next: !!document.querySelector('[data-testid="image-viewer-next"]'),
      }
    })
  const expectShown = async (want) => {
    await browser
      .waitUntil(async () => isDeepStrictEqual(await shown(), want), { timeout: 5000 })
      .catch(() => {})
    assert.deepEqual(await shown(), want)
  }
  const first = { position: '1 / 2', src: wide, size: '6x2', prev: false, next: true }
  const second = { position: '2 / 2', src: tall, size: '2x6', prev: true, next: false }
  await expectShown(first)
  await click(browser, 'image-viewer-next')
  await expectShown(second)
  await click(browser, 'image-viewer-prev')
  await expectShown(first)
  await click(browser, 'image-viewer-next')
  await expectShown(second)
  await click(browser, 'image-viewer-close')
  await viewer.waitForExist({ reverse: true, timeout: 5000 })
})
