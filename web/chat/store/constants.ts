export const DEFAULT_SYSTEM_PROMPT = '你是大型语言模型，请使用markdown格式回答，并且尽可能简洁。'
/** Title of sessions created without one; such a session takes its first question as title. */
export const GREETING_TITLE = '开始聊天吧！'

// Example questions come from published presets, so their text must stay
// text inside the link rather than become markup of its own.
const escapeHtml = (text: string) =>
  text.replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]!)

/** The example question links appended to a preset's prompt. */
export function exampleLinks(questions?: readonly unknown[] | null): string {
  if (!Array.isArray(questions) || !questions.length) return ''
  const lines = questions.map(
    (question) => `- <a class="prompt-question" href="#">${escapeHtml(String(question))}</a>\n`,
  )
  return `\n\n${lines.join('')}`
}
