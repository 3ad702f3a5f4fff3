#!/usr/bin/env bash
# Regenerates every asset that the content tools make, then rewrites the
# manifest (tools/content/manifest.txt): the list of generated files, one
# path a line relative to assets/, which the content test checks.
#
# Every make_*.py in this folder is a generator; each takes --list to print
# the asset paths it writes without drawing anything.
#
# Usage: bash tools/content/make_all.sh [--manifest-only]
# Needs: python3, rsvg-convert, espeak-ng, sox with MP3 support, lame and the
# fonts-sil-andika and fonts-dejavu-core packages (see tools/setup.sh).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here"
mapfile -t generators < <(LC_ALL=C ls make_*.py)
if [ "${1:-}" != "--manifest-only" ]; then
  for g in "${generators[@]}"; do python3 "$g"; done
  bash copy_fonts.sh
fi
{
  for g in "${generators[@]}"; do python3 "$g" --list; done
  bash copy_fonts.sh --list
} | LC_ALL=C sort -u > manifest.txt.tmp
mv manifest.txt.tmp manifest.txt
echo "make_all: $(wc -l < manifest.txt) files in manifest.txt"
