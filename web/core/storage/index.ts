export * from './keys'
export * from './schema'
export * from './db'
export { dbPlugin } from './plugin'
