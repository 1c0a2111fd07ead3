// Flipping between light and dark as a circle that grows from the click (or
// from the top right corner) inside a view transition.

const darkClass = 'dark'

export function isDark(): boolean {
  return document.documentElement.classList.contains(darkClass)
}

export function toggleDark(): void {
  document.documentElement.classList.toggle(darkClass)
}

type TransitionDocument = Document & {
  startViewTransition?: (update: () => void) => { ready: Promise<void> }
}

export function canAnimateThemeSwitch(): boolean {
  const doc = document as TransitionDocument
  if (typeof doc.startViewTransition !== 'function') return false
  return !window.matchMedia?.('(prefers-reduced-motion: reduce)').matches
}

/** Centre and radius of the circle that uncovers the whole window. */
export function revealCircle(
  event: { clientX: number; clientY: number } | undefined,
  width: number,
  height: number,
): { x: number; y: number; radius: number } {
  const x = event ? event.clientX : width
  const y = event ? event.clientY : 0
  const radius = Math.hypot(Math.max(x, width - x), Math.max(y, height - y))
  return { x, y, radius }
}

/** Toggles the dark class with the circular reveal. */
export function toggleDarkAnimated(event?: MouseEvent): void {
  const doc = document as TransitionDocument
  const { x, y, radius } = revealCircle(event, window.innerWidth, window.innerHeight)
  const transition = doc.startViewTransition!(() => toggleDark())
  transition.ready
    .then(() => {
      const goingDark = isDark()
      const growing = [`circle(0px at ${x}px ${y}px)`, `circle(${radius}px at ${x}px ${y}px)`]
      document.documentElement.animate(
        // Going dark the new (dark) view grows over the old one; going light
        // the old (dark) view shrinks away on top of the new one.
        { clipPath: goingDark ? growing : [...growing].reverse() },
        {
          duration: 500,
          easing: 'ease-in',
          pseudoElement: goingDark ? '::view-transition-new(root)' : '::view-transition-old(root)',
        },
      )
    })
    .catch(() => {
      // A skipped transition has still applied the update.
    })
}
