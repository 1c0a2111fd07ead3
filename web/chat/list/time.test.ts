import { describe, expect, it } from 'vitest'
import { chatTimeText } from './time'

// Local clock times; December 2026: Mon 7, Sun 13, Mon 14, Wed 16, Sun 20.
const at = (day: number, hour = 0, minute = 0, month = 11) => new Date(2026, month, day, hour, minute).getTime()

describe('chatTimeText', () => {
  it.each([
    // now Wednesday 16th
    ['same day', at(16, 10), at(16, 8, 5), '08:05'],
    ['midnight today', at(16, 10), at(16, 0, 0), '00:00'],
    ['yesterday late', at(16, 10), at(15, 23, 59), '昨天'],
    ['day before, a Monday', at(16, 10), at(14, 0, 0), '前天'],
    ['Sunday before this Monday', at(16, 10), at(13, 23, 59), '一周前'],
    ['first moment of the previous week', at(16, 10), at(7, 0, 0), '一周前'],
    ['just before the previous week', at(16, 10), at(6, 23, 59), '9 天前'],
    // now Monday 14th: the day words win over the week boundary
    ['Monday: Sunday is yesterday', at(14, 9), at(13, 12), '昨天'],
    ['Monday: Saturday is the day before', at(14, 9), at(12, 12), '前天'],
    ['Monday: Friday is last week', at(14, 9), at(11, 12), '一周前'],
    // now Sunday 20th: the whole week by name
    ['Sunday: this Monday', at(20, 12), at(14, 0, 0), '周一'],
    ['Sunday: this Thursday', at(20, 12), at(17, 18), '周四'],
    ['Sunday: Friday is the day before', at(20, 12), at(18, 18), '前天'],
    ['Sunday: last Sunday', at(20, 12), at(13, 23, 59), '一周前'],
    ['months ago', at(16, 10), at(16, 10, 0, 8), '3 个月前'],
    ['a later time today (clock ahead)', at(16, 10), at(16, 23, 0), '23:00'],
  ])('%s', (_case, now, updatedAt, text) => {
    expect(chatTimeText(updatedAt, now)).toBe(text)
  })

  it('shows nothing for a missing time instead of a date in 1970', () => {
    expect(chatTimeText(0, at(16, 10))).toBe('')
    expect(chatTimeText(Number.NaN, at(16, 10))).toBe('')
  })

  it('does not name a weekday for a time on a later day', () => {
    expect(chatTimeText(at(17, 9), at(16, 10))).not.toMatch(/^周/)
  })
})
