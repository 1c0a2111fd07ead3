// What the message items need from the chat page they sit on. Call it during
// the page component's set-up.
import { onBeforeUnmount } from 'vue'
import { cancelCheckKey, useEventBus } from '@/core/events'
import { installMessageMenuCloser } from '@/chat/exchange/menu'
import { useContextStore } from './contextStore'
import { messageChecking } from './messageChecking'

export function messagesPageSetup(): void {
  const context = useContextStore()
  const checking = messageChecking()
  installMessageMenuCloser(() => context.closeContextMenu())
  useEventBus(cancelCheckKey).on(() => checking.cacelMultiCheck())
  onBeforeUnmount(() => {
    context.closeContextMenu()
    checking.cacelMultiCheck()
  })
}
