import { beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import type { Router } from 'vue-router'
import { createTestRouter } from '@/core/testing/router'
import { setWindowWidth } from '@/core/testing/viewport'
import { chatMocks, useChatStore, session } from '@/chat/pages/testing/fakeChat'
import { useTourStore } from './store'
import { tourButtonText } from './steps'

vi.mock('@/chat/store', () => import('@/chat/pages/testing/fakeChat'))

let router: Router

async function startTour(width: number, path = '/') {
  setWindowWidth(width)
  router = await createTestRouter(path)
  const tour = useTourStore()
  tour.start()
  await vi.waitFor(() => expect(router.currentRoute.value.name).toBe('home'))
  return tour
}

async function nextUntil(tour: ReturnType<typeof useTourStore>, step: number) {
  while (tour.index < step) await tour.next()
}

beforeEach(() => {
  setActivePinia(createPinia())
  localStorage.clear()
})

describe('guided tour', () => {
  it('does not start for a user who finished it', async () => {
    localStorage.setItem('beginner-guide', '1')
    setWindowWidth(1024)
    router = await createTestRouter('/')
    const tour = useTourStore()
    tour.start()
    expect(tour.show).toBe(false)
  })

  it('walks the six steps over the pages of each and ends at home, marked done', async () => {
    const chat = useChatStore()
    chat.list = [session(7), session(3)]
    const tour = await startTour(1024)
    const pages: unknown[] = []
    const labels: string[] = []
    for (;;) {
      pages.push(router.currentRoute.value.name)
      labels.push(tourButtonText(tour.index, tour.total))
      if (!tour.show || tour.index === tour.total) break
      await tour.next()
    }
    expect(pages).toEqual(['home', 'chatNew', 'chatNew', 'chatNew', 'chat', 'chat'])
    expect(labels[0]).toBe('下一步（1/6）')
    expect(labels[5]).toBe('完成')
    expect(String(router.currentRoute.value.params.uuid)).toBe('7')
    expect(chat.currentChatId).toBe(7)

    await tour.next()
    expect(tour.show).toBe(false)
    expect(localStorage.getItem('beginner-guide')).toBe('1')
    expect(chat.currentChatId).toBe(0)
    expect(router.currentRoute.value.name).toBe('home')
  })

  it('opens the first new-user preset at step 5 when the user has no sessions', async () => {
    const chat = useChatStore()
    chatMocks().initNewerChatList.mockImplementation(async () => {
      chat.newerChatList = [{ preset_id: 42, title: '翻译官', model_id: 1 }, { preset_id: 43 }]
    })
    const tour = await startTour(1024)
    await nextUntil(tour, 5)
    expect(router.currentRoute.value.name).toBe('chat')
    expect(String(router.currentRoute.value.params.uuid)).toBe('42')
    expect(router.currentRoute.value.query.presetId).toBe('42')
    expect(chat.currentChatId).toBe(42)
    expect(chat.currentChat.title).toBe('翻译官')
  })

  it('stays put at step 5 when there is nothing at all to open', async () => {
    const tour = await startTour(1024)
    await nextUntil(tour, 5)
    expect(tour.show).toBe(true)
    expect(router.currentRoute.value.name).toBe('chatNew')
  })

  it('skipping from any step ends it for good and goes home', async () => {
    const tour = await startTour(500)
    await nextUntil(tour, 3)
    await tour.finish()
    expect(tour.show).toBe(false)
    expect(localStorage.getItem('beginner-guide')).toBe('1')
    expect(router.currentRoute.value.name).toBe('home')
    tour.start()
    expect(tour.show).toBe(false)
  })

  it('clears the chat page records the tour greeting left behind', async () => {
    const tour = await startTour(1024)
    const page = (await import('pinia')).defineStore('chat-content', { state: () => ({ contentList: [{ id: -1 }] }) })()
    await tour.finish()
    expect(page.contentList).toEqual([])
  })

  it('a first-time user arriving on another page is brought to the start page', async () => {
    setWindowWidth(500)
    router = await createTestRouter('/painting')
    useTourStore().start()
    await vi.waitFor(() => expect(router.currentRoute.value.name).toBe('home'))
  })
})

describe('navigation hold', () => {
  it.each([
    // width, step, target, allowed
    [1024, 1, '/chat/new', true],
    [1024, 1, '/painting', false],
    [500, 1, '/chat/new', false],
    [1024, 3, '/', false],
    [1024, 3, '/chat/new', true],
  ])('at %ipx, step %i, %s allowed: %s', async (width, step, target, allowed) => {
    const chat = useChatStore()
    chat.list = [session(5)]
    const tour = await startTour(width)
    tour.index = step
    if (step > 1) await router.replace('/chat/new')
    const before = router.currentRoute.value.fullPath
    await router.push(target)
    expect(router.currentRoute.value.fullPath).toBe(allowed ? target : before)
  })

  it('steps 5 and 6 hold the user on the chat page', async () => {
    const chat = useChatStore()
    chat.list = [session(5)]
    const tour = await startTour(1024)
    await nextUntil(tour, 6)
    await router.push('/chat/new')
    await router.push('/')
    expect(router.currentRoute.value.fullPath).toBe('/chat/5')
  })

  it('lets every page through once the tour is over', async () => {
    const tour = await startTour(1024)
    await tour.finish()
    await router.push('/painting')
    expect(router.currentRoute.value.name).toBe('painting')
  })
})
