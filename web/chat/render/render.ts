// Rendering an answer to sanitised HTML in one go.
import { escapeHtml } from './html'
import { lexMarkdown, renderTokens } from './markdown'
import { sanitizeAnswerHtml, sanitizeMarkdownHtml } from './sanitize'

export interface AnswerOptions {
  /** "html" for answers that arrived as HTML. */
  type?: string
  /** Models marked raw (and answers switched to the source view) show their text as is. */
  raw?: boolean
}

/** Markdown → trimmed, sanitised HTML. */
export function renderMarkdown(text: string): string {
  const html = renderTokens(lexMarkdown(text).tokens)
  return sanitizeMarkdownHtml(html.trim()).trim()
}

/** HTML answers are only sanitised. */
export function renderHtmlAnswer(html: string): string {
  return sanitizeAnswerHtml(html)
}

/** The source itself, escaped; line feeds stay for a pre-wrap container. */
export function renderRawText(text: string): string {
  return escapeHtml(text)
}

export function renderAnswer(message: string, options: AnswerOptions = {}): string {
  if (options.raw) return renderRawText(message)
  if (options.type === 'html') return renderHtmlAnswer(message)
  return renderMarkdown(message)
}
