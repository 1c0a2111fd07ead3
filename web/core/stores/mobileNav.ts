// Store "mobile-nav": what the narrow header shows. Every completed navigation
// resets it from the route's meta; pages may change it afterwards.
import { defineStore } from 'pinia'
import { markRaw, ref, shallowRef, type Component } from 'vue'

export const defaultDocumentTitle = 'Tinuvo'

export const useMobileNavStore = defineStore('mobile-nav', () => {
  /** Centred header title. */
  const title = ref(defaultDocumentTitle)
  /** Header slot components; none leaves the slot empty. */
  const left = shallowRef<Component | undefined>()
  const right = shallowRef<Component | undefined>()
  /** Header drawn on primary-50 without a border. */
  const transparent = ref(false)

  /** Sets the header title and the document title (which falls back to the product name). */
  function setTitle(text?: string): void {
    title.value = text ?? ''
    document.title = text || defaultDocumentTitle
  }

  function setLeft(component?: Component): void {
    left.value = component ? markRaw(component) : undefined
  }

  function setRight(component?: Component): void {
    right.value = component ? markRaw(component) : undefined
  }

  function setTransparent(value?: unknown): void {
    transparent.value = Boolean(value)
  }

  return { title, left, right, transparent, setTitle, setLeft, setRight, setTransparent }
})
