import { describe, expect, it } from 'vitest'
import { createListState, loadListPage, reloadListFrom, resetListState, useList, type PageQuery } from './list'
import type { ServiceResult } from './request'

interface Item {
  id: number
  name?: string
}

const items = (from: number, count: number): Item[] =>
  Array.from({ length: count }, (_, i) => ({ id: from + i }))

/** A service holding `total` items, answering pages like the list endpoints. */
function pagedService(total: number) {
  const asked: PageQuery[] = []
  const query = async (q: PageQuery): Promise<ServiceResult> => {
    asked.push(q)
    const start = (q.p - 1) * q.ps
    return { ret: 0, data: { list: items(start, Math.max(0, Math.min(q.ps, total - start))) } }
  }
  return { asked, query, handle: (payload: { list: Item[] }) => payload.list }
}

/** A query whose answers the test releases by hand, in any order. */
function manualService() {
  const pending: Array<{ query: PageQuery; answer: (r: ServiceResult) => void }> = []
  const query = (q: PageQuery) => new Promise<ServiceResult>((answer) => pending.push({ query: q, answer }))
  return { pending, query }
}

const ids = (list: Item[]) => list.map((i) => i.id)
const handle = (payload: { list: Item[] }) => payload.list

describe('loadListPage', () => {
  it('advances after a full page and finishes on a short one', async () => {
    const service = pagedService(15)
    const state = createListState<Item>()
    expect(await loadListPage(state, service.query, service.handle)).toBe(true)
    expect([state.list.length, state.currentPage, state.finished]).toEqual([10, 2, false])
    expect(await loadListPage(state, service.query, service.handle)).toBe(true)
    expect([state.list.length, state.currentPage, state.finished]).toEqual([15, 2, true])
    expect(service.asked).toEqual([{ p: 1, ps: 10 }, { p: 2, ps: 10 }])
    // Finished: nothing more is asked.
    expect(await loadListPage(state, service.query, service.handle)).toBe(true)
    expect(service.asked).toHaveLength(2)
  })

  it('leaves an empty first page empty and shows the placeholder', async () => {
    const service = pagedService(0)
    const data = createListState<Item>()
    const list = useList({ data, primaryKey: 'id', queryFunc: service.query, handleResult: service.handle })
    await list.loadList()
    expect(data.list).toEqual([])
    expect(data.finished).toBe(true)
    expect(list.emptyShow.value).toBe(true)
  })

  it('keeps loaded items on a failed later page and empties the list on a failed first page', async () => {
    const state = createListState<Item>()
    state.list = items(0, 10)
    state.currentPage = 2
    const failing = async (): Promise<ServiceResult> => ({ ret: 500, msg: '服务繁忙' })
    expect(await loadListPage(state, failing, handle)).toBe(false)
    expect([state.list.length, state.error, state.errorMessage, state.loading]).toEqual([10, true, '服务繁忙', false])

    state.currentPage = 1
    expect(await loadListPage(state, async () => ({ ret: -1 }), handle)).toBe(false)
    expect([state.list.length, state.errorMessage]).toEqual([0, ''])
  })

  it('keeps the error of a failed page after a successful retry, until a reset', async () => {
    const state = createListState<Item>()
    await loadListPage(state, async () => ({ ret: -1, msg: 'Network Error' }), handle)
    await loadListPage(state, pagedService(30).query, handle)
    expect([state.list.length, state.error, state.errorMessage]).toEqual([10, true, 'Network Error'])
    resetListState(state)
    expect(state).toMatchObject({ list: [], error: false, errorMessage: '', finished: false, currentPage: 1, pageSize: 10 })
  })

  it('ignores a second load while one is under way', async () => {
    const service = manualService()
    const state = createListState<Item>()
    const first = loadListPage(state, service.query, handle)
    expect(await loadListPage(state, service.query, handle)).toBe(true)
    expect(service.pending).toHaveLength(1)
    service.pending[0].answer({ ret: 0, data: { list: items(0, 10) } })
    expect(await first).toBe(true)
  })

  it('turns a throwing query function into a failed page', async () => {
    const state = createListState<Item>()
    const throwing = async (): Promise<ServiceResult> => {
      throw new Error('boom')
    }
    expect(await loadListPage(state, throwing, handle)).toBe(false)
    expect([state.loading, state.errorMessage]).toEqual([false, 'boom'])
  })
})

describe('reloadListFrom', () => {
  it('reloads page 2 after the first 20 items when item 25 was deleted (page size 20)', async () => {
    const service = pagedService(60)
    const data = createListState<Item>(20)
    const list = useList({ data, primaryKey: 'id', queryFunc: service.query, handleResult: service.handle })
    await list.loadList()
    await list.loadList()
    expect(data.list).toHaveLength(40)
    list.removeListItem(25)
    await list.refreshList(25)
    expect(service.asked[service.asked.length - 1]).toEqual({ p: 2, ps: 20 })
    expect(ids(data.list)).toEqual([...ids(items(0, 20)), ...ids(items(20, 20))])
    expect(data.currentPage).toBe(3)
  })

  it('drops a page answer that arrives after a reload began, and the reload still loads', async () => {
    const service = manualService()
    const data = createListState<Item>()
    data.list = items(0, 10)
    data.currentPage = 2
    const list = useList({ data, primaryKey: 'id', queryFunc: service.query, handleResult: handle })
    const stale = list.loadList()
    const reload = list.refreshList(0)
    expect(service.pending.map((p) => p.query)).toEqual([{ p: 2, ps: 10 }, { p: 1, ps: 10 }])
    // The old page 2 answers after the reload started; it must not land.
    service.pending[0].answer({ ret: 0, data: { list: items(100, 10) } })
    expect(await stale).toBe(true)
    expect(data.loading).toBe(true)
    service.pending[1].answer({ ret: 0, data: { list: items(50, 3) } })
    expect(await reload).toBe(true)
    expect(ids(data.list)).toEqual([50, 51, 52])
    expect([data.finished, data.loading]).toEqual([true, false])
  })

  it('drops a failure of a page that a reset made stale', async () => {
    const service = manualService()
    const state = createListState<Item>()
    const stale = loadListPage(state, service.query, handle)
    resetListState(state)
    service.pending[0].answer({ ret: -1, msg: 'Network Error' })
    expect(await stale).toBe(true)
    expect([state.error, state.loading]).toEqual([false, false])
  })

  it('does not ask again for the page already being fetched', async () => {
    const service = manualService()
    const state = createListState<Item>()
    const first = loadListPage(state, service.query, handle)
    let loads = 0
    expect(await reloadListFrom(state, () => (loads++, true), 5)).toBe(true)
    expect(loads).toBe(0)
    service.pending[0].answer({ ret: 0, data: { list: [] } })
    await first
  })

  it('clears finished and reloads the whole list from index 0', async () => {
    const service = pagedService(5)
    const data = createListState<Item>()
    const list = useList({ data, primaryKey: 'id', queryFunc: service.query, handleResult: service.handle })
    await list.loadList()
    expect(data.finished).toBe(true)
    await list.refreshList()
    expect(service.asked).toEqual([{ p: 1, ps: 10 }, { p: 1, ps: 10 }])
    expect(data.list).toHaveLength(5)
  })
})

describe('useList item helpers', () => {
  it('updates and removes by primary key, ignoring empty and unknown keys', () => {
    const data = createListState<Item>()
    data.list = [{ id: 1, name: 'a' }, { id: 2, name: 'b' }]
    const list = useList({ data, primaryKey: 'id', loadFunc: () => true })
    list.updateListItem(2, { name: 'B' })
    list.updateListItem(undefined, { name: 'x' })
    list.updateListItem(9, { name: 'x' })
    list.removeListItem('')
    list.removeListItem(9)
    expect(data.list).toEqual([{ id: 1, name: 'a' }, { id: 2, name: 'B' }])
    list.removeListItem(1)
    expect(ids(data.list)).toEqual([2])
  })

  it('uses the own load function when given', async () => {
    let calls = 0
    const list = useList({ data: createListState<Item>(), primaryKey: 'id', loadFunc: async () => (calls++, false) })
    expect(await list.loadList()).toBe(false)
    expect(calls).toBe(1)
  })

  it('shows no placeholder while the list is in error', () => {
    const data = createListState<Item>()
    const list = useList({ data, primaryKey: 'id', loadFunc: () => true })
    data.error = true
    expect(list.emptyShow.value).toBe(false)
  })
})
