#!/usr/bin/env python3
"""Draws the boards of the choice maths games into tools/art/ and assets/.

Usage: python3 tools/content/make_maths.py [--list]

The numbered doors with the treasure behind the right one, the jigsaw
pieces of the two kinds with their table, and the balloons that carry
numbers across the sky. Numbers are set by the games, so no picture holds
one. --list prints the asset paths without drawing.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import scenery  # noqa: E402
from artlib import (PALETTE, circle, document, ellipse, num, path, rect, run_image_generator, round_button_base,  # noqa: E402
                    rounded_star, shade)
from icons import place  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "tools", "art")
ASSETS = os.path.join(ROOT, "assets")
BOOK = "books/zendra/"

# Door centres of the door game; the background's doorways stand behind them.
DOOR_XS = (291, 541, 791, 1041)
DOOR_Y = 600
DOOR_W, DOOR_H = 200, 300

# Jigsaw piece: a square body; the knobbed shape reaches into its neighbours.
PIECE = 100
KNOB = 17


def door(colour):
    """A door with two panels, a knob and a round plaque for its number."""
    w, h = DOOR_W, DOOR_H
    face = rect(6, 6, w - 12, h - 12, 26, fill=colour)
    panels = (rect(34, 120, w - 68, 64, 12, fill=shade(colour, 0.85), width=4)
              + rect(34, 200, w - 68, 72, 12, fill=shade(colour, 0.85), width=4))
    plaque = circle(w / 2, 55, 46, fill="cream", width=5)
    # The door swings on its right side, so the knob is on the left.
    knob = circle(36, 190, 11, fill="gold", width=4)
    return document(w, h, face + panels + plaque + knob)


def treasure(size=110):
    """The friendly find behind the right door: a chest spilling a star."""
    s = size
    chest = (rect(10, 52, s - 20, 50, 10, fill="brown") + rect(10, 38, s - 20, 24, 10, fill=shade("brown", 1.25))
             + rect(s / 2 - 9, 52, 18, 20, 4, fill="gold", width=4))
    star = rounded_star(s / 2, 30, 28, 12, fill="yellow")
    return document(s, s, chest + star)


def door_background(w=1332, h=960):
    """A cream house front with a dark doorway behind every door."""
    defs, sky = scenery._sky(w, h, "#bfe9fb", "#eaf8ff")
    clouds = scenery._cloud(160, 110, 0.9) + scenery._cloud(1180, 90, 1.0)
    wall = rect(-10, 300, w + 20, 560, 0, fill="sand")
    roof = path(f"M-10,310 L{w / 2},230 L{w + 10},310 Z", fill="red")
    ground = rect(-10, 850, w + 20, 130, 0, fill="grass")
    doorways = "".join(rect(x - DOOR_W / 2 - 12, DOOR_Y - DOOR_H / 2 - 12, DOOR_W + 24, DOOR_H + 22, 30,
                            fill="navy", width=6)
                       + rect(x - DOOR_W / 2, DOOR_Y - DOOR_H / 2, DOOR_W, DOOR_H, 24, fill=shade("navy", 0.45),
                              stroke=None)
                       for x in DOOR_XS)
    banner = rect(w / 2 - 230, 135, 460, 150, 40, fill="cream", width=6)
    flowers = "".join(scenery._flower(90 + i * 190, 895, ["red", "pink", "yellow", "purple"][i % 4], 0.9)
                      for i in range(7))
    return document(w, h, sky + clouds + roof + wall + doorways + ground + banner + flowers, defs)


def piece(colour, knobbed):
    """One jigsaw piece. The knobbed shape bulges on both sides and the other
    is cut away there, so along a row every knob sits in its neighbour's
    hollow, whichever of the two is drawn on top."""
    margin = KNOB + 4 if knobbed else 4
    w, h = PIECE + 2 * margin, PIECE
    x0, x1, y0, y1 = margin, margin + PIECE, 4, h - 4
    mid = h / 2
    r = KNOB if knobbed else KNOB + 1
    sweep = 1 if knobbed else 0
    outline = (f"M{num(x0)},{num(y0)} H{num(x1)} V{num(mid - r)} A{num(r)},{num(r)} 0 0 {sweep} {num(x1)},{num(mid + r)}"
               f" V{num(y1)} H{num(x0)} V{num(mid + r)} A{num(r)},{num(r)} 0 0 {sweep} {num(x0)},{num(mid - r)} Z")
    shine = rect(x0 + 14, y0 + 10, PIECE - 28, 16, 8, fill="white", stroke=None, opacity=0.35)
    return document(w, h, path(outline, fill=colour) + shine)


def jigsaw_background(w=1332, h=960):
    """A wooden table with a cream board on it."""
    table = rect(-10, -10, w + 20, h + 20, 0, fill=shade("brown", 1.2), stroke=None)
    grain = "".join(path(f"M-10,{y} Q{w / 3},{y + 18} {w / 2},{y} T{w + 10},{y}", stroke=shade("brown", 1.05),
                         width=5) for y in range(40, h, 90))
    board = rect(120, 60, w - 240, h - 120, 46, fill="cream", width=8)
    strip = rect(w / 2 - 300, 140, 600, 150, 40, fill="white", width=6)
    return document(w, h, table + grain + board + strip)


def balloon(colour, w=160, h=240):
    """A round balloon on a string; its face is left bare for a number."""
    # The body is centred on the picture, where the game puts the number.
    cx, cy, r = w / 2, h / 2, 72
    string = path(f"M{cx},{cy + r + 8} Q{cx - 14},{cy + r + 24} {cx},{cy + r + 40}", width=4)
    knot = path(f"M{cx - 9},{cy + r + 12} L{cx},{cy + r - 2} L{cx + 9},{cy + r + 12} Z", fill=colour, width=4)
    body = circle(cx, cy, r, fill=colour)
    shine = ellipse(cx - 34, cy - 36, 14, 22, fill="white", stroke=None, opacity=0.5)
    return document(w, h, string + knot + body + shine)


def sky_background(w=1332, h=960):
    defs, sky = scenery._sky(w, h, "#8fd3f4", "#eaf8ff")
    clouds = (scenery._cloud(180, 300, 1.1) + scenery._cloud(560, 420, 0.8) + scenery._cloud(1100, 330, 1.2)
              + scenery._cloud(860, 560, 0.7))
    banner = scenery._cloud(666, 200, 2.2)
    hills = scenery._hills(w, h, 790, [PALETTE["green"], PALETTE["leaf"]])
    return document(w, h, sky + clouds + hills + banner, defs)


def speech_icon(playing, size=110):
    """The instruction button: a speaker, orange while it speaks."""
    return document(size, size, round_button_base(size, "orange" if playing else "blue")
                    + place("musicon", size / 2, size / 2, size * 0.55))


def images():
    """Every image: (asset path, width, height, svg text)."""
    rows = []

    def add(asset, w, h, svg):
        rows.append((BOOK + asset, w, h, svg))

    add("choosedoor/background.png", 1332, 960, door_background())
    for name, colour in (("door1", "red"), ("door2", "blue"), ("door3", "leaf"), ("door4", "purple")):
        add(f"choosedoor/{name}.png", DOOR_W, DOOR_H, door(colour))
    add("choosedoor/treasure.png", 110, 110, treasure())

    add("jigsaw/background.png", 1332, 960, jigsaw_background())
    for kind, colour in (("a", "blue"), ("b", "orange")):
        add(f"jigsaw/piece{kind}_hollow.png", PIECE + 8, PIECE, piece(colour, False))
        add(f"jigsaw/piece{kind}_knob.png", PIECE + 2 * (KNOB + 4), PIECE, piece(colour, True))

    add("flying/background.png", 1332, 960, sky_background())
    for colour in ("red", "blue", "leaf", "purple"):
        add(f"flying/balloon_{colour}.png", 160, 240, balloon(colour))
    add("maths/speechpaused.png", 110, 110, speech_icon(False))
    add("maths/speechplaying.png", 110, 110, speech_icon(True))
    return rows


def main(argv):
    return run_image_generator("make_maths", images, argv, ART, ASSETS)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
