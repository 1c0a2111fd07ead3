import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest'
import { mount, type VueWrapper } from '@vue/test-utils'
import { getActivePinia } from 'pinia'
import { startTestServer, type TestServer } from '@/core/service/testServer'
import { setWindowWidth } from '@/core/testing/viewport'
import { useContextStore } from './contextStore'
import { sessionWithRounds } from './testing'
import ContextMenu from './ContextMenu.vue'

let server: TestServer
let wrapper: VueWrapper | undefined
beforeAll(async () => (server = await startTestServer()))
afterAll(() => server.close())
afterEach(() => {
  wrapper?.unmount()
  wrapper = undefined
})

async function openMenu(width: number, isUser: boolean) {
  setWindowWidth(width)
  const { page, ids } = await sessionWithRounds(server, [{ content: '问', message: '答', message_id: 'g1' }])
  const record = page.contentList.find((r) => r.id === ids[0])!
  useContextStore().enterMenuButton({ left: width / 2, top: 200 }, record, isUser)
  wrapper = mount(ContextMenu, { global: { plugins: [getActivePinia()!] }, attachTo: document.body })
  return { page, record }
}

const labels = () => wrapper!.findAll('[role="menuitem"]').map((item) => item.text())

describe('the message menu', () => {
  it.each([
    ['a question, wide', 1200, true, ['复制对话', '删除对话', '多选']],
    ['an answer, wide', 1200, false, ['显示原文', '删除对话', '多选']],
    ['a question, narrow', 400, true, ['复制', '删除', '多选', '收藏对话']],
    ['an answer, narrow', 400, false, ['复制', '重新回答', '显示原文', '删除', '多选']],
  ])('lists the entries for %s', async (_name, width, isUser, expected) => {
    await openMenu(width, isUser)
    expect(labels()).toEqual(expected)
  })

  it('flips an answer between source and preview and closes', async () => {
    const { record } = await openMenu(1200, false)
    await wrapper!.get('[data-testid="menu-raw"]').trigger('click')
    expect(record.is_raw).toBe(true)
    expect(useContextStore().show).toBe(false)
    useContextStore().enterMenuButton({ left: 600, top: 0 }, record, false)
    await wrapper!.vm.$nextTick()
    expect(wrapper!.get('[data-testid="menu-raw"]').text()).toBe('预览')
  })
})
