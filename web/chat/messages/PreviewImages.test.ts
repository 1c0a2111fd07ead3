import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { mount } from '@vue/test-utils'
import { nextTick } from 'vue'
import { createPinia, setActivePinia } from 'pinia'
import { useImagesPreviewStore } from './imagesPreview'
import PreviewImages from './PreviewImages.vue'

beforeEach(() => setActivePinia(createPinia()))
afterEach(() => vi.useRealTimers())

describe('the image viewer', () => {
  it('steps through the pictures, hides the arrows at the ends and closes', async () => {
    const preview = useImagesPreviewStore()
    preview.showPreview(1, ['a.png', 'b.png', 'c.png'])
    const wrapper = mount(PreviewImages)
    const has = (id: string) => wrapper.find(`[data-testid="image-viewer-${id}"]`).exists()
    expect(wrapper.get('[data-testid="image-viewer-position"]').text()).toBe('2 / 3')
    await wrapper.get('[data-testid="image-viewer-next"]').trigger('click')
    expect(wrapper.get('[data-testid="image-viewer-position"]').text()).toBe('3 / 3')
    expect([has('prev'), has('next')]).toEqual([true, false])
    await wrapper.get('[data-testid="image-viewer-prev"]').trigger('click')
    await wrapper.get('[data-testid="image-viewer-prev"]').trigger('click')
    expect([has('prev'), has('next')]).toEqual([false, true])
    await wrapper.get('[data-testid="image-viewer-close"]').trigger('click')
    expect(wrapper.find('[data-testid="image-viewer"]').exists()).toBe(false)
    expect(preview.hasLoaded).toBe(true)
  })

  describe('following the strip', () => {
    async function open(index: number) {
      vi.useFakeTimers()
      const preview = useImagesPreviewStore()
      preview.showPreview(index, ['a.png', 'b.png', 'c.png'])
      const wrapper = mount(PreviewImages)
      const strip = wrapper.get('.tv-preview__strip')
      Object.defineProperty(strip.element, 'clientWidth', { value: 1000 })
      const scrollTo = async (left: number) => {
        strip.element.scrollLeft = left
        await strip.trigger('scroll')
      }
      return { preview, wrapper, strip, scrollTo }
    }

    it('passes over the positions an arrow step scrolls through, however slowly', async () => {
      const { preview, wrapper, scrollTo } = await open(0)
      await wrapper.get('[data-testid="image-viewer-next"]').trigger('click')
      for (const left of [40, 200, 450]) {
        await scrollTo(left)
        vi.advanceTimersByTime(400)
        expect(preview.currentIndex).toBe(1)
      }
      await scrollTo(1000)
      vi.advanceTimersByTime(1000)
      expect(preview.currentIndex).toBe(1)
      wrapper.unmount()
    })

    it('keeps a step taken right after the strip came to rest', async () => {
      const { preview, wrapper, scrollTo } = await open(0)
      await wrapper.get('[data-testid="image-viewer-next"]').trigger('click')
      await scrollTo(1000)
      // The step back comes before the last scroll has settled.
      vi.advanceTimersByTime(50)
      await wrapper.get('[data-testid="image-viewer-prev"]').trigger('click')
      vi.advanceTimersByTime(1000)
      expect(preview.currentIndex).toBe(0)
      wrapper.unmount()
    })

    it('makes the picture a swipe ends on the current one', async () => {
      const { preview, wrapper, strip, scrollTo } = await open(0)
      await strip.trigger('pointerdown')
      await scrollTo(1700)
      await scrollTo(2000)
      vi.advanceTimersByTime(1000)
      expect(preview.currentIndex).toBe(2)
      await nextTick()
      // A swipe that takes over an arrow's scroll halfway wins too.
      await wrapper.get('[data-testid="image-viewer-prev"]').trigger('click')
      await scrollTo(1800)
      await strip.trigger('wheel')
      await scrollTo(400)
      await scrollTo(0)
      vi.advanceTimersByTime(1000)
      expect(preview.currentIndex).toBe(0)
      wrapper.unmount()
    })
  })

  it('removes the current picture, keeps the index in the list and closes when none is left', () => {
    const preview = useImagesPreviewStore()
    preview.showPreview(1, ['a.png', 'b.png'], true)
    preview.deletePreviewImg()
    expect([preview.images, preview.currentIndex, preview.show]).toEqual([['a.png'], 0, true])
    preview.deletePreviewImg()
    expect(preview.show).toBe(false)
  })
})
