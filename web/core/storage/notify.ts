// How the database store tells the user that it cannot work. Kept apart so
// the store does not pull the toast layer into its own tests.
export function notifyDatabaseProblem(message: string): void {
  // TODO(toast): replaced by showToast once the toast layer lands.
  console.warn(message)
}
