// Rules of the new-session page's choices: which model a preset brings, what
// the prompt box is filled with, and the title the new session gets.
import { DEFAULT_SYSTEM_PROMPT, GREETING_TITLE } from '@/chat/store'

export interface PresetChoice {
  preset_id?: number | string
  title?: string
  model_id?: number | string
  prompt?: string
  examples?: unknown
}

interface ModelLike {
  id?: number
  disabled?: number | boolean
  defaultPrompt?: string
}

export const SYSTEM_DEFAULT_TITLE = '系统默认'

/** The first recommended entry stands for "no preset": the model's own prompt. */
export function isSystemDefault(preset: PresetChoice | undefined): boolean {
  return !!preset && preset.preset_id === undefined && preset.title === SYSTEM_DEFAULT_TITLE
}

/**
 * The model after choosing `preset`: its own model when that is still
 * offered; otherwise the model the user picked by hand, else the default.
 */
export function modelAfterPreset(
  preset: PresetChoice,
  models: Record<number, ModelLike | undefined>,
  current: { modelId: number | undefined; pickedByHand: boolean; defaultId: number | undefined },
): { modelId: number | undefined; fromPreset: boolean } {
  const own = preset.model_id === undefined || preset.model_id === '' ? undefined : models[Number(preset.model_id)]
  if (own?.id !== undefined && !own.disabled) return { modelId: own.id, fromPreset: true }
  return { modelId: current.pickedByHand ? current.modelId : current.defaultId, fromPreset: false }
}

/** What the prompt box holds for a choice. */
export function promptForChoice(preset: PresetChoice | undefined, model: ModelLike | undefined): string {
  if (!preset || isSystemDefault(preset)) return model?.defaultPrompt || DEFAULT_SYSTEM_PROMPT
  return preset.prompt ?? ''
}

/** The new session's title: the preset's, else the greeting title. */
export function titleForChoice(preset: PresetChoice | undefined): string {
  if (!preset || isSystemDefault(preset)) return GREETING_TITLE
  return preset.title?.trim() || GREETING_TITLE
}

export function examplesOf(preset: PresetChoice | undefined): string[] {
  const examples = preset?.examples
  return Array.isArray(examples) ? examples.filter((q): q is string => typeof q === 'string' && q.trim() !== '') : []
}
