/** The user record: the answer of the sign-in and profile endpoints. */
export interface UserInfo {
  /** 0 for a visitor; undefined until the boot has decided. */
  uid?: number
  nickname?: string
  avatar?: string
  mobile?: string
  email?: string
  invitation_code?: string
  invitation_uid?: number | string
  invitation_nickname?: string
  invitation_avatar?: string
  /** Fields of other features pass through unchanged. */
  [field: string]: unknown
}

/** What the service answers: the record plus, sometimes, a new token. */
export interface UserRecord extends UserInfo {
  access_token?: string
}

export interface InvitedUser {
  avatar?: string
  nickname?: string
  /** Seconds since 1970, when the invitation was accepted. */
  add_time?: number
}
