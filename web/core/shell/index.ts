// `getShell` picks the shell on first use and loads its code lazily, so the
// entry script carries neither implementation. A failed load rejects the
// caller's promise exactly like a failed call would.
import type { Shell } from './types'

export type * from './types'

let chosen: Promise<Shell> | null = null

async function loadShell(): Promise<Shell> {
  const bridge = typeof window !== 'undefined' ? window.__TINUVO__ : undefined
  if (bridge) {
    const { createDesktopShell } = await import('./desktop')
    return createDesktopShell(bridge)
  }
  const { createBrowserShell } = await import('./browser')
  return createBrowserShell()
}

export function getShell(): Promise<Shell> {
  if (!chosen) {
    chosen = loadShell()
    // A failed load (for example a chunk that could not be fetched) is not
    // remembered: the next call tries again.
    chosen.catch(() => {
      chosen = null
    })
  }
  return chosen
}

/** Replaces the shell, for tests; null restores the automatic choice. */
export function setShell(shell: Shell | null): void {
  chosen = shell ? Promise.resolve(shell) : null
}
