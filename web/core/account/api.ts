// The content service's account endpoints, one small wrapper each. Every
// wrapper returns the ServiceResult unchanged; callers test `ret`.
import { contentRequest, withQuery, type ServiceResult } from '@/core/service'
import type { InvitedUser, UserRecord } from './types'

export const queryMe = (): Promise<ServiceResult<UserRecord>> =>
  contentRequest('/tinuvo/me', { requireToken: true })

export const getSigninCode = (mobile: string): Promise<ServiceResult> =>
  contentRequest(withQuery('/account/get_signin_code', { mobile }))

export const signinByPhone = (mobile: string, code: string): Promise<ServiceResult<UserRecord>> =>
  contentRequest('/account/signin', { method: 'POST', data: { mobile, code } })

export const weixinLogin = (code: string): Promise<ServiceResult<UserRecord>> =>
  contentRequest(withQuery('/tinuvo/weixin/login', { code }))

/** The changed fields travel in the query; the body stays empty. */
export const updateAccount = (fields: { nickname?: string; avatar?: string }): Promise<ServiceResult<UserRecord>> =>
  contentRequest(withQuery('/account/update', fields), { method: 'PUT', requireToken: true })

export function uploadImage(file: Blob, fileName: string, category = 'images'): Promise<ServiceResult<{ img_url?: string }>> {
  const form = new FormData()
  form.append('imgfile', file, fileName)
  form.append('category', category)
  return contentRequest('/base/imgupload', { method: 'POST', data: form, requireToken: true })
}

export const bindMobile = (mobile: string, code: string): Promise<ServiceResult> =>
  contentRequest('/account/mobile/bind', { method: 'POST', data: { mobile, code }, requireToken: true })

export const sendEmailCode = (email: string): Promise<ServiceResult> =>
  contentRequest('/tinuvo/edumail', { method: 'POST', data: { email }, requireToken: true })

export const bindEmail = (email: string, code: string): Promise<ServiceResult> =>
  contentRequest('/tinuvo/bind_email', { method: 'POST', data: { email, code }, requireToken: true })

export const bindInviter = (code: string): Promise<ServiceResult<{ is_success?: boolean }>> =>
  contentRequest('/account/invitation/invite', { method: 'POST', data: { code }, requireToken: true })

export const queryInvitations = (): Promise<ServiceResult<InvitedUser[]>> =>
  contentRequest(withQuery('/account/invitation/', { p: 1, ps: 100 }), { requireToken: true })
