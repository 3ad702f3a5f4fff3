#!/usr/bin/env python3
"""Writes the script that copies every round's dots of the mirror-dots game.

Usage: solve_mirror.py ZENDRA SCENE SEED ROUNDS OUT_SCRIPT

The level chooser's buttons are named "level_<n>" (the script takes level
1); the dump names the left dots "dot_<row>_<column>_<kind>", the white
dots "white_<row>_<column>" and the menu "menu_<kind>". White dot (r, j)
mirrors the left dot (r, columns + 1 - j): a drag from that kind's menu dot
onto it fills it.
"""
import re
import sys
import tempfile

import boards

DOT = re.compile(r"dot_(\d+)_(\d+)_(\d+)$")
WHITE = re.compile(r"white_(\d+)_(\d+)$")
CHECK = (1040, 590)   # the check button in the game area



def main(argv):
    zendra, scene, seed, rounds, out = argv[1:6]
    text = "wait 1500\n"
    with tempfile.TemporaryDirectory() as work:
        names = boards.named(boards.run(zendra, scene, seed, text, work))
        x, y = names["level_1"][:2]
        text += f"tap {x:.0f} {y:.0f}\nwait 1000\n"
        for n in range(int(rounds)):
            names = boards.named(boards.run(zendra, scene, seed, text, work))
            kinds = {(int(m.group(1)), int(m.group(2))): int(m.group(3)) for name in names
                     for m in [DOT.match(name)] if m}
            columns = max(c for _r, c in kinds)
            for name in sorted(names):
                m = WHITE.match(name)
                if not m:
                    continue
                r, j = int(m.group(1)), int(m.group(2))
                sx, sy = names[f"menu_{kinds[(r, columns + 1 - j)]}"][:2]
                tx, ty = names[name][:2]
                text += f"drag {sx:.0f} {sy:.0f} {tx:.0f} {ty:.0f} 300\nwait 200\n"
            # The game area's corner, from a menu dot's place in it.
            menu = names["menu_1"]
            corner = (menu[0] - menu[2], menu[1] - menu[3])
            if n == 0:
                text += "screenshot copied.png\n"
            text += f"tap {CHECK[0] + corner[0]:.0f} {CHECK[1] + corner[1]:.0f}\nwait 3000\n"
    boards.write_script(out, text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
