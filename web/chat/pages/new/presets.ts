// Preset lists of the new-session page: the recommended roles (kept in the
// chat store for the whole run) and the user's own first page.
import { contentRequest } from '@/core/service/request'
import { withQuery } from '@/core/service/query'
import { fetchRolePresets } from '@/chat/store/service'
import type { PresetChoice } from './choice'

/** Lists arrive as an array; anything else counts as empty. */
function presetsIn(body: unknown): PresetChoice[] {
  return Array.isArray(body) ? (body.filter((p) => p && typeof p === 'object') as PresetChoice[]) : []
}

/**
 * Appends the service's roles after the "系统默认" entry, once. A failed
 * request leaves the default alone, so the next visit asks again.
 */
export async function loadRecommended(list: PresetChoice[]): Promise<void> {
  if (list.length > 1) return
  const result = await fetchRolePresets()
  if (result.ret !== 0) return
  if (list.length > 1) return
  list.push(...presetsIn(result.data))
}

/** The user's own presets, first page of 20; empty on failure. */
export async function loadMine(): Promise<PresetChoice[]> {
  const result = await contentRequest(withQuery('/tinuvo/preset/mine/', { p: 1, ps: 20 }), { requireToken: true })
  return result.ret === 0 ? presetsIn(result.data) : []
}
