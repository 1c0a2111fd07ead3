// Store "modal": the stack of open dialogs. A back navigation closes the top
// dialog that asks for it instead of leaving the page (see the router), and a
// layout switch clears the whole stack.
import { defineStore } from 'pinia'
import { ref } from 'vue'

export interface ModalEntry {
  id: number
  closeOnBackButton: boolean
  /** Removes this entry and tells its dialog to close. */
  hide: () => void
}

export const useModalStore = defineStore('modal', () => {
  /** Open dialogs, oldest first. */
  const modalOpened = ref<ModalEntry[]>([])

  function removeEntry(id: number): boolean {
    const index = modalOpened.value.findIndex((entry) => entry.id === id)
    if (index < 0) return false
    modalOpened.value.splice(index, 1)
    return true
  }

  /**
   * Registers a dialog. Ids grow from the last entry's, so they never repeat
   * while the stack is non-empty; a dialog's stacking order comes from it.
   */
  function showModal(onHide: () => void, closeOnBackButton = true): number {
    const last = modalOpened.value[modalOpened.value.length - 1]
    const id = last ? last.id + 1 : 1
    modalOpened.value.push({
      id,
      closeOnBackButton,
      hide: () => {
        removeEntry(id)
        onHide()
      },
    })
    return id
  }

  /** Removes an entry without calling anything: the dialog closed itself. */
  function hideModal(id: number): void {
    removeEntry(id)
  }

  /** Closes every dialog, in stack order. */
  function clear(): void {
    for (const entry of [...modalOpened.value]) entry.hide()
  }

  /** The top dialog that closes on back navigation, if any. */
  function topBackClosable(): ModalEntry | undefined {
    return [...modalOpened.value].reverse().find((entry) => entry.closeOnBackButton)
  }

  return { modalOpened, showModal, hideModal, clear, topBackClosable }
})
