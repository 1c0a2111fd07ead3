// Where the model catalogue comes from: the list kept from the last run (or
// the built-in one), then the service's list when it answers.
import { readModels, writeModels } from '@/core/storage/keys'
import { chatRequest } from '@/core/service/request'
import { builtinModels } from './builtin'
import type { ChatModel, MaybeModel } from './types'

/** The kept list; a missing, unreadable or empty one is replaced by the built-in list. */
export function readCachedModels(): ChatModel[] {
  const kept = readModels<ChatModel>()
  if (kept && kept.length) return kept
  const builtin = builtinModels()
  writeModels(builtin)
  return builtin
}

const isModelRecord = (entry: unknown): entry is ChatModel =>
  typeof entry === 'object' && entry !== null && !Array.isArray(entry) && 'id' in entry

/**
 * The service's list, or null when the call failed or brought nothing usable.
 * Entries that are not model records are dropped so one bad entry cannot
 * break the pages that draw the catalogue.
 */
export async function fetchModels(): Promise<ChatModel[] | null> {
  const result = await chatRequest<unknown>('/chat/models')
  if (result.ret !== 0 || !Array.isArray(result.data)) return null
  const models = result.data.filter(isModelRecord)
  if (!models.length) return null
  writeModels(models)
  return models
}

export const enabledModels = (models: ChatModel[]) => models.filter((model) => !model.disabled)

/** First enabled default, else first enabled, else an empty record. */
export function pickDefaultModel(models: ChatModel[]): MaybeModel {
  const enabled = enabledModels(models)
  return enabled.find((model) => model.default) ?? enabled[0] ?? {}
}
