#!/usr/bin/env bash
# Draws with one drawing toy of the bundled book headless and checks what
# was drawn (the toys never end, so no completion is stored).
#
# Usage: play_toy.sh ZENDRA SCENE_ID mandala|spirograph
# KEEP_OUT names a folder to copy the screenshot, dump and log to.
set -euo pipefail
zendra=$1
scene=$2
toy=$3
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The default screen's content area.
w=1280
h=923
python3 "$here/toys.py" script "$toy" $w $h > "$work/run.script"
status=0
"$zendra" --headless --scene "$scene" --script "$work/run.script" --out "$work" \
  --documents "$work/documents" 2> "$work/log.txt" || status=$?
if [ -n "${KEEP_OUT:-}" ]; then mkdir -p "$KEEP_OUT" && cp -r "$work"/. "$KEEP_OUT"/; fi
if [ "$status" -ne 0 ]; then
  echo "zendra exited with $status"; cat "$work/log.txt"; exit 1
fi
if [ "$toy" = spirograph ]; then
  python3 "$here/toys.py" check spirograph $w $h "$work/spirograph.png"
else
  python3 "$here/toys.py" check mandala $w $h "$work/mandala.txt"
fi
