// Small page helpers shared by the end-to-end tests.
import { serviceOrigin, waitForHash } from './app.mjs'

export const byTestId = (browser, id) => browser.$(`[data-testid="${id}"]`)

export async function click(browser, id) {
  const el = await byTestId(browser, id)
  await el.waitForClickable({ timeout: 10000 })
  await el.click()
}

export async function type(browser, id, text) {
  const el = await byTestId(browser, id)
  await el.waitForDisplayed({ timeout: 10000 })
  await el.clearValue()
  await el.setValue(text)
}

export async function go(browser, hash) {
  await browser.execute((h) => {
    location.hash = h
  }, hash)
}

/** Waits for an element holding exactly this text (a toast, a title...). */
export async function waitForText(browser, text, timeout = 10000) {
  const el = await browser.$(`//*[normalize-space(text())="${text}"]`)
  await el.waitForExist({ timeout, timeoutMsg: `"${text}" never appeared` })
  return el
}

/** The latest message the stand-in service's development sender sent to `to`. */
export async function outboxCode(to) {
  for (let i = 0; i < 50; i++) {
    const res = await fetch(`${serviceOrigin}/dev/outbox?to=${encodeURIComponent(to)}`)
    if (res.ok) {
      const body = await res.json()
      if (body.code) return body.code
    }
    await new Promise((r) => setTimeout(r, 100))
  }
  throw new Error(`no message reached ${to}`)
}

/** Keeps the first-run guided tour out of the way of tests about other things. */
export async function skipTour(browser) {
  const skip = await byTestId(browser, 'tour-skip')
  try {
    await skip.waitForClickable({ timeout: 5000 })
    await skip.click()
  } catch {
    // no tour on this profile: it was finished or skipped before
  }
  await browser.execute(() => localStorage.setItem('beginner-guide', '1'))
}

/** A phone number no other test uses, so every run signs up a new user. */
export function freshPhone() {
  return `139${String(Date.now() % 1e8).padStart(8, '0')}`
}

/** Signs in through the phone form of the sign-in dialog or page. */
export async function signInWithPhone(browser, phone) {
  // The sign-in opens with an animation: decide which way shows only once it has settled.
  const phoneInput = await byTestId(browser, 'login-phone')
  const phoneWay = await byTestId(browser, 'login-way-phone')
  await browser.waitUntil(async () => (await phoneInput.isDisplayed()) || (await phoneWay.isClickable()), {
    timeout: 10000,
    timeoutMsg: 'the sign-in never showed',
  })
  if (!(await phoneInput.isDisplayed())) await click(browser, 'login-way-phone')
  await type(browser, 'login-phone', phone)
  const agree = await byTestId(browser, 'login-agree')
  if (!(await agree.isSelected())) await agree.click()
  await click(browser, 'login-send-code')
  await type(browser, 'login-code', await outboxCode(phone))
  await click(browser, 'login-submit')
}

/** Signs a new phone user up from wherever the page is; it reloads signed in, the tour skipped. */
export async function signUpFresh(browser) {
  await skipTour(browser)
  await go(browser, '#/user/profile')
  await (await byTestId(browser, 'login-modal')).waitForDisplayed({ timeout: 10000 })
  await expectReload(browser, async () => {
    await signInWithPhone(browser, freshPhone())
    await waitForText(browser, '登录成功')
  })
  await skipTour(browser)
}

/** Opens a new session with the first preset offered; returns the session's id. */
export async function startSessionFromPreset(browser) {
  await go(browser, '#/chat/new')
  const options = () => browser.$$('[data-testid="new-preset-option"]')
  await browser.waitUntil(async () => (await options()).length > 0, { timeout: 15000, timeoutMsg: 'no presets offered' })
  await (await options())[0].click()
  await click(browser, 'new-start')
  await waitForHash(browser, /^#\/chat\/\d+$/)
  return Number(/^#\/chat\/(\d+)/.exec(await browser.execute(() => location.hash))[1])
}

/** Runs `action`, which reloads the page, and waits until the new page is up. */
export async function expectReload(browser, action) {
  await browser.execute(() => {
    window.__beforeReload = true
  })
  await action()
  await browser.waitUntil(async () => !(await browser.execute(() => window.__beforeReload === true)), {
    timeout: 15000,
    timeoutMsg: 'the page did not reload',
  })
  await browser.waitUntil(async () => (await browser.$('#app').getHTML()).length > 100, { timeout: 15000 })
}

/** Opens the header account menu (it shows on hover) and picks an item. */
export async function headerMenu(browser, id) {
  await (await byTestId(browser, 'header-account')).moveTo()
  await click(browser, id)
}

/** The text content of an element, trimmed. */
export async function textOf(browser, id) {
  const el = await byTestId(browser, id)
  await el.waitForExist({ timeout: 10000 })
  return (await browser.execute((node) => node.textContent, el)).trim()
}

/**
 * The code of a message to `to` newer than the one holding `previousCode`:
 * a returning user's number still has the old, used code in the outbox.
 */
export async function newOutboxCode(to, previousCode) {
  for (let i = 0; i < 50; i++) {
    const code = await outboxCode(to)
    if (code !== previousCode) return code
    await new Promise((r) => setTimeout(r, 100))
  }
  throw new Error(`no new message reached ${to}`)
}
