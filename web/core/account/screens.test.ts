import { describe, expect, it, vi } from 'vitest'
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { setToken } from '@/core/service/token'
import { createTestRouter } from '@/core/testing/router'
import { setWindowWidth } from '@/core/testing/viewport'
import HeaderAccount from './components/HeaderAccount.vue'
import ModalLogin from './components/ModalLogin.vue'
import UserMenus from './components/UserMenus.vue'
import MinePage from './pages/Mine.vue'
import { useMainStore } from './store'
import { useAccountTestEnv } from './testing'

vi.mock('@/chat/store', () => import('@/core/account/testing').then((m) => m.chatStoreModule()))

const env = useAccountTestEnv()

async function mountAt(component: unknown, path = '/creation') {
  const router = await createTestRouter(path)
  const wrapper = mount(component as never, { attachTo: document.body, global: { plugins: [env.pinia, router] } })
  await flushPromises()
  return { wrapper: wrapper as VueWrapper, router }
}

function signedIn(fields: Record<string, unknown> = {}) {
  setToken('tok-7')
  useMainStore().setUserInfo({ uid: 7, nickname: '小明', ...fields })
}

describe('header account button', () => {
  it('a visitor: "Tinuvo" and "游客用户"; a click opens the sign-in; no log-out', async () => {
    useMainStore().setUserInfo({ uid: 0 })
    const { wrapper } = await mountAt(HeaderAccount)
    expect(wrapper.get('[data-testid="header-account"]').text()).toBe('Tinuvo游客用户')
    expect(wrapper.find('[data-testid="logout"]').exists()).toBe(false)
    await wrapper.get('[data-testid="header-account"]').trigger('click')
    expect(useMainStore().loginModalShow).toBe(true)
  })

  it('a user: the nickname, the menu in order, the card on click, and log-out at once', async () => {
    signedIn()
    const { wrapper, router } = await mountAt(HeaderAccount)
    expect(wrapper.get('[data-testid="header-account"]').text()).toBe('小明')
    const menu = wrapper.get('[data-testid="header-account-menu"]')
    expect(menu.findAll('a, button:not(.tv-theme-buttons__item)').map((item) => item.text())).toEqual([
      '编辑资料',
      '对话收藏',
      '绑定账号',
      '我的邀请',
      '帮助与支持',
      '登出账号',
    ])
    expect(menu.text()).toContain('跟随系统')

    await wrapper.get('[data-testid="header-account"]').trigger('click')
    await flushPromises()
    const card = document.querySelector('[data-testid="user-info-card"]')!
    expect(card.textContent).toContain('会员 ID：7')
    expect(card.textContent).not.toContain('游客用户')
    ;(card.querySelector('button') as HTMLButtonElement).click()
    await vi.waitFor(() => expect(router.currentRoute.value.name).toBe('userProfile'), { timeout: 5000 })

    await wrapper.get('[data-testid="logout"]').trigger('click')
    expect(localStorage.getItem('token')).toBeNull()
    expect(env.reloads.atRoot).toHaveBeenCalledTimes(1)
  })
})

describe('UserMenus', () => {
  it('lists the user pages in order and marks the open one, the collection also on its detail', async () => {
    signedIn()
    const { wrapper, router } = await mountAt(UserMenus, '/user/support')
    const items = () => wrapper.findAll('a').map((a) => [a.text(), a.classes().includes('is-current')])
    expect(items()).toEqual([
      ['个人资料', false],
      ['对话收藏', false],
      ['账号绑定', false],
      ['我的邀请', false],
      ['帮助与支持', true],
    ])
    await router.push('/user/collect/5')
    await flushPromises()
    expect(items().filter(([, current]) => current)).toEqual([['对话收藏', true]])
  })
})

describe('narrow account page', () => {
  it('a visitor is "游客"; inviting asks for the sign-in first', async () => {
    setWindowWidth(700)
    useMainStore().setUserInfo({ uid: 0 })
    const { wrapper, router } = await mountAt(MinePage, '/mine')
    expect(wrapper.get('[data-testid="mine-nickname"]').text()).toBe('游客')
    await wrapper.get('[data-testid="mine-share"]').trigger('click')
    await vi.waitFor(() => expect(router.currentRoute.value.name).toBe('login'), { timeout: 5000 })
  })

  it('a user without a nickname is "Tinuvo"; bound rows say "已绑定"; the inviter row opens the right page', async () => {
    setWindowWidth(700)
    signedIn({ nickname: '', mobile: '13800138000', invitation_code: '123456' })
    const { wrapper, router } = await mountAt(MinePage, '/mine')
    expect(wrapper.get('[data-testid="mine-nickname"]').text()).toBe('Tinuvo')
    expect(wrapper.get('[data-testid="mine-bind-phone"]').text()).toContain('已绑定')
    expect(wrapper.get('[data-testid="mine-bind-email"]').text()).not.toContain('已绑定')
    expect(wrapper.text()).toContain('我的邀请码：123456')

    await wrapper.get('[data-testid="mine-bind-phone"]').trigger('click')
    expect(useMainStore().phoneModalShow).toBe(false)
    await wrapper.get('[data-testid="mine-bind-email"]').trigger('click')
    expect(useMainStore().emailModalShow).toBe(true)
    useMainStore().emailModalShow = false

    await wrapper.get('[data-testid="mine-bind-inviter"]').trigger('click')
    await vi.waitFor(() => expect(router.currentRoute.value.name).toBe('mineInvitationBind'), { timeout: 5000 })

    await wrapper.get('[data-testid="mine-copy-code"]').trigger('click')
    await vi.waitFor(async () => expect(await navigator.clipboard.readText()).toBe(useMainStore().invitationCopiedText))
  })
})

describe('sign-in dialog', () => {
  it('runs the slides only while open and reloads when the window turns narrow', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval'] })
    const { wrapper } = await mountAt(ModalLogin)
    useMainStore().loginModalShow = true
    await flushPromises()
    vi.advanceTimersByTime(100)
    await flushPromises()
    vi.advanceTimersByTime(2000)
    await flushPromises()
    const currentSlide = () =>
      [...document.querySelectorAll('.tv-login-carousel__dots button')].findIndex((dot) =>
        dot.classList.contains('is-current'),
      )
    expect(currentSlide()).toBe(1)

    // Closed, the slides stop; opened again, they start at the first.
    useMainStore().loginModalShow = false
    await flushPromises()
    vi.advanceTimersByTime(300)
    await flushPromises()
    expect(vi.getTimerCount()).toBe(0)
    useMainStore().loginModalShow = true
    await flushPromises()
    expect(currentSlide()).toBe(0)
    expect(wrapper.exists()).toBe(true)

    vi.useRealTimers()
    setWindowWidth(700)
    await vi.waitFor(() => expect(env.reloads.current).toHaveBeenCalledTimes(1))
  })
})
