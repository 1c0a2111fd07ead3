// Session actions of the store "chat": the list, creating, changing and
// deleting sessions, the first-run examples and the model catalogue.
import { getActivePinia } from 'pinia'
import { nextTick, watch } from 'vue'
import { useMainStore } from '@/core/account/store'
import { chatListScroll2CurrentKey, chatListScroll2TopKey, useEventBus } from '@/core/events'
import { isNotNewUser, markNotNewUser } from '@/core/storage/keys'
import { showLoading, showToast } from '@/core/ui/toast'
import { fetchModels, readCachedModels } from '@/chat/models/catalogue'
import type { MaybeModel } from '@/chat/models/types'
import * as db from './chatDb'
import { DEFAULT_SYSTEM_PROMPT, GREETING_TITLE, exampleLinks } from './constants'
import type { ChatSession, NewerPreset } from './records'
import { createServerSession, fetchNewerPresets } from './service'
import type { ChatState } from './state'
import { chatSync } from './sync'

export const UNKNOWN_SESSION = '未知的会话'

/** Fields of a session that may change after its creation. */
const CHANGEABLE = ['title', 'session_id', 'last_message', 'search', 'sync_time'] as const
export type SessionChanges = Partial<Pick<ChatSession, (typeof CHANGEABLE)[number]>>

export interface NewChat {
  title?: string
  model_id?: number
  prompt?: string
  search?: boolean
  preset_id?: number
  id?: number
}

/** The session list shows search results instead of sessions (store "chat-search"). */
function searchResultsShowing(): boolean {
  const search = getActivePinia()?.state.value['chat-search'] as { resultShow?: unknown } | undefined
  return search?.resultShow === true
}

const raiseAfterRender = (key: typeof chatListScroll2TopKey) => {
  void nextTick(() => useEventBus(key).emit())
}

export function createSessionActions(state: ChatState) {
  function waitModels(): void {
    if (state.models.value.length) return
    state.models.value = readCachedModels()
    if (state.modelLoading.value) return
    state.modelLoading.value = true
    void fetchModels()
      .then((models) => {
        if (models) state.models.value = models
      })
      .finally(() => (state.modelLoading.value = false))
  }

  function promptFor(given: string | undefined, model: MaybeModel): string {
    return given?.trim() || model.defaultPrompt || DEFAULT_SYSTEM_PROMPT
  }

  async function getChat(by: { chatId?: number; sessionId?: number | string }): Promise<ChatSession | undefined> {
    if (by.chatId !== undefined) {
      const listed = state.list.value.find((session) => session.id === by.chatId)
      if (listed) return listed
      const [ok, found] = await db.readSession(by.chatId)
      return ok ? found : undefined
    }
    if (by.sessionId === undefined || by.sessionId === '') return undefined
    const listed = state.list.value.find((session) => session.session_id === by.sessionId)
    if (listed) return listed
    const [ok, found] = await db.readSessionByServerId(by.sessionId)
    return ok ? found : undefined
  }

  /** Writes a known session with its changes; the internal half of changeChat. */
  async function writeChat(session: ChatSession, changes: SessionChanges, keepOrder: boolean) {
    const next: ChatSession = { ...session }
    for (const field of CHANGEABLE) {
      if (changes[field] !== undefined) (next as unknown as Record<string, unknown>)[field] = changes[field]
    }
    if (!keepOrder) next.updated_at = Date.now()
    const [ok] = await db.putSession(next)
    if (!ok) return undefined
    const list = state.list.value
    const at = list.findIndex((entry) => entry.id === next.id)
    if (at >= 0) {
      if (keepOrder) list.splice(at, 1, next)
      else {
        list.splice(at, 1)
        list.unshift(next)
      }
    }
    if (!searchResultsShowing()) raiseAfterRender(chatListScroll2CurrentKey)
    return next.id
  }

  async function changeChat(
    { id, ...changes }: { id: number } & SessionChanges,
    keepOrder = false,
  ): Promise<number | undefined> {
    const session = await getChat({ chatId: id })
    if (!session) {
      showToast(UNKNOWN_SESSION)
      return undefined
    }
    if (!Object.values(changes).some((value) => value !== undefined)) {
      showToast('没有任何修改')
      return undefined
    }
    return writeChat(session, changes, keepOrder)
  }

  async function deleteChat(chatId: number): Promise<true | undefined> {
    const session = await getChat({ chatId })
    if (!session) {
      showToast(UNKNOWN_SESSION)
      return undefined
    }
    // Messages first: a failure then leaves the session in place to retry.
    const [contentsGone] = await db.deleteSessionContents(chatId)
    if (!contentsGone) return undefined
    delete state.chatContent.value[chatId]
    delete state.chatContentCachedOver.value[chatId]
    const [ok] = await db.deleteSessionRecord(chatId)
    if (!ok) return undefined
    state.list.value = state.list.value.filter((entry) => entry.id !== chatId)
    return true
  }

  async function writeGreeting(chatId: number, message: string, time: number) {
    return db.addContent({ chat_id: chatId, content: '', message, time })
  }

  /** The model a new session gets: the one asked for when it is offered, else the default. */
  function modelForNewChat(modelId?: number): MaybeModel {
    const offered = () => state.modelsEnabled.value.find((model) => model.id === modelId)
    if (!offered() && !state.defaultModel.value.id) waitModels()
    return offered() ?? state.defaultModel.value
  }

  async function addChat(chat: NewChat, examples?: readonly unknown[]): Promise<number | undefined> {
    const uid = useMainStore().userInfo.uid
    if (!uid) {
      useMainStore().showLoginModal()
      return undefined
    }
    if (!chat.title) {
      showToast('请输入标题')
      return undefined
    }
    const model = modelForNewChat(chat.model_id)
    if (model.id === undefined) {
      showToast('暂无可用的模型')
      return undefined
    }
    const prompt = promptFor(chat.prompt, model)
    const greeting = prompt + exampleLinks(examples)
    const now = Date.now()
    const record: Omit<ChatSession, 'id'> & { id?: number } = {
      title: chat.title,
      model_id: model.id,
      prompt,
      user_id: uid,
      updated_at: now,
      last_message: greeting,
      search: chat.search,
      id: chat.id,
    }
    const [ok, id] = await db.addSession(record)
    if (!ok) return undefined
    state.list.value.unshift({ ...record, id: id as number })
    raiseAfterRender(chatListScroll2TopKey)
    void createServerSession({ session_name: chat.title, system_prompt: prompt, model: model.id, preset_id: chat.preset_id }).then(
      (result) => {
        const sessionId = result.data?.session_id
        if (result.ret === 0 && sessionId) void changeChat({ id: id as number, session_id: sessionId })
      },
    )
    await writeGreeting(id as number, greeting, now)
    return id as number
  }

  let newerLoaded: Promise<void> | null = null
  function initNewerChatList(): Promise<void> {
    newerLoaded ??= fetchNewerPresets().then((result) => {
      if (result.ret === 0 && Array.isArray(result.data)) state.newerChatList.value = result.data
      // A failed load may be tried again later.
      else newerLoaded = null
    })
    return newerLoaded
  }

  async function addExample(uid: number, preset: NewerPreset): Promise<ChatSession | undefined> {
    const modelId = preset.model_id || state.defaultModel.value.id
    const model = (modelId !== undefined && state.modelsObj.value[modelId]) || {}
    const prompt = promptFor(preset.prompt, model)
    const greeting = prompt + exampleLinks(preset.examples)
    const now = Date.now()
    const record = {
      title: preset.title || GREETING_TITLE,
      model_id: modelId,
      prompt,
      user_id: uid,
      updated_at: now,
      last_message: greeting,
    }
    const [ok, id] = await db.addSession(record)
    if (!ok) return undefined
    await writeGreeting(id as number, greeting, now)
    return { ...record, id: id as number }
  }

  async function initExamples(uid: number): Promise<void> {
    await initNewerChatList()
    const presets = state.newerChatList.value
    if (!presets.length) return
    waitModels()
    const added: ChatSession[] = []
    // Last first, so that the first preset ends up newest.
    for (const preset of [...presets].reverse()) {
      const session = await addExample(uid, preset)
      if (session) added.unshift(session)
    }
    state.list.value = added
    markNotNewUser(uid)
  }

  let starting: Promise<void> | null = null
  async function startList(): Promise<void> {
    const main = useMainStore()
    await main.waitUserInfo()
    const uid = main.userInfo.uid
    if (!uid) return
    await chatSync().syncChatList()
    const isNew = !isNotNewUser(uid)
    const [ok, sessions] = await db.readUserSessions(uid)
    if (!ok) return
    if (sessions.length) {
      state.list.value = sessions
      if (isNew) markNotNewUser(uid)
      void chatSync().newDeviceSyncAllChatHistories()
    } else if (isNew) {
      await initExamples(uid)
    }
    state.inited.value = true
  }

  function init(): Promise<void> {
    if (state.inited.value) return Promise.resolve()
    starting ??= startList().finally(() => (starting = null))
    return starting
  }

  function waitChat(toast = true): Promise<boolean> {
    if (state.inited.value) return Promise.resolve(true)
    const loading = toast ? showLoading() : undefined
    return new Promise((resolve) => {
      const stop = watch(state.inited, (ready) => {
        if (!ready) return
        loading?.hide()
        stop()
        resolve(true)
      })
    })
  }

  return { waitModels, getChat, writeChat, changeChat, deleteChat, addChat, initNewerChatList, initExamples, init, waitChat }
}
