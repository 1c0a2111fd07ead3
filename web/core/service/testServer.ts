// A real HTTP server on an ephemeral loopback port for the client tests. It
// answers CORS like the stand-in service, records what reached it, and
// serves a few fixed answers by path.
import { createServer, type IncomingMessage, type ServerResponse } from 'node:http'
import type { AddressInfo } from 'node:net'

export interface ReceivedRequest {
  method: string
  path: string
  headers: IncomingMessage['headers']
  body: string
}

type Handler = (req: IncomingMessage, res: ServerResponse, body: string) => void

const json = (res: ServerResponse, value: unknown, status = 200) => {
  res.writeHead(status, { 'Content-Type': 'application/json' })
  res.end(JSON.stringify(value))
}

export interface TestServer {
  origin: string
  received: ReceivedRequest[]
  /** Adds or replaces the answer for one path. */
  route(path: string, handler: Handler): void
  close(): Promise<void>
}

export async function startTestServer(): Promise<TestServer> {
  const routes = new Map<string, Handler>()
  const received: ReceivedRequest[] = []
  const held = new Set<ServerResponse>()

  routes.set('/echo', (req, res, body) =>
    json(res, { method: req.method, path: req.url, headers: req.headers, body }),
  )

  const server = createServer((req, res) => {
    res.setHeader('Access-Control-Allow-Origin', req.headers.origin ?? '*')
    if (req.method === 'OPTIONS') {
      res.writeHead(204, {
        'Access-Control-Allow-Methods': 'GET, POST, PUT, DELETE',
        'Access-Control-Allow-Headers': req.headers['access-control-request-headers'] ?? '*',
      })
      return res.end()
    }
    const chunks: Buffer[] = []
    req.on('data', (chunk) => chunks.push(chunk))
    req.on('end', () => {
      const body = Buffer.concat(chunks).toString('utf8')
      const path = (req.url ?? '/').split('?')[0]
      received.push({ method: req.method ?? '', path: req.url ?? '', headers: req.headers, body })
      const handler = routes.get(path)
      if (handler) return handler(req, res, body)
      json(res, { ret: 404, msg: 'no such path' })
    })
  })
  // Keeps a response open without answering, for time-outs and aborts.
  routes.set('/hang', (_req, res) => held.add(res))

  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve))
  const { port } = server.address() as AddressInfo
  return {
    origin: `http://127.0.0.1:${port}`,
    received,
    route: (path, handler) => routes.set(path, handler),
    close: () =>
      new Promise((resolve) => {
        for (const res of held) res.destroy()
        server.closeAllConnections()
        server.close(() => resolve())
      }),
  }
}

export { json as sendJson }
