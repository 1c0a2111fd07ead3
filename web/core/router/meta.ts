// Route meta fields. A child route inherits its parents' fields and
// overrides them one by one (vue-router merges `to.meta` that way).
import type { Component } from 'vue'
import type { RouteLocationNormalized, RouteLocationRaw } from 'vue-router'
import type { BreakpointName } from '@/core/screen/breakpoints'

export type GuardResult = boolean | RouteLocationRaw
export type Guard = (
  to: RouteLocationNormalized,
  from: RouteLocationNormalized,
) => GuardResult | Promise<GuardResult>

/** A route, or a function of the route giving one. */
export type RouteNext = RouteLocationRaw | ((route: RouteLocationNormalized) => RouteLocationRaw)

export type PageTransition = 'slide-left' | 'slide-right' | ''

declare module 'vue-router' {
  interface RouteMeta {
    /** Narrow header title, and the document title. */
    title?: string
    /** Narrow header slot components. */
    left?: Component
    right?: Component
    /** Narrow tab bar shown; absent means shown. */
    tabbarShow?: boolean
    headerTransparent?: boolean
    /** Breakpoint of the two switches; md when absent. */
    breakPoint?: BreakpointName
    /** Where to go instead while the breakpoint holds. */
    greaterNext?: RouteNext
    /** Where to go instead while it does not. */
    smallerNext?: RouteNext
    /** Set by the router on each navigation, never in the table. */
    transition?: PageTransition
    /** This record's own guard chain; parents' chains run first. */
    guard?: Guard
  }
}

export function resolveNext(next: RouteNext, route: RouteLocationNormalized): RouteLocationRaw {
  return typeof next === 'function' ? next(route) : next
}
