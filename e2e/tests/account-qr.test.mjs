// QR sign-in through the page the service serves inside the sign-in dialog,
// then binding a phone number to that WeChat account, on the real app.
import { test, after } from 'node:test'
import assert from 'node:assert/strict'
import { launchApp, newProfile, serviceOrigin } from '../lib/app.mjs'
import {
  byTestId, click, type, go, waitForText, skipTour, freshPhone, outboxCode, expectReload, textOf,
} from '../lib/ui.mjs'

const profile = newProfile()
// The WeChat identity that "scans": a fresh one per run, so the account is new.
const wechatId = `e2e-${process.pid}-${Date.now()}`
let app

after(async () => {
  await app?.screenshot('account-qr-last').catch(() => {})
  await app?.quit()
})

/** The ticket of the QR code the framed sign-in page shows (what a phone would scan). */
async function shownTicket(browser) {
  const frame = await byTestId(browser, 'login-qr')
  await frame.waitForExist({ timeout: 15000 })
  let ticket = null
  await browser.waitUntil(
    async () => {
      await browser.switchToFrame(frame)
      try {
        ticket = await browser.execute(() => (typeof ticket === 'string' ? ticket : null))
      } finally {
        await browser.switchToParentFrame()
      }
      return Boolean(ticket)
    },
    { timeout: 15000, timeoutMsg: 'the framed QR sign-in page never loaded' },
  )
  return ticket
}

test('scanning the QR code in the sign-in dialog signs in and reloads signed in', async () => {
  app = await launchApp({ profile })
  const { browser } = app
  await browser.waitUntil(async () => (await browser.$('#app').getHTML()).length > 100, { timeout: 15000 })
  await skipTour(browser)
  await go(browser, '#/user/profile')
  await (await byTestId(browser, 'login-modal')).waitForDisplayed({ timeout: 10000 })

  const ticket = await shownTicket(browser)
  // The phone opens the confirmation address encoded in the QR code.
  const confirm = await fetch(`${serviceOrigin}/pages/qr-login/confirm?ticket=${ticket}&wx=${wechatId}`)
  assert.match(await confirm.text(), /已确认登录/)

  await expectReload(browser, () => waitForText(browser, '登录成功', 15000))
  await skipTour(browser)
  await browser.waitUntil(async () => (await textOf(browser, 'header-nickname')) === '微信用户', {
    timeout: 15000,
    timeoutMsg: 'the header never showed the WeChat user',
  })
})

test('the window itself never follows an address it may only frame', async () => {
  const { browser } = app
  const before = await browser.getUrl()
  await browser.execute((url) => {
    window.location.href = url
  }, `${serviceOrigin}/pages/qr-login`)
  await new Promise((resolve) => setTimeout(resolve, 1500))
  assert.equal(await browser.getUrl(), before)
  assert.ok(await byTestId(browser, 'header-nickname').then((el) => el.isExisting()))
})

test('the WeChat user binds a phone number with the code sent to it', async () => {
  const { browser } = app
  const phone = freshPhone()
  await go(browser, '#/user/bind')
  await (await byTestId(browser, 'bind-page')).waitForDisplayed({ timeout: 15000 })
  await click(browser, 'open-bind-phone')
  await type(browser, 'bind-phone-input', phone)
  await click(browser, 'bind-phone-send')
  await type(browser, 'bind-phone-code', await outboxCode(phone))
  await click(browser, 'bind-phone-submit')
  await browser.waitUntil(
    async () => (await browser.execute((el) => el.value, await byTestId(browser, 'bound-phone'))) === phone,
    { timeout: 10000, timeoutMsg: 'the bind page never showed the bound phone' },
  )

  // The binding is the service's, not only the page's: after a restart the
  // profile query still brings the number.
  await app.quit()
  app = await launchApp({ profile })
  await app.browser.waitUntil(async () => (await textOf(app.browser, 'header-nickname')) === '微信用户', {
    timeout: 15000,
    timeoutMsg: 'the restarted app did not know the user',
  })
  // The start-up opens the newest session once the list is loaded, which may
  // come after this navigation: ask for the bind page until it stays.
  await app.browser.waitUntil(
    async () => {
      if ((await app.browser.execute(() => location.hash)) !== '#/user/bind') await go(app.browser, '#/user/bind')
      const el = await byTestId(app.browser, 'bound-phone')
      return (await el.isExisting()) && (await app.browser.execute((e) => e.value, el)) === phone
    },
    { timeout: 15000, timeoutMsg: 'the restarted app did not show the bound phone' },
  )
})
