// A long, realistic answer for the render benchmark: headings, prose in
// Chinese and English, nested lists, code in several languages, tables,
// quotes, inline and block math, in the proportions chat models produce.

const SECTIONS = [
  (n: number) => `## ${n}. 背景与目标

在第 ${n} 部分，我们讨论如何在生产环境中部署一个高可用的服务。The goal is to keep **latency** low while the *throughput* grows, and to make failures visible early. 参考 [官方文档](https://example.com/docs/${n}) 了解细节。`,

  (n: number) => `### 关键步骤

1. 准备环境：安装依赖并配置 \`PATH\`。
2. 编写配置文件：
   - \`server.port\`：监听端口，默认 \`8080\`
   - \`server.workers\`：工作线程数，建议为 CPU 核数的 ${n % 4 + 1} 倍
3. 启动服务并检查日志。
4. 压力测试，观察 p95 延迟。`,

  (n: number) => `下面是一个 Python 示例：

\`\`\`python
import asyncio

async def fetch(session, url: str) -> dict:
    """Fetch one page and decode it as JSON (section ${n})."""
    async with session.get(url, timeout=10) as response:
        response.raise_for_status()
        return await response.json()

async def main(urls):
    async with aiohttp.ClientSession() as session:
        results = await asyncio.gather(*(fetch(session, u) for u in urls))
    return [r["id"] for r in results if r.get("ok")]
\`\`\``,

  (n: number) => `| 指标 | 优化前 | 优化后 | 变化 |
|:---|---:|---:|:---:|
| 平均延迟 | ${120 + n} ms | ${45 + n} ms | -62% |
| p95 延迟 | ${480 + n} ms | ${130 + n} ms | -73% |
| 吞吐量 | 1.2k rps | 3.4k rps | +183% |
| 错误率 | 0.8% | 0.05% | -94% |`,

  (n: number) => `根据排队论，平均等待时间满足 $W = \\frac{L}{\\lambda}$，其中 $\\lambda$ 为到达率。对于 M/M/1 队列：

$$
W_q = \\frac{\\rho}{\\mu - \\lambda}, \\quad \\rho = \\frac{\\lambda}{\\mu} < 1
$$

当 $\\rho \\to 1$ 时等待时间急剧增加，所以要为第 ${n} 个服务预留余量。`,

  (n: number) => `> **注意**：修改配置后需要重启服务。
> 如果使用容器部署，请同时更新镜像标签 \`v${n}.0\`。`,

  (n: number) => `\`\`\`bash
#!/usr/bin/env bash
set -euo pipefail
for host in web-{1..${n % 5 + 2}}; do
  ssh "$host" "sudo systemctl restart app && systemctl is-active app"
done
\`\`\`

\`\`\`typescript
export function retry<T>(fn: () => Promise<T>, attempts = 3): Promise<T> {
  return fn().catch((error) => (attempts > 1 ? retry(fn, attempts - 1) : Promise.reject(error)))
}
\`\`\``,

  (n: number) => `常见问题：

- **为什么延迟会抖动？** 垃圾回收、网络重传和锁竞争都会造成抖动。
- **如何定位瓶颈？** 先看火焰图，再看 I/O 等待。
  - CPU 密集：优化算法
  - I/O 密集：增加并发或批处理
- **需要多少台机器？** 按峰值 QPS 除以单机容量，再乘以 ${n % 3 + 1}.5 的冗余系数。`,
]

/** An answer of exactly `length` characters, the same every time. */
export function benchAnswer(length = 20_000): string {
  let text = '好的，下面是完整的方案说明。\n\n'
  for (let n = 1; text.length < length; n++) {
    text += SECTIONS[(n - 1) % SECTIONS.length](n) + '\n\n'
  }
  return text.slice(0, length)
}

/** The answer as a stream delivers it: `count` frames, each the whole text so far. */
export function benchFrames(text: string, count = 1_000): string[] {
  return Array.from({ length: count }, (_, i) => text.slice(0, Math.round(((i + 1) * text.length) / count)))
}
