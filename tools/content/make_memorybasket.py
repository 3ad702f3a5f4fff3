#!/usr/bin/env python3
"""Draws and synthesises the content of the pairs, remembered-positions and
basket-throwing games of the bundled book.

Usage: python3 tools/content/make_memorybasket.py [--list]

Images go to assets/books/zendra/memory/ and assets/books/zendra/basket/,
their SVG sources to tools/art/books/zendra/<same path>.svg; the effects
(card flip, ball bounce, whistle, goal) are made with the sound builder of
make_sounds.py. --list prints the asset paths without writing anything.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib import (blob, circle, document, ellipse, group, num, path, polygon, rect,  # noqa: E402
                    round_button_base, rounded_star, run_generator, shade)
from icons import place  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "tools", "art")
ASSETS = os.path.join(ROOT, "assets")
BOOK = "books/zendra/"
CARD_W, CARD_H = 180, 220
PICTURE = 150

# ------------------------------------------------------------ the pictures
# Each picture is drawn in a 150 x 150 box.


def sun():
    rays = "".join(group(path("M0,-52 L0,-70", stroke="orange", width=9), f"translate(75,75) rotate({a})")
                   for a in range(0, 360, 45))
    face = (circle(75, 75, 42, fill="yellow", stroke="orange", width=7) + circle(61, 68, 5, fill="ink", stroke=None)
            + circle(89, 68, 5, fill="ink", stroke=None) + path("M58,88 Q75,102 92,88", stroke="ink", width=5))
    return rays + face


def apple():
    return (path("M75,40 C40,20 12,55 22,92 C30,125 58,138 75,126 C92,138 120,125 128,92 C138,55 110,20 75,40 Z",
                 fill="red")
            + path("M75,40 Q72,22 82,10", stroke="brown", width=7)
            + path("M80,28 Q102,8 118,22 Q100,40 80,28 Z", fill="leaf", width=5)
            + ellipse(50, 70, 9, 16, fill="white", stroke=None, opacity=0.5))


def fish():
    return (polygon([(112, 75), (142, 48), (142, 102)], fill="orange")
            + ellipse(70, 75, 52, 36, fill="sky") + circle(44, 68, 7, fill="white", width=4)
            + circle(45, 68, 3, fill="ink", stroke=None)
            + path("M70,50 Q82,75 70,100", stroke="skydeep", width=5) + path("M28,86 Q36,92 44,88", stroke="ink", width=4))


def star():
    return (rounded_star(75, 78, 66, 30, fill="gold", width=7)
            + circle(62, 74, 5, fill="ink", stroke=None) + circle(88, 74, 5, fill="ink", stroke=None)
            + path("M64,92 Q75,100 86,92", stroke="ink", width=4))


def flower():
    petals = "".join(circle(75 + 34 * math.cos(math.radians(a)), 62 + 34 * math.sin(math.radians(a)), 22,
                            fill="pink", width=5) for a in range(0, 360, 60))
    return (path("M75,96 L75,146", stroke="grass", width=9) + path("M75,128 Q100,108 116,120 Q98,138 75,128 Z",
                                                                   fill="leaf", width=5)
            + petals + circle(75, 62, 20, fill="yellow", width=5))


def balloon():
    return (path("M75,116 Q62,130 80,146", stroke="ink", width=4)
            + ellipse(75, 62, 44, 54, fill="purple") + polygon([(68, 118), (82, 118), (75, 108)], fill="purple", width=4)
            + ellipse(58, 44, 8, 14, fill="white", stroke=None, opacity=0.5))


def car():
    return (path("M16,104 L16,80 Q18,70 30,68 L46,68 L60,42 L104,42 L120,68 L130,70 Q140,74 138,86 L138,104 Z",
                 fill="red")
            + rect(64, 50, 18, 18, 3, fill="sky", width=4) + rect(88, 50, 18, 18, 3, fill="sky", width=4)
            + circle(44, 106, 16, fill="ink", stroke=None) + circle(44, 106, 7, fill="grey", stroke=None)
            + circle(110, 106, 16, fill="ink", stroke=None) + circle(110, 106, 7, fill="grey", stroke=None))


def heart():
    return (path("M75,136 C30,104 10,76 22,48 C34,22 66,24 75,50 C84,24 116,22 128,48 C140,76 120,104 75,136 Z",
                 fill="red")
            + ellipse(48, 56, 9, 14, fill="white", stroke=None, opacity=0.45))


PICTURES = {"sun": sun, "apple": apple, "fish": fish, "star": star, "flower": flower,
            "balloon": balloon, "car": car, "heart": heart}


def picture(draw):
    return document(PICTURE, PICTURE, draw())


# --------------------------------------------------------------- the cards


def card_back():
    w, h = CARD_W, CARD_H
    dots = "".join(circle(30 + 40 * i + (20 if j % 2 else 0), 36 + 37 * j, 7, fill="white", stroke=None, opacity=0.35)
                   for j in range(5) for i in range(4) if 30 + 40 * i + (20 if j % 2 else 0) < w - 20)
    return document(w, h, rect(5, 5, w - 10, h - 10, 22, fill="navy", width=6) + dots
                    + rect(18, 18, w - 36, h - 36, 16, fill=None, stroke="white", width=4)
                    + rounded_star(w / 2, h / 2, 34, 15, fill="yellow", width=5))


def card_front():
    w, h = CARD_W, CARD_H
    return document(w, h, rect(5, 5, w - 10, h - 10, 22, fill="cream", width=6)
                    + rect(14, 14, w - 28, h - 28, 16, fill=None, stroke="sand", width=4))


def spot():
    s = 170
    return document(s, s, circle(s / 2, s / 2, s / 2 - 8, fill="white", stroke=None, opacity=0.45)
                    + f'<circle cx="{num(s / 2)}" cy="{num(s / 2)}" r="{num(s / 2 - 8)}" fill="none" '
                      'stroke="#0e3947" stroke-width="6" stroke-dasharray="18 12" stroke-linecap="round"/>')


def tray(w=1100, h=200):
    return document(w, h, rect(6, 6, w - 12, h - 12, 40, fill="brown", width=6)
                    + rect(22, 22, w - 44, h - 44, 30, fill=shade("#a86b3c", 1.35), stroke=None))


def table_background(w=1332, h=960):
    defs = ('<pattern id="check" width="80" height="80" patternUnits="userSpaceOnUse">'
            '<rect width="80" height="80" fill="#fff6e0"/><rect width="40" height="40" fill="#fde9c4"/>'
            '<rect x="40" y="40" width="40" height="40" fill="#fde9c4"/></pattern>')
    confetti = "".join(circle(60 + (i * 211) % (w - 120), 40 + (i * 137) % (h - 80), 8 + i % 3 * 3,
                              fill=["pink", "sky", "green", "yellow", "purple"][i % 5], stroke=None, opacity=0.55)
                       for i in range(26))
    return document(w, h, '<rect x="0" y="0" width="1332" height="960" fill="url(#check)"/>' + confetti, defs)


# ------------------------------------------------------------ the basket


def ball(s=100):
    r = s / 2 - 4
    c = s / 2
    return document(s, s, circle(c, c, r, fill="orange", width=5)
                    + path(f"M{num(c)},{num(c - r)} L{num(c)},{num(c + r)}", stroke="ink", width=4)
                    + path(f"M{num(c - r)},{num(c)} L{num(c + r)},{num(c)}", stroke="ink", width=4)
                    + path(f"M{num(c - r * 0.72)},{num(c - r * 0.7)} Q{num(c - r * 0.2)},{num(c)} "
                           f"{num(c - r * 0.72)},{num(c + r * 0.7)}", stroke="ink", width=4)
                    + path(f"M{num(c + r * 0.72)},{num(c - r * 0.7)} Q{num(c + r * 0.2)},{num(c)} "
                           f"{num(c + r * 0.72)},{num(c + r * 0.7)}", stroke="ink", width=4)
                    + ellipse(c - r * 0.4, c - r * 0.45, r * 0.2, r * 0.12, fill="white", stroke=None, opacity=0.5))


def basket_back(w=240, h=300):
    # The backboard above the hoop, the net hanging below it; the hoop's
    # centre lies at (120, 190), 40 below the picture's centre.
    board = rect(10, 8, w - 20, 170, 16, fill="white", width=6) + rect(70, 80, 100, 80, 6, fill=None,
                                                                      stroke="red", width=6)
    net = "".join(path(f"M{num(60 + 24 * i)},196 L{num(78 + 16 * i)},286", stroke="white", width=4)
                  for i in range(6))
    net += "".join(path(f"M{num(62 + 6 * k)},{num(214 + 18 * k)} L{num(178 - 6 * k)},{num(214 + 18 * k)}",
                        stroke="white", width=3) for k in range(4))
    return document(w, h, board + net + ellipse(120, 192, 64, 12, fill=None, stroke="ink", width=5))


def basket_front(w=150, h=34):
    return document(w, h, ellipse(w / 2, h / 2, w / 2 - 5, h / 2 - 6, fill=None, stroke="red", width=9))


def arrow(w=40, h=40):
    # Points along +x, drawn white so that the game tints it.
    return document(w, h, polygon([(6, 6), (34, 20), (6, 34), (14, 20)], fill="white", stroke="ink", width=4))


def gym_background(w=1332, h=960):
    defs = ('<linearGradient id="wall" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#bfe9fb"/>'
            '<stop offset="1" stop-color="#eaf8ff"/></linearGradient>')
    boards = "".join(rect(-10 + 180 * i, 800, 182, 170, 0, fill="#f3c98b" if i % 2 else "#eab676", width=3)
                     for i in range(9))
    stands = "".join(circle(200 + 70 * i, 300 + 60 * (i % 3), 24, fill=["pink", "green", "purple", "yellow"][i % 4],
                            stroke="ink", width=4, opacity=0.5) for i in range(6))
    banner = "".join(blob(280 + 200 * i, 90, 30, fill=["red", "yellow", "blue", "green", "pink"][i],
                          stroke="ink", width=4) for i in range(5))
    return document(w, h, f'<rect x="0" y="0" width="{w}" height="800" fill="url(#wall)"/>' + stands + banner
                    + boards + path("M0,800 L1332,800", stroke="ink", width=6), defs)


def speech_icon(playing, size=110):
    # The narration button: the speaker, its waves while it speaks.
    colour = "orange" if playing else "blue"
    return document(size, size, round_button_base(size, colour)
                    + place("musicon", size / 2, size * 0.47, size * 0.6))


def images():
    rows = [(f"{BOOK}memory/cards/{name}.png", PICTURE, PICTURE, picture(draw)) for name, draw in PICTURES.items()]
    rows += [
        (f"{BOOK}memory/cards/back.png", CARD_W, CARD_H, card_back()),
        (f"{BOOK}memory/cards/front.png", CARD_W, CARD_H, card_front()),
        (f"{BOOK}memory/spot.png", 170, 170, spot()),
        (f"{BOOK}memory/tray.png", 1100, 200, tray()),
        (f"{BOOK}memory/background.png", 1332, 960, table_background()),
        (f"{BOOK}memory/speechpaused.png", 110, 110, speech_icon(False)),
        (f"{BOOK}memory/speechplaying.png", 110, 110, speech_icon(True)),
        (f"{BOOK}basket/ball.png", 100, 100, ball()),
        (f"{BOOK}basket/basketback.png", 240, 300, basket_back()),
        (f"{BOOK}basket/basketfront.png", 150, 34, basket_front()),
        (f"{BOOK}basket/arrow.png", 40, 40, arrow()),
        (f"{BOOK}basket/background.png", 1332, 960, gym_background()),
    ]
    return rows


# ------------------------------------------------------------ the sounds


def flipcard(b):
    return b.noise(0.07, 0.6, ["bandpass", "2500", "1500h", "fade", "q", "0.002", "0.07", "0.05"])


def basketbounce(b):
    thud = b.sweep(180, 70, 0.18, "sine", 0.8)
    return b.mix([thud, b.noise(0.05, 0.3, ["lowpass", "600", "fade", "q", "0.001", "0.05", "0.04"])])


def whistle(b):
    return b.effects(b.tone(2300, 0.45, "sine", 0.5, 0.08), "tremolo", "30", "60")


def goal(b):
    cheer = b.sequence([("G5", 1), ("C6", 1), ("E6", 2)], 0.09, "pluck", 0.55)
    return b.mix([cheer, b.noise(0.5, 0.25, ["bandpass", "1500", "900h", "fade", "q", "0.01", "0.5", "0.3"])])


SOUNDS = {
    f"{BOOK}memory/sound/flipcard.mp3": flipcard,
    f"{BOOK}basket/sound/basketbounce.mp3": basketbounce,
    f"{BOOK}basket/sound/whistle.mp3": whistle,
    f"{BOOK}basket/sound/goal.mp3": goal,
}


def main(argv):
    return run_generator("make_memorybasket", argv, ART, ASSETS, images(), sounds=SOUNDS)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
