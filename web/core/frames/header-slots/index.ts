// Header slot components of the route table, each loaded on first use. While
// one loads, an empty box of a button's size keeps the title centred.
import { lazyComponent } from '@/core/ui/lazy'
import SlotLoading from './SlotLoading.vue'

const slot = (loader: Parameters<typeof lazyComponent>[0]) => lazyComponent(loader, SlotLoading)

export const Back = slot(() => import('./Back.vue'))
export const BackCustomEvent = slot(() => import('./BackCustomEvent.vue'))
export const BackPromptGroupCustomEvent = slot(() => import('./BackPromptGroupCustomEvent.vue'))
export const AddChat = slot(() => import('@/chat/header/AddChat.vue'))
export const UserSetting = slot(() => import('./UserSetting.vue'))
export const Example = slot(() => import('./Example.vue'))
export const ChatMore = slot(() => import('@/chat/header/ChatMore.vue'))
export const CancelCheck = slot(() => import('./CancelCheck.vue'))
export const MyGeneration = slot(() => import('./MyGeneration.vue'))
export const Share = slot(() => import('./Share.vue'))
export const PaintingHistory = slot(() => import('./PaintingHistory.vue'))
export const DeleteChat = slot(() => import('@/chat/header/DeleteChat.vue'))
export const Community = slot(() => import('./Community.vue'))
export const CommunityMine = slot(() => import('./CommunityMine.vue'))
export const CommunityMineDelete = slot(() => import('./CommunityMineDelete.vue'))
