#!/usr/bin/env python3
"""Draws the series games of the numbers room into tools/art/ and assets/.

Usage: python3 tools/content/make_maths3.py [--list]

The fruit and shape pieces with their cell markers and source pads, the
garden and the sky of the boards, the balloon that carries a cell, the
hens (skeleton, atlas and page per colour, with "idle", "stoped", "wrong"
and "finish"), the cat that holds the balloons (its skeleton adds
"lefthandballons") and each game's own picture for the popup and the
rooms. --list prints the asset paths without drawing.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_skeletons as sk  # noqa: E402
import scenery  # noqa: E402
from artlib import (PALETTE, circle, document, ellipse, group, path, polygon, popup_picture, rect,  # noqa: E402
                    rounded_star, run_generator, shade, text)
from make_maths import speech_icon  # noqa: E402
from make_memorybasket import ball  # noqa: E402
from make_music import kid  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "tools", "art")
ASSETS = os.path.join(ROOT, "assets")
BOOK = "books/zendra/"
FOLDER = "books/zendra/maths3"
POPUP = "resource/mainmenu/popupbuttons/"
# The passing game reads its number bar from "sportsequence/" under the
# book's folder, its game's resource path.
BAR = "books/zendra/sportsequence/"

# A piece stands on its cell's point: its picture keeps a margin below.
PIECE_W, PIECE_H = 120, 130
HENS = {"hen1": ("white", "#ffffff"), "hen2": ("brown", "#c8844a"), "hen3": ("black", "#5a5f66")}


# ---------------------------------------------------------------- pieces

def apple():
    return (circle(60, 66, 46, fill="red") + path("M60,22 Q62,10 70,4", width=6)
            + ellipse(78, 16, 14, 7, fill="leaf", width=4) + ellipse(42, 50, 9, 14, fill="white", stroke=None,
                                                                    opacity=0.5))


def star():
    return rounded_star(60, 64, 56, 25, fill="yellow")


def leaf():
    return (path("M60,112 C4,84 10,30 60,10 C110,30 116,84 60,112 Z", fill="leaf")
            + path("M60,112 L60,26", stroke=shade(PALETTE["leaf"], 0.7), width=5))


def flower():
    petals = "".join(circle(60 + 30 * dx, 62 + 30 * dy, 24, fill="pink") for dx, dy in
                     ((0, -1), (0.95, -0.31), (0.59, 0.81), (-0.59, 0.81), (-0.95, -0.31)))
    return petals + circle(60, 62, 20, fill="yellow")


PIECES = {"apple": apple, "star": star, "leaf": leaf, "flower": flower}


def piece(draw):
    return document(PIECE_W, PIECE_H, draw())


def marker(w=150, h=300):
    """The cell: a frame in the upper half, over the point the piece stands on."""
    return document(w, h, rect(6, 6, w - 12, h / 2 - 6, 26, fill="white", width=5, opacity=0.85)
                    + rect(20, 20, w - 40, h / 2 - 34, 18, fill="cream", stroke=None))


def ring(size=150):
    """The cell that a balloon carries, round its piece."""
    return document(size, size, circle(size / 2, size / 2, size / 2 - 6, fill="white", width=5, opacity=0.7))


def nest(w=200, h=90):
    """The cell of the hen game: a straw nest on the hen's standing point."""
    return document(w, h, ellipse(w / 2, h / 2, w / 2 - 6, h / 2 - 6, fill="#e2b85a", width=5)
                    + "".join(path(f"M{20 + 16 * i},{30 + (i % 3) * 10} l24,6", stroke=shade("#e2b85a", 0.7),
                                   width=4) for i in range(9)))


def pad(size=170):
    return document(size, size, circle(size / 2, size / 2, size / 2 - 6, fill="sand", width=5)
                    + circle(size / 2, size / 2, size / 2 - 22, fill="cream", stroke=None))


def garden(w=1332, h=960):
    defs, sky = scenery._sky(w, h, "#bfe9fb", "#eaf8ff")
    clouds = scenery._cloud(200, 110, 0.9) + scenery._cloud(1150, 90, 1.0)
    hills = scenery._hills(w, h, 560, [PALETTE["green"], PALETTE["leaf"]])
    shelf = rect(120, 250, w - 240, 230, 40, fill="sand", width=6)
    table = rect(200, 650, w - 400, 220, 50, fill=shade(PALETTE["brown"], 1.2), width=6)
    return document(w, h, sky + clouds + hills + shelf + table, defs)


def sky(w=1332, h=960):
    defs, back = scenery._sky(w, h, "#8fd3f4", "#eaf8ff")
    clouds = scenery._cloud(180, 130, 1.0) + scenery._cloud(1120, 160, 1.2) + scenery._cloud(700, 80, 0.7)
    hills = scenery._hills(w, h, 700, [PALETTE["green"], PALETTE["leaf"]])
    table = rect(300, 690, w - 420, 200, 50, fill=shade(PALETTE["brown"], 1.2), width=6)
    return document(w, h, back + clouds + hills + table, defs)


def farmyard(w=1332, h=960):
    defs, back = scenery._sky(w, h, "#bfe9fb", "#fff6e0")
    barn = (rect(60, 150, 300, 260, 10, fill="red") + polygon([(40, 160), (210, 60), (380, 160)], fill="brown")
            + rect(160, 270, 100, 140, 8, fill=shade(PALETTE["red"], 0.7)))
    ground = rect(-10, 380, w + 20, 600, 0, fill=PALETTE["green"], stroke=None)
    fence = "".join(rect(30 + i * 110, 330, 24, 90, 6, fill="cream", width=4) for i in range(13))
    straw = rect(140, 660, w - 280, 230, 60, fill="#f3d27a", width=6)
    return document(w, h, back + ground + fence + barn + straw, defs)


def balloon(colour, w=180, h=400):
    """A balloon whose body rides 120 above the string's point (the picture's centre)."""
    cx, cy, r = w / 2, h / 2 - 120, 82
    string = path(f"M{cx},{cy + r + 6} Q{cx - 20},{cy + r + 70} {cx},{cy + r + 150}", width=4)
    body = circle(cx, cy, r, fill=colour) + ellipse(cx - 36, cy - 40, 14, 24, fill="white", stroke=None,
                                                     opacity=0.5)
    return document(w, h, string + body)


# ---------------------------------------------------------------- passing order

# The players of the passing game: shirt, skin and hair; a player's number is
# its place here and is printed on its shirt.
PLAYERS = (("red", "#f6c9a0", "#7a4a21"), ("blue", "#e8b48a", "#222222"), ("yellow", "#fbd9b8", "#e07b20"),
           ("leaf", "#c98d5e", "#3b2410"))


def player(n, look):
    body = kid(*look)
    badge = circle(90, 150, 22, fill="white", width=4) + text(90, 162, str(n), 32, fill="ink", stroke=None)
    return body[:body.rindex("</svg>")] + badge + "</svg>"


def number_card(n, colour, w=89, h=92):
    return document(w, h, rect(5, 5, w - 10, h - 10, 20, fill=colour, width=5) + text(w / 2, h / 2 + 20, str(n), 58))


def number_bar(w=579, h=203):
    return document(w, h, rect(8, 40, w - 16, h - 60, 50, fill="cream", width=6)
                    + rect(28, 58, w - 56, h - 96, 36, fill="sand", stroke=None))


def pitch(w=1332, h=960):
    defs, back = scenery._sky(w, h, "#bfe9fb", "#eaf8ff")
    grass = rect(-10, 300, w + 20, 700, 0, fill="grass", stroke=None)
    stripes = "".join(rect(-10 + i * 222, 300, 111, 700, 0, fill=PALETTE["leaf"], stroke=None, opacity=0.5)
                      for i in range(7))
    lines = rect(60, 330, w - 120, 560, 0, fill=None, stroke="white", width=8) + circle(w / 2, 610, 90, fill=None,
                                                                                        stroke="white", width=8)
    return document(w, h, back + grass + stripes + lines, defs)


# ---------------------------------------------------------------- market

# Where the market's crates stand (the kinds' areas) and the basket.
CRATES = ((640, 790), (820, 790), (1000, 790), (1180, 790))
KINDS = ("apple", "star", "leaf", "flower")
BASKET = (910, 420)


def market(w=1332, h=960):
    defs, back = scenery._sky(w, h, "#fde7c4", "#fff6e0")
    awning = "".join(rect(i * 111, 0, 111, 120, 0, fill="red" if i % 2 == 0 else "white", stroke=None)
                     for i in range(13)) + rect(-10, 110, w + 20, 24, 0, fill=shade(PALETTE["red"], 0.8), stroke=None)
    counter = rect(560, 700, w - 600, 250, 30, fill=shade(PALETTE["brown"], 1.2), width=6)
    paper = rect(140, 160, 440, 560, 24, fill="white", width=6) + "".join(
        path(f"M170,{240 + 110 * i} L550,{240 + 110 * i}", stroke=PALETTE["sky"], width=4) for i in range(5))
    crates = ""
    for (x, y), kind in zip(CRATES, KINDS):
        crates += rect(x - 82, y - 60, 164, 120, 16, fill=shade(PALETTE["brown"], 0.9), width=6)
        for dx, dy in ((-40, -40), (0, -55), (40, -40)):
            crates += group(PIECES[kind](), f"translate({x + dx - 30},{y + dy - 34}) scale(0.5)")
    return document(w, h, back + awning + counter + paper + crates, defs)


def basket_back(w=300, h=220):
    return document(w, h, ellipse(w / 2, 60, w / 2 - 8, 46, fill=shade(PALETTE["brown"], 0.7)))


def basket_front(w=300, h=220):
    weave = "".join(path(f"M{30 + 30 * i},70 L{44 + 26 * i},205", stroke=shade(PALETTE["brown"], 0.8), width=5)
                    for i in range(9))
    return document(w, h, path(f"M10,60 L40,210 L{w - 40},210 L{w - 10},60 Z", fill="brown") + weave
                    + ellipse(w / 2, 62, w / 2 - 8, 16, fill=None, stroke="ink", width=6))


def plain_area(w=160, h=160):
    return document(w, h, rect(0, 0, w, h, 0, fill="white", stroke=None))


def tick(w=50, h=53):
    return document(w, h, circle(25, 28, 22, fill="leaf", width=4)
                    + path("M14,28 L23,38 L38,18", stroke="white", width=7))


# ---------------------------------------------------------------- skeletons

def hen_parts(feathers):
    body = ellipse(80, 60, 74, 54, fill=feathers) + path("M10,40 Q0,10 24,16 Q22,30 34,30", fill=feathers)
    head = (circle(40, 46, 34, fill=feathers) + path("M22,16 Q26,-2 36,12 Q42,-4 50,12 Q58,0 60,18", fill="red",
                                                      width=4)
            + circle(50, 40, 6, fill="ink", stroke=None) + polygon([(70, 44), (90, 52), (70, 60)], fill="gold",
                                                                    width=4))
    wing = ellipse(40, 28, 38, 24, fill=shade(feathers, 0.85))
    leg = path("M10,0 L10,40 M10,40 L0,50 M10,40 L20,50 M10,40 L10,52", stroke="gold", width=6)
    return {"body": (160, 116, body), "head": (96, 96, head), "wing": (80, 56, wing), "leg": (24, 56, leg)}


def hen_skeleton(feathers):
    parts = hen_parts(feathers)
    bones = [{"name": "root"},
             {"name": "hip", "parent": "root", "y": 52},
             {"name": "body", "parent": "hip"},
             {"name": "head", "parent": "body", "x": 52, "y": 62},
             {"name": "wing", "parent": "body", "x": -4, "y": 10},
             {"name": "legL", "parent": "root", "x": -18, "y": 56},
             {"name": "legR", "parent": "root", "x": 18, "y": 56}]
    slots = [("legL", "legL", "leg", {"y": -28}), ("legR", "legR", "leg", {"y": -28}),
             ("body", "body", "body", {"y": 50}), ("head", "head", "head", {"y": 30}),
             ("wing", "wing", "wing", {"y": 44})]
    return parts, bones, slots


def hen_animations():
    anim = sk.anim
    return {
        "stoped": anim(body={"rotate": [(0, 0), (1, 0)]}),
        "idle": anim(head={"rotate": [(0, 0), (0.4, -14), (0.8, 0), (1.6, 0)]},
                     body={"rotate": [(0, 0), (0.8, 3), (1.6, 0)]}),
        "wrong": anim(head={"rotate": [(0, 0), (0.15, 16), (0.3, -16), (0.45, 16), (0.6, -16), (0.8, 0)]}),
        "finish": anim(hip=sk.hop(60, 0, 0.5), root={"translate": [(0, 0, 0), (0.25, 0, 40), (0.5, 0, 0)]},
                       wing={"rotate": [(0, 0), (0.12, 40), (0.25, 0), (0.37, 40), (0.5, 0)]}),
    }


def holder_animations():
    a = sk.character_animations("cat")
    a["wrong"] = sk.anim(head={"rotate": [(0, 0), (0.15, 12), (0.3, -12), (0.45, 12), (0.6, -12), (0.8, 0)]})
    a["finish"] = sk.anim(hip=sk.hop(70, 0.0, 0.5), armR={"rotate": [(0, 0), (0.25, 150), (0.8, 0)]})
    a["lefthandballons"] = sk.anim(armL={"rotate": [(0, -150), (1.0, -140), (2.0, -150)]})
    return a


def skeletons():
    jobs, texts = [], {}
    for name, (_, feathers) in HENS.items():
        j, t = sk.skeleton_files(FOLDER, name, *hen_skeleton(feathers), hen_animations())
        jobs += j
        texts.update(t)
    j, t = sk.skeleton_files(FOLDER, "holder", *sk.character("cat"), holder_animations())
    return jobs + j, {**texts, **t}


# ---------------------------------------------------------------- pictures

def inner(svg):
    """The drawing of a whole document, to place inside another."""
    start = svg.index(">", svg.index("<svg")) + 1
    return svg[start:svg.rindex("</svg>")]


def thumbnails():
    row = (group(apple(), "translate(-4,10) scale(0.45)") + group(star(), "translate(40,10) scale(0.45)")
           + group(apple(), "translate(84,10) scale(0.45)") + rect(8, 70, 104, 46, 12, fill="white", width=4)
           + group(star(), "translate(34,68) scale(0.42)"))
    balloons = "".join(circle(20 + 40 * i, 40 + (i % 2) * 14, 20, fill=c) + path(f"M{20 + 40 * i},{60 + (i % 2) * 14}"
                                                                                 f" L{20 + 40 * i},110", width=3)
                       for i, c in enumerate(("red", "blue", "leaf")))
    hens = group(hen_parts("#ffffff")["body"][2] + group(hen_parts("#ffffff")["head"][2], "translate(90,-20)"),
                 "translate(4,20) scale(0.55)")
    kids = (group(inner(player(1, PLAYERS[0])), "translate(0,0) scale(0.45)")
            + group(inner(player(2, PLAYERS[1])), "translate(60,0) scale(0.45)")
            + circle(60, 110, 12, fill="orange"))
    return [("zendra_maths3_1", "orange", row), ("zendra_maths3_2", "blue", balloons),
            ("zendra_maths3_3", "yellow", hens), ("zendra_maths3_4", "leaf", kids),
            ("zendra_maths3_5", "pink", group(inner(basket_front()),
                                              "translate(0,40) scale(0.4)")
             + group(apple(), "translate(10,0) scale(0.5)") + group(star(), "translate(55,5) scale(0.5)"))]


def images():
    rows = []

    def add(asset, w, h, svg):
        rows.append((asset, w, h, svg))

    for name, draw in PIECES.items():
        add(f"{FOLDER}/{name}.png", PIECE_W, PIECE_H, piece(draw))
    add(f"{FOLDER}/cell.png", 150, 300, marker())
    add(f"{FOLDER}/pad.png", 170, 170, pad())
    add(f"{FOLDER}/ring.png", 150, 150, ring())
    add(f"{FOLDER}/nest.png", 200, 90, nest())
    add(f"{FOLDER}/garden.png", 1332, 960, garden())
    add(f"{FOLDER}/sky.png", 1332, 960, sky())
    add(f"{FOLDER}/farmyard.png", 1332, 960, farmyard())
    add(f"{FOLDER}/balloon.png", 180, 400, balloon("red"))
    for n, look in enumerate(PLAYERS, start=1):
        add(f"{FOLDER}/sportsequence/player{n}.png", 180, 260, player(n, look))
        add(f"{BAR}number{n}.png", 89, 92, number_card(n, look[0]))
    add(f"{BAR}seqbg.png", 579, 203, number_bar())
    add(f"{BAR}ball.png", 50, 50, ball(50))
    add(f"{FOLDER}/sportsequence/matchball.png", 70, 70, ball(70))
    add(f"{FOLDER}/pitch.png", 1332, 960, pitch())
    add(f"{FOLDER}/market/market.png", 1332, 960, market())
    add(f"{FOLDER}/market/basketback.png", 300, 220, basket_back())
    add(f"{FOLDER}/market/basketfront.png", 300, 220, basket_front())
    add(f"{FOLDER}/market/area.png", 160, 160, plain_area())
    # The tick is read from "market/" under the book's folder, the game's resource path.
    add("books/zendra/market/check.png", 50, 53, tick())
    add(f"{FOLDER}/speechpaused.png", 110, 110, speech_icon(False))
    add(f"{FOLDER}/speechplaying.png", 110, 110, speech_icon(True))
    rows += [(f"{POPUP}{scene}.png", 210, 210, popup_picture(colour, art)) for scene, colour, art in thumbnails()]
    return rows


def main(argv):
    jobs, texts = skeletons()
    return run_generator("make_maths3", argv, ART, ASSETS, images(), jobs, texts)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
