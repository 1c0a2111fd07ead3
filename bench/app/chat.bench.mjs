// Chat on the real app against the stand-in service's offline responder,
// which this script starts on 127.0.0.1:8787 with a scratch data folder
// (bench/run.sh holds /tmp/tinuvo-e2e.lock around the app benches, so it
// never meets an e2e run's service on that port).
//
// chat.first_text_ms: from the Enter key in the chat input (a capturing
// keydown listener in the page) to the first animation frame after the new
// answer's Markdown element holds text (a MutationObserver sees the text, the
// next requestAnimationFrame is when it gets painted). Median of ROUNDS.
//
// chat.first_text_ratio_to_http: that time over the time a bare node:http
// POST to the same /api/chat/post, with the headers and body the app itself
// sent (captured in the page) and the same session, takes to its first
// complete frame line. The two are measured alternately in one run.
//
// chat.stream_frame_ms_p95: the page's work per streamed update of a
// 20,000-character answer ("/long 20000"). Each update starts when the app
// reads the request's body so far (a getter wrapped around the request's
// responseText) and ends when its DOM change for it has landed and been laid
// out (a MutationObserver callback in the same task forces layout, then takes
// the time). That covers frame parsing, the store update, the Markdown render,
// the DOM change, scrolling and layout. Reads without a DOM change in the same
// task (the transport's final read) are not counted. The transport hands the
// app the body a few times a second, so one update often covers several of
// the service's frames (FRAME_MS apart), each holding the whole answer so far.
// 95th percentile over STREAM_RUNS answers, each in a fresh session.
//
// The log (stderr) also has every single time, where the first text's time
// went (Enter to the request leaving, to the app's first read of the body, to
// the text in the DOM) and how a streamed update splits into reading the
// body, the script up to the DOM change, and layout.
import { spawn } from 'node:child_process'
import { mkdtempSync, openSync, rmSync } from 'node:fs'
import http from 'node:http'
import { tmpdir } from 'node:os'
import path from 'node:path'
import { launchApp, buildDir } from '../../e2e/lib/app.mjs'
import { byTestId, type, signUpFresh, startSessionFromPreset } from '../../e2e/lib/ui.mjs'

const ROUNDS = Number(process.env.TINUVO_BENCH_ROUNDS ?? 7)
const STREAM_RUNS = Number(process.env.TINUVO_BENCH_STREAM_RUNS ?? 4)
const FRAME_MS = 50
const HOST = '127.0.0.1'
const PORT = 8787
const origin = `http://${HOST}:${PORT}`

const parts = []
const sleep = (ms) => new Promise((r) => setTimeout(r, ms))
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]
const percentile = (xs, p) => [...xs].sort((a, b) => a - b)[Math.max(0, Math.ceil((p / 100) * xs.length) - 1)]

async function answering() {
  try {
    await fetch(`${origin}/`, { signal: AbortSignal.timeout(1000) })
    return true
  } catch {
    return false
  }
}

async function startService(dataDir) {
  if (await answering()) throw new Error(`something already answers on ${origin}; is an e2e run going on?`)
  const log = openSync(path.join(dataDir, 'service.log'), 'w')
  const service = spawn(
    path.join(buildDir, 'bin/tinuvo-service'),
    ['--host', HOST, '--port', String(PORT), '--data-dir', path.join(dataDir, 'data'), '--dev-outbox', '--offline-frame-ms', String(FRAME_MS)],
    { stdio: ['ignore', log, log] },
  )
  for (let i = 0; i < 100; i++) {
    if (service.exitCode !== null) throw new Error(`tinuvo-service exited with ${service.exitCode}; see ${dataDir}/service.log`)
    if (await answering()) return service
    await sleep(100)
  }
  service.kill('SIGTERM')
  throw new Error('tinuvo-service did not start')
}

// Installed once in the page: records what the app sends to /chat/post and
// times each streamed update (see the top of this file).
function instrument() {
  const bench = (window.__chatBench = { request: null, sentAt: 0, firstReadAt: 0, streaming: false, pending: null, readEnd: null, samples: [], split: [] })
  const open = XMLHttpRequest.prototype.open
  const setHeader = XMLHttpRequest.prototype.setRequestHeader
  const send = XMLHttpRequest.prototype.send
  const responseText = Object.getOwnPropertyDescriptor(XMLHttpRequest.prototype, 'responseText').get
  XMLHttpRequest.prototype.open = function (method, url, ...rest) {
    this.__chatPost = String(url).includes('/chat/post')
    if (this.__chatPost) {
      this.__headers = {}
      Object.defineProperty(this, 'responseText', {
        configurable: true,
        get() {
          if (!bench.firstReadAt) bench.firstReadAt = performance.now()
          if (bench.streaming && bench.pending === null) {
            const mark = (bench.pending = performance.now())
            // Unpaired by the end of this task: no DOM change came of it.
            setTimeout(() => {
              if (bench.pending !== mark) return
              bench.pending = null
              bench.readEnd = null
            }, 0)
          }
          const text = responseText.call(this)
          if (bench.pending !== null && bench.readEnd === null) bench.readEnd = performance.now()
          return text
        },
      })
    }
    return open.call(this, method, url, ...rest)
  }
  XMLHttpRequest.prototype.setRequestHeader = function (name, value) {
    if (this.__chatPost) this.__headers[name] = value
    return setHeader.call(this, name, value)
  }
  XMLHttpRequest.prototype.send = function (body) {
    if (this.__chatPost) {
      bench.request = { headers: this.__headers, body: String(body) }
      bench.sentAt = performance.now()
      bench.firstReadAt = 0
    }
    return send.call(this, body)
  }
  new MutationObserver(() => {
    if (bench.pending === null) return
    const changed = performance.now()
    void document.querySelector('[data-testid="chat-content"]')?.scrollHeight
    const end = performance.now()
    bench.samples.push(end - bench.pending)
    bench.split.push([bench.readEnd - bench.pending, changed - bench.readEnd, end - changed])
    bench.pending = null
    bench.readEnd = null
  }).observe(document.body, { childList: true, subtree: true, characterData: true })
}

// Arms the first-text watch for `question`; the result lands in window.__firstText.
function armFirstText(question) {
  window.__firstText = null
  let pressed = null
  const onKey = (event) => {
    if (event.key === 'Enter' && pressed === null) pressed = performance.now()
  }
  document.addEventListener('keydown', onKey, true)
  const hasText = () =>
    [...document.querySelectorAll('[data-testid="message-round"]')].some(
      (row) =>
        row.querySelector('.tv-user-item__bubble')?.textContent.trim() === question &&
        (row.querySelector('[data-testid="message-ai"] .markdown-body')?.textContent.trim().length ?? 0) > 0,
    )
  const observer = new MutationObserver(() => {
    if (pressed === null || !hasText()) return
    observer.disconnect()
    document.removeEventListener('keydown', onKey, true)
    const inDom = performance.now() - pressed
    const { sentAt, firstReadAt } = window.__chatBench
    requestAnimationFrame(
      () =>
        (window.__firstText = {
          painted: performance.now() - pressed,
          // Where the time went, for the log: to the request, to the app's first look at the body, to the DOM.
          parts: [sentAt - pressed, firstReadAt - sentAt, inDom - (firstReadAt - pressed)],
        }),
    )
  })
  observer.observe(document.body, { childList: true, subtree: true, characterData: true })
}

async function newSession(browser) {
  await startSessionFromPreset(browser)
  await (await byTestId(browser, 'chat-input')).waitForDisplayed({ timeout: 10000 })
}

async function askWithEnter(browser, question) {
  await type(browser, 'chat-input', question)
  await browser.keys('Enter')
}

/** Waits until the answer to `question` has text and no answer runs any more. */
async function answerDone(browser, question) {
  await browser.waitUntil(
    () =>
      browser.execute(
        (question) =>
          !document.querySelector('[data-testid="chat-stop"]') &&
          [...document.querySelectorAll('[data-testid="message-round"]')].some(
            (row) =>
              row.querySelector('.tv-user-item__bubble')?.textContent.trim() === question &&
              (row.querySelector('[data-testid="message-ai"] .markdown-body')?.textContent.trim().length ?? 0) > 0,
          ),
        question,
      ),
    { timeout: 60000, interval: 100, timeoutMsg: `the answer to "${question}" never ended` },
  )
}

async function appFirstText(browser, question) {
  await browser.execute(armFirstText, question)
  await askWithEnter(browser, question)
  await browser.waitUntil(() => browser.execute(() => window.__firstText !== null), {
    timeout: 30000,
    interval: 50,
    timeoutMsg: `no answer text for "${question}"`,
  })
  const result = await browser.execute(() => window.__firstText)
  await answerDone(browser, question)
  parts.push(result.parts)
  return result.painted
}

function httpFirstFrame(request, prompt) {
  const body = JSON.stringify({ ...JSON.parse(request.body), prompt })
  return new Promise((resolve, reject) => {
    const started = performance.now()
    let first
    let buffer = ''
    const req = http.request(
      `${origin}/api/chat/post`,
      { method: 'POST', headers: { ...request.headers, 'Content-Length': Buffer.byteLength(body) } },
      (res) => {
        res.setEncoding('utf8')
        res.on('data', (chunk) => {
          if (first !== undefined) return
          buffer += chunk
          const end = buffer.indexOf('\n')
          if (end < 0) return
          const frame = JSON.parse(buffer.slice(0, end))
          if (typeof frame.text !== 'string') return reject(new Error(`no text frame: ${buffer.slice(0, end)}`))
          first = performance.now() - started
        })
        // Read to the end, as the app does, so the next question meets an idle service.
        res.on('end', () => (first === undefined ? reject(new Error('the stream ended without a frame')) : resolve(first)))
      },
    )
    req.on('error', reject)
    req.end(body)
  })
}

const work = mkdtempSync(path.join(process.env.TINUVO_BENCH_WORK ?? tmpdir(), 'chat-bench-'))
const service = await startService(work)
let app
try {
  app = await launchApp()
  const { browser } = app
  await signUpFresh(browser)
  await browser.execute(instrument)

  await newSession(browser)
  // A first question warms the page up and shows what the app sends.
  await appFirstText(browser, '预热问题')
  const request = await browser.execute(() => window.__chatBench.request)
  if (!request) throw new Error('the app sent no /chat/post request')

  const appTimes = []
  const httpTimes = []
  for (let i = 0; i < ROUNDS; i++) {
    appTimes.push(await appFirstText(browser, `基准问题 ${i + 1}`))
    httpTimes.push(await httpFirstFrame(request, `直接请求 ${i + 1}`))
  }

  for (let i = 0; i < STREAM_RUNS; i++) {
    await newSession(browser)
    await browser.execute(() => (window.__chatBench.streaming = true))
    await askWithEnter(browser, '/long 20000')
    await answerDone(browser, '/long 20000')
    await browser.execute(() => (window.__chatBench.streaming = false))
  }
  const { samples, split } = await browser.execute(() => window.__chatBench)
  if (samples.length < 10) throw new Error(`only ${samples.length} streamed updates were timed`)

  const firstText = median(appTimes)
  console.log(`chat.first_text_ms ${firstText.toFixed(1)} ms`)
  console.log(`chat.first_text_ratio_to_http ${(firstText / median(httpTimes)).toFixed(2)} x`)
  console.log(`chat.stream_frame_ms_p95 ${percentile(samples, 95).toFixed(1)} ms`)
  console.error(
    `chat: app ${appTimes.map((t) => t.toFixed(1)).join(' ')} ms; http ${httpTimes.map((t) => t.toFixed(1)).join(' ')} ms; ` +
      `Enter to request / to first body read / to DOM (medians): ${[0, 1, 2].map((i) => median(parts.slice(1).map((p) => p[i])).toFixed(1)).join(' / ')} ms; ` +
      `${samples.length} streamed updates, median ${median(samples).toFixed(1)} ms, max ${Math.max(...samples).toFixed(1)} ms; ` +
      `reading the body / script to the DOM change / layout (medians): ${[0, 1, 2].map((i) => median(split.map((p) => p[i])).toFixed(1)).join(' / ')} ms`,
  )
} finally {
  await app?.quit()
  service.kill('SIGTERM')
  await new Promise((r) => (service.exitCode !== null ? r() : service.once('exit', r)))
  rmSync(work, { recursive: true, force: true })
}
