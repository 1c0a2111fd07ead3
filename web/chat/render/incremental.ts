// Rendering a streamed answer frame by frame without re-rendering all of it.
// Every frame carries the whole answer so far. Blocks that no later text can
// change are rendered and sanitised once and kept; each frame re-renders only
// the rest. The result of every frame is exactly what renderMarkdown returns
// for the same text.
import { freezePoints, containsRawHtml } from './freeze'
import { lexMarkdown, renderTokens, type Links, type Token } from './markdown'
import { leavesParserNeutral } from './neutral'
import { sanitizeMarkdownHtml } from './sanitize'

// Link labels compare the way marked compares them.
function normaliseLabel(text: string): string {
  return text.replace(/\s+/g, ' ').toLowerCase().toUpperCase().toLowerCase()
}

function addedLabels(links: Links, known: Links): string[] {
  return Object.keys(links).filter((label) => !Object.prototype.hasOwnProperty.call(known, label))
}

// A piece can be sanitised on its own when it is plain generated markup, or
// when its raw HTML leaves nothing open for the next piece.
function sanitisesAlone(tokens: Token[], html: string): boolean {
  if (!html.includes('<')) return !/\S/.test(html)
  return !containsRawHtml(tokens) || leavesParserNeutral(html)
}

export class IncrementalRenderer {
  #text = ''
  #html = ''
  #frozenText = ''
  #frozenHtml = ''
  #frozenLinks: Links = Object.create(null)
  #frozenLabelText = ''

  /** Sanitised HTML of `text`, identical to renderMarkdown(text). */
  render(text: string): string {
    if (text.includes('\r')) text = text.replace(/\r\n|\r/g, '\n')
    if (text === this.#text) return this.#html
    if (!text.startsWith(this.#frozenText)) this.reset()
    this.#text = text
    this.#html = this.#renderRest(text)
    return this.#html
  }

  /** Length of the source whose HTML is kept; for tests and measurements. */
  get frozenLength(): number {
    return this.#frozenText.length
  }

  reset(): void {
    this.#text = ''
    this.#html = ''
    this.#frozenText = ''
    this.#frozenHtml = ''
    this.#frozenLinks = Object.create(null)
    this.#frozenLabelText = ''
  }

  #renderRest(text: string): string {
    let rest = text.slice(this.#frozenText.length)
    let { tokens, links } = lexMarkdown(rest, this.#frozenLinks)
    let labels = addedLabels(links, this.#frozenLinks)
    // A definition arriving now can turn "[label]" in kept blocks into a link.
    if (labels.length > 0 && this.#mentions(labels)) {
      this.reset()
      this.#text = text
      rest = text
      ;({ tokens, links } = lexMarkdown(rest))
      labels = Object.keys(links)
    }
    const first = this.#freeze(rest, tokens, links, labels.length > 0)
    const restHtml = renderTokens(tokens.slice(first))
    return (this.#frozenHtml + sanitizeMarkdownHtml(restHtml.trimEnd())).trim()
  }

  // Freezes what can be frozen of `rest`; returns the index of the first token left.
  #freeze(rest: string, tokens: Token[], links: Links, newDefinitions: boolean): number {
    let first = 0
    let frozenUpTo = 0
    for (const point of freezePoints(rest, tokens, newDefinitions)) {
      const piece = tokens.slice(first, point.tokens)
      const html = renderTokens(piece)
      if (!sanitisesAlone(piece, html)) continue // try again with the next block added
      this.#frozenHtml += sanitizeMarkdownHtml(html)
      first = point.tokens
      frozenUpTo = point.offset
    }
    if (frozenUpTo > 0) {
      const piece = rest.slice(0, frozenUpTo)
      this.#frozenText += piece
      this.#frozenLinks = Object.assign(Object.create(null), links)
      this.#frozenLabelText += normaliseLabel(piece) + ' '
    }
    return first
  }

  #mentions(labels: string[]): boolean {
    if (!this.#frozenText) return false
    return labels.some((label) => this.#frozenLabelText.includes(normaliseLabel(label)))
  }
}
