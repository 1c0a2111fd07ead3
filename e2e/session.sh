#!/usr/bin/env bash
# Runs inside the e2e D-Bus session: starts the stand-in service, then the tests.
set -euo pipefail
BUILD=${TINUVO_BUILD_DIR:-build}
work=${TINUVO_E2E_WORK:?}
port=${TINUVO_SERVICE_PORT:-8787}
export TINUVO_SERVICE_ORIGIN="http://127.0.0.1:$port"

if [[ -x $BUILD/bin/tinuvo-service ]]; then
  "$BUILD/bin/tinuvo-service" --port "$port" --data-dir "$work/service" --dev-outbox --offline-frame-ms 80 >"$work/service.log" 2>&1 &
  service_pid=$!
  for _ in $(seq 100); do
    curl -s -o /dev/null "$TINUVO_SERVICE_ORIGIN/" && break
    kill -0 $service_pid 2>/dev/null || { echo "e2e: the service did not start" >&2; cat "$work/service.log" >&2; exit 1; }
    sleep 0.1
  done
fi

status=0
node --test --test-concurrency=1 --test-reporter=spec e2e/tests/${TINUVO_E2E_ONLY:-*}.test.mjs || status=$?
[[ -z ${service_pid:-} ]] || kill -TERM "$service_pid" 2>/dev/null || true
exit $status
