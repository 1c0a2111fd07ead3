// TeX math inside Markdown answers: "$…$" inline and "$$" blocks on their own
// lines. The patterns are deliberately loose (any run of dollar signs opens
// and closes) because that is what the models produce.
import katex from 'katex'
import type { TokenizerAndRendererExtension } from 'marked'
import { escapeHtml } from './html'

// The leading blank in the colour is how the product has always written it.
// `trust: false` keeps \href, \url, \htmlClass and friends from emitting
// links or attributes; `strict: 'ignore'` only silences console warnings
// about CJK text in formulas (the output is the same as with 'warn').
export const KATEX_OPTIONS = {
  output: 'html',
  throwOnError: false,
  errorColor: ' #cc0000',
  trust: false,
  strict: 'ignore',
} as const

const INLINE = /^\$+([^$\n]+?)\$+/
const BLOCK = /^\$\$+\n([^$]+?)\n\$\$+\n/

function texToHtml(source: string): string {
  try {
    return katex.renderToString(source, KATEX_OPTIONS)
  } catch {
    // throwOnError only covers parse errors; anything else KaTeX throws
    // must not take the whole answer down either.
    return `<span class="katex-error" style="color: #cc0000">${escapeHtml(source)}</span>`
  }
}

// While an answer streams, the paragraph being written is rendered again on
// every frame with the same formulas in it; KaTeX is the costly part of that.
const rendered = new Map<string, string>()
const REMEMBERED = 500

export function renderTex(source: string): string {
  let html = rendered.get(source)
  if (html === undefined) {
    html = texToHtml(source)
    if (rendered.size >= REMEMBERED) rendered.clear()
    rendered.set(source, html)
  }
  return html
}

export const inlineMath: TokenizerAndRendererExtension = {
  name: 'inlineMath',
  level: 'inline',
  start(src) {
    const at = src.indexOf('$')
    return at < 0 ? undefined : at
  },
  tokenizer(src) {
    const match = INLINE.exec(src)
    if (match) return { type: 'inlineMath', raw: match[0], text: match[1].trim() }
  },
  renderer(token) {
    return renderTex(token.text)
  },
}

export const blockMath: TokenizerAndRendererExtension = {
  name: 'blockMath',
  level: 'block',
  // A paragraph is cut where a line feed is followed by "$$", so a formula
  // can start right under a line of text.
  start(src) {
    const at = src.indexOf('\n$$')
    return at < 0 ? undefined : at
  },
  tokenizer(src) {
    const match = BLOCK.exec(src)
    if (match) return { type: 'blockMath', raw: match[0], text: match[1].trim() }
  },
  renderer(token) {
    return `<p>${renderTex(token.text)}</p>`
  },
}
