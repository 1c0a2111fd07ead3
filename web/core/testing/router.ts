// The app's router on an in-memory history, with the real route table and
// hooks, for tests that navigate.
import { createMemoryHistory, type Router } from 'vue-router'
import { createAppRouter } from '@/core/router'

export async function createTestRouter(startAt = '/'): Promise<Router> {
  const router = createAppRouter(createMemoryHistory())
  await router.push(startAt)
  await router.isReady()
  return router
}
