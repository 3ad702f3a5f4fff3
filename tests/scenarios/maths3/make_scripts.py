#!/usr/bin/env python3
"""Writes the scripts that play the series and passing-order scenes to their
completion with seed 1.

Usage: python3 tests/scenarios/maths3/make_scripts.py ZENDRA [series|balloons|hens|passing|market ...]

What each iteration deals follows the seeded generator, so a change of what
draws from it can move it. Each iteration is read from a headless run's
display-tree dump: the pre-filled pieces are named "piece_<cell>_<kind>",
and the scenes fill the whole pattern at the start, so they show it. The
cells and sources are read from the scene file. The passing scene's order
is read from its number bar ("number_<player>", left to right), the
market's list from its rows ("row_<kind>_<count>"). Touches are given in
content coordinates: the design space is centred in the 1280 x 923 content
area of the default 1332 x 960 screen.
"""

import os
import re
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from headless import run_scene  # noqa: E402
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
BOOK = os.path.join(ROOT, "tools", "content", "book", "maths3.xml")
OX, OY = -26, -18.5  # design -> content coordinates
# name: (scene, how far above its cell a drop counts, how far above its
# point a piece is taken: a hen by its body, not its feet)
SCENES = {"series": ("zendra_maths3_1", 0, 0), "balloons": ("zendra_maths3_2", 120, 0),
          "hens": ("zendra_maths3_3", 0, 90)}


def run(zendra, scene, script):
    """The dump at the script's end and whether the game was stored."""
    done = run_scene(zendra, scene, script, check=False)
    return done.dumps[0], done.completed


def at(x, y):
    return f"{round(x + OX)} {round(y + OY)}"


def board(scene):
    """The game element's cells (cell 1 first), its iterations and each level-1 kind's source."""
    root = ET.parse(BOOK).getroot()
    for node in root.iter("scene"):
        if node.get("id") != scene:
            continue
        game = next(i for i in node.iter("item") if i.get("type") == "game")
        cells = [(float(p.get("x")), float(p.get("y"))) for p in game.find("seriespositions")][::-1]
        puzzle = next(p for p in game.iter("puzzle") if p.get("level", "1") == "1")
        sources = [(float(o.get("left")), float(o.get("top"))) for o in puzzle.findall("object")]
        return cells, sources, int(game.get("iterations")), int(puzzle.get("serielength", len(cells)))
    raise SystemExit(f"no scene {scene}")


def play(zendra, name):
    scene, up, grab = SCENES[name]
    cells, sources, iterations, length = board(scene)
    script = "wait 2500\n"
    for iteration in range(1, iterations + 1):
        dump, _ = run(zendra, scene, script)
        pieces = sorted((int(c), int(k)) for c, k in re.findall(r'"piece_(\d+)_(\d+)"', dump))
        pattern = [k for _, k in pieces]
        if not pattern:
            raise SystemExit(f"{name}: no pieces in iteration {iteration}")
        script += f"screenshot {name}_{iteration}.png\n"
        for cell in range(len(pattern) + 1, length + 1):
            kind = pattern[(cell - 1) % len(pattern)]
            cx, cy = cells[cell - 1]
            sx, sy = sources[kind - 1]
            script += f"drag {at(sx, sy - grab)} {at(cx, cy - up - grab)} 400\nwait 500\n"
        script += "wait 3000\n"
    script += "screenshot %s_done.png\n" % name
    return script, run(zendra, scene, script)[1]


def passing(zendra, name):
    """The passing scene: each iteration taps the players of the number bar, left to right."""
    scene = "zendra_maths3_4"
    root = ET.parse(BOOK).getroot()
    node = next(n for n in root.iter("scene") if n.get("id") == scene)
    game = next(i for i in node.iter("item") if i.get("type") == "game")
    players = [(float(i.get("left")), float(i.get("top"))) for i in game.find("characters").findall("item")]
    script = "wait 2500\n"
    for iteration in range(1, int(game.get("iterations")) + 1):
        dump, _ = run(zendra, scene, script)
        numbers = sorted((float(x), int(n)) for n, x in re.findall(r'"number_(\d+)" x=(-?[\d.]+)', dump))
        script += f"screenshot {name}_{iteration}.png\n"
        for _, n in numbers:
            script += f"tap {at(*players[n - 1])}\nwait 500\n"
        script += "wait 2500\n"
    script += f"screenshot {name}_done.png\n"
    return script, run(zendra, scene, script)[1]


def market(zendra, name):
    """The market scene: each listed kind dragged into the basket as many times as its row says."""
    scene = "zendra_maths3_5"
    root = ET.parse(BOOK).getroot()
    node = next(n for n in root.iter("scene") if n.get("id") == scene)
    game = next(i for i in node.iter("item") if i.get("type") == "game")
    areas = [(float(o.find("creationarea").get("left")), float(o.find("creationarea").get("top")))
             for o in game.find("objects").findall("object")]
    basket = (float(game.find("container").get("left")), float(game.find("container").get("top")) + 20)
    script = "wait 2500\n"
    for iteration in range(1, int(game.get("iterations")) + 1):
        dump, _ = run(zendra, scene, script)
        rows = [(int(k), int(c)) for k, c in re.findall(r'"row_(\d+)_(\d+)"', dump)]
        script += f"screenshot {name}_{iteration}.png\n"
        for kind, count in rows:
            for _ in range(count):
                script += f"drag {at(*areas[kind - 1])} {at(*basket)} 400\nwait 400\n"
        script += "wait 3000\n"
    script += f"screenshot {name}_done.png\n"
    return script, run(zendra, scene, script)[1]


WRITERS = {"passing": passing, "market": market}


def main(argv):
    zendra, names = argv[0], argv[1:] or list(SCENES) + list(WRITERS)
    for name in names:
        script, completed = WRITERS.get(name, play)(zendra, name)
        with open(os.path.join(HERE, f"{name}.script"), "w") as f:
            f.write(script + "quit\n")
        print(f"{name}: {'completed' if completed else 'NOT completed'}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
