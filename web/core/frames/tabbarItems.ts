// The tab bar's items and the rules for which is current and which has a dot.
import type { IconName } from '@/core/ui/icons/paths'

export interface TabItem {
  key: 'chat' | 'creation' | 'community' | 'painting' | 'account'
  route: string
  title: string
  icon: IconName
  /** Path prefix that marks the item as current. */
  prefix: string
  shown: 'always' | 'wide' | 'narrow'
}

export const tabItems: readonly TabItem[] = [
  { key: 'chat', route: 'home', title: '会话', icon: 'chat', prefix: '/chat', shown: 'always' },
  { key: 'creation', route: 'creation', title: 'AI 创作', icon: 'creation', prefix: '/creation', shown: 'always' },
  { key: 'community', route: 'community', title: 'TINUVO 社区', icon: 'community', prefix: '/community', shown: 'wide' },
  { key: 'painting', route: 'painting', title: 'AI 绘图', icon: 'painting', prefix: '/painting', shown: 'always' },
  { key: 'account', route: 'mine', title: '我的', icon: 'user', prefix: '/mine', shown: 'narrow' },
]

export function visibleTabItems(wide: boolean): TabItem[] {
  return tabItems.filter((item) => item.shown === 'always' || item.shown === (wide ? 'wide' : 'narrow'))
}

export function isCurrentTab(item: TabItem, route: { path: string; name?: unknown }): boolean {
  if (item.key === 'chat' && route.name === 'home') return true
  return route.path.startsWith(item.prefix)
}

/** Narrow screens show the dot named like the route, wide ones "md:" + route. */
export function hasTabDot(item: TabItem, redDot: Record<string, boolean>, wide: boolean): boolean {
  return Boolean(redDot[wide ? `md:${item.route}` : item.route])
}
