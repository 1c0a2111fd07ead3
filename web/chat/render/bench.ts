// Render benchmark, run in the page (the real web view) or under node with a
// DOM stand-in: a 20,000-character answer streamed in 1,000 frames, rendered
// on each frame by the incremental renderer and by a full re-render. Times are
// per frame (p50, p95) and in total as a multiple of one full render of the
// final text. Rendering goes to HTML strings; putting them into the DOM is
// measured separately.
import { benchAnswer, benchFrames } from './benchAnswer'
import { IncrementalRenderer } from './incremental'
import { renderMarkdown } from './render'

export interface RenderBenchFigures {
  'render.one_full_ms': number
  'render.incremental_p50_ms': number
  'render.incremental_p95_ms': number
  'render.incremental_total_ratio': number
  'render.full_p50_ms': number
  'render.full_p95_ms': number
  'render.full_total_ratio': number
  /** 1 when the incremental renderer's last frame equals the full render. */
  'render.final_identical': number
}

export interface RenderBenchOptions {
  length?: number
  frames?: number
  /**
   * Time the full re-render on every n-th frame only and scale its total by n,
   * for slow stand-in DOMs; the frames are evenly spread, so the percentiles
   * hold. 1 (every frame) in the web view.
   */
  fullEvery?: number
}

function quantile(sorted: number[], q: number): number {
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))]
}

function timeEach(frames: string[], render: (text: string) => string): { times: number[]; last: string } {
  const times: number[] = []
  let last = ''
  for (const frame of frames) {
    const start = performance.now()
    last = render(frame)
    times.push(performance.now() - start)
  }
  return { times, last }
}

function fullRenderTimes(text: string, runs: number): number[] {
  return timeEach(Array<string>(runs).fill(text), renderMarkdown).times
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]

const round = (value: number) => Math.round(value * 100) / 100

export function runRenderBench(options: RenderBenchOptions = {}): RenderBenchFigures {
  const answer = benchAnswer(options.length)
  const frames = benchFrames(answer, options.frames)
  renderMarkdown(answer) // warm-up: code paths compiled, KaTeX and highlight.js set up
  // The yardstick is taken before and after the runs, so a machine that gets
  // busier or quieter meanwhile does not skew the ratios one way.
  const yardstick = fullRenderTimes(answer, 3)

  const streaming = new IncrementalRenderer()
  const incremental = timeEach(frames, (text) => streaming.render(text))
  const fullEvery = Math.max(1, Math.floor(options.fullEvery ?? 1))
  const sampled = frames.filter((_, i) => (frames.length - 1 - i) % fullEvery === 0)
  const full = timeEach(sampled, renderMarkdown)
  const oneFull = median([...yardstick, ...fullRenderTimes(answer, 4)])

  const summary = (times: number[], scale = 1) => {
    const sorted = [...times].sort((a, b) => a - b)
    const total = times.reduce((sum, t) => sum + t, 0) * scale
    return { p50: round(quantile(sorted, 0.5)), p95: round(quantile(sorted, 0.95)), ratio: round(total / oneFull) }
  }
  const inc = summary(incremental.times)
  const all = summary(full.times, fullEvery)
  return {
    'render.one_full_ms': round(oneFull),
    'render.incremental_p50_ms': inc.p50,
    'render.incremental_p95_ms': inc.p95,
    'render.incremental_total_ratio': inc.ratio,
    'render.full_p50_ms': all.p50,
    'render.full_p95_ms': all.p95,
    'render.full_total_ratio': all.ratio,
    'render.final_identical': incremental.last === full.last ? 1 : 0,
  }
}

export interface FrameProfile {
  ms: number
  length: number
  /** Characters re-rendered on this frame (the part not yet frozen). */
  live: number
  /** Characters frozen on this frame. */
  frozen: number
}

/** The incremental run alone, with its slowest frames described; for finding what costs. */
export function profileIncrementalFrames(options: RenderBenchOptions = {}, slowest = 30): FrameProfile[] {
  const frames = benchFrames(benchAnswer(options.length), options.frames)
  renderMarkdown(frames[frames.length - 1])
  const streaming = new IncrementalRenderer()
  const profile: FrameProfile[] = []
  for (const frame of frames) {
    const before = streaming.frozenLength
    const start = performance.now()
    streaming.render(frame)
    const ms = performance.now() - start
    profile.push({ ms, length: frame.length, live: frame.length - streaming.frozenLength, frozen: streaming.frozenLength - before })
  }
  return profile.sort((a, b) => b.ms - a.ms).slice(0, slowest)
}
