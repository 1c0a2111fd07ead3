import { describe, expect, it, vi } from 'vitest'
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { setToken } from '@/core/service/token'
import { useMainStore } from '../store'
import { sendJson, signedInAnswer, toastTexts, useAccountTestEnv } from '../testing'
import ModalBindEmail from './ModalBindEmail.vue'
import ModalBindPhone from './ModalBindPhone.vue'

vi.mock('@/chat/store', () => import('@/core/account/testing').then((m) => m.chatStoreModule()))

const env = useAccountTestEnv()
const byId = (id: string) => {
  const element = document.querySelector<HTMLElement>(`[data-testid="${id}"]`)
  if (!element) throw new Error(`no ${id}`)
  return element
}
async function type(id: string, value: string) {
  const input = byId(id) as HTMLInputElement
  input.value = value
  input.dispatchEvent(new Event('input'))
  await flushPromises()
}
async function click(id: string) {
  byId(id).closest('form')!.dispatchEvent(new Event('submit'))
  await flushPromises()
}

const cases = [
  {
    name: 'phone',
    component: ModalBindPhone,
    flag: 'phoneModalShow',
    id: 'bind-phone',
    value: '13800138000',
    invalid: '12800138000',
    codePath: '/account/get_signin_code',
    bindPath: '/account/mobile/bind',
    sentLine: '已向 13800138000 发送了验证短信',
    bound: { mobile: '13800138000' },
  },
  {
    name: 'e-mail',
    component: ModalBindEmail,
    flag: 'emailModalShow',
    id: 'bind-email',
    value: 'me@example.com',
    invalid: 'me@example',
    codePath: '/tinuvo/edumail',
    bindPath: '/tinuvo/bind_email',
    sentLine: '已向 me@example.com 发送了验证邮件',
    bound: { email: 'me@example.com' },
  },
] as const

function open(flag: (typeof cases)[number]['flag'], component: unknown): VueWrapper {
  setToken('tok-7')
  const main = useMainStore()
  main.setUserInfo({ uid: 7 })
  main[flag] = true
  return mount(component as never, { attachTo: document.body, global: { plugins: [env.pinia] } }) as VueWrapper
}

describe.each(cases)('binding dialog: $name', (c) => {
  it('sends a code, binds with it, refreshes the profile and closes', async () => {
    env.server.route(c.codePath, (_q, res) => sendJson(res, { ret: 0 }))
    env.server.route(c.bindPath, (_q, res) => sendJson(res, {}))
    env.server.route('/tinuvo/me', (_q, res) => sendJson(res, signedInAnswer(c.bound)))
    open(c.flag, c.component)
    await flushPromises()
    await type(`${c.id}-input`, c.invalid)
    expect(byId(`${c.id}-send`).hasAttribute('disabled')).toBe(true)
    await type(`${c.id}-input`, c.value)
    expect(byId(`${c.id}-send`).hasAttribute('disabled')).toBe(false)
    await click(`${c.id}-send`)
    await vi.waitFor(() => expect(document.body.textContent).toContain(c.sentLine))
    expect(byId(`${c.id}-resend`).textContent?.trim()).toBe('重新发送（60）')
    expect(byId(`${c.id}-submit`).hasAttribute('disabled')).toBe(true)

    await type(`${c.id}-code`, '1234')
    await click(`${c.id}-submit`)
    await vi.waitFor(() => expect(toastTexts()).toEqual(['绑定成功']))
    const key = c.name === 'phone' ? 'mobile' : 'email'
    expect(JSON.parse(env.requests(c.bindPath)[0].body)).toEqual({ [key]: c.value, code: '1234' })
    expect(useMainStore()[c.flag]).toBe(false)
    await vi.waitFor(() => expect(useMainStore().userInfo).toMatchObject(c.bound))
  })

  it('keeps the form as it was after a refused code or binding', async () => {
    env.server.route(c.codePath, (_q, res) => sendJson(res, { ret: 42900, msg: '请求过于频繁' }))
    open(c.flag, c.component)
    await flushPromises()
    await type(`${c.id}-input`, c.value)
    await click(`${c.id}-send`)
    await vi.waitFor(() => expect(toastTexts()).toEqual(['请求过于频繁']))
    expect(document.querySelector(`[data-testid="${c.id}-code"]`)).toBeNull()

    env.server.route(c.codePath, (_q, res) => sendJson(res, { ret: 0 }))
    env.server.route(c.bindPath, (_q, res) => sendJson(res, { ret: 40001 }))
    await click(`${c.id}-send`)
    await vi.waitFor(() => byId(`${c.id}-code`))
    await type(`${c.id}-code`, '0000')
    await click(`${c.id}-submit`)
    await vi.waitFor(() => expect(toastTexts()).toContain('绑定失败'))
    expect(useMainStore()[c.flag]).toBe(true)
    expect((byId(`${c.id}-code`) as HTMLInputElement).value).toBe('0000')
  })

  it('closing empties the form and returns to the first step', async () => {
    env.server.route(c.codePath, (_q, res) => sendJson(res, { ret: 0 }))
    open(c.flag, c.component)
    await flushPromises()
    await type(`${c.id}-input`, c.value)
    await click(`${c.id}-send`)
    await vi.waitFor(() => byId(`${c.id}-code`))
    useMainStore()[c.flag] = false
    await flushPromises()
    useMainStore()[c.flag] = true
    await flushPromises()
    expect((byId(`${c.id}-input`) as HTMLInputElement).value).toBe('')
    // The countdown went with it: a new code can be asked for at once.
    await type(`${c.id}-input`, c.value)
    expect(byId(`${c.id}-send`).hasAttribute('disabled')).toBe(false)
  })
})
