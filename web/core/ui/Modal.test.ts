import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { mount } from '@vue/test-utils'
import { createPinia, setActivePinia, type Pinia } from 'pinia'
import { defineComponent, h, nextTick, ref } from 'vue'
import { useModalStore } from '@/core/stores/modal'
import Modal from './Modal.vue'

let pinia: Pinia

/** A parent that binds `show` both ways, as pages do. */
function mountModal(props: Record<string, unknown> = {}, initiallyShown = false) {
  const show = ref(initiallyShown)
  const events: string[] = []
  const wrapper = mount(
    defineComponent({
      setup: () => () =>
        h(
          Modal,
          {
            ...props,
            show: show.value,
            'onUpdate:show': (value: boolean) => (show.value = value),
            onOpen: () => events.push('open'),
            onOpened: () => events.push('opened'),
            onClose: () => events.push('close'),
            onTapContent: () => events.push('tap-content'),
          },
          { default: () => h('p', { class: 'body' }, '内容') },
        ),
    }),
    { global: { plugins: [pinia] }, attachTo: document.body },
  )
  return { wrapper, show, events }
}

const layer = () => document.querySelector<HTMLElement>('.tv-modal')
const content = () => document.querySelector<HTMLElement>('.tv-modal__content')

beforeEach(() => {
  vi.useFakeTimers()
  document.body.innerHTML = ''
  pinia = createPinia()
  setActivePinia(pinia)
})
afterEach(() => vi.useRealTimers())

describe('Modal', () => {
  it('registers when shown, stacks by entry id, and animates in after 100 ms', async () => {
    const modal = useModalStore()
    modal.showModal(() => {})
    const { show, events } = mountModal()
    expect(layer()).toBeNull()

    show.value = true
    await nextTick()
    expect(modal.modalOpened.map((e) => e.id)).toEqual([1, 2])
    expect(layer()?.style.zIndex).toBe('2002')
    expect(events).toEqual(['open'])
    expect(content()?.classList.contains('is-in')).toBe(false)

    vi.advanceTimersByTime(100)
    await nextTick()
    expect(events).toEqual(['open', 'opened'])
    expect(content()?.classList.contains('is-in')).toBe(true)
  })

  it.each([
    ['scale', 150],
    ['right', 300],
  ])('with animation %s the layer goes %i ms after closing', async (animation, leave) => {
    const { show, events } = mountModal({ animation }, true)
    await nextTick()
    vi.advanceTimersByTime(100)
    show.value = false
    await nextTick()
    expect(useModalStore().modalOpened).toEqual([])
    expect(events).toEqual(['open', 'opened', 'close'])
    vi.advanceTimersByTime(leave - 1)
    await nextTick()
    expect(layer()).not.toBeNull()
    vi.advanceTimersByTime(1)
    await nextTick()
    expect(layer()).toBeNull()
  })

  it('closes when the stack hides it (back navigation, layout switch)', async () => {
    const { show } = mountModal({}, true)
    await nextTick()
    useModalStore().clear()
    await nextTick()
    expect(show.value).toBe(false)
  })

  it('registers whether back navigation closes it', async () => {
    mountModal({ closeOnBackButton: false }, true)
    await nextTick()
    expect(useModalStore().modalOpened[0].closeOnBackButton).toBe(false)
  })

  it('a mask click closes only with closeOnClickMask; content clicks never reach the mask', async () => {
    const quiet = mountModal({}, true)
    await nextTick()
    layer()!.click()
    expect(quiet.show.value).toBe(true)
    content()!.click()
    expect(quiet.events).toContain('tap-content')
    quiet.wrapper.unmount()
    document.body.innerHTML = ''

    const closing = mountModal({ closeOnClickMask: true }, true)
    await nextTick()
    content()!.click()
    expect(closing.show.value).toBe(true)
    layer()!.click()
    expect(closing.show.value).toBe(false)
  })

  it('the close button closes a closeable dialog', async () => {
    const { show } = mountModal({ closeable: true }, true)
    await nextTick()
    document.querySelector<HTMLElement>('.tv-modal__close')!.click()
    expect(show.value).toBe(false)
  })

  it('unmounting removes its entry', async () => {
    const { wrapper } = mountModal({}, true)
    await nextTick()
    expect(useModalStore().modalOpened).toHaveLength(1)
    wrapper.unmount()
    expect(useModalStore().modalOpened).toEqual([])
  })
})
