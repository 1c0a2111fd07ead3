// The render benchmark under node, with happy-dom standing in for the web
// view's DOM (the sanitiser needs one). Prints "name value unit" lines. The
// same measurement runs in the real web view through runRenderBench()
// (webview.mjs); those are the figures that count, happy-dom being far slower,
// so the figures here are printed as "render.node.*".
import path from 'node:path'
import { fileURLToPath } from 'node:url'

const here = path.dirname(fileURLToPath(import.meta.url))
const web = path.resolve(here, '../../web')
const { Window } = await import(path.join(web, 'node_modules/happy-dom/lib/index.js'))
const { createServer } = await import(path.join(web, 'node_modules/vite/dist/node/index.js'))

const window = new Window()
Object.assign(globalThis, { window, document: window.document, DOMParser: window.DOMParser })

const server = await createServer({
  root: web,
  configFile: path.join(web, 'vite.config.ts'),
  logLevel: 'error',
  server: { middlewareMode: true, hmr: false, watch: null },
  appType: 'custom',
})
try {
  const { installDomCompat } = await server.ssrLoadModule('/chat/render/testing/domCompat.ts')
  installDomCompat(window)
  const { runRenderBench } = await server.ssrLoadModule('/chat/render/bench.ts')
  const figures = runRenderBench({
    length: Number(process.env.TINUVO_RENDER_BENCH_LENGTH ?? 20000),
    frames: Number(process.env.TINUVO_RENDER_BENCH_FRAMES ?? 1000),
    // happy-dom parses HTML many times slower than WebKit; sampling every
    // 10th frame keeps the full re-render's run to minutes.
    fullEvery: Number(process.env.TINUVO_RENDER_BENCH_FULL_EVERY ?? 10),
  })
  for (const [name, value] of Object.entries(figures)) {
    const unit = name.endsWith('_ms') ? 'ms' : name.endsWith('_ratio') ? 'x' : ''
    console.log(`${name.replace(/^render\./, 'render.node.')} ${value} ${unit}`.trimEnd())
  }
} finally {
  await server.close()
}
