// Chat on the real app: sessions from presets, streamed answers, stop,
// regenerate, side deletion, titles, the settings page, and what survives a
// restart. Answers come from the stand-in service's offline responder, slowed
// to a frame every 80 ms by e2e/session.sh so a stream can be watched.
import { test, after } from 'node:test'
import assert from 'node:assert/strict'
import { launchApp, newProfile } from '../lib/app.mjs'
import { byTestId, click, type, go, skipTour, freshPhone, signInWithPhone, expectReload, waitForText, startSessionFromPreset } from '../lib/ui.mjs'
import { answerConfirm } from '../lib/desktop.mjs'

const profile = newProfile()
let app
let browser

after(async () => {
  await app?.screenshot('chat-last').catch(() => {})
  await app?.quit()
})

const texts = (id) => browser.execute((id) => [...document.querySelectorAll(`[data-testid="${id}"]`)].map((el) => el.textContent.trim()), id)
const lastAnswer = async () =>
  (await browser.execute(() => [...document.querySelectorAll('[data-testid="message-ai"] .markdown-body')].map((el) => el.textContent))).at(-1) ?? ''
const chatId = async () => Number(/^#\/chat\/(\d+)/.exec(await browser.execute(() => location.hash))?.[1])

const startSession = () => startSessionFromPreset(browser)

async function ask(question) {
  await type(browser, 'chat-input', question)
  await click(browser, 'chat-send')
}

/** Watches the last answer until it stops changing; returns every length seen. */
async function watchAnswer() {
  const lengths = []
  let still = 0
  while (still < 15) {
    const n = (await lastAnswer()).length
    if (n !== lengths.at(-1)) {
      lengths.push(n)
      still = 0
    } else still++
    await new Promise((r) => setTimeout(r, 100))
  }
  return lengths
}

test('a first-time user walks the guided tour, then signs in', async () => {
  app = await launchApp({ profile })
  browser = app.browser
  const next = await byTestId(browser, 'tour-next')
  for (let step = 0; step < 6; step++) {
    await next.waitForClickable({ timeout: 15000 })
    await next.click()
  }
  await (await byTestId(browser, 'tour')).waitForExist({ reverse: true, timeout: 10000 })
  await go(browser, '#/user/profile')
  await expectReload(browser, async () => {
    await signInWithPhone(browser, freshPhone())
    await waitForText(browser, '登录成功')
  })
  await skipTour(browser)
})

test('a new session from a preset streams its answer over several frames', async () => {
  await startSession()
  const question = '你好，请用三句话介绍一下你自己'
  await ask(question)
  const lengths = await watchAnswer()
  assert.ok(lengths.filter((n) => n > 0).length >= 3, `the answer did not grow frame by frame: ${lengths}`)
  assert.match(await lastAnswer(), /离线模式/)
  const questions = await texts('message-user')
  assert.equal(questions.length, 1)
  assert.ok(questions[0].includes(question), questions[0])
  // The first question names the session.
  await browser.waitUntil(async () => (await texts('chat-title'))[0] === question, { timeout: 10000, timeoutMsg: 'the title did not follow the first question' })
})

test('stop keeps the text shown so far, and regenerate answers again', async () => {
  const rounds = (await texts('message-round')).length
  await ask('第二个问题：讲一个很长的故事')
  await browser.waitUntil(
    async () => (await texts('message-round')).length > rounds && (await lastAnswer()).length > 20,
    { timeout: 10000 },
  )
  await click(browser, 'chat-stop')
  await new Promise((r) => setTimeout(r, 1000))
  const stopped = await lastAnswer()
  await new Promise((r) => setTimeout(r, 1000))
  assert.equal(await lastAnswer(), stopped, 'the answer went on after stop')
  assert.ok(stopped.length > 20)

  await (await browser.$$('[data-testid="chat-regenerate"]')).at(-1).click()
  const lengths = await watchAnswer()
  assert.ok(lengths.length >= 3, `regenerate did not stream: ${lengths}`)
  assert.ok((await lastAnswer()).length > stopped.length, 'the regenerated answer is not complete')
})

test('sessions and messages survive a restart, newest first', async () => {
  const first = await chatId()
  const second = await startSession()
  await ask('新会话里的问题')
  await watchAnswer()
  await app.quit()
  app = await launchApp({ profile })
  browser = app.browser
  const items = await browser.$$('[data-testid="chat-list-item"]')
  await browser.waitUntil(async () => (await browser.$$('[data-testid="chat-list-item"]')).length >= 2, { timeout: 15000 })
  const ids = await browser.execute(() => [...document.querySelectorAll('[data-testid="chat-list-item"]')].map((el) => Number(el.dataset.chatId)))
  assert.ok(ids.indexOf(second) < ids.indexOf(first), `not newest first: ${ids}`)
  await go(browser, `#/chat/${first}`)
  await browser.waitUntil(async () => (await texts('message-user')).some((t) => t.includes('你好，请用三句话介绍一下你自己')), { timeout: 15000, timeoutMsg: 'the old messages are gone' })
  assert.ok(items)
})

test('rename and delete on the settings page', async () => {
  const id = await chatId()
  await go(browser, `#/chat/${id}/edit`)
  await type(browser, 'edit-title', '改过的标题')
  await click(browser, 'edit-save')
  await browser.waitUntil(
    async () => (await texts('chat-list-item')).some((t) => t.includes('改过的标题')),
    { timeout: 10000, timeoutMsg: 'the list did not show the new title' },
  )
  // Saving returns to the chat; open the settings again to delete.
  await go(browser, `#/chat/${id}/edit`)
  await answerConfirm(() => click(browser, 'edit-delete'))
  await browser.waitUntil(
    async () => !(await browser.execute((id) => !!document.querySelector(`[data-chat-id="${id}"]`), id)),
    { timeout: 10000, timeoutMsg: 'the deleted session is still listed' },
  )
})
