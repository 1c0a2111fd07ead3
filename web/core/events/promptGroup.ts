// The prompt generator dialog has its own back channel, distinct from the
// result panels' one although both go by the same name in their modules.
import type { EventBusKey } from '@vueuse/core'

/** Back inside the prompt generator dialog. */
export const backCustomEventKey: EventBusKey<void> = Symbol('backPromptGroupCustomEvent')
