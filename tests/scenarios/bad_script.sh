#!/usr/bin/env bash
# A script line that cannot be read stops the run before it starts, names
# the line, and exits with code 2.
set -uo pipefail
zendra=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'wait 100\ntap 10\n' > "$work/bad.script"
"$zendra" --headless --script "$work/bad.script" --out "$work" 2> "$work/err.txt"
rc=$?
if [ "$rc" -ne 2 ]; then
  echo "expected exit code 2, got $rc"
  exit 1
fi
grep -q "bad.script:2: cannot read 'tap 10'" "$work/err.txt" || { cat "$work/err.txt"; exit 1; }
"$zendra" --headless --script "$work/missing.script" 2>/dev/null
[ $? -eq 2 ] || { echo "a missing script must give 2"; exit 1; }
