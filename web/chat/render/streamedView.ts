// Puts a streamed answer into its element without replacing what is already
// there: frozen blocks are parsed and inserted once, and each frame swaps only
// the nodes of the part that can still change. Text selections and the
// browser's layout of the earlier part survive while the answer grows.
import type { IncrementalRenderer } from './incremental'

export class StreamedView {
  #el: HTMLElement
  #generation = -1
  #frozenLength = 0
  #frozenNodes = 0

  constructor(el: HTMLElement) {
    this.#el = el
  }

  /** Replaces the content outright (answers that are not streaming). */
  replace(html: string): void {
    this.#el.innerHTML = html
    this.#generation = -1
  }

  replaceText(text: string): void {
    this.#el.textContent = text
    this.#generation = -1
  }

  /** Shows the renderer's last result, touching only what changed. */
  update(renderer: IncrementalRenderer): void {
    const { generation, frozen, rest } = renderer.parts
    if (generation !== this.#generation) {
      this.#el.textContent = ''
      this.#generation = generation
      this.#frozenLength = 0
      this.#frozenNodes = 0
    }
    while (this.#el.childNodes.length > this.#frozenNodes) this.#el.lastChild?.remove()
    if (frozen.length > this.#frozenLength) {
      const added = frozen.slice(this.#frozenLength)
      this.#el.insertAdjacentHTML('beforeend', this.#frozenLength === 0 ? added.trimStart() : added)
      this.#frozenLength = frozen.length
      this.#frozenNodes = this.#el.childNodes.length
    }
    const tail = rest.trimEnd()
    this.#el.insertAdjacentHTML('beforeend', this.#frozenNodes === 0 ? tail.trimStart() : tail)
  }
}
