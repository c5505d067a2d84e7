#!/usr/bin/env bash
# Renders share/icons/trivane.svg into the PNG sizes the desktop entry uses
# (share/icons/hicolor/<N>x<N>/apps/trivane.png). Run after changing the SVG
# and commit the PNGs; the build only copies them. Needs ImageMagick (convert).
set -euo pipefail
cd "$(dirname "$0")/../share/icons"

for size in 16 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}/apps"
  convert -background none -density 1200 trivane.svg -resize "${size}x${size}" \
    -strip "PNG32:hicolor/${size}x${size}/apps/trivane.png"
done
