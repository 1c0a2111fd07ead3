// Reading older records into the page and scrolling the record list. Every
// scroll waits for the current render so the element it aims at exists.
import { nextTick } from 'vue'
import { useChatStore } from '@/chat/store'
import { useChatContentStore } from './contentStore'

export const PAGE_SIZE = 20

/** The anchor that follows each round; ids are "ai-" + record id. */
export const anchorId = (recordId: number) => `ai-${recordId}`

// A page that finishes after the session changed belongs to the old one.
let pageGeneration = 0
export function discardPendingPages(): void {
  pageGeneration++
}

export function contentPager() {
  const page = useChatContentStore()
  const chat = useChatStore()

  const wrap = () => page.listWrapRef
  const find = (selector: string) => wrap()?.querySelector<HTMLElement>(selector) ?? null

  function scrollToChating(recordId: number): void {
    void nextTick(() => find(`#${anchorId(recordId)}`)?.scrollIntoView?.({ behavior: 'smooth', block: 'center' }))
  }

  function scrollToSearching(recordId: number, isUser: boolean): void {
    const side = isUser ? 'message-user' : 'message-ai'
    void nextTick(() =>
      find(`[data-record-id="${recordId}"] [data-testid="${side}"]`)?.scrollIntoView?.({ behavior: 'smooth', block: 'start' }),
    )
  }

  function scrollToTop(): void {
    void nextTick(() => wrap()?.scrollTo?.({ top: 0, behavior: 'smooth' }))
  }

  function scrollToNewest(): void {
    const el = wrap()
    if (el) el.scrollTop = el.scrollHeight
  }

  async function load(toContentId?: number): Promise<void> {
    const chatId = chat.currentChatId
    if (page.contentLoading || page.contentFinished || !chatId) return
    const generation = pageGeneration
    page.contentLoading = true
    const firstPage = page.contentList.length === 0
    const oldest = page.contentList[page.contentList.length - 1]
    const records = await chat.queryChatContent({ chatId, fromContent: oldest, toContentId, pageSize: PAGE_SIZE })
    if (generation !== pageGeneration) return
    // The reader keeps looking at the same round while older ones go in above.
    const el = wrap()
    const fromBottom = el ? el.scrollHeight - el.scrollTop : 0
    const known = new Set(page.contentList.map((r) => r.id))
    page.contentList.push(...records.filter((r) => !known.has(r.id)))
    if (records.length < PAGE_SIZE) page.contentFinished = true
    page.contentLoading = false
    await nextTick()
    if (firstPage) scrollToNewest()
    else if (el) el.scrollTop = el.scrollHeight - fromBottom
  }

  async function loadToSearchContent(): Promise<void> {
    const target = page.searchContentId
    if (!target) return
    if (!page.contentList.some((r) => r.id === target)) await load(target)
    scrollToSearching(target, !page.searchResultAi)
  }

  return { load, loadToSearchContent, scrollToTop, scrollToChating, scrollToSearching, scrollToNewest }
}
