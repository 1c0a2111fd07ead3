// Everything heavy about answer rendering (marked, KaTeX, highlight.js with
// all its languages, DOMPurify). Only pages that show answers need it, so it
// is loaded through loader.ts and lands in its own chunk.
export { IncrementalRenderer } from './incremental'
export { renderAnswer, renderHtmlAnswer, renderMarkdown, renderRawText, type AnswerOptions } from './render'
