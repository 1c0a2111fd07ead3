// What the chat page does when it mounts, when the open session changes and
// when it is left. Call it during the page component's set-up.
import { onBeforeUnmount, watch } from 'vue'
import { cancelCheckKey, generateChatPosterKey, navBarDoubleClickKey, useEventBus } from '@/core/events'
import { useMobileNavStore } from '@/core/stores/mobileNav'
import { useTourStore } from '@/chat/tour/store'
import { DEFAULT_SYSTEM_PROMPT, exampleLinks, useChatStore, type PageContent } from '@/chat/store'
import { chatExchange } from './chatExchange'
import { contentPager, discardPendingPages } from './contentPager'
import { useChatContentStore } from './contentStore'
import { closeMessageMenu } from './menu'

/** The single record the chat page shows during the guided tour. */
export function tourGreeting(): PageContent | null {
  const chat = useChatStore()
  const preset = chat.newerChatList.find((p) => p.preset_id === chat.currentChatId)
  if (!preset) return null
  const prompt = preset.prompt?.trim() || DEFAULT_SYSTEM_PROMPT
  return { id: -1, chat_id: -1, content: '', message: prompt + exampleLinks(preset.examples), time: Date.now() }
}

export function chatPageSetup() {
  const page = useChatContentStore()
  const chat = useChatStore()
  const tour = useTourStore()
  const exchange = chatExchange()
  const pager = contentPager()

  useEventBus(cancelCheckKey).on(() => {
    page.checkModel = false
    page.checkedItems = {}
  })
  useEventBus(generateChatPosterKey).on(() => page.openPosterModal())
  useEventBus(navBarDoubleClickKey).on(() => pager.scrollToTop())

  /** Documents still uploading when the page changes will never finish. */
  async function failUnfinishedUploads(): Promise<void> {
    for (const record of [...page.contentList]) {
      const question = record.jsonContent
      if (question?.type !== 'file' || question.status !== 'uploading') continue
      const content = JSON.stringify({ ...question, status: 'error', error: '上传已中断' })
      await chat.updateChatContent(record.chat_id, { id: record.id, content })
    }
  }

  function openSession(): void {
    if (tour.show) {
      const greeting = tourGreeting()
      page.contentList = greeting ? [greeting] : []
      page.contentFinished = true
      return
    }
    exchange.stopChatProcess()
    if (!chat.currentChatId) {
      page.contentList = []
      return
    }
    void failUnfinishedUploads()
    discardPendingPages()
    page.contentList = []
    page.contentLoading = false
    page.contentFinished = false
    useMobileNavStore().setTitle(chat.currentChat.title)
    void pager.load()
  }

  watch(() => [chat.currentChatId, tour.show] as const, openSession, { immediate: true })

  onBeforeUnmount(() => {
    exchange.stopChatProcess()
    closeMessageMenu()
    discardPendingPages()
    page.reset()
  })
}
