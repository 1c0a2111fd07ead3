// What the rest of the app uses from answer rendering. Nothing here pulls in
// the render engine itself; it loads on first use (see loader.ts).
export { default as MDText } from './MDText.vue'
export { loadRenderEngine, loadedRenderEngine, type RenderEngine } from './loader'
export { safeExternalUrl } from './safeUrl'
export type { AnswerOptions } from './render'
