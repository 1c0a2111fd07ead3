import { describe, expect, it, vi } from 'vitest'
import { handleDeepLink, sharedPresetId } from './link'

describe('deep links', () => {
  it.each([
    ['tinuvo://share-prompt?prompt_id=7', 7],
    ['tinuvo://share-prompt?a=1&prompt_id=12', 12],
    ['tinuvo://share-prompt?prompt_id=0', null],
    ['tinuvo://share-prompt?prompt_id=-3', null],
    ['tinuvo://share-prompt?prompt_id=abc', null],
    ['tinuvo://share-prompt?', null],
    ['tinuvo://share-prompt/?prompt_id=7', null],
    ['https://example.com/?prompt_id=7', null],
  ])('%s gives preset %s', (url, id) => {
    expect(sharedPresetId(url)).toBe(id)
  })

  it('starts a chat from a shared preset and ignores anything else', () => {
    const share = vi.fn()
    handleDeepLink('tinuvo://share-prompt?prompt_id=7', share)
    handleDeepLink('tinuvo://invitation/x', share)
    handleDeepLink(42, share)
    expect(share.mock.calls).toEqual([[7]])
  })
})
