// Rendering a streamed answer frame by frame without re-rendering all of it.
// Every frame carries the whole answer so far. Blocks that no later text can
// change are rendered and sanitised once and kept; each frame re-renders only
// the rest. The result of every frame is exactly what renderMarkdown returns
// for the same text.
import { freezePoints } from './freeze'
import { lexMarkdown, type Links, type Token } from './markdown'
import { leavesParserNeutral } from './neutral'
import { PieceCache, type RenderedBlock } from './pieceCache'

// Link labels compare the way marked compares them.
function normaliseLabel(text: string): string {
  return text.replace(/\s+/g, ' ').toLowerCase().toUpperCase().toLowerCase()
}

function addedLabels(links: Links, known: Links): string[] {
  return Object.keys(links).filter((label) => !Object.prototype.hasOwnProperty.call(known, label))
}

const joinHtml = (blocks: RenderedBlock[]) => blocks.map((b) => b.html).join('')

export class IncrementalRenderer {
  #text = ''
  #html = ''
  #frozenText = ''
  #frozenHtml = ''
  // #frozenHtml without its leading blanks, grown alongside it.
  #frozenHead = ''
  #frozenLinks: Links = Object.create(null)
  #frozenLabelText = ''
  #linkSignature = '{}'
  #cache = new PieceCache()
  #restHtml = ''
  #generation = 0

  /** Sanitised HTML of `text`, identical to renderMarkdown(text). */
  render(text: string): string {
    if (text.includes('\r')) text = text.replace(/\r\n|\r/g, '\n')
    if (text === this.#text) return this.#html
    if (!text.startsWith(this.#frozenText)) this.reset()
    this.#text = text
    this.#html = this.#renderRest(text)
    this.#cache.endFrame()
    return this.#html
  }

  /** Length of the source whose HTML is kept; for tests and measurements. */
  get frozenLength(): number {
    return this.#frozenText.length
  }

  /**
   * The last result in two parts, for views that patch the DOM instead of
   * replacing it: `frozen` only ever grows until `generation` changes, and
   * (frozen + rest).trim() is the whole result.
   */
  get parts(): { generation: number; frozen: string; rest: string } {
    return { generation: this.#generation, frozen: this.#frozenHtml, rest: this.#restHtml }
  }

  reset(): void {
    this.#text = ''
    this.#html = ''
    this.#frozenText = ''
    this.#frozenHtml = ''
    this.#frozenHead = ''
    this.#frozenLinks = Object.create(null)
    this.#frozenLabelText = ''
    this.#linkSignature = '{}'
    this.#cache.clear()
    this.#restHtml = ''
    this.#generation++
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
    // References are resolved while lexing, so cached blocks go stale when a
    // definition comes or changes (its address grows while it streams).
    const linkSignature = JSON.stringify(links)
    if (linkSignature !== this.#linkSignature) this.#cache.clear()
    this.#linkSignature = linkSignature

    const blocks = tokens.map((token) => this.#cache.block(token))
    const first = this.#freeze(rest, tokens, blocks, links, labels.length > 0)
    this.#restHtml = this.#sanitise(blocks.slice(first), true)
    return this.#joined()
  }

  // (frozen + rest).trim() without trimming the whole: trimming reads the
  // string from both ends, which makes the engine copy the kept part (most
  // of the answer) into one flat string on every frame.
  #joined(): string {
    const tail = this.#restHtml.trimEnd()
    if (!tail) return this.#frozenHtml.trim()
    return this.#frozenHead ? this.#frozenHead + tail : tail.trimStart()
  }

  // Generated markup is balanced, so blocks without raw HTML are sanitised one
  // by one (and mostly found in the cache); raw HTML is sanitised as a whole.
  // Trailing blanks go before sanitising at the very end, as in a full render.
  #sanitise(blocks: RenderedBlock[], atEnd: boolean): string {
    if (blocks.some((b) => b.rawHtml)) {
      const html = joinHtml(blocks)
      return this.#cache.sanitise(atEnd ? html.trimEnd() : html)
    }
    return blocks.map((b) => (/\S/.test(b.html) ? this.#cache.sanitise(b.html) : b.html)).join('')
  }

  // Freezes what can be frozen of `rest`; returns the index of the first block left.
  #freeze(rest: string, tokens: Token[], blocks: RenderedBlock[], links: Links, newDefinitions: boolean): number {
    let first = 0
    let frozenUpTo = 0
    for (const point of freezePoints(rest, tokens, newDefinitions)) {
      const piece = blocks.slice(first, point.tokens)
      // Raw HTML may leave something open; then the next block joins the piece.
      if (piece.some((b) => b.rawHtml) && !leavesParserNeutral(joinHtml(piece))) continue
      const html = this.#sanitise(piece, false)
      this.#frozenHtml += html
      this.#frozenHead = this.#frozenHead ? this.#frozenHead + html : html.trimStart()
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
