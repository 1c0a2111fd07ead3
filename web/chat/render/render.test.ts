import './testing/setup'
import { describe, expect, it } from 'vitest'
import { renderAnswer, renderHtmlAnswer, renderMarkdown } from './render'

function dom(html: string): HTMLElement {
  const host = document.createElement('div')
  host.innerHTML = html
  return host
}

describe('renderMarkdown', () => {
  it('renders two prices on one line as math, as the pattern reads them', () => {
    const host = dom(renderMarkdown('苹果 $5 一斤，梨 $10 一斤'))
    const math = host.querySelectorAll('.katex')
    expect(math).toHaveLength(1)
    expect(math[0].textContent).toContain('5')
    expect(host.textContent).not.toContain('$')
  })

  it.each([
    ['closed by a line feed', '$$\nx^2\n$$\n', true],
    ['right under a line of text', '已知：\n$$\nx^2\n$$\n', true],
    ['closing on the last line without a line feed', '$$\nx^2\n$$', false],
    ['with a "$" inside the body', '$$\na $ b\n$$\n', false],
  ])('block math %s', (_case, text, isMath) => {
    const host = dom(renderMarkdown(text))
    const formula = host.querySelector('p > .katex')
    expect(formula !== null).toBe(isMath)
    if (!isMath) expect(host.textContent).toContain('$$')
  })

  it('shows a formula that does not parse as its source in the error colour', () => {
    const host = dom(renderMarkdown('错误 $\\frac{1}{$ 之后的文字'))
    const error = host.querySelector('.katex-error') as HTMLElement
    expect(error.textContent).toBe('\\frac{1}{')
    expect(error.getAttribute('style')).toMatch(/color:\s*#cc0000/)
    expect(host.textContent).toContain('之后的文字')
  })

  it('writes a code block with a language as the highlighted, wrapped structure', () => {
    const host = dom(renderMarkdown('```js\nconst a = "<b>"\n```'))
    const outer = host.querySelector('pre > code') as HTMLElement
    expect(outer.className).toBe('hljs language-js')
    const wrapper = outer.querySelector('pre.code-block-wrapper') as HTMLElement
    expect(wrapper.querySelector('.code-block-header .code-block-header__lang')?.textContent).toBe('js')
    expect(wrapper.querySelector('.code-block-header .code-block-header__copy')?.textContent).toBe('复制代码')
    const body = wrapper.querySelector('.code-block-header + code') as HTMLElement
    expect(body.className).toBe('hljs code-block-body js')
    expect(body.querySelector('.hljs-keyword')?.textContent).toBe('const')
    expect(body.textContent).toBe('const a = "<b>"')
  })

  it('gives code without a language no outer class, an empty label and plain highlighting', () => {
    const host = dom(renderMarkdown('```\nconst a = 1\n```'))
    const outer = host.querySelector('pre > code') as HTMLElement
    expect(outer.hasAttribute('class')).toBe(false)
    expect(host.querySelector('.code-block-header__lang')?.textContent).toBe('')
    const body = host.querySelector('code.code-block-body') as HTMLElement
    expect(body.children).toHaveLength(0)
    expect(body.textContent).toBe('const a = 1')
  })

  it('labels an unknown language with its word and highlights it as plain text', () => {
    const host = dom(renderMarkdown('```weird-lang more words\nif x then y\n```'))
    expect(host.querySelector('pre > code')?.className).toBe('hljs language-weird-lang')
    expect(host.querySelector('.code-block-header__lang')?.textContent).toBe('weird-lang')
    expect(host.querySelector('code.code-block-body')?.children).toHaveLength(0)
  })

  it('writes links as inert marked-link anchors that carry the target in data-href', () => {
    const host = dom(renderMarkdown('看 [官网](https://example.com/a?b=1 "首页") 和 https://example.org'))
    const links = [...host.querySelectorAll('a')]
    expect(links.map((a) => a.className)).toEqual(['marked-link', 'marked-link'])
    expect(links.map((a) => a.getAttribute('data-href'))).toEqual(['https://example.com/a?b=1', 'https://example.org/'])
    expect(links[0].getAttribute('title')).toBe('首页')
    expect(links.some((a) => a.hasAttribute('href'))).toBe(false)
  })

  it('uses GitHub-flavoured Markdown and keeps single line feeds inside a paragraph', () => {
    const host = dom(renderMarkdown('第一行\n第二行 ~~删除~~\n\n| a | b |\n|---|---|\n| 1 | 2 |'))
    expect(host.querySelector('br')).toBeNull()
    expect(host.querySelector('p')?.textContent).toBe('第一行\n第二行 删除')
    expect(host.querySelector('del')?.textContent).toBe('删除')
    expect(host.querySelectorAll('table td')).toHaveLength(2)
  })

  it('trims the rendered HTML', () => {
    expect(renderMarkdown('\n\n你好\n\n')).toBe('<p>你好</p>')
    expect(renderMarkdown('')).toBe('')
  })

  it('keeps target on raw links but never a navigating href', () => {
    const host = dom(renderMarkdown('<a href="https://example.com" target="_blank">x</a>'))
    const a = host.querySelector('a') as HTMLElement
    expect(a.getAttribute('target')).toBe('_blank')
    expect(a.hasAttribute('href')).toBe(false)
    expect(a.getAttribute('data-href')).toBe('https://example.com/')
  })
})

describe('renderAnswer', () => {
  it('only sanitises HTML answers: no Markdown, no math', () => {
    const html = renderAnswer('<p>**粗体** $x$</p><script>x()</script>', { type: 'html' })
    expect(html).toBe('<p>**粗体** $x$</p>')
    expect(renderHtmlAnswer('<b>x</b>')).toBe('<b>x</b>')
  })

  it('keeps the Markdown source of raw answers, line feeds included, as text', () => {
    const source = '# 标题\n\n- 项 <b>\n$x$'
    const html = renderAnswer(source, { raw: true })
    expect(dom(html).textContent).toBe(source)
    expect(html).not.toContain('<b>')
  })
})
