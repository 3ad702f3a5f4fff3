#!/usr/bin/env python3
"""Plays a listen-and-colour scene to completion although its colours are
drawn at random: the run is repeatable for a seed, so each drawing is first
probed (every colour tried on every area, the display tree dumped after each
try; a right paint hides the area's note or makes it transparent) and the answers found are replayed
before the next drawing is probed. The full right run then goes through
play_scene.sh, which checks that the completion is stored.

Usage: listen_and_colour.py ZENDRA SCENE_ID PLAN.json [SEED]
The plan (written by tools/content/make_colouring.py --scripts) gives the
palette and area tap points in content units and each area's note centre in
the game's own units, as the dump prints it.
"""
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
NOTE = re.compile(r"^\s*image x=(-?[\d.]+) y=(-?[\d.]+) w=60 h=40 alpha=([\d.]+) (visible|hidden)")
TRY_WAIT = 450      # past the 300 ms lock of a wrong paint
NEXT_DRAWING = 3000  # the right answer's 2500 ms, and a margin


def run(zendra, scene, seed, lines, out):
    script = os.path.join(out, "run.script")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(lines + ["quit"]) + "\n")
    result = subprocess.run([zendra, "--headless", "--scene", scene, "--seed", str(seed), "--script", script,
                             "--out", out, "--documents", os.path.join(out, "documents")],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=False)
    if result.returncode != 0:
        sys.exit(f"zendra exited with {result.returncode}:\n{result.stderr[-3000:]}")


def note_hidden(dump_file, note):
    with open(dump_file, encoding="utf-8") as f:
        for line in f:
            m = NOTE.match(line)
            if m and abs(float(m.group(1)) - note[0]) < 1 and abs(float(m.group(2)) - note[1]) < 1:
                return float(m.group(3)) == 0 or m.group(4) == "hidden"
    sys.exit(f"no note at {note} in {dump_file}")


def right_moves(plan, answers):
    lines = []
    for area, colour in zip(plan["areas"], answers):
        lines += [f"tap {plan['palette'][colour]}", "wait 250", f"tap {area}", "wait 350"]
    return lines


def probe(zendra, scene, seed, plan, prefix, drawing):
    """The palette index (from 0) that solves each area of the current drawing."""
    with tempfile.TemporaryDirectory() as out:
        lines = list(prefix)
        for i, area in enumerate(plan["areas"]):
            for c, button in enumerate(plan["palette"]):
                lines += [f"tap {button}", "wait 250", f"tap {area}", f"wait {TRY_WAIT}", f"dump d{i}_{c}.txt"]
        run(zendra, scene, seed, lines, out)
        answers = []
        for i, note in enumerate(plan["notes"]):
            found = [c for c in range(len(plan["palette"])) if note_hidden(os.path.join(out, f"d{i}_{c}.txt"), note)]
            if not found:
                sys.exit(f"drawing {drawing}: no colour hides the note of area {i + 1}")
            answers.append(found[0])
        return answers


def main(argv):
    zendra, scene, plan_file = argv[1:4]
    seed = int(argv[4]) if len(argv) > 4 else 1
    with open(plan_file, encoding="utf-8") as f:
        plan = json.load(f)
    prefix = ["wait 1500"]
    for drawing in range(1, plan["iterations"] + 1):
        answers = probe(zendra, scene, seed, plan, prefix, drawing)
        prefix += right_moves(plan, answers) + [f"screenshot listen_drawing{drawing}.png", f"wait {NEXT_DRAWING}"]
    with tempfile.TemporaryDirectory() as out:
        script = os.path.join(out, "right.script")
        with open(script, "w", encoding="utf-8") as f:
            f.write("\n".join(prefix + ["quit"]) + "\n")
        status = subprocess.run(["bash", os.path.join(os.path.dirname(HERE), "play_scene.sh"), zendra, scene, script,
                                 str(seed)], check=False).returncode
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
