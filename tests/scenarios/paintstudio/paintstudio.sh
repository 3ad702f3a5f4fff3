#!/usr/bin/env bash
# Plays the paint studio from start-up: the main menu's easel, a vector
# background, three strokes with two brushes, a bucket fill, a sticker and
# a save. Checks that the studio opened, that one picture reached the photo
# library and matches the canvas on the screen (compare.py), and that the
# 45 s reward was stored for the current player (slot 3).
#
# Usage: paintstudio.sh ZENDRA SCRIPT [OUT]
# OUT keeps the screenshots (a scratch folder otherwise).
set -euo pipefail
zendra=$1
script=$2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${3:-$work/out}
rm -rf "$out" && mkdir -p "$out"
status=0
"$zendra" --headless --seed 1 --script "$script" --out "$out" --documents "$work/documents" \
  2> "$work/log.txt" || status=$?
fail() { echo "$1"; tail -50 "$work/log.txt"; exit 1; }
[ "$status" -eq 0 ] || fail "zendra exited with $status"
for file in $(grep -oE '^(screenshot|dump) [^ ]+' "$script" | cut -d' ' -f2); do
  [ -s "$out/$file" ] || fail "missing $file"
done
grep -q '"specialgames.paint.paint" .* visible$' "$out/02-studio.txt" || fail "the easel did not open the studio"
grep -q '"scenes.genericpopup"' "$out/07-saved.txt" || fail "no message after the save"
mapfile -t pictures < <(ls "$work/documents/pictures"/*.png 2>/dev/null)
[ "${#pictures[@]}" -eq 1 ] || fail "expected one picture in the photo library, found ${#pictures[@]}"
cp "${pictures[0]}" "$out/saved.png"
python3 "$here/compare.py" "${pictures[0]}" "$out/05-canvas.png" || fail "the saved picture does not match the canvas"
python3 - "$work/documents/usersdata.json" <<'PY' || fail "the reward was not stored"
import json, sys
data = json.load(open(sys.argv[1], encoding="utf-8"))
entry = data.get("3", {}).get("zendra_paintandcolorfree", {}).get("zendra_paintandcolorfree_complete", {})
if entry.get("completed") is not True:
    print(f"the studio's reward is not stored for player 3: {json.dumps(data)}")
    sys.exit(1)
PY
exit 0
