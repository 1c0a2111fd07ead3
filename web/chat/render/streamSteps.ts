// How much of a streamed answer to render in one task. Rendering costs about
// in proportion to the text that is new since the last frame, and the
// transport hands the page the body only a few times a second, so one update
// can bring thousands of characters at once (a math-heavy answer renders at
// roughly 20 ms per 1,000 characters in the web view). Larger jumps are shown
// in steps that end at line ends, one per animation frame, so no single task
// holds the page for long; every step is a prefix the renderer handles like
// any streamed frame, and the last step is the whole text.

export const STREAM_STEP_CHARS = 600

/** Where the next step ends: the end of `text`, or the first line end `step` characters past `shown`. */
export function nextStreamCut(text: string, shown: number, step = STREAM_STEP_CHARS): number {
  if (shown < 0 || text.length - shown <= step) return text.length
  const lineEnd = text.indexOf('\n', shown + step)
  return lineEnd < 0 ? text.length : lineEnd + 1
}
