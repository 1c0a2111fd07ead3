// A page's flag that turns true once the boot has decided who the user is.
import { ref, type Ref } from 'vue'
import { useMainStore } from '../store'

export function useUserReady(onReady?: () => void): Ref<boolean> {
  const ready = ref(false)
  void useMainStore()
    .waitUserInfo()
    .then(() => {
      ready.value = true
      onReady?.()
    })
  return ready
}
