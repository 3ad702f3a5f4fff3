#!/usr/bin/env python3
"""Draws the boards of the drag maths games into tools/art/ and assets/.

Usage: python3 tools/content/make_maths2.py [--list]

The meadow of the addition with figures, and its two kinds of figure (a
kitten and a puppy, skeletons whose idle has three variants); each game's
picture for the game-choice popup and the numbers room. Numbers are set by
the games, so no picture holds one. --list prints the asset paths without
drawing.
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_skeletons as sk  # noqa: E402
import scenery  # noqa: E402
from artlib import (PALETTE, circle, document, ellipse, group, path, popup_picture, rect, run_generator,  # noqa: E402
                    text)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "tools", "art")
ASSETS = os.path.join(ROOT, "assets")
ADDITION = "books/zendra/additionimages"
MATCH = "books/zendra/matchoperations"
PUZZLE = "books/zendra/operationpuzzle"
DRAG = "books/zendra/dragnumber"
TRAIN = "books/zendra/dragtrain"

# The basket of the first drag game: its circle and the six slots in it.
BASKET = (700, 560, 260)
BASKET_SLOTS = [(580, 500), (700, 500), (820, 500), (580, 630), (700, 630), (820, 630)]
# The boat's deck (left of x 1000) and its slots; the pier on the right.
BOAT_SLOTS = [(300, 540), (420, 540), (540, 540), (660, 540), (780, 540), (360, 430), (480, 430), (600, 430),
              (720, 430)]
# The wagons of the train (below y 480).
TRAIN_SLOTS = [(330, 640), (450, 640), (620, 640), (740, 640), (910, 640), (1030, 640)]

# The operations of the stone game stand on lily pads along a pond.
MATCH_XS = (300, 540, 780, 1020)
MATCH_Y = 330
STONE = 150
# The puzzle's picture is covered by a grid of 3 x 2 result pieces.
PUZZLE_CENTRE = (666, 300)
PUZZLE_PIECE = (180, 150)
POPUP = "resource/mainmenu/popupbuttons/"

# The two figures of the addition: a pink kitten and a blue puppy.
sk.SPECIES["kitten"] = {"fur": PALETTE["pink"], "belly": PALETTE["cream"], "kind": "cat"}
sk.SPECIES["puppy"] = {"fur": PALETTE["skydeep"], "belly": PALETTE["cream"], "kind": "dog"}

# ------------------------------------------------------------ addition


def figure_animations():
    """The resting loop and the three short idles the game picks from."""
    a = {"idle": sk.idle(2.0)}
    a["idle1"] = sk.anim(hip=sk.hop(50, 0, 0.5))
    a["idle2"] = sk.anim(armR=sk.wave_arm("armR", 140, 0.5), armL=sk.wave_arm("armL", -140, 0.5, -20))
    a["idle3"] = sk.anim(head={"rotate": [(0, 0), (0.2, 12), (0.4, -12), (0.6, 0)]})
    return a


def skeletons():
    jobs, texts = [], {}
    for name in ("kitten", "puppy"):
        j, t = sk.skeleton_files(ADDITION, name, *sk.character(name), figure_animations())
        jobs += j
        texts.update(t)
    j, t = sk.skeleton_files(TRAIN, "passenger", *sk.character("kitten"), passenger_animations())
    return jobs + j, {**texts, **t}


def whistle():
    """The train's whistle: two close tones rising a little, then fading."""
    out = os.path.join(ASSETS, TRAIN, "whistle.mp3")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        wav = os.path.join(work, "whistle.wav")
        subprocess.run(["sox", "-R", "-V1", "-n", "-r", "22050", "-c", "1", "-b", "16", wav, "synth", "0.9",
                        "sine", "1180-1260", "sine", "1480-1560", "fade", "q", "0.05", "0.9", "0.3", "vol", "0.4"],
                       check=True)
        subprocess.run(["lame", "--quiet", "-b", "32", wav, out + ".tmp"], check=True)
        os.replace(out + ".tmp", out)
    return f"{TRAIN}/whistle.mp3"


def meadow(w=1332, h=960):
    """A sunny meadow: the figures stand on the grass, a plus sign between
    the two groups, the spot for the sum on a cream board above them."""
    defs, sky = scenery._sky(w, h, "#8fd3f4", "#eaf8ff")
    clouds = scenery._cloud(200, 120, 0.9) + scenery._cloud(1150, 150, 1.1)
    hills = scenery._hills(w, h, 640, [PALETTE["green"], PALETTE["leaf"]])
    plus = rect(640, 495, 52, 16, 6, fill="white") + rect(658, 477, 16, 52, 6, fill="white")
    board = rect(w / 2 - 90, 145, 180, 150, 36, fill="cream", width=6)
    shelf = rect(90, 740, w - 180, 190, 40, fill="sand", width=6, opacity=0.85)
    flowers = "".join(scenery._flower(60 + i * 200, 705, ["red", "yellow", "purple", "pink"][i % 4], 0.8)
                      for i in range(7))
    return document(w, h, sky + clouds + hills + flowers + plus + board + shelf, defs)


# ------------------------------------------------------------ stones and puzzle


def pond(w=1332, h=960):
    """A pond with a lily pad under every operation and a sandy bank where
    the stones wait."""
    defs, sky = scenery._sky(w, h, "#bfe9fb", "#eaf8ff")
    water = rect(-10, 200, w + 20, 300, 120, fill="skydeep", width=6)
    ripples = "".join(path(f"M{x - 40},{y} q20,-10 40,0 t40,0", stroke="white", width=4)
                      for x, y in ((160, 260), (660, 470), (1180, 250), (900, 450)))
    pads = "".join(ellipse(x, MATCH_Y, 105, 62, fill="leaf") + path(f"M{x},{MATCH_Y} L{x + 60},{MATCH_Y - 40}",
                                                                   stroke=PALETTE["grass"], width=6)
                   for x in MATCH_XS)
    bank = rect(-10, 560, w + 20, 420, 0, fill="sand")
    hollows = "".join(ellipse(x, 720, 90, 40, fill=shade_of("sand"), stroke=None) for x in MATCH_XS)
    return document(w, h, sky + bank + hollows + water + ripples + pads, defs)


def shade_of(name, factor=0.9):
    from artlib import shade
    return shade(name, factor)


def apple(size=100):
    s = size
    return document(s, s, circle(s * 0.5, s * 0.56, s * 0.38, fill="red")
                    + path(f"M{s * 0.5},{s * 0.2} Q{s * 0.52},{s * 0.08} {s * 0.6},{s * 0.04}", width=5)
                    + ellipse(s * 0.66, s * 0.14, s * 0.12, s * 0.06, fill="leaf", width=4)
                    + ellipse(s * 0.36, s * 0.42, s * 0.08, s * 0.12, fill="white", stroke=None, opacity=0.45))


def orchard(w=1332, h=960):
    """A garden with a big round basket; the apple tree's crate on the left."""
    defs, sky = scenery._sky(w, h, "#bfe9fb", "#eaf8ff")
    hills = scenery._hills(w, h, 420, [PALETTE["green"], PALETTE["leaf"]])
    cx, cy, r = BASKET
    basket = (circle(cx, cy, r, fill="brown") + circle(cx, cy, r - 26, fill=shade_of("brown", 1.25), width=4)
              + "".join(path(f"M{cx - r + 30},{cy + k}  L{cx + r - 30},{cy + k}", stroke=shade_of("brown", 0.85),
                             width=5) for k in (-120, -40, 40, 120)))
    crate = rect(130, 480, 180, 160, 20, fill="sand", width=6) + rect(130, 540, 180, 14, 0, fill="brown", stroke=None)
    board = rect(w / 2 - 110, 95, 220, 150, 40, fill="cream", width=6)
    return document(w, h, sky + hills + basket + crate + board, defs)


def harbour(w=1332, h=960):
    """The sea with a boat at the left and a pier on the right."""
    defs, sky = scenery._sky(w, h, "#8fd3f4", "#eaf8ff")
    sea = rect(-10, 470, w + 20, 500, 0, fill="skydeep", stroke=None)
    waves = "".join(path(f"M{x},{y} q30,-14 60,0 t60,0", stroke="white", width=4)
                    for x, y in ((60, 760), (400, 840), (760, 780), (1100, 860), (900, 600)))
    hull = path("M180,500 L900,500 L820,640 L260,640 Z", fill="red")
    deck = rect(200, 380, 680, 130, 24, fill="cream", width=6)
    mast = rect(520, 140, 20, 250, 6, fill="brown") + path("M545,160 L545,360 L720,360 Z", fill="white")
    pier = rect(1010, 420, 340, 60, 0, fill="brown") + rect(1040, 470, 24, 300, 0, fill=shade_of("brown", 0.8)) \
        + rect(1260, 470, 24, 300, 0, fill=shade_of("brown", 0.8))
    board = rect(w / 2 - 110, 40, 220, 150, 40, fill="cream", width=6)
    return document(w, h, sky + sea + waves + hull + deck + mast + pier + board, defs)


def fish(size=100):
    s = size
    return document(s, s, ellipse(s * 0.45, s * 0.5, s * 0.34, s * 0.24, fill="orange")
                    + path(f"M{s * 0.75},{s * 0.5} L{s * 0.95},{s * 0.3} L{s * 0.95},{s * 0.7} Z", fill="orange")
                    + circle(s * 0.3, s * 0.45, s * 0.05, fill="ink", stroke=None))


def landscape(layer, w=1400, h=960):
    """One of the train's three layers, each reaching across its whole width
    so that two side by side join up."""
    if layer == 1:
        return document(w, h, scenery._hills(w, h, 330, [PALETTE["green"]]) + scenery._cloud(300, 120, 1.0)
                        + scenery._cloud(1000, 90, 0.8))
    if layer == 2:
        trees = "".join(rect(x - 8, 400, 16, 60, 4, fill="brown") + circle(x, 380, 46, fill="leaf")
                        for x in range(70, w, 180))
        return document(w, h, trees)
    return document(w, h, rect(-10, 470, w + 20, 500, 0, fill="grass", stroke=None)
                    + rect(-10, 700, w + 20, 18, 0, fill="brown", stroke=None)
                    + "".join(rect(x, 712, 30, 20, 4, fill=shade_of("brown", 0.8), stroke=None)
                              for x in range(0, w, 70)))


def train_picture(w=1000, h=240):
    """A locomotive on the right pulling three open wagons."""
    wagons = "".join(rect(x, 90, 230, 110, 20, fill=colour) + circle(x + 50, 205, 24, fill="ink")
                     + circle(x + 180, 205, 24, fill="ink")
                     for x, colour in ((20, "blue"), (300, "yellow"), (580, "purple")))
    engine = (rect(820, 60, 160, 140, 20, fill="red") + rect(840, 10, 60, 70, 10, fill="navy")
              + rect(880, 80, 70, 50, 10, fill="sky") + circle(860, 205, 26, fill="ink")
              + circle(950, 205, 26, fill="ink"))
    hooks = "".join(rect(x, 160, 50, 12, 4, fill="ink", stroke=None) for x in (250, 530, 810))
    return document(w, h, hooks + wagons + engine)


def passenger_animations():
    return {"stop": sk.anim(head={"rotate": [(0, 0), (0.3, 0)]}), "idle": sk.idle(1.6),
            "finish1": sk.anim(hip=sk.hop(40, 0, 0.4))}


def stone(colour, size=STONE):
    s = size
    body = path(f"M{s * 0.1},{s * 0.55} Q{s * 0.12},{s * 0.12} {s * 0.5},{s * 0.1} Q{s * 0.9},{s * 0.1} {s * 0.92},"
                f"{s * 0.5} Q{s * 0.92},{s * 0.9} {s * 0.5},{s * 0.9} Q{s * 0.08},{s * 0.9} {s * 0.1},{s * 0.55} Z",
                fill=colour)
    shine = ellipse(s * 0.35, s * 0.28, s * 0.14, s * 0.06, fill="white", stroke=None, opacity=0.45)
    return document(s, s, body + shine)


def frame_wall(w=1332, h=960):
    """A playroom wall with a wooden frame round the covered picture."""
    wall = rect(-10, -10, w + 20, h + 20, 0, fill="cream", stroke=None)
    stripes = "".join(rect(x, -10, 40, h + 20, 0, fill="sand", stroke=None) for x in range(0, w, 110))
    cx, cy = PUZZLE_CENTRE
    frame = rect(cx - 300, cy - 180, 600, 360, 26, fill="brown", width=6)
    floor = rect(-10, 560, w + 20, 420, 0, fill=shade_of("brown", 1.3), width=6)
    return document(w, h, wall + stripes + floor + frame)


def puzzle_piece(w=PUZZLE_PIECE[0], h=PUZZLE_PIECE[1]):
    """One tile of the cover: every piece and result piece shows it."""
    return document(w, h, rect(4, 4, w - 8, h - 8, 20, fill="orange", width=5)
                    + rect(16, 14, w - 32, 18, 9, fill="white", stroke=None, opacity=0.35))


def hidden_picture(kind, w=540, h=300):
    """What the pieces cover: a farm under the sun, or a boat on the sea."""
    if kind == "farm":
        body = (rect(0, 0, w, h, 0, fill="sky", stroke=None) + circle(450, 70, 40, fill="yellow")
                + rect(0, 200, w, 100, 0, fill="grass", stroke=None)
                + rect(120, 120, 160, 110, 6, fill="red") + path("M110,125 L200,60 L290,125 Z", fill="brown")
                + rect(180, 170, 40, 60, 6, fill="cream") + scenery._flower(380, 240, "pink", 1.0)
                + scenery._flower(440, 250, "yellow", 1.0))
    else:
        body = (rect(0, 0, w, h, 0, fill="sky", stroke=None) + circle(90, 70, 40, fill="yellow")
                + rect(0, 180, w, 120, 0, fill="blue", stroke=None)
                + path("M170,190 L370,190 L330,240 L210,240 Z", fill="red")
                + path("M270,185 L270,70 L350,170 Z", fill="white") + scenery._cloud(420, 80, 0.7))
    return document(w, h, rect(0, 0, w, h, 0, fill="white", stroke=None) + body
                    + rect(3, 3, w - 6, h - 6, 16, fill=None, width=6))


# ------------------------------------------------------------ pictures


def addition_picture():
    def head(x, y, fur):
        return (circle(x, y, 17, fill=fur) + circle(x - 6, y - 3, 3, fill="ink", stroke=None)
                + circle(x + 6, y - 3, 3, fill="ink", stroke=None)
                + path(f"M{x - 14},{y - 10} L{x - 12},{y - 26} L{x - 2},{y - 15}", fill=fur, width=3)
                + path(f"M{x + 14},{y - 10} L{x + 12},{y - 26} L{x + 2},{y - 15}", fill=fur, width=3))
    return (head(14, 40, PALETTE["pink"]) + head(48, 40, PALETTE["pink"]) + text(72, 48, "+", 30)
            + head(100, 40, PALETTE["skydeep"]) + rect(34, 72, 52, 44, 12, fill="cream", width=4)
            + text(60, 106, "3", 32, fill="orange"))


def match_picture():
    return (ellipse(30, 40, 30, 18, fill="leaf") + text(30, 50, "2+1", 20) + ellipse(92, 40, 30, 18, fill="leaf")
            + text(92, 50, "4+1", 20) + circle(40, 96, 22, fill="grey") + text(40, 106, "3", 26)
            + circle(92, 100, 22, fill="grey") + text(92, 110, "5", 26))


def puzzle_picture():
    return (rect(0, 10, 120, 80, 10, fill="sky") + circle(96, 30, 12, fill="yellow")
            + rect(0, 62, 120, 28, 0, fill="grass") + rect(60, 10, 60, 40, 8, fill="orange", width=4)
            + rect(0, 50, 60, 40, 8, fill="orange", width=4) + text(90, 40, "7", 24)
            + rect(30, 94, 64, 30, 8, fill="orange", width=4) + text(62, 118, "3+4", 20))


def apple_art():
    return circle(0, 4, 16, fill="red") + path("M0,-12 Q2,-18 6,-20", width=3)


def fish_art():
    return ellipse(0, 0, 18, 12, fill="orange") + path("M16,0 L26,-10 L26,10 Z", fill="orange")


def count_picture(art):
    return (text(60, 34, "3", 40, fill="yellow") + group(art, "translate(26,80)") + group(art, "translate(60,80)")
            + group(art, "translate(94,80)") + rect(8, 100, 104, 16, 8, fill="brown"))


def train_art():
    return (rect(0, 50, 50, 40, 8, fill="blue") + rect(56, 50, 50, 40, 8, fill="yellow")
            + rect(86, 20, 34, 70, 8, fill="red") + circle(14, 94, 8, fill="ink") + circle(40, 94, 8, fill="ink")
            + circle(70, 94, 8, fill="ink") + circle(104, 94, 8, fill="ink") + text(36, 36, "4", 30, fill="white"))


def images():
    rows = [(f"{ADDITION}/meadow.png", 1332, 960, meadow())]
    rows += [(f"{MATCH}/pond.png", 1332, 960, pond())]
    rows += [(f"{MATCH}/stone_{c}.png", STONE, STONE, stone(c)) for c in ("grey", "sand", "pink")]
    rows += [(f"{DRAG}/apple.png", 100, 100, apple()), (f"{DRAG}/orchard.png", 1332, 960, orchard()),
             (f"{DRAG}/fish.png", 100, 100, fish()), (f"{DRAG}/harbour.png", 1332, 960, harbour()),
             (f"{TRAIN}/train.png", 1000, 240, train_picture())]
    rows += [(f"{TRAIN}/layer{k}.png", 1400, 960, landscape(k)) for k in (1, 2, 3)]
    rows += [(f"{PUZZLE}/wall.png", 1332, 960, frame_wall())]
    rows += [(f"{PUZZLE}/piece.png", PUZZLE_PIECE[0], PUZZLE_PIECE[1], puzzle_piece())]
    rows += [(f"{PUZZLE}/{kind}.png", 540, 300, hidden_picture(kind)) for kind in ("farm", "sea")]
    rows += [(f"{POPUP}{scene}.png", 210, 210, popup_picture(colour, art))
             for scene, colour, art in [("zendra_maths2_1", "blue", addition_picture()),
                                        ("zendra_maths2_2", "leaf", match_picture()),
                                        ("zendra_maths2_3", "orange", puzzle_picture()),
                                        ("zendra_maths2_4", "red", count_picture(apple_art())),
                                        ("zendra_maths2_5", "navy", count_picture(fish_art())),
                                        ("zendra_maths2_6", "purple", train_art())]]
    return rows


def main(argv):
    jobs, texts = skeletons()
    return run_generator("make_maths2", argv, ART, ASSETS, images(), jobs, texts,
                         others={f"{TRAIN}/whistle.mp3": whistle})


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
