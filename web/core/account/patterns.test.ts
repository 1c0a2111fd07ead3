import { describe, expect, it } from 'vitest'
import { emailPattern, phonePattern } from './patterns'

describe('phonePattern', () => {
  it.each([
    ['13800138000', true],
    ['19912345678', true],
    ['12800138000', false], // second digit 2
    ['10800138000', false],
    ['23800138000', false], // first digit not 1
    ['1380013800', false], // 10 digits
    ['138001380001', false], // 12 digits
    ['1380013800a', false],
    [' 13800138000', false],
    ['', false],
  ])('%s → %s', (text, ok) => {
    expect(phonePattern.test(text)).toBe(ok)
  })
})

describe('emailPattern', () => {
  it.each([
    ['user@example.com', true],
    ['first.last+tag_1%x-y@mail.example.co', true],
    ['a@b.cn', true],
    ['user@example.c', false], // one-letter top level
    ['user@example.c0m', false],
    ['userexample.com', false],
    ['@example.com', false],
    ['user@@example.com', false],
    ['us er@example.com', false],
    ['user@exa mple.com', false],
    ['用户@example.com', false],
    ['', false],
  ])('%s → %s', (text, ok) => {
    expect(emailPattern.test(text)).toBe(ok)
  })
})
