// Store "context": the message menu, its anchor point and the record it acts
// on. Button and menu share one close timer so moving the pointer from one
// to the other keeps the menu open.
import { defineStore } from 'pinia'
import { ref } from 'vue'
import { atLeast } from '@/core/screen/breakpoints'
import type { PageContent } from '@/chat/store'

/** The menu is this far from a window edge at least, so it is never cut off. */
export const MENU_EDGE_MARGIN = 145
/** Time the pointer has to cross the gap between button and menu. */
export const MENU_CLOSE_DELAY = 100

export function clampMenuLeft(left: number, windowWidth: number): number {
  return Math.max(MENU_EDGE_MARGIN, Math.min(left, windowWidth - MENU_EDGE_MARGIN))
}

export const useContextStore = defineStore('context', () => {
  const inited = ref(false)
  const show = ref(false)
  const isUser = ref(false)
  const left = ref(0)
  const top = ref(0)
  const chatContent = ref<PageContent>({} as PageContent)
  const inButtonWrap = ref(false)
  const inMenuWrap = ref(false)
  let closeTimer: ReturnType<typeof setTimeout> | undefined

  function replaceCloseTimer(run?: () => void): void {
    clearTimeout(closeTimer)
    closeTimer = run ? setTimeout(run, MENU_CLOSE_DELAY) : undefined
  }

  function enterMenuButton(point: { left: number; top: number }, record: PageContent, user: boolean): void {
    inButtonWrap.value = true
    replaceCloseTimer()
    if (show.value) return
    left.value = clampMenuLeft(point.left, window.innerWidth)
    top.value = point.top
    chatContent.value = record
    isUser.value = user
    show.value = true
    inited.value = true
  }

  function closeUnlessHovered(): void {
    replaceCloseTimer(() => {
      if (!inButtonWrap.value && !inMenuWrap.value) closeContextMenu()
    })
  }

  function leaveMenuButton(): void {
    inButtonWrap.value = false
    closeUnlessHovered()
  }

  function enterContextMenu(): void {
    inMenuWrap.value = true
    replaceCloseTimer()
  }

  function leaveContextMenu(): void {
    inMenuWrap.value = false
    closeUnlessHovered()
  }

  function closeContextMenu(): void {
    replaceCloseTimer()
    show.value = false
    inButtonWrap.value = false
    inMenuWrap.value = false
    // A long press on a narrow screen also selects text; it is not wanted.
    if (!atLeast('md')) window.getSelection()?.removeAllRanges()
  }

  /** Makes `record` the one the actions below act on, without showing the menu. */
  function target(record: PageContent, user: boolean): void {
    chatContent.value = record
    isUser.value = user
  }

  return {
    inited,
    show,
    isUser,
    left,
    top,
    chatContent,
    inButtonWrap,
    inMenuWrap,
    enterMenuButton,
    leaveMenuButton,
    enterContextMenu,
    leaveContextMenu,
    closeContextMenu,
    target,
  }
})
