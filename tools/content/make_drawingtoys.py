#!/usr/bin/env python3
"""Draws the content of the drawing toys of the bundled book: the mandala
board and the spirograph, with the slide-out tool menu they share.

Usage: python3 tools/content/make_drawingtoys.py [--list]

Images go to assets/books/zendra/drawingtoys/, their SVG sources to
tools/art/books/zendra/drawingtoys/; the toys' pictures for the game-choice
popup and the rooms to assets/resource/mainmenu/popupbuttons/. The section
mask is a 30 degree sector, white on black, with its apex at the image's
centre: the twelve turned sections of the mandala tile the circle with it.
--list prints the asset paths without writing anything.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib import (c, circle, document, group, num, path, polygon, rect,  # noqa: E402
                    run_image_generator, rounded_star)
from icons import place  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "tools", "art")
ASSETS = os.path.join(ROOT, "assets")
FOLDER = "books/zendra/drawingtoys/"
THUMBS = "resource/mainmenu/popupbuttons/"

MANDALA = 700          # the mandala's outline and section size
RING_R = 300           # the spirograph ring's inner radius
RING_IMAGE = 720
PEN_COLOURS = ["#ed1b2f", "#f7941d", "#6cbe45", "#11a0db", "#8e6bbf", "#0e3947"]
PAPER_COLOURS = ["#ffffff", "#fff6e0", "#dff3fb", "#fde3ef"]
PEN_SIZES = [8, 14, 22]
INNER_CIRCLES = [(200, 0.3), (150, 0.28), (250, 0.32)]


def paper(w=1332, h=960):
    """A light paper that a tint colours whole."""
    dots = "".join(circle(x, y, 2.5, fill="#eef1f3", stroke=None)
                   for y in range(30, h, 60) for x in range(30 + (y // 60 % 2) * 30, w, 60))
    return document(w, h, rect(0, 0, w, h, fill="white", stroke=None) + dots)


def mandala_outline(s=MANDALA):
    """Line art of twelve petals and rings, transparent between the lines."""
    cx = cy = s / 2
    ink = dict(stroke="navy", width=5)
    body = circle(cx, cy, s / 2 - 6, **ink) + circle(cx, cy, s * 0.34, **ink) + circle(cx, cy, s * 0.12, **ink)
    for k in range(12):
        a = math.radians(k * 30 - 90)
        b = math.radians(k * 30 - 75)
        x1, y1 = cx + s * 0.12 * math.cos(a), cy + s * 0.12 * math.sin(a)
        x2, y2 = cx + (s / 2 - 6) * math.cos(a), cy + (s / 2 - 6) * math.sin(a)
        body += path(f"M{num(x1)},{num(y1)} L{num(x2)},{num(y2)}", stroke="navy", width=3)
        px, py = cx + s * 0.42 * math.cos(b), cy + s * 0.42 * math.sin(b)
        body += circle(px, py, s * 0.035, **ink)
        qx, qy = cx + s * 0.23 * math.cos(b), cy + s * 0.23 * math.sin(b)
        body += group(path("M0,-26 Q16,0 0,26 Q-16,0 0,-26 Z", stroke="navy", width=4),
                      f"translate({num(qx)},{num(qy)}) rotate({num(k * 30 + 15)})")
    return document(s, s, body)


def sector_mask(s=MANDALA):
    """White where section 1 shows: a 30 degree sector pointing up, on black."""
    cx = cy = s / 2
    r = s  # beyond the corners, so the sector reaches the square's edge
    a1, a2 = math.radians(-105), math.radians(-75)
    points = [(cx, cy), (cx + r * math.cos(a1), cy + r * math.sin(a1)), (cx + r * math.cos(a2), cy + r * math.sin(a2))]
    return document(s, s, rect(0, 0, s, s, fill="#000000", stroke=None) + polygon(points, fill="white", stroke=None))


def panel(w, h):
    """The menu's and submenus' background: a cream rounded panel."""
    return document(w, h, rect(5, 5, w - 10, h - 10, r=min(w, h) * 0.3, fill="cream", stroke="ink", width=6))


def tool_icon(kind, s=120):
    body = circle(s / 2, s / 2, s / 2 - 5, fill="white", stroke="ink", width=6)
    if kind == "paper":
        body += rect(32, 26, 56, 70, r=6, fill="sky", width=5) + path("M42,48 L78,48 M42,62 L78,62 M42,76 L66,76",
                                                                      stroke="white", width=5)
    elif kind == "pencilsize":
        body += "".join(circle(x, 60, r, fill="ink", stroke=None) for x, r in ((34, 5), (58, 9), (86, 14)))
    elif kind == "color":
        body += "".join(circle(60 + 24 * math.cos(math.radians(a)), 60 + 24 * math.sin(math.radians(a)), 12,
                               fill=colour, width=3)
                        for a, colour in zip(range(0, 360, 60), PEN_COLOURS))
    elif kind == "spirograph":
        body += circle(60, 60, 36, fill="yellow", width=5) + circle(72, 56, 7, fill="white", width=4)
    elif kind == "reset":
        body += (path("M40,40 A28,28 0 1 1 34,70", stroke="red", width=9)
                 + polygon([(26, 30), (50, 34), (34, 52)], fill="red", stroke=None))
    return document(s, s, body)


def colour_ring(s=130):
    """The frame round a colour option; the colour disc shows through it."""
    return document(s, s, circle(s / 2, s / 2, 56, stroke="ink", width=10) + circle(s / 2, s / 2, 62, stroke="white",
                                                                                       width=3))


def size_option(r, s=110):
    return document(s, s, circle(s / 2, s / 2, s / 2 - 5, fill="white", width=5) + circle(s / 2, s / 2, r,
                                                                                          fill="ink", stroke=None))


def circle_option(d, s=110):
    scale = d / 250 * 44
    return document(s, s, circle(s / 2, s / 2, s / 2 - 5, fill="white", width=5)
                    + circle(s / 2, s / 2, scale, fill="yellow", width=4) + circle(s / 2 + scale * 0.45, s / 2, 5,
                                                                                  fill="white", width=3))


def outer_ring(s=RING_IMAGE, r=RING_R):
    """A toothed ring whose inner edge is at radius r."""
    cx = cy = s / 2
    band = circle(cx, cy, (r + s / 2 - 8) / 2, stroke="skydeep", width=s / 2 - 8 - r)
    teeth = "".join(group(rect(-5, -r - 10, 10, 14, r=4, fill="skydeep", stroke=None),
                          f"translate({num(cx)},{num(cy)}) rotate({k * 6})") for k in range(60))
    return document(s, s, band + teeth + circle(cx, cy, r, stroke="ink", width=4)
                    + circle(cx, cy, s / 2 - 8, stroke="ink", width=4))


def inner_circle(s=256):
    """The rolling wheel: a yellow disc with spokes; scaled to each diameter."""
    cx = cy = s / 2
    spokes = "".join(path(f"M{num(cx)},{num(cy)} L{num(cx + 100 * math.cos(math.radians(a)))},"
                          f"{num(cy + 100 * math.sin(math.radians(a)))}", stroke="gold", width=6)
                     for a in range(0, 360, 45))
    return document(s, s, circle(cx, cy, s / 2 - 4, fill="yellow", stroke="orange", width=8) + spokes
                    + circle(cx, cy, 14, fill="orange", stroke=None))


def hypotrochoid(cx, cy, big, small, pen, laps=3, steps=600):
    rho = big - small
    points = []
    for i in range(steps + 1):
        t = 2 * math.pi * laps * i / steps
        x = cx + rho * math.cos(t) + pen * math.cos(rho / small * t)
        y = cy + rho * math.sin(t) - pen * math.sin(rho / small * t)
        points.append(f"{num(x)},{num(y)}")
    return "M" + " L".join(points)


def mandala_thumbnail(s=210):
    cx = cy = s / 2
    body = circle(cx, cy, s / 2 - 4, fill="white", stroke="ink", width=6)
    for k in range(12):
        colour = PEN_COLOURS[k % 3]
        body += group(path("M0,-18 Q26,-50 0,-88", stroke=colour, width=6),
                      f"translate({num(cx)},{num(cy)}) rotate({k * 30})")
    body += rounded_star(cx, cy, 26, 12, n=6, fill="yellow", width=4)
    return document(s, s, body)


def spirograph_thumbnail(s=210):
    cx = cy = s / 2
    return document(s, s, circle(cx, cy, s / 2 - 4, fill="white", stroke="ink", width=6)
                    + circle(cx, cy, 92, stroke="skydeep", width=8)
                    + path(hypotrochoid(cx, cy, 88, 33, 24, laps=11, steps=1200), stroke="purple", width=3)
                    + circle(cx + 55, cy, 33, fill="yellow", stroke="orange", width=4, opacity=0.8))


def images():
    rows = [
        (FOLDER + "paper.png", 1332, 960, paper()),
        (FOLDER + "mandala.png", MANDALA, MANDALA, mandala_outline()),
        (FOLDER + "sectionmask.png", MANDALA, MANDALA, sector_mask()),
        (FOLDER + "menu.png", 170, 580, panel(170, 580)),
        (FOLDER + "submenu_wide.png", 760, 150, panel(760, 150)),
        (FOLDER + "submenu.png", 520, 150, panel(520, 150)),
        (FOLDER + "colour.png", 130, 130, colour_ring()),
        (FOLDER + "outerring.png", RING_IMAGE, RING_IMAGE, outer_ring()),
        (FOLDER + "innercircle.png", 256, 256, inner_circle()),
        (THUMBS + "zendra_drawing1_1.png", 210, 210, mandala_thumbnail()),
        (THUMBS + "zendra_drawing1_2.png", 210, 210, spirograph_thumbnail()),
    ]
    for kind in ("paper", "pencilsize", "color", "spirograph", "reset"):
        rows.append((FOLDER + f"tool_{kind}.png", 120, 120, tool_icon(kind)))
    for size in PEN_SIZES:
        rows.append((FOLDER + f"size_{size}.png", 110, 110, size_option(size * 1.2)))
    for d, _ in INNER_CIRCLES:
        rows.append((FOLDER + f"circle_{d}.png", 110, 110, circle_option(d)))
    return rows


if __name__ == "__main__":
    sys.exit(run_image_generator("make_drawingtoys", images, sys.argv[1:], ART, ASSETS))
