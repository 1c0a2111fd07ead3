// Collecting and uncollecting one answer on the service.
import { chatRequest } from '@/core/service/request'

const idSegment = (id: number | string) => encodeURIComponent(String(id))

export const collectMessage = (sessionId: number | string, gptId: string) =>
  chatRequest(`/chat/session/collection/${idSegment(sessionId)}/add`, {
    method: 'POST',
    data: { gpt_id: gptId },
    requireToken: true,
  })

export const uncollectMessage = (sessionId: number | string, gptId: string) =>
  chatRequest(`/chat/session/collection/${idSegment(sessionId)}/cancel`, {
    method: 'PUT',
    data: { gpt_id: gptId },
    requireToken: true,
  })
