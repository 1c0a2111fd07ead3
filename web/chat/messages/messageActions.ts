// The message menu's actions on its record: copying, collecting.
import { showToast } from '@/core/ui/toast'
import { useChatStore, type PageContent } from '@/chat/store'
import { useChatContentStore } from '@/chat/exchange/contentStore'
import { collectMessage, uncollectMessage } from './collectionService'
import { useContextStore } from './contextStore'
import { copyText } from './copyText'

/** What copying one side of a record puts on the clipboard. */
export function copiedTextOf(record: PageContent, isUser: boolean): string {
  if (!isUser) return record.message ?? ''
  const question = record.jsonContent
  if (!question) return record.content ?? ''
  return (question.type === 'file' ? question.name : question.prompt) ?? ''
}

export function messageActions() {
  const context = useContextStore()
  const chat = useChatStore()

  async function copyChatContent({ successCallback }: { successCallback?: () => void } = {}): Promise<void> {
    const text = copiedTextOf(context.chatContent, context.isUser)
    if (!text) return
    await copyText(text)
    context.closeContextMenu()
    successCallback?.()
  }

  /** Flips the collected state on the service and in the local record. */
  async function changeCollection({
    sessionId,
    successCallback,
  }: { sessionId?: number | string; successCallback?: (wasCollected: boolean) => void } = {}): Promise<void> {
    const record = context.chatContent
    if (!record.message_id) {
      showToast('没有有效的回答')
      return
    }
    const wasCollected = Boolean(record.collected)
    const session = sessionId ?? chat.currentChat.session_id
    if (session === undefined || session === '') {
      showToast('出错了')
      return
    }
    const call = wasCollected ? uncollectMessage : collectMessage
    const result = await call(session, record.message_id)
    if (result.ret !== 0) {
      showToast(result.msg || '出错了')
      return
    }
    // A record shown on a collection page is the service's copy; the local one
    // (when this device has it) is found by its answer id.
    const local = record.chat_id ? record : await chat.getChatContent({ messageId: record.message_id })
    if (!local) {
      successCallback?.(wasCollected)
      return
    }
    const stored = await chat.updateChatContent(local.chat_id, { id: local.id, collected: !wasCollected })
    if (stored === undefined) return
    successCallback?.(wasCollected)
    showToast(`该组问答${wasCollected ? '已取消收藏' : '收藏成功'}`)
    context.closeContextMenu()
  }

  return { copyChatContent, changeCollection }
}

/** Shows the new collected state on the chat page's copy of the menu's record. */
export function toggleCollected(wasCollected: boolean): void {
  const context = useContextStore()
  const page = useChatContentStore()
  const copy = page.contentList.find((record) => record.id === context.chatContent.id)
  if (!copy) {
    showToast('未知的记录')
    return
  }
  copy.collected = !wasCollected
  if (context.chatContent !== copy) context.chatContent.collected = !wasCollected
}
