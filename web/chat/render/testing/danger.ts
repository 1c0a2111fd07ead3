// Finds what must never survive sanitising in an answer's HTML: script,
// event handlers, navigation, dangerous URLs, page-wide styles.

const FORBIDDEN_ELEMENTS = new Set([
  'script', 'iframe', 'frame', 'frameset', 'object', 'embed', 'applet', 'form',
  'style', 'base', 'meta', 'link', 'portal', 'noscript',
])
const NAVIGATING = new Set(['href', 'xlink:href', 'action', 'formaction'])
const URL_ATTRIBUTES = new Set(['src', 'data', 'srcdoc', 'data-href', 'poster', 'background', 'cite', 'srcset', 'lowsrc', 'dynsrc'])
const SCRIPT_SCHEME = /^(javascript|vbscript|livescript):/
const MEDIA = new Set(['img', 'video', 'audio', 'source', 'picture'])

// The browser ignores blanks and control characters inside a scheme.
function compact(value: string): string {
  return value.replace(/[\u0000-\u0020\u007f-\u009f]/g, '').toLowerCase()
}

function urlProblem(el: Element, name: string, value: string): string | null {
  const v = compact(value)
  if (SCRIPT_SCHEME.test(v)) return `${name}=${value}`
  if (v.startsWith('data:') && !(MEDIA.has(el.localName) && v.startsWith('data:image/'))) return `${name}=${value}`
  if (name === 'data-href' && !/^(https?|mailto):/.test(v)) return `${name}=${value}`
  return null
}

function styleProblem(value: string): string | null {
  return /javascript:|vbscript:|expression\(|behavior:|-moz-binding|\\/.test(compact(value)) ? `style=${value}` : null
}

function elementProblems(el: Element): string[] {
  const problems: string[] = []
  if (FORBIDDEN_ELEMENTS.has(el.localName)) problems.push(`<${el.localName}>`)
  for (const { name, value } of Array.from(el.attributes)) {
    const lower = name.toLowerCase()
    if (lower.startsWith('on')) problems.push(`${name}=`)
    else if (NAVIGATING.has(lower)) problems.push(`${name}=${value}`)
    else if (URL_ATTRIBUTES.has(lower)) problems.push(urlProblem(el, lower, value) ?? '')
    else if (lower === 'style') problems.push(styleProblem(value) ?? '')
  }
  return problems.filter(Boolean)
}

/** Everything dangerous in `html`, as short descriptions; empty when clean. */
export function findDanger(html: string): string[] {
  const doc = new DOMParser().parseFromString(`<!DOCTYPE html><body>${html}`, 'text/html')
  const problems: string[] = []
  for (const el of Array.from(doc.querySelectorAll('*'))) {
    if (el.localName === 'html' || el.localName === 'head' || el.localName === 'body') continue
    problems.push(...elementProblems(el))
  }
  if (/<script[\s>/]/i.test(html)) problems.push('script tag text')
  return problems
}
