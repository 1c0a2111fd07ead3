// Times under the bubbles: "YYYY/M/D HH:mm:ss" in local time.
const two = (n: number) => String(n).padStart(2, '0')

export function messageTimeText(ms: number | undefined): string {
  if (!ms) return ''
  const d = new Date(ms)
  return `${d.getFullYear()}/${d.getMonth() + 1}/${d.getDate()} ${two(d.getHours())}:${two(d.getMinutes())}:${two(d.getSeconds())}`
}
