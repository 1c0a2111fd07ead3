import { beforeEach, describe, expect, it } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { defineComponent, isReactive } from 'vue'
import { useMobileNavStore } from './mobileNav'

beforeEach(() => setActivePinia(createPinia()))

describe('mobile-nav store', () => {
  it('setTitle sets the header title and the document title, falling back to the product', () => {
    const nav = useMobileNavStore()
    expect(nav.title).toBe('Tinuvo')
    nav.setTitle('设置')
    expect([nav.title, document.title]).toEqual(['设置', '设置'])
    nav.setTitle()
    expect([nav.title, document.title]).toEqual(['', 'Tinuvo'])
    nav.setTitle('')
    expect([nav.title, document.title]).toEqual(['', 'Tinuvo'])
  })

  it('keeps slot components as they are and stores transparency as a boolean', () => {
    const nav = useMobileNavStore()
    const Slot = defineComponent({ render: () => null })
    nav.setLeft(Slot)
    expect(nav.left).toBe(Slot)
    expect(isReactive(nav.left)).toBe(false)
    nav.setLeft(undefined)
    expect(nav.left).toBeUndefined()
    nav.setTransparent('yes')
    expect(nav.transparent).toBe(true)
    nav.setTransparent(undefined)
    expect(nav.transparent).toBe(false)
  })
})
