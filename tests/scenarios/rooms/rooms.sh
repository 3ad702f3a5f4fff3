#!/usr/bin/env bash
# Walks menu -> a games room -> a game -> back -> the room -> back -> menu
# headless and checks each stop: every screenshot and dump is written, the
# menu's dumps show the main menu, the room's and the game's show a book
# scene (the room with a picture for each of its games), and the book opened, in this
# order and nothing else, the room, its game and the room again.
#
# Usage: rooms.sh ZENDRA SCRIPT SIZE OFFSET ROOM GAME [OUT]
# OFFSET is where the book's design space lies in content coordinates at
# SIZE ("-26,-18.5" for 1332x960); the script's "@GAME" stands for where the
# room shows the game's picture, as tools/content/make_rooms.py lays out the
# room's list in tools/content/rooms.json, so games added to the room keep
# the walk right. OUT keeps the screenshots (a scratch folder otherwise).
set -euo pipefail
zendra=$1
script=$2
size=$3
offset=$4
room=$5
game=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${7:-$work/out}
rm -rf "$out" && mkdir -p "$out"
tools="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../tools/content" && pwd)"
read -r x y count < <(python3 - "$tools" "$room" "$game" "$offset" <<'PY'
import json, os, sys
tools, room, game, offset = sys.argv[1:5]
sys.path.insert(0, tools)
import make_rooms
games = next(r["games"] for r in json.load(open(os.path.join(tools, "rooms.json")))["rooms"] if r["id"] == room)
(x, y), dx, dy = make_rooms.places(len(games))[0][games.index(game)], *map(float, offset.split(","))
print(f"{round(x + dx)} {round(y + dy)}", len(games))
PY
)
played="$work/walk.script"
sed "s/@GAME/$x $y/" "$script" > "$played"
status=0
"$zendra" --headless --log --seed 1 --size "$size" --script "$played" --out "$out" \
  --documents "$work/documents" 2> "$work/log.txt" || status=$?
fail() { echo "$1"; grep -v "DISPLAY EXTENSIONS" "$work/log.txt" | tail -40; exit 1; }
[ "$status" -eq 0 ] || fail "zendra exited with $status"
for file in $(grep -oE '^(screenshot|dump) [^ ]+' "$script" | cut -d' ' -f2); do
  [ -s "$out/$file" ] || fail "missing $file"
done
on() { grep -qE "group \"$2\" .* visible$" "$out/$1" || fail "$1 does not show $2"; }
on 01-menu.txt scenes.mainmenu
on 03-room.txt core.booksystem.scenes.bookscene
on 04-game.txt core.booksystem.scenes.bookscene
on 05-room-again.txt core.booksystem.scenes.bookscene
on 06-menu-again.txt scenes.mainmenu
if grep -qE '"scenes\.(gamecompleted|submenupopup)"' "$out/06-menu-again.txt"; then
  fail "an overlay is still open at the end"
fi
for dump in 03-room.txt 05-room-again.txt; do
  pictures=$(grep -cE '^ *group x=[0-9.]+ y=[0-9.]+ w=210 h=210 scale=[0-9.]+,[0-9.]+ alpha=1 visible$' "$out/$dump" || true)
  [ "$pictures" -eq "$count" ] || fail "$dump shows $pictures of the room's $count pictures"
done
opened=$(grep -oE 'opening the scene [a-z0-9_]+' "$work/log.txt" | cut -d' ' -f4 | paste -sd' ')
[ "$opened" = "$room $game $room" ] || fail "the book opened \"$opened\", not \"$room $game $room\""
exit 0
