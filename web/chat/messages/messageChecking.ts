// Multi-select of question and answer sides, and deleting the selection.
import type { Component } from 'vue'
import { CancelCheck } from '@/core/frames/header-slots'
import { useMobileNavStore } from '@/core/stores/mobileNav'
import { useModalStore } from '@/core/stores/modal'
import { askConfirm } from '@/core/ui/confirm'
import { showLoading, showToast } from '@/core/ui/toast'
import { useChatStore, type ChatContent, type PageContent } from '@/chat/store'
import { deleteServerMessageSides, type MessageSide } from '@/chat/store/service'
import { useChatContentStore } from '@/chat/exchange/contentStore'
import { useContextStore } from './contextStore'

export type CheckedSides = { user?: boolean; ai?: boolean }

// The header buttons and modal-stack entry that multi-select replaced.
let modalId: number | undefined
let savedHeader: { left?: Component; right?: Component } | undefined

/** What deleting the checked sides does to one stored record. */
export function deletionOf(
  record: ChatContent,
  sides: CheckedSides,
  loading = false,
): 'whole' | { user?: true; ai?: true } | null {
  if (!sides.user && !sides.ai) return null
  const hasQuestion = Boolean(record.content)
  const hasAnswer = Boolean(record.message) || Boolean(record.error) || loading
  if (sides.user && sides.ai) return 'whole'
  if (sides.user && !hasAnswer) return 'whole'
  if (sides.ai && !hasQuestion) return 'whole'
  return sides.user ? { user: true } : { ai: true }
}

function clearedFields(side: { user?: true; ai?: true }, now: number): Partial<PageContent> {
  return side.user
    ? { content: '', time: 0, updated_at: now }
    : { message: '', message_time: 0, message_id: '', error: false, updated_at: now }
}

/** The service-side twins of the checked sides of records that have one. */
export function serverSidesOf(records: PageContent[], checked: Record<number, CheckedSides>): MessageSide[] {
  const sides: MessageSide[] = []
  for (const record of records) {
    const picked = checked[record.id]
    if (!record.message_id || !picked) continue
    if (picked.user) sides.push({ gpt_id: record.message_id, role: 'user' })
    if (picked.ai) sides.push({ gpt_id: record.message_id, role: 'assistant' })
  }
  return sides
}

export function messageChecking() {
  const page = useChatContentStore()
  const chat = useChatStore()
  const nav = useMobileNavStore()
  const modal = useModalStore()
  const context = useContextStore()

  function toggleCheck(id: number, isUser: boolean): void {
    const side = isUser ? 'user' : 'ai'
    const current = page.checkedItems[id] ?? {}
    page.checkedItems = { ...page.checkedItems, [id]: { ...current, [side]: !current[side] } }
  }

  function multiCheck(): void {
    const record = context.chatContent
    page.checkModel = true
    page.checkedItems = record.id !== undefined ? { [record.id]: { [context.isUser ? 'user' : 'ai']: true } } : {}
    context.closeContextMenu()
    if (modalId === undefined) modalId = modal.showModal(() => cacelMultiCheck(true))
    savedHeader ??= { left: nav.left, right: nav.right }
    nav.setLeft(CancelCheck)
    nav.setRight()
  }

  /** Ends multi-select; `fromStack` when the modal stack already dropped its entry. */
  function cacelMultiCheck(fromStack = false): void {
    page.checkModel = false
    page.checkedItems = {}
    if (savedHeader) {
      nav.setLeft(savedHeader.left)
      nav.setRight(savedHeader.right)
      savedHeader = undefined
    }
    const id = modalId
    modalId = undefined
    if (!fromStack && id !== undefined) modal.hideModal(id)
  }

  /** Applies the deletion to the cache and the page copies. */
  function showDeletion(chatId: number, id: number, deletion: 'whole' | { user?: true; ai?: true }, now: number) {
    const cache = chat.chatContent[chatId]
    if (deletion === 'whole') {
      const at = cache?.findIndex((r) => r.id === id) ?? -1
      if (cache && at >= 0) cache.splice(at, 1)
      page.contentList = page.contentList.filter((r) => r.id !== id)
      return
    }
    const fields = clearedFields(deletion, now)
    const cached = cache?.find((r) => r.id === id)
    if (cached) Object.assign(cached, fields)
    const copy = page.contentList.find((r) => r.id === id)
    if (copy) Object.assign(copy, fields, deletion.user ? { jsonContent: undefined } : {})
  }

  async function deleteChecked(): Promise<void> {
    const checked = page.checkedItems
    const ids = Object.keys(checked)
      .map(Number)
      .filter((id) => checked[id].user || checked[id].ai)
    if (!ids.length) {
      showToast('您没有选择任何消息')
      return
    }
    const chatId = chat.currentChatId as number
    const loading = showLoading('正在删除...')
    const sessionId = chat.currentChat.session_id
    const sides = serverSidesOf(page.contentList, checked)
    // The local deletion does not wait for the service; a failure there
    // leaves sides the next sync can still remove.
    if (sessionId !== undefined && sessionId !== '' && sides.length) void deleteServerMessageSides(sessionId, sides)
    const loadingIds = new Set(page.contentList.filter((r) => r.loading).map((r) => r.id))
    const now = Date.now()
    const walked = await chat.multiUpdateChatContent(ids, (cursor) => {
      const record = cursor.value as ChatContent
      const deletion = deletionOf(record, checked[record.id] ?? {}, loadingIds.has(record.id))
      if (!deletion) return
      if (deletion === 'whole') cursor.delete()
      else cursor.update({ ...record, ...clearedFields(deletion, now) })
      showDeletion(record.chat_id, record.id, deletion, now)
    })
    if (walked) {
      const lastMessage = await chat.getLastMessage(chatId)
      await chat.changeChat({ id: chatId, last_message: lastMessage }, true)
    }
    loading.hide()
    cacelMultiCheck()
  }

  function confirmDeleteChecked(): void {
    void askConfirm({
      title: '删除消息',
      message: `确定要删除这 ${page.checkedCount} 条消息吗？`,
      type: 'warning',
      onConfirm: () => void deleteChecked(),
    })
  }

  return { toggleCheck, multiCheck, cacelMultiCheck, deleteChecked, confirmDeleteChecked }
}
