import { beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, h, ref } from 'vue'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia, type Pinia } from 'pinia'
import { createTestRouter } from '@/core/testing/router'
import { setWindowWidth } from '@/core/testing/viewport'
import { useTourStore } from './store'
import { findTourTarget, useTourTarget, type TourScreen } from './targets'
import TourOverlay from './TourOverlay.vue'

vi.mock('@/chat/store', () => import('@/chat/pages/testing/fakeChat'))

let pinia: Pinia

/** A page element that registers itself for a tour step while mounted. */
function targetOn(step: number, screen: TourScreen, label: string) {
  return defineComponent({
    setup() {
      const el = ref<HTMLElement | null>(null)
      useTourTarget(step, el, screen)
      return () => h('button', { ref: el, 'data-label': label }, label)
    },
  })
}

beforeEach(() => {
  pinia = createPinia()
  setActivePinia(pinia)
  localStorage.clear()
  setWindowWidth(1024)
})

describe('tour targets', () => {
  it('picks the element registered for the frame in use, and forgets unmounted ones', () => {
    const wide = mount(targetOn(1, 'wide', 'list button'), { attachTo: document.body })
    const narrow = mount(targetOn(1, 'narrow', 'header plus'), { attachTo: document.body })
    const both = mount(targetOn(2, 'both', 'grid'), { attachTo: document.body })
    expect(findTourTarget(1, true)?.dataset.label).toBe('list button')
    expect(findTourTarget(1, false)?.dataset.label).toBe('header plus')
    expect(findTourTarget(2, false)?.dataset.label).toBe('grid')
    expect(findTourTarget(3, true)).toBeNull()
    wide.unmount()
    expect(findTourTarget(1, true)).toBeNull()
    narrow.unmount()
    both.unmount()
  })
})

describe('TourOverlay', () => {
  it('shows the step text and moves on with its buttons', async () => {
    const router = await createTestRouter('/')
    const tour = useTourStore()
    tour.start()
    const wrapper = mount(TourOverlay, { global: { plugins: [pinia, router] } })
    await flushPromises()
    expect(wrapper.find('[data-testid="tour"]').text()).toContain('点击按钮创建新的会话')
    expect(wrapper.find('[data-testid="tour-next"]').text()).toBe('下一步（1/6）')

    await wrapper.find('[data-testid="tour-next"]').trigger('click')
    await flushPromises()
    expect(tour.index).toBe(2)
    expect(wrapper.text()).toContain('选择大语言模型')

    await wrapper.find('[data-testid="tour-skip"]').trigger('click')
    await flushPromises()
    expect(wrapper.find('[data-testid="tour"]').exists()).toBe(false)
    expect(localStorage.getItem('beginner-guide')).toBe('1')
  })

  it('reads "完成" on the last step', async () => {
    const router = await createTestRouter('/')
    const tour = useTourStore()
    tour.start()
    tour.index = 6
    const wrapper = mount(TourOverlay, { global: { plugins: [pinia, router] } })
    await flushPromises()
    expect(wrapper.find('[data-testid="tour-next"]').text()).toBe('完成')
  })
})
