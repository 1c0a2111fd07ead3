import { beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { useModalStore } from './modal'

describe('modal stack', () => {
  beforeEach(() => setActivePinia(createPinia()))

  it('gives each new entry the last id plus one, restarting at 1 only when empty', () => {
    const modal = useModalStore()
    const a = modal.showModal(() => {})
    const b = modal.showModal(() => {})
    const c = modal.showModal(() => {})
    expect([a, b, c]).toEqual([1, 2, 3])

    // Removing a middle entry does not free its id for reuse.
    modal.hideModal(b)
    expect(modal.showModal(() => {})).toBe(4)

    modal.hideModal(a)
    modal.hideModal(c)
    modal.hideModal(4)
    expect(modal.modalOpened).toEqual([])
    expect(modal.showModal(() => {})).toBe(1)
  })

  it('hide removes its own entry and then calls onHide; hideModal calls nothing', () => {
    const modal = useModalStore()
    const onHide = vi.fn(() => {
      // The entry is gone by the time the dialog hears about it.
      expect(modal.modalOpened.map((e) => e.id)).toEqual([2])
    })
    const quiet = vi.fn()
    modal.showModal(onHide)
    const second = modal.showModal(quiet)

    modal.modalOpened[0].hide()
    expect(onHide).toHaveBeenCalledTimes(1)

    modal.hideModal(second)
    expect(quiet).not.toHaveBeenCalled()
    expect(modal.modalOpened).toEqual([])
  })

  it('clear hides every entry in stack order, even when hiding opens another', () => {
    const modal = useModalStore()
    const order: number[] = []
    modal.showModal(() => order.push(1))
    modal.showModal(() => {
      order.push(2)
      // A dialog reacting to its close by registering a new one is not
      // closed by the same clear: the snapshot decides.
      modal.showModal(() => order.push(99))
    })
    modal.showModal(() => order.push(3), false)

    modal.clear()
    expect(order).toEqual([1, 2, 3])
    expect(modal.modalOpened.map((e) => e.id)).toEqual([4])
  })

  it('finds the top entry that closes on back navigation', () => {
    const modal = useModalStore()
    modal.showModal(() => {})
    const closable = modal.showModal(() => {})
    modal.showModal(() => {}, false)
    expect(modal.topBackClosable()?.id).toBe(closable)
  })
})
