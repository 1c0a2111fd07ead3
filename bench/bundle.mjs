// Size of what the entry document loads before anything else: the entry
// script and its style sheets, gzip-compressed as a web server would send them.
import { readFileSync } from 'node:fs'
import path from 'node:path'
import { gzipSync } from 'node:zlib'

const assets = path.resolve(process.argv[2] ?? 'shell/assets')
const html = readFileSync(path.join(assets, 'index.html'), 'utf8')
const refs = [
  ...html.matchAll(/<script[^>]*type="module"[^>]*src="([^"]+)"/g),
  ...html.matchAll(/<link[^>]*rel="stylesheet"[^>]*href="([^"]+)"/g),
].map((m) => m[1])
let bytes = 0
for (const ref of refs) bytes += gzipSync(readFileSync(path.join(assets, ref)), { level: 9 }).length
console.log(`bundle.entry_gzip_kb ${(bytes / 1024).toFixed(1)} KiB`)
