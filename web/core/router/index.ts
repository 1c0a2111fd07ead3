// The router: hash history (the document is always the root), and the global
// hooks in their fixed order — breakpoint switch, dialogs closing on back,
// the routes' own guards; page transitions; header and tab bar updates.
import {
  createRouter,
  createWebHashHistory,
  isNavigationFailure,
  type Router,
  type RouterHistory,
} from 'vue-router'
import { atLeast } from '@/core/screen/breakpoints'
import { setAppRouter } from './instance'
import { applyRouteChrome, breakpointSwitch, closeTopDialog, pageTransition, runRouteGuards } from './navigation'
import { routes } from './routes'
import './meta'

export function installNavigationHooks(router: Router, history: RouterHistory): void {
  router.beforeEach(async (to, from) => {
    const switched = breakpointSwitch(to)
    if (switched !== undefined) return switched
    if (closeTopDialog()) return false
    return runRouteGuards(to, from)
  })

  router.beforeResolve((to, from) => {
    to.meta.transition = pageTransition({
      wide: atLeast('md'),
      history: history.state as Record<string, string | null>,
      toPath: to.fullPath,
      fromPath: from.fullPath,
      toShowsTabbar: to.meta.tabbarShow ?? true,
    })
  })

  router.afterEach((to, _from, failure) => {
    if (failure && isNavigationFailure(failure)) return
    applyRouteChrome(to)
  })
}

export function createAppRouter(history: RouterHistory = createWebHashHistory('/')): Router {
  const router = createRouter({ history, routes })
  installNavigationHooks(router, history)
  setAppRouter(router)
  return router
}
