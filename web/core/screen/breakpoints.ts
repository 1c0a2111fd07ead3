// The widths at which the UI changes shape. "Wide" means md holds.
import { useMediaQuery } from '@vueuse/core'
import type { Ref } from 'vue'

export const breakpoints = {
  xs: 320,
  ds: 375,
  sm: 576,
  md: 768,
  lg: 992,
  xl: 1200,
  '2xl': 1536,
} as const

export type BreakpointName = keyof typeof breakpoints

export function isBreakpointName(value: unknown): value is BreakpointName {
  return typeof value === 'string' && Object.prototype.hasOwnProperty.call(breakpoints, value)
}

/** A route's breakpoint: md when absent or not in the table. */
export function resolveBreakpoint(value: unknown): BreakpointName {
  return isBreakpointName(value) ? value : 'md'
}

export function minWidthQuery(name: BreakpointName): string {
  return `(min-width: ${breakpoints[name]}px)`
}

/** Whether the window is at least as wide as the breakpoint, read once. */
export function atLeast(name: BreakpointName): boolean {
  return window.innerWidth >= breakpoints[name]
}

/** Reactive flag that follows one breakpoint. */
export function useBreakpoint(name: BreakpointName): Ref<boolean> {
  return useMediaQuery(minWidthQuery(name))
}

export function useScreenSize(): { isMD: Ref<boolean>; isLG: Ref<boolean>; isXL: Ref<boolean> } {
  return {
    isMD: useBreakpoint('md'),
    isLG: useBreakpoint('lg'),
    isXL: useBreakpoint('xl'),
  }
}
