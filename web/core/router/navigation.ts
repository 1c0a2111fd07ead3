// The router's global hooks, each a function of its inputs so it can be
// reasoned about (and tested) without a window.
import type { RouteLocationNormalized, RouteLocationRaw } from 'vue-router'
import { atLeast, resolveBreakpoint } from '@/core/screen/breakpoints'
import { useMobileNavStore } from '@/core/stores/mobileNav'
import { useModalStore } from '@/core/stores/modal'
import { useTabbarStore } from '@/core/stores/tabbar'
import { resolveNext, type GuardResult, type PageTransition } from './meta'

/** Where the target's breakpoint switch sends the navigation, if anywhere. */
export function breakpointSwitch(
  to: RouteLocationNormalized,
  holds: (name: ReturnType<typeof resolveBreakpoint>) => boolean = atLeast,
): RouteLocationRaw | undefined {
  const wide = holds(resolveBreakpoint(to.meta.breakPoint))
  const next = wide ? to.meta.greaterNext : to.meta.smallerNext
  return next === undefined ? undefined : resolveNext(next, to)
}

/**
 * While a dialog that closes on back navigation is open, a navigation only
 * closes the top such dialog. Returns true when it did.
 */
export function closeTopDialog(): boolean {
  const top = useModalStore().topBackClosable()
  if (!top) return false
  top.hide()
  return true
}

/** Runs the guards of every matched record, outermost first. */
export async function runRouteGuards(
  to: RouteLocationNormalized,
  from: RouteLocationNormalized,
): Promise<GuardResult> {
  for (const record of to.matched) {
    const guard = record.meta.guard
    if (!guard) continue
    const result = await guard(to, from)
    if (result !== true) return result
  }
  return true
}

/** Paths of the history entries around the present one (vue-router keeps them). */
export interface HistoryPosition {
  back?: string | null
  current?: string | null
  forward?: string | null
}

/**
 * Narrow screens slide pages: in from the right when moving forward to a page
 * without tab bar, out to the right when going back.
 */
export function pageTransition(options: {
  wide: boolean
  history: HistoryPosition | null | undefined
  toPath: string
  fromPath: string
  toShowsTabbar: boolean
}): PageTransition {
  if (options.wide) return ''
  const { back, current, forward } = options.history ?? {}
  const forwardMove =
    (forward != null && options.toPath === forward) ||
    (current === options.fromPath && options.toPath !== back)
  if (forwardMove) return options.toShowsTabbar ? '' : 'slide-right'
  if (forward != null && forward === options.fromPath) return 'slide-left'
  return ''
}

/** After a completed navigation the narrow header and tab bar follow the route. */
export function applyRouteChrome(to: RouteLocationNormalized): void {
  useTabbarStore().toggleTabbar(to.meta.tabbarShow ?? true)
  const nav = useMobileNavStore()
  nav.setTitle(to.meta.title)
  nav.setLeft(to.meta.left)
  nav.setRight(to.meta.right)
  nav.setTransparent(to.meta.headerTransparent)
}
