#!/usr/bin/env bash
# Regenerates every asset that the content tools make, then rewrites the
# manifest (tools/content/manifest.txt): the list of generated files, one
# path a line relative to assets/, which the content test checks.
#
# Usage: bash tools/content/make_all.sh
# Needs: python3, rsvg-convert, espeak-ng, sox with MP3 support, lame and the
# fonts-sil-andika and fonts-dejavu-core packages (see tools/setup.sh).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here"
generators=(make_images.py make_skeletons.py make_sounds.py make_voices.py make_particles.py make_strings.py)
for g in "${generators[@]}"; do python3 "$g"; done
bash copy_fonts.sh
{
  for g in "${generators[@]}"; do python3 "$g" --list; done
  bash copy_fonts.sh --list
} | LC_ALL=C sort > manifest.txt.tmp
mv manifest.txt.tmp manifest.txt
echo "make_all: $(wc -l < manifest.txt) files in manifest.txt"
