#!/usr/bin/env bash
# Renders the PNG sizes of the icons in assets/icons/ from their SVG (librsvg2-bin's
# rsvg-convert); the PNGs are kept in the repository, so run this after changing an SVG.
set -euo pipefail
cd "$(dirname "$0")/../assets/icons"
for icon in korvelind emblavor; do
  for size in 16 24 32 48 64 128 256; do
    mkdir -p "png/${size}x${size}"
    rsvg-convert -w "$size" -h "$size" "$icon.svg" -o "png/${size}x${size}/$icon.png"
  done
done
