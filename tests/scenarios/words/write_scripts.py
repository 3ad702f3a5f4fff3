#!/usr/bin/env python3
"""Writes the scripts that play the drag-to-blank word games to the end.

Usage: python3 tests/scenarios/words/write_scripts.py ZENDRA [SEED]

Words are dealt at random, so each script is written for one seed: the
game is run with the script so far and a dump of the display tree, the
blanks ("blank_<n>_<what it expects>") and the pieces ("piece_<text>") or
number buttons ("button_<n>") are read from the dump, the drags that fill
every blank and a press of the check button are added, and so on until the
last iteration. The scripts go beside this file as <scene>.script.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from headless import area_offset, named_objects, run, write_script  # noqa: E402

ITERATIONS = 4
CHECK = (1180, 760)   # the check button in the game area
SCENES = {"zendra_drag2_2": "letters", "zendra_drag2_3": "syllables", "zendra_drag2_4": "numbers"}


def moves(objects, kind):
    blanks = sorted((n for n in objects if n.startswith("blank_")), key=lambda n: int(n.split("_")[1]))
    used = set()
    lines = []
    for blank in blanks:
        expects = blank.split("_", 2)[2]
        bx, by, _ = objects[blank][0]
        if kind == "numbers":
            sx, sy, _ = objects["button_" + expects][0]
        else:
            candidates = [(n, i) for n in objects if n == "piece_" + expects
                          for i, p in enumerate(objects[n]) if p[2] and (n, i) not in used]
            if not candidates:
                raise SystemExit(f"no piece for {blank}")
            used.add(candidates[0])
            sx, sy, _ = objects[candidates[0][0]][candidates[0][1]]
        lines += [f"drag {sx:.0f} {sy:.0f} {bx:.0f} {by:.0f} 400", "wait 300"]
    return lines


def write(zendra, scene, seed, language=None):
    kind = SCENES[scene]
    lines = ["wait 1500", "screenshot start.png"]
    for iteration in range(1, ITERATIONS + 1):
        dump = run(zendra, scene, seed, lines, language)
        objects = named_objects(dump)
        offset = area_offset(dump, ("blank_",))
        lines += moves(objects, kind)
        if iteration == 1:
            lines += ["screenshot filled.png"]
        lines += [f"tap {CHECK[0] + offset[0]:.0f} {CHECK[1] + offset[1]:.0f}", "wait 3000"]
    lines += ["screenshot end.png", "wait 1000"]
    write_script(HERE, scene + (f"_{language}" if language else ""), lines)


def main(argv):
    zendra = argv[0]
    seed = int(argv[1]) if len(argv) > 1 else 1
    for scene in SCENES:
        write(zendra, scene, seed)
    write(zendra, "zendra_drag2_2", seed, "ru")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
