#!/usr/bin/env python3
"""Writes the script that walks an arrow maze scene to its completion.

Usage: solve_maze.py ZENDRA SCENE SEED ROUNDS START OUT_SCRIPT

Mazes are random per round, but a run with a fixed seed repeats exactly. So
the script is built round by round: the script so far is run once more with
a dump at its end, the dump names the path cells ("cell_<row>_<column>_path<k>"),
and the arrow presses that follow the path are added. START is "outside" when
the character starts west of the first cell, "inside" when it starts on it.
"""
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from headless import run_scene  # noqa: E402

ARROWS = {"east": (1210, 560), "west": (910, 560), "north": (1060, 410), "south": (1060, 710)}
CELL = re.compile(r'"cell_(\d+)_(\d+)_path(\d+)"')
STEP_MS = 450         # a tap holds 100 ms, a step moves in 300 ms
ROUND_MS = 2900       # the answer's 2500 ms before the next round


def path_of(dump_text):
    cells = sorted((int(k), int(r), int(c)) for r, c, k in CELL.findall(dump_text))
    return [(r, c) for _k, r, c in cells]


def moves(path, start):
    here = (1, 0) if start == "outside" else path[0]
    out = []
    for cell in (path if start == "outside" else path[1:]):
        dr, dc = cell[0] - here[0], cell[1] - here[1]
        out.append({(0, 1): "east", (0, -1): "west", (-1, 0): "north", (1, 0): "south"}[(dr, dc)])
        here = cell
    return out


def run(zendra, scene, seed, script_text, work):
    return run_scene(zendra, scene, script_text, seed, work=work).dumps[0]


def main(argv):
    zendra, scene, seed, rounds, start, out = argv[1:7]
    text = "wait 1200\n"
    with tempfile.TemporaryDirectory() as work:
        for _round in range(int(rounds)):
            path = path_of(run(zendra, scene, seed, text, work))
            if not path:
                sys.exit("solve_maze: no path cells in the dump")
            for direction in moves(path, start):
                x, y = ARROWS[direction]
                text += f"tap {x} {y}\nwait {STEP_MS}\n"
            text += f"wait {ROUND_MS}\n"
    with open(out, "w") as f:
        f.write(text + "screenshot done.png\nquit\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
