#!/usr/bin/env python3
"""Writes the script that plays a sorting, perception or building scene to
its completion.

Usage: solve_sorting.py ZENDRA SCENE SEED ROUNDS GAME OUT_SCRIPT

The rounds are dealt at random, but a run with a fixed seed repeats
exactly. So the script is built round by round: the script so far is run
once more with a dump at its end, the dump names the objects of the round
(pieces and holes after their pictures, boxes and objects after their
colours, strips and sizes after their numbers), and the moves that solve the
round are added. GAME is one of woodpuzzle, tidyup, strips, sizes, oddone,
colourboard, construction.
"""
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from headless import run_scene  # noqa: E402

LINE = re.compile(r'^(\s*)(\S+)(?: "([^"]*)")? x=(\S+) y=(\S+) w=\S+ h=\S+(?: rot=\S+)?(?: scale=(\S+),(\S+))? '
                  r'alpha=\S+ (visible|hidden)')
CENTRE = (666, 480)        # the game area's centre on the screen
DRAG_MS = 600
NEXT_ROUND_MS = 3000       # the answer's 2500 ms and the deal


class Node:
    def __init__(self, depth, name, x, y, sx, sy, visible):
        self.depth, self.name, self.x, self.y, self.sx, self.sy, self.visible = depth, name, x, y, sx, sy, visible
        self.parent = None


def parse(text):
    nodes, stack = [], []
    for line in text.splitlines():
        m = LINE.match(line)
        if not m:
            continue
        depth = len(m.group(1)) // 2
        n = Node(depth, m.group(3) or "", float(m.group(4)), float(m.group(5)),
                 float(m.group(6) or 1), float(m.group(7) or 1), m.group(8) == "visible")
        while stack and stack[-1].depth >= depth:
            stack.pop()
        n.parent = stack[-1] if stack else None
        stack.append(n)
        nodes.append(n)
    return nodes


def named(nodes, prefix):
    return [n for n in nodes if n.name.startswith(prefix) and n.visible]


def one(nodes, name):
    found = [n for n in nodes if n.name == name]
    if not found:
        raise SystemExit(f"no object named {name} in the dump")
    return found[0]


def inside(group, child):
    """A child's point in the coordinates of its group's parent."""
    return group.x + group.sx * child.x, group.y + group.sy * child.y


def drag(a, b, ms=DRAG_MS):
    return f"drag {a[0]:.0f} {a[1]:.0f} {b[0]:.0f} {b[1]:.0f} {ms}\n"


def wood_round(nodes):
    hole = named(nodes, "hole_")[0]
    piece = one(nodes, "piece_" + hole.name[len("hole_"):])
    return drag((piece.x, piece.y), (hole.x, hole.y)) + f"wait {NEXT_ROUND_MS}\n"


def tidy_round(nodes):
    out = ""
    for obj in named(nodes, "object_"):
        box = one(nodes, "container_" + obj.name.split("_")[1])
        out += drag((obj.x, obj.y), (box.x, box.y)) + "wait 500\n"
    return out + f"wait {NEXT_ROUND_MS}\n"


def strips_round(nodes):
    strips = named(nodes, "strip_")
    n, width = len(strips), 901
    slot_x = [-100 - width / 2 + k * width / n for k in range(n)]
    order = [None] * n  # order[slot] = strip number
    for s in strips:
        slot = min(range(n), key=lambda k: abs(slot_x[k] - s.x))
        order[slot] = int(s.name.split("_")[1])
    out = ""
    for k in range(1, n + 1):
        at = order.index(k)
        if at == k - 1:
            continue
        point = lambda slot: (CENTRE[0] + slot_x[slot] + width / n / 2, CENTRE[1] - 50)  # noqa: E731
        out += drag(point(at), point(k - 1)) + "wait 400\n"
        order.remove(k)
        order.insert(k - 1, k)
    return out + f"wait {n * 1000 + 4500}\n"


def sizes_round(nodes):
    row = one(nodes, "row")
    pieces = {int(p.name.split("_")[1]): p for p in named(nodes, "size_")}
    xs = sorted((p.x for p in pieces.values()), reverse=True)  # slot 1 is the rightmost
    slot_of = {rank: xs.index(p.x) + 1 for rank, p in pieces.items()}
    out = ""
    for rank in sorted(pieces):
        here = slot_of[rank]
        if here == rank:
            continue
        y = row.y + pieces[rank].y - 40
        out += drag((row.x + xs[here - 1], y), (row.x + xs[rank - 1], y)) + "wait 500\n"
        other = next(r for r, s in slot_of.items() if s == rank)
        slot_of[other], slot_of[rank] = here, rank
    return out + f"wait {NEXT_ROUND_MS + 700}\n"


def odd_round(nodes):
    odd = one(nodes, "odd")
    return f"tap {odd.x:.0f} {odd.y:.0f}\nwait {NEXT_ROUND_MS + 500}\n"


def colour_round(nodes):
    board = one(nodes, "board")
    boxes = [(b.name.split("_")[1:3], inside(board, b)) for b in named(nodes, "box_")]
    used, out = set(), ""
    for obj in named(nodes, "object_"):
        a, b = obj.name.split("_")[1:3]
        k = next(i for i, (rc, _p) in enumerate(boxes) if i not in used and sorted(rc) == sorted([a, b]))
        used.add(k)
        out += drag((obj.x, obj.y), boxes[k][1]) + "wait 400\n"
    return out + f"tap 1210 860\nwait {NEXT_ROUND_MS + 500}\n"


def construction_round(nodes):
    menu = one(nodes, "menu")
    shapes = sorted(named(nodes, "shape_"), key=lambda s: s.name)
    out = ""
    for i in range(5):
        shape = shapes[i % len(shapes)]
        out += drag(inside(menu, shape), (620 + 110 * i, 300)) + "wait 700\n"
    return out + f"wait 1000\ntap 1230 400\nwait {NEXT_ROUND_MS + 500}\n"


GAMES = {"woodpuzzle": (1500, wood_round), "tidyup": (1800, tidy_round), "strips": (1500, strips_round),
         "sizes": (1500, sizes_round), "oddone": (1500, odd_round), "colourboard": (1500, colour_round),
         "construction": (1500, construction_round)}


def run(zendra, scene, seed, script_text, work):
    return run_scene(zendra, scene, script_text, seed, work=work).dumps[0]


def main(argv):
    zendra, scene, seed, rounds, game, out = argv
    first_wait, solve = GAMES[game]
    text = f"wait {first_wait}\n"
    with tempfile.TemporaryDirectory() as work:
        for _ in range(int(rounds)):
            text += solve(parse(run(zendra, scene, seed, text, work)))
    with open(out, "w") as f:
        f.write(text + "wait 3000\nscreenshot done.png\nquit\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
