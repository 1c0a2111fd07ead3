/** One language model of the catalogue; built-in and service entries share the shape. */
export interface ChatModel {
  id: number
  name: string
  /** A second, technical name. */
  title: string
  /** One-line subtitle under the name. */
  message: string
  /** Preselected for new sessions. */
  default: boolean
  /** Supports web search. */
  search: boolean
  /** Monochrome SVG data URI drawn in currentColor, or empty. */
  logo: string
  /** Raster icon URL; preferred over `logo`. */
  mobile_logo: string
  is_doc: 0 | 1
  is_img: 0 | 1
  /** Withdrawn: not offered for new sessions, and its sessions can no longer ask. */
  disabled: 0 | 1
  defaultPrompt: string
  /** Service entries only: answers are shown as plain text. */
  raw?: boolean
}

/** What the getters hand out when there is no model: every field absent. */
export type MaybeModel = Partial<ChatModel>
