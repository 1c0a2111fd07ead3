// What the session settings page does, shared by its wide and narrow forms:
// rename, web search, delete, and the way back to the session. The server's
// twin follows a rename or delete without being waited for: the local
// change is what the user sees, and a failed server call changes nothing.
import { ref } from 'vue'
import { useRouter } from 'vue-router'
import { atLeast } from '@/core/screen/breakpoints'
import { useConfirm } from '@/core/ui/confirm'
import { showToast } from '@/core/ui/toast'
import { useChatStore } from '@/chat/store'
import { deleteServerSession, renameServerSession } from '@/chat/store/service'

export function useChatEdit() {
  const chat = useChatStore()
  const router = useRouter()
  const { showConfirm } = useConfirm()
  const busy = ref(false)

  /** Back in history when that is the session, else straight to it. */
  async function returnToSession(chatId: number): Promise<void> {
    const target = router.resolve({ name: 'chat', params: { uuid: String(chatId) } })
    const back = (router.options.history.state as { back?: unknown }).back
    if (back === target.fullPath) router.back()
    else await router.replace(target)
  }

  /** Saves a new title; true when the title now stands (also when unchanged). */
  async function saveTitle(input: string): Promise<boolean> {
    if (busy.value) return false
    const session = { ...chat.currentChat }
    if (!session.id) return false
    const title = input.trim()
    const wide = atLeast('md')
    if (title === session.title) {
      if (wide) await returnToSession(session.id)
      return true
    }
    if (!title) {
      showToast('请输入标题')
      return false
    }
    busy.value = true
    let saved: number | undefined
    try {
      saved = await chat.changeChat({ id: session.id, title })
    } finally {
      busy.value = false
    }
    if (!saved) return false
    showToast('修改标题成功')
    if (session.session_id) void renameServerSession(session.session_id, title)
    if (wide) await returnToSession(session.id)
    return true
  }

  /** Turns web search on or off, when the session's model allows it. */
  async function setSearch(on: boolean): Promise<void> {
    const model = chat.currentModel
    const session = chat.currentChat
    if (!session.id) return
    if (model.disabled) return void showToast('当前模型已不可用，请切换模型操作')
    if (!model.search) return void showToast(`当前会话模型 ${model.name ?? ''} 不支持联网搜索`)
    const saved = await chat.changeChat({ id: session.id, search: on })
    if (saved) showToast(on ? '已开启联网搜索，将为你实时检索网络信息' : '已关闭联网搜索，极大的提高了回答速度')
  }

  async function deleteSession(): Promise<void> {
    const session = { ...chat.currentChat }
    if (!session.id || busy.value) return
    busy.value = true
    let deleted: true | undefined
    try {
      deleted = await chat.deleteChat(session.id)
    } finally {
      busy.value = false
    }
    if (!deleted) return
    showToast('删除成功')
    if ((router.options.history.state as { back?: unknown }).back) router.back()
    else await router.replace({ name: 'home' })
    if (session.session_id) void deleteServerSession(session.session_id)
  }

  function askDelete(): void {
    showConfirm({
      title: '确定删除？',
      message: '删除后会话记录将不可找回！',
      type: 'warning',
      onConfirm: () => void deleteSession(),
    })
  }

  return { busy, saveTitle, setSearch, askDelete, returnToSession }
}
