// Ways to cut an answer into the growing frames a stream delivers.

/** Small deterministic generator (mulberry32), so failures reproduce. */
export function seededRandom(seed: number): () => number {
  let state = seed >>> 0
  return () => {
    state = (state + 0x6d2b79f5) >>> 0
    let t = state
    t = Math.imul(t ^ (t >>> 15), t | 1)
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61)
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296
  }
}

/** Prefixes of `text` ending at the given cut points, then the whole text. */
export function framesAt(text: string, cuts: number[]): string[] {
  const sorted = [...new Set(cuts.filter((c) => c > 0 && c < text.length))].sort((a, b) => a - b)
  return [...sorted.map((c) => text.slice(0, c)), text]
}

export function everyChar(text: string): string[] {
  return framesAt(text, Array.from(text, (_, i) => i))
}

export function fixedSteps(text: string, step: number): string[] {
  const cuts: number[] = []
  for (let c = step; c < text.length; c += step) cuts.push(c)
  return framesAt(text, cuts)
}

export function randomCuts(text: string, count: number, seed: number): string[] {
  const random = seededRandom(seed)
  return framesAt(text, Array.from({ length: count }, () => Math.floor(random() * text.length)))
}

/** Cuts at every line feed, as a model writing line by line would. */
export function lineByLine(text: string): string[] {
  const cuts: number[] = []
  for (let at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1)) cuts.push(at + 1)
  return framesAt(text, cuts)
}
