import { describe, expect, it } from 'vitest'
import { stringifyQuery, withQuery, type QueryParams } from './query'

describe('stringifyQuery', () => {
  it.each<[string, QueryParams, string]>([
    ['numbers and booleans as text', { p: 1, ps: 20, all: true, off: false }, 'p=1&ps=20&all=true&off=false'],
    ['undefined skipped, null sent alone', { a: undefined, b: null, c: 'x' }, 'b&c=x'],
    ['arrays repeat the key', { id: [1, 2, null, undefined, 3] }, 'id=1&id=2&id&id=3'],
    ['plus escaped, space as plus', { q: 'a+b c' }, 'q=a%2Bb+c'],
    ['hash and ampersand escaped', { q: '#1&2' }, 'q=%231%262'],
    ['equals escaped in keys only', { 'a=b': 'c=d' }, 'a%3Db=c=d'],
    ['reserved characters kept', { u: 'http://x/y?z=1,2;@$' }, 'u=http://x/y?z=1,2;@$'],
    ['brackets, braces, pipe, caret, backtick kept', { 'k[]': '{a|b}^`' }, 'k[]={a|b}^`'],
    ['other characters percent-encoded as UTF-8', { 名: '中 "%' }, '%E5%90%8D=%E4%B8%AD+%22%25'],
    ['a lone surrogate becomes a replacement character', { q: 'a\uD800' }, 'q=a%EF%BF%BD'],
    ['key order kept', { z: 1, a: 2, m: 3 }, 'z=1&a=2&m=3'],
    ['empty text still sent', { q: '' }, 'q='],
    ['records as JSON', { f: { a: 1 } }, 'f={%22a%22:1}'],
  ])('%s', (_name, params, expected) => {
    expect(stringifyQuery(params)).toBe(expected)
  })
})

describe('withQuery', () => {
  it('appends the query, or nothing when every value is absent', () => {
    expect(withQuery('/tinuvo/preset/', { p: 2, ps: 10 })).toBe('/tinuvo/preset/?p=2&ps=10')
    expect(withQuery('/tinuvo/preset/', { p: undefined })).toBe('/tinuvo/preset/')
  })
})
