import './testing/setup'
import { describe, expect, it } from 'vitest'
import { IncrementalRenderer } from './incremental'
import { renderMarkdown } from './render'
import { randomCuts, seededRandom } from './testing/frames'

// Lines whose Markdown meaning depends on their neighbours, mixed at random:
// this searches for texts where kept blocks would differ from a full render.
const LINES = [
  '', '', '', '', '', '', '', '', '文字段落', '另一段', 'plain words', 'more text with *emphasis*', '- item', '* star item', '+ plus item', '1. one', '2) two',
  '  - nested', '    indented', '> quote', '>', '> - quoted item', '```', '```js', '~~~', 'const x = 1;',
  '$$', '$$$', 'x^2 + y^2', '$a$ and $b', 'cost $5 and $10', '| a | b |', '|---|---|', '| 1 | 2 |',
  '<div>', '</div>', '<b>bold', '</b>', '<!--', '-->', '<pre>', '</pre>', '[l]: https://example.com/l',
  'see [l] and [m]', '[m]: https://example.com/m "t"', '# heading', '---', '===', '***', '<br>',
  'https://example.org/auto', '`code span`', '\\$ escaped',
]

function randomDocument(random: () => number, lines: number): string {
  return Array.from({ length: lines }, () => LINES[Math.floor(random() * LINES.length)]).join('\n')
}

describe('incremental rendering on random documents', () => {
  it('matches a full render on every frame', () => {
    const random = seededRandom(20261215)
    const failures: string[] = []
    for (let doc = 0; doc < 150 && failures.length === 0; doc++) {
      const text = randomDocument(random, 10 + Math.floor(random() * 30))
      const renderer = new IncrementalRenderer()
      for (const frame of randomCuts(text, 25, doc)) {
        if (renderer.render(frame) !== renderMarkdown(frame)) {
          failures.push(frame)
          break
        }
      }
    }
    expect(failures).toEqual([])
  }, 300_000)
})
