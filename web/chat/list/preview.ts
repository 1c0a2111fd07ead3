// The one-line preview of a session row. Previews carry the example question
// links as markup (they are also the greeting's text); a row shows only words.

export function previewText(text: unknown): string {
  if (typeof text !== 'string') return ''
  return text
    .replace(/<\/?[a-zA-Z][^<>]*>/g, ' ')
    .replace(/^\s*-\s+/gm, ' ')
    .replace(/\s+/g, ' ')
    .trim()
}
