// Work other features want done after every successful sign-in (the
// painting store resumes watching unfinished drawings). They register here,
// so signing in does not have to load their code.
type FollowUp = () => void

const followUps = new Set<FollowUp>()

/** Runs `task` after every sign-in; returns the function that removes it. */
export function afterSignIn(task: FollowUp): () => void {
  followUps.add(task)
  return () => followUps.delete(task)
}

export function runSignInFollowUps(): void {
  for (const task of [...followUps]) {
    try {
      task()
    } catch {
      // One feature's failure must not undo or block the sign-in.
    }
  }
}
