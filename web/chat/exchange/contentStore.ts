// Store "chat-content": the state of the open session's chat page. It is
// reset whenever the chat page is left.
import { defineStore } from 'pinia'
import { computed, ref, shallowRef } from 'vue'
import type { PageContent } from '@/chat/store'

export interface ChosenImage {
  id: number | string
  file?: Blob
  path?: string
  localUri?: string
  loading?: boolean
  url?: string
  error?: string
}

export interface FooterHandle {
  focus(): void
  setContent(text: string): void
}

export const useChatContentStore = defineStore('chat-content', () => {
  const uploadedImages = ref<ChosenImage[]>([])
  /** Page copies of the session's records, newest first. */
  const contentList = ref<PageContent[]>([])
  const contentLoading = ref(false)
  const contentFinished = ref(false)
  const checkModel = ref(false)
  const checkedItems = ref<Record<number, { user?: boolean; ai?: boolean }>>({})
  const searchModel = ref(false)
  const searchContentId = ref(0)
  const searchResultAi = ref(false)
  const cancelCheckModalKey = ref(0)
  /** Per record id, the abort handle of its running answer request. */
  const controllers = shallowRef<Record<number, AbortController>>({})
  const listWrapRef = shallowRef<HTMLElement | null>(null)
  const footerRef = shallowRef<FooterHandle | null>(null)
  const posterImage = ref('')
  const posterModalShow = ref(false)
  const hasLoadedPosterModal = ref(false)

  const fetching = computed(() => contentList.value.some((record) => record.loading))
  const uploading = computed(() =>
    contentList.value.some((record) => record.jsonContent?.type === 'file' && record.jsonContent.status === 'uploading'),
  )
  const checkedCount = computed(() => {
    if (!checkModel.value) return 0
    return Object.values(checkedItems.value).reduce((n, sides) => n + Number(!!sides.user) + Number(!!sides.ai), 0)
  })

  function setController(id: number, controller: AbortController | undefined): void {
    const next = { ...controllers.value }
    if (controller) next[id] = controller
    else delete next[id]
    controllers.value = next
  }

  function openPosterModal(): void {
    hasLoadedPosterModal.value = true
    posterModalShow.value = true
  }

  function reset(): void {
    uploadedImages.value = []
    contentList.value = []
    contentLoading.value = false
    contentFinished.value = false
    checkModel.value = false
    checkedItems.value = {}
    searchModel.value = false
    searchContentId.value = 0
    searchResultAi.value = false
    cancelCheckModalKey.value = 0
    controllers.value = {}
    posterImage.value = ''
    posterModalShow.value = false
  }

  return {
    uploadedImages,
    contentList,
    contentLoading,
    contentFinished,
    checkModel,
    checkedItems,
    searchModel,
    searchContentId,
    searchResultAi,
    cancelCheckModalKey,
    controllers,
    listWrapRef,
    footerRef,
    posterImage,
    posterModalShow,
    hasLoadedPosterModal,
    fetching,
    uploading,
    checkedCount,
    setController,
    openPosterModal,
    reset,
  }
})
