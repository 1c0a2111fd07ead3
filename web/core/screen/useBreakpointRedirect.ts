// A page whose route has a breakpoint switch leaves when the window crosses
// that breakpoint while it is open (the router handles arriving already on
// the wrong side). Open dialogs belong to the old layout and are closed.
import { watch } from 'vue'
import { useRoute, useRouter, type RouteLocationRaw } from 'vue-router'
import { resolveNext } from '@/core/router/meta'
import { useModalStore } from '@/core/stores/modal'
import { resolveBreakpoint, useBreakpoint } from './breakpoints'

/**
 * Asked with true when the breakpoint starts to hold, false when it stops:
 * true lets the route's own switch apply, a route goes there, false stays.
 */
export type BreakpointDecide = (holds: boolean) => boolean | RouteLocationRaw

export function useBreakpointRedirect(decide?: BreakpointDecide): void {
  const route = useRoute()
  const router = useRouter()
  const modal = useModalStore()
  const holds = useBreakpoint(resolveBreakpoint(route.meta.breakPoint))

  watch(holds, (now) => {
    const next = now ? route.meta.greaterNext : route.meta.smallerNext
    if (next === undefined) return
    const answer = decide ? decide(now) : true
    if (answer === false) return
    const target = answer === true ? resolveNext(next, router.currentRoute.value) : answer
    modal.clear()
    void router.replace(target)
  })
}
