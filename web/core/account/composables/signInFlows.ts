// The steps of the two sign-in ways that do not depend on their screens.
import { showToast } from '@/core/ui/toast'
import type { ServiceResult } from '@/core/service'
import { getSigninCode, signinByPhone, weixinLogin } from '../api'
import { useMainStore } from '../store'
import type { UserRecord } from '../types'

export const AGREEMENT_REQUIRED = '请阅读并同意用户使用协议和隐私保护政策'

/** Asks for a sign-in code; a failure is reported here. */
export async function requestSigninCode(mobile: string): Promise<ServiceResult> {
  const result = await getSigninCode(mobile)
  if (result.ret !== 0) showToast(result.msg || '获取验证码失败')
  return result
}

/** A sign-in answer with a token completes the sign-in; anything else is reported. */
export async function finishSignIn(result: ServiceResult<UserRecord>): Promise<boolean> {
  if (result.ret === 0 && result.data?.access_token) {
    await useMainStore().loginSuccess(result.data)
    return true
  }
  showToast(result.msg || '登录失败')
  return false
}

export async function signInWithPhone(mobile: string, code: string): Promise<boolean> {
  return finishSignIn(await signinByPhone(mobile, code))
}

/**
 * What the QR sign-in page posted. Only messages from that page's origin
 * count; anything else on the window is none of the sign-in's business.
 */
export async function handleQrMessage(event: MessageEvent, qrOrigin: string): Promise<boolean> {
  if (!qrOrigin || event.origin !== qrOrigin) return false
  const data = event.data as { code?: unknown } | null
  const code = data && typeof data === 'object' ? data.code : undefined
  if (typeof code !== 'string' || !code) {
    showToast('登录失败')
    return false
  }
  return finishSignIn(await weixinLogin(code))
}

/** The origin of an address, or the empty text when it has none. */
export function originOf(url: string): string {
  try {
    const origin = new URL(url).origin
    return origin === 'null' ? '' : origin
  } catch {
    return ''
  }
}

/** This page's origin, as the QR page must address its answer. */
export function pageOrigin(): string {
  const { origin, protocol, host } = window.location
  return origin && origin !== 'null' ? origin : `${protocol}//${host}`
}

/** The QR page with the origin it may answer to. */
export function qrPageAddress(page: string, origin = pageOrigin()): string {
  if (!page) return ''
  const joiner = page.includes('?') ? '&' : '?'
  return `${page}${joiner}origin=${encodeURIComponent(origin)}`
}
