#!/usr/bin/env bash
# Regenerates the committed icons from icon.svg and tray.svg:
# icon.png (512x512 RGBA, also the compiled-in window icon), icon.ico,
# icon.icns and the monochrome tray template tray.png.
# Needs rsvg-convert (librsvg2-bin), ImageMagick and python3.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

rsvg-convert -w 512 -h 512 icon.svg -o "$tmp/icon.png"
# Force 8-bit RGBA so the window icon is always 512 x 512 x 4 bytes.
convert "$tmp/icon.png" -define png:color-type=6 PNG32:icon.png
for s in 16 32 48 64 128 256; do rsvg-convert -w $s -h $s icon.svg -o "$tmp/ico-$s.png"; done
convert "$tmp"/ico-{16,32,48,64,128,256}.png icon.ico
for s in 16 32 64 128 256 512 1024; do rsvg-convert -w $s -h $s icon.svg -o "$tmp/icns-$s.png"; done
python3 make_icns.py icon.icns "$tmp"
rsvg-convert -w 44 -h 44 tray.svg -o "$tmp/tray.png"
convert "$tmp/tray.png" PNG32:tray.png
