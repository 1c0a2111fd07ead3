// The open chat page's state (store "chat-content") as the surrounding pages
// touch it. Reached through the store framework so these pages do not load
// the chat page's code; a page state never created has nothing to clear.
import { getActivePinia } from 'pinia'

interface ChatPageState {
  uploadedImages?: unknown[]
}

/** Images chosen for the next question belong to the session they were chosen in. */
export function clearChosenImages(): void {
  const page = getActivePinia()?.state.value['chat-content'] as ChatPageState | undefined
  if (page && Array.isArray(page.uploadedImages) && page.uploadedImages.length) page.uploadedImages = []
}
