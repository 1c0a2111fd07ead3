import { describe, expect, it } from 'vitest'
import { nextTick, ref } from 'vue'
import { latchOnce } from './latchOnce'

describe('latchOnce', () => {
  it('turns true with its source and stays true', async () => {
    const source = ref(false)
    const latched = latchOnce(source)
    expect(latched.value).toBe(false)
    source.value = true
    await nextTick()
    expect(latched.value).toBe(true)
    source.value = false
    await nextTick()
    expect(latched.value).toBe(true)
  })

  it('is true at once when the source already is', () => {
    expect(latchOnce(() => true).value).toBe(true)
  })
})
