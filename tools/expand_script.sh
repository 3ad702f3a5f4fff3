#!/usr/bin/env bash
# Writes a script with its "#play FILE" lines replaced by the commands of
# FILE (a path relative to the script's own folder), leaving out FILE's
# screenshots, dumps and quit: a longer walk can play a game exactly as the
# game's own scenario plays it.
#
# Usage: expand_script.sh SCRIPT > EXPANDED
set -euo pipefail
script=$1
dir="$(cd "$(dirname "$script")" && pwd)"
while IFS= read -r line || [ -n "$line" ]; do
  if [[ "$line" == "#play "* ]]; then
    grep -vE '^(screenshot|dump|quit)( |$)' "$dir/${line#\#play }"
  else
    printf '%s\n' "$line"
  fi
done < "$script"
