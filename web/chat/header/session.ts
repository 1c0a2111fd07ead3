// Small readings of the open session shared by the chat headers and the
// settings pages.

export type SearchState = 'on' | 'off' | 'unavailable'

interface ModelLike {
  search?: boolean
  disabled?: number | boolean
}
interface SessionLike {
  title?: string
  model_id?: number | string
  prompt?: string
  search?: boolean
}

/** How the globe shows: usable only when the model searches and is still offered. */
export function searchState(model: ModelLike | undefined, session: SessionLike | undefined): SearchState {
  if (!model?.search || model.disabled) return 'unavailable'
  return session?.search ? 'on' : 'off'
}

/** The query that prefills the community's preset creation page with a session. */
export function presetQueryOf(session: SessionLike | undefined): Record<string, string> {
  if (!session) return {}
  return {
    title: session.title ?? '',
    model_id: session.model_id === undefined ? '' : String(session.model_id),
    prompt: session.prompt ?? '',
  }
}
