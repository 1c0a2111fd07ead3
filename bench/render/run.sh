#!/usr/bin/env bash
# Render benchmark: first under node with a DOM stand-in, then in the real web
# view (MiniBrowser under a private Xvfb display and D-Bus session).
set -euo pipefail
cd "$(dirname "$0")/../.."
node bench/render/run.mjs
[[ ${TINUVO_RENDER_BENCH_NODE_ONLY:-} == 1 ]] && exit 0

work=$(mktemp -d /tmp/tinuvo-render-bench.XXXXXX)
trap 'kill $(jobs -p) 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
exec 3>&-
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")" NO_AT_BRIDGE=1 GDK_BACKEND=x11
dbus-run-session -- node bench/render/webview.mjs
