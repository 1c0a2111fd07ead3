// Store "images-preview": the image viewer.
import { defineStore } from 'pinia'
import { computed, ref } from 'vue'

export const useImagesPreviewStore = defineStore('images-preview', () => {
  const show = ref(false)
  const currentIndex = ref(0)
  const images = ref<string[]>([])
  const showRemove = ref(false)
  const opened = ref(false)
  const hasLoaded = computed(() => opened.value)

  function showPreview(index: number, list: string[], removable = false): void {
    images.value = [...list]
    currentIndex.value = Math.max(0, Math.min(index, list.length - 1))
    showRemove.value = removable
    show.value = list.length > 0
    opened.value ||= show.value
  }

  function deletePreviewImg(): void {
    images.value.splice(currentIndex.value, 1)
    if (!images.value.length) show.value = false
    currentIndex.value = Math.max(0, Math.min(currentIndex.value, images.value.length - 1))
  }

  function step(by: number): void {
    currentIndex.value = Math.max(0, Math.min(currentIndex.value + by, images.value.length - 1))
  }

  return { show, currentIndex, images, showRemove, hasLoaded, showPreview, deletePreviewImg, step }
})
