// The page tests run against the stand-in store; it is only worth anything
// while it offers what the real store offers under the same names.
import { describe, expect, it } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import * as real from '@/chat/store'
import * as fake from './fakeChat'

const kindOf = (value: unknown) => (typeof value === 'function' ? 'action' : 'state or getter')

describe('the stand-in chat store', () => {
  it('has every member under the real store\'s name and kind', () => {
    setActivePinia(createPinia())
    const realStore = real.useChatStore() as unknown as Record<string, unknown>
    setActivePinia(createPinia())
    const fakeStore = fake.useChatStore() as unknown as Record<string, unknown>
    const members = Object.keys(fakeStore).filter((key) => !key.startsWith('$') && !key.startsWith('_'))
    expect(members).toContain('addChat')
    for (const key of members) {
      expect(realStore, key).toHaveProperty(key)
      expect(kindOf(fakeStore[key]), key).toBe(kindOf(realStore[key]))
    }
  })

  it('uses the real constants', () => {
    expect(fake.GREETING_TITLE).toBe(real.GREETING_TITLE)
    expect(fake.DEFAULT_SYSTEM_PROMPT).toBe(real.DEFAULT_SYSTEM_PROMPT)
  })
})
