#!/usr/bin/env bash
# Plays a direction scene to its completion: the scene's writer (one of the
# solve_*.py beside this file) writes the script from the seed's boards,
# play_scene.sh runs it and checks the record.
# Usage: play_solved.sh WRITER ZENDRA SCENE SEED ROUNDS
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
script=$(mktemp)
trap 'rm -f "$script"' EXIT
python3 "$here/$1" "$2" "$3" "$4" "$5" "$script"
bash "$here/../play_scene.sh" "$2" "$3" "$script" "$4"
