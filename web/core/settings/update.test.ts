import { beforeEach, describe, expect, it, vi } from 'vitest'
import { setShell } from '@/core/shell'
import { createFakeShell, type FakeShell } from '@/core/shell/fake'
import { checkForUpdate } from './update'

const toasts = () => [...document.querySelectorAll('.tv-toast')].map((el) => el.textContent)
const manifest = { version: '0.9.0', date: '2026-12-01T00:00:00Z', body: '修复若干问题' }

let shell: FakeShell
let steps: string[]
beforeEach(() => {
  document.body.innerHTML = ''
  steps = []
  shell = createFakeShell({
    checkUpdate: async () => ({ shouldUpdate: true, manifest }),
    installUpdate: async () => {
      steps.push(`install while ${toasts().join('|')}`)
    },
    relaunch: async () => {
      steps.push('relaunch')
    },
  })
  setShell(shell)
})

describe('checkForUpdate', () => {
  it.each([
    ['silent, current version', true, async () => ({ shouldUpdate: false }), []],
    ['silent, failed check', true, () => Promise.reject(new Error('offline')), []],
    ['asked, current version', false, async () => ({ shouldUpdate: false }), ['已是最新版本']],
    ['asked, failed check', false, () => Promise.reject(new Error('offline')), ['出错了：offline']],
  ])('%s', async (_name, silent, answer, expected) => {
    shell.checkUpdate = answer as FakeShell['checkUpdate']
    await checkForUpdate({ silent })
    expect(toasts()).toEqual(expected)
    expect(shell.confirmations).toEqual([])
  })

  it('offers the update, downloads under a loading toast, then offers the restart', async () => {
    await checkForUpdate({ silent: true })
    expect(shell.confirmations.map((c) => [c.title, c.message])).toEqual([
      ['新版本可用了！🎉', 'Tinuvo v0.9.0 发布了，是否立即下载更新？\n更新内容：\n修复若干问题'],
      ['下载完成', '是否立即重启安装更新？'],
    ])
    expect(steps).toEqual(['install while 下载中...', 'relaunch'])
    expect(toasts()).toEqual([])
  })

  it('declining the update installs nothing; declining the restart does not relaunch', async () => {
    shell.confirmAnswer = false
    await checkForUpdate()
    expect(steps).toEqual([])

    let asked = 0
    shell.confirm = async () => ++asked === 1
    await checkForUpdate()
    expect(steps).toEqual(['install while 下载中...'])
  })

  it('a failed installation is shown even after the silent check, and the loading toast goes', async () => {
    shell.installUpdate = () => Promise.reject(new Error('signature mismatch'))
    const relaunch = vi.spyOn(shell, 'relaunch')
    await checkForUpdate({ silent: true })
    expect(toasts()).toEqual(['出错了：signature mismatch'])
    expect(relaunch).not.toHaveBeenCalled()
  })
})
