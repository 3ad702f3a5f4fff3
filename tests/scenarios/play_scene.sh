#!/usr/bin/env bash
# Plays one scene of the bundled book headless and checks that the game was
# completed and stored for the current player.
#
# Usage: play_scene.sh ZENDRA SCENE_ID SCRIPT [SEED]
# The script's screenshots and dumps go to a scratch folder that is removed
# afterwards unless KEEP_OUT names a folder to copy them to. ZENDRA_LANGUAGE
# (a language code) runs the app in that language through its options file.
set -euo pipefail
zendra=$1
scene=$2
script=$3
seed=${4:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
if [ -n "${ZENDRA_LANGUAGE:-}" ]; then
  mkdir -p "$work/documents"
  printf '<?xml version="1.0"?>\n<config>\n<language>%s</language>\n</config>\n' "$ZENDRA_LANGUAGE" \
    > "$work/documents/options.cfg"
fi
"$zendra" --headless --scene "$scene" --seed "$seed" --script "$script" --out "$work" \
  --documents "$work/documents" 2> "$work/log.txt" || status=$?
if [ -n "${KEEP_OUT:-}" ]; then mkdir -p "$KEEP_OUT" && cp -r "$work"/. "$KEEP_OUT"/; fi
if [ "$status" -ne 0 ]; then
  echo "zendra exited with $status"; cat "$work/log.txt"; exit 1
fi
data="$work/documents/usersdata.json"
[ -s "$data" ] || { echo "no usersdata.json written"; cat "$work/log.txt"; exit 1; }
# The scene's game is stored under the book with completed true.
python3 - "$data" "$scene" <<'PY' || { cat "$work/log.txt"; exit 1; }
import json, sys
data = json.load(open(sys.argv[1], encoding="utf-8"))
scene = sys.argv[2]
for player in data.values():
    if not isinstance(player, dict):
        continue
    for book in player.values():
        if isinstance(book, dict) and isinstance(book.get(scene), dict) and book[scene].get("completed") is True:
            sys.exit(0)
print(f"{scene} is not stored as completed in usersdata.json: {json.dumps(data)}")
sys.exit(1)
PY
