// The answer request: POST /chat/post, read as text while it arrives.
import type { AxiosProgressEvent } from 'axios'
import { chatRequest, type ServiceResult } from '@/core/service/request'

export const ANSWER_TIMEOUT = 120000

export interface AnswerRequest {
  session_id: number | string | undefined
  prompt: string
  options: { parentMessageId?: string }
  systemMessage: string
  model_id: number | undefined
  search?: boolean
  attachment_list?: string[]
}

/** The body received so far, as the web view's request object holds it. */
function bodySoFar(event: AxiosProgressEvent): string | undefined {
  const target = (event.event as { target?: { responseText?: unknown } } | undefined)?.target
  return typeof target?.responseText === 'string' ? target.responseText : undefined
}

export function postAnswerRequest(
  body: AnswerRequest,
  signal: AbortSignal,
  onBody: (body: string) => void,
): Promise<ServiceResult<unknown>> {
  return chatRequest('/chat/post', {
    method: 'POST',
    data: body,
    requireToken: true,
    timeout: ANSWER_TIMEOUT,
    signal,
    responseType: 'text',
    onDownloadProgress(event) {
      const text = bodySoFar(event)
      if (text !== undefined) onBody(text)
    },
  })
}
