// The message menu belongs to the rendering work; the exchange only needs
// to close it. The menu installs its closer here when it exists.
let closer: () => void = () => {}

export function installMessageMenuCloser(close: () => void): void {
  closer = close
}

export const closeMessageMenu = (): void => closer()
