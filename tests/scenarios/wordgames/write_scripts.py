#!/usr/bin/env python3
"""Writes the scripts that play the drop, tap-choice and ordering word games
to the end.

Usage: python3 tests/scenarios/wordgames/write_scripts.py ZENDRA [SEED]

Letters and words are dealt at random, so each script is written for one
seed: the game is run with the script so far and a dump of the display
tree; the named objects of the board (the right pieces "piece_right_<x>",
the bees "bee_<n>" and flowers "flower_<n>", the right options
"option_right_<x>" and pictures "picture_right_<n>", the tiles
"tile_<rank>_<text>") are read from it, the moves that answer the round
are added, and so on until the last round. The scripts go beside this file
as <scene>[_<language>].script.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from headless import area_offset, named_objects, run, write_script  # noqa: E402

ITERATIONS = 4
SCENES = {
    "zendra_words1_1": "addtocreatesyllable", "zendra_words1_2": "placefirstletter",
    "zendra_words1_3": "letterwordsyllable", "zendra_words1_4": "findthem", "zendra_words1_5": "findwords",
    "zendra_words1_6": "selectcorrectsyllable", "zendra_words1_7": "chooseimage",
    "zendra_words1_8": "sortalphabetically", "zendra_words1_9": "sortwords",
}
RUSSIAN = ["zendra_words1_2", "zendra_words1_3", "zendra_words1_5"]
SLOT_A, SLOT_B = (560, 360), (770, 360)     # the syllable game's slots
FIRST_LETTER = (900, 340)                   # the first-letter spot
FLOWER_HEIGHT = 420


# The objects that stand directly in a word game's area.
AREA_OBJECTS = ("piece_", "bee_", "flower_", "option_", "picture_", "tile_")


def drag(a, b, ms=400, wait=400):
    return [f"drag {a[0]:.0f} {a[1]:.0f} {b[0]:.0f} {b[1]:.0f} {ms}", f"wait {wait}"]


def tap(p, wait=400):
    return [f"tap {p[0]:.0f} {p[1]:.0f}", f"wait {wait}"]


def starting(objects, prefix):
    """Every object whose name begins so (several may share a name)."""
    return [(n, p[:2]) for n in sorted(objects) if n.startswith(prefix) for p in objects[n]]


def sort_moves(objects, column):
    tiles = [(int(n.split("_")[1]), p) for n, p in starting(objects, "tile_")]
    axis = 1 if column else 0
    slots = sorted(p for _, p in tiles)
    slots = sorted(slots, key=lambda p: p[axis])
    order = [rank for rank, p in sorted(tiles, key=lambda t: t[1][axis])]
    lines = []
    for want in range(1, len(order) + 1):
        at = order.index(want)
        if at == want - 1:
            continue
        lines += drag(slots[at], slots[want - 1], 500, 500)
        order.insert(want - 1, order.pop(at))
    return lines


def moves(game, objects, offset):
    area = lambda p: (p[0] + offset[0], p[1] + offset[1])  # noqa: E731
    if game == "addtocreatesyllable":
        lines = []
        for _, p in starting(objects, "piece_right_"):
            local_x = p[0] - offset[0]
            lines += drag(p, area(SLOT_A if local_x < 666 else SLOT_B))
        return lines
    if game == "placefirstletter":
        return drag(starting(objects, "piece_right_")[0][1], area(FIRST_LETTER))
    if game == "letterwordsyllable":
        lines = []
        for n in (1, 2, 3):
            bee = objects[f"bee_{n}"][0]
            flower = objects[f"flower_{n}"][0]
            scale = 1 - 0.1 * n
            lines += drag(bee, (flower[0], flower[1] - FLOWER_HEIGHT * scale + 30), 600, 800)
        return lines
    if game in ("findthem", "findwords", "selectcorrectsyllable"):
        return sum((tap(p) for _, p in starting(objects, "option_right_")), [])
    if game == "chooseimage":
        return sum((tap(p, 600) for _, p in starting(objects, "picture_right_")), [])
    if game in ("sortalphabetically", "sortwords"):
        return sort_moves(objects, game == "sortalphabetically")
    raise KeyError(game)


def write(zendra, scene, seed, language=None):
    game = SCENES[scene]
    lines = ["wait 1500", "screenshot start.png"]
    for iteration in range(1, ITERATIONS + 1):
        dump = run(zendra, scene, seed, lines, language)
        lines += moves(game, named_objects(dump), area_offset(dump, AREA_OBJECTS))
        if iteration == 1:
            lines += ["screenshot answered.png"]
        lines += ["wait 3000"]
    lines += ["screenshot end.png", "wait 1000"]
    write_script(HERE, scene + (f"_{language}" if language else ""), lines)


def main(argv):
    zendra = argv[0]
    seed = int(argv[1]) if len(argv) > 1 else 1
    only = argv[2:]
    for scene in SCENES:
        if not only or scene in only:
            write(zendra, scene, seed)
    for scene in RUSSIAN:
        if not only or scene in only:
            write(zendra, scene, seed, "ru")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
