import { describe, expect, it } from 'vitest'
import { previewText } from './preview'

describe('previewText', () => {
  it('keeps the words of a prompt with its example question links', () => {
    const stored =
      '你是翻译官。\n\n- <a class="prompt-question" href="#">翻译 hello</a>\n- <a class="prompt-question" href="#">翻译 bye</a>\n'
    expect(previewText(stored)).toBe('你是翻译官。 翻译 hello 翻译 bye')
  })

  it.each([
    ['plain question', '乌鸦为什么像写字台', '乌鸦为什么像写字台'],
    ['a JSON question shows as stored', '{"type":"images","prompt":"看图"}', '{"type":"images","prompt":"看图"}'],
    ['a comparison is not mistaken for markup', 'a < b 且 c > d', 'a < b 且 c > d'],
    ['missing', undefined, ''],
  ])('%s', (_case, input, expected) => {
    expect(previewText(input)).toBe(expected)
  })
})
