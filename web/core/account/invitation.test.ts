import { describe, expect, it, vi } from 'vitest'
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { setToken } from '@/core/service/token'
import { createTestRouter } from '@/core/testing/router'
import { setWindowWidth } from '@/core/testing/viewport'
import CodeDigits from './components/CodeDigits.vue'
import InvitationCode from './components/InvitationCode.vue'
import { invitationLink, useShare } from './composables/useShare'
import BindPage from './pages/Bind.vue'
import InvitationPage from './pages/Invitation.vue'
import InviterBindPage from './pages/invitation/Bind.vue'
import { useMainStore } from './store'
import { sendJson, signedInAnswer, toastTexts, useAccountTestEnv } from './testing'

vi.mock('@/chat/store', () => import('@/core/account/testing').then((m) => m.chatStoreModule()))

const env = useAccountTestEnv()
const byId = (wrapper: VueWrapper, id: string) => wrapper.get(`[data-testid="${id}"]`)

async function mountPage(component: unknown, path: string) {
  const router = await createTestRouter(path)
  const wrapper = mount(component as never, { attachTo: document.body, global: { plugins: [env.pinia, router] } })
  await flushPromises()
  return { wrapper: wrapper as VueWrapper, router }
}

function signedInUser(fields: Record<string, unknown> = {}) {
  setToken('tok-7')
  useMainStore().setUserInfo({ uid: 7, nickname: '小明', ...fields })
}

describe('invitation link', () => {
  it('is empty without an invitation code, and "复制" is disabled', async () => {
    signedInUser()
    expect(useShare().shareLink.value).toBe('')
    const wrapper = mount(InvitationCode, { global: { plugins: [env.pinia] } })
    expect(byId(wrapper, 'invitation-copy').attributes('disabled')).toBeDefined()
  })

  it('carries the code and the encoded avatar', () => {
    expect(invitationLink('123456', 'https://a.example/x y.png?s=1', 'https://v.example/invite')).toBe(
      'https://v.example/invite?code=123456&avatar=https%3A%2F%2Fa.example%2Fx%20y.png%3Fs%3D1',
    )
    expect(invitationLink('123456', undefined, 'https://v.example/invite?from=app')).toBe(
      'https://v.example/invite?from=app&code=123456&avatar=',
    )
  })

  it('share copies the link and says so; a refusing check stops it', async () => {
    signedInUser({ invitation_code: '123456' })
    const { share, shareLink } = useShare()
    await share()
    expect(await navigator.clipboard.readText()).toBe(shareLink.value)
    expect(toastTexts()).toEqual(['已复制链接到剪切板'])

    await navigator.clipboard.writeText('')
    await useShare({ beforeShare: () => false }).share()
    expect(await navigator.clipboard.readText()).toBe('')
  })

  it('reports a copy that fails', async () => {
    signedInUser({ invitation_code: '123456' })
    vi.spyOn(navigator.clipboard, 'writeText').mockRejectedValue(new Error('denied'))
    await useShare().share()
    expect(toastTexts()).toEqual(['复制链接出错了'])
  })
})

describe('inviter code entry', () => {
  async function type(wrapper: VueWrapper, value: string) {
    await byId(wrapper, 'inviter-code').setValue(value)
    return {
      // No update at all means the model stayed empty.
      model: wrapper.emitted<string[]>('update:modelValue')?.slice(-1)[0]?.[0] ?? '',
      field: (byId(wrapper, 'inviter-code').element as HTMLInputElement).value,
      boxes: wrapper.findAll('[data-testid="inviter-code-box"]').map((box) => box.text()),
    }
  }

  it.each([
    ['letters are ignored', '1a2b3', '123'],
    ['a seventh digit is ignored', '1234567', '123456'],
    ['deleting removes the last digit', '12345', '12345'],
    ['nothing but digits stays', 'abc', ''],
  ])('%s', async (_name, typed, kept) => {
    const wrapper = mount(CodeDigits, { props: { modelValue: '' } })
    const { model, field, boxes } = await type(wrapper, typed)
    expect(model).toBe(kept)
    expect(field).toBe(kept)
    expect(boxes).toEqual([...kept.padEnd(6, ' ')].map((c) => c.trim()))
  })
})

describe('binding an inviter', () => {
  // The six-digit code page belongs to narrow windows.
  const narrow = () => setWindowWidth(700)

  it('the code page asks for six digits before sending anything', async () => {
    narrow()
    signedInUser()
    const { wrapper } = await mountPage(InviterBindPage, '/setting')
    await byId(wrapper, 'inviter-code').setValue('12345')
    await byId(wrapper, 'inviter-submit').trigger('click')
    expect(toastTexts()).toEqual(['请输入 6 位邀请码'])
    expect(document.activeElement).toBe(byId(wrapper, 'inviter-code').element)
    expect(env.server.received).toHaveLength(0)
  })

  it('the code page binds, refreshes the profile and shows the inviter', async () => {
    narrow()
    signedInUser()
    env.server.route('/account/invitation/invite', (_q, res) => sendJson(res, { is_success: true }))
    env.server.route('/tinuvo/me', (_q, res) =>
      sendJson(res, signedInAnswer({ invitation_uid: 9, invitation_nickname: '老王' })),
    )
    const { wrapper, router } = await mountPage(InviterBindPage, '/setting')
    await byId(wrapper, 'inviter-code').setValue('654321')
    await byId(wrapper, 'inviter-submit').trigger('click')
    await vi.waitFor(() => expect(router.currentRoute.value.name).toBe('mineInvitation'), { timeout: 5000 })
    expect(JSON.parse(env.requests('/account/invitation/invite')[0].body)).toEqual({ code: '654321' })
    expect(toastTexts()).toContain('绑定成功')
    await vi.waitFor(() => expect(useMainStore().userInfo.invitation_nickname).toBe('老王'))
  }, 15_000)

  it.each([
    ['a refusal with its message', { ret: 40010, msg: '不能绑定自己' }, '不能绑定自己'],
    ['an answer that is not a success', { is_success: false }, '绑定失败'],
  ])('the binding page reports %s and keeps the code', async (_name, answer, toast) => {
    signedInUser()
    env.server.route('/account/invitation/invite', (_q, res) => sendJson(res, answer))
    const { wrapper } = await mountPage(BindPage, '/user/support')
    expect(byId(wrapper, 'inviter-submit').attributes('disabled')).toBeDefined()
    await byId(wrapper, 'inviter-code').setValue('  123456 ')
    await byId(wrapper, 'inviter-submit').trigger('submit')
    await vi.waitFor(() => expect(toastTexts()).toEqual([toast]))
    expect(JSON.parse(env.requests('/account/invitation/invite')[0].body)).toEqual({ code: '123456' })
    expect((byId(wrapper, 'inviter-code').element as HTMLInputElement).value).toBe('123456')
  })

  it('the binding page shows bound addresses read-only and the bound inviter', async () => {
    signedInUser({ email: 'a@b.cn', mobile: '13800138000', invitation_uid: 9, invitation_nickname: '老王' })
    const { wrapper } = await mountPage(BindPage, '/user/support')
    expect((byId(wrapper, 'bound-email').element as HTMLInputElement).value).toBe('a@b.cn')
    expect((byId(wrapper, 'bound-phone').element as HTMLInputElement).value).toBe('13800138000')
    expect(byId(wrapper, 'inviter-nickname').text()).toBe('老王')
    expect(wrapper.find('[data-testid="inviter-code"]').exists()).toBe(false)
  })
})

describe('invitations page', () => {
  it('lists who accepted, with the time of acceptance', async () => {
    signedInUser()
    const addTime = new Date(2026, 0, 2, 3, 4).getTime() / 1000
    env.server.route('/account/invitation/', (_q, res) =>
      sendJson(res, [{ nickname: '小红', avatar: '', add_time: addTime }]),
    )
    const { wrapper } = await mountPage(InvitationPage, '/user/support')
    await vi.waitFor(() => expect(wrapper.text()).toContain('已邀请（1）'))
    expect(byId(wrapper, 'invitation-list').text()).toContain('小红')
    expect(byId(wrapper, 'invitation-list').text()).toContain('2026/01/02 03:04')
    const query = env.requests('/account/invitation/')[0].query
    expect([query.get('p'), query.get('ps')]).toEqual(['1', '100'])
  })

  it.each([
    ['no one yet', [], '还没有用户接受你的邀请哦~', []],
    ['a failure', { ret: 500 }, '', ['查询邀请列表失败']],
  ])('with %s', async (_name, answer, text, toasts) => {
    signedInUser()
    env.server.route('/account/invitation/', (_q, res) => sendJson(res, answer))
    const { wrapper } = await mountPage(InvitationPage, '/user/support')
    await vi.waitFor(() => expect(wrapper.text()).toContain(text || '已邀请（0）'))
    await vi.waitFor(() => expect(toastTexts()).toEqual(toasts))
    expect(wrapper.text()).toContain('已邀请（0）')
  })
})
