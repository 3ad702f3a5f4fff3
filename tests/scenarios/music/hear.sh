#!/usr/bin/env bash
# Plays a scene as play_scene.sh does (the game must be stored as completed)
# and checks the notes that sounded, in order, against a list: the games log
# a line "note <file>" for every note they start, which a debug build
# prints, and --log (where the binary has it) in any build.
#
# Usage: hear.sh ZENDRA SCENE_ID SCRIPT NOTES [SEED]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
zendra=$1
scene=$2
script=$3
expected=$4
seed=${5:-1}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
shim="$out/zendra"
log=""
if "$zendra" --help 2>/dev/null | grep -q -- '--log'; then log="--log"; fi
printf '#!/usr/bin/env bash\nexec %q %s "$@"\n' "$zendra" "$log" > "$shim"
chmod +x "$shim"
KEEP_OUT="$out/run" bash "$here/../play_scene.sh" "$shim" "$scene" "$script" "$seed"
grep -o '\] - note [^ ]*' "$out/run/log.txt" | sed 's/.* - note //' > "$out/heard.txt" || true
if ! diff -u "$expected" "$out/heard.txt"; then
  echo "the notes heard differ from $expected"
  exit 1
fi
