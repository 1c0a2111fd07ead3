#!/usr/bin/env bash
# End-to-end tests: the real tinuvo binary under Xvfb, driven through
# WebKitWebDriver, against the stand-in service on loopback. Everything runs
# inside its own D-Bus session so the app's single-instance and tray
# interfaces are real and private to this run.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}

# The stand-in service listens on a fixed loopback port that the app is built
# against, so two runs on one machine take turns.
if [[ -z ${TINUVO_E2E_LOCKED:-} ]]; then
  export TINUVO_E2E_LOCKED=1
  exec flock /tmp/tinuvo-e2e.lock "$0" "$@"
fi
[[ -e e2e/node_modules ]] || ln -s ../web/node_modules e2e/node_modules

work=$(mktemp -d /tmp/tinuvo-e2e.XXXXXX)
cleanup() {
  local pids
  pids=$(jobs -p)
  [[ -z $pids ]] || kill $pids 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and tells us its number.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
exec 3>&-
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "e2e: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

export TINUVO_BUILD_DIR=$BUILD
export TINUVO_E2E_WORK=$work
export NO_AT_BRIDGE=1
export GDK_BACKEND=x11
exec dbus-run-session -- bash e2e/session.sh
