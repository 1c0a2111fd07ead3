import './testing/setup'
import { describe, expect, it } from 'vitest'
import { IncrementalRenderer } from './incremental'
import { renderMarkdown } from './render'
import { ANSWERS } from './testing/answers'
import { everyChar, fixedSteps, lineByLine, randomCuts } from './testing/frames'

// The same prefixes come up under many splittings; render each once.
const fullRenders = new Map<string, string>()
function fullRender(text: string): string {
  let html = fullRenders.get(text)
  if (html === undefined) fullRenders.set(text, (html = renderMarkdown(text)))
  return html
}

function streamThrough(frames: string[]): { renderer: IncrementalRenderer; mismatches: string[] } {
  const renderer = new IncrementalRenderer()
  const mismatches: string[] = []
  for (const frame of frames) {
    if (renderer.render(frame) !== fullRender(frame)) mismatches.push(frame)
  }
  return { renderer, mismatches }
}

const ALL = Object.entries(ANSWERS)
const SPLITTINGS: [string, (text: string) => string[]][] = [
  ['line by line', lineByLine],
  ['7 characters at a time', (t) => fixedSteps(t, 7)],
  ['random cuts, seed 7', (t) => randomCuts(t, 60, 7)],
  ['random cuts, seed 2024', (t) => randomCuts(t, 60, 2024)],
]

describe('incremental rendering', () => {
  it.each(ALL)('matches a full render on every frame when %s arrives one character at a time', (_name, answer) => {
    const { mismatches } = streamThrough(everyChar(answer))
    expect(mismatches.slice(0, 1)).toEqual([])
  }, 60_000)

  describe.each(ALL)('%s', (_name, answer) => {
    it.each(SPLITTINGS)('matches a full render on every frame, %s', (_how, split) => {
      const { mismatches } = streamThrough(split(answer))
      expect(mismatches).toEqual([])
    })
  })


  // Raw HTML that leaves formatting open, and a "$$" line that never closes,
  // rightly keep everything after them live; a typical answer has neither.
  it('keeps most of a long answer frozen while it streams', () => {
    const typical = ['prose', 'codeFences', 'tables', 'lists', 'quotes', 'math', 'headings', 'cjkLong']
    const answer = typical.map((name) => ANSWERS[name]).join('\n\n')
    const renderer = new IncrementalRenderer()
    for (const frame of lineByLine(answer)) renderer.render(frame)
    expect(renderer.frozenLength).toBeGreaterThan(answer.length * 0.8)
  })

  it('starts over when the text is replaced instead of extended', () => {
    const renderer = new IncrementalRenderer()
    renderer.render(ANSWERS.prose)
    expect(renderer.render(ANSWERS.tables)).toBe(renderMarkdown(ANSWERS.tables))
    expect(renderer.render('')).toBe('')
  })

  it('re-renders kept blocks when a later definition turns their [label] into a link', () => {
    const renderer = new IncrementalRenderer()
    const before = 'See [docs].\n\nMore text.\n\nAnd more.\n\n'
    renderer.render(before)
    const after = before + '[docs]: https://example.com/docs\n'
    expect(renderer.render(after)).toBe(renderMarkdown(after))
    expect(renderer.render(after)).toContain('data-href="https://example.com/docs"')
  })

  // Until its closing line arrives, a "$$" line followed by "---" reads as a
  // setext heading; blocks after it must stay live.
  it('keeps blocks live after a "$$" line that reads as a heading for now', () => {
    const answer = '前言\n\n$$\nx\n---\n\n段落一\n\n段落二\n$$\n\n结尾\n'
    const { mismatches } = streamThrough(everyChar(answer))
    expect(mismatches).toEqual([])
  })

  it('treats Windows line breaks as the full render does', () => {
    const answer = ANSWERS.lists.replace(/\n/g, '\r\n')
    const { mismatches } = streamThrough(fixedSteps(answer, 5))
    expect(mismatches).toEqual([])
  })
})
