// What differs between the phone and the e-mail binding dialogs.
import type { ServiceResult } from '@/core/service'

export interface BindCodeConfig {
  /** Prefix of the test ids: "bind-phone" or "bind-email". */
  testId: string
  title: string
  prompt: string
  placeholder: string
  maxlength?: number
  inputType: string
  validate: (value: string) => boolean
  sendCode: (value: string) => Promise<ServiceResult>
  sentLine: (value: string) => string
  hint: string
  codeMaxlength?: number
  icon: 'phone' | 'mail'
  bind: (value: string, code: string) => Promise<ServiceResult>
}
