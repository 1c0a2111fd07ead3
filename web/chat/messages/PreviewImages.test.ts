import { beforeEach, describe, expect, it } from 'vitest'
import { mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { useImagesPreviewStore } from './imagesPreview'
import PreviewImages from './PreviewImages.vue'

beforeEach(() => setActivePinia(createPinia()))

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

  it('removes the current picture, keeps the index in the list and closes when none is left', () => {
    const preview = useImagesPreviewStore()
    preview.showPreview(1, ['a.png', 'b.png'], true)
    preview.deletePreviewImg()
    expect([preview.images, preview.currentIndex, preview.show]).toEqual([['a.png'], 0, true])
    preview.deletePreviewImg()
    expect(preview.show).toBe(false)
  })
})
