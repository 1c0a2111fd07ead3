// Short on-screen messages. Message toasts hide themselves; loading toasts
// stay until their owner hides them or `Toast.clearAll` runs.
import { atLeast } from '@/core/screen/breakpoints'
import './toast.css'

export type ToastPosition = 'top' | 'center' | 'bottom'

export interface ToastOptions {
  /** "top" or "center"; anything else is the bottom. */
  position?: ToastPosition
  /** Applied to the inner box. */
  style?: Partial<Record<string, string>>
  /** The text is markup rather than plain text. */
  allowHtml?: boolean
  /** Milliseconds after which the toast hides itself. */
  timeout?: number
}

export class Toast {
  /** Centred (loading) toasts still on screen, for `clearAll`. */
  private static centred = new Set<Toast>()

  readonly element: HTMLElement
  private readonly box: HTMLElement
  private readonly allowHtml: boolean
  private timer: ReturnType<typeof setTimeout> | undefined

  constructor(text: string, options: ToastOptions = {}) {
    const position = options.position === 'top' || options.position === 'center' ? options.position : 'bottom'
    this.allowHtml = Boolean(options.allowHtml)
    this.element = document.createElement('div')
    this.element.className = `tv-toast tv-toast--${position}`
    this.element.setAttribute('role', 'status')
    this.box = document.createElement('div')
    this.box.className = 'tv-toast__box'
    Object.assign(this.box.style, options.style ?? {})
    this.element.appendChild(this.box)
    this.setText(text)
    document.body.appendChild(this.element)
    if (position === 'center') Toast.centred.add(this)
    if (options.timeout !== undefined) this.timer = setTimeout(() => this.hide(), options.timeout)
  }

  get text(): string {
    return this.box.textContent ?? ''
  }

  setText(text: string): void {
    if (this.allowHtml) this.box.innerHTML = text
    else this.box.textContent = text
  }

  hide(): void {
    clearTimeout(this.timer)
    Toast.centred.delete(this)
    this.element.remove()
  }

  /** Removes every centred toast (the loading toasts), not message toasts. */
  static clearAll(): void {
    for (const toast of [...Toast.centred]) toast.hide()
  }
}

export const clearAll = (): void => Toast.clearAll()

/** A message at the bottom for 2 s, or at the top for 3 s on wide screens. */
export function showToast(text: string): Toast {
  const wide = atLeast('md')
  return new Toast(text, { position: wide ? 'top' : 'bottom', timeout: wide ? 3000 : 2000 })
}

const spinningDots =
  '<svg class="tv-toast__spinner" width="24" height="24" viewBox="0 0 24 24" aria-hidden="true">' +
  [0, 45, 90, 135, 180, 225, 270, 315]
    .map(
      (angle, i) =>
        `<circle cx="12" cy="3" r="2" fill="currentColor" opacity="${(0.3 + i * 0.1).toFixed(1)}" transform="rotate(${angle} 12 12)"/>`,
    )
    .join('') +
  '</svg>'

function escapeHtml(text: string): string {
  return text.replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`)
}

/** A centred loading toast without time-out; keep it and call `hide`. */
export function showLoading(text = '加载中...'): Toast {
  // The text is escaped: the markup is only for the icon.
  return new Toast(`${spinningDots}<span>${escapeHtml(text)}</span>`, {
    position: 'center',
    allowHtml: true,
    style: {
      display: 'flex',
      flexDirection: 'column',
      alignItems: 'center',
      padding: '24px 36px',
    },
  })
}
