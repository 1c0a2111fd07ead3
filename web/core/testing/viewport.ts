// Window width for unit tests. happy-dom resizes the window but does not
// announce a media query that stops matching, so width queries are answered
// here and every change is announced, as a browser does.

class WidthQuery extends EventTarget {
  matches: boolean
  onchange: ((event: Event) => void) | null = null

  constructor(readonly media: string) {
    super()
    this.matches = evaluate(media)
  }

  addListener(listener: (event: Event) => void): void {
    this.addEventListener('change', listener)
  }

  removeListener(listener: (event: Event) => void): void {
    this.removeEventListener('change', listener)
  }

  update(): void {
    const now = evaluate(this.media)
    if (now === this.matches) return
    this.matches = now
    const event = Object.assign(new Event('change'), { matches: now, media: this.media })
    this.onchange?.(event)
    this.dispatchEvent(event)
  }
}

/** Width conditions joined by "and"; anything else does not match. */
function evaluate(media: string): boolean {
  const conditions = [...media.matchAll(/\((min|max)-width:\s*(\d+(?:\.\d+)?)px\)/g)]
  if (conditions.length === 0) return false
  return conditions.every(([, kind, px]) =>
    kind === 'min' ? window.innerWidth >= Number(px) : window.innerWidth <= Number(px),
  )
}

const queries = new Set<WidthQuery>()
window.matchMedia = ((media: string) => {
  const query = new WidthQuery(media)
  queries.add(query)
  return query as unknown as MediaQueryList
}) as typeof window.matchMedia

export function setWindowWidth(width: number, height = 856): void {
  const api = (window as unknown as { happyDOM: { setViewport(v: { width: number; height?: number }): void } })
    .happyDOM
  api.setViewport({ width, height })
  for (const query of queries) query.update()
}
