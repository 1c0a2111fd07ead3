// The sign-in token. It is read on every call, so signing in or out takes
// effect on the next call without rebuilding the clients.
import { TOKEN_KEY, readText, removeKey, writeText } from '@/core/storage/keys'

export function getToken(): string {
  return readText(TOKEN_KEY) ?? ''
}

export function setToken(token: string): void {
  writeText(TOKEN_KEY, token)
}

export function removeToken(): void {
  removeKey(TOKEN_KEY)
}
