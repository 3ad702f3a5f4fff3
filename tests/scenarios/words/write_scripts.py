#!/usr/bin/env python3
"""Writes the scripts that play the drag-to-blank word games to the end.

Usage: python3 tests/scenarios/words/write_scripts.py ZENDRA [SEED]

Words are dealt at random, so each script is written for one seed: the
game is run with the script so far and a dump of the display tree, the
blanks ("blank_<n>_<what it expects>") and the pieces ("piece_<text>") or
number buttons ("button_<n>") are read from the dump, the drags that fill
every blank and a press of the check button are added, and so on until the
last iteration. The scripts go beside this file as <scene>.script.
"""

import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ITERATIONS = 4
CHECK = (1180, 760)   # the check button in the game area
LINE = re.compile(r'^(\s*)(\w+)(?: "([^"]*)")? x=(\S+) y=(\S+) .* (visible|hidden)$')
SCENES = {"zendra_drag2_2": "letters", "zendra_drag2_3": "syllables", "zendra_drag2_4": "numbers"}


def run(zendra, scene, seed, lines, language=None):
    with tempfile.TemporaryDirectory() as work:
        docs = os.path.join(work, "documents")
        if language:
            # As play_scene.sh does for ZENDRA_LANGUAGE.
            os.makedirs(docs)
            with open(os.path.join(docs, "options.cfg"), "w", encoding="utf-8") as f:
                f.write(f'<?xml version="1.0"?>\n<config>\n<language>{language}</language>\n</config>\n')
        script = os.path.join(work, "run.script")
        with open(script, "w") as f:
            f.write("\n".join(lines + ["dump board.txt", "quit"]) + "\n")
        subprocess.run([zendra, "--headless", "--scene", scene, "--seed", str(seed), "--script", script,
                        "--out", work, "--documents", docs], check=True, capture_output=True,
                       env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        with open(os.path.join(work, "board.txt"), encoding="utf-8") as f:
            return f.read().splitlines()


def named_objects(dump):
    """Name -> list of (screen x, screen y, visible) of the named objects,
    summing the positions of their ancestors (the game's groups are neither
    scaled nor anchored by their content)."""
    found, stack = {}, []
    for line in dump:
        m = LINE.match(line)
        if not m:
            continue
        del stack[len(m.group(1)) // 2:]
        x = sum(p[0] for p in stack) + float(m.group(4))
        y = sum(p[1] for p in stack) + float(m.group(5))
        visible = m.group(6) == "visible" and all(p[2] for p in stack)
        stack.append((float(m.group(4)), float(m.group(5)), m.group(6) == "visible"))
        if m.group(3):
            found.setdefault(m.group(3), []).append((x, y, visible))
    return found


def moves(objects, kind):
    blanks = sorted((n for n in objects if n.startswith("blank_")), key=lambda n: int(n.split("_")[1]))
    used = set()
    lines = []
    for blank in blanks:
        expects = blank.split("_", 2)[2]
        bx, by, _ = objects[blank][0]
        if kind == "numbers":
            sx, sy, _ = objects["button_" + expects][0]
        else:
            candidates = [(n, i) for n in objects if n == "piece_" + expects
                          for i, p in enumerate(objects[n]) if p[2] and (n, i) not in used]
            if not candidates:
                raise SystemExit(f"no piece for {blank}")
            used.add(candidates[0])
            sx, sy, _ = objects[candidates[0][0]][candidates[0][1]]
        lines += [f"drag {sx:.0f} {sy:.0f} {bx:.0f} {by:.0f} 400", "wait 300"]
    return lines


def write(zendra, scene, seed, language=None):
    kind = SCENES[scene]
    lines = ["wait 1500", "screenshot start.png"]
    for iteration in range(1, ITERATIONS + 1):
        dump = run(zendra, scene, seed, lines, language)
        objects = named_objects(dump)
        offset = area_offset(dump)
        lines += moves(objects, kind)
        if iteration == 1:
            lines += ["screenshot filled.png"]
        lines += [f"tap {CHECK[0] + offset[0]:.0f} {CHECK[1] + offset[1]:.0f}", "wait 3000"]
    lines += ["screenshot end.png", "wait 1000"]
    suffix = f"_{language}" if language else ""
    path = os.path.join(HERE, f"{scene}{suffix}.script")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote", os.path.relpath(path))


def area_offset(dump):
    """Screen position of the game area's (0, 0): the sum of the positions
    of the ancestors of the first blank."""
    stack = []
    for line in dump:
        m = LINE.match(line)
        if not m:
            continue
        depth = len(m.group(1)) // 2
        del stack[depth:]
        if m.group(3) and m.group(3).startswith("blank_"):
            return (sum(p[0] for p in stack), sum(p[1] for p in stack))
        stack.append((float(m.group(4)), float(m.group(5))))
    raise SystemExit("no blank in the dump")


def main(argv):
    zendra = argv[0]
    seed = int(argv[1]) if len(argv) > 1 else 1
    for scene in SCENES:
        write(zendra, scene, seed)
    write(zendra, "zendra_drag2_2", seed, "ru")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
