#!/usr/bin/env python3
"""Writes the script that wins every round of the shortest-path race.

Usage: solve_race.py ZENDRA SCENE SEED ROUNDS OUT_SCRIPT

The dump names each racing object "racer_<path>_cells<n>"; the script taps
the one with the fewest cells and waits for the race and the next board.
"""
import re
import sys
import tempfile

import boards

RACER = re.compile(r"racer_(\d+)_cells(\d+)$")
RACE_MS = 7000


def main(argv):
    zendra, scene, seed, rounds, out = argv[1:6]
    text = "wait 1500\n"
    with tempfile.TemporaryDirectory() as work:
        for n in range(int(rounds)):
            names = boards.named(boards.run(zendra, scene, seed, text, work))
            racers = [(int(m.group(2)), name) for name in names for m in [RACER.match(name)] if m]
            if not racers:
                sys.exit("solve_race: no racers in the dump")
            x, y = names[min(racers)[1]][:2]
            text += f"tap {x:.0f} {y:.0f}\n"
            if n == 0:
                text += "wait 1500\nscreenshot racing.png\n"
            text += f"wait {RACE_MS}\n"
    boards.write_script(out, text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
