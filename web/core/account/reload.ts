// Reloading the whole web UI: after a sign-in or a log-out every store
// starts again from the stored sign-in, and a sign-in screen that changes
// form across the 768 px width starts again in the other form.

/** Kept in an object so tests can watch the reload instead of leaving the page. */
export const pageReload = {
  /** Loads the root address, leaving whatever route was open. */
  atRoot(): void {
    const root = new URL(import.meta.env.BASE_URL || '/', window.location.href)
    root.hash = ''
    window.location.replace(root.href)
  },
  /** Loads the current address again. */
  current(): void {
    window.location.reload()
  },
}
