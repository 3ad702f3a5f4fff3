#!/usr/bin/env python3
"""Draws the football pitch game into tools/art/ and assets/.

Usage: python3 tools/content/make_football.py [--list]

The pitch seen from above, the ball, the goal (a net in a white frame with a
cream board under it for its number) and the game's picture for the
game-choice popup and the numbers room. Numbers are set by the game, so no
picture holds one. --list prints the asset paths without drawing.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib import (circle, document, path, polygon, popup_picture, rect, run_image_generator)  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "tools", "art")
ASSETS = os.path.join(ROOT, "assets")
FOOTBALL = "books/zendra/football"
POPUP = "resource/mainmenu/popupbuttons/"
GOAL = (240, 180)
BALL = 90


def pitch(w=1332, h=960):
    """Stripes of two greens, the white lines and the centre circle."""
    stripes = "".join(rect(x, -20, 112, h + 40, fill="#58b848" if i % 2 else "#4aa83c", stroke=None)
                      for i, x in enumerate(range(-100, w + 100, 112)))
    lines = (rect(40, 40, w - 80, h - 80, 0, fill=None, stroke="#ffffff", width=8)
             + path(f"M{w / 2},40 V{h - 40}", fill=None, stroke="#ffffff", width=8)
             + circle(w / 2, h / 2, 110, fill=None, stroke="#ffffff", width=8)
             + circle(w / 2, h / 2, 10, fill="#ffffff", stroke=None))
    return document(w, h, stripes + lines)


def ball(size=BALL):
    """A white ball with dark patches."""
    r = size / 2
    patches = polygon([(r, r - 16), (r + 15, r - 5), (r + 9, r + 13), (r - 9, r + 13), (r - 15, r - 5)],
                      fill="#26323a", stroke=None)
    edge = "".join(circle(r + dx, r + dy, 9, fill="#26323a", stroke=None)
                   for dx, dy in ((0, -r + 6), (r - 8, -8), (r - 14, r - 16), (-r + 14, r - 16), (-r + 8, -8)))
    return document(size, size, circle(r, r, r - 4, fill="#ffffff", width=4) + patches + edge)


def goal(w=GOAL[0], h=GOAL[1]):
    """The goal seen from the front: the net, the posts and a board below
    the crossbar for the number."""
    net = "".join(path(f"M{x},24 V{h - 10}", fill=None, stroke="#c9d6de", width=3) for x in range(30, w - 20, 22))
    net += "".join(path(f"M20,{y} H{w - 20}", fill=None, stroke="#c9d6de", width=3) for y in range(34, h - 6, 20))
    frame = (rect(8, 10, 16, h - 14, 4, fill="#ffffff", width=4) + rect(w - 24, 10, 16, h - 14, 4, fill="#ffffff", width=4)
             + rect(8, 8, w - 16, 18, 4, fill="#ffffff", width=4))
    board = rect(w / 2 - 58, h / 2 - 40, 116, 90, 26, fill="#2f6fb0", width=5)
    return document(w, h, rect(20, 24, w - 40, h - 30, 0, fill="#1f4d2a", stroke=None, opacity=0.35)
                    + net + frame + board)


def picture(size=210):
    """A ball flying into a goal."""
    art = (rect(10, 20, 100, 70, 6, fill="#1f4d2a", width=4) + rect(6, 14, 108, 12, 4, fill="#ffffff", width=4)
           + rect(6, 14, 10, 78, 4, fill="#ffffff", width=4) + rect(104, 14, 10, 78, 4, fill="#ffffff", width=4)
           + circle(60, 98, 20, fill="#ffffff", width=4) + circle(60, 98, 7, fill="#26323a", stroke=None))
    return popup_picture("leaf", art, size, top=0.12)


def images():
    return [(f"{FOOTBALL}/pitch.png", 1332, 960, pitch()),
            (f"{FOOTBALL}/ball.png", BALL, BALL, ball()),
            (f"{FOOTBALL}/goal.png", GOAL[0], GOAL[1], goal()),
            (f"{POPUP}zendra_maths2_7.png", 210, 210, picture())]


if __name__ == "__main__":
    sys.exit(run_image_generator("make_football", images, sys.argv[1:], ART, ASSETS))
