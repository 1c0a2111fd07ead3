// What the previous frame rendered and sanitised, for reuse by the next one.
// Each frame re-renders only a few blocks at the end of the answer; most of
// them are unchanged from the frame before. Only entries used by the current
// frame are kept, so the cache never grows past one frame's worth.
import { containsRawHtml } from './freeze'
import { renderTokens, type Token } from './markdown'
import { sanitizeMarkdownHtml } from './sanitize'

export interface RenderedBlock {
  html: string
  /** The block holds raw HTML, so it may leave elements open for the next one. */
  rawHtml: boolean
}

export class PieceCache {
  #blocks = new Map<string, RenderedBlock>()
  #nextBlocks = new Map<string, RenderedBlock>()
  #sanitised = new Map<string, string>()
  #nextSanitised = new Map<string, string>()

  /** A top-level block's HTML; the same source renders the same while link definitions stay put. */
  block(token: Token): RenderedBlock {
    const key = `${token.type}\u0000${token.raw}`
    let block = this.#nextBlocks.get(key) ?? this.#blocks.get(key)
    if (!block) block = { html: renderTokens([token]), rawHtml: containsRawHtml([token]) }
    this.#nextBlocks.set(key, block)
    return block
  }

  sanitise(html: string): string {
    let clean = this.#nextSanitised.get(html) ?? this.#sanitised.get(html)
    if (clean === undefined) clean = sanitizeMarkdownHtml(html)
    this.#nextSanitised.set(html, clean)
    return clean
  }

  /** Ends a frame: what it did not use is dropped. */
  endFrame(): void {
    this.#blocks = this.#nextBlocks
    this.#sanitised = this.#nextSanitised
    this.#nextBlocks = new Map()
    this.#nextSanitised = new Map()
  }

  clear(): void {
    this.#blocks.clear()
    this.#nextBlocks.clear()
    this.#sanitised.clear()
    this.#nextSanitised.clear()
  }
}
