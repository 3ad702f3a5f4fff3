#!/usr/bin/env python3
"""Writes the script that sets the clock's hand to the asked hour of every
round and checks it.

Usage: solve_clock.py ZENDRA SCENE SEED ROUNDS OUT_SCRIPT

The dump names the hand "hourshand" (at its pivot, with its rotation) and
the label "hourlabel_<hour>". The hand is turned clockwise by drags along
chords of at most 90 degrees (three hours), each starting on the hand, so the finger
never passes near the pivot.
"""
import math
import re
import sys
import tempfile

import boards

LABEL = re.compile(r"hourlabel_(\d+)$")
ROTATION = re.compile(r'image "hourshand" .* rot=(\S+)')
CHECK = (1060, 660)   # the check button in the game area, whose corner is the design space's
GRIP = 150            # where the finger takes the hand, from its pivot
CHUNK = 90            # whole hour marks: the hand snaps to one after every drag


def point(pivot, angle):
    a = math.radians(angle)
    return pivot[0] + GRIP * math.sin(a), pivot[1] - GRIP * math.cos(a)


def main(argv):
    zendra, scene, seed, rounds, out = argv[1:6]
    text = "wait 1500\n"
    with tempfile.TemporaryDirectory() as work:
        for n in range(int(rounds)):
            dump = boards.run(zendra, scene, seed, text, work)
            names = boards.named(dump)
            hours = [int(m.group(1)) for name in names for m in [LABEL.match(name)] if m]
            if not hours:
                sys.exit("solve_clock: no hour label in the dump")
            rotation = next((float(m.group(1)) for line in dump for m in [ROTATION.search(line)] if m), 0.0)
            pivot = names["hourshand"][:2]
            # The design space's corner on the content area, from the pivot's design place (520, 480).
            corner = (pivot[0] - 520, pivot[1] - 480)
            turn = (hours[0] * 30 - rotation) % 360
            angle = rotation
            while turn > 0.5:
                step = min(CHUNK, turn)
                (x1, y1), (x2, y2) = point(pivot, angle), point(pivot, angle + step)
                text += f"drag {x1:.0f} {y1:.0f} {x2:.0f} {y2:.0f} 500\nwait 400\n"
                angle += step
                turn -= step
            if n == 0:
                text += "screenshot set.png\n"
            text += f"tap {CHECK[0] + corner[0]:.0f} {CHECK[1] + corner[1]:.0f}\nwait 3000\n"
    boards.write_script(out, text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
