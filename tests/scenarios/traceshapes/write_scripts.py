#!/usr/bin/env python3
"""Writes the scripts that play the shape-tracing games to the end.

Usage: python3 tests/scenarios/traceshapes/write_scripts.py ZENDRA [SEED]

The rounds are dealt at random, so each script is written for one seed: the
game is run with the script so far and a dump of the display tree, the shape
on the board is found by its group ("shape_<id>"), and its own shape file
(assets/books/zendra/traceshapes/shapes/<id>.json) gives the strokes: each
path is traced point after point from its first one (a path of one point is
a tap), in its order, until the game shows the same shape again at its end.
The scripts go beside this file as <scene>[_<language>].script.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
sys.path.insert(0, os.path.dirname(HERE))
from headless import named_objects, run, write_script  # noqa: E402

SHAPES = os.path.join(ROOT, "assets", "books", "zendra", "traceshapes", "shapes")
# scene -> languages it is played in
SCENES = {"zendra_traceshapes1_1": [None], "zendra_traceshapes1_3": [None], "zendra_traceshapes1_4": ["ru"]}
SEGMENT_MS = 120      # one drag between neighbouring points
AFTER_SHAPE_MS = 4800  # the next shape (2000 ms), or the next round (2000 + 2500 ms)
MAX_SHAPES = 40


def board_shape(objects):
    shapes = [(name, place) for name, places in objects.items() if name.startswith("shape_")
              for place in places if place[2]]
    if len(shapes) != 1:
        raise SystemExit(f"expected one shape on the board, found {[n for n, _ in shapes]}")
    name, (x, y, _) = shapes[0]
    return name[len("shape_"):], x, y


def trace(shape_id, x, y):
    with open(os.path.join(SHAPES, shape_id + ".json"), encoding="utf-8") as f:
        paths = json.load(f)["paths"]
    lines = [f"# {shape_id}"]
    for path in paths:
        points = [(x + p["x"], y + p["y"]) for p in path]
        if len(points) == 1:
            lines.append(f"tap {points[0][0]:.1f} {points[0][1]:.1f}")
        for (x1, y1), (x2, y2) in zip(points, points[1:]):
            lines.append(f"drag {x1:.1f} {y1:.1f} {x2:.1f} {y2:.1f} {SEGMENT_MS}")
        lines.append("wait 200")
    return lines


def write(zendra, scene, seed, language):
    lines = ["wait 1500", "screenshot start.png"]
    last = None
    for n in range(MAX_SHAPES):
        shape = board_shape(named_objects(run(zendra, scene, seed, lines, language)))
        if shape == last:
            break
        lines += trace(*shape)
        if n == 0:
            lines.append("screenshot traced.png")
        lines.append(f"wait {AFTER_SHAPE_MS}")
        last = shape
    else:
        raise SystemExit(f"{scene}: the game did not end after {MAX_SHAPES} shapes")
    lines += ["screenshot end.png", "wait 1000"]
    write_script(HERE, scene + (f"_{language}" if language else ""), lines,
                 "# Written by write_scripts.py for seed %d.\n" % seed)


def main(argv):
    zendra = argv[0]
    seed = int(argv[1]) if len(argv) > 1 else 1
    for scene, languages in SCENES.items():
        for language in languages:
            write(zendra, scene, seed, language)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
