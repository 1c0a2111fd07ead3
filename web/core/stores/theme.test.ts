import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { setWindowWidth } from '@/core/testing/viewport'
import { useThemeStore } from './theme'

/** A system colour preference the test can flip. */
function fakeSystem(prefersDark: boolean) {
  const listeners = new Set<() => void>()
  const darkQuery = {
    matches: prefersDark,
    media: '(prefers-color-scheme: dark)',
    addEventListener: (_: string, l: () => void) => listeners.add(l),
    removeEventListener: (_: string, l: () => void) => listeners.delete(l),
  }
  vi.stubGlobal('matchMedia', (query: string) =>
    query.includes('prefers-color-scheme') ? darkQuery : { matches: false, media: query },
  )
  return {
    listeners,
    flip(dark: boolean) {
      darkQuery.matches = dark
      for (const l of [...listeners]) l()
    },
  }
}

/** View transitions that apply their update at once and record the animation. */
function fakeViewTransitions() {
  const start = vi.fn((update: () => void) => {
    update()
    return { ready: Promise.resolve() }
  })
  const animate = vi.fn()
  Object.assign(document, { startViewTransition: start })
  Object.assign(document.documentElement, { animate })
  return { start, animate }
}

const dark = () => document.documentElement.classList.contains('dark')

beforeEach(() => {
  setActivePinia(createPinia())
  localStorage.clear()
  document.documentElement.classList.remove('dark')
})
afterEach(() => {
  vi.unstubAllGlobals()
  delete (document as { startViewTransition?: unknown }).startViewTransition
})

describe('theme init', () => {
  it.each([
    ['nothing stored', null, 'OS'],
    ['an unknown value', 'Purple', 'OS'],
    ['a lower-case value', 'dark', 'OS'],
    ['JSON text', '"Dark"', 'OS'],
    ['Dark', 'Dark', 'Dark'],
    ['Light', 'Light', 'Light'],
  ])('%s gives %s', (_name, stored, expected) => {
    fakeSystem(false)
    if (stored !== null) localStorage.setItem('colorScheme', stored)
    const theme = useThemeStore()
    theme.init()
    expect(theme.scheme).toBe(expected)
    expect(localStorage.getItem('colorScheme')).toBe(expected)
    expect(theme.inited).toBe(true)
    expect(dark()).toBe(expected === 'Dark')
  })

  it('follows a dark system at start without animating', () => {
    fakeSystem(true)
    const { start } = fakeViewTransitions()
    const theme = useThemeStore()
    theme.init()
    expect(dark()).toBe(true)
    expect(start).not.toHaveBeenCalled()
    expect(theme.currentScheme).toBe('跟随系统')
  })
})

describe('setColorScheme', () => {
  it('moves between the three schemes, following the system only under OS', () => {
    const system = fakeSystem(false)
    const theme = useThemeStore()
    theme.init()
    expect(system.listeners.size).toBe(1)

    system.flip(true)
    expect(dark()).toBe(true)
    system.flip(false)
    expect(dark()).toBe(false)

    theme.setColorScheme('Dark')
    expect(dark()).toBe(true)
    expect(theme.currentScheme).toBe('夜间模式')
    expect(system.listeners.size).toBe(0)
    system.flip(true)
    system.flip(false)
    expect(dark()).toBe(true)

    theme.setColorScheme('Light')
    expect(dark()).toBe(false)
    expect(theme.currentScheme).toBe('日间模式')

    // Back to the system, which prefers light: no change, but following again.
    theme.setColorScheme('OS')
    expect(dark()).toBe(false)
    expect(system.listeners.size).toBe(1)
    expect(localStorage.getItem('colorScheme')).toBe('OS')
  })

  it('choosing the scheme the page already shows does not toggle it', () => {
    fakeSystem(false)
    const theme = useThemeStore()
    theme.init()
    theme.setColorScheme('Light')
    expect(dark()).toBe(false)
    theme.setColorScheme('Dark')
    theme.setColorScheme('Dark')
    expect(dark()).toBe(true)
  })

  it('switches before init toggle without a view transition', () => {
    fakeSystem(false)
    const { start } = fakeViewTransitions()
    const theme = useThemeStore()
    theme.setTheme()
    expect(dark()).toBe(true)
    expect(start).not.toHaveBeenCalled()
  })

  it('after init animates a circle from the click, on the new view when going dark', async () => {
    fakeSystem(false)
    const { start, animate } = fakeViewTransitions()
    setWindowWidth(1000, 800)
    const theme = useThemeStore()
    theme.init()
    theme.setColorScheme('Dark', { clientX: 100, clientY: 200 } as MouseEvent)
    expect(start).toHaveBeenCalledTimes(1)
    await Promise.resolve()
    await Promise.resolve()
    const [keyframes, options] = animate.mock.calls[0]
    const radius = Math.hypot(900, 600)
    expect(keyframes.clipPath).toEqual([`circle(0px at 100px 200px)`, `circle(${radius}px at 100px 200px)`])
    expect(options).toMatchObject({ duration: 500, easing: 'ease-in', pseudoElement: '::view-transition-new(root)' })

    // Going light without a click: from the top right corner, reversed, on the old view.
    theme.setColorScheme('Light')
    await Promise.resolve()
    await Promise.resolve()
    const [lightFrames, lightOptions] = animate.mock.calls[1]
    const lightRadius = Math.hypot(1000, 800)
    expect(lightFrames.clipPath).toEqual([`circle(${lightRadius}px at 1000px 0px)`, `circle(0px at 1000px 0px)`])
    expect(lightOptions.pseudoElement).toBe('::view-transition-old(root)')
  })

  it('does not animate when the user prefers reduced motion', () => {
    vi.stubGlobal('matchMedia', (query: string) => ({
      matches: query.includes('reduced-motion'),
      media: query,
      addEventListener() {},
      removeEventListener() {},
    }))
    const { start } = fakeViewTransitions()
    const theme = useThemeStore()
    theme.init()
    theme.setColorScheme('Dark')
    expect(dark()).toBe(true)
    expect(start).not.toHaveBeenCalled()
  })
})
