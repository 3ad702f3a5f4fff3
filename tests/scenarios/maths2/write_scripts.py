#!/usr/bin/env python3
"""Writes the scripts that play the drag maths games to the end.

Usage: python3 tests/scenarios/maths2/write_scripts.py ZENDRA [SEED] [SCENE...]

Numbers are dealt at random, so each script is written for one seed: the
game is run with the script so far and a dump of the display tree, the
named objects of the board are read from it (the right button
"button_right"; the stones "stone_<n>" and their operations
"operation_<n>"; the pieces "piece_<n>" and their results "result_<n>";
the source "source" and the number "number_<n>"), the moves that answer
the round are added, and so on until the last round. The scripts go beside
this file as <scene>.script.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from headless import named_objects, run, write_script  # noqa: E402

ITERATIONS = 5
SCENES = {"zendra_maths2_1": "addition", "zendra_maths2_2": "match", "zendra_maths2_3": "puzzle",
          "zendra_maths2_4": "basket", "zendra_maths2_5": "boat", "zendra_maths2_6": "train"}
# Game-area points the content fixes (the headless screen is the game area).
ADDITION_SPOT = (666, 220)
CHECK = (1180, 758)


def drag(a, b, ms=400, after=300):
    return [f"drag {a[0]:.0f} {a[1]:.0f} {b[0]:.0f} {b[1]:.0f} {ms}", f"wait {after}"]


def first(objects, name):
    found = objects.get(name)
    if not found:
        raise SystemExit(f"no {name} on the board")
    return found[0][:2]


def addition_round(objects):
    return drag(first(objects, "button_right"), ADDITION_SPOT) + ["wait 5500"]


def pairs(objects, mover, place):
    """Drags every mover_<n> onto its place_<n>."""
    lines = []
    for name in sorted(n for n in objects if n.startswith(mover + "_")):
        lines += drag(first(objects, name), first(objects, place + name[len(mover):]))
    return lines


def match_round(objects):
    return pairs(objects, "stone", "operation") + [f"tap {CHECK[0]} {CHECK[1]}", "wait 3200"]


def puzzle_round(objects):
    return pairs(objects, "piece", "result") + ["wait 2600"]


def counting(drop, grab_rise=0):
    """Drags as many copies from the source as the number shown asks."""
    def play(objects):
        number = next(int(n.split("_")[1]) for n in objects if n.startswith("number_"))
        x, y = first(objects, "source")
        lines = []
        for _ in range(number):
            lines += drag((x, y - grab_rise), drop, 300, 400)
        return lines + [f"tap {CHECK[0]} {CHECK[1]}", "wait 3300"]
    return play


ROUNDS = {"addition": (addition_round, "wait 2000"), "match": (match_round, "wait 1000"),
          "puzzle": (puzzle_round, "wait 1000"), "basket": (counting((700, 560)), "wait 1000"),
          "boat": (counting((540, 480)), "wait 1000"), "train": (counting((680, 600), 40), "wait 1500")}
ITERATIONS_OF = {"puzzle": 4}


def write(zendra, scene, seed):
    play, opening = ROUNDS[SCENES[scene]]
    lines = [opening, "screenshot start.png"]
    for iteration in range(1, ITERATIONS_OF.get(SCENES[scene], ITERATIONS) + 1):
        objects = named_objects(run(zendra, scene, seed, lines))
        lines += play(objects)
        if iteration == 1:
            lines += ["screenshot round2.png"]
    lines += ["wait 1500", "screenshot end.png"]
    write_script(HERE, scene, lines)


def main(argv):
    zendra = argv[0]
    seed = int(argv[1]) if len(argv) > 1 else 1
    only = argv[2:]
    for scene in SCENES:
        if not only or scene in only:
            write(zendra, scene, seed)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
