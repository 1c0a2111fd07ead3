// The desktop around the app: its tray item on the session bus, its X window,
// and the pointer. Uses the real interfaces (gdbus, xdotool), as a tray host
// or a user would.
import { execFileSync } from 'node:child_process'

function gdbus(args) {
  return execFileSync('gdbus', ['call', '--session', ...args], { encoding: 'utf8' }).trim()
}

/** Bus names of StatusNotifierItems now on the session bus. */
export function trayItems() {
  const names = gdbus([
    '--dest', 'org.freedesktop.DBus', '--object-path', '/org/freedesktop/DBus',
    '--method', 'org.freedesktop.DBus.ListNames',
  ])
  return [...names.matchAll(/'(org\.kde\.StatusNotifierItem-[^']+)'/g)].map((m) => m[1])
}

export async function waitForTrayItem(timeout = 10000) {
  const deadline = Date.now() + timeout
  for (;;) {
    const items = trayItems()
    if (items.length) return items[items.length - 1]
    if (Date.now() > deadline) throw new Error('no tray item appeared on the session bus')
    await new Promise((r) => setTimeout(r, 100))
  }
}

/** A left click as a tray host reports it. */
export function trayActivate(item) {
  return gdbus(['--dest', item, '--object-path', '/StatusNotifierItem',
    '--method', 'org.kde.StatusNotifierItem.Activate', '0', '0'])
}

/** A right click as a tray host reports it. */
export function trayContextMenu(item) {
  return gdbus(['--dest', item, '--object-path', '/StatusNotifierItem',
    '--method', 'org.kde.StatusNotifierItem.ContextMenu', '0', '0'])
}

/** The tray menu's layout as the host reads it. */
export function trayMenuLayout(item) {
  return gdbus(['--dest', item, '--object-path', '/MenuBar',
    '--method', 'com.canonical.dbusmenu.GetLayout', '--', '0', '-1', '@as []'])
}

/** Clicks the menu item with the given dbusmenu id. */
export function trayMenuClick(item, id) {
  return gdbus(['--dest', item, '--object-path', '/MenuBar',
    '--method', 'com.canonical.dbusmenu.Event', String(id), 'clicked', '<int32 0>', '0'])
}

export function visibleWindows(name = '^Tinuvo$') {
  try {
    return execFileSync('xdotool', ['search', '--onlyvisible', '--name', name], { encoding: 'utf8' })
      .trim().split('\n').filter(Boolean)
  } catch {
    return []
  }
}

export function xdotool(...args) {
  return execFileSync('xdotool', args, { encoding: 'utf8' }).trim()
}

export async function until(check, what, timeout = 10000) {
  const deadline = Date.now() + timeout
  for (;;) {
    if (await check()) return
    if (Date.now() > deadline) throw new Error(`timed out waiting until ${what}`)
    await new Promise((r) => setTimeout(r, 100))
  }
}

/**
 * Answers the native confirmation dialog that `action` opens: Return presses
 * its default button (OK), Escape cancels.
 */
export async function answerConfirm(action, accept = true) {
  const before = new Set(visibleWindows('.'))
  await action()
  let dialog
  await until(() => (dialog = visibleWindows('.').find((id) => !before.has(id))), 'the confirmation dialog opens')
  xdotool('windowfocus', '--sync', dialog)
  xdotool('key', '--window', dialog, accept ? 'Return' : 'Escape')
  await until(() => !visibleWindows('.').includes(dialog), 'the confirmation dialog closes')
}
