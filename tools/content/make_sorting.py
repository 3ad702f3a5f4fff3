#!/usr/bin/env python3
"""Draws the art of the sorting, perception and building games.

Usage: python3 tools/content/make_sorting.py [--list]

Everything lies in books/zendra/sorting/ (one folder a game) and the game
pictures of the rooms in resource/mainmenu/popupbuttons/:

- wood/: the wooden board and the wooden pieces, each with its shadow and
  the hole it fits (the hole is the piece's own outline, darkened);
- tidy/: three toy boxes, open and closed, and the toys sorted into them by
  colour;
- strips/: two 901 x 592 pictures cut into numbered strips, and the white
  mask the game narrows to one strip;
- odd/: three groups of pictures of one kind (flowers, fish, houses) in four
  colours each;
- colours/: the board's box and the paint blobs whose colour is the sum of
  two colours (red and blue make purple, ...);
- build/: the menu panel and the wooden shapes of the construction toy.

The graded-sizes game uses the shared characters of books/common/characters.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import scenery  # noqa: E402
from artlib import (PALETTE, blob, circle, document, ellipse, group, num, path, polygon,  # noqa: E402
                    rect, rounded_star, run_generator, shade)
from make_sortmaze import fish, flower, house  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "tools", "art")
ASSETS = os.path.join(ROOT, "assets")
BASE = "books/zendra/sorting/"
POPUPS = "resource/mainmenu/popupbuttons/"

WOOD = "#d9a066"
WOOD_DARK = "#8a5a2b"
HOLE = "#5b3a1c"

# The colours the tidy-up boxes and toys share, by container id.
TIDY = {1: "red", 2: "blue", 3: "yellow"}
# Colour-board colours (the texts the book writes) and the sums of two.
PAINTS = {"red": "#ed1b2f", "blue": "#11a0db", "yellow": "#fbdf06"}
MIXES = {("red", "red"): "#ed1b2f", ("blue", "blue"): "#11a0db", ("yellow", "yellow"): "#fbdf06",
         ("red", "blue"): "#8e6bbf", ("red", "yellow"): "#f7941d", ("blue", "yellow"): "#6cbe45"}


# Wood puzzle: outlines in a box from -80 to 80.
def apple_shape(**kw):
    return (path("M0,-46 C40,-86 92,-40 70,14 C56,52 30,78 0,64 C-30,78 -56,52 -70,14 C-92,-40 -40,-86 0,-46 Z", **kw)
            + path("M0,-46 Q6,-70 22,-78", **{**kw, "fill": None}))


def star_shape(**kw):
    return rounded_star(0, 6, 82, 38, **kw)


def heart_shape(**kw):
    return path("M0,70 C-60,30 -84,-6 -70,-40 C-56,-74 -14,-70 0,-38 C14,-70 56,-74 70,-40 C84,-6 60,30 0,70 Z", **kw)


def moon_shape(**kw):
    # A crescent whose outer edge is centred on the middle (x -52 to 51).
    return path("M51,-74 A78,78 0 1 0 51,74 A90,90 0 0 1 51,-74 Z", **kw)


def drop_shape(**kw):
    return path("M0,-78 C30,-36 64,0 64,26 C64,62 34,80 0,80 C-34,80 -64,62 -64,26 C-64,0 -30,-36 0,-78 Z", **kw)


WOOD_PIECES = [("apple", apple_shape, "red"), ("star", star_shape, "gold"), ("heart", heart_shape, "pink"),
               ("moon", moon_shape, "sky"), ("drop", drop_shape, "leaf")]
PIECE = 200


def wood_piece(shape, paint):
    # The paint is the shape itself inside a wooden rim (a wide stroke cut
    # to the outline), so it sits inside any outline, a crescent's too.
    lines = "".join(path(f"M-80,{y} Q0,{y + 8} 80,{y}", stroke=WOOD_DARK, width=3, opacity=0.35)
                    for y in range(-60, 80, 22))
    clip = f'<clipPath id="inside">{shape(fill="#000", stroke=None)}</clipPath>'
    inside = (f'<g clip-path="url(#inside)">{shape(fill=paint, stroke=WOOD, width=22, opacity=0.9)}{lines}</g>')
    body = shape(fill=WOOD, stroke=None) + inside + shape(fill=None, stroke=WOOD_DARK, width=8)
    return document(PIECE, PIECE, group(body, f"translate({PIECE / 2},{PIECE / 2})"), clip)


def wood_shadow(shape):
    return document(PIECE, PIECE, group(shape(fill="shadow", stroke=None, opacity=0.35),
                                        f"translate({PIECE / 2},{PIECE / 2})"))


def wood_hole(shape):
    return document(PIECE, PIECE, group(shape(fill=HOLE, stroke=WOOD_DARK, width=10)
                                        + group(shape(fill="#3b2410", stroke=None), "translate(4,6) scale(0.9)"),
                                        f"translate({PIECE / 2},{PIECE / 2})"))


def wood_board(w=520, h=520):
    grain = "".join(path(f"M20,{y} Q{w / 2},{y + 14} {w - 20},{y}", stroke=WOOD_DARK, width=4, opacity=0.3)
                              for y in range(50, h, 46))
    return document(w, h, rect(8, 14, w - 16, h - 16, 40, fill=WOOD_DARK, stroke=None)
                    + rect(8, 6, w - 16, h - 18, 40, fill=WOOD, stroke=WOOD_DARK, width=8) + grain
                    + "".join(circle(x, y, 10, fill=WOOD_DARK, stroke=None) for x in (40, w - 40) for y in (38, h - 50)))


def playroom(w=1332, h=960):
    """The calm room behind the sorting games: a striped wall, a wooden floor."""
    stripes = "".join(rect(x, 0, 40, 700, 0, fill="#fff1d6", stroke=None) for x in range(0, w, 80))
    floor = rect(0, 700, w, h - 700, 0, fill="#e2b27a", stroke=None) + "".join(
        path(f"M0,{y} L{w},{y}", stroke=WOOD_DARK, width=3, opacity=0.3) for y in range(740, h, 60))
    window = (rect(980, 90, 240, 200, 20, fill="sky", width=8) + path("M1100,90 L1100,290 M980,190 L1220,190", width=6)
              + scenery._cloud(1060, 150, 0.4))
    return document(w, h, rect(0, 0, w, 700, 0, fill="#ffe9c2", stroke=None) + stripes + floor
                    + rect(0, 690, w, 16, 0, fill=WOOD_DARK, stroke=None) + window)


# Tidy-up: a box seen from the front; open shows its lid up and a dark inside.
BOX_W, BOX_H = 300, 260


def toy_box(colour, is_open):
    body = rect(30, 90, 240, 160, 24, fill=colour, width=8) + rect(60, 130, 180, 24, 10, fill=shade(colour, 1.4),
                                                                     stroke=None, opacity=0.8)
    if is_open:
        lid = (ellipse(150, 92, 120, 26, fill="#3b2a20", width=8)
               + group(rect(30, 0, 240, 40, 16, fill=shade(colour, 0.8), width=8), "rotate(-24 30 60)"))
    else:
        lid = rect(20, 60, 260, 46, 18, fill=shade(colour, 0.8), width=8) + rect(124, 74, 52, 16, 8, fill="white",
                                                                                 stroke=None, opacity=0.6)
    return document(BOX_W, BOX_H, body + lid)


TOY = 140


def toy_ball(colour):
    return (circle(0, 0, 56, fill=colour, width=7) + path("M-56,0 Q0,30 56,0", stroke="white", width=8)
            + circle(-20, -24, 10, fill="white", stroke=None, opacity=0.6))


def toy_block(colour):
    return (rect(-52, -52, 104, 104, 16, fill=colour, width=7)
            + rect(-30, -30, 60, 60, 10, fill=shade(colour, 1.4), stroke=None))


def toy_duck(colour):
    return (ellipse(6, 18, 54, 36, fill=colour, width=7) + circle(-22, -24, 28, fill=colour, width=7)
            + polygon([(-48, -22), (-70, -14), (-48, -8)], fill="orange", width=5)
            + circle(-28, -30, 5, fill="ink", stroke=None))


TOYS = [("ball", toy_ball), ("block", toy_block), ("duck", toy_duck)]


def toy(shape, colour):
    return document(TOY, TOY, group(shape(colour), f"translate({TOY / 2},{TOY / 2})"))


# Picture strips.
STRIP_W, STRIP_H = 901, 592


def framed(body, defs):
    """A strip picture inside its rounded frame, nothing showing past the corners."""
    w, h = STRIP_W, STRIP_H
    clip = f'<clipPath id="card"><rect x="6" y="6" width="{w - 12}" height="{h - 12}" rx="30"/></clipPath>'
    return document(w, h, f'<g clip-path="url(#card)">{body}</g>' + rect(6, 6, w - 12, h - 12, 30, fill=None, width=12),
                    defs + clip)


def farm_picture():
    w, h = STRIP_W, STRIP_H
    defs, sky = scenery._sky(w, h, "#9fdcf8", "#eaf8ff", "farmsky")
    sun = circle(120, 110, 56, fill="yellow", stroke="orange", width=8)
    barn = (rect(520, 250, 220, 170, 8, fill="red", width=7) + polygon([(500, 260), (630, 170), (760, 260)],
                                                                         fill=shade(PALETTE["red"], 0.7), width=7)
            + rect(600, 330, 60, 90, 4, fill="cream", width=6))
    tree = (rect(250, 280, 30, 130, 6, fill="brown", width=6) + circle(265, 250, 70, fill="leaf", width=7))
    body = (sky + scenery._cloud(420, 90, 0.9) + scenery._cloud(760, 70, 0.7) + sun
            + scenery._hills(w, h, 380, [PALETTE["green"], PALETTE["leaf"]]) + tree + barn
            + "".join(scenery._flower(x, 500, c) for x, c in ((90, "pink"), (380, "purple"), (820, "red"))))
    return framed(body, defs)


def sea_picture():
    w, h = STRIP_W, STRIP_H
    defs, sky = scenery._sky(w, h, "#bfe9fb", "#f4fbff", "seasky")
    water = path(f"M0,260 Q110,230 225,260 T450,260 T675,260 T900,260 L{w},{h} L0,{h} Z", fill="skydeep", width=6)
    boat = (path("M300,250 L560,250 L520,310 L340,310 Z", fill="red", width=7) + path("M430,250 L430,90", width=8)
            + polygon([(440, 100), (540, 240), (440, 240)], fill="white", width=6))
    fishes = (group(fish(lambda n: PALETTE.get(n, n)), "translate(200,430) scale(0.8)")
              + group(fish(lambda n: "purple" if n == "orange" else PALETTE.get(n, n)),
                      "translate(690,470) scale(0.7) rotate(180)"))
    return framed(sky + scenery._cloud(160, 100, 0.8) + water + boat + fishes, defs)


def white_mask():
    return document(STRIP_W, STRIP_H, rect(0, 0, STRIP_W, STRIP_H, 0, fill="white", stroke=None))


# Odd one out: four colours of one kind each.
ODD = 200
ODD_COLOURS = ["pink", "purple", "orange", "red"]


def recolour(main, colour):
    return lambda n: PALETTE[colour] if n == main else PALETTE.get(n, n)


def odd_picture(shape, main, colour):
    card = rect(8, 8, ODD - 16, ODD - 16, 36, fill="cream", width=6)
    return document(ODD, ODD, card + group(shape(recolour(main, colour)), f"translate({ODD / 2},{ODD / 2}) scale(0.9)"))


ODD_GROUPS = [("flower", flower, "pink"), ("fish", fish, "orange"), ("house", house, "red")]


# Colour board.
def board_box(size=100):
    return document(size, size, rect(6, 6, size - 12, size - 12, 18, fill="white", stroke="grey", width=6)
                    + rect(16, 16, size - 32, size - 32, 12, fill="cream", stroke=None))


def paint_blob(colour, size=120):
    return document(size, size, blob(size / 2, size / 2, size * 0.36, fill=colour, width=6)
                    + circle(size * 0.4, size * 0.38, size * 0.07, fill="white", stroke=None, opacity=0.6))


# Construction toy: wooden shapes and the menu panel.
BUILD_SHAPES = [
    ("block", 110, 110, lambda w, h: rect(6, 6, w - 12, h - 12, 10, fill=WOOD, stroke=WOOD_DARK, width=6)),
    ("plank", 240, 50, lambda w, h: rect(4, 4, w - 8, h - 8, 10, fill="#e8b77a", stroke=WOOD_DARK, width=6)),
    ("roof", 140, 110, lambda w, h: polygon([(6, h - 6), (w / 2, 6), (w - 6, h - 6)], fill="red", stroke=WOOD_DARK,
                                            width=6)),
    ("wheel", 110, 110, lambda w, h: circle(w / 2, h / 2, w / 2 - 5, fill="blue", stroke=WOOD_DARK, width=6)
     + circle(w / 2, h / 2, 14, fill=WOOD, stroke=WOOD_DARK, width=5)),
    ("pillar", 60, 170, lambda w, h: rect(4, 4, w - 8, h - 8, 12, fill="leaf", stroke=WOOD_DARK, width=6)),
]


def build_shape(draw, w, h):
    return document(w, h, draw(w, h))


def menu_panel(w=280, h=860):
    return document(w, h, rect(8, 8, w - 16, h - 16, 40, fill="#f6deb8", stroke=WOOD_DARK, width=10)
                    + rect(26, 26, w - 52, h - 52, 28, fill=None, stroke=WOOD, width=6))


# Game pictures of the rooms: each game's own art on a card.
def card(colour, content):
    return document(210, 210, rect(6, 6, 198, 198, 40, fill=colour, width=8) + content)


def popups():
    apple = group(apple_shape(fill=WOOD, stroke=WOOD_DARK, width=8)
                  + group(apple_shape(fill="red", stroke=None), "scale(0.7)"), "translate(105,105) scale(0.9)")
    tidy = (group(rect(30, 90, 240, 160, 24, fill="red", width=8) + rect(20, 60, 260, 46, 18, fill=shade(PALETTE["red"], 0.8),
                                                                        width=8), "translate(30,70) scale(0.5)")
            + group(toy_ball("blue"), "translate(140,60) scale(0.5)"))
    strips = "".join(group(rect(0, 0, 40, 120, 8, fill=c, width=5) + circle(20, 40, 12, fill="white", stroke=None),
                           f"translate({28 + i * 40},46)") for i, c in enumerate(("sky", "leaf", "gold", "pink")))
    sizes, x = "", 30
    for r in (10, 16, 22, 28):
        sizes += circle(x + r, 150 - r, r, fill="orange", width=5)
        x += 2 * r + 4
    odd = "".join(group(flower(recolour("pink", "pink" if i != 2 else "purple")), f"translate({55 + (i % 2) * 100},"
                                                                                   f"{55 + (i // 2) * 100}) scale(0.4)")
                  for i in range(4))
    board = "".join(rect(40 + c * 44, 40 + r * 44, 40, 40, 8, fill="white", width=4) for r in range(3) for c in range(3)) \
        + circle(150, 150, 22, fill="purple", width=5)
    build = (rect(50, 130, 110, 24, 6, fill="#e8b77a", stroke=WOOD_DARK, width=5)
             + rect(60, 154, 30, 30, 4, fill=WOOD, stroke=WOOD_DARK, width=5)
             + rect(120, 154, 30, 30, 4, fill=WOOD, stroke=WOOD_DARK, width=5)
             + polygon([(50, 130), (105, 60), (160, 130)], fill="red", stroke=WOOD_DARK, width=5))
    return [("zendra_sort1_1", card("gold", apple)), ("zendra_sort1_2", card("green", tidy)),
            ("zendra_sort1_3", card("sky", strips)), ("zendra_sort1_4", card("cream", sizes)),
            ("zendra_sort1_5", card("yellow", odd)), ("zendra_sort1_6", card("pink", board)),
            ("zendra_sort1_7", card("sky", build))]


def images():
    rows = []

    def add(asset, w, h, svg):
        rows.append((asset, w, h, svg))

    add(f"{BASE}background.png", 1332, 960, playroom())
    add(f"{BASE}wood/board.png", 520, 520, wood_board())
    for name, shape, paint in WOOD_PIECES:
        add(f"{BASE}wood/{name}.png", PIECE, PIECE, wood_piece(shape, paint))
        add(f"{BASE}wood/{name}_shadow.png", PIECE, PIECE, wood_shadow(shape))
        add(f"{BASE}wood/{name}_hole.png", PIECE, PIECE, wood_hole(shape))
    for cid, colour in TIDY.items():
        add(f"{BASE}tidy/box{cid}_open.png", BOX_W, BOX_H, toy_box(colour, True))
        add(f"{BASE}tidy/box{cid}_closed.png", BOX_W, BOX_H, toy_box(colour, False))
        for name, shape in TOYS:
            add(f"{BASE}tidy/{name}{cid}.png", TOY, TOY, toy(shape, colour))
    add(f"{BASE}strips/farm.png", STRIP_W, STRIP_H, farm_picture())
    add(f"{BASE}strips/sea.png", STRIP_W, STRIP_H, sea_picture())
    add(f"{BASE}strips/mask.png", STRIP_W, STRIP_H, white_mask())
    for name, shape, main in ODD_GROUPS:
        for colour in ODD_COLOURS:
            add(f"{BASE}odd/{name}_{colour}.png", ODD, ODD, odd_picture(shape, main, colour))
    add(f"{BASE}colours/box.png", 100, 100, board_box())
    for (a, b), colour in MIXES.items():
        add(f"{BASE}colours/{a}_{b}.png", 120, 120, paint_blob(colour))
    add(f"{BASE}build/menu.png", 280, 860, menu_panel())
    for name, w, h, draw in BUILD_SHAPES:
        add(f"{BASE}build/{name}.png", w, h, build_shape(draw, w, h))
    for scene, svg in popups():
        add(f"{POPUPS}{scene}.png", 210, 210, svg)
    return rows


# Five wooden knocks of the construction toy: a short low thud and a click,
# each a little higher than the last.
def knock(pitch):
    def make(b):
        thud = b.sweep(220 + pitch * 40, 90 + pitch * 15, 0.12, "sine", 0.8)
        click = b.noise(0.03, 0.35, ["bandpass", str(900 + pitch * 150), "600h", "fade", "q", "0.001", "0.03", "0.02"])
        return b.mix([thud, click])
    return make


SOUNDS = {f"{BASE}build/sound/wood{n}.mp3": knock(n) for n in range(1, 6)}


def main(argv):
    return run_generator("make_sorting", argv, ART, ASSETS, images(), sounds=SOUNDS)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
