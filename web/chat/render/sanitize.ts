// HTML sanitising of answers. Answers are untrusted: besides DOMPurify's own
// rules nothing in them may navigate the window (links, forms), restyle the
// whole page (style elements) or carry script URLs in inline styles.
import createDOMPurify, { type Config, type DOMPurify } from 'dompurify'
import { escapeHtml } from './html'
import { safeExternalUrl } from './safeUrl'

// FORCE_BODY keeps elements that a parser would move into <head> (template,
// for one) where they were written, so a piece of an answer sanitises the
// same on its own as inside the whole answer.
const COMMON: Config = { FORCE_BODY: true, FORBID_TAGS: ['style', 'form'] }

const NAVIGATING_ATTRIBUTES = ['href', 'xlink:href', 'action', 'formaction']
const SCRIPTED_STYLE = /javascript:|vbscript:|expression\s*\(|behavior\s*:|-moz-binding|\\/i

function isHtmlAnchor(el: Element): boolean {
  return el.localName === 'a' && el.namespaceURI === 'http://www.w3.org/1999/xhtml'
}

// Anchors written as raw HTML become the same inert links Markdown links are:
// the address moves to data-href and only the bubble's click handler opens it.
function neutraliseNavigation(el: Element): void {
  if (isHtmlAnchor(el) && el.hasAttribute('href') && !el.hasAttribute('data-href')) {
    el.setAttribute('data-href', el.getAttribute('href') ?? '')
    el.classList.add('marked-link')
  }
  for (const name of NAVIGATING_ATTRIBUTES) el.removeAttribute(name)
  if (el.hasAttribute('data-href')) {
    const safe = safeExternalUrl(el.getAttribute('data-href'))
    if (safe) el.setAttribute('data-href', safe)
    else el.removeAttribute('data-href')
  }
}

function dropScriptedStyle(el: Element): void {
  const style = el.getAttribute('style')
  if (style && SCRIPTED_STYLE.test(style)) el.removeAttribute('style')
}

function createPurifier(config: Config): DOMPurify {
  const purify = createDOMPurify(window)
  purify.setConfig(config)
  purify.addHook('afterSanitizeAttributes', (node) => {
    if (node.nodeType !== 1) return
    neutraliseNavigation(node as Element)
    dropScriptedStyle(node as Element)
  })
  return purify
}

export type Sanitize = (html: string) => string

// Without a usable DOM DOMPurify hands its input back unchanged, and a DOM
// that misreports node names makes it skip elements; either way the
// sanitiser would pass markup through. It is tried once on a known payload
// and, when that comes back dirty, answers are shown as escaped text instead.
const PROBE = '<p><img src="x" onerror="probe()"><script>probe()</script></p>'

function works(purify: DOMPurify): boolean {
  if (!purify.isSupported) return false
  const out = purify.sanitize(PROBE) as string
  return out.includes('<img') && !/onerror|<script/i.test(out)
}

// Sanitised markup is serialised and parsed again by the page; when the two
// parses disagree (mutation XSS) the serialised form can hold what the first
// pass removed. Output that still looks risky is therefore sanitised again
// until it no longer changes, and shown as text if it will not settle.
const LOOKS_RISKY = /<(?:script|iframe|object|embed|style|form|base|meta|link)|\son[a-z]+\s*=|javascript:|vbscript:|data:text/i

function settle(purify: DOMPurify, html: string): string {
  let out = purify.sanitize(html) as string
  for (let pass = 0; LOOKS_RISKY.test(out); pass++) {
    const again = purify.sanitize(out) as string
    if (again === out) return out
    if (pass === 2) return escapeHtml(html)
    out = again
  }
  return out
}

function sanitizer(config: Config): Sanitize {
  let purify: DOMPurify | null = null
  let usable = false
  return (html) => {
    if (!purify) {
      purify = createPurifier(config)
      usable = works(purify)
    }
    return usable ? settle(purify, html) : escapeHtml(html)
  }
}

/** Rendered Markdown: default rules plus `target`. */
export const sanitizeMarkdownHtml: Sanitize = sanitizer({ ...COMMON, ADD_ATTR: ['target'] })

/** Answers that arrive as HTML: default rules. */
export const sanitizeAnswerHtml: Sanitize = sanitizer(COMMON)
