import { afterEach, describe, expect, it, vi } from 'vitest'
import { copyText } from './copyText'

const toasts = () => [...document.querySelectorAll('.tv-toast')].map((el) => el.textContent)

afterEach(() => {
  vi.unstubAllGlobals()
  document.body.innerHTML = ''
})

describe('copyText', () => {
  it('writes through the clipboard interface', async () => {
    const writeText = vi.fn(async () => {})
    vi.stubGlobal('navigator', { clipboard: { writeText } })
    expect(await copyText('代码')).toBe(true)
    expect(writeText).toHaveBeenCalledWith('代码')
    expect(toasts()).toEqual(['已复制到剪切板'])
  })

  it('falls back to a hidden text field without one and leaves nothing behind', async () => {
    vi.stubGlobal('navigator', {})
    let selected = ''
    document.execCommand = vi.fn(() => {
      const field = document.querySelector('textarea')!
      selected = field.value
      return true
    })
    expect(await copyText('文本')).toBe(true)
    expect(selected).toBe('文本')
    expect(document.querySelector('textarea')).toBeNull()
  })

  it('says so when nothing could copy', async () => {
    vi.stubGlobal('navigator', { clipboard: { writeText: vi.fn(async () => Promise.reject(new Error('denied'))) } })
    document.execCommand = vi.fn(() => false)
    expect(await copyText('x')).toBe(false)
    expect(toasts()).toEqual(['复制失败'])
  })
})
