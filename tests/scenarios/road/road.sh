#!/usr/bin/env bash
# Walks the road of one activity headless from start-up and checks each
# stop: every screenshot and dump is written, the popup and the overlay
# were on screen, the completion is stored for the current player (slot 3)
# and the run ends on the main menu with no overlay.
#
# Usage: road.sh ZENDRA SCRIPT GAME_ID [OUT]
# OUT keeps the screenshots (a scratch folder otherwise).
set -euo pipefail
zendra=$1
script=$2
game=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${4:-$work/out}
rm -rf "$out" && mkdir -p "$out"
# "#play FILE" lines take in the commands of another scenario's script.
played="$work/road.script"
bash "$(dirname "${BASH_SOURCE[0]}")/../../../tools/expand_script.sh" "$script" > "$played"
status=0
"$zendra" --headless --seed 1 --script "$played" --out "$out" --documents "$work/documents" \
  2> "$work/log.txt" || status=$?
fail() { echo "$1"; cat "$work/log.txt"; exit 1; }
[ "$status" -eq 0 ] || fail "zendra exited with $status"
for file in $(grep -oE '^(screenshot|dump) [^ ]+' "$script" | cut -d' ' -f2); do
  [ -s "$out/$file" ] || fail "missing $file"
done
grep -q '"scenes.submenupopup"' "$out/05-game-choice-popup.txt" || fail "the popup did not open"
grep -q '"scenes.gamecompleted"' "$out/07-completed.txt" || fail "the overlay did not open"
grep -q '"scenes.mainmenu" .* visible$' "$out/09-main-menu-again.txt" || fail "the road did not end on the menu"
if grep -qE '"scenes\.(gamecompleted|submenupopup)"' "$out/09-main-menu-again.txt"; then
  fail "an overlay is still open at the end"
fi
python3 - "$work/documents/usersdata.json" "$game" <<'PY' || fail "the completion was not stored"
import json, sys
data = json.load(open(sys.argv[1], encoding="utf-8"))
entry = data.get("3", {}).get("zendra", {}).get(sys.argv[2], {})
if entry.get("completed") is not True:
    print(f"{sys.argv[2]} is not completed for player 3: {json.dumps(data)}")
    sys.exit(1)
PY
exit 0
