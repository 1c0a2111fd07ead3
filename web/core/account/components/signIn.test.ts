import { describe, expect, it, vi } from 'vitest'
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { getToken } from '@/core/service/token'
import { createTestRouter } from '@/core/testing/router'
import { sendJson, signedInAnswer, toastTexts, useAccountTestEnv } from '../testing'
import { qrPageAddress } from '../composables/signInFlows'
import LoginPhone from './LoginPhone.vue'
import LoginQR from './LoginQR.vue'
import LoginWay from './LoginWay.vue'

vi.mock('@/chat/store', () => import('@/core/account/testing').then((m) => m.chatStoreModule()))

const env = useAccountTestEnv()
const QR_ORIGIN = new URL(import.meta.env.VITE_QR_LOGIN_URL).origin

async function mountWith<T>(component: T, props: Record<string, unknown> = {}) {
  const router = await createTestRouter('/creation')
  const wrapper = mount(component as never, { props: props as never, attachTo: document.body, global: { plugins: [env.pinia, router] } })
  return { wrapper: wrapper as VueWrapper, router }
}

function serveSignIn() {
  env.server.route('/account/get_signin_code', (_q, res) => sendJson(res, { ret: 0 }))
  env.server.route('/account/signin', (_q, res, body) => {
    const { code } = JSON.parse(body)
    sendJson(res, code === '1234' ? signedInAnswer() : { ret: 40002, msg: '验证码错误' })
  })
}

const byId = (wrapper: VueWrapper, id: string) => wrapper.get(`[data-testid="${id}"]`)

describe('LoginPhone', () => {
  it('refuses to send a code before the agreements are accepted', async () => {
    serveSignIn()
    const { wrapper } = await mountWith(LoginPhone)
    await byId(wrapper, 'login-phone').setValue('13800138000')
    await byId(wrapper, 'login-send-code').trigger('click')
    await flushPromises()
    expect(toastTexts()).toContain('请阅读并同意用户使用协议和隐私保护政策')
    expect(env.requests('/account/get_signin_code')).toHaveLength(0)
  })

  it('enables the code button only for a valid number', async () => {
    const { wrapper } = await mountWith(LoginPhone, { agreed: true })
    const button = byId(wrapper, 'login-send-code')
    for (const [number, disabled] of [['12800138000', true], ['1380013800', true], ['13800138000', false]] as const) {
      await byId(wrapper, 'login-phone').setValue(number)
      expect(button.attributes('disabled') !== undefined).toBe(disabled)
    }
  })

  it('sends the code, counts down on the button, and signs in with the code', async () => {
    serveSignIn()
    const { wrapper, router } = await mountWith(LoginPhone, { agreed: true })
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] })
    await byId(wrapper, 'login-phone').setValue('13800138000')
    await byId(wrapper, 'login-send-code').trigger('click')
    await vi.waitFor(() => expect(byId(wrapper, 'login-send-code').text()).toBe('重新发送（60）'))
    expect(env.requests('/account/get_signin_code')[0].query.get('mobile')).toBe('13800138000')
    expect(document.activeElement).toBe(byId(wrapper, 'login-code').element)

    // A second click during the countdown sends nothing.
    await byId(wrapper, 'login-send-code').trigger('click')
    vi.advanceTimersByTime(1000)
    await flushPromises()
    expect(byId(wrapper, 'login-send-code').text()).toBe('重新发送（59）')
    expect(env.requests('/account/get_signin_code')).toHaveLength(1)

    expect(byId(wrapper, 'login-submit').attributes('disabled')).toBeDefined()
    await byId(wrapper, 'login-code').setValue('9999')
    await byId(wrapper, 'login-submit').trigger('submit')
    await vi.waitFor(() => expect(toastTexts()).toContain('验证码错误'))
    expect(getToken()).toBe('')

    await byId(wrapper, 'login-code').setValue('1234')
    await byId(wrapper, 'login-submit').trigger('submit')
    await vi.waitFor(() => expect(toastTexts()).toContain('登录成功'))
    expect(JSON.parse(env.requests('/account/signin')[1].body)).toEqual({ mobile: '13800138000', code: '1234' })
    expect(getToken()).toBe('tok-7')
    await vi.waitFor(() => expect(router.currentRoute.value.name).toBe('home'), { timeout: 5000 })
  })

  it('reports a refused code request and starts no countdown', async () => {
    env.server.route('/account/get_signin_code', (_q, res) => sendJson(res, { ret: 42900, msg: '请求过于频繁' }))
    const { wrapper } = await mountWith(LoginPhone, { agreed: true })
    await byId(wrapper, 'login-phone').setValue('13800138000')
    await byId(wrapper, 'login-send-code').trigger('click')
    await vi.waitFor(() => expect(toastTexts()).toContain('请求过于频繁'))
    expect(byId(wrapper, 'login-send-code').text()).toBe('发送验证码')
    expect(byId(wrapper, 'login-send-code').attributes('disabled')).toBeUndefined()
  })
})

describe('LoginQR', () => {
  function post(data: unknown, origin: string) {
    window.dispatchEvent(new MessageEvent('message', { data, origin }))
  }

  it('embeds the QR page with this page as the origin it may answer to', async () => {
    const { wrapper } = await mountWith(LoginQR)
    const src = byId(wrapper, 'login-qr').attributes('src')!
    expect(new URL(src).searchParams.get('origin')).toBe(window.location.origin)
    expect(qrPageAddress('https://v.example/qr?x=1', 'tinuvo-app://localhost')).toBe(
      'https://v.example/qr?x=1&origin=tinuvo-app%3A%2F%2Flocalhost',
    )
  })

  it('ignores messages from any other origin, even with a code', async () => {
    env.server.route('/tinuvo/weixin/login', (_q, res) => sendJson(res, signedInAnswer()))
    await mountWith(LoginQR)
    post({ code: 'c1' }, 'https://evil.example')
    post({ code: 'c1' }, '')
    await flushPromises()
    expect(env.requests('/tinuvo/weixin/login')).toHaveLength(0)
    expect(toastTexts()).toEqual([])
    expect(getToken()).toBe('')
  })

  it.each([
    ['a message without a code', { state: 'x' }, null, '登录失败'],
    ['a refused code', { code: 'old' }, { ret: 40003, msg: '登录码无效或已过期，请重新扫码' }, '登录码无效或已过期，请重新扫码'],
    ['an answer without a token', { code: 'c2' }, { uid: 3 }, '登录失败'],
  ])('reports %s', async (_name, data, answer, toast) => {
    env.server.route('/tinuvo/weixin/login', (_q, res) => sendJson(res, answer))
    await mountWith(LoginQR)
    post(data, QR_ORIGIN)
    await vi.waitFor(() => expect(toastTexts()).toContain(toast))
    expect(getToken()).toBe('')
  })

  it('exchanges the posted code and signs in', async () => {
    env.server.route('/tinuvo/weixin/login', (_q, res) => sendJson(res, signedInAnswer()))
    await mountWith(LoginQR)
    post({ code: 'c3' }, QR_ORIGIN)
    await vi.waitFor(() => expect(toastTexts()).toContain('登录成功'))
    expect(env.requests('/tinuvo/weixin/login')[0].query.get('code')).toBe('c3')
    expect(getToken()).toBe('tok-7')
  })

  it('stops listening when it goes away', async () => {
    const { wrapper } = await mountWith(LoginQR)
    wrapper.unmount()
    post({}, QR_ORIGIN)
    await flushPromises()
    expect(toastTexts()).toEqual([])
  })

  it('reloads the QR page on "刷新二维码" only once it has loaded', async () => {
    const { wrapper } = await mountWith(LoginQR)
    const frame = () => byId(wrapper, 'login-qr').element
    const first = frame()
    await wrapper.get('.tv-login-qr__refresh').trigger('click')
    expect(frame()).toBe(first)
    await byId(wrapper, 'login-qr').trigger('load')
    await wrapper.get('.tv-login-qr__refresh').trigger('click')
    expect(frame()).not.toBe(first)
  })
})

describe('LoginWay', () => {
  it('starts with the QR code and keeps the agreement while switching ways', async () => {
    const { wrapper } = await mountWith(LoginWay)
    expect(wrapper.find('[data-testid="login-qr"]').exists()).toBe(true)
    await byId(wrapper, 'login-way-phone').trigger('click')
    expect(byId(wrapper, 'login-agree').element).toHaveProperty('checked', false)
    await byId(wrapper, 'login-agree').setValue(true)
    await byId(wrapper, 'login-way-qr').trigger('click')
    expect(wrapper.find('[data-testid="login-phone"]').exists()).toBe(false)
    await byId(wrapper, 'login-way-phone').trigger('click')
    expect(byId(wrapper, 'login-agree').element).toHaveProperty('checked', true)
    expect(wrapper.text()).toContain('其他登录方式')
  })
})
