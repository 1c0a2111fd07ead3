import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest'
import { sendJson, startTestServer, type TestServer } from '@/core/service/testServer'
import { bodiesSentTo, toastTexts } from '@/chat/store/testing'
import type { PageContent } from '@/chat/store'
import { useContextStore } from './contextStore'
import { copiedTextOf, messageActions, toggleCollected } from './messageActions'
import { sessionWithRounds, storedRecord } from './testing'

let server: TestServer
beforeAll(async () => (server = await startTestServer()))
afterAll(() => server.close())

describe('copiedTextOf', () => {
  const base = { id: 1, chat_id: 1, content: '纯文本问题', message: '回答' }
  it.each<[string, Partial<PageContent>, boolean, string]>([
    ['an answer copies its message', {}, false, '回答'],
    ['a plain question copies its text', {}, true, '纯文本问题'],
    ['an image question copies its prompt', { jsonContent: { type: 'images', prompt: '看图', images: ['a'] } }, true, '看图'],
    ['an image question without text copies nothing', { jsonContent: { type: 'images', prompt: '', images: ['a'] } }, true, ''],
    [
      'a document question copies its file name',
      { jsonContent: { type: 'file', status: 'finish', name: '报告.pdf', fileType: 'pdf', size: '1 KB' } },
      true,
      '报告.pdf',
    ],
    ['an empty answer copies nothing', { message: '' }, false, ''],
  ])('%s', (_name, fields, isUser, expected) => {
    expect(copiedTextOf({ ...base, ...fields } as PageContent, isUser)).toBe(expected)
  })
})

describe('copyChatContent', () => {
  it('copies, closes the menu and runs the callback; does nothing for empty text', async () => {
    const { page } = await sessionWithRounds(server, [{ content: '问题一', message: '' }])
    const writeText = vi.fn(async () => {})
    vi.stubGlobal('navigator', { ...navigator, clipboard: { writeText } })
    const context = useContextStore()
    const done = vi.fn()
    context.enterMenuButton({ left: 300, top: 10 }, page.contentList[0], false)
    await messageActions().copyChatContent({ successCallback: done })
    expect(writeText).not.toHaveBeenCalled()
    expect(done).not.toHaveBeenCalled()
    context.target(page.contentList[0], true)
    await messageActions().copyChatContent({ successCallback: done })
    expect(writeText).toHaveBeenCalledWith('问题一')
    expect(done).toHaveBeenCalledOnce()
    expect(context.show).toBe(false)
    expect(toastTexts()).toContain('已复制到剪切板')
    vi.unstubAllGlobals()
  })
})

describe('changeCollection and toggleCollected', () => {
  const collectPath = '/chat/session/collection/srv-1/add'
  const cancelPath = '/chat/session/collection/srv-1/cancel'

  it('collects, then uncollects, on the service, in the database and on the page', async () => {
    server.route(collectPath, (_q, res) => sendJson(res, {}))
    server.route(cancelPath, (_q, res) => sendJson(res, {}))
    const { page, ids } = await sessionWithRounds(server, [{ message: '答', message_id: 'g9' }])
    const context = useContextStore()
    context.target(page.contentList[0], false)

    await messageActions().changeCollection({ successCallback: toggleCollected })
    expect(bodiesSentTo(server, 'POST', collectPath)).toEqual([{ gpt_id: 'g9' }])
    expect((await storedRecord(ids[0]))?.collected).toBe(true)
    expect(page.contentList[0].collected).toBe(true)
    expect(toastTexts()).toContain('该组问答收藏成功')

    await messageActions().changeCollection({ successCallback: toggleCollected })
    expect(bodiesSentTo(server, 'PUT', cancelPath)).toEqual([{ gpt_id: 'g9' }])
    expect((await storedRecord(ids[0]))?.collected).toBe(false)
    expect(page.contentList[0].collected).toBe(false)
    expect(toastTexts()).toContain('该组问答已取消收藏')
  })

  it('refuses a record without an answer id and keeps the state on a service failure', async () => {
    server.route(collectPath, (_q, res) => sendJson(res, { ret: 404, msg: '消息不存在' }))
    const { page, ids } = await sessionWithRounds(server, [{ message: '答' }, { message: '答', message_id: 'g2' }])
    const context = useContextStore()
    const done = vi.fn()
    context.target(page.contentList.find((r) => r.id === ids[0])!, false)
    await messageActions().changeCollection({ successCallback: done })
    expect(toastTexts()).toContain('没有有效的回答')
    expect(bodiesSentTo(server, 'POST', collectPath)).toEqual([])

    context.target(page.contentList.find((r) => r.id === ids[1])!, false)
    await messageActions().changeCollection({ successCallback: done })
    expect(toastTexts()).toContain('消息不存在')
    expect(done).not.toHaveBeenCalled()
    expect((await storedRecord(ids[1]))?.collected).toBeFalsy()
  })

  it('finds the local record of a collection-page copy by its answer id', async () => {
    server.route('/chat/session/collection/77/add', (_q, res) => sendJson(res, {}))
    const { ids } = await sessionWithRounds(server, [{ message: '答', message_id: 'g5' }])
    const context = useContextStore()
    const done = vi.fn()
    context.target({ message_id: 'g5', message: '答' } as PageContent, false)
    await messageActions().changeCollection({ sessionId: 77, successCallback: done })
    expect(done).toHaveBeenCalledWith(false)
    expect((await storedRecord(ids[0]))?.collected).toBe(true)

    // Not on this device: the service changed, nothing local to store.
    context.target({ message_id: 'elsewhere' } as PageContent, false)
    await messageActions().changeCollection({ sessionId: 77, successCallback: done })
    expect(done).toHaveBeenLastCalledWith(false)
  })

  it('says so when the record to flip is not on the page', async () => {
    await sessionWithRounds(server, [])
    useContextStore().target({ id: 999, chat_id: 1 } as PageContent, false)
    toggleCollected(false)
    expect(toastTexts()).toContain('未知的记录')
  })
})
