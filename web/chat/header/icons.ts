// Line icons the chat pages need beyond the frame's set, on the same 24 × 24 grid.
import { iconPaths } from '@/core/ui/icons/paths'

const chatIconPaths = {
  pencil: ['M12 20h9', 'M16.5 3.5a2.1 2.1 0 013 3L7 19l-4 1 1-4z'],
  trash: ['M3 6h18', 'M8 6V4a2 2 0 012-2h4a2 2 0 012 2v2', 'M19 6l-1 14a2 2 0 01-2 2H8a2 2 0 01-2-2L5 6'],
  document: ['M14 2H6a2 2 0 00-2 2v16a2 2 0 002 2h12a2 2 0 002-2V8z', 'M14 2v6h6', 'M8 13h8', 'M8 17h5'],
  chevronDown: ['M6 9l6 6 6-6'],
}

export const allIconPaths = { ...iconPaths, ...chatIconPaths }
export type ChatIconName = keyof typeof allIconPaths
