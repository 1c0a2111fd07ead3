// What a streamed answer has said so far, and how the request ended. Kept
// apart from the transport and the page so each ending can be checked alone.
import type { ServiceResult } from '@/core/service/request'
import { allPieces, lastPiece, parseFrame, parseRefusal, type Frame } from './frames'

export const NO_ANSWER_TEXT = '发生错误了'

export type AnswerOutcome =
  | { ok: true; message: string; messageId: string | undefined; type: 'html' | undefined }
  | { ok: false; message: string; messageId: string; errorCode: number | undefined; refused?: boolean }

export interface AnswerReader {
  /** The body so far; returns the frame it acted on, if any. */
  progress(body: string): Frame | null
  /** True once an error frame asked for the request to stop. */
  readonly stopRequested: boolean
  /** How the answer ends, given how the request ended. */
  finish(result: ServiceResult<unknown>): AnswerOutcome
}

export function createAnswerReader(): AnswerReader {
  let answer = ''
  let id: string | undefined
  let kind: 'text' | 'html' = 'text'
  let errorText = ''
  let errorCode: number | undefined
  let stopRequested = false
  let sawFrame = false

  function apply(frame: Frame | null): Frame | null {
    if (!frame) return null
    sawFrame = true
    if (frame.kind === 'error') {
      if (typeof frame.status === 'number') errorCode = frame.status
      if (!answer) errorText = frame.message ?? ''
      stopRequested = true
    } else {
      id = frame.id ?? id
      kind = frame.kind
      answer = frame.kind === 'text' ? frame.text : frame.html
    }
    return frame
  }

  /**
   * The end of a completed body may not have been seen: notifications are
   * rate-limited, so the last frames can arrive with the completion itself.
   */
  function catchUp(body: string): void {
    if (stopRequested) return
    for (const piece of allPieces(body)) {
      apply(parseFrame(piece))
      if (stopRequested) break
    }
  }

  function failure(fallback: string | undefined): AnswerOutcome {
    return { ok: false, message: errorText || fallback || NO_ANSWER_TEXT, messageId: id ?? '', errorCode }
  }

  /**
   * An error frame can arrive in the same notification as the text before
   * it; that text is still the answer, so look for it before the error.
   */
  function textBefore(body: string): void {
    const pieces = allPieces(body)
    for (let i = pieces.length - 2; i >= 0; i--) {
      const frame = parseFrame(pieces[i])
      if (frame && frame.kind !== 'error') return void apply(frame)
    }
  }

  function progress(body: string): Frame | null {
    if (stopRequested) return null
    const frame = parseFrame(lastPiece(body))
    if (frame?.kind === 'error' && !answer) textBefore(body)
    return apply(frame)
  }

  return {
    progress,
    get stopRequested() {
      return stopRequested
    },
    finish(result) {
      const completed = result.ret === 0
      const body = completed && typeof result.data === 'string' ? result.data : ''
      if (completed) catchUp(body)
      if (answer) return { ok: true, message: answer, messageId: id, type: kind === 'html' ? 'html' : undefined }
      if (completed && !sawFrame && body.trim()) {
        const refusal = parseRefusal(body.trim())
        if (refusal) {
          errorCode = refusal.ret
          return { ...failure(refusal.msg), refused: true }
        }
        return { ok: true, message: body, messageId: id, type: undefined }
      }
      return failure(completed ? undefined : result.msg)
    },
  }
}
