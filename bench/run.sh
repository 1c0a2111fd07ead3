#!/usr/bin/env bash
# Benchmarks: each prints lines "name value unit". Those that need the app run
# under a private Xvfb display and D-Bus session, taking turns with e2e runs
# (some start the stand-in service on its fixed port). TINUVO_BENCH_ONLY=<stem>
# runs only bench/app/<stem>.bench.mjs.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
[[ -e e2e/node_modules ]] || ln -s ../web/node_modules e2e/node_modules
[[ -e bench/node_modules ]] || ln -s ../web/node_modules bench/node_modules

if [[ -z ${TINUVO_BENCH_ONLY:-} ]]; then
  node bench/bundle.mjs shell/assets
  bash bench/render/run.sh
fi

work=$(mktemp -d /tmp/tinuvo-bench.XXXXXX)
trap 'kill $(jobs -p) 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
exec 3>&-
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")" TINUVO_BUILD_DIR=$BUILD TINUVO_BENCH_WORK=$work NO_AT_BRIDGE=1 GDK_BACKEND=x11
for b in bench/app/${TINUVO_BENCH_ONLY:-*}.bench.mjs; do
  [[ -e $b ]] || continue
  flock /tmp/tinuvo-e2e.lock dbus-run-session -- node "$b"
done
