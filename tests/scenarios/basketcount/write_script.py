#!/usr/bin/env python3
"""Writes the script that plays the basketball-counting scene to its
completion with seed 1.

Usage: python3 tests/scenarios/basketcount/write_script.py ZENDRA TARGETS...
       e.g. write_script.py build/x/app/zendra 1,1,1 1,1,0

Each TARGETS is one round's targets in kind order (red, blue, green), read
from the screenshots of a run: the seed decides them. For each ball's
waiting place this finds a pull whose throw passes the basket's sensor
(sampling the ball's path in dumps of a headless run), then throws each
ball its target number of times, two seconds apart so that balls in the air
never meet, and presses the check button. Touches are content coordinates:
the design space is centred in the 1280 x 923 content area.
"""

import math
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SCENE = "zendra_maths4_5"
OX, OY = -26, -18.5           # design -> content coordinates
PLACES = (220, 420, 620)      # the balls' waiting x; all wait at y 760
WAIT_Y = 760
SENSOR = (965, 1035, 402, 418)  # the basket sensor's box
RIM_Y = 372
RADIUS = 50
GRAVITY = 35 * 30             # design units per second squared
CHECK = (1180, 840)


def run(zendra, script, work):
    path = os.path.join(work, "s.script")
    with open(path, "w") as f:
        f.write(script)
    subprocess.run([zendra, "--headless", "--scene", SCENE, "--seed", "1", "--script", path, "--out", work,
                    "--documents", os.path.join(work, "docs")], env=dict(os.environ, SDL_AUDIODRIVER="dummy"),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)


def drag(x0, dx, dy):
    return (f"drag {round(x0 + OX)} {round(WAIT_Y + OY)} {round(x0 + dx + OX)} {round(WAIT_Y + dy + OY)} 300\n")


def first_guess(x0, apex=220):
    # Rise to the apex, then come down through the rim over the basket.
    vy = -math.sqrt(2 * GRAVITY * (WAIT_Y - apex))
    t = -vy / GRAVITY + math.sqrt(2 * (RIM_Y - apex) / GRAVITY)
    return -(1000 - x0) / t / 6, -vy / 6


def scores(zendra, kind, x0, dx, dy):
    with tempfile.TemporaryDirectory() as work:
        script = "wait 2500\n" + drag(x0, dx, dy) + "wait 1100\n"
        script += "".join(f"wait 33\ndump p{i}.txt\n" for i in range(25)) + "quit\n"
        run(zendra, script, work)
        for i in range(25):
            dump = open(os.path.join(work, f"p{i}.txt")).read()
            for x, y in re.findall(r'"ball_%d" x=(-?[\d.]+) y=(-?[\d.]+)' % kind, dump):
                x, y = float(x), float(y)
                cx, cy = min(max(x, SENSOR[0]), SENSOR[1]), min(max(y, SENSOR[2]), SENSOR[3])
                if math.hypot(x - cx, y - cy) < RADIUS and y < RIM_Y:
                    return True
    return False


def pull(zendra, kind, x0):
    dx, dy = first_guess(x0)
    for ddx in (0, 2, -2, 4, -4):
        for ddy in (0, 3, -3):
            if scores(zendra, kind, x0, round(dx + ddx), round(dy + ddy)):
                return round(dx + ddx), round(dy + ddy)
    raise SystemExit(f"write_script: no pull found for ball {kind}")


def main(argv):
    zendra, rounds = argv[0], [tuple(int(n) for n in a.split(",")) for a in argv[1:]]
    pulls = [pull(zendra, kind, x0) for kind, x0 in enumerate(PLACES, 1)]
    script = "wait 2500\n"
    for number, targets in enumerate(rounds, 1):
        for x0, (dx, dy), n in zip(PLACES, pulls, targets):
            script += (drag(x0, dx, dy) + "wait 2000\n") * n
        script += f"screenshot basketcount_round{number}.png\n"
        script += f"tap {round(CHECK[0] + OX)} {round(CHECK[1] + OY)}\nwait 3500\n"
    script += "screenshot basketcount_next.png\nquit\n"
    with open(os.path.join(HERE, "basketcount.script"), "w") as f:
        f.write(script)
    with tempfile.TemporaryDirectory() as work:
        run(zendra, script, work)
        data = os.path.join(work, "docs", "usersdata.json")
        done = os.path.exists(data) and '"completed": true' in open(data).read()
    print(f"basketcount: {'completed' if done else 'NOT completed'}")
    return 0 if done else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
