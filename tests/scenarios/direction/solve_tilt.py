#!/usr/bin/env python3
"""Writes the script that rolls the tilt maze's ball to the goal of every
round with tilt readings alone.

Usage: solve_tilt.py ZENDRA SCENE SEED ROUNDS OUT_SCRIPT

The dump names the floor tiles "cell_<row>_<column>" ("_path<k>" on the
path), the wall pieces "wall_<row>_<column>_<side>" and the ball "ball".
The ball follows the path one straight run at a time. A run that ends at
a wall is one full tilt that way until the wall stops the ball; a run that
ends at an opening is a gentle tilt that way and the same tilt back for as
long, which brings the ball to rest on the run's last cell (distance =
acceleration x time squared), corrected the same way until it rests near
the cell's centre. After every run the script so far is played once more
and the ball's place read from its dump, so the next run starts from where
the ball truly is, and a ball that strays stops the writer with its place.
"""
import math
import re
import sys
import tempfile

import boards

STEPS = {"east": (0, 1), "west": (0, -1), "south": (1, 0), "north": (-1, 0)}
OPPOSITE = {"east": "west", "west": "east", "south": "north", "north": "south"}
SETTLED = 12                # content units from the cell's centre along the run
CELL_HALF = 60              # content units: the ball is still in that cell
GRAVITY = 9.8 * 30          # content units per second squared at 1 g (30 units a metre)
GENTLE = 0.3                # g of the gentle tilt
FRAME_MS = 1000 / 30
ROUND_MS = 2900
WALL = re.compile(r"wall_(\d+)_(\d+)_([nsew])$")
PATH = re.compile(r"cell_(\d+)_(\d+)_path(\d+)$")


def tilt(way, g):
    """The reading that pulls the ball that way: the device's y axis pulls
    across, its x axis up and down (landscape, as the window holds it)."""
    dr, dc = STEPS[way]
    return f"tilt {num(-dr * g)} {num(-dc * g)} 0\n"


def num(v):
    return f"{v:.3f}".rstrip("0").rstrip(".") if v else "0"


def runs(path):
    """The path as straight runs: (way, last cell of the run)."""
    out = []
    for a, b in zip(path, path[1:]):
        way = next(w for w, s in STEPS.items() if (a[0] + s[0], a[1] + s[1]) == b)
        if out and out[-1][0] == way:
            out[-1] = (way, b)
        else:
            out.append((way, b))
    return out


def closed(walls, cell, way):
    r, c = cell
    side = {"east": ((r, c, "e"), (r, c + 1, "w")), "west": ((r, c, "w"), (r, c - 1, "e")),
            "south": ((r, c, "s"), (r + 1, c, "n")), "north": ((r, c, "n"), (r - 1, c, "s"))}[way]
    return side[0] in walls or side[1] in walls


def wait(ms):
    return f"wait {max(0, round(ms - FRAME_MS))}\n"


def gentle(way, distance):
    """A gentle tilt that way and as long back: the ball travels the
    distance (content units) and comes to rest."""
    t = math.sqrt(abs(distance) / (GRAVITY * GENTLE)) * 1000
    if distance < 0:
        way = OPPOSITE[way]
    return tilt(way, GENTLE) + wait(t) + tilt(way, -GENTLE) + wait(t) + "tilt 0 0 0\nwait 200\n"


def play_round(zendra, scene, seed, text, work):
    names = boards.named(boards.run(zendra, scene, seed, text, work))
    matches = [(m, names[n]) for n in names for m in [PATH.match(n)] if m]
    path = [(int(m.group(1)), int(m.group(2))) for m, _at in sorted(matches, key=lambda e: int(e[0].group(3)))]
    cells = {(int(m.group(1)), int(m.group(2))): at for m, at in matches}
    walls = {(int(m.group(1)), int(m.group(2)), m.group(3)) for n in names for m in [WALL.match(n)] if m}
    if not path:
        sys.exit("solve_tilt: no path cells in the dump")
    for way, last in runs(path) + [("east", None)]:
        if last is None or closed(walls, last, way):
            text += tilt(way, 1) + wait(2600)
            if last is None:
                break
            names = boards.named(boards.run(zendra, scene, seed, text, work))
        else:
            axis = 0 if STEPS[way][1] else 1
            sign = STEPS[way][1] + STEPS[way][0]
            # Corrections until the ball rests near the run's last cell.
            for _try in range(4):
                error = (cells[last][axis] - names["ball"][axis]) * sign
                if abs(error) < SETTLED:
                    break
                text += gentle(way, error)
                names = boards.named(boards.run(zendra, scene, seed, text, work))
        ball = names["ball"]
        if max(abs(ball[0] - cells[last][0]), abs(ball[1] - cells[last][1])) > CELL_HALF:
            sys.exit(f"solve_tilt: the ball did not reach cell {last} (it is at {ball[0]:.0f}, {ball[1]:.0f})")
    return text


def main(argv):
    zendra, scene, seed, rounds, out = argv[1:6]
    text = "wait 1500\n"
    with tempfile.TemporaryDirectory() as work:
        for n in range(int(rounds)):
            text = play_round(zendra, scene, seed, text, work)
            if n == 0:
                text += "screenshot goal.png\n"
            text += f"tilt 0 0 0\nwait {ROUND_MS}\n"
    boards.write_script(out, text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
