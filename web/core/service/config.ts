// Store "config": the device header record sent with every service call.
// Empty from page load until the boot asks the shell; until then the header
// step falls back to the record persisted by the previous run.
import { defineStore } from 'pinia'
import { ref } from 'vue'

export const useConfigStore = defineStore('config', () => {
  const requestHeader = ref<Record<string, string>>({})

  function mergeRequestHeader(record: Record<string, string>): void {
    requestHeader.value = { ...requestHeader.value, ...record }
  }

  return { requestHeader, mergeRequestHeader }
})
