// A stand-in for the `chat` store in page tests: the same state, getters and
// action names, with actions that change the list the way the real ones do
// and record their calls. Tests replace the store module with this one:
//   vi.mock('@/chat/store', () => import('@/chat/pages/testing/fakeChat'))
import { defineStore, getActivePinia } from 'pinia'
import { computed, ref } from 'vue'
import { vi } from 'vitest'

export interface FakeSession {
  id: number
  title: string
  model_id: number
  prompt: string
  user_id?: number
  updated_at: number
  last_message?: string
  search?: boolean
  session_id?: string | number
  [field: string]: unknown
}

export interface FakeModel {
  id: number
  name: string
  message?: string
  default?: boolean
  search?: boolean
  logo?: string
  mobile_logo?: string
  is_doc?: number
  is_img?: number
  disabled?: number
  defaultPrompt?: string
}

export const GREETING_TITLE = '开始聊天吧！'
export const DEFAULT_SYSTEM_PROMPT = '你是大型语言模型，请使用markdown格式回答，并且尽可能简洁。'

export const fakeModels: FakeModel[] = [
  { id: 1, name: 'GPT-4o mini', message: '快速', default: true, search: true, is_doc: 1, disabled: 0, defaultPrompt: 'mini 的提示' },
  { id: 3, name: 'GPT-4o', message: '文档提问', search: true, is_doc: 1, is_img: 1, disabled: 0, defaultPrompt: '' },
  { id: 2, name: 'Claude v1', message: '文档提问', disabled: 1 },
  { id: 7, name: '文心 4.0', message: 'ERNIE-Bot-4', search: false, disabled: 0 },
]

const tourShowing = () =>
  (getActivePinia()?.state.value['beginner-guide'] as { show?: boolean } | undefined)?.show === true

type Mocks = {
  waitChat: ReturnType<typeof vi.fn>
  waitModels: ReturnType<typeof vi.fn>
  initNewerChatList: ReturnType<typeof vi.fn>
  addChat: ReturnType<typeof vi.fn>
  changeChat: ReturnType<typeof vi.fn>
  deleteChat: ReturnType<typeof vi.fn>
}
let currentMocks: Mocks | undefined

/** The recorded actions of the store created last (the store framework wraps the store's own). */
export function chatMocks(): Mocks {
  if (!currentMocks) throw new Error('no chat store yet')
  return currentMocks
}

export const useChatStore = defineStore('chat', () => {
  const inited = ref(true)
  const list = ref<FakeSession[]>([])
  const models = ref<FakeModel[]>(fakeModels.map((model) => ({ ...model })))
  const currentChatId = ref(0)
  const recommendPrompts = ref<Record<string, unknown>[]>([{ title: '系统默认', prompt: DEFAULT_SYSTEM_PROMPT }])
  const newerChatList = ref<Record<string, any>[]>([])
  const chatContent = ref<Record<number, unknown[]>>({})

  const modelsEnabled = computed(() => models.value.filter((model) => !model.disabled))
  const modelsObj = computed(() => Object.fromEntries(models.value.map((model) => [model.id, model])))
  const defaultModel = computed(
    () => modelsEnabled.value.find((model) => model.default) ?? modelsEnabled.value[0] ?? ({} as Partial<FakeModel>),
  )
  const currentChat = computed<Partial<FakeSession>>(() => {
    if (!currentChatId.value) return {}
    if (tourShowing()) {
      const preset = newerChatList.value.find((p) => p.preset_id === currentChatId.value)
      return preset ? { id: 0, title: preset.title || GREETING_TITLE, model_id: preset.model_id, search: true } : {}
    }
    return list.value.find((session) => session.id === currentChatId.value) ?? {}
  })
  const currentModel = computed<Partial<FakeModel>>(() => modelsObj.value[currentChat.value.model_id ?? -1] ?? {})

  let nextId = 100
  const waitChat = vi.fn(async () => true)
  const waitModels = vi.fn(() => {})
  const initNewerChatList = vi.fn(async () => {})
  const addChat = vi.fn(async (chat: Partial<FakeSession>, _examples?: string[]) => {
    const id = nextId++
    list.value.unshift({ title: '', model_id: 1, prompt: '', ...chat, id, updated_at: Date.now() } as FakeSession)
    return id
  })
  const changeChat = vi.fn(async (change: Partial<FakeSession> & { id: number }, keepOrder = false) => {
    const at = list.value.findIndex((session) => session.id === change.id)
    if (at < 0) return undefined
    const updated = { ...list.value[at], ...change, updated_at: keepOrder ? list.value[at].updated_at : Date.now() }
    list.value.splice(at, 1)
    if (keepOrder) list.value.splice(at, 0, updated)
    else list.value.unshift(updated)
    return change.id
  })
  const deleteChat = vi.fn(async (id: number) => {
    const at = list.value.findIndex((session) => session.id === id)
    if (at < 0) return undefined
    list.value.splice(at, 1)
    return true
  })

  currentMocks = { waitChat, waitModels, initNewerChatList, addChat, changeChat, deleteChat }
  return {
    inited,
    list,
    models,
    currentChatId,
    recommendPrompts,
    newerChatList,
    chatContent,
    modelsEnabled,
    modelsObj,
    defaultModel,
    currentChat,
    currentModel,
    waitChat,
    waitModels,
    initNewerChatList,
    addChat,
    changeChat,
    deleteChat,
  }
})

export function session(id: number, fields: Partial<FakeSession> = {}): FakeSession {
  return { id, title: `会话 ${id}`, model_id: 1, prompt: '提示', updated_at: 1_700_000_000_000 - id, ...fields }
}
