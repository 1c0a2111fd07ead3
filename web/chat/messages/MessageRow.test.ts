import '@/chat/render/testing/setup'
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest'
import { mount, type VueWrapper } from '@vue/test-utils'
import { getActivePinia } from 'pinia'
import { startTestServer, type TestServer } from '@/core/service/testServer'
import { setWindowWidth } from '@/core/testing/viewport'
import type { PageContent } from '@/chat/store'
import { useContextStore } from './contextStore'
import { LONG_PRESS_MS } from './longPress'
import { sessionWithRounds } from './testing'
import MessageRow from './MessageRow.vue'

let server: TestServer
let wrapper: VueWrapper | undefined
beforeAll(async () => (server = await startTestServer()))
afterAll(() => server.close())
afterEach(() => {
  wrapper?.unmount()
  wrapper = undefined
  vi.useRealTimers()
})

async function showRound(width: number) {
  setWindowWidth(width)
  const { page, ids } = await sessionWithRounds(server, [{ content: '问', message: '答', message_id: 'g1' }])
  const record = page.contentList.find((r) => r.id === ids[0]) as PageContent
  return { page, record, mountRow: () => (wrapper = mount(MessageRow, { props: { record, index: 0 }, global: { plugins: [getActivePinia()!] } })) }
}

const side = (name: 'user' | 'ai') => wrapper!.get(`[data-testid="message-${name}"]`)

describe('a round on the chat page', () => {
  it('flashes the side a search hit points at, for a while', async () => {
    const { page, record, mountRow } = await showRound(1200)
    vi.useFakeTimers()
    page.searchContentId = record.id
    page.searchResultAi = true
    await mountRow().vm.$nextTick()
    expect([side('user').classes('is-flash'), side('ai').classes('is-flash')]).toEqual([false, true])
    await vi.advanceTimersByTimeAsync(2000)
    expect(side('ai').classes('is-flash')).toBe(false)
  })

  it('toggles the clicked side in multi-select', async () => {
    const { page, record, mountRow } = await showRound(1200)
    page.checkModel = true
    mountRow()
    await side('ai').trigger('click')
    await side('user').trigger('click')
    await side('ai').trigger('click')
    expect(page.checkedItems[record.id]).toEqual({ user: true, ai: false })
    expect(wrapper!.get('[data-testid="check-user"]').attributes('aria-checked')).toBe('true')
  })

  it('opens the menu on a long press on narrow screens, not when the press ends early', async () => {
    const { record, mountRow } = await showRound(400)
    vi.useFakeTimers()
    mountRow()
    const menu = useContextStore()
    await side('user').trigger('pointerdown', { clientX: 10, clientY: 50 })
    await side('user').trigger('pointerup')
    await vi.advanceTimersByTimeAsync(LONG_PRESS_MS)
    expect(menu.show).toBe(false)
    await side('user').trigger('pointerdown', { clientX: 10, clientY: 50 })
    await vi.advanceTimersByTimeAsync(LONG_PRESS_MS)
    expect([menu.show, menu.isUser, menu.chatContent.id, menu.left, menu.top]).toEqual([true, true, record.id, 145, 50])
  })
})
