#!/usr/bin/env python3
"""Draws the art of the tilt maze, the shortest-path race, the clock, the
mirror-dots game and the level chooser's button.

Usage: python3 tools/content/make_direction.py [--list]

Images go to assets/books/zendra/direction/ (their SVG sources to
tools/art/books/zendra/direction/), each game's picture for the game-choice
popup and the rooms to assets/resource/mainmenu/popupbuttons/<scene id>.png.
The tilt maze's wall piece is as long as a cell is wide (WALL_LENGTH), which
is the grid's pitch the book's scene gives. --list prints the asset paths
without writing anything.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib import (circle, document, ellipse, group, path, polygon, popup_picture, rect,  # noqa: E402
                    round_button_base, run_image_generator, text)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "tools", "art")
ASSETS = os.path.join(ROOT, "assets")
DIRECTION = "books/zendra/direction/"
POPUP = "resource/mainmenu/popupbuttons/"

CELL = 120          # the tilt maze's floor tile and pitch
WALL_LENGTH, WALL_THICKNESS = 120, 20
BALL = 64
HOLE = 96
RACER = 90
FACE = 620
HAND_W, HAND_H = 44, 210
CAP = 56


def background(top, bottom):
    hills = (path("M0,760 Q333,660 666,740 T1332,700 L1332,960 L0,960 Z", fill=bottom, stroke=None)
             + path("M0,840 Q400,780 800,850 T1332,820 L1332,960 L0,960 Z", fill="#8fcf6a", stroke=None, opacity=0.6))
    clouds = "".join(ellipse(x, y, 90, 34, fill="white", stroke=None, opacity=0.8)
                     for x, y in ((180, 120), (620, 80), (1100, 140)))
    return document(1332, 960, rect(0, 0, 1332, 960, 0, fill=top, stroke=None) + clouds + hills)


# ------------------------------------------------------------ tilt maze
def floor_tile():
    grain = "".join(path(f"M0,{y} Q60,{y + 8} 120,{y - 4}", stroke="#d9a86a", width=3, fill=None)
                    for y in (22, 52, 86))
    return document(CELL, CELL, rect(0, 0, CELL, CELL, 0, fill="#f3cf93", stroke=None) + grain
                    + circle(96, 30, 5, fill="#d9a86a", stroke=None))


def wall_piece():
    return document(WALL_LENGTH, WALL_THICKNESS,
                    rect(1, 1, WALL_LENGTH - 2, WALL_THICKNESS - 2, 8, fill="brown", width=3))


def ball():
    r = BALL / 2
    return document(BALL, BALL, circle(r, r, r - 3, fill="blue", width=4)
                    + circle(r - 10, r - 10, 8, fill="white", stroke=None, opacity=0.7))


def hole():
    r = HOLE / 2
    return document(HOLE, HOLE, circle(r, r, r - 4, fill="#2b2b2b", stroke="gold", width=8)
                    + polygon([(r, 10), (r + 28, 22), (r, 34)], fill="red", width=3)
                    + path(f"M{r},10 L{r},{r}", width=4))


# ------------------------------------------------------------ race
def mouse():
    return (ellipse(0, 10, 36, 26, fill="#b8b8c8") + circle(-22, -16, 14, fill="pink") + circle(22, -16, 14, fill="pink")
            + circle(-12, 4, 4, fill="ink", stroke=None) + circle(12, 4, 4, fill="ink", stroke=None)
            + circle(0, 16, 5, fill="red", stroke=None))


def snail():
    swirl = path("M8,0 m-18,0 a18,18 0 1,0 36,0 a12,12 0 1,0 -24,0 a6,6 0 1,0 12,0", width=4, fill=None)
    return (path("M-38,30 L34,30 Q44,30 40,16 L34,4", fill="#f5d76e") + circle(6, 0, 28, fill="orange")
            + swirl + circle(-30, 6, 5, fill="ink", stroke=None))


def turtle():
    legs = "".join(ellipse(x, y, 9, 7, fill="leaf") for x, y in ((-24, 24), (24, 24), (-24, -16), (24, -16)))
    return (legs + circle(38, 4, 12, fill="leaf") + ellipse(0, 4, 34, 28, fill="grass")
            + path("M-20,4 L20,4 M0,-20 L0,28", stroke="#2f7d32", width=4) + circle(42, 0, 3, fill="ink", stroke=None))


def figure(art, size=RACER):
    return document(size, size, group(art, f"translate({size / 2},{size / 2}) scale({size / 100})"))


# ------------------------------------------------------------ clock
def clock_face():
    c = FACE / 2
    marks = ""
    for h in range(1, 13):
        a = math.radians(h * 30)
        x, y = c + 235 * math.sin(a), c - 235 * math.cos(a)
        marks += text(x, y + 18, str(h), 54, fill="ink", stroke=None)
        x1, y1 = c + 282 * math.sin(a), c - 282 * math.cos(a)
        x2, y2 = c + 296 * math.sin(a), c - 296 * math.cos(a)
        marks += path(f"M{x1:.1f},{y1:.1f} L{x2:.1f},{y2:.1f}", width=8)
    return document(FACE, FACE, circle(c, c, c - 6, fill="cream", stroke="red", width=12) + marks)


def hour_hand():
    w, h = HAND_W, HAND_H
    return document(w, h, polygon([(w / 2, 4), (w - 6, 40), (w / 2 + 8, h - 4), (w / 2 - 8, h - 4), (6, 40)],
                                  fill="navy", width=4))


def cap():
    r = CAP / 2
    return document(CAP, CAP, circle(r, r, r - 4, fill="gold", width=4))


# ------------------------------------------------------------ mirror dots
DOT = 90
DOT_COLOURS = [("red", "red"), ("blue", "blue"), ("yellow", "yellow"), ("green", "leaf")]
LEVEL_BUTTON = 190


def dot(fill):
    r = DOT / 2
    return document(DOT, DOT, circle(r, r, r - 5, fill=fill, width=5)
                    + circle(r - 12, r - 12, 9, fill="white", stroke=None, opacity=0.6))


def white_dot():
    r = DOT / 2
    return document(DOT, DOT, circle(r, r, r - 5, fill="white", stroke="#9fb4bf", width=5))


def mirror_board():
    """The two grids' cards with the mirror line between them."""
    cards = rect(120, 160, 450, 450, 30, fill="cream", width=6) + rect(762, 160, 450, 450, 30, fill="cream", width=6)
    line = path("M666,150 L666,620", stroke="#9fb4bf", width=8, fill=None)
    return background("#d6f0ff", "#a6d97a").replace("\n</svg>", cards + line + "\n</svg>")


def level_button():
    return document(LEVEL_BUTTON, LEVEL_BUTTON, round_button_base(LEVEL_BUTTON, "#f7941d"))


def mirror_thumb():
    dots = "".join(circle(x, y, 11, fill=f, width=3) for x, y, f in
                   ((15, 40, "red"), (40, 40, "blue"), (15, 70, "yellow"), (40, 70, "red"),
                    (80, 40, "blue"), (105, 40, "red"), (80, 70, "red"), (105, 70, "yellow")))
    return dots + path("M60,20 L60,95", stroke="ink", width=4, fill=None)


# ------------------------------------------------------------ popup pictures
def tilt_thumb():
    walls = path("M10,10 L110,10 L110,70 M10,10 L10,110 L110,110 M40,10 L40,80 M70,40 L70,110", stroke="brown",
                 width=10, fill=None)
    return rect(10, 10, 100, 100, 6, fill="#f3cf93", stroke=None) + walls + circle(25, 25, 10, fill="blue", width=3)


def race_thumb():
    return (path("M10,30 L60,30 L60,60 L110,60", stroke="red", width=8, fill=None)
            + path("M10,90 L110,90", stroke="blue", width=8, fill=None)
            + circle(10, 30, 9, fill="red", stroke=None) + circle(10, 90, 9, fill="blue", stroke=None)
            + circle(110, 60, 9, fill="red", stroke=None) + circle(110, 90, 9, fill="blue", stroke=None))


def clock_thumb():
    return (circle(60, 60, 54, fill="cream", stroke="red", width=8) + path("M60,60 L60,20", stroke="navy", width=10)
            + path("M60,60 L90,72", stroke="navy", width=6) + circle(60, 60, 8, fill="gold", width=3))


SCENES = [("zendra_direction1_1", "#4fb3e8", tilt_thumb()), ("zendra_direction1_2", "#f7941d", race_thumb()),
          ("zendra_direction1_3", "#8fcf6a", clock_thumb()), ("zendra_direction1_4", "#f49ac1", mirror_thumb())]


def images():
    rows = [
        (f"{DIRECTION}tiltmaze/background.png", 1332, 960, background("#bfe6fb", "#a6d97a")),
        (f"{DIRECTION}tiltmaze/floor.png", CELL, CELL, floor_tile()),
        (f"{DIRECTION}tiltmaze/wall.png", WALL_LENGTH, WALL_THICKNESS, wall_piece()),
        (f"{DIRECTION}tiltmaze/ball.png", BALL, BALL, ball()),
        (f"{DIRECTION}tiltmaze/hole.png", HOLE, HOLE, hole()),
        (f"{DIRECTION}race/background.png", 1332, 960, background("#fff1c9", "#f5d76e")),
        (f"{DIRECTION}race/mouse.png", RACER, RACER, figure(mouse())),
        (f"{DIRECTION}race/snail.png", RACER, RACER, figure(snail())),
        (f"{DIRECTION}race/turtle.png", RACER, RACER, figure(turtle())),
        (f"{DIRECTION}clock/background.png", 1332, 960, background("#e3d7ff", "#c6b3f2")),
        (f"{DIRECTION}clock/face.png", FACE, FACE, clock_face()),
        (f"{DIRECTION}clock/hand.png", HAND_W, HAND_H, hour_hand()),
        (f"{DIRECTION}clock/cap.png", CAP, CAP, cap()),
        (f"{DIRECTION}mirror/background.png", 1332, 960, mirror_board()),
        (f"{DIRECTION}mirror/white.png", DOT, DOT, white_dot()),
        (f"{DIRECTION}levels/levelbutton.png", LEVEL_BUTTON, LEVEL_BUTTON, level_button()),
    ]
    rows += [(f"{DIRECTION}mirror/{name}.png", DOT, DOT, dot(fill)) for name, fill in DOT_COLOURS]
    rows += [(f"{POPUP}{scene}.png", 210, 210, popup_picture(colour, art)) for scene, colour, art in SCENES]
    return rows


if __name__ == "__main__":
    sys.exit(run_image_generator("make_direction", images, sys.argv[1:], ART, ASSETS))
