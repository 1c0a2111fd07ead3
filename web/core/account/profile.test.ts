import { describe, expect, it, vi } from 'vitest'
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { getToken, setToken } from '@/core/service/token'
import { createTestRouter } from '@/core/testing/router'
import { useAvatarUpload } from './composables/useAvatarUpload'
import ProfilePage from './pages/Profile.vue'
import { useMainStore } from './store'
import { sendJson, toastTexts, useAccountTestEnv } from './testing'

vi.mock('@/chat/store', () => import('@/core/account/testing').then((m) => m.chatStoreModule()))

const env = useAccountTestEnv()
const byId = (wrapper: VueWrapper, id: string) => wrapper.get(`[data-testid="${id}"]`)
const PNG = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 1, 2, 3])

function signedInUser() {
  setToken('tok-7')
  useMainStore().setUserInfo({ uid: 7, nickname: '小明', avatar: '' })
}

async function mountProfile() {
  const router = await createTestRouter('/user/support')
  const wrapper = mount(ProfilePage, { attachTo: document.body, global: { plugins: [env.pinia, router] } })
  await flushPromises()
  return wrapper as VueWrapper
}

function serveUpdate(answer: (query: URLSearchParams) => unknown) {
  env.server.route('/account/update', (req, res) =>
    sendJson(res, answer(new URLSearchParams((req.url ?? '').split('?')[1] ?? ''))),
  )
}

describe('profile page', () => {
  it('waits for the user, then starts the nickname field with the nickname', async () => {
    setToken('tok-7')
    const wrapper = await mountProfile()
    expect(wrapper.find('[data-testid="page-spinner"]').exists()).toBe(true)
    useMainStore().setUserInfo({ uid: 7, nickname: '小明' })
    await flushPromises()
    expect(wrapper.find('[data-testid="page-spinner"]').exists()).toBe(false)
    expect((byId(wrapper, 'profile-nickname').element as HTMLInputElement).value).toBe('小明')
    expect(wrapper.text()).toContain('会员ID:7')
  })

  it('saves the trimmed nickname in the query and takes a new token', async () => {
    signedInUser()
    serveUpdate((query) => ({ uid: 7, nickname: query.get('nickname'), access_token: 'tok-8' }))
    const wrapper = await mountProfile()
    await byId(wrapper, 'profile-nickname').setValue('  新 名字+1 ')
    await byId(wrapper, 'profile-save').trigger('submit')
    await vi.waitFor(() => expect(toastTexts()).toEqual(['更新用户资料成功']))
    const [request] = env.requests('/account/update')
    expect(request.query.get('nickname')).toBe('新 名字+1')
    expect(request.body).toBe('')
    expect(useMainStore().userInfo.nickname).toBe('新 名字+1')
    expect(getToken()).toBe('tok-8')
  })

  it.each([
    ['a refusal', { ret: 40020, msg: '昵称过长' }, '昵称过长'],
    ['an empty answer', {}, '更新用户资料失败'],
  ])('keeps the old nickname after %s', async (_name, answer, toast) => {
    signedInUser()
    serveUpdate(() => answer)
    const wrapper = await mountProfile()
    await byId(wrapper, 'profile-nickname').setValue('新名字')
    await byId(wrapper, 'profile-save').trigger('submit')
    await vi.waitFor(() => expect(toastTexts()).toEqual([toast]))
    expect(useMainStore().userInfo.nickname).toBe('小明')
    expect(getToken()).toBe('tok-7')
  })

  it('uploads a chosen picture as "avatar" and saves its address', async () => {
    signedInUser()
    env.server.route('/base/imgupload', (_q, res) => sendJson(res, { img_url: 'http://s.example/objects/avatar/a.png' }))
    serveUpdate((query) => ({ uid: 7, avatar: query.get('avatar') }))
    const wrapper = await mountProfile()
    const input = byId(wrapper, 'profile-avatar-input').element as HTMLInputElement
    Object.defineProperty(input, 'files', { value: [new File([PNG], 'me.png', { type: 'image/png' })] })
    await byId(wrapper, 'profile-avatar-input').trigger('change')
    await vi.waitFor(() => expect(useMainStore().userInfo.avatar).toBe('http://s.example/objects/avatar/a.png'))
    const [upload] = env.requests('/base/imgupload')
    expect(upload.headers['content-type']).toMatch(/^multipart\/form-data/)
    expect(upload.body).toMatch(/name="category"\r\n\r\navatar/)
    expect(upload.body).toContain('filename="me.png"')
    expect(env.requests('/account/update')[0].query.get('avatar')).toBe('http://s.example/objects/avatar/a.png')
    expect(wrapper.find('[data-testid="profile-avatar"] img').attributes('src')).toBe(
      'http://s.example/objects/avatar/a.png',
    )
  })

  it('opens the desktop dialog for pictures and uploads the chosen file', async () => {
    signedInUser()
    env.shell.files.set('/home/user/Pictures/me.jpg', PNG)
    const openDialog = vi.spyOn(env.shell, 'openDialog').mockResolvedValue('/home/user/Pictures/me.jpg')
    env.server.route('/base/imgupload', (_q, res) => sendJson(res, { img_url: 'http://s.example/b.jpg' }))
    serveUpdate(() => ({ uid: 7 }))
    const wrapper = await mountProfile()
    await wrapper.get('.tv-profile__avatar button').trigger('click')
    await vi.waitFor(() => expect(useMainStore().userInfo.avatar).toBe('http://s.example/b.jpg'))
    expect(openDialog).toHaveBeenCalledWith(
      expect.objectContaining({
        title: '选择头像文件',
        filters: [{ name: 'Image', extensions: ['png', 'jpeg', 'jpg'] }],
        defaultPath: '/home/user/Pictures/',
      }),
    )
    expect(env.requests('/base/imgupload')[0].body).toContain('Content-Type: image/jpeg')
  })
})

describe('avatar upload', () => {
  it.each([
    ['an unsupported format', 'me.gif', null, '不支持的文件格式.gif'],
    ['a refused upload', 'me.png', { ret: 41500, msg: '图片不能超过 5MB' }, '图片不能超过 5MB'],
    ['an upload without an address', 'me.png', {}, '上传失败'],
  ])('reports %s and keeps the avatar', async (_name, fileName, answer, toast) => {
    signedInUser()
    env.server.route('/base/imgupload', (_q, res) => sendJson(res, answer))
    const { uploadAvatar } = useAvatarUpload()
    expect(await uploadAvatar(new Blob([PNG]), fileName)).toBe(false)
    expect(toastTexts()).toEqual([toast])
    expect(env.requests('/account/update')).toHaveLength(0)
    expect(useMainStore().userInfo.avatar).toBe('')
  })

  it('refuses a second picture while one is uploading', async () => {
    signedInUser()
    const { uploadAvatar } = useAvatarUpload()
    const first = uploadAvatar(new Blob([PNG]), 'a.png')
    expect(await uploadAvatar(new Blob([PNG]), 'b.png')).toBe(false)
    expect(toastTexts()).toContain('正在上传中，请稍后再试')
    await first
  })
})
