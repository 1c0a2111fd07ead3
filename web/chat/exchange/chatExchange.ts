// Asking for answers, stopping, regenerating, deleting one side of a round
// and the session title from the first question.
import { signOutExpiredSession } from '@/core/service/session'
import { useMobileNavStore } from '@/core/stores/mobileNav'
import { showToast } from '@/core/ui/toast'
import { DEFAULT_SYSTEM_PROMPT, GREETING_TITLE, useChatStore, type PageContent } from '@/chat/store'
import type { ContentChanges } from '@/chat/store/contentActions'
import { deleteServerMessageSides, renameServerSession } from '@/chat/store/service'
import { createAnswerReader, type AnswerOutcome } from './answerReader'
import { contentPager } from './contentPager'
import { useChatContentStore } from './contentStore'
import { closeMessageMenu } from './menu'
import { postAnswerRequest, type AnswerRequest } from './transport'

export const BUSY_TEXT = '正在回答中，请稍后'
/** The service keeps titles to this many UTF-16 code units. */
export const SERVER_TITLE_LIMIT = 255

// Rounds whose answer side was deleted while it streamed: their request
// still ends, but what it brought must not bring the deleted answer back.
const discarded = new Set<number>()

export function chatExchange() {
  const page = useChatContentStore()
  const chat = useChatStore()
  const pager = contentPager()

  const pageCopy = (id: number) => page.contentList.find((record) => record.id === id)

  /** Stores answer fields and, when that worked, shows them on the page copy. */
  async function storeAnswer(chatId: number, id: number, changes: ContentChanges, pageOnly: Partial<PageContent> = {}) {
    const stored = await chat.updateChatContent(chatId, { id, ...changes })
    const copy = pageCopy(id)
    if (stored === undefined || !copy) return
    const record = chat.chatContent[chatId]?.find((r) => r.id === id)
    Object.assign(copy, record, changes, pageOnly)
  }

  function requestFor(record: PageContent, index: number, prompt: string): AnswerRequest {
    const session = chat.currentChat
    const older = page.contentList[index + 1]
    const request: AnswerRequest = {
      session_id: session.session_id,
      prompt,
      options: older && older.message_id !== undefined ? { parentMessageId: older.message_id } : {},
      systemMessage: session.prompt || DEFAULT_SYSTEM_PROMPT,
      model_id: session.model_id,
    }
    if (session.search !== undefined) request.search = session.search
    if (record.jsonContent?.type === 'images') request.attachment_list = record.jsonContent.images
    return request
  }

  const failed = (message: string): ContentChanges => ({
    error: true,
    message,
    message_id: '',
    message_time: Date.now(),
  })

  async function finishAnswer(chatId: number, id: number, outcome: AnswerOutcome): Promise<void> {
    if (discarded.delete(id)) return
    if (outcome.ok) {
      await storeAnswer(chatId, id, {
        error: false,
        message: outcome.message,
        message_id: outcome.messageId,
        message_time: Date.now(),
        type: outcome.type,
      })
      return
    }
    if (outcome.refused && outcome.errorCode === 101010) signOutExpiredSession()
    await storeAnswer(
      chatId,
      id,
      { ...failed(outcome.message), message_id: outcome.messageId },
      outcome.errorCode !== undefined ? { errorCode: outcome.errorCode } : {},
    )
  }

  async function sendRequestChatProcess(index: number): Promise<void> {
    if (page.fetching || page.uploading) return
    const record = page.contentList[index]
    if (!record) return
    const chatId = chat.currentChatId
    if (chat.currentModel.id === undefined) {
      await storeAnswer(chatId, record.id, failed('未知的模型'))
      return
    }
    discarded.delete(record.id)
    const controller = new AbortController()
    page.setController(record.id, controller)
    record.loading = true
    const question = record.jsonContent
    const prompt = (question ? question.prompt : record.content) ?? ''
    const hasImages = question?.type === 'images' && question.images.length > 0
    if (!prompt && !hasImages) {
      await storeAnswer(chatId, record.id, failed('未找到发送内容'))
      record.loading = false
      page.setController(record.id, undefined)
      return
    }
    const id = record.id
    const reader = createAnswerReader()
    const result = await postAnswerRequest(requestFor(record, index, prompt), controller.signal, (body) => {
      const frame = reader.progress(body)
      if (reader.stopRequested) controller.abort()
      if (!frame || frame.kind === 'error') return
      const copy = pageCopy(id)
      if (copy && !discarded.has(id)) copy.message = frame.kind === 'text' ? frame.text : frame.html
      pager.scrollToChating(id)
    })
    await finishAnswer(chatId, id, reader.finish(result))
    pager.scrollToChating(id)
    page.setController(id, undefined)
    if (chat.currentChatId === chatId) {
      const copy = pageCopy(id)
      if (copy) copy.loading = false
    }
  }

  function stopChatProcess(): void {
    for (const controller of Object.values(page.controllers)) controller.abort()
  }

  async function regenerate(record: Pick<PageContent, 'id'>): Promise<void> {
    if (chat.currentModel.disabled) {
      showToast('当前模型已不可用')
      closeMessageMenu()
      return
    }
    closeMessageMenu()
    if (page.fetching) {
      showToast(BUSY_TEXT)
      return
    }
    const index = page.contentList.findIndex((r) => r.id === record.id)
    if (index < 0) return
    Object.assign(page.contentList[index], { message: '', is_raw: false, error: false, errorCode: undefined })
    pager.scrollToChating(record.id)
    await sendRequestChatProcess(index)
  }

  async function deleteChatMessage(id: number, isUser: boolean, whole = false): Promise<void> {
    const index = page.contentList.findIndex((r) => r.id === id)
    if (index < 0) return
    const record = page.contentList[index]
    if (!isUser && index === 0 && record.message_id === undefined) {
      showToast('该消息不可删除')
      return
    }
    const chatId = chat.currentChatId
    const streaming = Boolean(record.loading)
    if (!isUser && page.controllers[id]) {
      discarded.add(id)
      page.controllers[id].abort()
    }
    const sessionId = chat.currentChat.session_id
    if (record.message_id && sessionId) {
      void deleteServerMessageSides(sessionId, [{ gpt_id: record.message_id, role: isUser ? 'user' : 'assistant' }])
    }
    const removeWhole =
      (isUser && (whole || (!record.message && !streaming))) || (!isUser && !record.content)
    if (removeWhole) {
      if (streaming) {
        discarded.add(id)
        page.controllers[id]?.abort()
      }
      if ((await chat.removeChatContent(chatId, id)) !== undefined) {
        const at = page.contentList.findIndex((r) => r.id === id)
        if (at >= 0) page.contentList.splice(at, 1)
      }
    } else if (isUser) {
      await storeAnswer(chatId, id, { content: '', time: 0 })
    } else {
      await storeAnswer(chatId, id, { message: '', message_time: 0, message_id: '', error: false }, { loading: false })
    }
    closeMessageMenu()
  }

  function updateChatTitle(text: string): void {
    const session = chat.currentChat
    if (page.contentList.length !== 2 || session.title !== GREETING_TITLE || !session.id) return
    // An image question without text leaves the greeting title in place.
    if (!text) return
    void chat.changeChat({ id: session.id, title: text }).then((changed) => {
      if (changed === undefined) return
      useMobileNavStore().setTitle(text)
      const sessionId = chat.list.find((s) => s.id === changed)?.session_id
      if (sessionId) void renameServerSession(sessionId, text.slice(0, SERVER_TITLE_LIMIT))
    })
  }

  return { sendRequestChatProcess, stopChatProcess, regenerate, deleteChatMessage, updateChatTitle }
}
