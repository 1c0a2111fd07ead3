// The six-digit inviter code entry: a hidden numeric field feeds six boxes.

export const INVITER_CODE_LENGTH = 6

/**
 * What the field keeps of a typed value: its digits, the first six. A
 * seventh digit typed at the end therefore changes nothing.
 */
export function inviterCodeDigits(typed: string): string {
  return typed.replace(/\D/g, '').slice(0, INVITER_CODE_LENGTH)
}
