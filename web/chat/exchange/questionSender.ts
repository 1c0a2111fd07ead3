// Turning the input box text (and the chosen images) into a stored
// question and starting its answer.
import { showToast } from '@/core/ui/toast'
import { useChatStore, type ImageQuestion } from '@/chat/store'
import { BUSY_TEXT, chatExchange } from './chatExchange'
import { contentPager } from './contentPager'
import { useChatContentStore } from './contentStore'

/** Called with true once the question is stored (the box may be cleared), false when it was not. */
export type SendDone = (stored: boolean) => void

export function questionSender() {
  const page = useChatContentStore()
  const chat = useChatStore()
  const exchange = chatExchange()
  const pager = contentPager()

  function refusal(): string | null {
    if (page.fetching) return BUSY_TEXT
    if (page.uploading) return '正在上传文档中，请稍后'
    if (page.uploadedImages.some((image) => image.loading)) return '正在上传图片中，请稍后'
    return null
  }

  async function sendMessage(text: string, done?: SendDone): Promise<void> {
    const refused = refusal()
    if (refused) {
      showToast(refused)
      return
    }
    const images = page.uploadedImages.filter((image) => image.url).map((image) => image.url as string)
    const question: ImageQuestion | null = images.length ? { type: 'images', prompt: text, images } : null
    const content = question ? JSON.stringify(question) : text
    const record = await chat.sendMessage(chat.currentChatId, content, question ? { content_type: 'json' } : {})
    if (!record) {
      done?.(false)
      return
    }
    page.contentList.unshift(question ? { ...record, jsonContent: question } : { ...record })
    done?.(true)
    page.uploadedImages = []
    exchange.updateChatTitle(text)
    pager.scrollToChating(record.id)
    await exchange.sendRequestChatProcess(0)
  }

  return { sendMessage }
}
