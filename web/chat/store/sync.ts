// Where synchronisation with the chat service plugs into the store. The
// sync work installs its operations here; until then there is nothing to
// pull and the local database alone is the record.
export interface ChatSyncOperations {
  /** Brings the session list up to date before it is read. */
  syncChatList(): Promise<void>
  /** Brings one session's rounds up to date before they are first read. */
  syncChatContent(chatId: number): Promise<void>
  /** Fetches the whole history once on a new device. */
  newDeviceSyncAllChatHistories(): Promise<void>
}

const nothingToPull: ChatSyncOperations = {
  syncChatList: async () => {},
  syncChatContent: async () => {},
  newDeviceSyncAllChatHistories: async () => {},
}

let operations: ChatSyncOperations = nothingToPull

export function installChatSync(next: Partial<ChatSyncOperations>): void {
  operations = { ...nothingToPull, ...next }
}

export const chatSync = (): ChatSyncOperations => operations
