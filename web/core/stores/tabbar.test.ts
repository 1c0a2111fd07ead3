import { beforeEach, describe, expect, it } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { useTabbarStore } from './tabbar'

beforeEach(() => {
  setActivePinia(createPinia())
  localStorage.clear()
})

describe('tab bar dots', () => {
  it.each([
    ['a fresh installation', null, { creation: true, 'md:community': true }],
    ['an unknown flag', '0', { creation: true, 'md:community': true }],
    ['dots cleared before', '1', {}],
  ])('%s', (_name, stored, dots) => {
    if (stored !== null) localStorage.setItem('tabbar-dot-0.6.0', stored)
    const tabbar = useTabbarStore()
    tabbar.init()
    expect(tabbar.redDot).toEqual(dots)
    expect(tabbar.dotVersionFlag).toBe(stored ?? '')
  })

  it('cancelRouteDot hides one dot for this run only', () => {
    const tabbar = useTabbarStore()
    tabbar.init()
    tabbar.cancelRouteDot('creation')
    tabbar.cancelRouteDot('painting')
    expect(tabbar.redDot).toEqual({ creation: false, 'md:community': true })
    expect(localStorage.getItem('tabbar-dot-0.6.0')).toBeNull()

    setActivePinia(createPinia())
    const nextRun = useTabbarStore()
    nextRun.init()
    expect(nextRun.redDot.creation).toBe(true)
  })

  it('clearRouteDot hides every dot for good', () => {
    const tabbar = useTabbarStore()
    tabbar.init()
    tabbar.clearRouteDot()
    expect(tabbar.redDot).toEqual({})
    expect(localStorage.getItem('tabbar-dot-0.6.0')).toBe('1')

    setActivePinia(createPinia())
    const nextRun = useTabbarStore()
    nextRun.init()
    expect(nextRun.redDot).toEqual({})
  })

  it('toggleTabbar sets the given value or flips', () => {
    const tabbar = useTabbarStore()
    tabbar.toggleTabbar(false)
    expect(tabbar.show).toBe(false)
    tabbar.toggleTabbar()
    expect(tabbar.show).toBe(true)
    tabbar.toggleTabbar(true)
    expect(tabbar.show).toBe(true)
  })
})
