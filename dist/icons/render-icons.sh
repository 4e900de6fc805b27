#!/usr/bin/env bash
# Renders the application icon's PNGs (hicolor/NxN/apps/quillon.png) from its
# SVG. Run after changing the SVG and commit the PNGs with it; the build only
# installs them. Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
svg=hicolor/scalable/apps/quillon.svg
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}/apps"
  rsvg-convert --width "$size" --height "$size" --format png "$svg" -o "hicolor/${size}x${size}/apps/quillon.png"
done
