import { describe, expect, it } from 'vitest'
import { nextStreamCut } from './streamSteps'

describe('nextStreamCut', () => {
  const lines = 'aaaa\nbbbb\ncccc\ndddd\n' // line feeds at 4, 9, 14 and 19
  it.each([
    ['a small jump is shown at once', lines, 15, 10, lines.length],
    ['a large jump stops after the first line end past the step', lines, 0, 6, 10],
    ['a step that lands on a line feed ends just after it', lines, 0, 4, 5],
    ['without a line end past the step, the whole text', 'x'.repeat(30), 0, 10, 30],
    ['the whole text when nothing is left', lines, lines.length, 10, lines.length],
  ])('%s', (_, text, shown, step, expected) => {
    expect(nextStreamCut(text, shown, step)).toBe(expected)
  })

  it('moves forward at every step, ends at line ends, and reaches the whole text', () => {
    const long = Array.from({ length: 200 }, (_, i) => `第 ${i} 行，$x_${i}$ 与 **粗体**`).join('\n')
    const cuts: number[] = []
    for (let shown = 0; shown < long.length; shown = cuts[cuts.length - 1]) cuts.push(nextStreamCut(long, shown, 300))
    expect(cuts[cuts.length - 1]).toBe(long.length)
    for (let i = 1; i < cuts.length; i++) expect(cuts[i]).toBeGreaterThan(cuts[i - 1])
    for (const cut of cuts.slice(0, -1)) expect(long[cut - 1]).toBe('\n')
  })
})
