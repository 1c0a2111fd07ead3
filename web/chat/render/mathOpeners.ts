// A "$$" line that starts a paragraph line can still turn everything after
// it, blank lines included, into one block formula until the text shows
// whether the block closes.

const DOLLARS = /\$+/y

function dollarRunEnd(text: string, at: number): number {
  DOLLARS.lastIndex = at
  return DOLLARS.test(text) ? DOLLARS.lastIndex : at
}

// Mirrors the block pattern "^\$\$+\n([^$]+?)\n\$\$+\n" from an opening line
// that starts at `at`: true when more text could still make or break a match.
function openerUndecided(text: string, at: number): boolean {
  const runEnd = dollarRunEnd(text, at)
  if (runEnd === text.length) return true // "$" or "$$" still growing
  if (runEnd - at < 2 || text[runEnd] !== '\n') return false // not an opening line
  const contentStart = runEnd + 1
  const firstDollar = text.indexOf('$', contentStart)
  if (firstDollar < 0) return true // the closing line has not come yet
  // The body holds no "$", so the first one must begin the closing line.
  if (text[firstDollar - 1] !== '\n' || firstDollar - 1 <= contentStart) return false
  const closeEnd = dollarRunEnd(text, firstDollar)
  return closeEnd === text.length // closing run not yet followed by its line feed
}

function nextDollarLine(source: string, from: number): number {
  const at = source.indexOf('\n$', from)
  return at < 0 ? Infinity : at + 1
}

/**
 * Whether a line starting with "$" in source[start, end) may still open a
 * block formula that swallows the text after it.
 */
export function hasOpenMathLine(source: string, start: number, end: number): boolean {
  const first = source[start] === '$' ? start : nextDollarLine(source, start)
  for (let at = first; at < end; at = nextDollarLine(source, at)) {
    if (openerUndecided(source, at)) return true
  }
  return false
}
