// Components loaded on first use. For the first 200 ms of loading nothing
// shows, so a fast load does not flash a placeholder.
import { defineAsyncComponent, markRaw, type Component } from 'vue'
import LoadingDots from './LoadingDots.vue'

export function lazyComponent(
  loader: () => Promise<Component | { default: Component }>,
  loadingComponent: Component = LoadingDots,
): Component {
  return markRaw(defineAsyncComponent({ loader, delay: 200, loadingComponent }))
}
