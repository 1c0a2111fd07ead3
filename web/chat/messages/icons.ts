// The answer bubble's model icon. Monochrome SVG logos are drawn in
// currentColor; on the coloured icon disc they must be white, and an <img>
// does not inherit a colour, so the SVG source itself is recoloured.
const SVG_BASE64 = 'data:image/svg+xml;base64,'
const SVG_UTF8 = /^data:image\/svg\+xml(;charset=[^,;]*)?,/

function decodeSvg(uri: string): string | null {
  try {
    if (uri.startsWith(SVG_BASE64)) {
      const bytes = Uint8Array.from(atob(uri.slice(SVG_BASE64.length)), (c) => c.charCodeAt(0))
      return new TextDecoder().decode(bytes)
    }
    const utf8 = SVG_UTF8.exec(uri)
    return utf8 ? decodeURIComponent(uri.slice(utf8[0].length)) : null
  } catch {
    return null
  }
}

function encodeSvg(svg: string): string {
  const bytes = new TextEncoder().encode(svg)
  let binary = ''
  for (const byte of bytes) binary += String.fromCharCode(byte)
  return SVG_BASE64 + btoa(binary)
}

/** The SVG logo drawn in white, or '' when it is not an SVG data URI. */
export function whiteLogo(logo: string | undefined): string {
  const svg = logo ? decodeSvg(logo) : null
  if (svg === null) return ''
  return encodeSvg(svg.replaceAll('currentColor', '#fff').replaceAll("fill='none'", 'fill="#fff"'))
}

/** The product's own mark, for models without an icon. */
export const productLogo = encodeSvg(
  '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><circle cx="12" cy="12" r="9" fill="none" ' +
    'stroke="#fff" stroke-width="2"/><path d="M8 12h8M12 8v8" stroke="#fff" stroke-width="2"/></svg>',
)

export function modelIcon(model: { logo?: string; mobile_logo?: string } | undefined): string {
  return model?.mobile_logo || whiteLogo(model?.logo) || productLogo
}
