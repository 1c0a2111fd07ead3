// The render benchmark in the real web view: the measuring module is built
// into a page of its own, served from a loopback listener, MiniBrowser (the
// same WebKitGTK the app embeds) opens it, and the page posts its figures
// back. Prints "name value unit" lines. Needs a display and a D-Bus session
// (see run.sh).
import { spawn } from 'node:child_process'
import { mkdtempSync, readFileSync } from 'node:fs'
import { createServer } from 'node:http'
import { tmpdir } from 'node:os'
import path from 'node:path'
import { fileURLToPath } from 'node:url'

const here = path.dirname(fileURLToPath(import.meta.url))
const web = path.resolve(here, '../../web')
const { build } = await import(path.join(web, 'node_modules/vite/dist/node/index.js'))
const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser'
const TIMEOUT_MS = Number(process.env.TINUVO_RENDER_BENCH_TIMEOUT_MS ?? 600_000)

const out = mkdtempSync(path.join(tmpdir(), 'tinuvo-render-bench-'))
await build({
  root: path.join(here, 'page'),
  configFile: false,
  base: './',
  logLevel: 'error',
  resolve: { alias: { '@': web } },
  build: { outDir: out, target: 'safari15', modulePreload: false },
})

let received
const figures = new Promise((resolve) => (received = resolve))
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' }
function serve(req, res) {
  const file = path.join(out, path.normalize(new URL(req.url, 'http://x').pathname).replace(/^\/$/, '/index.html'))
  try {
    const body = readFileSync(file.startsWith(out) ? file : path.join(out, 'missing'))
    res.writeHead(200, { 'content-type': TYPES[path.extname(file)] ?? 'application/octet-stream' })
    res.end(body)
  } catch {
    res.writeHead(404)
    res.end()
  }
}

const listener = createServer((req, res) => {
  if (req.method === 'GET') return serve(req, res)
  let body = ''
  req.on('data', (chunk) => (body += chunk))
  req.on('end', () => {
    res.end()
    const message = JSON.parse(body)
    if (message.loaded) console.error('render bench: page loaded, measuring')
    else received(message)
  })
})
await new Promise((resolve) => listener.listen(0, '127.0.0.1', resolve))
const origin = `http://127.0.0.1:${listener.address().port}`
const report = `${origin}/report`
// Smaller runs for a quick look; the defaults are the 20,000 / 1,000 of the benchmark.
const sizes = Object.fromEntries(
  [
    ['length', process.env.TINUVO_RENDER_BENCH_LENGTH],
    ['frames', process.env.TINUVO_RENDER_BENCH_FRAMES],
    ['profile', process.env.TINUVO_RENDER_BENCH_PROFILE],
  ].filter(([, v]) => v),
)

const browser = spawn(
  miniBrowser,
  [`${origin}/index.html#${new URLSearchParams({ report, ...sizes })}`],
  { stdio: 'ignore' },
)
const timer = setTimeout(() => received({ error: `no figures within ${TIMEOUT_MS} ms` }), TIMEOUT_MS)
try {
  const result = await figures
  if (result.error) throw new Error(result.error)
  if (result.profile) {
    for (const f of result.profile) console.log(`frame ${f.length}: ${f.ms} ms, live ${f.live}, frozen ${f.frozen}`)
    process.exit(0)
  }
  for (const [name, value] of Object.entries(result)) {
    const unit = name.endsWith('_ms') ? 'ms' : name.endsWith('_ratio') ? 'x' : ''
    console.log(`${name} ${value} ${unit}`.trimEnd())
  }
} finally {
  clearTimeout(timer)
  browser.kill('SIGTERM')
  listener.close()
}
