#!/usr/bin/env bash
# Runs one script twice and compares the display trees and screenshots it
# writes: a headless run must be deterministic.
set -euo pipefail
zendra=$1
script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for run in a b; do
  mkdir -p "$work/$run"
  "$zendra" --headless --script "$script" --out "$work/$run"
done
diff -u "$work/a/tree.txt" "$work/b/tree.txt"
cmp "$work/a/end.png" "$work/b/end.png"
# The taps reached the balloons: the tree is not the one before them.
if diff -q "$work/a/start.txt" "$work/a/tree.txt" >/dev/null; then
  echo "the taps changed nothing"
  exit 1
fi
