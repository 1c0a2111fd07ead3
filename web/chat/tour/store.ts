// Store "beginner-guide": the guided tour over the chat pages. Interim: the
// overlay does not exist yet, so the tour never shows (a tour that shows
// with no way to finish it would hold every navigation).
import { defineStore } from 'pinia'
import { ref } from 'vue'

export const useTourStore = defineStore('beginner-guide', () => {
  const show = ref(false)
  /** Current step, from 1. */
  const index = ref(1)
  const total = ref(6)
  return { show, index, total }
})
