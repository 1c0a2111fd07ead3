import './testing/setup'
import { it } from 'vitest'
import { benchAnswer, benchFrames } from './benchAnswer'
import { IncrementalRenderer } from './incremental'
import { lexMarkdown, renderTokens } from './markdown'
import { sanitizeMarkdownHtml } from './sanitize'
it('dbg', () => {
  const a = benchAnswer(5000)
  for (let k = 0; k < 2; k++) {
    let t = performance.now(); const { tokens } = lexMarkdown(a); const t1 = performance.now()
    const h = renderTokens(tokens); const t2 = performance.now(); const s = sanitizeMarkdownHtml(h.trim()); const t3 = performance.now()
    console.log('lex', (t1 - t).toFixed(1), 'render', (t2 - t1).toFixed(1), 'sanitize', (t3 - t2).toFixed(1), h.length)
  }
  const r = new IncrementalRenderer()
  const rows: [number, number, number, number][] = []
  for (const f of benchFrames(a, 250)) { const t = performance.now(); r.render(f); rows.push([performance.now() - t, f.length, r.frozenLength, f.length - r.frozenLength]) }
  rows.sort((x, y) => y[0] - x[0]); console.log(rows.slice(0, 15).map((x) => x.map((v) => v.toFixed(0)).join(' ')).join('\n'))
}, 120000)
