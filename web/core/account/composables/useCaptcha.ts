// The verification-code button of a form: one request at a time, then 60 s
// before another code may be asked for.
import { computed, getCurrentScope, onScopeDispose, reactive } from 'vue'
import type { ServiceResult } from '@/core/service'

export const CODE_COOLDOWN_SECONDS = 60

export interface CaptchaState {
  /** Seconds left before another code may be requested. */
  codeTime: number
  /** A request of the form is under way. */
  loading: boolean
  /** A code has been sent at least once. */
  hasSent: boolean
}

export interface CaptchaOptions {
  /** A last check before sending; false (or a promise of false) refuses. */
  beforeGetCode?: () => boolean | Promise<boolean>
  getCode: () => Promise<ServiceResult>
  /** Whether the typed number or address is valid. */
  validateField: () => boolean
  afterSentCode?: () => void
}

export function useCaptcha(options: CaptchaOptions) {
  const state = reactive<CaptchaState>({ codeTime: 0, loading: false, hasSent: false })
  let timer: ReturnType<typeof setInterval> | undefined

  function stopCountdown(): void {
    clearInterval(timer)
    timer = undefined
  }

  function startCountdown(): void {
    stopCountdown()
    state.codeTime = CODE_COOLDOWN_SECONDS
    timer = setInterval(() => {
      if (state.codeTime <= 0) return stopCountdown()
      state.codeTime -= 1
      if (state.codeTime === 0) stopCountdown()
    }, 1000)
  }

  function toggleLoading(value?: boolean): void {
    state.loading = value ?? !state.loading
  }

  const sendBtnDisabled = computed(() => !options.validateField() || state.codeTime > 0)

  /** True when a code was sent. */
  async function sendCode(): Promise<boolean> {
    if (state.codeTime > 0 || state.loading || !options.validateField()) return false
    if (options.beforeGetCode && !(await options.beforeGetCode())) return false
    toggleLoading(true)
    let result: ServiceResult
    try {
      result = await options.getCode()
    } finally {
      toggleLoading(false)
    }
    if (result.ret !== 0) return false
    state.hasSent = true
    startCountdown()
    options.afterSentCode?.()
    return true
  }

  function reset(): void {
    stopCountdown()
    Object.assign(state, { codeTime: 0, loading: false, hasSent: false })
  }

  // The countdown belongs to the form: it stops when the form goes away.
  if (getCurrentScope()) onScopeDispose(stopCountdown)

  return { sendCode, toggleLoading, state, sendBtnDisabled, reset }
}

/** "发送验证码" before the first code, then "重新发送" with the seconds left. */
export function codeButtonText(state: CaptchaState, first = '发送验证码'): string {
  if (!state.hasSent) return first
  return state.codeTime > 0 ? `重新发送（${state.codeTime}）` : '重新发送'
}
