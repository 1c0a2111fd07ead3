// Line drawings used only by the account screens (24 × 24 grid).
export const accountIcons = {
  phone: ['M7 2h10a1 1 0 011 1v18a1 1 0 01-1 1H7a1 1 0 01-1-1V3a1 1 0 011-1z', 'M11 18h2'],
  wechat: [
    'M9 4C5.1 4 2 6.6 2 9.8c0 1.8 1 3.4 2.6 4.5L4 16.5l2.5-1.3c.8.2 1.6.4 2.5.4',
    'M15.5 9C12.5 9 10 11.1 10 13.7s2.5 4.6 5.5 4.6c.6 0 1.3-.1 1.9-.3l2.1 1.1-.5-1.8c1.2-.9 2-2.2 2-3.6C21 11.1 18.5 9 15.5 9z',
    'M7 8.5h.01',
    'M11 8.5h.01',
    'M13.5 13h.01',
    'M17.5 13h.01',
  ],
  link: ['M10 14a5 5 0 007 0l3-3a5 5 0 00-7-7l-1 1', 'M14 10a5 5 0 00-7 0l-3 3a5 5 0 007 7l1-1'],
  mail: ['M3 5h18v14H3z', 'M3 6l9 7 9-7'],
  copy: ['M9 9h11v11H9z', 'M5 15H4V4h11v1'],
  right: ['M9 5l7 7-7 7'],
  back: ['M15 5l-7 7 7 7'],
  refresh: ['M20 11a8 8 0 10-2.3 5.7', 'M20 4v7h-7'],
} as const

export type AccountIconName = keyof typeof accountIcons
