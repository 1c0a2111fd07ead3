// Start-up of tinuvo beside WebKitGTK's own MiniBrowser showing the same
// built UI, measured alternately in one run so both see the same machine.
//
// The figure is process start → the page's first-contentful-paint, both on
// the wall clock: the process start comes from /proc (so how a process is
// launched does not count), the paint from the page's own performance entry.
// tinuvo is launched through WebKitWebDriver, which reads the entry from the
// page; MiniBrowser does not accept a WebDriver session on this machine, so
// it is launched directly on a loopback copy of the UI whose document posts
// its own entry back to us.
import { spawn, execFileSync } from 'node:child_process'
import { readFileSync, readdirSync } from 'node:fs'
import { createServer } from 'node:http'
import path from 'node:path'
import { launchApp, appBinary } from '../../e2e/lib/app.mjs'

const ROUNDS = Number(process.env.TINUVO_BENCH_ROUNDS ?? 5)
const TIMEOUT_MS = 60_000
const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser'
const assets = 'shell/assets'

// --- process start times on the wall clock ---------------------------------

const TICKS_PER_SECOND = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }))

/** Wall-clock time of boot, to 10 ms (the resolution of /proc/uptime). */
function bootWallMs() {
  const uptime = Number(readFileSync('/proc/uptime', 'utf8').split(' ')[0])
  return Date.now() - uptime * 1000
}

/** Start of a process on the wall clock, from field 22 of /proc/<pid>/stat. */
function processStartMs(pid, boot) {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8')
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ')
  return boot + (Number(fields[19]) / TICKS_PER_SECOND) * 1000
}

/** The newest process running `binary`, if any. */
function newestPid(binary) {
  let newest = null
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue
    try {
      const exe = readFileSync(`/proc/${entry}/cmdline`, 'utf8').split('\0')[0]
      if (path.resolve(exe) === binary && (newest === null || Number(entry) > newest)) newest = Number(entry)
    } catch {
      // gone meanwhile
    }
  }
  return newest
}

// --- tinuvo through WebDriver ----------------------------------------------

async function tinuvoMs(boot) {
  const app = await launchApp()
  try {
    const pid = newestPid(path.resolve(appBinary))
    if (!pid) throw new Error('the tinuvo process was not found')
    const paint = await app.browser.executeAsync((done) => {
      const read = () => {
        const fcp = performance.getEntriesByName('first-contentful-paint')[0]
        if (fcp) done(performance.timeOrigin + fcp.startTime)
        else setTimeout(read, 10)
      }
      read()
    })
    return paint - processStartMs(pid, boot)
  } finally {
    await app.quit()
  }
}

// --- MiniBrowser on a loopback copy of the UI ------------------------------

const REPORTER = `<script>new PerformanceObserver((list) => {
  for (const e of list.getEntries()) if (e.name === 'first-contentful-paint')
    fetch('/report', { method: 'POST', body: String(performance.timeOrigin + e.startTime) })
}).observe({ type: 'paint', buffered: true })</script>`

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8', '.svg': 'image/svg+xml', '.png': 'image/png', '.woff2': 'font/woff2' }

function uiServer(onPaint) {
  const root = path.resolve(assets)
  return createServer((req, res) => {
    if (req.method === 'POST') {
      let body = ''
      req.on('data', (c) => (body += c))
      req.on('end', () => {
        res.end()
        onPaint(Number(body))
      })
      return
    }
    const pathname = decodeURIComponent(new URL(req.url, 'http://x').pathname)
    const file = path.join(root, pathname === '/' ? 'index.html' : pathname)
    try {
      if (!file.startsWith(root + path.sep)) throw new Error('outside')
      let body = readFileSync(file)
      if (file.endsWith('index.html')) body = body.toString('utf8').replace('<head>', `<head>${REPORTER}`)
      res.writeHead(200, { 'content-type': TYPES[path.extname(file)] ?? 'application/octet-stream' })
      res.end(body)
    } catch {
      res.writeHead(404)
      res.end()
    }
  })
}

let paintReported = () => {}
const server = uiServer((wallMs) => paintReported(wallMs))
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve))
const uiUrl = `http://127.0.0.1:${server.address().port}/`

async function miniBrowserMs(boot) {
  const painted = new Promise((resolve, reject) => {
    paintReported = resolve
    setTimeout(() => reject(new Error('MiniBrowser never reported a paint')), TIMEOUT_MS)
  })
  const child = spawn(miniBrowser, [uiUrl], { stdio: 'ignore' })
  try {
    const paint = await painted
    return paint - processStartMs(child.pid, boot)
  } finally {
    child.kill('SIGTERM')
    await new Promise((r) => (child.exitCode !== null ? r() : child.once('exit', r)))
  }
}

// --- the run ----------------------------------------------------------------

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]
const boot = bootWallMs()
const app = []
const mini = []
for (let i = 0; i < ROUNDS; i++) {
  app.push(await tinuvoMs(boot))
  mini.push(await miniBrowserMs(boot))
}
server.close()
console.log(`startup.tinuvo_first_paint_ms ${median(app).toFixed(0)} ms`)
console.log(`startup.minibrowser_first_paint_ms ${median(mini).toFixed(0)} ms`)
console.log(`startup.ratio_to_minibrowser ${(median(app) / median(mini)).toFixed(2)} x`)
