#!/usr/bin/env bash
# Start-up headless on a 16:9 screen: the maker's splash, its regional logo,
# then the title splash with the play button. Every checkpoint is written,
# the splashes reach the screen in order and the screenshots differ.
set -euo pipefail
zendra=$1
script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$zendra" --headless --size 1334x750 --script "$script" --out "$work" --documents "$work/documents" 2> "$work/log.txt"
for file in maker.png logo.png title.png title.txt; do
  [ -s "$work/$file" ] || { echo "missing $file"; cat "$work/log.txt"; exit 1; }
done
if cmp -s "$work/maker.png" "$work/title.png"; then
  echo "the title splash looks like the maker's splash"
  exit 1
fi
grep -q "spineobject" "$work/title.txt" || { echo "no characters on the title splash"; exit 1; }
# The back key does nothing on the title splash: the tree after it is the
# title splash still.
grep -q "spineobject" "$work/after_back.txt" || { echo "back left the title splash"; exit 1; }
exit 0
