import '@/chat/render/testing/setup'
import { beforeAll, describe, expect, it, vi } from 'vitest'
import { loadRenderEngine, type RenderEngine } from '@/chat/render'
import { exampleLinks } from '@/chat/store'
import { handleAnswerClick, type AnswerClickActions } from './answerClick'

let engine: RenderEngine
beforeAll(async () => (engine = await loadRenderEngine()))

function bubble(markdown: string): HTMLElement {
  const host = document.createElement('div')
  host.innerHTML = engine.renderMarkdown(markdown)
  document.body.replaceChildren(host)
  return host
}

function actions(overrides: Partial<AnswerClickActions> = {}) {
  return {
    openSignIn: vi.fn(),
    openExternal: vi.fn(async () => {}),
    copy: vi.fn(),
    ask: vi.fn(),
    toast: vi.fn(),
    ...overrides,
  }
}

async function click(target: Element, act: AnswerClickActions, record = {}) {
  const event = new MouseEvent('click', { bubbles: true, cancelable: true })
  Object.defineProperty(event, 'target', { value: target })
  await handleAnswerClick(event, record, act)
  return event
}

describe('clicks in an answer', () => {
  it('opens a link outside only through the handler, and the anchor goes nowhere itself', async () => {
    const host = bubble('看 [**文档**](https://example.com/docs?a=1) 吧')
    const anchor = host.querySelector('a.marked-link')!
    expect(anchor.getAttribute('href') ?? '').not.toMatch(/^https?:/)
    const act = actions()
    const event = await click(anchor.querySelector('strong') ?? anchor, act)
    expect(act.openExternal).toHaveBeenCalledWith('https://example.com/docs?a=1')
    expect(event.defaultPrevented).toBe(true)
  })

  it.each(['javascript:alert(1)', 'file:///etc/passwd', 'tinuvo://pay', '/relative'])(
    'refuses to open %s',
    async (target) => {
      const link = document.createElement('a')
      link.className = 'marked-link'
      link.setAttribute('data-href', target)
      const act = actions()
      await click(link, act)
      expect(act.openExternal).not.toHaveBeenCalled()
      expect(act.toast).toHaveBeenCalledWith('出错了')
    },
  )

  it('shows the failure text when the shell cannot open the link', async () => {
    const host = bubble('[a](https://example.com/)')
    const act = actions({ openExternal: vi.fn(async () => Promise.reject(new Error('not allowed'))) })
    await click(host.querySelector('a.marked-link')!, act)
    expect(act.toast).toHaveBeenCalledWith('not allowed')
  })

  it('copies the code of the block whose "复制代码" was clicked', async () => {
    const host = bubble('```js\nconst a = 1\n```\n\n```\nsecond\n```')
    const buttons = host.querySelectorAll('.code-block-header__copy')
    expect(buttons[1].textContent).toBe('复制代码')
    expect(buttons[1].getAttribute('data-testid')).toBe('code-copy')
    const act = actions()
    await click(buttons[1], act)
    await click(buttons[0], act)
    expect(vi.mocked(act.copy).mock.calls).toEqual([['second'], ['const a = 1']])
  })

  it('sends an example question and suppresses its link', async () => {
    const host = bubble(`你好${exampleLinks(['讲个笑话'])}`)
    const act = actions()
    const event = await click(host.querySelector('.prompt-question')!, act)
    expect(act.ask).toHaveBeenCalledWith('讲个笑话')
    expect(event.defaultPrevented).toBe(true)
  })

  it('opens the sign-in from an answer that failed for an expired sign-in', async () => {
    const host = bubble('[a](https://example.com/)')
    const act = actions()
    await click(host.querySelector('a')!, act, { error: true, errorCode: 101010 })
    expect(act.openSignIn).toHaveBeenCalled()
    expect(act.openExternal).not.toHaveBeenCalled()
  })
})
