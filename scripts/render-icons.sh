#!/usr/bin/env bash
# Renders the PNG sizes of the program's icon from its SVG drawing into data/icons/<size>/.
# The PNGs are committed (building needs no SVG renderer); run this after changing the SVG.
# Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
svg="$root/data/icons/org.orlotask.Orlotask.svg"
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "$root/data/icons/${size}x${size}"
  rsvg-convert --width "$size" --height "$size" "$svg" -o "$root/data/icons/${size}x${size}/org.orlotask.Orlotask.png"
done
echo "Rendered the icon in 8 sizes."
