import '@/chat/render/testing/setup'
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest'
import { mount, type VueWrapper } from '@vue/test-utils'
import { getActivePinia } from 'pinia'
import { startTestServer, type TestServer } from '@/core/service/testServer'
import { setWindowWidth } from '@/core/testing/viewport'
import { eventually } from '@/chat/store/testing'
import type { PageContent } from '@/chat/store'
import { sessionWithRounds } from './testing'
import MessageAiItem from './MessageAiItem.vue'

let server: TestServer
let wrapper: VueWrapper | undefined
beforeAll(async () => (server = await startTestServer()))
afterAll(() => server.close())
afterEach(() => {
  wrapper?.unmount()
  wrapper = undefined
})

async function showAnswer(fields: Partial<PageContent>, { raw = false } = {}) {
  setWindowWidth(1200)
  const { chat } = await sessionWithRounds(server, [])
  if (raw) chat.models = chat.models.map((m) => ({ ...m, raw: true }))
  const record = { id: 5, chat_id: 1, content: '问', time: Date.now(), ...fields } as PageContent
  wrapper = mount(MessageAiItem, { props: { chatContent: record }, global: { plugins: [getActivePinia()!] } })
  return wrapper
}

const bubble = () => wrapper!.get('.tv-ai-item__bubble')
const titles = () => wrapper!.findAll('.tv-ai-item__actions button').map((b) => b.attributes('title') ?? b.attributes('aria-label'))

describe('the answer bubble', () => {
  it('renders Markdown with its actions', async () => {
    await showAnswer({ message: '**粗体**', message_id: 'g1', message_time: Date.now() })
    await eventually(() => expect(bubble().find('strong').text()).toBe('粗体'))
    expect(titles()).toEqual(['重新回答', '复制到剪切板', '加入收藏', '更多'])
    expect(wrapper!.find('[data-testid="message-collected"]').exists()).toBe(false)
  })

  it('marks a collected answer', async () => {
    await showAnswer({ message: '答', message_id: 'g1', collected: true })
    expect(wrapper!.get('[data-testid="message-collected"]').attributes('title')).toBe('取消收藏')
  })

  it('shows the Markdown source with line feeds for a raw model', async () => {
    await showAnswer({ message: '# 标题\n- 一', message_id: 'g1' }, { raw: true })
    await eventually(() => expect(bubble().find('.markdown-body').text()).toBe('# 标题\n- 一'))
    expect(bubble().find('h1').exists()).toBe(false)
  })

  it('draws a failed answer in the error style as plain text, offering regenerate', async () => {
    await showAnswer({ message: '<b>坏了</b>', error: true, message_id: '' })
    expect(bubble().classes()).toContain('is-error')
    expect(bubble().text()).toBe('<b>坏了</b>')
    expect(titles()).toContain('重新回答')
  })

  it('keeps the greeting\'s line feeds and shows the cursor while an answer is still empty', async () => {
    await showAnswer({ message: '你好\n我是助手' })
    expect(bubble().classes()).toContain('is-greeting')
    expect(titles()).not.toContain('重新回答')
    await wrapper!.setProps({ chatContent: { id: 5, chat_id: 1, message: '', loading: true } as PageContent })
    expect(bubble().find('[aria-label="正在回答"]').exists()).toBe(true)
  })
})
