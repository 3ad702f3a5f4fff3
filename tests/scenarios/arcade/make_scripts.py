#!/usr/bin/env python3
"""Writes the scripts that play the air hockey, slicing and whack-a-mole
scenes to their completion with seed 1.

Usage: python3 tests/scenarios/arcade/make_scripts.py ZENDRA [hockey|slice|moles ...]

The runs follow the seeded generator and the physics of the virtual clock,
so a change of what draws from it can move every piece. This plays each game
step by step from dumps of headless runs of the script so far: the hockey
player keeps its pusher between the puck and its goal and swings through the
puck when it is on its half; the slicer swipes across pieces that no bomb is
near; the mole catcher taps every hole in turn until level 2 opens and then
lets the moles take the eggs. Touches are given in content coordinates: the
design space is centred in the 1280 x 923 content area of the default
1332 x 960 screen.
"""

import importlib.util
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def _memorybasket_scripts():
    # The headless run with a dump and the coordinates of the basket's scripts.
    path = os.path.join(os.path.dirname(HERE), "memorybasket", "make_scripts.py")
    spec = importlib.util.spec_from_file_location("memorybasket_scripts", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


_shared = _memorybasket_scripts()
run, at = _shared.run, _shared.at
SCENES = {"hockey": "zendra_arcade1_1", "slice": "zendra_arcade1_2", "moles": "zendra_arcade1_3"}
HOLES = [(330, 520), (666, 520), (1000, 520), (330, 800), (666, 800), (1000, 800)]


def named(dump, name):
    """(x, y, visible) of every object of that name."""
    found = []
    for line in dump.splitlines():
        m = re.search(r'"%s" x=(-?[\d.]+) y=(-?[\d.]+) .* (visible|hidden)$' % re.escape(name), line)
        if m:
            found.append((float(m.group(1)), float(m.group(2)), m.group(3) == "visible"))
    return found


def play(zendra, scene, script, step, limit):
    """Appends step(dump) to the script until a run of it completes the game."""
    for _ in range(limit):
        dump, completed = run(zendra, scene, script)
        if completed:
            return script, True
        script += step(dump)
    return script, False


def hockey_step(dump):
    """Guards the goal and swings through the puck on its own half."""
    puck, pusher = named(dump, "puck"), named(dump, "userpusher")
    if not puck or not pusher or not puck[0][2]:
        return "wait 200\n"
    (bx, by, _), (px, py, _) = puck[0], pusher[0]
    if bx > 720 and px > bx + 30:
        # Behind the puck: swing through it towards the far goal.
        dx, dy = bx - px, by - py
        length = math.hypot(dx, dy) or 1
        reach = min(length + 150, 320)
        tx, ty = px + dx / length * reach, py + dy / length * reach
    elif bx > 720:
        # The puck got past: back off to the right of it, on its far side.
        tx, ty = min(1320, bx + 160), by + (90 if by < 482 else -90)
    else:
        tx, ty = 1200, 482 + (by - 482) * 0.8
    tx = max(710, tx)
    if math.hypot(tx - px, ty - py) < 8:
        return "wait 100\n"
    return f"drag {at(px, py)} {at(tx, ty)} 133\n"


def slice_step(dump):
    """Swipes across the lowest piece that no bomb is near."""
    bombs = [(x, y) for x, y, _ in named(dump, "bomb")]
    targets = [(x, y) for x, y, _ in named(dump, "piece")
               if 150 < y < 860 and all(math.hypot(x - bx, y - by) > 260 for bx, by in bombs)]
    if not targets:
        return "wait 100\n"
    x, y = max(targets, key=lambda p: p[1])
    return f"drag {at(x - 70, y)} {at(x + 70, y)} 100\nwait 100\n"


def hockey(zendra):
    return play(zendra, SCENES["hockey"], "wait 1500\n", hockey_step, 900)


def slice_game(zendra):
    return play(zendra, SCENES["slice"], "wait 1200\n", slice_step, 600)


def moles(zendra, limit=60):
    """Taps every hole in turn until the second level opens, then waits."""
    scene = SCENES["moles"]
    start = "wait 1500\ntap 640 461\nwait 1500\n"
    rounds = "".join(f"tap {at(x + 30, y - 60)}\n" for x, y in HOLES)
    for n in range(1, limit):
        script = start + rounds * n + "wait 30000\n"
        if run(zendra, scene, script)[1]:
            return script.replace("wait 30000\n", "wait 30000\nscreenshot moles_done.png\n"), True
    return start, False


def main(argv):
    zendra = argv[0]
    makers = {"hockey": hockey, "slice": slice_game, "moles": moles}
    for name in argv[1:] or makers:
        script, completed = makers[name](zendra)
        with open(os.path.join(HERE, name + ".script"), "w") as f:
            f.write(script + "quit\n")
        print(f"{name}: {'completed' if completed else 'NOT completed'}")


if __name__ == "__main__":
    main(sys.argv[1:])
