// Loads the render engine on first use, once, in its own chunk so the entry
// script stays small.
export type RenderEngine = typeof import('./engine')

let loading: Promise<RenderEngine> | null = null
let loaded: RenderEngine | null = null

export function loadRenderEngine(): Promise<RenderEngine> {
  loading ??= Promise.all([import('./engine'), import('./styles')]).then(
    ([engine]) => (loaded = engine),
    (error: unknown) => {
      loading = null // let the next answer try again
      throw error
    },
  )
  return loading
}

/** The engine when it has already loaded, so a render need not wait a tick. */
export function loadedRenderEngine(): RenderEngine | null {
  return loaded
}
