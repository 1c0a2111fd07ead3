// The answer stream: JSON frames, one per line, each holding the whole
// answer so far. Only the newest complete frame matters while it grows.

export type Frame =
  | { kind: 'text'; id?: string; text: string }
  | { kind: 'html'; id?: string; html: string }
  | { kind: 'error'; status: unknown; message?: string }

/** The last piece of the body: trimmed, split at runs of line feeds. */
export function lastPiece(body: string): string {
  const pieces = body.trim().split(/\n+/)
  return pieces[pieces.length - 1]
}

/** All complete pieces of a finished body, in order. */
export const allPieces = (body: string): string[] => body.trim().split(/\n+/).filter(Boolean)

/** A frame, or null for a line still arriving or one that is no frame at all. */
export function parseFrame(line: string): Frame | null {
  let value: unknown
  try {
    value = JSON.parse(line)
  } catch {
    return null
  }
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return null
  const frame = value as Record<string, unknown>
  const id = typeof frame.id === 'string' || typeof frame.id === 'number' ? String(frame.id) : undefined
  if ('status' in frame) {
    return { kind: 'error', status: frame.status, message: typeof frame.message === 'string' ? frame.message : undefined }
  }
  if (typeof frame.text === 'string') return { kind: 'text', id, text: frame.text }
  if (typeof frame.html === 'string') return { kind: 'html', id, html: frame.html }
  return null
}

/**
 * A whole body that is the services' refusal envelope ({ret, msg}) rather
 * than a stream: the request never reached the model.
 */
export function parseRefusal(body: string): { ret: number; msg: string } | null {
  let value: unknown
  try {
    value = JSON.parse(body)
  } catch {
    return null
  }
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return null
  const { ret, msg } = value as { ret?: unknown; msg?: unknown }
  if (typeof ret !== 'number' || ret === 0) return null
  return { ret, msg: typeof msg === 'string' ? msg : '' }
}
