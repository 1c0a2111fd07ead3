// Which address an avatar picture is loaded from.
import { accountSettings } from './settings'

/** Appended for the vendor's storage service, which then sends a 256 px thumbnail. */
export const THUMBNAIL_QUERY = '?x-oss-process=image/resize,m_fill,h_256,w_256'

/** Empty for "no picture"; the vendor's pictures as thumbnails; others unchanged. */
export function avatarSource(src: unknown, vendorDomain = accountSettings.vendorDomain): string {
  if (typeof src !== 'string' || !src) return ''
  let host: string
  try {
    host = new URL(src).hostname
  } catch {
    return src
  }
  return vendorDomain && host.endsWith(vendorDomain) ? src + THUMBNAIL_QUERY : src
}
