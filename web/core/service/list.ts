// The paged-list loader behind every scrolling list of server data. Pages
// are requested with the query keys `p` (1-based page) and `ps` (page size).
import { computed, reactive, toRaw, type ComputedRef } from 'vue'
import type { ServiceResult } from './request'

export interface ListState<T = any> {
  list: T[]
  error: boolean
  errorMessage: string
  finished: boolean
  loading: boolean
  /** The page to load next. */
  currentPage: number
  pageSize: number
  /** Replaces the footer's end-of-list text. */
  finishedText?: string
}

export interface PageQuery {
  p: number
  ps: number
}

export type QueryFunc = (query: PageQuery) => Promise<ServiceResult>
export type HandleResult<T = any> = (payload: any) => T[] | null | undefined
export type LoadFunc = () => Promise<boolean> | boolean

export const DEFAULT_PAGE_SIZE = 10

// Bumped by every reload and reset. A page answer that comes back after one
// of them belongs to a list that no longer exists and is dropped untouched:
// it must neither add items nor clear the flags of the newer request.
const generations = new WeakMap<object, number>()
const generationOf = (state: ListState) => generations.get(toRaw(state)) ?? 0
const abandonPendingPage = (state: ListState) => {
  generations.set(toRaw(state), generationOf(state) + 1)
  state.loading = false
}

export function createListState<T = any>(pageSize = DEFAULT_PAGE_SIZE): ListState<T> {
  return reactive({
    list: [],
    error: false,
    errorMessage: '',
    finished: false,
    loading: false,
    currentPage: 1,
    pageSize,
  }) as ListState<T>
}

/** Back to the initial state, keeping the page size. */
export function resetListState(state: ListState): void {
  abandonPendingPage(state)
  state.list = []
  state.error = false
  state.errorMessage = ''
  state.finished = false
  state.currentPage = 1
}

async function askPage(queryFunc: QueryFunc, query: PageQuery): Promise<ServiceResult> {
  try {
    return await queryFunc(query)
  } catch (error) {
    // Query functions should not throw; if one does, the list must not stay
    // "loading" for ever.
    const message = (error as { message?: unknown } | null)?.message
    return { ret: -1, msg: typeof message === 'string' ? message : '' }
  }
}

/** Loads the next page; false only when the page request failed. */
export async function loadListPage<T>(
  state: ListState<T>,
  queryFunc: QueryFunc,
  handleResult: HandleResult<T>,
): Promise<boolean> {
  if (state.loading || state.finished) return true
  state.loading = true
  const page = state.currentPage
  const generation = generationOf(state)
  const result = await askPage(queryFunc, { p: page, ps: state.pageSize })
  if (generationOf(state) !== generation) return true
  if (result.ret !== 0) {
    if (page === 1) state.list = []
    state.error = true
    state.errorMessage = result.msg ?? ''
    state.loading = false
    return false
  }
  if (state.currentPage !== page) {
    state.loading = false
    return true
  }
  const items = handleResult(result.data) ?? []
  if (items.length > 0) {
    if (page === 1) state.list = items
    else state.list.push(...items)
  }
  if (items.length < state.pageSize) state.finished = true
  else state.currentPage = page + 1
  state.loading = false
  return true
}

/** Reloads from the page that holds the item at `index` (0: the whole list). */
export async function reloadListFrom(state: ListState, load: LoadFunc, index = 0): Promise<boolean> {
  const page = Math.ceil((Math.max(index, 0) + 1) / state.pageSize)
  if (state.currentPage === page && state.loading) return true
  // An older page still on its way would otherwise block this load and then
  // be thrown away, leaving the reload undone.
  if (state.loading) abandonPendingPage(state)
  state.currentPage = page
  if (page !== 1) state.list.splice((page - 1) * state.pageSize)
  state.finished = false
  return load()
}

export interface UseListOptions<T> {
  data: ListState<T>
  /** The item field that identifies an item. */
  primaryKey: keyof T & string
  queryFunc?: QueryFunc
  handleResult?: HandleResult<T>
  /** Loads the next page by itself, instead of queryFunc and handleResult. */
  loadFunc?: LoadFunc
}

export interface ListHandle<T> {
  emptyShow: ComputedRef<boolean>
  loadList: () => Promise<boolean>
  refreshList: (index?: number) => Promise<boolean>
  updateListItem: (key: unknown, fields: Partial<T>) => void
  removeListItem: (key: unknown) => void
}

const isEmptyKey = (key: unknown) => key === undefined || key === null || key === ''

export function useList<T extends object>(options: UseListOptions<T>): ListHandle<T> {
  const { data, primaryKey } = options
  if (!options.loadFunc && !(options.queryFunc && options.handleResult)) {
    // A wiring mistake of the owner, found when the list is set up.
    throw new Error('useList needs loadFunc, or queryFunc with handleResult')
  }
  const findIndex = (key: unknown) =>
    isEmptyKey(key) ? -1 : data.list.findIndex((item) => item[primaryKey] === key)

  async function loadList(): Promise<boolean> {
    if (options.loadFunc) return options.loadFunc()
    return loadListPage(data, options.queryFunc!, options.handleResult!)
  }

  return {
    emptyShow: computed(() => data.list.length === 0 && !data.error),
    loadList,
    refreshList: (index = 0) => reloadListFrom(data, loadList, index),
    updateListItem(key, fields) {
      const index = findIndex(key)
      if (index >= 0) Object.assign(data.list[index] as object, fields)
    },
    removeListItem(key) {
      const index = findIndex(key)
      if (index >= 0) data.list.splice(index, 1)
    },
  }
}
