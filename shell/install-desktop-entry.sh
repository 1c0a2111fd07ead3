#!/usr/bin/env bash
# Registers Tinuvo for the current user: the .desktop entry that makes the
# desktop hand tinuvo:// links to the app, and its icon.
# usage: shell/install-desktop-entry.sh [path to the tinuvo binary]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
binary=$(realpath "${1:-$here/../build/bin/tinuvo}")
data=${XDG_DATA_HOME:-$HOME/.local/share}
apps=$data/applications
icons=$data/icons/hicolor/512x512/apps
mkdir -p "$apps" "$icons"
# Exec= needs the path quoted when it holds spaces.
exec_line=$binary
[[ $binary == *" "* ]] && exec_line="\"$binary\""
sed "s|@TINUVO_EXEC@|${exec_line//|/\\|}|" "$here/com.gettinuvo.desktop.in" >"$apps/com.gettinuvo.desktop"
cp "$here/../icons/icon.png" "$icons/com.gettinuvo.png"
command -v update-desktop-database >/dev/null && update-desktop-database -q "$apps" || true
command -v xdg-mime >/dev/null && xdg-mime default com.gettinuvo.desktop x-scheme-handler/tinuvo || true
echo "install-desktop-entry: tinuvo:// opens $binary"
