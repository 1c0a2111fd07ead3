// Launch-to-first-paint of tinuvo beside WebKitGTK's own MiniBrowser loading
// the same built UI from disk, measured alternately in one run so both see the
// same machine. First paint is the page's own first-contentful-paint time,
// taken on the wall clock against the moment the launch was requested.
import { cpSync, readFileSync, writeFileSync, mkdtempSync } from 'node:fs'
import { tmpdir } from 'node:os'
import path from 'node:path'
import { launchApp } from '../../e2e/lib/app.mjs'

const ROUNDS = Number(process.env.TINUVO_BENCH_ROUNDS ?? 5)
const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser'

// MiniBrowser reads the UI from a folder on disk; the built document refers
// to its files from the root, so point those references next to it.
function uiOnDisk() {
  const dir = mkdtempSync(path.join(tmpdir(), 'tinuvo-ui-'))
  cpSync('shell/assets', dir, { recursive: true })
  const index = path.join(dir, 'index.html')
  writeFileSync(index, readFileSync(index, 'utf8').replaceAll('="/', '="./'))
  return `file://${index}`
}

async function firstPaintMs(launch) {
  const requested = Date.now()
  const app = await launch()
  try {
    const paint = await app.browser.executeAsync((done) => {
      const read = () => {
        const fcp = performance.getEntriesByName('first-contentful-paint')[0]
        if (fcp) done(performance.timeOrigin + fcp.startTime)
        else setTimeout(read, 10)
      }
      read()
    })
    return paint - requested
  } finally {
    await app.quit()
  }
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]
const url = uiOnDisk()
const app = []
const mini = []
for (let i = 0; i < ROUNDS; i++) {
  app.push(await firstPaintMs(() => launchApp()))
  try {
    mini.push(
      await firstPaintMs(() =>
        launchApp({ binary: miniBrowser, args: ['--allow-file-access-from-file-urls=true', url] }),
      ),
    )
  } catch (err) {
    // MiniBrowser does not always accept a WebDriver session on this machine;
    // the app's own figure still stands.
    console.error(`startup: MiniBrowser run failed: ${err.message.split('\n')[0]}`)
  }
}
console.log(`startup.tinuvo_first_paint_ms ${median(app).toFixed(0)} ms`)
if (mini.length) {
  console.log(`startup.minibrowser_first_paint_ms ${median(mini).toFixed(0)} ms`)
  console.log(`startup.ratio_to_minibrowser ${(median(app) / median(mini)).toFixed(2)} x`)
}
