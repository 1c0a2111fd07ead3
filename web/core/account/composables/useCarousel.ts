// A slide show that advances on a timer while it runs; choosing a slide by
// hand restarts the timer so the chosen slide gets its full time.
import { getCurrentScope, onScopeDispose, ref } from 'vue'

export function useCarousel(count: number, intervalMs: number) {
  const index = ref(0)
  let timer: ReturnType<typeof setInterval> | undefined

  function stopTimer(): void {
    clearInterval(timer)
    timer = undefined
  }

  function start(): void {
    stopTimer()
    timer = setInterval(() => {
      index.value = (index.value + 1) % count
    }, intervalMs)
  }

  function goTo(slide: number): void {
    index.value = ((slide % count) + count) % count
    start()
  }

  /** Stops and returns to the first slide. */
  function stop(): void {
    stopTimer()
    index.value = 0
  }

  if (getCurrentScope()) onScopeDispose(stopTimer)
  return { index, start, stop, goTo }
}
