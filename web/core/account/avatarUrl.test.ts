import { describe, expect, it } from 'vitest'
import { THUMBNAIL_QUERY, avatarSource } from './avatarUrl'

describe('avatarSource', () => {
  it.each([
    ['', ''],
    [undefined, ''],
    [null, ''],
    ['https://img.gettinuvo.com/a/b.png', `https://img.gettinuvo.com/a/b.png${THUMBNAIL_QUERY}`],
    ['https://gettinuvo.com/b.png', `https://gettinuvo.com/b.png${THUMBNAIL_QUERY}`],
    ['http://127.0.0.1:8787/objects/avatar/x.png', 'http://127.0.0.1:8787/objects/avatar/x.png'],
    ['https://gettinuvo.com.example.org/b.png', 'https://gettinuvo.com.example.org/b.png'],
    ['not a url', 'not a url'],
  ])('%s → %s', (src, expected) => {
    expect(avatarSource(src, 'gettinuvo.com')).toBe(expected)
  })
})
