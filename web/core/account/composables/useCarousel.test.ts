import { describe, expect, it, vi } from 'vitest'
import { useCarousel } from './useCarousel'

describe('useCarousel', () => {
  it('advances every interval, wraps after the last, restarts on a chosen slide, and stops at the first', () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] })
    const { index, start, stop, goTo } = useCarousel(5, 2000)
    start()
    vi.advanceTimersByTime(1999)
    expect(index.value).toBe(0)
    vi.advanceTimersByTime(1)
    expect(index.value).toBe(1)
    vi.advanceTimersByTime(2000 * 4)
    expect(index.value).toBe(0)

    vi.advanceTimersByTime(1500)
    goTo(3)
    vi.advanceTimersByTime(1999)
    expect(index.value).toBe(3)
    vi.advanceTimersByTime(1)
    expect(index.value).toBe(4)

    stop()
    expect(index.value).toBe(0)
    expect(vi.getTimerCount()).toBe(0)
    vi.useRealTimers()
  })
})
