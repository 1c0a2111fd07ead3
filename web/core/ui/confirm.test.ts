import { beforeEach, describe, expect, it, vi } from 'vitest'
import { setShell } from '@/core/shell'
import { createFakeShell, type FakeShell } from '@/core/shell/fake'
import { askConfirm, useConfirm } from './confirm'

let shell: FakeShell
beforeEach(() => {
  document.body.innerHTML = ''
  shell = createFakeShell()
  setShell(shell)
})

describe('showConfirm', () => {
  it('asks the native dialog with default labels and runs onConfirm on OK', async () => {
    const onConfirm = vi.fn()
    const onCancel = vi.fn()
    await askConfirm({ title: '退出登录', message: '确定要退出登录吗？', onConfirm, onCancel })
    expect(shell.confirmations).toEqual([
      { title: '退出登录', message: '确定要退出登录吗？', okLabel: '确定', cancelLabel: '取消', kind: 'info' },
    ])
    expect(onConfirm).toHaveBeenCalledTimes(1)
    expect(onCancel).not.toHaveBeenCalled()
  })

  it('passes its own labels and kind, and runs onCancel otherwise', async () => {
    shell.confirmAnswer = false
    const onConfirm = vi.fn()
    const onCancel = vi.fn()
    await askConfirm({ confirmText: '删除', cancelText: '再想想', type: 'warning', onConfirm, onCancel })
    expect(shell.confirmations[0]).toMatchObject({ message: '', okLabel: '删除', cancelLabel: '再想想', kind: 'warning' })
    expect(onCancel).toHaveBeenCalledTimes(1)
    expect(onConfirm).not.toHaveBeenCalled()
  })

  it('toasts the error and runs neither callback when the dialog cannot be shown', async () => {
    setShell(createFakeShell({ confirm: () => Promise.reject(new Error('no display')) }))
    const onConfirm = vi.fn()
    const onCancel = vi.fn()
    await askConfirm({ onConfirm, onCancel })
    expect(document.querySelector('.tv-toast')?.textContent).toBe('出错了：no display')
    expect(onConfirm).not.toHaveBeenCalled()
    expect(onCancel).not.toHaveBeenCalled()
  })

  it('returns at once; the answer arrives later', async () => {
    let answer!: (ok: boolean) => void
    setShell(createFakeShell({ confirm: () => new Promise<boolean>((resolve) => (answer = resolve)) }))
    const onConfirm = vi.fn()
    const { showConfirm } = useConfirm()
    expect(showConfirm({ onConfirm })).toBeUndefined()
    await vi.waitFor(() => expect(answer).toBeTypeOf('function'))
    answer(true)
    await vi.waitFor(() => expect(onConfirm).toHaveBeenCalled())
  })
})
