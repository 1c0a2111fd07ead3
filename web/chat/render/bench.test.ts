import './testing/setup'
import { describe, expect, it } from 'vitest'
import { runRenderBench } from './bench'
import { benchAnswer, benchFrames } from './benchAnswer'

describe('render benchmark', () => {
  it('builds an answer of the asked length with every kind of block in it', () => {
    const answer = benchAnswer(20_000)
    expect(answer).toHaveLength(20_000)
    for (const mark of ['```python', '```bash', '| 指标 |', '$$\n', '\n1. ', '\n- ', '\n> ']) expect(answer).toContain(mark)
  })

  it('streams it as growing frames that end with the whole answer', () => {
    const frames = benchFrames('abcdefghij', 4)
    expect(frames).toEqual(['abc', 'abcde', 'abcdefgh', 'abcdefghij'])
  })

  it('reports every figure, and the incremental result matches the full render', () => {
    const figures = runRenderBench({ length: 1_500, frames: 15, fullEvery: 2 })
    expect(Object.keys(figures).sort()).toEqual([
      'render.final_identical',
      'render.full_p50_ms',
      'render.full_p95_ms',
      'render.full_total_ratio',
      'render.incremental_p50_ms',
      'render.incremental_p95_ms',
      'render.incremental_total_ratio',
      'render.one_full_ms',
    ])
    expect(figures['render.final_identical']).toBe(1)
  }, 60_000)
})
