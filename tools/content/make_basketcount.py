#!/usr/bin/env python3
"""Draws the basketball-counting game of the numbers room into tools/art/ and assets/.

Usage: python3 tools/content/make_basketcount.py [--list]

The red, blue and green balls to throw, the backboard with its net and the
rim drawn in front of the balls (those of the basket-throwing game), the court, the narration button and the
game's own picture for the popup and the rooms. --list prints the asset
paths without drawing.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib import (circle, document, ellipse, group, num, path, popup_picture, rect, run_image_generator,  # noqa: E402
                    text)
from make_maths import speech_icon  # noqa: E402
from make_memorybasket import basket_back, basket_front  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "tools", "art")
ASSETS = os.path.join(ROOT, "assets")
FOLDER = "books/zendra/basketcount"
POPUP = "resource/mainmenu/popupbuttons/"
BALLS = {"red": "red", "blue": "blue", "green": "leaf"}


def ball_art(colour, s=100):
    r = s / 2 - 4
    c = s / 2
    seams = (path(f"M{num(c)},{num(c - r)} L{num(c)},{num(c + r)}", stroke="ink", width=4)
             + path(f"M{num(c - r)},{num(c)} L{num(c + r)},{num(c)}", stroke="ink", width=4)
             + path(f"M{num(c - r * 0.72)},{num(c - r * 0.7)} Q{num(c - r * 0.2)},{num(c)} "
                    f"{num(c - r * 0.72)},{num(c + r * 0.7)}", stroke="ink", width=4)
             + path(f"M{num(c + r * 0.72)},{num(c - r * 0.7)} Q{num(c + r * 0.2)},{num(c)} "
                    f"{num(c + r * 0.72)},{num(c + r * 0.7)}", stroke="ink", width=4))
    return (circle(c, c, r, fill=colour, width=5) + seams
            + ellipse(c - r * 0.4, c - r * 0.45, r * 0.2, r * 0.12, fill="white", stroke=None, opacity=0.5))


def court(w=1332, h=960):
    defs = ('<linearGradient id="wall" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffe3b8"/>'
            '<stop offset="1" stop-color="#fff4e0"/></linearGradient>')
    floor = "".join(rect(-10 + 150 * i, 840, 152, 130, 0, fill="#e9b06c" if i % 2 else "#dc9c58", width=3)
                    for i in range(10))
    pole = rect(1120, 460, 26, 390, 6, fill="navy", width=4)
    # Three pads under the waiting balls, each with the place for its number.
    pads = "".join(ellipse(x, 800, 80, 18, fill="#c98a4a", stroke=None, opacity=0.6)
                   + circle(x, 620, 56, fill="white", width=5, opacity=0.85) for x in (220, 420, 620))
    return document(w, h, f'<rect x="0" y="0" width="{w}" height="840" fill="url(#wall)"/>' + pole + floor
                    + path("M0,840 L1332,840", stroke="ink", width=6) + pads, defs)


def thumbnail(size=210):
    art = (group(ball_art("red"), "translate(0,60) scale(0.45)") + group(ball_art("blue"), "translate(40,70) scale(0.45)")
           + ellipse(88, 30, 30, 7, fill=None, stroke="orange", width=6)
           + path("M62,34 L72,70 L104,70 L114,34", stroke="white", width=4)
           + circle(30, 20, 18, fill="white", width=4) + text(30, 31, "3", 30, fill="red"))
    return popup_picture("orange", art, size)


def images():
    rows = [(f"{FOLDER}/ball_{name}.png", 100, 100, document(100, 100, ball_art(colour)))
            for name, colour in BALLS.items()]
    rows += [
        (f"{FOLDER}/backboard.png", 240, 300, basket_back()),
        (f"{FOLDER}/rim.png", 150, 34, basket_front()),
        (f"{FOLDER}/court.png", 1332, 960, court()),
        (f"{FOLDER}/speechpaused.png", 110, 110, speech_icon(False)),
        (f"{FOLDER}/speechplaying.png", 110, 110, speech_icon(True)),
        (f"{POPUP}zendra_maths4_5.png", 210, 210, thumbnail()),
    ]
    return rows


def main(argv):
    return run_image_generator("make_basketcount", images, argv, ART, ASSETS)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
