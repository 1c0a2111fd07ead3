// The application's router, reachable from stores and services that run
// outside components (sign-in prompts, deep links).
import type { Router } from 'vue-router'

let current: Router | null = null

export function setAppRouter(router: Router): void {
  current = router
}

export function getAppRouter(): Router {
  if (!current) throw new Error('router not created yet')
  return current
}
