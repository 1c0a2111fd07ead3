// Clicks inside an answer bubble. The rendered answer is inert markup: links
// carry their target in data-href and navigate nowhere by themselves, so the
// only way out of the window is through here, after the address is checked.
import { SIGN_IN_EXPIRED } from '@/core/service/request'
import { safeExternalUrl } from '@/chat/render/safeUrl'
import type { PageContent } from '@/chat/store'

export interface AnswerClickActions {
  openSignIn(): void
  openExternal(url: string): Promise<void>
  copy(text: string): void
  ask(question: string): void
  toast(text: string): void
}

function errorText(error: unknown): string {
  const message = error instanceof Error ? error.message : typeof error === 'string' ? error : ''
  return message || '出错了'
}

async function openLink(link: Element, actions: AnswerClickActions): Promise<void> {
  const url = safeExternalUrl(link.getAttribute('data-href'))
  if (!url) {
    actions.toast('出错了')
    return
  }
  try {
    await actions.openExternal(url)
  } catch (error) {
    actions.toast(errorText(error))
  }
}

/** Acts on a click in the bubble of `record`; resolves once a link was handed on. */
export async function handleAnswerClick(
  event: MouseEvent,
  record: Pick<PageContent, 'error' | 'errorCode'>,
  actions: AnswerClickActions,
): Promise<void> {
  if (record.error && record.errorCode === SIGN_IN_EXPIRED) {
    actions.openSignIn()
    return
  }
  const target = event.target as Element | null
  if (!target?.closest) return
  const link = target.closest('.marked-link[data-href]')
  if (link) {
    event.preventDefault()
    return openLink(link, actions)
  }
  if (target.classList.contains('code-block-header__copy')) {
    const code = target.closest('.code-block-header')?.nextElementSibling?.textContent ?? ''
    if (code) actions.copy(code)
    return
  }
  const prompt = target.closest('.prompt-question')
  if (prompt) {
    event.preventDefault()
    const question = prompt.textContent?.trim()
    if (question) actions.ask(question)
  }
}
