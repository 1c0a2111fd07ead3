// Code blocks: highlighted in the language named by the first word of the
// info string when highlight.js knows it, else as plain text, and wrapped with
// a header showing the language and a "复制代码" button that the answer
// bubble's click handler acts on.
import hljs from 'highlight.js'
import { escapeHtml } from './html'

export function languageWord(info: string | undefined): string {
  return /^\S*/.exec((info ?? '').trim())?.[0] ?? ''
}

export function highlightCode(code: string, lang: string): string {
  const language = lang && hljs.getLanguage(lang) ? lang : 'plaintext'
  return hljs.highlight(code, { language, ignoreIllegals: true }).value
}

export function renderCodeBlock(code: string, info: string | undefined): string {
  const lang = languageWord(info)
  const word = escapeHtml(lang)
  const bodyClass = lang ? `hljs code-block-body ${word}` : 'hljs code-block-body'
  const inner =
    '<pre class="code-block-wrapper"><div class="code-block-header">' +
    `<span class="code-block-header__lang">${word}</span>` +
    '<span class="code-block-header__copy" data-testid="code-copy">复制代码</span></div>' +
    `<code class="${bodyClass}">${highlightCode(code, lang)}</code></pre>`
  const outerClass = lang ? ` class="hljs language-${word}"` : ''
  return `<pre><code${outerClass}>${inner}\n</code></pre>\n`
}
