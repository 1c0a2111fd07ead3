import { beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { setWindowWidth } from '@/core/testing/viewport'
import type { PageContent } from '@/chat/store'
import { MENU_CLOSE_DELAY, clampMenuLeft, useContextStore } from './contextStore'

const record = (id: number) => ({ id, chat_id: 1 }) as PageContent

beforeEach(() => setActivePinia(createPinia()))

describe('clampMenuLeft', () => {
  it.each([
    ['near the right edge', 990, 1000, 855],
    ['near the left edge', 20, 1000, 145],
    ['in the middle', 500, 1000, 500],
    ['exactly at the margin', 145, 1000, 145],
  ])('%s', (_name, left, width, expected) => {
    expect(clampMenuLeft(left, width)).toBe(expected)
  })
})

describe('the message menu store', () => {
  it('opens at the clamped anchor and ignores other buttons while open', () => {
    setWindowWidth(1000)
    const menu = useContextStore()
    menu.enterMenuButton({ left: 990, top: 40 }, record(1), false)
    expect([menu.show, menu.inited, menu.left, menu.top, menu.chatContent.id, menu.isUser]).toEqual([true, true, 855, 40, 1, false])
    menu.enterMenuButton({ left: 300, top: 80 }, record(2), true)
    expect([menu.left, menu.chatContent.id, menu.isUser]).toEqual([855, 1, false])
  })

  it('stays open while the pointer crosses from button to menu and closes once it left both', () => {
    vi.useFakeTimers()
    const menu = useContextStore()
    menu.enterMenuButton({ left: 400, top: 0 }, record(1), false)
    menu.leaveMenuButton()
    menu.enterContextMenu()
    vi.advanceTimersByTime(MENU_CLOSE_DELAY)
    expect(menu.show).toBe(true)
    menu.leaveContextMenu()
    vi.advanceTimersByTime(MENU_CLOSE_DELAY)
    expect(menu.show).toBe(false)
    expect(menu.inited).toBe(true)
    vi.useRealTimers()
  })
})
