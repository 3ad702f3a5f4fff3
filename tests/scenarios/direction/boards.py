"""What the direction scenarios' script writers share: a headless run of a
scene with the script so far and a dump at its end, and the content
positions of the dump's named objects.

Mazes and races are random per round, but a run with a fixed seed repeats
exactly, so a script is written round by round from the dump of the
script so far.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from headless import run_scene  # noqa: E402

LINE = re.compile(r'^(\s*)(\w+)(?: "([^"]*)")? x=(\S+) y=(\S+) w=\S+ h=\S+(?: scale=(\S+),(\S+))?')


def run(zendra, scene, seed, script_text, work):
    return run_scene(zendra, scene, script_text, seed, work=work).dumps[0].splitlines()


def named(dump):
    """Name -> (content x, content y, local x, local y) of every named
    object, through the positions and scales of its ancestors (none of the
    games' groups is turned)."""
    found, stack = {}, []
    for line in dump:
        m = LINE.match(line)
        if not m:
            continue
        del stack[len(m.group(1)) // 2:]
        x, y = float(m.group(4)), float(m.group(5))
        sx = float(m.group(6)) if m.group(6) else 1.0
        sy = float(m.group(7)) if m.group(7) else 1.0
        cx, cy, scale_x, scale_y = 0.0, 0.0, 1.0, 1.0
        for px, py, psx, psy in stack:
            cx, cy = cx + px * scale_x, cy + py * scale_y
            scale_x, scale_y = scale_x * psx, scale_y * psy
        cx, cy = cx + x * scale_x, cy + y * scale_y
        stack.append((x, y, sx, sy))
        if m.group(3):
            found[m.group(3)] = (cx, cy, x, y)
    return found


def write_script(out, text):
    """Ends a written script with its last screenshot and writes it."""
    with open(out, "w") as f:
        f.write(text + "screenshot done.png\nquit\n")
