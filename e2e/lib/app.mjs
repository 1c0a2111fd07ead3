// Starts the real tinuvo binary under WebKitWebDriver and hands back a
// WebdriverIO session. Every test file drives the app through this module so
// that the launch details live in one place.
import { spawn } from 'node:child_process'
import { mkdtempSync, mkdirSync } from 'node:fs'
import { createServer } from 'node:net'
import { tmpdir } from 'node:os'
import path from 'node:path'
import { fileURLToPath } from 'node:url'
import { remote } from 'webdriverio'

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..')
export const buildDir = path.resolve(root, process.env.TINUVO_BUILD_DIR ?? 'build')
export const appBinary = path.join(buildDir, 'bin/tinuvo')
export const artifacts = path.join(root, 'e2e/artifacts')
mkdirSync(artifacts, { recursive: true })

export function freePort() {
  return new Promise((resolve, reject) => {
    const srv = createServer()
    srv.unref()
    srv.on('error', reject)
    srv.listen(0, '127.0.0.1', () => {
      const { port } = srv.address()
      srv.close(() => resolve(port))
    })
  })
}

async function waitForDriver(port, child) {
  const deadline = Date.now() + 20000
  while (Date.now() < deadline) {
    if (child.exitCode !== null) throw new Error(`WebKitWebDriver exited with ${child.exitCode}`)
    try {
      const res = await fetch(`http://127.0.0.1:${port}/status`)
      if (res.ok) return
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 100))
  }
  throw new Error('WebKitWebDriver did not start')
}

/** A fresh profile: the app keeps IndexedDB, storage and grants under it. */
export function newProfile() {
  return mkdtempSync(path.join(tmpdir(), 'tinuvo-e2e-'))
}

/**
 * Launches the app. `profile` is the XDG home the app stores its data in;
 * pass the same one twice to test what survives a restart.
 */
export async function launchApp({ profile = newProfile(), env = {}, binary = appBinary, args = [] } = {}) {
  const port = await freePort()
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
    env: {
      ...process.env,
      TINUVO_AUTOMATION: '1',
      XDG_DATA_HOME: path.join(profile, 'data'),
      XDG_CONFIG_HOME: path.join(profile, 'config'),
      XDG_CACHE_HOME: path.join(profile, 'cache'),
      ...env,
    },
    stdio: ['ignore', 'ignore', 'pipe'],
  })
  let driverLog = ''
  driver.stderr.on('data', (d) => (driverLog += d))
  await waitForDriver(port, driver)
  let browser
  try {
    browser = await remote({
      hostname: '127.0.0.1',
      port,
      logLevel: 'error',
      connectionRetryCount: 0,
      capabilities: {
        'wdio:enforceWebDriverClassic': true,
        'webkitgtk:browserOptions': { binary, args },
      },
    })
  } catch (err) {
    driver.kill('SIGKILL')
    throw new Error(`session failed: ${err.message}\n${driverLog}`)
  }
  const app = {
    browser,
    profile,
    async quit() {
      try {
        await browser.deleteSession()
      } catch {
        // the app may already be gone (quit through the tray)
      }
      driver.kill('SIGTERM')
      await new Promise((r) => (driver.exitCode !== null ? r() : driver.once('exit', r)))
    },
    screenshot(name) {
      return browser.saveScreenshot(path.join(artifacts, `${name}.png`))
    },
  }
  return app
}

/** Waits until the page's router has settled on a route whose hash matches. */
export async function waitForHash(browser, pattern, timeout = 10000) {
  await browser.waitUntil(async () => pattern.test(await browser.execute(() => location.hash)), {
    timeout,
    timeoutMsg: `hash never matched ${pattern}`,
  })
}

/** The stand-in service the e2e run started (see e2e/run.sh). */
export const serviceOrigin = process.env.TINUVO_SERVICE_ORIGIN ?? 'http://127.0.0.1:8787'
