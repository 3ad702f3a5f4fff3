#!/usr/bin/env python3
"""Writes the scripts that play the word-search game to the end.

Usage: python3 tests/scenarios/wordsearch/write_scripts.py ZENDRA [SEED]

Words and their places are dealt at random, so each script is written for
one seed: the game is run with the script so far and a dump of the display
tree; the squares of each listed word ("square_w<k>_<i>", the i-th letter
of the k-th word) are read from it, and a swipe from its first letter to
its last is added for every word, round after round. The scripts go
beside this file as zendra_words2_1[_<language>].script.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from headless import named_objects, run, write_script  # noqa: E402

SCENE = "zendra_words2_1"
ITERATIONS = 3


def swipes(objects):
    lines = []
    k = 1
    while f"square_w{k}_1" in objects:
        n = 1
        while f"square_w{k}_{n + 1}" in objects:
            n += 1
        (x1, y1, _), (x2, y2, _) = objects[f"square_w{k}_1"][0], objects[f"square_w{k}_{n}"][0]
        lines += [f"drag {x1:.0f} {y1:.0f} {x2:.0f} {y2:.0f} {150 * n}", "wait 300"]
        k += 1
    if k == 1:
        raise SystemExit("no word on the grid")
    return lines


def write(zendra, seed, language=None):
    lines = ["wait 1500", "screenshot start.png"]
    for iteration in range(1, ITERATIONS + 1):
        lines += swipes(named_objects(run(zendra, SCENE, seed, lines, language)))
        lines += [f"screenshot round{iteration}.png", "wait 3000"]
    lines += ["screenshot end.png", "wait 1000"]
    write_script(HERE, SCENE + (f"_{language}" if language else ""), lines)


def main(argv):
    zendra = argv[0]
    seed = int(argv[1]) if len(argv) > 1 else 1
    write(zendra, seed)
    write(zendra, seed, "ru")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
