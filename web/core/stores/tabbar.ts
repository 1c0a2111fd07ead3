// Store "tabbar": visibility of the narrow tab bar and its red dots. Fresh
// installations point at the creation tab and the community entry until the
// community list has been seen once.
import { defineStore } from 'pinia'
import { ref } from 'vue'
import { TABBAR_DOT_KEY, readText, writeText } from '@/core/storage/keys'
/** Stored once the dots have been cleared for good. */
const dotsClearedFlag = '1'

export const useTabbarStore = defineStore('tabbar', () => {
  /** Whether the tab bar shows on narrow screens. */
  const show = ref(true)
  /** Dot per route name ("creation") or wide-only name ("md:community"). */
  const redDot = ref<Record<string, boolean>>({})
  const dotVersionFlag = ref('')

  function init(): void {
    dotVersionFlag.value = readText(TABBAR_DOT_KEY) ?? ''
    if (dotVersionFlag.value === dotsClearedFlag) return
    redDot.value.creation = true
    redDot.value['md:community'] = true
  }

  /** Hides one dot for this run only. */
  function cancelRouteDot(key: string): void {
    if (redDot.value[key]) redDot.value[key] = false
  }

  /** Hides all dots for good. */
  function clearRouteDot(): void {
    if (dotVersionFlag.value === dotsClearedFlag) return
    redDot.value = {}
    dotVersionFlag.value = dotsClearedFlag
    writeText(TABBAR_DOT_KEY, dotsClearedFlag)
  }

  function toggleTabbar(value?: boolean): void {
    show.value = value ?? !show.value
  }

  return { show, redDot, dotVersionFlag, init, cancelRouteDot, clearRouteDot, toggleTabbar }
})
