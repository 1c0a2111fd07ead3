// Geometry of the pull-to-refresh strip. Up to the arming distance the strip
// follows the finger; beyond it, it grows logarithmically so that pulling
// further feels like stretching. Both pieces meet at 60 px.

export const ARM_DISTANCE = 60
export const LOADING_HEIGHT = 44
export const DONE_CLOSE_DELAY_MS = 500
/** 20^(1/60): log base of the stretched piece, so log(60 − 40) = 60. */
export const STRETCH_BASE = 1.051196323410978

export type PullPhase = 'idle' | 'pulling' | 'armed' | 'loading' | 'done'

export function stripHeight(distance: number): number {
  if (distance <= 0) return 0
  if (distance < ARM_DISTANCE) return distance
  return Math.log(distance - 40) / Math.log(STRETCH_BASE)
}

/** Degrees the arrow turns: it points up once the pull is armed. */
export function arrowAngle(distance: number): number {
  if (distance >= ARM_DISTANCE) return 180
  return Math.max(((stripHeight(distance) - 28) / 32) * 180, 0)
}

export function pullLabel(phase: PullPhase, refreshed: boolean): string {
  switch (phase) {
    case 'armed':
      return '释放即可刷新...'
    case 'loading':
      return '加载中...'
    case 'done':
      return refreshed ? '已刷新' : '出错了'
    default:
      return '下拉即可刷新...'
  }
}
