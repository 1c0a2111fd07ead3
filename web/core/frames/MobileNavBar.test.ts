import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { mount } from '@vue/test-utils'
import { createPinia, setActivePinia, type Pinia } from 'pinia'
import { defineComponent, h, nextTick } from 'vue'
import { useEventBus } from '@vueuse/core'
import { navBarDoubleClickKey } from '@/core/events'
import { useMobileNavStore } from '@/core/stores/mobileNav'
import MobileNavBar from './MobileNavBar.vue'

let pinia: Pinia
let clock = 0
beforeEach(() => {
  pinia = createPinia()
  setActivePinia(pinia)
  clock = 1000
  vi.spyOn(performance, 'now').mockImplementation(() => clock)
})
afterEach(() => vi.restoreAllMocks())

describe('MobileNavBar', () => {
  it('shows the store title and slots, with an empty box for a missing right slot', async () => {
    const nav = useMobileNavStore()
    nav.setTitle('会话设置')
    nav.setLeft(defineComponent({ render: () => h('button', { class: 'left-slot' }) }))
    const wrapper = mount(MobileNavBar, { global: { plugins: [pinia] } })
    await nextTick()
    expect(wrapper.find('.tv-mobile-nav__title').text()).toBe('会话设置')
    expect(wrapper.find('.left-slot').exists()).toBe(true)
    expect(wrapper.find('.tv-mobile-nav__side--right .tv-nav-slot-empty').exists()).toBe(true)
    expect(wrapper.classes()).not.toContain('is-transparent')
    nav.setTransparent(true)
    await nextTick()
    expect(wrapper.classes()).toContain('is-transparent')
  })

  it('two presses on the title within 300 ms raise the double-click channel once', async () => {
    const wrapper = mount(MobileNavBar, { global: { plugins: [pinia] } })
    const heard = vi.fn()
    const bus = useEventBus(navBarDoubleClickKey)
    bus.on(heard)
    const title = wrapper.find('.tv-mobile-nav__title')
    const pressAt = async (t: number) => {
      clock = t
      await title.trigger('pointerdown')
    }

    await pressAt(1000)
    await pressAt(1301)
    expect(heard).not.toHaveBeenCalled()
    await pressAt(1600)
    expect(heard).toHaveBeenCalledTimes(1)
    // A third quick press starts a new pair rather than counting again.
    await pressAt(1700)
    expect(heard).toHaveBeenCalledTimes(1)
    bus.off(heard)
  })
})
