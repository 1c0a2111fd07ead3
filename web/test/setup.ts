// Shared set-up of the unit tests: an IndexedDB for the database store.
import 'fake-indexeddb/auto'
