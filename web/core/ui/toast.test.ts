import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { setWindowWidth } from '@/core/testing/viewport'
import { Toast, clearAll, showLoading, showToast } from './toast'

const onScreen = () =>
  [...document.querySelectorAll<HTMLElement>('.tv-toast')].map((el) => ({
    position: [...el.classList].find((c) => c.startsWith('tv-toast--')),
    text: el.textContent,
  }))

beforeEach(() => {
  vi.useFakeTimers()
  document.body.innerHTML = ''
})
afterEach(() => {
  vi.useRealTimers()
  setWindowWidth(1024)
})

describe('showToast', () => {
  it.each([
    [700, 'tv-toast--bottom', 2000],
    [1300, 'tv-toast--top', 3000],
  ])('at %i px sits at %s and hides after %i ms', (width, position, timeout) => {
    setWindowWidth(width)
    showToast('操作失败')
    expect(onScreen()).toEqual([{ position, text: '操作失败' }])
    vi.advanceTimersByTime(timeout - 1)
    expect(onScreen()).toHaveLength(1)
    vi.advanceTimersByTime(1)
    expect(onScreen()).toEqual([])
  })

  it('shows text as text, never as markup', () => {
    showToast('<img src=x onerror=alert(1)>')
    expect(document.querySelector('.tv-toast img')).toBeNull()
    expect(onScreen()[0].text).toBe('<img src=x onerror=alert(1)>')
  })
})

describe('loading toasts', () => {
  it('stay until hidden; clearAll removes them but not message toasts', () => {
    setWindowWidth(700)
    const first = showLoading()
    showLoading('登录中...')
    showToast('已是最新版本')
    vi.advanceTimersByTime(60_000)
    expect(onScreen().map((t) => t.text)).toEqual(['加载中...', '登录中...'])

    showToast('出错了')
    first.hide()
    clearAll()
    expect(onScreen()).toEqual([{ position: 'tv-toast--bottom', text: '出错了' }])
  })

  it('carry the spinner and escape the text', () => {
    showLoading('<b>下载中...</b>')
    const box = document.querySelector<HTMLElement>('.tv-toast__box')!
    expect(box.querySelector('svg')).not.toBeNull()
    expect(box.querySelector('b')).toBeNull()
    expect(box.textContent).toBe('<b>下载中...</b>')
    expect(box.style.padding).toBe('24px 36px')
    expect(box.style.flexDirection).toBe('column')
  })

  it('hiding twice or after clearAll is harmless', () => {
    const loading = showLoading()
    Toast.clearAll()
    loading.hide()
    expect(onScreen()).toEqual([])
  })
})

describe('Toast', () => {
  it('setText replaces the text; markup only when allowed', () => {
    const plain = new Toast('a', { position: 'center' })
    plain.setText('<i>b</i>')
    expect(plain.element.querySelector('i')).toBeNull()
    const rich = new Toast('a', { position: 'top', allowHtml: true })
    rich.setText('<i>b</i>')
    expect(rich.element.querySelector('i')?.textContent).toBe('b')
    expect(rich.element.classList.contains('tv-toast--top')).toBe(true)
  })
})
