// The device headers that identify this installation to the services.
import { getActivePinia } from 'pinia'
import type { InternalAxiosRequestConfig } from 'axios'
import { getShell, type Shell } from '@/core/shell'
import { readRequestHeader, writeRequestHeader } from '@/core/storage/keys'
import { useConfigStore } from './config'

/** The version this build was made as; sent only before the boot asked the shell. */
export const BUILD_VERSION = '0.8.6'

function liveHeaderRecord(): Record<string, string> {
  const pinia = getActivePinia()
  return pinia ? useConfigStore(pinia).requestHeader : {}
}

/** The header step: adds the device headers to an outgoing request. */
export function configReuqestHeaders(config: InternalAxiosRequestConfig): InternalAxiosRequestConfig {
  let record = liveHeaderRecord()
  if (Object.keys(record).length === 0) {
    // Calls made before the boot filled the record carry the previous run's
    // record, whose own "app-version" wins over the build's.
    config.headers.set('app-version', BUILD_VERSION)
    record = readRequestHeader()
  }
  for (const [name, value] of Object.entries(record)) config.headers.set(name, value)
  return config
}

function productSub(): string {
  return (globalThis.navigator as { productSub?: string } | undefined)?.productSub ?? ''
}

async function askShell(): Promise<Shell | null> {
  try {
    return await getShell()
  } catch {
    return null
  }
}

/**
 * Boot step: asks the shell who this device is, keeps the answer in the
 * "config" store and persists it for the first calls of the next run.
 * Whatever the shell cannot answer keeps its starting value.
 */
export async function fillRequestHeader(): Promise<Record<string, string>> {
  const record: Record<string, string> = {
    'device-os': 'web',
    'os-version': productSub(),
    'app-name': 'Tinuvo',
    'app-version': '',
    'device-name': '',
  }
  const shell = await askShell()
  if (shell) {
    try {
      record['app-version'] = String(await shell.appVersion())
    } catch {
      /* stays empty */
    }
    try {
      // In this order; the first failure leaves the rest at their defaults.
      record['device-os'] = String(await shell.osType())
      record['os-version'] = String(await shell.osVersion())
      record['device-name'] = String(await shell.osPlatform())
    } catch {
      /* remaining values keep their starting values */
    }
  }
  const config = useConfigStore()
  config.mergeRequestHeader(record)
  writeRequestHeader(config.requestHeader)
  return record
}
