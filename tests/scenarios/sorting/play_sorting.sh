#!/usr/bin/env bash
# Plays a sorting, perception or building scene to its completion:
# solve_sorting.py writes the script from the seed's rounds, play_scene.sh
# runs it and checks the record.
# Usage: play_sorting.sh ZENDRA SCENE SEED ROUNDS GAME
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
script=$(mktemp)
trap 'rm -f "$script"' EXIT
python3 "$here/solve_sorting.py" "$1" "$2" "$3" "$4" "$5" "$script"
bash "$here/../play_scene.sh" "$1" "$2" "$script" "$3"
