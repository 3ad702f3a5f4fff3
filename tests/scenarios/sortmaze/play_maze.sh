#!/usr/bin/env bash
# Plays an arrow maze scene to its completion: solve_maze.py writes the
# script from the seed's mazes, play_scene.sh runs it and checks the record.
# Usage: play_maze.sh ZENDRA SCENE SEED ROUNDS START
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
script=$(mktemp)
trap 'rm -f "$script"' EXIT
python3 "$here/solve_maze.py" "$1" "$2" "$3" "$4" "$5" "$script"
bash "$here/../play_scene.sh" "$1" "$2" "$script" "$3"
