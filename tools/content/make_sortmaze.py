#!/usr/bin/env python3
"""Draws the art of the fill-the-gaps picture puzzles and the arrow mazes.

Usage: python3 tools/content/make_sortmaze.py [--list]

Fill the gaps (books/zendra/fillthegaps/): three pictures with grey gaps and
the coloured pieces that fill them. The pieces and the gaps are drawn by the
same shape functions, the gaps with every colour replaced by one shade, so a
piece always matches its gap. The positions in PUZZLES are the ones the
book's scene uses (gap centres inside the picture).

Mazes (books/zendra/mazes/): the arrow buttons, the colour tiles, the
character and goal pairs, the walled maze's tile and separators, the path
marks and the walking ladybug's image sheet with its frame table.
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import scenery  # noqa: E402
from artlib import (PALETTE, circle, document, ellipse, group, num, path, polygon, rect,  # noqa: E402
                    round_button_base, rounded_star, run_generator, shade)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "tools", "art")
ASSETS = os.path.join(ROOT, "assets")
GAPS = "books/zendra/fillthegaps/"
MAZES = "books/zendra/mazes/"

GAP_FILL = "#8a9aa3"
PICTURE_W, PICTURE_H = 760, 600
PIECE = 180


# Shapes in a box from -90 to 90; `k` maps a palette name to the colour used.
def sun(k):
    rays = "".join(group(path("M0,-58 L0,-82", stroke=k("orange"), width=12), f"rotate({a})")
                   for a in range(0, 360, 45))
    return rays + circle(0, 0, 50, fill=k("yellow"), stroke=k("orange"), width=8) + face(k, 0, 0)


def face(k, x, y):
    if k("ink") == GAP_FILL:
        return ""
    return (circle(x - 16, y - 8, 6, fill="ink", stroke=None) + circle(x + 16, y - 8, 6, fill="ink", stroke=None)
            + path(f"M{x - 18},{y + 12} Q{x},{y + 30} {x + 18},{y + 12}", width=5))


def tree(k):
    return (rect(-16, 10, 32, 72, 6, fill=k("brown"), stroke=k("ink"))
            + circle(-34, -10, 40, fill=k("leaf"), stroke=k("ink")) + circle(34, -10, 40, fill=k("leaf"), stroke=k("ink"))
            + circle(0, -42, 46, fill=k("grass"), stroke=k("ink"))
            + circle(-20, -30, 8, fill=k("red"), stroke=None) + circle(24, -4, 8, fill=k("red"), stroke=None))


def flower(k):
    petals = "".join(circle(42 * math.cos(math.radians(a)), -20 + 42 * math.sin(math.radians(a)), 26,
                            fill=k("pink"), stroke=k("ink")) for a in range(0, 360, 60))
    return (path("M0,10 L0,84", stroke=k("grass"), width=12) + ellipse(22, 56, 20, 10, fill=k("leaf"), stroke=k("ink"))
            + petals + circle(0, -20, 26, fill=k("yellow"), stroke=k("ink")) + face(k, 0, -20))


def fish(k):
    return (polygon([(40, 0), (86, -36), (86, 36)], fill=k("orange"), stroke=k("ink"))
            + ellipse(-8, 0, 62, 42, fill=k("orange"), stroke=k("ink"))
            + path("M6,-34 Q18,0 6,34", stroke=k("gold"), width=8)
            + (circle(-40, -8, 8, fill="ink", stroke=None) if k("ink") != GAP_FILL else ""))


def starfish(k):
    return rounded_star(0, 6, 82, 36, fill=k("red"), stroke=k("ink"), width=10) + face(k, 0, 8)


def boat(k):
    return (path("M-80,30 L80,30 L54,76 L-54,76 Z", fill=k("red"), stroke=k("ink"))
            + path("M0,24 L0,-80", stroke=k("brown"), width=10)
            + polygon([(8, -74), (66, 14), (8, 14)], fill=k("white"), stroke=k("ink"))
            + polygon([(-8, -52), (-54, 14), (-8, 14)], fill=k("yellow"), stroke=k("ink")))


def house(k):
    return (rect(-60, -10, 120, 90, 6, fill=k("cream"), stroke=k("ink"))
            + polygon([(-80, -6), (0, -82), (80, -6)], fill=k("red"), stroke=k("ink"))
            + rect(-16, 30, 32, 50, 4, fill=k("brown"), stroke=k("ink"))
            + rect(-48, 6, 24, 24, 3, fill=k("sky"), stroke=k("ink")) + rect(24, 6, 24, 24, 3, fill=k("sky"), stroke=k("ink")))


def cloud(k):
    return (ellipse(0, 20, 84, 40, fill=k("white"), stroke=k("ink"))
            + circle(-30, 0, 36, fill=k("white"), stroke=k("ink")) + circle(22, -16, 44, fill=k("white"), stroke=k("ink"))
            + ellipse(0, 26, 78, 32, fill=k("white"), stroke=None) + face(k, 0, 14))


def butterfly(k):
    return (ellipse(-40, -30, 38, 44, fill=k("purple"), stroke=k("ink")) + ellipse(40, -30, 38, 44, fill=k("purple"), stroke=k("ink"))
            + ellipse(-34, 34, 28, 32, fill=k("pink"), stroke=k("ink")) + ellipse(34, 34, 28, 32, fill=k("pink"), stroke=k("ink"))
            + ellipse(0, 4, 12, 56, fill=k("ink") if k("ink") != GAP_FILL else GAP_FILL, stroke=k("ink"))
            + path("M-4,-50 Q-16,-76 -28,-80 M4,-50 Q16,-76 28,-80", stroke=k("ink"), width=5))


def colour(name):
    return PALETTE.get(name, name)


def silhouette(_name):
    return GAP_FILL


# Each picture: backdrop function, then (piece name, shape, gap centre in the picture).
PUZZLES = [
    ("garden", "garden", [("sun", sun, (150, 130)), ("tree", tree, (400, 330)), ("flower", flower, (620, 420))]),
    ("sea", "sea", [("fish", fish, (190, 300)), ("starfish", starfish, (560, 460)), ("boat", boat, (540, 150))]),
    ("village", "garden", [("house", house, (250, 360)), ("cloud", cloud, (560, 140)),
                           ("butterfly", butterfly, (590, 390))]),
]


def backdrop(kind):
    w, h = PICTURE_W, PICTURE_H
    if kind == "sea":
        defs, sky = scenery._sky(w, h, "#bfe9fb", "#eaf8ff", "picsky")
        water = path(f"M0,240 Q95,220 190,240 T380,240 T570,240 T760,240 L760,{h} L0,{h} Z", fill="skydeep", width=5)
        sand = path(f"M0,540 Q190,500 380,540 T760,530 L760,{h} L0,{h} Z", fill="sand", width=5)
        body = sky + water + sand
    else:
        defs, sky = scenery._sky(w, h, "#bfe9fb", "#f4fbff", "picsky")
        body = sky + scenery._hills(w, h, 420, [PALETTE["green"], PALETTE["leaf"]])
    frame = rect(6, 6, w - 12, h - 12, 36, fill=None, stroke="ink", width=12)
    return defs, body + frame


def picture(kind, gaps):
    defs, body = backdrop(kind)
    holes = "".join(group(shape(silhouette), f"translate({num(x)},{num(y)})") for _n, shape, (x, y) in gaps)
    clip = f'<clipPath id="card"><rect x="6" y="6" width="{PICTURE_W - 12}" height="{PICTURE_H - 12}" rx="36"/></clipPath>'
    return document(PICTURE_W, PICTURE_H, f'<g clip-path="url(#card)">{body}{holes}</g>', defs + clip)


def piece(shape):
    return document(PIECE, PIECE, group(shape(colour), f"translate({PIECE / 2},{PIECE / 2})"))


def background(w=1332, h=960):
    """A calm meadow behind the boards: sky, a few clouds, low hills."""
    defs, sky = scenery._sky(w, h, "#bfe9fb", "#eaf8ff", "bgsky")
    clouds = scenery._cloud(260, 110, 1.0) + scenery._cloud(700, 70, 0.8) + scenery._cloud(1000, 130, 0.9)
    hills = scenery._hills(w, h, 760, [PALETTE["green"], PALETTE["leaf"]])
    return document(w, h, sky + clouds + hills, defs)


# Mazes.
def arrow_button(angle, size=150):
    arrow = polygon([(-34, -14), (6, -14), (6, -36), (40, 0), (6, 36), (6, 14), (-34, 14)], fill="white", width=6)
    return document(size, size, round_button_base(size, "orange")
                    + group(arrow, f"translate({size / 2},{size / 2 - 3}) rotate({angle})"))


def tile(fill, detail, size=100):
    spots = "".join(circle(x, y, 6, fill=shade(fill, 0.85), stroke=None) for x, y in detail)
    return document(size, size, rect(4, 4, size - 8, size - 8, 18, fill=fill, stroke=shade(fill, 0.6), width=5) + spots)


def figure(body, size=120):
    return document(size, size, group(body, f"translate({size / 2},{size / 2})"))


def cat_face():
    return (polygon([(-44, -20), (-36, -56), (-10, -36)], fill="orange") + polygon([(44, -20), (36, -56), (10, -36)], fill="orange")
            + circle(0, 4, 46, fill="orange") + circle(-16, -4, 6, fill="ink", stroke=None)
            + circle(16, -4, 6, fill="ink", stroke=None) + path("M-8,14 Q0,22 8,14", width=4)
            + path("M-44,10 L-22,12 M44,10 L22,12", width=3))


def dog_face():
    return (ellipse(-42, -4, 16, 30, fill="brown") + ellipse(42, -4, 16, 30, fill="brown")
            + circle(0, 4, 44, fill="sand") + circle(-15, -6, 6, fill="ink", stroke=None)
            + circle(15, -6, 6, fill="ink", stroke=None) + ellipse(0, 14, 10, 7, fill="ink", stroke=None)
            + path("M-10,26 Q0,34 10,26", width=4))


def bone():
    ends = "".join(circle(x, y, 14, fill="cream") for x in (-36, 36) for y in (-10, 10))
    return ends + rect(-38, -10, 76, 20, 8, fill="cream", stroke=None) + path("M-30,-10 L30,-10 M-30,10 L30,10", width=6)


def ladybug(angle, step):
    legs = ""
    for i, y in enumerate((-22, 0, 22)):
        swing = 8 if (i + step) % 2 == 0 else -8
        legs += path(f"M-20,{y} L-44,{y + swing}", width=6) + path(f"M20,{y} L44,{y - swing}", width=6)
    body = (legs + circle(0, -40, 20, fill="ink", stroke="ink") + ellipse(0, 6, 38, 44, fill="red")
            + path("M0,-38 L0,50", width=5)
            + "".join(circle(x, y, 7, fill="ink", stroke=None) for x, y in ((-18, -8), (18, -8), (-16, 24), (16, 24)))
            + circle(-8, -46, 5, fill="white", stroke=None) + circle(8, -46, 5, fill="white", stroke=None))
    return group(body, f"rotate({angle}) scale(0.85)")


FRAME = 120
# Sheet frames in order: right, right, left, left, up, up.
WALK = [(90, 0), (90, 1), (-90, 0), (-90, 1), (0, 0), (0, 1)]


def walker_sheet():
    frames = "".join(group(ladybug(a, s), f"translate({i * FRAME + FRAME / 2},{FRAME / 2})") for i, (a, s) in enumerate(WALK))
    return document(FRAME * len(WALK), FRAME, frames)


def walker_table():
    table = {"width": FRAME * len(WALK), "height": FRAME,
             "frames": [{"x": i * FRAME, "y": 0, "width": FRAME, "height": FRAME} for i in range(len(WALK))]}
    return json.dumps(table, indent=1) + "\n"


def images():
    rows = []

    def add(asset, w, h, svg):
        rows.append((asset, w, h, svg))

    for name, kind, gaps in PUZZLES:
        add(f"{GAPS}{name}.png", PICTURE_W, PICTURE_H, picture(kind, gaps))
        for piece_name, shape, _at in gaps:
            add(f"{GAPS}{piece_name}.png", PIECE, PIECE, piece(shape))

    add(f"{MAZES}background.png", 1332, 960, background())
    for name, angle in (("right", 0), ("left", 180), ("up", -90), ("down", 90)):
        add(f"{MAZES}arrow_{name}.png", 150, 150, arrow_button(angle))
    dots = [(30, 30), (70, 64), (36, 74)]
    add(f"{MAZES}tile_yellow.png", 100, 100, tile(PALETTE["yellow"], dots))
    add(f"{MAZES}tile_green.png", 100, 100, tile(PALETTE["leaf"], dots))
    add(f"{MAZES}cat.png", 120, 120, figure(cat_face()))
    add(f"{MAZES}fish.png", 120, 120, figure(group(fish(colour), "scale(0.6)")))
    add(f"{MAZES}dog.png", 120, 120, figure(dog_face()))
    add(f"{MAZES}bone.png", 120, 120, figure(bone()))
    add(f"{MAZES}grass.png", 100, 100, tile("#d9efb0", dots))
    add(f"{MAZES}hedgev.png", 24, 116, document(24, 116, rect(4, 4, 16, 108, 8, fill="grass", width=4)))
    add(f"{MAZES}hedgeh.png", 116, 24, document(116, 24, rect(4, 4, 108, 16, 8, fill="grass", width=4)))
    add(f"{MAZES}openv.png", 24, 116, document(24, 116, ""))
    add(f"{MAZES}openh.png", 116, 24, document(116, 24, ""))
    add(f"{MAZES}stone.png", 110, 110, tile(PALETTE["sand"], dots, 110))
    add(f"{MAZES}paw.png", 60, 60, document(60, 60, ellipse(30, 38, 14, 12, fill="brown", width=3)
                                            + "".join(circle(x, y, 6, fill="brown", width=3)
                                                      for x, y in ((14, 20), (24, 12), (36, 12), (46, 20)))))
    add(f"{MAZES}walker.png", FRAME * len(WALK), FRAME, walker_sheet())
    return rows


TABLES = [(f"{MAZES}walker.json", walker_table)]


def main(argv):
    return run_generator("make_sortmaze", argv, ART, ASSETS, rows=images(),
                         texts={asset: make() for asset, make in TABLES})


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
