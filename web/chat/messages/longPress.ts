// Narrow screens open the message menu with a long press on a bubble: the
// pointer held down for a second with no lift, touch move, cancel or leave.
import { onBeforeUnmount } from 'vue'

export const LONG_PRESS_MS = 1000

export function useLongPress(onPress: (point: { left: number; top: number }) => void, enabled: () => boolean) {
  let timer: ReturnType<typeof setTimeout> | undefined
  const cancel = () => {
    clearTimeout(timer)
    timer = undefined
  }
  function start(event: PointerEvent): void {
    cancel()
    if (!enabled()) return
    const point = { left: event.clientX, top: event.clientY }
    timer = setTimeout(() => {
      timer = undefined
      onPress(point)
    }, LONG_PRESS_MS)
  }
  onBeforeUnmount(cancel)
  return {
    onPointerdown: start,
    onPointerup: cancel,
    onPointerleave: cancel,
    onPointercancel: cancel,
    onTouchmove: cancel,
    onTouchcancel: cancel,
  }
}
