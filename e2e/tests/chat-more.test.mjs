// More chat on the real app: stopping an answer before its first frame, and
// deleting one side of a round through the message menu, with what is left
// checked again after a restart. The stand-in service's offline responder
// holds the first frame back on a question that starts with "/wait MS ".
import { test, after } from 'node:test'
import assert from 'node:assert/strict'
import { launchApp, newProfile } from '../lib/app.mjs'
import { byTestId, click, type, go, signUpFresh, startSessionFromPreset } from '../lib/ui.mjs'
import { answerConfirm } from '../lib/desktop.mjs'

const profile = newProfile()
let app
let browser
let chatId

after(async () => {
  await app?.screenshot('chat-more-last').catch(() => {})
  await app?.quit()
})

/** Every round on the page: its record id, question text and answer text (null: side not shown). */
const rounds = () =>
  browser.execute(() =>
    [...document.querySelectorAll('[data-testid="message-round"]')].map((row) => {
      const answer = row.querySelector('[data-testid="message-ai"] .tv-ai-item__bubble')
      return {
        id: Number(row.dataset.recordId),
        question: row.querySelector('[data-testid="message-user"]') ? row.querySelector('.tv-user-item__bubble')?.textContent.trim() ?? '' : null,
        answer: answer ? answer.textContent.trim() : null,
        failed: answer ? answer.classList.contains('is-error') : false,
      }
    }),
  )

const roundOf = async (question) => (await rounds()).find((r) => r.question === question)

/** Sends a question and waits until its round is on the page. */
async function ask(question) {
  await type(browser, 'chat-input', question)
  await click(browser, 'chat-send')
  await browser.waitUntil(async () => (await roundOf(question)) !== undefined, {
    timeout: 10000,
    timeoutMsg: `the question "${question}" did not appear`,
  })
}

/** Waits until the question's answer has text and no answer runs any more. */
async function answerDone(question) {
  await browser.waitUntil(
    async () => Boolean((await roundOf(question))?.answer) && !(await (await byTestId(browser, 'chat-stop')).isExisting()),
    { timeout: 30000, timeoutMsg: `the answer to "${question}" never ended` },
  )
}

/** Deletes the question ('user') or answer ('ai') side of a round through its "…" menu. */
async function deleteSide(recordId, side) {
  const menu = await browser.$(`[data-record-id="${recordId}"] [data-testid="message-${side}"] [data-testid="message-menu"]`)
  await menu.waitForDisplayed({ timeout: 10000 })
  await menu.moveTo()
  await menu.click()
  await answerConfirm(() => click(browser, 'menu-delete'))
  await browser.waitUntil(
    async () => {
      const round = (await rounds()).find((r) => r.id === recordId)
      return !round || round[side === 'user' ? 'question' : 'answer'] === null
    },
    { timeout: 10000, timeoutMsg: `the ${side} side of round ${recordId} is still shown` },
  )
}

const STOPPED = '第一帧之前就停下的问题'
const KEEP_ANSWER = '删掉提问只留回答'
const KEEP_QUESTION = '删掉回答只留提问'

test('a signed-in user starts a session from a preset', async () => {
  app = await launchApp({ profile })
  browser = app.browser
  await signUpFresh(browser)
  chatId = await startSessionFromPreset(browser)
})

test('stop before the first frame fails the answer with "canceled" and keeps the question', async () => {
  await ask(`/wait 15000 ${STOPPED}`)
  const stop = await byTestId(browser, 'chat-stop')
  await stop.waitForClickable({ timeout: 10000 })
  // Nothing has arrived yet: the answer shows only its waiting cursor.
  assert.equal((await roundOf(`/wait 15000 ${STOPPED}`)).answer, '')
  await stop.click()
  await browser.waitUntil(async () => (await roundOf(`/wait 15000 ${STOPPED}`))?.answer === 'canceled', {
    timeout: 10000,
    timeoutMsg: 'the stopped answer does not say "canceled"',
  })
  const round = await roundOf(`/wait 15000 ${STOPPED}`)
  assert.ok(round.failed, 'the stopped answer is not shown as failed')
  await answerDone(`/wait 15000 ${STOPPED}`)
  // The failed answer can be asked again, and the page takes new questions.
  assert.ok(await browser.$(`[data-record-id="${round.id}"] [data-testid="chat-regenerate"]`).isExisting())
  await ask(KEEP_ANSWER)
  await answerDone(KEEP_ANSWER)
  assert.match((await roundOf(KEEP_ANSWER)).answer, /离线模式/)
})

test('deleting one side of a round through the message menu keeps the other side', async () => {
  await ask(KEEP_QUESTION)
  await answerDone(KEEP_QUESTION)
  const keepAnswer = await roundOf(KEEP_ANSWER)
  const keepQuestion = await roundOf(KEEP_QUESTION)
  assert.match(keepQuestion.answer, /离线模式/)

  await deleteSide(keepAnswer.id, 'user')
  await deleteSide(keepQuestion.id, 'ai')

  const after = await rounds()
  assert.deepEqual(
    after.find((r) => r.id === keepAnswer.id),
    { ...keepAnswer, question: null },
    'deleting the question took more than the question',
  )
  assert.deepEqual(after.find((r) => r.id === keepQuestion.id), { ...keepQuestion, answer: null, failed: false })
  assert.equal((await roundOf(`/wait 15000 ${STOPPED}`))?.answer, 'canceled', 'another round changed')
})

test('the stopped answer and the deleted sides stay that way after a restart', async () => {
  const before = await rounds()
  await app.quit()
  app = await launchApp({ profile })
  browser = app.browser
  await go(browser, `#/chat/${chatId}`)
  // Answers show their source until the Markdown renderer has loaded.
  await browser.waitUntil(
    async () =>
      (await rounds()).some((r) => r.answer === 'canceled') &&
      (await browser.execute(() => !document.querySelector('[data-testid="message-ai"] .markdown-body--raw'))),
    { timeout: 15000, timeoutMsg: 'the session did not come back' },
  )
  // Rounds are read back in the order of their question time, which a
  // deleted question no longer has; compare them round by round.
  const byId = (list) => [...list].sort((a, b) => a.id - b.id)
  assert.deepEqual(byId(await rounds()), byId(before))
})
