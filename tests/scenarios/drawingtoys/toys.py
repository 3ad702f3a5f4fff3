#!/usr/bin/env python3
"""Writes and checks the scenario runs of the drawing toys.

Usage:
  toys.py script mandala|spirograph W H      prints the run's script
  toys.py check spirograph W H SHOT.png      checks the drawn curve
  toys.py check mandala W H DUMP.txt         checks the twelvefold lines

Scripts are in content coordinates: the 1332 x 960 design space is centred
on a content area of W x H, so a design point (x, y) is at
(x - (1332 - W) / 2, y - (960 - H) / 2). The spirograph's wheel is dragged
once round its ring in steps of 15 degrees; on that first lap no step is
dropped, so the pen follows the rolling curve exactly, which the check
samples in the screenshot: the screen of 1332 x 960 pixels shows the
content area scaled to fill it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "content"))
from jpeg import read_png  # noqa: E402

CENTRE = (560, 480)          # the ring's and the mandala's centre (design)
RING_R, D, F = 300, 200, 0.3  # the ring and the first wheel of the bundled scene
RHO, PEN = RING_R - D / 2, F * D
STEP = 15
PEN_RGB = (0xed, 0x1b, 0x2f)  # the first pen colour


def offset(w, h):
    return (1332 - w) / 2, (960 - h) / 2


def content(p, w, h):
    ox, oy = offset(w, h)
    return p[0] - ox, p[1] - oy


def around(r, degrees):
    a = math.radians(degrees)
    return CENTRE[0] + r * math.cos(a), CENTRE[1] + r * math.sin(a)


def pen_at(degrees):
    phi = math.radians(degrees)
    theta = RHO / (D / 2) * phi
    return (CENTRE[0] + RHO * math.cos(phi) + PEN * math.cos(theta),
            CENTRE[1] + RHO * math.sin(phi) - PEN * math.sin(theta))


def fmt(p):
    return f"{p[0]:.0f} {p[1]:.0f}"


def spirograph_script(w, h):
    lines = ["wait 1500"]
    for a in range(0, 345, STEP):
        lines.append(f"drag {fmt(content(around(RHO, a), w, h))} {fmt(content(around(RHO, a + STEP), w, h))} 200")
        lines.append("wait 100")
    lines += ["wait 600", "screenshot spirograph.png", "dump spirograph.txt", "quit"]
    return lines


def mandala_script(w, h):
    lines = ["wait 1500"]
    # Two strokes in the first colour, then the pen colours unfold and the
    # blue is chosen for a third stroke.
    for r1, a1, r2, a2 in ((150, -100, 300, -80), (120, -60, 260, -10)):
        lines.append(f"drag {fmt(content(around(r1, a1), w, h))} {fmt(content(around(r2, a2), w, h))} 500")
        lines.append("wait 200")
    lines += [f"tap {fmt(content((1200, 550), w, h))}", "wait 1400",
              f"tap {fmt(content((785, 550), w, h))}", "wait 1200",
              f"drag {fmt(content(around(80, 20), w, h))} {fmt(content(around(330, 50), w, h))} 500",
              "wait 500", "screenshot mandala.png", "dump mandala.txt", "quit"]
    return lines


def near_pen_colour(rows, x, y, reach=3):
    for yy in range(int(y) - reach, int(y) + reach + 1):
        for xx in range(int(x) - reach, int(x) + reach + 1):
            if 0 <= yy < len(rows) and 0 <= xx < len(rows[yy]):
                if all(abs(rows[yy][xx][i] - PEN_RGB[i]) < 60 for i in range(3)):
                    return True
    return False


def check_spirograph(w, h, shot):
    width, height, rows = read_png(shot)
    missing = []
    for a in range(STEP, 345, STEP):
        x, y = content(pen_at(a), w, h)
        p = (x * width / w, y * height / h)
        if not near_pen_colour(rows, *p):
            missing.append((a, round(p[0]), round(p[1])))
    if missing:
        sys.exit(f"the curve is not drawn where the rolling wheel puts the pen: {missing}")
    print("spirograph: the pen follows the rolling curve")


def check_mandala(dump):
    lines = sum(1 for line in open(dump, encoding="utf-8") if line.strip().startswith("line"))
    if lines < 36:
        sys.exit(f"expected three strokes drawn twelve times or more, found {lines} lines")
    print(f"mandala: {lines} lines")


def main(argv):
    mode, toy, w, h = argv[1], argv[2], int(argv[3]), int(argv[4])
    if mode == "script":
        print("\n".join(spirograph_script(w, h) if toy == "spirograph" else mandala_script(w, h)))
    elif toy == "spirograph":
        check_spirograph(w, h, argv[5])
    else:
        check_mandala(argv[5])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
