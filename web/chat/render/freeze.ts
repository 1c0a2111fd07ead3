// Where a growing Markdown answer can be cut so that the part before the cut
// renders the same whatever text is appended later. Cuts are only made
// between top-level blocks, after a blank line, before a line that starts in
// column 0 and cannot continue the block before it.
import { walkTokens, type Token } from './markdown'
import { hasOpenMathLine } from './mathOpeners'

export interface FreezePoint {
  /** Number of leading tokens before the cut. */
  tokens: number
  /** Source offset of the cut. */
  offset: number
}

// Blocks that lazily absorb following lines, or change how the next block is
// read, are never the last thing before a cut.
const OPEN_ENDED = new Set(['paragraph', 'text', 'def'])
// Blocks whose lines can never begin a formula.
const SETTLED_LINES = new Set(['code', 'blockMath', 'space'])
const LIST_MARKER = /[-+*0-9]/
const WHITESPACE = /\s/

function endsWithBlankLine(text: string, end: number): boolean {
  if (text[end - 1] !== '\n') return false
  let at = end - 2
  while (at >= 0 && (text[at] === ' ' || text[at] === '\t')) at--
  return at >= 0 && text[at] === '\n'
}

// A later block may still start right after a list or quote: a new item of
// the same list after a blank line loosens it, and ">" continues the quote.
function continuesPrevious(previous: Token | undefined, next: string): boolean {
  if (previous?.type === 'list') return LIST_MARKER.test(next)
  if (previous?.type === 'blockquote') return next === '>'
  return false
}

function containsDefinition(token: Token): boolean {
  if (token.type === 'def') return true
  let found = false
  walkTokens([token], (t) => {
    if (t.type === 'def') found = true
  })
  return found
}

/**
 * Cuts in `source`, given its tokens. `newDefinitions` says the source
 * defines link labels earlier text may use, so no cut may come before those
 * definitions.
 */
export function freezePoints(source: string, tokens: Token[], newDefinitions: boolean): FreezePoint[] {
  let lastDefinition = -1
  if (newDefinitions) tokens.forEach((t, i) => containsDefinition(t) && (lastDefinition = i))
  const points: FreezePoint[] = []
  let offset = 0
  let previousBlock: Token | undefined
  for (let i = 0; i < tokens.length - 1; i++) {
    const token = tokens[i]
    // Token sources must tile the text exactly, or offsets mean nothing.
    if (!source.startsWith(token.raw, offset)) break
    // A "$$" line whose formula has not closed yet was read as something else
    // for now (a paragraph, a setext heading); once it closes it takes in
    // everything up to there. Only code and finished formulas are safe.
    if (!SETTLED_LINES.has(token.type) && hasOpenMathLine(source, offset, offset + token.raw.length)) break
    offset += token.raw.length
    if (token.type !== 'space') previousBlock = token
    if (i < lastDefinition || OPEN_ENDED.has(token.type)) continue
    const next = source[offset]
    if (next === undefined || WHITESPACE.test(next) || !endsWithBlankLine(source, offset)) continue
    if (continuesPrevious(previousBlock, next)) continue
    points.push({ tokens: i + 1, offset })
  }
  return points
}

export function containsRawHtml(tokens: Token[]): boolean {
  let found = false
  walkTokens(tokens, (t) => {
    if (t.type === 'html') found = true
  })
  return found
}
