import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { mount, type VueWrapper } from '@vue/test-utils'
import { defineComponent, h, nextTick } from 'vue'
import ListPullRefresh from './ListPullRefresh.vue'

let wrapper: VueWrapper | null = null
let area: HTMLElement

function touch(type: string, clientY?: number) {
  const event = new Event(type, { bubbles: true, cancelable: true })
  Object.defineProperty(event, 'touches', { value: clientY === undefined ? [] : [{ clientY }] })
  area.dispatchEvent(event)
  return event
}

function mountIn(onRefresh: () => Promise<boolean>) {
  // The strip sits at the top of a scrolling list area.
  const Host = defineComponent(() => () =>
    h('div', { class: 'area', style: 'overflow-y: auto; height: 300px' }, [h(ListPullRefresh, { onRefresh })]),
  )
  wrapper = mount(Host, { attachTo: document.body })
  area = wrapper.find('.area').element as HTMLElement
  return wrapper
}

const strip = () => wrapper!.find('.tv-pull-refresh')
const stripPx = () => parseFloat((strip().element as HTMLElement).style.height)
const label = () => wrapper!.find('.tv-pull-refresh__label').text()

beforeEach(() => vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] }))
afterEach(() => {
  wrapper?.unmount()
  wrapper = null
  vi.useRealTimers()
})

describe('ListPullRefresh', () => {
  it('follows the finger, arms at 60 px and refreshes on release', async () => {
    let answer!: (ok: boolean) => void
    const onRefresh = vi.fn(() => new Promise<boolean>((resolve) => (answer = resolve)))
    mountIn(onRefresh)
    touch('touchstart', 100)
    const move = touch('touchmove', 130)
    await nextTick()
    expect(move.defaultPrevented).toBe(true)
    expect([stripPx(), label()]).toEqual([30, '下拉即可刷新...'])

    touch('touchmove', 200)
    await nextTick()
    expect(label()).toBe('释放即可刷新...')
    expect(stripPx()).toBeCloseTo(Math.log(60) / Math.log(1.051196323410978), 5)

    touch('touchend')
    await nextTick()
    expect([stripPx(), label()]).toEqual([44, '加载中...'])
    expect(onRefresh).toHaveBeenCalledTimes(1)

    // A new touch while loading is ignored.
    touch('touchstart', 100)
    touch('touchmove', 200)
    touch('touchend')
    expect(onRefresh).toHaveBeenCalledTimes(1)

    answer(true)
    await vi.advanceTimersByTimeAsync(0)
    expect(label()).toBe('已刷新')
    await vi.advanceTimersByTimeAsync(499)
    expect(stripPx()).toBe(44)
    await vi.advanceTimersByTimeAsync(1)
    expect(stripPx()).toBe(0)
  })

  it.each([
    ['false', async () => false],
    ['a throw', async () => Promise.reject(new Error('x'))],
  ])('shows "出错了" when the refresh answers %s', async (_name, onRefresh) => {
    mountIn(onRefresh)
    touch('touchstart', 0)
    touch('touchmove', 90)
    touch('touchend')
    await vi.advanceTimersByTimeAsync(0)
    expect(label()).toBe('出错了')
  })

  it('closes at once when released before arming, without refreshing', async () => {
    const onRefresh = vi.fn(async () => true)
    mountIn(onRefresh)
    touch('touchstart', 0)
    touch('touchmove', 59)
    touch('touchend')
    await nextTick()
    expect(stripPx()).toBe(0)
    expect(onRefresh).not.toHaveBeenCalled()
  })

  it('ignores a pull that starts while the list is scrolled down', async () => {
    const onRefresh = vi.fn(async () => true)
    mountIn(onRefresh)
    Object.defineProperty(area, 'scrollTop', { value: 50 })
    touch('touchstart', 0)
    const move = touch('touchmove', 100)
    touch('touchend')
    await nextTick()
    expect(move.defaultPrevented).toBe(false)
    expect([stripPx(), onRefresh.mock.calls.length]).toEqual([0, 0])
  })

  it('ends the gesture when the finger moves back above its start', async () => {
    const onRefresh = vi.fn(async () => true)
    mountIn(onRefresh)
    touch('touchstart', 100)
    touch('touchmove', 190)
    touch('touchmove', 90)
    touch('touchend')
    await nextTick()
    expect(stripPx()).toBe(0)
    expect(onRefresh).not.toHaveBeenCalled()
  })
})
