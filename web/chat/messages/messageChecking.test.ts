import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest'
import { startTestServer, type TestServer } from '@/core/service/testServer'
import { useMobileNavStore } from '@/core/stores/mobileNav'
import { useModalStore } from '@/core/stores/modal'
import { toastTexts } from '@/chat/store/testing'
import { deleteServerMessageSides } from '@/chat/store/service'
import type { ChatContent } from '@/chat/store'
import { useContextStore } from './contextStore'
import { deletionOf, messageChecking } from './messageChecking'
import { sessionWithRounds, storedRecord } from './testing'

// The test web view drops the body of DELETE requests, so what would be sent
// is read from the call itself.
vi.mock('@/chat/store/service', async (original) => {
  const real = await original<typeof import('@/chat/store/service')>()
  return { ...real, deleteServerMessageSides: vi.fn(real.deleteServerMessageSides) }
})

let server: TestServer
beforeAll(async () => (server = await startTestServer()))
afterAll(() => server.close())

describe('deletionOf', () => {
  const full: ChatContent = { id: 1, chat_id: 1, content: '问', message: '答' }
  it.each([
    ['both sides', full, { user: true, ai: true }, false, 'whole'],
    ['the question of an answered round', full, { user: true }, false, { user: true }],
    ['the question of an unanswered round', { ...full, message: '' }, { user: true }, false, 'whole'],
    ['the question while its answer streams', { ...full, message: '' }, { user: true }, true, { user: true }],
    ['the question of a failed round', { ...full, message: '', error: true }, { user: true }, false, { user: true }],
    ['the answer of a round with a question', full, { ai: true }, false, { ai: true }],
    ['the answer after its question was deleted', { ...full, content: '' }, { ai: true }, false, 'whole'],
    ['nothing', full, { user: false, ai: false }, false, null],
  ] as const)('%s', (_name, record, sides, loading, expected) => {
    expect(deletionOf(record, sides, loading)).toEqual(expected)
  })
})

describe('multi-select', () => {
  it('starts with the menu side preselected and ends restoring the header and the modal stack', async () => {
    const { page, ids } = await sessionWithRounds(server, [{ message: '答', message_id: 'g1' }])
    const nav = useMobileNavStore()
    const routeLeft = { name: 'RouteLeft' }
    nav.setLeft(routeLeft)
    useContextStore().enterMenuButton({ left: 400, top: 10 }, page.contentList[0], false)
    const checking = messageChecking()
    checking.multiCheck()
    expect(page.checkModel).toBe(true)
    expect(page.checkedItems).toEqual({ [ids[0]]: { ai: true } })
    expect(page.checkedCount).toBe(1)
    expect(useContextStore().show).toBe(false)
    expect(useModalStore().modalOpened).toHaveLength(1)
    checking.toggleCheck(ids[0], true)
    expect(page.checkedCount).toBe(2)

    // The back button closes the top modal entry, which ends multi-select.
    useModalStore().topBackClosable()!.hide()
    expect(page.checkModel).toBe(false)
    expect(page.checkedCount).toBe(0)
    expect(nav.left).toEqual(routeLeft)
    expect(useModalStore().modalOpened).toHaveLength(0)
  })

  it('deletes the chosen sides: whole records, cleared sides, untouched neighbours', async () => {
    const { page, chat, chatId, ids } = await sessionWithRounds(server, [
      { content: '一', message: '答一', message_id: 'g1' }, // both sides
      { content: '二', message: '答二', message_id: 'g2' }, // not chosen
      { content: '三', message: '答三', message_id: 'g3' }, // question only
      { content: '', message: '答四', message_id: 'g4' }, // answer of a deleted question
      { content: '五', message: '答五', message_id: 'g5' }, // answer only
    ])
    const checking = messageChecking()
    page.checkModel = true
    page.checkedItems = {
      [ids[0]]: { user: true, ai: true },
      [ids[2]]: { user: true },
      [ids[3]]: { ai: true },
      [ids[4]]: { ai: true },
    }
    await checking.deleteChecked()

    expect(await storedRecord(ids[0])).toBeUndefined()
    expect(await storedRecord(ids[1])).toMatchObject({ content: '二', message: '答二' })
    expect(await storedRecord(ids[2])).toMatchObject({ content: '', time: 0, message: '答三', message_id: 'g3' })
    expect(await storedRecord(ids[3])).toBeUndefined()
    expect(await storedRecord(ids[4])).toMatchObject({ content: '五', message: '', message_id: '', message_time: 0 })
    // The session's greeting round lies outside the chosen range and stays.
    const kept = (list: { id: number }[]) => list.map((r) => r.id).filter((id) => ids.includes(id))
    expect(kept(page.contentList).sort()).toEqual([ids[1], ids[2], ids[4]].sort())
    expect(kept(chat.chatContent[chatId]).sort()).toEqual([ids[1], ids[2], ids[4]].sort())
    expect(page.contentList.find((r) => r.id === ids[4])?.message).toBe('')
    const sent = vi.mocked(deleteServerMessageSides).mock.lastCall
    expect(sent?.[0]).toBe('srv-1')
    expect(sent?.[1]).toHaveLength(5)
    expect(sent?.[1]).toEqual(expect.arrayContaining([
      { gpt_id: 'g1', role: 'user' },
      { gpt_id: 'g1', role: 'assistant' },
      { gpt_id: 'g3', role: 'user' },
      { gpt_id: 'g4', role: 'assistant' },
      { gpt_id: 'g5', role: 'assistant' },
    ]))
    // The newest remaining question is "五".
    expect(chat.list.find((s) => s.id === chatId)?.last_message).toBe('五')
    expect(page.checkModel).toBe(false)
  })

  it('tells the user when nothing is chosen and deletes nothing', async () => {
    const { page, ids } = await sessionWithRounds(server, [{ message: '答', message_id: 'g1' }])
    page.checkModel = true
    page.checkedItems = { [ids[0]]: { user: false } }
    vi.mocked(deleteServerMessageSides).mockClear()
    await messageChecking().deleteChecked()
    expect(toastTexts()).toContain('您没有选择任何消息')
    expect(await storedRecord(ids[0])).toBeDefined()
    expect(deleteServerMessageSides).not.toHaveBeenCalled()
  })
})
