#!/usr/bin/env bash
# Opens the screens that no scene of the app opens through the development
# route (`zendra --scene ID`) and checks that each is on screen and built:
# the parents' area and the world map of two themes.
#
# Usage: devscenes.sh ZENDRA [OUT]
# OUT keeps the screenshots and dumps (a scratch folder otherwise).
set -euo pipefail
zendra=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${2:-$work/out}
rm -rf "$out" && mkdir -p "$out"
fail() { echo "$1"; cat "$work/log.txt"; exit 1; }
run() {  # scene id, name of the shots
  printf 'wait 3000\nscreenshot %s.png\ndump %s.txt\nquit\n' "$2" "$2" > "$work/$2.script"
  "$zendra" --headless --scene "$1" --seed 1 --script "$work/$2.script" --out "$out" \
    --documents "$work/documents-$2" 2> "$work/log.txt" || fail "zendra --scene $1 exited with $?"
  [ -s "$out/$2.png" ] || fail "no screenshot of $1"
}
run scenes.parentsarea parentsarea
grep -q '"scenes.parentsarea"' "$out/parentsarea.txt" || fail "the parents' area is not on screen"
grep -q '"educationalguide"' "$out/parentsarea.txt" || fail "the parents' area has no guide"
for theme in zendra_colours zendra_numbers; do
  run "scenes.submenu/$theme" "map-$theme"
  grep -q '"scenes.submenu"' "$out/map-$theme.txt" || fail "the map of $theme is not on screen"
  grep -q '"car"' "$out/map-$theme.txt" || fail "the map of $theme has no car"
done
exit 0
