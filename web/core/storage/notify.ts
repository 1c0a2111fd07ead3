// How the database store tells the user that it cannot work. Kept apart so
// the store's tests can watch it without a screen.
import { showToast } from '@/core/ui/toast'

export function notifyDatabaseProblem(message: string): void {
  showToast(message)
}
