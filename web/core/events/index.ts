// Page event bus: header buttons and stores reach whichever page is open.
// Subscribe with `useEventBus(key).on(handler)` during a component's set-up
// and the subscription ends when the component unmounts.
import type { EventBusKey } from '@vueuse/core'

export { useEventBus } from '@vueuse/core'

/** Double press on the narrow header's title: the chat page scrolls to top. */
export const navBarDoubleClickKey: EventBusKey<void> = Symbol('navBarDoubleClick')
/** Make a poster of the open chat. */
export const generateChatPosterKey: EventBusKey<void> = Symbol('generateChatPoster')
/** Toggle web search in the chat input box. */
export const chatSearchKey: EventBusKey<void> = Symbol('chatSearch')
/** Leave multi-select of messages. */
export const cancelCheckKey: EventBusKey<void> = Symbol('cancelCheck')
/** Delete the session whose settings page is open. */
export const deleteChatKey: EventBusKey<void> = Symbol('deleteChat')
/** Session list: scroll to the top, or to the open session. */
export const chatListScroll2TopKey: EventBusKey<void> = Symbol('chatListScroll2Top')
export const chatListScroll2CurrentKey: EventBusKey<void> = Symbol('chatListScroll2Current')
/** Share whatever shareable page is mounted. */
export const shareKey: EventBusKey<void> = Symbol('share')
/** Show the examples of the open creation tool. */
export const exampleEventKey: EventBusKey<void> = Symbol('example')
/** Open the painting history. */
export const paintingHistoryKey: EventBusKey<void> = Symbol('paintingHistory')
/** Scroll the painting result lists to the top. */
export const paintingResultScrollTopEventKey: EventBusKey<void> = Symbol('paintingResultScrollTop')
/** Back inside the result panels of painting and creation. */
export const backCustomEventKey: EventBusKey<void> = Symbol('backCustomEvent')
/** Delete the preset whose edit page is open. */
export const deleteCommunityPresetKey: EventBusKey<void> = Symbol('deleteCommunityPreset')
