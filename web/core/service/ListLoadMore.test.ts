import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { mount, type VueWrapper } from '@vue/test-utils'
import { nextTick } from 'vue'
import ListLoadMore from './ListLoadMore.vue'
import { createListState, type ListState } from './list'

/** Stands in for the browser's observer so a test decides what is visible. */
class FakeObserver {
  static last: FakeObserver | null = null
  options: IntersectionObserverInit
  constructor(
    private callback: IntersectionObserverCallback,
    options: IntersectionObserverInit = {},
  ) {
    this.options = options
    FakeObserver.last = this
  }
  observe() {}
  disconnect() {}
  show(box: { top: number; bottom: number }, area: { top: number; bottom: number } | null, isIntersecting = true) {
    const entry = { isIntersecting, boundingClientRect: box, rootBounds: area } as unknown as IntersectionObserverEntry
    this.callback([entry], this as unknown as IntersectionObserver)
  }
}

let wrapper: VueWrapper | null = null

function mountFooter(state: ListState, props: Record<string, unknown> = {}) {
  wrapper = mount(ListLoadMore, { props: { state, ...props }, attachTo: document.body })
  return wrapper
}
const loadMoreCount = () => wrapper!.emitted('load-more')?.length ?? 0

beforeEach(() => {
  FakeObserver.last = null
  vi.stubGlobal('IntersectionObserver', FakeObserver)
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] })
})
afterEach(() => {
  wrapper?.unmount()
  wrapper = null
  vi.useRealTimers()
  vi.unstubAllGlobals()
})

describe('what the footer shows', () => {
  it.each([
    ['loading wins over everything', { loading: true, finished: true, error: true }, '加载中...', false],
    ['finished', { finished: true, error: true }, '⎯⎯ 没有更多了 ⎯⎯', false],
    ['finished with its own text', { finished: true, finishedText: '到底了' }, '到底了', false],
    ['error with the service text', { error: true, errorMessage: '服务繁忙' }, '服务繁忙', true],
    ['error without text', { error: true }, '加载出错了，点击重试', true],
    ['more to load', {}, '查看更多', true],
  ])('%s', async (_name, fields, text, clickable) => {
    const state = Object.assign(createListState(), fields)
    mountFooter(state)
    expect(wrapper!.text()).toBe(text)
    const button = wrapper!.find('button')
    expect(button.exists()).toBe(clickable)
    if (clickable) {
      await button.trigger('click')
      expect(loadMoreCount()).toBe(1)
    }
  })

  it('hides every text with noText', () => {
    mountFooter(Object.assign(createListState(), { error: true }), { noText: true })
    expect(wrapper!.text()).toBe('')
  })
})

describe('loading on visibility', () => {
  it('asks for more once visible inside the scrolling area, with the given margin', async () => {
    const parent = document.createElement('div')
    parent.style.overflowY = 'auto'
    document.body.appendChild(parent)
    wrapper = mount(ListLoadMore, { props: { state: createListState(), margin: '200px' }, attachTo: parent })
    expect(FakeObserver.last).toBeNull()
    await vi.advanceTimersByTimeAsync(50)
    expect(FakeObserver.last!.options).toMatchObject({ root: parent, rootMargin: '200px' })
    FakeObserver.last!.show({ top: 500, bottom: 540 }, { top: 0, bottom: 600 })
    expect(loadMoreCount()).toBe(1)
    parent.remove()
  })

  it('watches inside the element the owner names', async () => {
    const own = document.createElement('section')
    mountFooter(createListState(), { getScrollParentEl: () => own })
    await vi.advanceTimersByTimeAsync(50)
    expect(FakeObserver.last!.options.root).toBe(own)
  })

  it.each([
    ['a normal list whose footer top is below the area', false, { top: 610, bottom: 650 }, { top: 0, bottom: 600 }, 0],
    ['a reverse list whose footer is above the area', true, { top: -60, bottom: -20 }, { top: 0, bottom: 600 }, 0],
    ['a reverse list reaching into the area', true, { top: -20, bottom: 20 }, { top: 0, bottom: 600 }, 1],
    ['an area without bounds', false, { top: 9999, bottom: 10040 }, null, 1],
  ])('%s', async (_name, reverse, box, area, expected) => {
    mountFooter(createListState(), { reverse })
    await vi.advanceTimersByTimeAsync(50)
    FakeObserver.last!.show(box, area)
    expect(loadMoreCount()).toBe(expected)
  })

  it('asks again 100 ms after a short page if the footer is still visible', async () => {
    const state = createListState()
    mountFooter(state)
    await vi.advanceTimersByTimeAsync(50)
    FakeObserver.last!.show({ top: 100, bottom: 140 }, { top: 0, bottom: 600 })
    state.list.push(1, 2, 3)
    await nextTick()
    await vi.advanceTimersByTimeAsync(99)
    expect(loadMoreCount()).toBe(1)
    await vi.advanceTimersByTimeAsync(1)
    expect(loadMoreCount()).toBe(2)

    // Scrolled out of view: a new page does not ask again.
    FakeObserver.last!.show({ top: 900, bottom: 940 }, { top: 0, bottom: 600 }, false)
    state.list.push(4)
    await nextTick()
    await vi.advanceTimersByTimeAsync(100)
    expect(loadMoreCount()).toBe(2)
  })

  it('does not watch with noWatch, nor re-check with noContinueCheck', async () => {
    mountFooter(createListState(), { noWatch: true })
    await vi.advanceTimersByTimeAsync(100)
    expect(FakeObserver.last).toBeNull()
    wrapper!.unmount()

    const state = createListState()
    mountFooter(state, { noContinueCheck: true })
    await vi.advanceTimersByTimeAsync(50)
    FakeObserver.last!.show({ top: 100, bottom: 140 }, { top: 0, bottom: 600 })
    state.list.push(1)
    await nextTick()
    await vi.advanceTimersByTimeAsync(200)
    expect(loadMoreCount()).toBe(1)
  })
})
