// The session's web-search switch, from the input box on wide screens and
// the narrow header's globe.
import { computed } from 'vue'
import { showToast } from '@/core/ui/toast'
import { useChatStore } from '@/chat/store'

export function webSearch() {
  const chat = useChatStore()

  const unavailable = computed(() => Boolean(chat.currentModel.disabled) || !chat.currentModel.search)
  const on = computed(() => Boolean(chat.currentChat.search))
  const hint = computed(() =>
    unavailable.value ? '当前模型不支持联网搜索' : `点击${on.value ? '关闭' : '开启'}联网搜索`,
  )

  async function toggle(): Promise<void> {
    const model = chat.currentModel
    if (model.disabled) return void showToast('当前模型已不可用，请切换模型操作')
    if (!model.search) return void showToast(`当前会话模型 ${model.name ?? ''} 不支持联网搜索`)
    const session = chat.currentChat
    if (!session.id) return
    const search = !session.search
    if ((await chat.changeChat({ id: session.id, search })) === undefined) return
    showToast(search ? '已开启联网搜索，将为你实时检索网络信息' : '已关闭联网搜索，极大的提高了回答速度')
  }

  return { unavailable, on, hint, toggle }
}
