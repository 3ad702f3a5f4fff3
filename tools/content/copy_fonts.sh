#!/usr/bin/env bash
# Copies the app's fonts and their licences from Debian's font packages
# (fonts-sil-andika, fonts-dejavu-core) into assets/fonts/, with the font
# table tools/content/fonts.json, which maps the font names that layers write
# to these files.
#
# Usage: bash tools/content/copy_fonts.sh [--list]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="$root/assets/fonts"
files=(
  "/usr/share/fonts/truetype/andika/Andika-Regular.ttf:Andika-Regular.ttf"
  "/usr/share/fonts/truetype/andika/Andika-Bold.ttf:Andika-Bold.ttf"
  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf:DejaVuSans.ttf"
  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf:DejaVuSans-Bold.ttf"
  "/usr/share/doc/fonts-sil-andika/copyright:LICENSE-Andika.txt"
  "/usr/share/doc/fonts-dejavu-core/copyright:LICENSE-DejaVu.txt"
  "$root/tools/content/fonts.json:fonts.json"
)
if [ "${1:-}" = "--list" ]; then
  for f in "${files[@]}"; do echo "fonts/${f##*:}"; done
  exit 0
fi
mkdir -p "$out"
for f in "${files[@]}"; do
  src="${f%%:*}" dst="$out/${f##*:}"
  [ -f "$src" ] || { echo "copy_fonts: missing $src (install fonts-sil-andika fonts-dejavu-core)" >&2; exit 1; }
  cp "$src" "$dst.tmp" && mv "$dst.tmp" "$dst"
done
echo "copy_fonts: ${#files[@]} files"
