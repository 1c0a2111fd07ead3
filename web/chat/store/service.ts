// The chat and content service calls of sessions and presets. Each returns
// the ServiceResult unchanged; callers test `ret`.
import { chatRequest, contentRequest } from '@/core/service/request'
import { withQuery } from '@/core/service/query'
import type { NewerPreset, RecommendPrompt } from './records'

// Server ids go into paths; encoding keeps an odd id from reaching another path.
const idSegment = (id: number | string) => encodeURIComponent(String(id))

export interface NewServerSession {
  session_name: string
  system_prompt: string
  model: number
  preset_id?: number
}

export const createServerSession = (body: NewServerSession) =>
  chatRequest<{ session_id?: number | string }>('/chat/', { method: 'POST', data: body, requireToken: true })

export const renameServerSession = (sessionId: number | string, sessionName: string) =>
  chatRequest(`/chat/${idSegment(sessionId)}`, { method: 'PUT', data: { session_name: sessionName }, requireToken: true })

export const deleteServerSession = (sessionId: number | string) =>
  chatRequest(`/chat/${idSegment(sessionId)}`, { method: 'DELETE', requireToken: true })

export interface MessageSide {
  gpt_id: string
  role: 'user' | 'assistant'
}

export const deleteServerMessageSides = (sessionId: number | string, sides: MessageSide[]) =>
  chatRequest(`/chat/data/${idSegment(sessionId)}`, { method: 'DELETE', data: sides })

export const fetchNewerPresets = () =>
  contentRequest<NewerPreset[]>(withQuery('/tinuvo/preset/recommends/newuser', { p: 1, ps: 10 }))

export const fetchRolePresets = () => contentRequest<RecommendPrompt[]>('/tinuvo/preset/role/')
