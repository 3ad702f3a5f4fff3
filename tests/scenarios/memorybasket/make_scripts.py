#!/usr/bin/env python3
"""Writes the scripts that play the pairs, remembered-positions and
basket-throwing scenes to their completion with seed 1.

Usage: python3 tests/scenarios/memorybasket/make_scripts.py ZENDRA [pairs|positions|basket ...]

The cards' places, the spots and the basket's heights follow the seeded
generator, so a change of what draws from it (another deal, particles) can
move them. This reads each round from a dump of a headless run (cards,
pictures and spots carry their picture's name) and, for the basket, tries
pulls until each throw scores. Touches are given in content coordinates:
the design space is centred in the 1280 x 923 content area of the default
1332 x 960 screen.
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from headless import run_scene  # noqa: E402
OX, OY = -26, -18.5  # design -> content coordinates
BALL = (300, 700)    # the ball's home in the basket scene


def run(zendra, scene, script):
    """The dump at the end of the script, and whether the game was stored as completed."""
    done = run_scene(zendra, scene, script, check=False)
    return done.dumps[0], done.completed


def named(dump, prefix):
    """(name without prefix, x, y) of every object whose name starts with prefix."""
    found = []
    for line in dump.splitlines():
        m = re.search(r'"%s([^"]*)" x=(-?[\d.]+) y=(-?[\d.]+)' % prefix, line)
        if m:
            found.append((m.group(1), float(m.group(2)), float(m.group(3))))
    return found


def at(x, y):
    return f"{round(x + OX)} {round(y + OY)}"


def pairs(zendra):
    script = "wait 2500\n"
    for rnd in (1, 2):
        dump, _ = run(zendra, "zendra_drag1_2", script)
        places = {}
        for name, x, y in named(dump, "card_"):
            places.setdefault(name, []).append((x, y))
        for cards in places.values():
            for x, y in cards:  # the grid's centre is the area's
                script += f"tap {at(666 + x, 480 + y)}\nwait 300\n"
            script += "wait 200\n"
        script += f"screenshot pairs_round{rnd}.png\nwait 5500\n"
    return script + "screenshot pairs_done.png\n", run(zendra, "zendra_drag1_2", script)[1]


def positions(zendra):
    script = "wait 4700\n"
    for rnd in (1, 2):
        dump, _ = run(zendra, "zendra_drag1_3", script)
        spots = {name: (x, y) for name, x, y in named(dump, "spot_")}
        script += f"screenshot positions_round{rnd}.png\n"
        for name, x, y in named(dump, "picture_"):
            script += f"drag {at(x, y)} {at(*spots[name])} 400\nwait 300\n"
        if rnd == 1:
            script += "wait 7400\n"
    script += "wait 3000\nscreenshot positions_done.png\n"
    return script, run(zendra, "zendra_drag1_3", script)[1]


def basket(zendra, throws=3):
    def throw(dx, dy):
        return f"drag {at(*BALL)} {at(BALL[0] + dx, BALL[1] + dy)} 300\nwait 5500\n"

    def bar_level(dump):
        m = re.search(r'roundedRect x=0 y=230 w=37 h=460 scale=1,([\d.]+)', dump)
        return float(m.group(1)) if m else 0

    script = "wait 2500\n"
    for k in range(1, throws + 1):
        for dx in range(-100, -70, 3):
            for dy in range(130, 180, 3):
                dump, completed = run(zendra, "zendra_drag2_1", script + throw(dx, dy))
                if completed or bar_level(dump) >= k / throws - 0.01:
                    break
            else:
                continue
            break
        else:
            return script, False
        script += throw(dx, dy)
        if k == throws - 1:
            script += "screenshot basket_third.png\n"
    script += "screenshot basket_done.png\n"
    return script, run(zendra, "zendra_drag2_1", script)[1]


def main(argv):
    zendra = argv[0]
    makers = {"pairs": pairs, "positions": positions, "basket": basket}
    for name in argv[1:] or makers:
        script, completed = makers[name](zendra)
        with open(os.path.join(HERE, name + ".script"), "w") as f:
            f.write(script + "quit\n")
        print(f"{name}: {'completed' if completed else 'NOT completed'}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
