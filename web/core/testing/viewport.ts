// Window width for unit tests: happy-dom recomputes media queries and fires
// their change events when the viewport changes.
export function setWindowWidth(width: number, height = 856): void {
  const api = (window as unknown as { happyDOM: { setViewport(v: { width: number; height?: number }): void } })
    .happyDOM
  api.setViewport({ width, height })
}
