// Choosing and uploading a new avatar. The picture goes to the content
// service's image upload; its address is then saved as the avatar.
import { ref } from 'vue'
import { getShell } from '@/core/shell'
import { showToast } from '@/core/ui/toast'
import { uploadImage } from '../api'
import { saveProfileField } from './useProfileField'

export const AVATAR_EXTENSIONS = ['png', 'jpeg', 'jpg'] as const
const MIME_BY_EXTENSION: Record<string, string> = { png: 'image/png', jpeg: 'image/jpeg', jpg: 'image/jpeg' }

export function extensionOf(name: string): string {
  const base = name.split(/[\\/]/).pop() ?? ''
  const dot = base.lastIndexOf('.')
  return dot > 0 ? base.slice(dot + 1).toLowerCase() : ''
}

export function useAvatarUpload() {
  const uploading = ref(false)

  /** Checks, uploads and saves one picture; true when the avatar changed. */
  async function uploadAvatar(file: Blob, fileName: string): Promise<boolean> {
    if (uploading.value) {
      showToast('正在上传中，请稍后再试')
      return false
    }
    const extension = extensionOf(fileName)
    if (!(AVATAR_EXTENSIONS as readonly string[]).includes(extension)) {
      showToast(`不支持的文件格式${extension ? `.${extension}` : ''}`)
      return false
    }
    uploading.value = true
    try {
      const result = await uploadImage(file, fileName, 'avatar')
      const url = result.ret === 0 ? result.data?.img_url : undefined
      if (!url) {
        showToast(result.msg || '上传失败')
        return false
      }
      return await saveProfileField('avatar', url)
    } finally {
      uploading.value = false
    }
  }

  /** The desktop's own file dialog, starting in the pictures folder. */
  async function chooseAndUpload(): Promise<boolean> {
    if (uploading.value) {
      showToast('正在上传中，请稍后再试')
      return false
    }
    let picked: { bytes: Uint8Array; name: string } | null
    try {
      picked = await pickPicture()
    } catch {
      showToast('出错了')
      return false
    }
    if (!picked) return false
    const type = MIME_BY_EXTENSION[extensionOf(picked.name)] ?? `image/${extensionOf(picked.name)}`
    return uploadAvatar(new Blob([picked.bytes as BlobPart], { type }), picked.name)
  }

  return { uploading, uploadAvatar, chooseAndUpload }
}

async function pickPicture(): Promise<{ bytes: Uint8Array; name: string } | null> {
  const shell = await getShell()
  const chosen = await shell.openDialog({
    title: '选择头像文件',
    filters: [{ name: 'Image', extensions: [...AVATAR_EXTENSIONS] }],
    defaultPath: await shell.pictureDir(),
    multiple: false,
  })
  const path = Array.isArray(chosen) ? chosen[0] : chosen
  if (!path) return null
  return { bytes: await shell.readFile(path), name: await shell.basename(path) }
}
