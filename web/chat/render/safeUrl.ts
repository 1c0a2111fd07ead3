// Which link targets an answer may hand to the system browser. The shell
// opens them with the default application, so anything but web and mail
// addresses (file:, custom schemes, javascript:, relative paths) is refused.
const OPENABLE = new Set(['http:', 'https:', 'mailto:'])

/** The normalised address when it is safe to open outside, else null. */
export function safeExternalUrl(target: string | null | undefined): string | null {
  if (!target) return null
  let url: URL
  try {
    // The URL parser strips the control characters and blanks that tricks
    // like "java\tscript:" rely on, so what is checked is what would open.
    url = new URL(target)
  } catch {
    return null
  }
  return OPENABLE.has(url.protocol) ? url.href : null
}
