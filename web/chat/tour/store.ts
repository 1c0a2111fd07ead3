// Store "beginner-guide": the guided tour over the chat pages. It starts for
// a first-time user (no "beginner-guide" mark) when a chat page first shows,
// walks six steps, and moves the user to the page of each step before
// pointing at it; the route hold keeps the user there meanwhile.
import { defineStore, getActivePinia } from 'pinia'
import { ref } from 'vue'
import { getAppRouter } from '@/core/router/instance'
import { atLeast } from '@/core/screen/breakpoints'
import { isBeginnerGuideDone, markBeginnerGuideDone } from '@/core/storage/keys'
import { useChatStore } from '@/chat/store'
import { tourAllowsRoute } from './hold'
import { TOUR_TOTAL, TourStep } from './steps'

export const useTourStore = defineStore('beginner-guide', () => {
  const show = ref(false)
  /** Current step, from 1. */
  const index = ref(1)
  const total = ref(TOUR_TOTAL)
  /** A step change is navigating; a second press must not skip a page. */
  const moving = ref(false)

  /** Shows the tour to a first-time user; nothing for anyone else. */
  function start(): void {
    if (show.value || isBeginnerGuideDone()) return
    index.value = 1
    show.value = true
    const router = getAppRouter()
    if (!tourAllowsRoute(1, router.currentRoute.value.name, atLeast('md'))) {
      void router.replace({ name: 'home' })
    }
  }

  /** Step 5 shows a chat: the user's first session, else the first new-user preset. */
  async function openFirstChat(): Promise<void> {
    const chat = useChatStore()
    const router = getAppRouter()
    const first = chat.list[0]
    if (first) {
      chat.currentChatId = first.id
      await router.replace({ name: 'chat', params: { uuid: String(first.id) } })
      return
    }
    if (!chat.newerChatList.length) await chat.initNewerChatList()
    const preset = chat.newerChatList[0]
    // Nothing to open: the step's text shows without an element.
    if (!preset) return
    const presetId = String(preset.preset_id)
    chat.currentChatId = Number(preset.preset_id)
    await router.replace({ name: 'chat', params: { uuid: presetId }, query: { presetId } })
  }

  async function next(): Promise<void> {
    if (!show.value || moving.value) return
    if (index.value >= total.value) return finish()
    moving.value = true
    try {
      // The step moves first so the route hold lets its page through.
      index.value += 1
      if (index.value === TourStep.modelGrid) await getAppRouter().replace({ name: 'chatNew' })
      else if (index.value === TourStep.uploadButtons) await openFirstChat()
    } finally {
      moving.value = false
    }
  }

  /** Ends the tour for good: also what skipping does. */
  async function finish(): Promise<void> {
    if (!show.value) return
    show.value = false
    index.value = 1
    markBeginnerGuideDone()
    useChatStore().currentChatId = 0
    clearChatPageRecords()
    await getAppRouter().replace({ name: 'home' })
  }

  return { show, index, total, moving, start, next, finish }
})

/**
 * The chat page showed the tour's temporary greeting; it must not linger as
 * if it were a session's record. Reached through the store framework so the
 * tour does not load the chat page's code.
 */
function clearChatPageRecords(): void {
  const page = getActivePinia()?.state.value['chat-content'] as { contentList?: unknown[] } | undefined
  if (page && Array.isArray(page.contentList)) page.contentList = []
}
