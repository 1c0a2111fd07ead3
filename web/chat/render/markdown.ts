// The one Markdown configuration of the app, set up once at load: GFM without
// turning single line feeds into breaks, inert links, wrapped and highlighted
// code blocks, TeX math.
import { Lexer, Marked, type Links, type Token, type Tokens } from 'marked'
import { renderCodeBlock } from './codeBlock'
import { escapeHtml } from './html'
import { blockMath, inlineMath } from './math'

// Same clean-up marked applies to link targets before writing them.
function cleanHref(href: string): string | null {
  try {
    return encodeURI(href).replace(/%25/g, '%')
  } catch {
    return null
  }
}

const marked = new Marked({ gfm: true, breaks: false })
marked.use({
  extensions: [blockMath, inlineMath],
  renderer: {
    // Links never navigate by themselves: the sanitiser drops the
    // javascript: href and the bubble opens data-href in the system browser.
    link({ href, title, tokens }: Tokens.Link): string {
      const text = this.parser.parseInline(tokens)
      const target = cleanHref(href)
      if (target === null) return text
      return (
        `<a href="javascript:void(0)" title="${escapeHtml(title ?? '')}" class="marked-link"` +
        ` data-href="${escapeHtml(target)}">${text}</a>`
      )
    },
    code({ text, lang }: Tokens.Code): string {
      return renderCodeBlock(text, lang)
    },
  },
})

export type { Links, Token }

/** Block tokens of `source`; `knownLinks` are link definitions made earlier in the answer. */
export function lexMarkdown(source: string, knownLinks?: Links): { tokens: Token[]; links: Links } {
  const lexer = new Lexer(marked.defaults)
  if (knownLinks) Object.assign(lexer.tokens.links, knownLinks)
  const tokens = lexer.lex(source)
  return { tokens, links: lexer.tokens.links }
}

export function renderTokens(tokens: Token[]): string {
  return marked.parser(tokens) as string
}

export function walkTokens(tokens: Token[], visit: (token: Token) => void): void {
  marked.walkTokens(tokens, visit)
}
