#!/usr/bin/env bash
# The real `tinuvo` binary under Xvfb on a private D-Bus session: a close
# request hides the window, the tray's Activate (called over D-Bus the way a
# tray host calls it) shows it again, a second launch with a tinuvo:// URL
# hands the URL to the running instance and exits, and the tray menu's
# "quit" ends the process with status 0.
# usage: tray_and_deep_link_check.sh <path to tinuvo>   (exit 77: tools missing)
set -euo pipefail
binary=$1
for tool in Xvfb dbus-run-session xdotool xwininfo gdbus; do
  command -v "$tool" >/dev/null || { echo "skip: $tool is not installed"; exit 77; }
done

if [[ ${1:-} != --inner ]] && [[ -z ${TINUVO_CHECK_INNER:-} ]]; then
  work=$(mktemp -d /tmp/tinuvo-tray-check.XXXXXX)
  # The document portal may still hold a mount under the cache folder.
  trap 'kill $(jobs -p) 2>/dev/null; wait; rm -rf "$work" 2>/dev/null || { sleep 1; rm -rf "$work"; }; true' EXIT
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  exec 3>&-
  for _ in $(seq 300); do [[ -s $work/display ]] && break; sleep 0.1; done
  [[ -s $work/display ]] || { echo "Xvfb did not start"; exit 1; }
  export DISPLAY=":$(cat "$work/display")" TINUVO_CHECK_INNER=1 TINUVO_CHECK_WORK=$work
  export XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache NO_AT_BRIDGE=1 GDK_BACKEND=x11
  dbus-run-session -- bash "$0" "$binary"
  exit $?
fi

work=$TINUVO_CHECK_WORK
fail() { echo "FAIL: $*"; cat "$work/app.err" 2>/dev/null | grep -v '^$' | tail -20; exit 1; }
# Waits (bounded) for a condition; no timing is asserted.
wait_for() { for _ in $(seq 300); do eval "$1" && return 0; sleep 0.1; done; return 1; }
map_state() { xwininfo -id "$window" | grep -q "$1"; }

"$binary" 2>"$work/app.err" &
app=$!
wait_for 'window=$(xdotool search --onlyvisible --name "^Tinuvo$" 2>/dev/null | head -1); [[ -n $window ]]' ||
  fail "the window did not appear"
item=""
wait_for 'item=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.ListNames | grep -o "org.kde.StatusNotifierItem-[0-9-]*" | head -1); [[ -n $item ]]' ||
  fail "no StatusNotifierItem on the bus"

xdotool key --window "$window" ctrl+w
wait_for 'map_state IsUnMapped' || fail "Ctrl+W did not hide the window"
kill -0 $app || fail "the close request ended the process"

gdbus call --session --dest "$item" --object-path /StatusNotifierItem \
  --method org.kde.StatusNotifierItem.ContextMenu 10 10 >/dev/null
gdbus call --session --dest "$item" --object-path /StatusNotifierItem \
  --method org.kde.StatusNotifierItem.Activate 10 10 >/dev/null
wait_for 'map_state IsViewable' || fail "Activate did not show the window"

xdotool key --window "$window" ctrl+w
wait_for 'map_state IsUnMapped' || fail "Ctrl+W did not hide the window (second time)"
"$binary" "tinuvo://share-prompt?prompt_id=7" --automation || fail "the second launch failed"
kill -0 $app || fail "the primary instance ended"
wait_for 'map_state IsViewable' || fail "the deep link did not show the window"
grep -q "tinuvo://share-prompt?prompt_id=7" "$work/app.err" || fail "no diagnostic line for the deep link"

gdbus call --session --dest "$item" --object-path /MenuBar \
  --method com.canonical.dbusmenu.Event 1 clicked '<"">' 0 >/dev/null || true
status=0
wait $app || status=$?
[[ $status -eq 0 ]] || fail "quit ended with status $status"
echo "ok"
