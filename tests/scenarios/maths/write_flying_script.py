#!/usr/bin/env python3
"""Writes the script that plays the flying maths game to the end.

Usage: python3 tests/scenarios/maths/write_flying_script.py ZENDRA [SEED]

Numbers fly at random, so the script is written for one seed: the game is run
with the script so far and a dump of the display tree every 300 ms; as soon
as a visible thing that carries the answer ("flying_right") is high enough on
the screen, a tap on it is added, then the wait for the next round, until the
last round is won. It goes beside this file as tapflyingoperation.script.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SCENE = "zendra_maths1_2"
ROUNDS = 5
STEP_MS = 300
ROUND_MS = 2800         # the right answer's 2500 ms before the next round
sys.path.insert(0, os.path.dirname(HERE))
from headless import named_objects, run, write_script  # noqa: E402


def answers(dump):
    """Screen positions of the visible things that carry the answer."""
    return [(x, y) for x, y, visible in named_objects(dump).get("flying_right", []) if visible]


def main(argv):
    zendra = argv[0]
    seed = int(argv[1]) if len(argv) > 1 else 3
    lines = ["wait 1500", "screenshot flying_round1.png"]
    for round_ in range(1, ROUNDS + 1):
        for _ in range(200):
            # Only a thing well inside the screen: it moves on during the tap.
            spots = [(x, y) for x, y in answers(run(zendra, SCENE, seed, lines)) if 150 < y < 700 and 80 < x < 1200]
            if spots:
                break
            lines.append(f"wait {STEP_MS}")
        else:
            raise SystemExit(f"no answer flew in round {round_}")
        x, y = spots[0]
        lines += [f"tap {x:.0f} {y:.0f}", f"wait {ROUND_MS}"]
        if round_ < ROUNDS:
            lines.append(f"screenshot flying_round{round_ + 1}.png")
    lines += ["wait 1500", "screenshot flying_end.png"]
    write_script(HERE, "tapflyingoperation", lines)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
