// Store "theme": the colour scheme chosen by the user ("OS" follows the
// system). The dark palette is the class "dark" on <html>.
import { defineStore } from 'pinia'
import { computed, ref, shallowRef } from 'vue'
import { readColorScheme, writeColorScheme, type ColorScheme } from '@/core/storage/keys'
import { canAnimateThemeSwitch, isDark, toggleDark, toggleDarkAnimated } from '@/core/theme/viewTransition'

export type { ColorScheme }

const darkQuery = '(prefers-color-scheme: dark)'

export const useThemeStore = defineStore('theme', () => {
  /** The chosen scheme; empty until `init`. */
  const scheme = ref<ColorScheme | ''>('')
  const mediaQueryList = shallowRef<MediaQueryList | null>(null)
  /** Set once a scheme has been applied; before that switches are instant. */
  const inited = ref(false)
  let following = false

  const currentScheme = computed(() =>
    scheme.value === 'Light' ? '日间模式' : scheme.value === 'Dark' ? '夜间模式' : '跟随系统',
  )

  function systemQuery(): MediaQueryList {
    if (!mediaQueryList.value) mediaQueryList.value = window.matchMedia(darkQuery)
    return mediaQueryList.value
  }

  function setTheme(event?: MouseEvent): void {
    if (!inited.value || !canAnimateThemeSwitch()) toggleDark()
    else toggleDarkAnimated(event)
  }

  /** Each change of the system preference flips the page. */
  function autoSwitch(): void {
    setTheme()
  }

  function followSystem(on: boolean): void {
    if (on === following) return
    following = on
    const query = systemQuery()
    if (on) query.addEventListener('change', autoSwitch)
    else query.removeEventListener('change', autoSwitch)
  }

  function setColorScheme(value: ColorScheme, event?: MouseEvent): void {
    writeColorScheme(value)
    scheme.value = value
    const dark = isDark()
    if (value === 'OS') {
      if (systemQuery().matches !== dark) setTheme(event)
      followSystem(true)
    } else {
      if ((value === 'Dark') !== dark) setTheme(event)
      followSystem(false)
    }
    inited.value = true
  }

  function init(): void {
    systemQuery()
    setColorScheme(readColorScheme())
  }

  return { scheme, mediaQueryList, inited, currentScheme, init, setColorScheme, setTheme, autoSwitch }
})
