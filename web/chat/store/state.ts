// State and getters of the store "chat", built inside its set-up so the
// action modules can share them.
import { computed, ref } from 'vue'
import { useTourStore } from '@/chat/tour/store'
import { enabledModels, pickDefaultModel } from '@/chat/models/catalogue'
import type { ChatModel, MaybeModel } from '@/chat/models/types'
import { DEFAULT_SYSTEM_PROMPT, GREETING_TITLE } from './constants'
import type { ChatContent, ChatSession, NewerPreset, RecommendPrompt } from './records'

export function createChatState() {
  /** The user's session list has been read. */
  const inited = ref(false)
  /** Sessions of the signed-in user, newest `updated_at` first. */
  const list = ref<ChatSession[]>([])
  /** Per session id, the records read or added so far, newest first. */
  const chatContent = ref<Record<number, ChatContent[]>>({})
  /** Per session id, true once every record is in `chatContent`. */
  const chatContentCachedOver = ref<Record<number, boolean>>({})
  const models = ref<ChatModel[]>([])
  const modelLoading = ref(false)
  const recommendPrompts = ref<RecommendPrompt[]>([{ title: '系统默认', prompt: DEFAULT_SYSTEM_PROMPT }])
  const currentChatId = ref(0)
  const newerChatList = ref<NewerPreset[]>([])

  const modelsEnabled = computed(() => enabledModels(models.value))
  const modelsObj = computed(() => Object.fromEntries(models.value.map((model) => [model.id, model])))
  const defaultModel = computed<MaybeModel>(() => pickDefaultModel(models.value))

  const currentChat = computed<Partial<ChatSession>>(() => {
    const id = currentChatId.value
    if (!id) return {}
    if (useTourStore().show) {
      // The tour runs before the user has sessions: it shows a preset instead.
      const preset = newerChatList.value.find((p) => p.preset_id === id)
      if (!preset) return {}
      return {
        id: 0,
        title: preset.title || GREETING_TITLE,
        user_id: 0,
        session_id: 0,
        updated_at: Date.now(),
        search: true,
        model_id: preset.model_id,
      }
    }
    return list.value.find((session) => session.id === id) ?? {}
  })

  const currentModel = computed<MaybeModel>(() => {
    const modelId = currentChat.value.model_id
    return (modelId !== undefined && modelsObj.value[modelId]) || {}
  })

  return {
    inited,
    list,
    chatContent,
    chatContentCachedOver,
    models,
    modelLoading,
    recommendPrompts,
    currentChatId,
    newerChatList,
    modelsEnabled,
    modelsObj,
    defaultModel,
    currentChat,
    currentModel,
  }
}

export type ChatState = ReturnType<typeof createChatState>
