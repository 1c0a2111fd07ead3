import { describe, expect, it, vi } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { createTestRouter } from '@/core/testing/router'
import { setWindowWidth } from '@/core/testing/viewport'
import { getToken, setToken } from '@/core/service/token'
import { readUserInfo } from '@/core/storage/keys'
import { useModalStore } from '@/core/stores/modal'
import { showLoading } from '@/core/ui/toast'
import { afterSignIn } from './followUps'
import { LOGIN_RELOAD_DELAY_MS, useMainStore } from './store'
import { signedInAnswer, toastTexts, useAccountTestEnv } from './testing'

vi.mock('@/chat/store', () => import('@/core/account/testing').then((m) => m.chatStoreModule()))

const env = useAccountTestEnv()

describe('signin', () => {
  it('changes nothing for an answer without access_token', () => {
    const main = useMainStore()
    main.signin({ uid: 9, nickname: '无令牌' })
    expect(getToken()).toBe('')
    expect(localStorage.getItem('userInfo')).toBeNull()
    expect(main.userInfo).toEqual({})
  })

  it('stores the token apart from the record and runs the sign-in follow-ups', () => {
    const followUp = vi.fn()
    const remove = afterSignIn(followUp)
    const main = useMainStore()
    main.signin(signedInAnswer({ extra: { kept: true } }))
    remove()
    expect(getToken()).toBe('tok-7')
    expect(main.userInfo).not.toHaveProperty('access_token')
    expect(main.userInfo).toMatchObject({ uid: 7, nickname: '小明', extra: { kept: true } })
    expect(readUserInfo()).toEqual(main.userInfo)
    expect(followUp).toHaveBeenCalledTimes(1)
  })

  it('a failing follow-up does not undo the sign-in', () => {
    const remove = afterSignIn(() => {
      throw new Error('painting broke')
    })
    useMainStore().signin(signedInAnswer())
    remove()
    expect(getToken()).toBe('tok-7')
    expect(useMainStore().userInfo.uid).toBe(7)
  })
})

describe('waitUserInfo', () => {
  it('waits while the user is undecided, then answers', async () => {
    const main = useMainStore()
    let answer: boolean | undefined
    void main.waitUserInfo().then((value) => (answer = value))
    await flushPromises()
    expect(answer).toBeUndefined()
    main.setUserInfo({ uid: 0 })
    await flushPromises()
    expect(answer).toBe(false)
    main.setUserInfo({ uid: 5 })
    expect(await main.waitUserInfo()).toBe(true)
  })
})

describe('invitationCopiedText', () => {
  it('is empty without an invitation code', () => {
    const main = useMainStore()
    main.setUserInfo({ uid: 7 })
    expect(main.invitationCopiedText).toBe('')
  })

  it('is the invitation text ending with the code', () => {
    vi.stubEnv('VITE_DOWNLOAD_URL', 'ignored: read at start')
    const main = useMainStore()
    main.setUserInfo({ uid: 7, invitation_code: '654321' })
    const lines = main.invitationCopiedText.split('\n')
    expect(lines[0]).toBe('我正在使用Tinuvo，邀请您一起使用人工智能GPT 4.0、Claude AI、百度文心一言等AI。')
    expect(lines[1]).toBe('')
    expect(lines[2]).toMatch(/^下载地址：\S+/)
    expect(lines[3]).toBe('')
    expect(lines[4]).toBe('下载安装，填写我的邀请码：654321')
  })
})

describe('showing the sign-in', () => {
  it.each([
    [767, 'login', false],
    [768, 'home', true],
  ])('at %i px ends on route %s (modal: %s)', async (width, routeName, modal) => {
    setWindowWidth(width)
    const router = await createTestRouter('/')
    useMainStore().showLoginModal()
    // The sign-in page loads on first use.
    await vi.waitFor(() => expect(router.currentRoute.value.name).toBe(routeName), { timeout: 5000 })
    expect(useMainStore().loginModalShow).toBe(modal)
  })

  it('first closes every dialog and loading toast', async () => {
    await createTestRouter('/')
    const closed = vi.fn()
    useModalStore().showModal(closed)
    showLoading('登录中...')
    useMainStore().showLoginModal()
    expect(closed).toHaveBeenCalled()
    expect(toastTexts()).toEqual([])
  })

  it.each(['showBindEmailModal', 'showBindPhoneModal'] as const)(
    '%s asks a visitor to sign in and opens for a user',
    async (action) => {
      await createTestRouter('/')
      const main = useMainStore()
      const flag = action === 'showBindEmailModal' ? 'emailModalShow' : 'phoneModalShow'
      main.setUserInfo({ uid: 0 })
      main[action]()
      expect([main.loginModalShow, main[flag]]).toEqual([true, false])
      main.loginModalShow = false
      main.setUserInfo({ uid: 3 })
      main[action]()
      expect([main.loginModalShow, main[flag]]).toEqual([false, true])
    },
  )
})

describe('signing out', () => {
  it('signout drops the token, keeps the page and opens the sign-in', async () => {
    await createTestRouter('/')
    const main = useMainStore()
    main.signin(signedInAnswer())
    main.signout()
    expect(getToken()).toBe('')
    expect(main.loginModalShow).toBe(true)
    expect(env.reloads.atRoot).not.toHaveBeenCalled()
  })

  it('logout drops the token and the stored user, then reloads at the root', () => {
    const main = useMainStore()
    main.signin(signedInAnswer())
    main.logout()
    expect(getToken()).toBe('')
    expect(localStorage.getItem('userInfo')).toBeNull()
    expect(env.reloads.atRoot).toHaveBeenCalledTimes(1)
  })
})

describe('loginSuccess', () => {
  it('signs in, says so, goes home and reloads at the root', async () => {
    setToken('')
    const router = await createTestRouter('/creation')
    vi.useFakeTimers({ toFake: ['setTimeout'] })
    useMainStore().loginModalShow = true
    await useMainStore().loginSuccess(signedInAnswer() as never)
    expect(useMainStore().loginModalShow).toBe(false)
    expect(getToken()).toBe('tok-7')
    expect(toastTexts()).toContain('登录成功')
    expect(router.currentRoute.value.name).toBe('home')
    expect(env.reloads.atRoot).not.toHaveBeenCalled()
    vi.advanceTimersByTime(LOGIN_RELOAD_DELAY_MS)
    expect(env.reloads.atRoot).toHaveBeenCalledTimes(1)
  })
})
