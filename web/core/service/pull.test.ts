import { describe, expect, it } from 'vitest'
import { arrowAngle, pullLabel, stripHeight } from './pull'

describe('strip geometry', () => {
  it.each([
    [-5, 0, 0],
    [0, 0, 0],
    [28, 28, 0],
    [44, 44, 90],
    [59, 59, 174.375],
    [60, 60, 180],
    [100, Math.log(60) / Math.log(1.051196323410978), 180],
  ])('pulled %d px: strip %d px, arrow %d°', (distance, height, angle) => {
    expect(stripHeight(distance)).toBeCloseTo(height, 6)
    expect(arrowAngle(distance)).toBeCloseTo(angle, 6)
  })

  it('meets at the arming distance and grows ever slower beyond it', () => {
    expect(stripHeight(59.999)).toBeCloseTo(stripHeight(60), 2)
    expect(stripHeight(160) - stripHeight(110)).toBeLessThan(stripHeight(110) - stripHeight(60))
  })
})

it.each([
  ['pulling', false, '下拉即可刷新...'],
  ['armed', false, '释放即可刷新...'],
  ['loading', false, '加载中...'],
  ['done', true, '已刷新'],
  ['done', false, '出错了'],
] as const)('labels %s (refreshed %s) as %s', (phase, refreshed, text) => {
  expect(pullLabel(phase, refreshed)).toBe(text)
})
