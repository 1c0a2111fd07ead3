// Which pages the guided tour lets the user reach at each step: the tour
// points at elements of exactly these pages, so leaving them would strand it.

export function tourAllowsRoute(step: number, routeName: unknown, wide: boolean): boolean {
  if (step <= 1) return routeName === 'home' || (wide && (routeName === 'chat' || routeName === 'chatNew'))
  if (step <= 4) return routeName === 'chatNew'
  return routeName === 'chat'
}
