#!/usr/bin/env bash
# Plays players.script headless from start-up with a picture for the camera
# stand-in and checks each stop: the overlay and the avatar photo were on
# screen, the player with its photo was made and then chosen, and after the
# delete no player and no avatar file are left in the documents folder.
#
# Usage: players.sh ZENDRA SCRIPT PICTURE [OUT]
# OUT keeps the screenshots and dumps (a scratch folder otherwise).
set -euo pipefail
zendra=$1
script=$2
picture=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${4:-$work/out}
rm -rf "$out" && mkdir -p "$out" "$work/documents/pictures"
cp "$picture" "$work/documents/pictures/"
status=0
"$zendra" --headless --seed 1 --script "$script" --out "$out" --documents "$work/documents" --log \
  2> "$work/log.txt" || status=$?
fail() { echo "$1"; tail -n 60 "$work/log.txt"; exit 1; }
[ "$status" -eq 0 ] || fail "zendra exited with $status"
for file in $(grep -oE '^(screenshot|dump) [^ ]+' "$script" | cut -d' ' -f2); do
  [ -s "$out/$file" ] || fail "missing $file"
done
grep -q '"scenes.users.createuser"' "$out/02-new-player-overlay.txt" || fail "the new-player overlay did not open"
grep -q '"scenes.users.takeavatarpicture" .* visible$' "$out/04-avatar-photo.txt" || fail "the avatar photo did not open"
grep -q '"photo"' "$out/04-avatar-photo.txt" || fail "no photo from the camera"
grep -q '"player_1"' "$out/07-selection-with-player.txt" || fail "the new player is not on the selection"
grep -q '"scenes.mainmenu" .* visible$' "$out/08-menu-after-choosing.txt" || fail "choosing the player did not open the menu"
grep -q '"scenes.genericpopup"' "$out/09-delete-question.txt" || fail "the delete question did not open"
if grep -q '"player_1"' "$out/10-selection-after-delete.txt"; then fail "the player is still shown"; fi
grep -q "avatar[0-9]*\(_[0-9]*\)\?\.jpg" "$work/log.txt" || fail "no avatar file was named in the log"
python3 - "$work/documents" <<'PY' || fail "the documents folder is not as it should be"
import json, os, sys
docs = sys.argv[1]
users = json.load(open(os.path.join(docs, "users.json"), encoding="utf-8"))
if users:
    print(f"players left: {users}")
    sys.exit(1)
left = [n for n in os.listdir(docs) if n.startswith("avatar")]
if left:
    print(f"avatar files left: {left}")
    sys.exit(1)
PY
exit 0
