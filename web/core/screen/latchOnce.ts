// A flag that turns true the first time its source does and then stays true.
// Global dialogs mount on first use and stay mounted, so their state and
// leave animations survive being closed.
import { ref, watch, type Ref, type WatchSource } from 'vue'

export function latchOnce(source: WatchSource<unknown>): Ref<boolean> {
  const latched = ref(false)
  const stop = watch(
    source,
    (value) => {
      if (!value) return
      latched.value = true
      // Nothing can change the answer any more.
      queueMicrotask(() => stop())
    },
    { immediate: true },
  )
  return latched
}
