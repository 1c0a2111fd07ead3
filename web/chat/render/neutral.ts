// Whether a piece of HTML hands the HTML parser back in the state it started
// in (nothing left open, no formatting to carry over, not inside a comment,
// raw text, table or foreign content). Only such pieces can be sanitised on
// their own and still serialise exactly as they would inside the whole answer.
const PROBE_TAG = 'tinuvo-probe'
const PROBE = `<${PROBE_TAG}>x</${PROBE_TAG}>`

export function leavesParserNeutral(html: string): boolean {
  const doc = new DOMParser().parseFromString(`<${PROBE_TAG}></${PROBE_TAG}>${html}${PROBE}`, 'text/html')
  const last = doc.body.lastChild
  return (
    last !== null &&
    last.nodeType === 1 &&
    (last as Element).localName === PROBE_TAG &&
    last.childNodes.length === 1 &&
    last.firstChild?.nodeType === 3 &&
    last.textContent === 'x'
  )
}
