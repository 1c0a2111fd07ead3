// The avatar, e-mail binding and inviting, on the real app against the
// stand-in service.
import { test, after } from 'node:test'
import assert from 'node:assert/strict'
import { mkdtempSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import path from 'node:path'
import { launchApp, newProfile, serviceOrigin } from '../lib/app.mjs'
import {
  byTestId, click, type, go, waitForText, skipTour, freshPhone, signInWithPhone, expectReload,
  headerMenu, outboxCode, newOutboxCode, textOf,
} from '../lib/ui.mjs'

// A 1×1 PNG: the service tells pictures by their first bytes, so it must be real.
const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==',
  'base64',
)

const profile = newProfile()
const inviterPhone = freshPhone()
let app, inviterSignedUpAt, inviterName, inviterCode, inviteeName

after(async () => {
  await app?.screenshot('account-more-last').catch(() => {})
  await app?.quit()
})

const headerName = (browser) => textOf(browser, 'header-nickname')

async function signOut(browser) {
  await headerMenu(browser, 'logout')
  await browser.waitUntil(async () => (await headerName(browser)) === 'Tinuvo', {
    timeout: 15000,
    timeoutMsg: 'the header still showed a user after log-out',
  })
}

/** Opens a page that needs a user and signs in through the dialog it brings up. */
async function signInAt(browser, hash, signIn) {
  await go(browser, hash)
  await (await byTestId(browser, 'login-modal')).waitForDisplayed({ timeout: 10000 })
  await expectReload(browser, async () => {
    await signIn()
    await waitForText(browser, '登录成功')
  })
  await skipTour(browser)
}

async function inputValue(browser, id) {
  const el = await byTestId(browser, id)
  return (await el.isExisting()) ? el.getValue() : ''
}

test("the inviter signs up and has a 6-digit invitation code", async () => {
  app = await launchApp({ profile })
  const { browser } = app
  await browser.waitUntil(async () => (await browser.$('#app').getHTML()).length > 100, { timeout: 15000 })
  await skipTour(browser)
  inviterSignedUpAt = Date.now()
  await signInAt(browser, '#/user/invitation', () => signInWithPhone(browser, inviterPhone))
  inviterName = await headerName(browser)
  await go(browser, '#/user/invitation')
  await browser.waitUntil(async () => /^\d{6}$/.test((inviterCode = await inputValue(browser, 'my-invitation-code'))), {
    timeout: 10000,
    timeoutMsg: 'the invitation page never showed a 6-digit code',
  })
  await signOut(browser)
  // The invitee, a new user, is who the next tests act as.
  await signInAt(browser, '#/user/profile', () => signInWithPhone(browser, freshPhone()))
  inviteeName = await headerName(browser)
  assert.notEqual(inviteeName, 'Tinuvo')
})

test('an uploaded avatar is stored by the service and shown from there', async () => {
  const { browser } = app
  const file = path.join(mkdtempSync(path.join(tmpdir(), 'tinuvo-e2e-avatar-')), 'avatar.png')
  writeFileSync(file, PNG)
  await go(browser, '#/user/profile')
  await (await byTestId(browser, 'profile-page')).waitForDisplayed({ timeout: 15000 })
  await (await byTestId(browser, 'profile-avatar-input')).addValue(file)

  let shown
  await browser.waitUntil(
    async () => {
      shown = await browser.execute(() => {
        const img = document.querySelector('[data-testid="profile-avatar"] img')
        return img ? { src: img.src, loaded: img.complete && img.naturalWidth > 0 } : null
      })
      return shown?.loaded === true
    },
    { timeout: 15000, timeoutMsg: 'the uploaded avatar never loaded' },
  )
  assert.match(shown.src, new RegExp(`^${serviceOrigin}/objects/avatar/[0-9a-f]{32}\\.png$`))
  const res = await fetch(shown.src)
  assert.equal(res.headers.get('content-type'), 'image/png')
  assert.deepEqual(Buffer.from(await res.arrayBuffer()), PNG)
})

test('an e-mail address is bound with the code sent to it; the sign-in phone shows as bound', async () => {
  const { browser } = app
  // A phone sign-in binds its number: only the e-mail is left to bind.
  const cases = [{ kind: 'email', to: `e2e-${Date.now()}@example.com` }]
  await go(browser, '#/user/bind')
  await (await byTestId(browser, 'bind-page')).waitForDisplayed({ timeout: 15000 })
  for (const { kind, to } of cases) {
    await click(browser, `open-bind-${kind}`)
    await type(browser, `bind-${kind}-input`, to)
    await click(browser, `bind-${kind}-send`)
    await type(browser, `bind-${kind}-code`, await outboxCode(to))
    await click(browser, `bind-${kind}-submit`)
    await browser.waitUntil(async () => (await inputValue(browser, `bound-${kind}`)) === to, {
      timeout: 10000,
      timeoutMsg: `the bind page never showed the bound ${kind} ${to}`,
    })
  }
  assert.match(await inputValue(browser, 'bound-phone'), /^1\d{10}$/)
})

test("the invitee binds the inviter's code and shows up in the inviter's list", async () => {
  const { browser } = app
  await go(browser, '#/user/bind')
  await type(browser, 'inviter-code', inviterCode)
  await click(browser, 'inviter-submit')
  await (await byTestId(browser, 'invitation-binded')).waitForDisplayed({ timeout: 10000 })
  assert.equal(await textOf(browser, 'inviter-nickname'), inviterName)
  await signOut(browser)

  // The service lets a number ask for a new code only once a minute.
  const wait = inviterSignedUpAt + 61000 - Date.now()
  if (wait > 0) await new Promise((r) => setTimeout(r, wait))
  const usedCode = await outboxCode(inviterPhone)
  await signInAt(browser, '#/user/invitation', async () => {
    if (!(await (await byTestId(browser, 'login-phone')).isDisplayed())) await click(browser, 'login-way-phone')
    await type(browser, 'login-phone', inviterPhone)
    const agree = await byTestId(browser, 'login-agree')
    if (!(await agree.isSelected())) await agree.click()
    await click(browser, 'login-send-code')
    await type(browser, 'login-code', await newOutboxCode(inviterPhone, usedCode))
    await click(browser, 'login-submit')
  })
  await go(browser, '#/user/invitation')
  await browser.waitUntil(async () => (await textOf(browser, 'invitation-list')).includes(inviteeName), {
    timeout: 10000,
    timeoutMsg: `the inviter's list never showed ${inviteeName}`,
  })
})
