// Monochrome marks of the built-in models, drawn in currentColor so they
// follow the theme. Simple letter badges: no vendor artwork is shipped.
function badge(letters: string): string {
  const svg =
    '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">' +
    '<rect x="1.5" y="1.5" width="21" height="21" rx="6" fill="none" stroke="currentColor" stroke-width="1.6"/>' +
    `<text x="12" y="16" text-anchor="middle" font-size="${letters.length > 1 ? 9 : 11}" ` +
    `font-family="sans-serif" font-weight="700" fill="currentColor">${letters}</text></svg>`
  return `data:image/svg+xml;base64,${btoa(svg)}`
}

export const modelLogos = {
  claude: badge('C'),
  bard: badge('B'),
  spark: badge('SP'),
  minimax: badge('MM'),
  ernie: badge('W'),
  gemini: badge('G'),
  hunyuan: badge('HY'),
  kimi: badge('K'),
  qwen: badge('Q'),
}
