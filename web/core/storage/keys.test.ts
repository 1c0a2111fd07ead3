import { beforeEach, describe, expect, it } from 'vitest'
import {
  readColorScheme,
  readJson,
  readLastDocumentDir,
  readLastSyncTime,
  readModels,
  readRequestHeader,
  readUncheckedWorks,
  readUserInfo,
  writeLastSyncTime,
  writeUserInfo,
  isNotNewUser,
  markNotNewUser,
  hasFirstSync,
  isBeginnerGuideDone,
  areTabbarDotsCleared,
} from './keys'

beforeEach(() => localStorage.clear())

describe('lenient JSON reading', () => {
  it.each([
    ['absent', null],
    ['unparsable', '{not json'],
    ['zero', '0'],
    ['empty text', '""'],
    ['null', 'null'],
    ['false', 'false'],
  ])('treats a %s value as absent', (_case, stored) => {
    if (stored !== null) localStorage.setItem('k', stored)
    expect(readJson('k')).toBeNull()
  })

  it('reads a stored value', () => {
    localStorage.setItem('k', '{"a":[1,2]}')
    expect(readJson('k')).toEqual({ a: [1, 2] })
  })
})

describe('keys with defaults', () => {
  it.each([
    ['userInfo', '[broken', () => readUserInfo(), {}],
    ['userInfo', '[1,2]', () => readUserInfo(), {}],
    ['userInfo', '{"uid":3}', () => readUserInfo(), { uid: 3 }],
    ['requestHeader', 'oops', () => readRequestHeader(), {}],
    ['requestHeader', '{"app-name":"Tinuvo","bad":5}', () => readRequestHeader(), { 'app-name': 'Tinuvo' }],
    ['models', '{"a":1}', () => readModels(), null],
    ['models', '[{"id":1}]', () => readModels(), [{ id: 1 }]],
    ['colorScheme', 'Blue', () => readColorScheme(), 'OS'],
    ['colorScheme', 'Dark', () => readColorScheme(), 'Dark'],
    ['lastSyncTime-4', 'soon', () => readLastSyncTime(4), 0],
    ['lastSyncTime-4', '', () => readLastSyncTime(4), 0],
    ['lastSyncTime-4', '1700000000', () => readLastSyncTime(4), 1700000000],
    ['unchecked_workds_4', '{', () => readUncheckedWorks(4), []],
    ['unchecked_workds_4', '[9,10]', () => readUncheckedWorks(4), [9, 10]],
    ['lastDocumentDir', '', () => readLastDocumentDir(), null],
  ])('%s = %j reads as %j', (key, stored, read, expected) => {
    localStorage.setItem(key, stored)
    expect(read()).toEqual(expected)
  })

  it('uses the defaults when nothing is stored', () => {
    expect(readUserInfo()).toEqual({})
    expect(readColorScheme()).toBe('OS')
    expect(readLastSyncTime(1)).toBe(0)
    expect(readModels()).toBeNull()
    expect(isBeginnerGuideDone()).toBe(false)
    expect(areTabbarDotsCleared()).toBe(false)
  })
})

it('never stores the sign-in token inside the user record', () => {
  writeUserInfo({ uid: 5, nickname: 'n', access_token: 'secret' })
  expect(localStorage.getItem('userInfo')).toBe('{"uid":5,"nickname":"n"}')
})

it('keeps per-user markers apart', () => {
  markNotNewUser(5)
  writeLastSyncTime(5, 1700000000.7)
  expect(isNotNewUser(5)).toBe(true)
  expect(isNotNewUser(6)).toBe(false)
  expect(hasFirstSync(5)).toBe(false)
  expect(localStorage.getItem('isNotNewUser-5')).toBe('1')
  expect(localStorage.getItem('lastSyncTime-5')).toBe('1700000000')
})
