import { describe, expect, it, vi } from 'vitest'
import { modelAfterPreset, promptForChoice, titleForChoice, examplesOf } from './choice'

vi.mock('@/chat/store', () => import('@/chat/pages/testing/fakeChat'))

const models = {
  1: { id: 1, defaultPrompt: '默认模型提示' },
  3: { id: 3, defaultPrompt: '' },
  2: { id: 2, disabled: 1 },
}

describe('modelAfterPreset', () => {
  it.each([
    ['own model offered', { model_id: 3 }, 7, true, { modelId: 3, fromPreset: true }],
    ['own model as text', { model_id: '3' }, 7, false, { modelId: 3, fromPreset: true }],
    ['own model withdrawn, hand pick kept', { model_id: 2 }, 7, true, { modelId: 7, fromPreset: false }],
    ['own model withdrawn, no hand pick: default', { model_id: 2 }, 7, false, { modelId: 1, fromPreset: false }],
    ['unknown model: default', { model_id: 99 }, 3, false, { modelId: 1, fromPreset: false }],
    ['no model, hand pick kept', {}, 3, true, { modelId: 3, fromPreset: false }],
  ])('%s', (_case, preset, modelId, pickedByHand, expected) => {
    expect(modelAfterPreset(preset, models, { modelId, pickedByHand, defaultId: 1 })).toEqual(expected)
  })
})

describe('prompt and title of a choice', () => {
  const systemDefault = { title: '系统默认', prompt: '系统提示' }
  it.each([
    ['system default on a model with its own prompt', systemDefault, models[1], '默认模型提示'],
    ['system default on a model without one', systemDefault, models[3], '你是大型语言模型，请使用markdown格式回答，并且尽可能简洁。'],
    ['a preset keeps its own prompt', { preset_id: 5, title: '翻译', prompt: '你是翻译' }, models[1], '你是翻译'],
    ['a preset titled like the default is still a preset', { preset_id: 6, title: '系统默认', prompt: 'x' }, models[1], 'x'],
  ])('prompt: %s', (_case, preset, model, prompt) => {
    expect(promptForChoice(preset, model)).toBe(prompt)
  })

  it.each([
    [{ title: '系统默认' }, '开始聊天吧！'],
    [{ preset_id: 5, title: '  ' }, '开始聊天吧！'],
    [{ preset_id: 5, title: '翻译官' }, '翻译官'],
    [undefined, '开始聊天吧！'],
  ])('title of %j is %s', (preset, title) => {
    expect(titleForChoice(preset)).toBe(title)
  })

  it('passes only real example questions on', () => {
    expect(examplesOf({ examples: ['a', '', 3, ' b '] })).toEqual(['a', ' b '])
    expect(examplesOf({ examples: 'a' })).toEqual([])
  })
})
