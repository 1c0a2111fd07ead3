// Query strings for the list and lookup endpoints. The services decode "+"
// as a space, so a literal "+" must travel as "%2B"; "#" and "&" would end
// the value early and are escaped too.

export type QueryValue = string | number | boolean | null | undefined | object
export type QueryParams = Record<string, QueryValue | QueryValue[]>

// Lone surrogates cannot be written as UTF-8; they become U+FFFD instead of
// making encodeURI throw. (Iterating a string yields whole pairs, so any
// single surrogate left over is a lone one.)
function wellFormed(text: string): string {
  let out = ''
  for (const char of text) {
    const code = char.charCodeAt(0)
    out += char.length === 1 && code >= 0xd800 && code <= 0xdfff ? '\uFFFD' : char
  }
  return out
}

// encodeURI escapes these, but the services read them fine as they are.
const KEPT_AS_IS: Array<[RegExp, string]> = [
  [/%7C/gi, '|'],
  [/%5B/gi, '['],
  [/%5D/gi, ']'],
  [/%7B/gi, '{'],
  [/%7D/gi, '}'],
  [/%5E/gi, '^'],
  [/%60/gi, '`'],
]

function encodeText(text: string): string {
  let out = encodeURI(wellFormed(text))
  for (const [pattern, plain] of KEPT_AS_IS) out = out.replace(pattern, plain)
  return out.replace(/\+/g, '%2B').replace(/%20/g, '+').replace(/#/g, '%23').replace(/&/g, '%26')
}

const encodeKey = (key: string) => encodeText(key).replace(/=/g, '%3D')

function valueText(value: Exclude<QueryValue, null | undefined>): string {
  if (typeof value === 'object') return JSON.stringify(value)
  return String(value)
}

function pair(key: string, value: QueryValue): string | null {
  if (value === undefined) return null
  if (value === null) return key
  return `${key}=${encodeText(valueText(value))}`
}

/**
 * key=value pairs joined by "&" in the record's key order. Undefined values
 * are skipped, null sends the key alone, an array repeats the key.
 */
export function stringifyQuery(params: QueryParams): string {
  const parts: string[] = []
  for (const [rawKey, value] of Object.entries(params)) {
    const key = encodeKey(rawKey)
    const values = Array.isArray(value) ? value : [value]
    for (const item of values) {
      const part = pair(key, item)
      if (part !== null) parts.push(part)
    }
  }
  return parts.join('&')
}

/** `path` with "?" and the query string appended (nothing when it is empty). */
export function withQuery(path: string, params: QueryParams): string {
  const query = stringifyQuery(params)
  return query ? `${path}?${query}` : path
}
