// Signing in, the profile and what survives a restart, on the real app
// against the stand-in service.
import { test, after } from 'node:test'
import assert from 'node:assert/strict'
import { launchApp, newProfile, waitForHash } from '../lib/app.mjs'
import {
  byTestId, click, type, go, waitForText, skipTour, freshPhone, signInWithPhone, expectReload, headerMenu,
} from '../lib/ui.mjs'

const profile = newProfile()
const phone = freshPhone()
let app

after(async () => {
  await app?.screenshot('account-last').catch(() => {})
  await app?.quit()
})

async function ready(browser) {
  await browser.waitUntil(async () => (await browser.$('#app').getHTML()).length > 100, { timeout: 15000 })
  await skipTour(browser)
}

async function headerName(browser) {
  const name = await byTestId(browser, 'header-nickname')
  await name.waitForExist({ timeout: 10000 })
  return (await browser.execute((el) => el.textContent, name)).trim()
}

test('phone sign-in with the code from the outbox shows "登录成功" and reloads signed in', async () => {
  app = await launchApp({ profile })
  const { browser } = app
  await ready(browser)
  await go(browser, '#/user/profile')
  await (await byTestId(browser, 'login-modal')).waitForDisplayed({ timeout: 10000 })
  await expectReload(browser, async () => {
    await signInWithPhone(browser, phone)
    await waitForText(browser, '登录成功')
  })
  // A new user is a first-time user: the guided tour greets them again.
  await skipTour(browser)
  await go(browser, '#/user/profile')
  await (await byTestId(browser, 'profile-page')).waitForDisplayed({ timeout: 15000 })
  assert.notEqual(await headerName(browser), 'Tinuvo')
})

test('a nickname change is saved and shown', async () => {
  const { browser } = app
  await go(browser, '#/user/profile')
  await type(browser, 'profile-nickname', '端到端测试')
  await click(browser, 'profile-save')
  await browser.waitUntil(async () => (await headerName(browser)) === '端到端测试', {
    timeout: 10000,
    timeoutMsg: 'the header never showed the new nickname',
  })
})

test('the sign-in survives a restart', async () => {
  await app.quit()
  app = await launchApp({ profile })
  const { browser } = app
  await browser.waitUntil(async () => (await headerName(browser)) === '端到端测试', {
    timeout: 15000,
    timeoutMsg: 'the restarted app did not know the user',
  })
})

test('below 768 px sign-in is the login route; at 768 px it is the dialog', async () => {
  const { browser } = app
  await headerMenu(browser, 'logout')
  await browser.waitUntil(async () => (await headerName(browser)) === 'Tinuvo', { timeout: 15000 })

  await browser.setWindowSize(767, 856)
  await go(browser, '#/')
  await go(browser, '#/user/profile')
  await waitForHash(browser, /^#\/login/)

  // Widening leaves the login page for home on its own (a reload into the
  // wide frame); wait for that before asking again.
  await browser.setWindowSize(768, 856)
  await waitForHash(browser, /^#\/$/, 15000)
  await browser.waitUntil(async () => (await browser.$('#app').getHTML()).length > 100, { timeout: 15000 })
  await go(browser, '#/user/profile')
  await (await byTestId(browser, 'login-modal')).waitForDisplayed({ timeout: 10000 })
  assert.doesNotMatch(await browser.execute(() => location.hash), /^#\/login/)
  await browser.setWindowSize(1300, 856)
})
