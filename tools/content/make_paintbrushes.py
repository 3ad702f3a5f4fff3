#!/usr/bin/env python3
"""Draws the brush images of the paint studio's canvas: the pencil's grain,
the soft neon glow, fur strands, a sparkle, a star (all white, for the
canvas tints them with the stroke's colour) and six flowers and six hearts
in their own colours.

Usage: python3 tools/content/make_paintbrushes.py [--list]

Images go to assets/specialgames/paint/images/, their SVG sources to
tools/art/specialgames/paint/images/. --list prints the asset paths.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib import (circle, document, group, num, path, rounded_star,  # noqa: E402
                    run_image_generator, star_points)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "tools", "art")
ASSETS = os.path.join(ROOT, "assets")
FOLDER = "specialgames/paint/images/"
FLOWER_COLOURS = ["#ff5a8a", "#ffb020", "#8a5cff", "#27c4f0", "#ff7043", "#5ccf5a"]
HEART_COLOURS = ["#ff3b5c", "#ff7fb0", "#d63cff", "#ff5a2a", "#ff9ec8", "#e8174f"]


def pencil_pattern(s=64):
    """White grain with gaps, so a tinted square reads as a crayon stroke."""
    rnd = random.Random(7)
    body = "".join(circle(rnd.uniform(0, s), rnd.uniform(0, s), rnd.uniform(1.2, 3.2), fill="white",
                          stroke=None, opacity=round(rnd.uniform(0.5, 1), 2)) for _ in range(160))
    return document(s, s, body)


def neon_glow(s=80):
    defs = ('<radialGradient id="g"><stop offset="0" stop-color="white" stop-opacity="1"/>'
            '<stop offset="1" stop-color="white" stop-opacity="0"/></radialGradient>')
    return document(s, s, f'<circle cx="{s / 2}" cy="{s / 2}" r="{s / 2}" fill="url(#g)"/>', defs)


def fur(s=80):
    rnd = random.Random(11)
    body = ""
    for _ in range(40):
        a = rnd.uniform(0, 2 * math.pi)
        r0, r1 = rnd.uniform(2, 10), rnd.uniform(22, 38)
        x0, y0 = s / 2 + r0 * math.cos(a), s / 2 + r0 * math.sin(a)
        x1, y1 = s / 2 + r1 * math.cos(a + 0.3), s / 2 + r1 * math.sin(a + 0.3)
        body += path(f"M{num(x0)},{num(y0)} Q{num((x0 + x1) / 2 + 4)},{num((y0 + y1) / 2)} {num(x1)},{num(y1)}",
                     stroke="white", width=2)
    return document(s, s, body)


def sparkle(s=80):
    pts = star_points(s / 2, s / 2, s / 2 - 2, s / 10, n=4)
    d = "M" + " L".join(f"{num(x)},{num(y)}" for x, y in pts) + " Z"
    return document(s, s, path(d, fill="white", stroke=None) + circle(s / 2, s / 2, s / 8, fill="white", stroke=None))


def star(w=43, h=40):
    return document(w, h, rounded_star(w / 2, h / 2 + 1, 19, 8, n=5, fill="white", stroke=None))


def flower(k, s=40):
    colour = FLOWER_COLOURS[k]
    petals = "".join(group(circle(s / 2, s / 2 - 10, 8, fill=colour, stroke=None),
                           f"rotate({i * 360 / (5 + k % 2)} {s / 2} {s / 2})") for i in range(5 + k % 2))
    return document(s, s, petals + circle(s / 2, s / 2, 6, fill="#fff3a0", stroke=None))


def heart(k, s=40):
    d = "M20,35 C4,24 2,14 8,8 C13,3 19,6 20,11 C21,6 27,3 32,8 C38,14 36,24 20,35 Z"
    return document(s, s, path(d, fill=HEART_COLOURS[k], stroke=None)
                    + circle(13, 13, 3, fill="white", stroke=None, opacity=0.6))


def images():
    rows = [
        (FOLDER + "pencilpattern.png", 64, 64, pencil_pattern()),
        (FOLDER + "neonpattern.png", 80, 80, neon_glow()),
        (FOLDER + "furpattern.png", 80, 80, fur()),
        (FOLDER + "sparklepattern.png", 80, 80, sparkle()),
        (FOLDER + "starpattern.png", 43, 40, star()),
    ]
    for k in range(6):
        rows.append((FOLDER + f"flower{k + 1}.png", 40, 40, flower(k)))
        rows.append((FOLDER + f"heart{k + 1}.png", 40, 40, heart(k)))
    return rows


if __name__ == "__main__":
    sys.exit(run_image_generator("make_paintbrushes", images, sys.argv[1:], ART, ASSETS))
