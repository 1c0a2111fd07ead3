import { describe, expect, it, vi } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { decideUser, restoreSignIn } from '@/core/boot'
import { useChatStore } from '@/chat/store'
import { getToken, setToken } from '@/core/service/token'
import { useProfile } from './composables/useProfile'
import { useMainStore } from './store'
import { sendJson, signedInAnswer, toastTexts, useAccountTestEnv } from './testing'

vi.mock('@/chat/store', () => import('@/core/account/testing').then((m) => m.chatStoreModule()))

const env = useAccountTestEnv()

/** The boot's steps 2 and 3, as after a start of the app. */
function startApp(): void {
  decideUser(restoreSignIn())
}

/** A new page: every store starts empty; storage stays. */
function restart(): void {
  setActivePinia(createPinia())
}

describe('deciding who is signed in at start', () => {
  it('a visitor: waitUserInfo called before the boot waits, then answers false', async () => {
    const main = useMainStore()
    let answer: boolean | undefined
    void main.waitUserInfo().then((value) => (answer = value))
    await flushPromises()
    expect(answer).toBeUndefined()
    startApp()
    await flushPromises()
    expect(answer).toBe(false)
    expect(main.userInfo.uid).toBe(0)
    expect(useChatStore().inited).toBe(true)
    expect(env.requests('/tinuvo/me')).toHaveLength(0)
  })

  it('a stored token: the silent profile query signs the user in with the new token', async () => {
    env.server.route('/tinuvo/me', (_q, res) => sendJson(res, signedInAnswer({ access_token: 'fresh' })))
    setToken('stored')
    startApp()
    expect(await useMainStore().waitUserInfo()).toBe(true)
    expect(env.requests('/tinuvo/me')[0].headers.authorization).toBe('stored')
    expect(getToken()).toBe('fresh')
    await vi.waitFor(() => expect(useChatStore().inited).toBe(true))
  })

  it('a stored token the service refuses: visitor, no message', async () => {
    env.server.route('/tinuvo/me', (_q, res) => sendJson(res, { ret: 40100, msg: '令牌无效' }))
    setToken('stale')
    startApp()
    expect(await useMainStore().waitUserInfo()).toBe(false)
    expect(toastTexts()).toEqual([])
  })

  it('the sign-in survives a restart', async () => {
    env.server.route('/tinuvo/me', (_q, res) => sendJson(res, signedInAnswer({ access_token: 'again' })))
    useMainStore().signin(signedInAnswer() as never)
    restart()
    startApp()
    // The stored record shows at once, before the service has answered.
    expect(useMainStore().userInfo).toMatchObject({ uid: 7, nickname: '小明' })
    expect(await useMainStore().waitUserInfo()).toBe(true)
    await vi.waitFor(() => expect(getToken()).toBe('again'))
    expect(useMainStore().userInfo).not.toHaveProperty('access_token')
  })

  it('after log-out the next start is a visitor', async () => {
    useMainStore().signin(signedInAnswer() as never)
    useMainStore().logout()
    restart()
    startApp()
    expect(await useMainStore().waitUserInfo()).toBe(false)
    expect(useMainStore().userInfo).toEqual({ uid: 0 })
  })
})

describe('queryProfile', () => {
  it('onlyQuery reports the outcome and leaves an undecided user undecided', async () => {
    env.server.route('/tinuvo/me', (_q, res) => sendJson(res, { ret: 500, msg: '忙' }))
    setToken('t')
    expect(await useProfile().queryProfile({ onlyQuery: true })).toBe(false)
    expect(useMainStore().userInfo.uid).toBeUndefined()
    expect(toastTexts()).toEqual([])
    expect(useChatStore().inited).toBe(false)

    env.server.route('/tinuvo/me', (_q, res) => sendJson(res, signedInAnswer()))
    expect(await useProfile().queryProfile({ onlyQuery: true })).toBe(true)
    expect(useMainStore().userInfo.uid).toBe(7)
  })

  it('a failure outside the boot says so and keeps a known user', async () => {
    env.server.route('/tinuvo/me', (_q, res) => sendJson(res, { ret: 500 }))
    setToken('t')
    useMainStore().setUserInfo({ uid: 7 })
    await useProfile().queryProfile()
    expect(toastTexts()).toEqual(['查询用户信息失败'])
    expect(useMainStore().userInfo.uid).toBe(7)
  })

  it('without a token sends nothing and treats the user as a visitor', async () => {
    await useProfile().queryProfile({ silent: true })
    expect(env.server.received).toHaveLength(0)
    expect(useMainStore().userInfo.uid).toBe(0)
  })
})
