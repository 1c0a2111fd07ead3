// Elements the tour points at. Pages register them while mounted, for wide
// screens, narrow screens or both, because the same step lives on different
// elements in the two frames (the new-session button is the list's button
// when wide and the header's plus when narrow).
import { onBeforeUnmount, onMounted, shallowReactive, unref, type Ref } from 'vue'

export type TourScreen = 'wide' | 'narrow' | 'both'

interface TourTarget {
  step: number
  screen: TourScreen
  element: () => HTMLElement | null
}

const registered = shallowReactive<TourTarget[]>([])

export function registerTourTarget(target: TourTarget): () => void {
  registered.push(target)
  return () => {
    const at = registered.indexOf(target)
    if (at >= 0) registered.splice(at, 1)
  }
}

/** Registers the element behind `element` for `step` while the caller is mounted. */
export function useTourTarget(step: number, element: Ref<HTMLElement | null | undefined>, screen: TourScreen = 'both') {
  let unregister: (() => void) | undefined
  onMounted(() => {
    unregister = registerTourTarget({ step, screen, element: () => unref(element) ?? null })
  })
  onBeforeUnmount(() => unregister?.())
}

/** The element to highlight for `step`: the latest registration that fits the frame and is on the page. */
export function findTourTarget(step: number, wide: boolean): HTMLElement | null {
  for (let i = registered.length - 1; i >= 0; i--) {
    const target = registered[i]
    if (target.step !== step) continue
    if (target.screen !== 'both' && (target.screen === 'wide') !== wide) continue
    const element = target.element()
    if (element?.isConnected) return element
  }
  return null
}

/** Registrations change when pages mount; readers depend on this to recompute. */
export function tourTargetCount(): number {
  return registered.length
}
