import { describe, expect, it, vi } from 'vitest'
import { effectScope, ref } from 'vue'
import { codeButtonText, useCaptcha } from './useCaptcha'

function captcha(answers: number[] = [0], valid = ref(true), before: () => boolean = () => true) {
  const getCode = vi.fn(async () => ({ ret: answers.shift() ?? 0 }))
  const afterSentCode = vi.fn()
  const scope = effectScope()
  const handle = scope.run(() =>
    useCaptcha({ getCode, validateField: () => valid.value, beforeGetCode: before, afterSentCode }),
  )!
  return { ...handle, getCode, afterSentCode, scope, valid }
}

describe('useCaptcha', () => {
  it('counts 60 s down in full-width parentheses, once per second, then offers "重新发送" alone', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] })
    const c = captcha()
    expect(codeButtonText(c.state)).toBe('发送验证码')
    expect(await c.sendCode()).toBe(true)
    expect(c.afterSentCode).toHaveBeenCalledTimes(1)
    expect(codeButtonText(c.state)).toBe('重新发送（60）')
    expect(c.sendBtnDisabled.value).toBe(true)
    vi.advanceTimersByTime(1000)
    expect(codeButtonText(c.state)).toBe('重新发送（59）')
    vi.advanceTimersByTime(58_000)
    expect(codeButtonText(c.state)).toBe('重新发送（1）')
    vi.advanceTimersByTime(1000)
    expect(codeButtonText(c.state)).toBe('重新发送')
    expect(c.sendBtnDisabled.value).toBe(false)
    expect(vi.getTimerCount()).toBe(0)
    vi.useRealTimers()
  })

  it('sends nothing on a second click during the countdown', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] })
    const c = captcha()
    await c.sendCode()
    vi.advanceTimersByTime(5000)
    expect(await c.sendCode()).toBe(false)
    expect(c.getCode).toHaveBeenCalledTimes(1)
    expect(c.state.codeTime).toBe(55)
    vi.useRealTimers()
  })

  it.each([
    ['the field is invalid', false, () => true],
    ['the check before sending refuses', true, () => false],
  ])('sends nothing when %s', async (_name, valid, before) => {
    const c = captcha([0], ref(valid), before)
    expect(await c.sendCode()).toBe(false)
    expect(c.getCode).not.toHaveBeenCalled()
    expect(c.state).toEqual({ codeTime: 0, loading: false, hasSent: false })
  })

  it('starts no countdown when the code was not sent, and lets the user retry', async () => {
    const c = captcha([40001, 0])
    expect(await c.sendCode()).toBe(false)
    expect(c.state).toEqual({ codeTime: 0, loading: false, hasSent: false })
    expect(c.afterSentCode).not.toHaveBeenCalled()
    expect(await c.sendCode()).toBe(true)
    c.reset()
  })

  it('marks the form busy while the request runs and refuses a second one meanwhile', async () => {
    let finish!: (value: { ret: number }) => void
    const getCode = vi.fn(() => new Promise<{ ret: number }>((resolve) => (finish = resolve)))
    const c = useCaptcha({ getCode, validateField: () => true })
    const first = c.sendCode()
    await Promise.resolve()
    expect(c.state.loading).toBe(true)
    expect(await c.sendCode()).toBe(false)
    finish({ ret: 0 })
    expect(await first).toBe(true)
    expect(c.state.loading).toBe(false)
    expect(getCode).toHaveBeenCalledTimes(1)
    c.reset()
  })

  it('reset and the end of the form stop the countdown', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] })
    const c = captcha([0, 0])
    await c.sendCode()
    c.reset()
    expect(c.state).toEqual({ codeTime: 0, loading: false, hasSent: false })
    expect(vi.getTimerCount()).toBe(0)
    await c.sendCode()
    c.scope.stop()
    expect(vi.getTimerCount()).toBe(0)
    vi.useRealTimers()
  })

  it('toggleLoading sets a value or flips without one', () => {
    const c = captcha()
    c.toggleLoading()
    expect(c.state.loading).toBe(true)
    c.toggleLoading(true)
    expect(c.state.loading).toBe(true)
    c.toggleLoading()
    expect(c.state.loading).toBe(false)
  })
})
