import './testing/setup'
import { flushPromises, mount } from '@vue/test-utils'
import { describe, expect, it, vi } from 'vitest'
import MDText from './MDText.vue'
import { loadRenderEngine } from './loader'
import { renderMarkdown } from './render'
import { STREAM_STEP_CHARS } from './streamSteps'
import { ANSWERS } from './testing/answers'
import { lineByLine } from './testing/frames'

async function mounted(props: Record<string, unknown>) {
  const wrapper = mount(MDText, { props: props as { message: string } })
  await loadRenderEngine()
  await flushPromises()
  return wrapper
}

describe('MDText', () => {
  it('renders a Markdown answer into .markdown-body', async () => {
    const wrapper = await mounted({ message: '**粗体** 与 $x^2$' })
    const body = wrapper.get('.markdown-body')
    expect(body.find('strong').text()).toBe('粗体')
    expect(body.find('.katex').exists()).toBe(true)
  })

  it('only sanitises an HTML answer', async () => {
    const wrapper = await mounted({ message: '<p>**不是 Markdown**</p><img src=x onerror=alert(1)>', type: 'html' })
    expect(wrapper.get('.markdown-body').html()).toContain('<p>**不是 Markdown**</p>')
    expect(wrapper.html()).not.toContain('onerror')
  })

  it('shows the source of a raw answer with its line feeds', async () => {
    const wrapper = await mounted({ message: '# 标题\n- 项', raw: true })
    const body = wrapper.get('.markdown-body.markdown-body--raw')
    expect(body.element.textContent).toBe('# 标题\n- 项')
    expect(wrapper.find('h1').exists()).toBe(false)
  })

  it('follows a streamed answer frame by frame and ends with the full render', async () => {
    const frames = lineByLine(ANSWERS.codeFences)
    const wrapper = await mounted({ message: frames[0] })
    for (const frame of frames.slice(1)) {
      await wrapper.setProps({ message: frame })
      expect(wrapper.get('.markdown-body').element.innerHTML.trim()).toBe(renderMarkdown(frame))
    }
  })

  it('keeps the nodes of finished blocks while the answer grows', async () => {
    const frames = lineByLine(ANSWERS.cjkLong)
    const wrapper = await mounted({ message: frames[0] })
    // Once the paragraph after it has begun, the heading is final.
    for (const frame of frames.slice(1, 4)) await wrapper.setProps({ message: frame })
    const heading = wrapper.get('h2').element
    for (const frame of frames.slice(4)) await wrapper.setProps({ message: frame })
    expect(wrapper.get('h2').element).toBe(heading)
    expect(wrapper.get('.markdown-body').element.innerHTML.trim()).toBe(renderMarkdown(ANSWERS.cjkLong))
  })

  it('shows a large jump in steps, each a render of a prefix, ending with the full render', async () => {
    const answer = Array.from({ length: 80 }, (_, i) => `${i}. 第 ${i} 点：$a_${i}^2$ 与 **粗体**`).join('\n')
    const wrapper = await mounted({ message: '' })
    await wrapper.setProps({ message: answer })
    const body = wrapper.get('.markdown-body').element
    const first = body.innerHTML.trim()
    expect(first).not.toBe(renderMarkdown(answer))
    const shownPrefix = answer.slice(0, answer.indexOf('\n', STREAM_STEP_CHARS) + 1)
    expect(first).toBe(renderMarkdown(shownPrefix))
    await vi.waitFor(() => expect(body.innerHTML.trim()).toBe(renderMarkdown(answer)), { timeout: 3000 })
  })

  it('does not step back over an answer that was first shown in one plain render', async () => {
    const answer = Array.from({ length: 80 }, (_, i) => `第 ${i} 段，$b_${i}$。`).join('\n\n')
    const wrapper = await mounted({ message: answer })
    await wrapper.setProps({ message: `${answer}\n\n又一段。` })
    expect(wrapper.get('.markdown-body').element.innerHTML.trim()).toBe(renderMarkdown(`${answer}\n\n又一段。`))
  })

  it('starts over when a regenerated answer replaces the old one', async () => {
    const wrapper = await mounted({ message: ANSWERS.tables })
    for (const frame of lineByLine(ANSWERS.lists)) await wrapper.setProps({ message: frame })
    for (const frame of lineByLine(ANSWERS.quotes)) await wrapper.setProps({ message: frame })
    expect(wrapper.get('.markdown-body').element.innerHTML.trim()).toBe(renderMarkdown(ANSWERS.quotes))
  })

  it('switches between source and rendered view', async () => {
    const wrapper = await mounted({ message: '*斜体*' })
    expect(wrapper.find('em').exists()).toBe(true)
    await wrapper.setProps({ raw: true })
    expect(wrapper.find('em').exists()).toBe(false)
    await wrapper.setProps({ raw: false })
    expect(wrapper.find('em').exists()).toBe(true)
  })
})
