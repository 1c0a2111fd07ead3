import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { defineStore } from 'pinia'
import { ref } from 'vue'
import { useMainStore } from '@/core/account/store'
import { setAppRouter } from '@/core/router/instance'
import { useConfigStore } from '@/core/service/config'
import { setShell } from '@/core/shell'
import { createFakeShell, type FakeShell } from '@/core/shell/fake'
import { useTabbarStore } from '@/core/stores/tabbar'
import { useThemeStore } from '@/core/stores/theme'
import '@/core/testing/viewport'
import { initApp } from './boot'

// The boot's collaborators that talk to services are replaced: the profile
// query answers what each test says, the chat store only records its start.
const profile = vi.hoisted(() => ({ answer: async (): Promise<boolean> => false, chatStarts: 0 }))
vi.mock('@/core/account/composables/useProfile', () => ({
  useProfile: () => ({ queryProfile: () => profile.answer() }),
}))
vi.mock('@/chat/store', () => ({
  useChatStore: defineStore('chat', () => {
    const inited = ref(false)
    async function init() {
      profile.chatStarts++
      inited.value = true
    }
    return { inited, init }
  }),
}))

let shell: FakeShell
beforeEach(() => {
  setActivePinia(createPinia())
  localStorage.clear()
  document.documentElement.classList.remove('dark')
  shell = createFakeShell()
  setShell(shell)
  profile.answer = async () => false
  profile.chatStarts = 0
})
afterEach(() => {
  setShell(null)
  delete window.__TINUVO__
})

describe('initApp', () => {
  it('fills the device headers before anything else starts', async () => {
    let releaseVersion!: (v: string) => void
    shell.appVersion = () => new Promise((resolve) => (releaseVersion = resolve))
    const booting = initApp()
    await vi.waitFor(() => expect(releaseVersion).toBeTypeOf('function'))
    expect(useMainStore().userInfo.uid).toBeUndefined()
    expect(useThemeStore().inited).toBe(false)

    releaseVersion('0.8.6')
    await booting
    expect(useConfigStore().requestHeader).toMatchObject({
      'device-os': 'Linux',
      'os-version': '6.1.0',
      'device-name': 'linux',
      'app-version': '0.8.6',
      'app-name': 'Tinuvo',
    })
    expect(useThemeStore().inited).toBe(true)
  })

  it('a visitor: uid 0, the chat store started, theme, dots and deep links set up', async () => {
    await initApp()
    expect(useMainStore().userInfo.uid).toBe(0)
    expect(profile.chatStarts).toBe(1)
    expect(useThemeStore().scheme).toBe('OS')
    expect(useTabbarStore().redDot).toEqual({ creation: true, 'md:community': true })
    expect(shell.listenerCount('scheme-request-received')).toBe(1)
  })

  it('keeps the stored user of a previous run when there is no token', async () => {
    localStorage.setItem('userInfo', JSON.stringify({ uid: 5, nickname: '小明' }))
    await initApp()
    expect(useMainStore().userInfo).toEqual({ uid: 5, nickname: '小明' })
  })

  it.each([
    ['the profile query signs the user in', async () => true, undefined],
    ['the profile query fails', async () => false, 0],
    ['the profile query throws', () => Promise.reject(new Error('down')), 0],
  ])('with a token, when %s, the chat store starts afterwards', async (_name, answer, uid) => {
    localStorage.setItem('token', 't')
    profile.answer = answer
    await initApp()
    await vi.waitFor(() => expect(profile.chatStarts).toBe(1))
    expect(useMainStore().userInfo.uid).toBe(uid)
  })

  it('boots in a plain browser: the headers say "web"', async () => {
    setShell(null)
    await initApp()
    expect(useConfigStore().requestHeader['device-os']).toBe('web')
    expect(useMainStore().userInfo.uid).toBe(0)
    expect(useThemeStore().inited).toBe(true)
  })

  it('routes the invitation deep link once subscribed', async () => {
    const push = vi.fn(async () => undefined)
    setAppRouter({ push } as never)
    await initApp()
    shell.emit('scheme-request-received', 'tinuvo://invitation')
    shell.emit('scheme-request-received', 'tinuvo://somewhere-else')
    expect(push).toHaveBeenCalledTimes(1)
    expect(push).toHaveBeenCalledWith({ name: 'mineInvitation' })
  })
})
