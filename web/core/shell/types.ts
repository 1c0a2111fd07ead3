// The one way the web UI reaches the operating system. Every method returns a
// promise that rejects with an Error carrying the shell's own text, so callers
// can show "出错了：" + message or ignore the failure as their feature wants.

export type DialogKind = 'info' | 'warning' | 'error'

export interface ConfirmRequest {
  message: string
  title?: string
  okLabel?: string
  cancelLabel?: string
  kind?: DialogKind
}

export interface DialogFilter {
  name: string
  extensions: string[]
}

export interface OpenDialogRequest {
  title?: string
  filters?: DialogFilter[]
  defaultPath?: string
  multiple?: boolean
}

export interface SaveDialogRequest {
  filters?: DialogFilter[]
  defaultPath?: string
}

export interface FileMetadata {
  size: number
  isDir: boolean
  isFile: boolean
  isSymlink: boolean
  accessedAtMs: number
  createdAtMs: number
  modifiedAtMs: number
  permissions: { readonly: boolean; mode?: number }
  dev?: number
  ino?: number
  nlink?: number
  uid?: number
  gid?: number
  rdev?: number
  blksize?: number
  blocks?: number
}

export type HttpResponseType = 'binary' | 'text' | 'json'

export interface HttpRequest {
  method?: string
  headers?: Record<string, string>
  body?: Uint8Array
  responseType?: HttpResponseType
}

export interface HttpResponse<T = unknown> {
  ok: boolean
  status: number
  url: string
  headers: Record<string, string>
  /** Bytes for "binary", text for "text", the parsed value for "json". */
  data: T
}

export interface UpdateManifest {
  version: string
  date: string
  body: string
}

export interface UpdateCheck {
  shouldUpdate: boolean
  manifest?: UpdateManifest
}

export type FileDropEvent =
  | { kind: 'hover'; paths: string[] }
  | { kind: 'drop'; paths: string[] }
  | { kind: 'cancel' }

export type Unlisten = () => void

export interface Shell {
  /** "desktop" inside the app window, "browser" in a plain web browser. */
  readonly kind: 'desktop' | 'browser'

  /** Pointer position in the window's content area, page coordinates. */
  mousePos(): Promise<[number, number]>

  appVersion(): Promise<string>
  osType(): Promise<string>
  osVersion(): Promise<string>
  osPlatform(): Promise<string>

  /** The native confirmation dialog: true when OK was pressed. */
  confirm(request: ConfirmRequest): Promise<boolean>
  /** Chosen paths are granted to the file-access scope; null when cancelled. */
  openDialog(request: OpenDialogRequest): Promise<string | string[] | null>
  saveDialog(request: SaveDialogRequest): Promise<string | null>

  /** Absolute folder paths that end with the separator. */
  pictureDir(): Promise<string>
  documentDir(): Promise<string>
  basename(path: string): Promise<string>
  /** Extension without the dot. */
  extname(path: string): Promise<string>
  dirname(path: string): Promise<string>

  readFile(path: string): Promise<Uint8Array>
  writeFile(path: string, data: Uint8Array): Promise<void>
  exists(path: string): Promise<boolean>
  metadata(path: string): Promise<FileMetadata>

  /** HTTP through the shell, limited to its network scope. */
  fetch<T = unknown>(url: string, request?: HttpRequest): Promise<HttpResponse<T>>

  /** Opens a web address or granted local path with the default application. */
  open(target: string): Promise<void>

  /** Subscribes to a native event such as "scheme-request-received". */
  listen<T = unknown>(event: string, handler: (payload: T) => void): Promise<Unlisten>
  onFileDrop(handler: (event: FileDropEvent) => void): Promise<Unlisten>

  checkUpdate(): Promise<UpdateCheck>
  installUpdate(): Promise<void>
  relaunch(): Promise<void>
}

/** What the shell injects into pages of the app's own scheme. */
export interface NativeBridge {
  invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown>
  listen(event: string, handler: (payload: unknown) => void): () => void
}

declare global {
  interface Window {
    __TINUVO__?: NativeBridge
  }
}
