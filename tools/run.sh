#!/usr/bin/env bash
# `make run`: the stand-in service on loopback, then the app pointed at it.
# The service stops when the app's process ends.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
HOST=${2:-127.0.0.1}
PORT=${3:-8787}

[[ -x shell/install-desktop-entry.sh ]] && shell/install-desktop-entry.sh "$PWD/$BUILD/bin/tinuvo" || true

service_pid=""
if [[ -x $BUILD/bin/tinuvo-service ]]; then
  if curl -s -o /dev/null "http://$HOST:$PORT/"; then
    echo "run: a service already answers on $HOST:$PORT; using it"
  else
    "$BUILD/bin/tinuvo-service" --host "$HOST" --port "$PORT" --dev-outbox &
    service_pid=$!
    trap '[[ -n $service_pid ]] && kill -TERM $service_pid 2>/dev/null; wait' EXIT
    for _ in $(seq 100); do curl -s -o /dev/null "http://$HOST:$PORT/" && break; sleep 0.1; done
  fi
fi

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "run: no display; start the app under a desktop session (or xvfb-run make run)" >&2
  exit 1
fi
"$BUILD/bin/tinuvo"
