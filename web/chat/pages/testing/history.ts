// An in-memory history that also reports the entries around the present one
// ({back, current, forward}), as the window's history does for the router.
// Pages that decide between "go back" and "replace" read it.
import { createMemoryHistory, type RouterHistory } from 'vue-router'
import { createAppRouter } from '@/core/router'

export function memoryHistoryWithNeighbours(): RouterHistory {
  const base = createMemoryHistory()
  const entries: string[] = []
  let at = -1
  const history: RouterHistory = Object.create(base)
  history.push = (to, state) => {
    entries.splice(at + 1, entries.length, to)
    at = entries.length - 1
    base.push(to, state)
  }
  history.replace = (to, state) => {
    if (at < 0) at = 0
    entries[at] = to
    base.replace(to, state)
  }
  history.go = (delta, triggerListeners) => {
    at = Math.max(0, Math.min(at + delta, entries.length - 1))
    base.go(delta, triggerListeners)
  }
  Object.defineProperty(history, 'state', {
    get: () => ({ back: entries[at - 1] ?? null, current: entries[at] ?? null, forward: entries[at + 1] ?? null }),
  })
  return history
}

/** The app's router over that history, started at `path`. */
export async function createRouterWithHistory(path: string) {
  const router = createAppRouter(memoryHistoryWithNeighbours())
  await router.push(path)
  await router.isReady()
  return router
}
