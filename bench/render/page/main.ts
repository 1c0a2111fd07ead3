// The render benchmark as a page of its own, for WebKitGTK's MiniBrowser. The
// figures are posted to the address given after "#report=" in the page URL.
import { profileIncrementalFrames, runRenderBench } from '@/chat/render/bench'

const params = new URLSearchParams(location.hash.slice(1))
const report = params.get('report')
const size = (name: string) => (params.has(name) ? Number(params.get(name)) : undefined)

function post(body: unknown): void {
  if (report) void fetch(report, { method: 'POST', body: JSON.stringify(body) })
}

// Let the first paint happen before the long synchronous measurement.
setTimeout(() => {
  try {
    post({ loaded: true })
    const sizes = { length: size('length'), frames: size('frames') }
    post(params.has('profile') ? { profile: profileIncrementalFrames(sizes) } : runRenderBench(sizes))
  } catch (error) {
    post({ error: String(error) })
  }
}, 100)
