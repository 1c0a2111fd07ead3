import { describe, expect, it } from 'vitest'
import { modelIcon, productLogo, whiteLogo } from './icons'

const svgOf = (uri: string) => new TextDecoder().decode(Uint8Array.from(atob(uri.split(',')[1]), (c) => c.charCodeAt(0)))
const base64Svg = (svg: string) => `data:image/svg+xml;base64,${btoa(svg)}`

describe('the answer icon', () => {
  it('recolours every currentColor and fill=\'none\' of an SVG logo to white', () => {
    const logo = base64Svg(`<svg><path fill='none' stroke="currentColor"/><circle fill="currentColor"/></svg>`)
    expect(svgOf(whiteLogo(logo))).toBe('<svg><path fill="#fff" stroke="#fff"/><circle fill="#fff"/></svg>')
    expect(svgOf(whiteLogo('data:image/svg+xml,%3Csvg%20fill%3D%22currentColor%22%2F%3E'))).toBe('<svg fill="#fff"/>')
  })

  it('prefers the raster icon and falls back to the product logo', () => {
    expect(modelIcon({ mobile_logo: 'https://x/icon.png', logo: base64Svg('<svg/>') })).toBe('https://x/icon.png')
    expect(modelIcon({ logo: 'https://x/not-svg.png' })).toBe(productLogo)
    expect(modelIcon(undefined)).toBe(productLogo)
  })
})
