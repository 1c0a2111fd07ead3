// happy-dom answers Node.prototype's nodeName getter with "" for elements
// (only the subclasses' getters know the name). DOMPurify reads nodeName
// through that base getter so that page content cannot clobber it, and under
// happy-dom would then treat every element as unknown. Tests and the node
// benchmark run under happy-dom, so the base getter is taught to defer to the
// most specific one. Browsers need none of this; the patch is inert there.
export function installDomCompat(win: Window & typeof globalThis = window): void {
  const nodeProto = win.Node.prototype
  const base = Object.getOwnPropertyDescriptor(nodeProto, 'nodeName')
  if (!base?.get) return
  const probe = win.document.createElement('p')
  if (base.get.call(probe) === 'P') return
  const baseGet = base.get
  Object.defineProperty(nodeProto, 'nodeName', {
    configurable: true,
    get(this: Node) {
      for (let proto = Object.getPrototypeOf(this); proto && proto !== nodeProto; proto = Object.getPrototypeOf(proto)) {
        const own = Object.getOwnPropertyDescriptor(proto, 'nodeName')
        if (own?.get) return own.get.call(this)
      }
      return baseGet.call(this)
    },
  })
}
