#!/usr/bin/env bash
# Installs what building, running and testing Tinuvo need, and nothing twice:
# Debian packages that are missing, then the web UI's npm packages when the
# lock file changed since the last install.
set -euo pipefail
cd "$(dirname "$0")/.."

APT_PACKAGES=(
  build-essential cmake pkg-config git curl
  libgtk-3-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev libsodium-dev
  libbrotli-dev brotli libsqlite3-dev nlohmann-json3-dev libcpp-httplib-dev libssl-dev libqrencode-dev
  libgtest-dev libgmock-dev
  webkit2gtk-driver xvfb xauth xdotool xclip x11-utils libglib2.0-bin dbus dbus-x11 at-spi2-core
  fonts-noto-cjk librsvg2-bin minisign
  nodejs npm
)

missing=()
for p in "${APT_PACKAGES[@]}"; do
  # nodejs may come from outside Debian on some machines: a working node counts.
  if [[ $p == nodejs || $p == npm ]] && command -v "${p/nodejs/node}" >/dev/null 2>&1; then continue; fi
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""; [[ $(id -u) -eq 0 ]] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

stamp=web/node_modules/.tinuvo-lock
if [[ ! -f $stamp ]] || ! cmp -s web/package-lock.json "$stamp"; then
  echo "setup: npm ci"
  (cd web && npm ci --no-audit --no-fund)
  cp web/package-lock.json "$stamp"
fi
