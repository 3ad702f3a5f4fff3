#!/usr/bin/env python3
"""Draws and synthesises the content of the air hockey, slicing and
whack-a-mole games of the bundled book.

Usage: python3 tools/content/make_arcade.py [--list]

Images go to assets/books/zendra/arcade/ (their SVG sources to
tools/art/books/zendra/arcade/), the games' pictures for the game-choice
popup to assets/resource/mainmenu/popupbuttons/, the mole's image sheet
with its frame table, the two slicing effects (emitter descriptions) and the
games' sounds beside them. --list prints the asset paths without writing
anything.
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib import (blob, circle, document, ellipse, group, num, path, polygon, popup_picture, rect,  # noqa: E402
                    rounded_star, run_generator, shade)
from make_memorybasket import apple, goal, star, whistle  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "tools", "art")
ASSETS = os.path.join(ROOT, "assets")
ARCADE = "books/zendra/arcade/"
HOCKEY = ARCADE + "airhockey/"
SLICE = ARCADE + "slice/"
MOLES = ARCADE + "moles/"
POPUP = "resource/mainmenu/popupbuttons/"

# The holes of the whack-a-mole meadow (their `position` in the book): a
# mole's frame is centred 30 right of and 90 above its hole.
HOLES = [(330, 520), (666, 520), (1000, 520), (330, 800), (666, 800), (1000, 800)]
MOLE_FRAME = 220
HOLE_IN_FRAME = (MOLE_FRAME / 2 - 30, MOLE_FRAME / 2 + 90)

# ------------------------------------------------------------ air hockey


def table(w=1332, h=960):
    # The rink between the side walls at y 176 and 788, the goals behind
    # both ends of the screen.
    floor = rect(0, 0, w, h, 0, fill="#1d3b5c", stroke=None)
    rink = rect(-20, 166, w + 40, 632, 0, fill="#e9f7ff", stroke=None)
    rails = rect(-20, 150, w + 40, 26, 8, fill="red", width=5) + rect(-20, 788, w + 40, 26, 8, fill="red", width=5)
    lines = (path(f"M{w / 2},176 L{w / 2},788", stroke="#7ec8f0", width=8)
             + circle(w / 2, 482, 110, fill=None, stroke="#7ec8f0", width=8)
             + circle(w / 2, 482, 14, fill="#7ec8f0", stroke=None)
             + path("M0,330 Q150,482 0,634", stroke="#f5a3a3", width=8, fill=None)
             + path(f"M{w},330 Q{w - 150},482 {w},634", stroke="#f5a3a3", width=8, fill=None))
    dots = "".join(circle(40 + 64 * i, 200 + 64 * j, 2.5, fill="#bfe3f7", stroke=None)
                   for i in range(21) for j in range(9))
    stands = "".join(circle(60 + 90 * i, 70 + (i % 2) * 18, 26, fill=["pink", "yellow", "leaf", "sky"][i % 4],
                            stroke="ink", width=4, opacity=0.7) for i in range(15))
    stands += "".join(circle(30 + 90 * i, 890 + (i % 2) * 16, 26, fill=["purple", "orange", "sky", "pink"][i % 4],
                             stroke="ink", width=4, opacity=0.7) for i in range(15))
    return document(w, h, floor + stands + rink + dots + lines + rails)


def pusher(colour, s=140):
    c = s / 2
    return document(s, s, circle(c, c, c - 4, fill=shade(colour, 0.8), width=6)
                    + circle(c, c, c * 0.62, fill=colour, width=5)
                    + circle(c, c, c * 0.32, fill=shade(colour, 1.3), width=5)
                    + ellipse(c - c * 0.3, c - c * 0.35, c * 0.18, c * 0.1, fill="white", stroke=None, opacity=0.6))


def puck(s=80):
    c = s / 2
    return document(s, s, circle(c, c, c - 4, fill="#2b2b2b", stroke="ink", width=5)
                    + circle(c, c, c * 0.55, fill=None, stroke="yellow", width=5)
                    + ellipse(c - c * 0.3, c - c * 0.35, c * 0.2, c * 0.1, fill="white", stroke=None, opacity=0.4))


# ------------------------------------------------------------ slicing


def orange_fruit():
    return (circle(75, 80, 56, fill="orange") + path("M75,26 Q70,12 80,6", stroke="brown", width=6)
            + path("M80,22 Q100,6 116,18 Q98,34 80,22 Z", fill="leaf", width=5)
            + "".join(circle(60 + 14 * (i % 3), 70 + 14 * (i // 3), 2.5, fill="#c8701a", stroke=None)
                      for i in range(6))
            + ellipse(54, 60, 10, 16, fill="white", stroke=None, opacity=0.45))


def pear():
    return (path("M75,28 C58,28 56,52 52,66 C30,86 30,134 75,138 C120,134 120,86 98,66 C94,52 92,28 75,28 Z",
                 fill="green")
            + path("M75,30 Q72,14 80,6", stroke="brown", width=6)
            + ellipse(58, 96, 9, 18, fill="white", stroke=None, opacity=0.45))


def watermelon():
    return (path("M14,60 A62,62 0 0 0 136,60 Z", fill="leaf", width=6)
            + path("M26,62 A50,50 0 0 0 124,62 Z", fill="#ff5a6e", stroke=None)
            + "".join(ellipse(46 + 20 * i, 76 + (i % 2) * 12, 4, 7, fill="ink", stroke=None) for i in range(4)))


def bomb():
    return (circle(70, 86, 50, fill="#333333", stroke="ink", width=6)
            + rect(58, 26, 24, 16, 4, fill="grey", width=5)
            + path("M70,28 Q78,8 100,14", stroke="brown", width=6, fill=None)
            + rounded_star(104, 14, 16, 7, fill="yellow", stroke="orange", width=3)
            + ellipse(52, 68, 10, 16, fill="white", stroke=None, opacity=0.35))


def fruit_picture(draw, s=150):
    return document(s, s, draw())


SLICE_PIECES = {"apple": apple, "orange": orange_fruit, "pear": pear, "melon": watermelon, "star": star,
                "bomb": bomb}


def dojo(w=1332, h=960):
    defs = ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffcf8a"/>'
            '<stop offset="1" stop-color="#ff8f70"/></linearGradient>')
    sun = circle(980, 300, 150, fill="#fff1b8", stroke=None, opacity=0.9)
    hills = (path("M0,700 Q300,560 620,690 T1332,650 L1332,960 L0,960 Z", fill="#b35a63", stroke=None)
             + path("M0,800 Q400,700 760,800 T1332,780 L1332,960 L0,960 Z", fill="#7a3f56", stroke=None))
    planks = "".join(rect(0, 860 + 0 * i, w, 100, 0, fill="#8a5a3b", stroke=None) for i in range(1))
    planks += "".join(path(f"M{160 * i},860 L{160 * i},960", stroke="#6b432a", width=5) for i in range(1, 9))
    birds = "".join(path(f"M{200 + 90 * i},{160 + 30 * (i % 2)} q14,-14 28,0 q14,-14 28,0", stroke="ink", width=4,
                         fill=None) for i in range(4))
    return document(w, h, f'<rect x="0" y="0" width="{w}" height="{h}" fill="url(#sky)"/>' + sun + birds + hills
                    + planks, defs)


GL_ONE, GL_SRC_ALPHA = 1, 770


def emitter(name, texture, **over):
    base = {
        "configName": name, "emitterType": 0, "maxParticles": 40, "duration": 0.15,
        "particleLifespan": 0.7, "particleLifespanVariance": 0.2,
        "angle": 90, "angleVariance": 180, "speed": 380, "speedVariance": 120,
        "sourcePositionx": 0, "sourcePositiony": 0, "sourcePositionVariancex": 10, "sourcePositionVariancey": 10,
        "gravityx": 0, "gravityy": -600,
        "radialAcceleration": 0, "radialAccelVariance": 0, "tangentialAcceleration": 0, "tangentialAccelVariance": 0,
        "maxRadius": 0, "maxRadiusVariance": 0, "minRadius": 0, "minRadiusVariance": 0,
        "rotatePerSecond": 0, "rotatePerSecondVariance": 0,
        "startParticleSize": 40, "startParticleSizeVariance": 12, "finishParticleSize": 6,
        "finishParticleSizeVariance": 3, "rotationStart": 0, "rotationStartVariance": 180, "rotationEnd": 360,
        "rotationEndVariance": 180,
        "startColorRed": 1, "startColorGreen": 1, "startColorBlue": 1, "startColorAlpha": 1,
        "startColorVarianceRed": 0, "startColorVarianceGreen": 0, "startColorVarianceBlue": 0,
        "startColorVarianceAlpha": 0,
        "finishColorRed": 1, "finishColorGreen": 1, "finishColorBlue": 1, "finishColorAlpha": 0,
        "finishColorVarianceRed": 0, "finishColorVarianceGreen": 0, "finishColorVarianceBlue": 0,
        "finishColorVarianceAlpha": 0,
        "blendFuncSource": GL_SRC_ALPHA, "blendFuncDestination": GL_ONE,
        "textureFileName": texture,
    }
    base.update(over)
    return base


EMITTERS = {
    # A red and orange blast where a bomb was sliced.
    "books/zendra/tapmovingobjects/explosion.json": emitter(
        "explosion", "resource/particles/particle.png", maxParticles=60, speed=520, startParticleSize=60,
        startColorRed=1, startColorGreen=0.45, startColorBlue=0.1, startColorVarianceGreen=0.3,
        finishColorRed=0.4, finishColorGreen=0.1, finishColorBlue=0.05, particleLifespan=0.8),
    # A puff of white and sky-blue sparkles where a piece was sliced.
    "books/zendra/tapmovingobjects/snowexplosion.json": emitter(
        "snowexplosion", "resource/particles/star.png", startColorRed=0.85, startColorGreen=0.95,
        startColorBlue=1, startColorVarianceRed=0.15, finishColorRed=0.6, finishColorGreen=0.85),
}

# ------------------------------------------------------------ whack-a-mole


def meadow(w=1332, h=960):
    sky = rect(0, 0, w, 260, 0, fill="sky", stroke=None)
    clouds = blob(200, 90, 44, fill="white", stroke=None) + blob(280, 100, 32, fill="white", stroke=None) \
        + blob(1100, 80, 40, fill="white", stroke=None)
    grass = rect(0, 240, w, h - 240, 0, fill="#7cc95a", stroke=None)
    tufts = "".join(path(f"M{40 + 97 * i},{300 + (i * 53) % 600} l8,-20 l8,20", stroke="grass", width=4, fill=None)
                    for i in range(14))
    holes = "".join(ellipse(x, y, 95, 32, fill="#4a2f1b", stroke="ink", width=6)
                    + ellipse(x, y + 4, 80, 22, fill="#2c1a0d", stroke=None) for x, y in HOLES)
    nest = ellipse(666, 180, 120, 30, fill="#c89a5a", stroke="brown", width=5) + "".join(
        ellipse(610 + 38 * i, 160, 18, 24, fill="#fff6e0", stroke="ink", width=4) for i in range(4))
    return document(w, h, sky + clouds + grass + tufts + nest + holes)


def mole_body(rise, face="happy", egg=False):
    """The mole risen `rise` (0 to 1) out of its hole, clipped at the hole."""
    hx, hy = HOLE_IN_FRAME
    top = hy - 150 * rise
    body = ellipse(hx, top + 80, 62, 82, fill="#8b5a3c", stroke="ink", width=6)
    body += ellipse(hx, top + 96, 38, 46, fill="#d8a77c", stroke=None)
    eyes = (circle(hx - 22, top + 42, 9, fill="white", width=4) + circle(hx + 22, top + 42, 9, fill="white", width=4))
    if face == "dizzy":
        eyes = (path(f"M{num(hx - 30)},{num(top + 34)} l16,16 m0,-16 l-16,16", stroke="ink", width=5)
                + path(f"M{num(hx + 14)},{num(top + 34)} l16,16 m0,-16 l-16,16", stroke="ink", width=5))
    else:
        eyes += circle(hx - 20, top + 44, 4, fill="ink", stroke=None) + circle(hx + 24, top + 44, 4, fill="ink",
                                                                             stroke=None)
    nose = ellipse(hx, top + 62, 14, 10, fill="pink", stroke="ink", width=4)
    teeth = rect(hx - 9, top + 72, 18, 12, 2, fill="white", width=3)
    paws = ellipse(hx - 44, top + 110, 16, 12, fill="#d8a77c", width=4) + ellipse(hx + 44, top + 110, 16, 12,
                                                                              fill="#d8a77c", width=4)
    extra = ""
    if egg:
        extra = ellipse(hx + 40, top + 96, 22, 28, fill="#fff6e0", stroke="ink", width=4)
    if face == "dizzy":
        extra = "".join(rounded_star(hx - 40 + 40 * i, top - 6 - 10 * (i % 2), 12, 5, fill="yellow", width=3)
                        for i in range(3))
    clip = (f'<clipPath id="above{int(rise * 100)}{face}{int(egg)}"><rect x="0" y="0" width="{MOLE_FRAME}" '
            f'height="{num(hy)}"/></clipPath>')
    return (f"<defs>{clip}</defs>"
            + f'<g clip-path="url(#above{int(rise * 100)}{face}{int(egg)})">' + body + eyes + nose + teeth + paws
            + extra + "</g>")


# Sheet frames: 1 empty hole (idle), 2-5 rising (coming), 6-7 taking the
# egg, 8-9 hit.
MOLE_FRAMES = [None, (0.25, "happy", False), (0.5, "happy", False), (0.75, "happy", False), (1, "happy", False),
               (1, "happy", True), (0.8, "happy", True), (1, "dizzy", False), (0.7, "dizzy", False)]


def mole_sheet():
    frames = ""
    for i, look in enumerate(MOLE_FRAMES):
        if look is None:
            continue
        frames += group(mole_body(*look), f"translate({i * MOLE_FRAME},0)")
    return document(MOLE_FRAME * len(MOLE_FRAMES), MOLE_FRAME, frames)


def mole_table():
    table = {"width": MOLE_FRAME * len(MOLE_FRAMES), "height": MOLE_FRAME,
             "frames": [{"x": i * MOLE_FRAME, "y": 0, "width": MOLE_FRAME, "height": MOLE_FRAME}
                        for i in range(len(MOLE_FRAMES))]}
    return json.dumps(table, indent=1) + "\n"


def egg(s=60):
    return document(s, s, ellipse(s / 2, s / 2 + 2, s * 0.34, s * 0.44, fill="#fff6e0", width=4)
                    + ellipse(s / 2 - 6, s / 2 - 8, 4, 7, fill="white", stroke=None, opacity=0.8))


# ------------------------------------------------------------ the pictures of the popup


def thumbnails():
    hockey = (rect(0, 20, 120, 80, 10, fill="#e9f7ff", width=5) + path("M60,20 L60,100", stroke="#7ec8f0", width=4)
              + circle(28, 60, 16, fill="red", width=4) + circle(92, 60, 16, fill="blue", width=4)
              + circle(66, 48, 9, fill="#2b2b2b", width=3))
    slicing = (group(apple(), "translate(0,10) scale(0.5)") + group(pear(), "translate(50,30) scale(0.5)")
               + path("M4,108 L116,8", stroke="white", width=8))
    moles = (ellipse(60, 96, 50, 16, fill="#4a2f1b", width=4)
             + group(mole_body(1), f"translate({60 - HOLE_IN_FRAME[0] * 0.55},{96 - HOLE_IN_FRAME[1] * 0.55}) "
                                   "scale(0.55)"))
    return [("zendra_arcade1_1", "sky", hockey), ("zendra_arcade1_2", "orange", slicing),
            ("zendra_arcade1_3", "leaf", moles)]


def images():
    rows = [(f"{HOCKEY}table.png", 1332, 960, table()),
            (f"{HOCKEY}computerpusher.png", 140, 140, pusher("red")),
            (f"{HOCKEY}userpusher.png", 140, 140, pusher("blue")),
            (f"{HOCKEY}puck.png", 80, 80, puck())]
    rows += [(f"{SLICE}{name}.png", 150, 150, fruit_picture(draw)) for name, draw in SLICE_PIECES.items()]
    rows += [(f"{SLICE}dojo.png", 1332, 960, dojo())]
    rows += [(f"{MOLES}meadow.png", 1332, 960, meadow()),
             (f"{MOLES}mole.png", MOLE_FRAME * len(MOLE_FRAMES), MOLE_FRAME, mole_sheet()),
             (f"{MOLES}egg.png", 60, 60, egg())]
    rows += [(f"{POPUP}{scene}.png", 210, 210, popup_picture(colour, art)) for scene, colour, art in thumbnails()]
    return rows


TABLES = {f"{MOLES}mole.json": mole_table}

# ------------------------------------------------------------ the sounds


def shoot(b):
    return b.mix([b.tone(900, 0.06, "square", 0.35, 0.03),
                  b.noise(0.06, 0.4, ["highpass", "2000", "fade", "q", "0.001", "0.06", "0.05"])])


def losegame(b):
    return b.sequence([("E4", 1), ("C4", 1), ("A3", 2)], 0.12, "triangle", 0.5)


def throw(b):
    return b.noise(0.3, 0.5, ["bandpass", "800", "600h", "fade", "q", "0.1", "0.3", "0.15"])


def slash(f0, f1):
    return lambda b: b.mix([b.sweep(f0, f1, 0.14, "sine", 0.25),
                            b.noise(0.14, 0.5, ["bandpass", str(f0 * 2), "1500h", "fade", "q", "0.01", "0.14",
                                                "0.1"])])


def boom(b):
    return b.mix([b.sweep(120, 40, 0.6, "sine", 0.9),
                  b.noise(0.6, 0.6, ["lowpass", "900", "fade", "q", "0.005", "0.6", "0.5"])])


def levelup(b):
    return b.sequence([("C5", 1), ("E5", 1), ("G5", 1), ("C6", 2)], 0.08, "pluck", 0.5)


def bonk(b):
    return b.mix([b.sweep(500, 180, 0.15, "sine", 0.7), b.tone(260, 0.12, "triangle", 0.3, 0.08)])


def takeegg(b):
    return b.sequence([("G4", 1), ("A4", 1), ("G4", 1), ("E4", 2)], 0.09, "square", 0.2)


def gameover(b):
    return b.sequence([("G4", 1), ("F4", 1), ("E4", 1), ("D4", 1), ("C4", 3)], 0.14, "triangle", 0.5)


SOUNDS = {
    f"{HOCKEY}sound/whistle.mp3": whistle,
    f"{HOCKEY}sound/shoot.mp3": shoot,
    f"{HOCKEY}sound/goal.mp3": goal,
    f"{HOCKEY}sound/losegame.mp3": losegame,
    f"{SLICE}sound/throw.mp3": throw,
    f"{SLICE}sound/slash1.mp3": slash(700, 300),
    f"{SLICE}sound/slash2.mp3": slash(900, 400),
    f"{SLICE}sound/slash3.mp3": slash(600, 250),
    f"{SLICE}sound/bomb.mp3": boom,
    f"{MOLES}sound/levelup.mp3": levelup,
    f"{MOLES}sound/hit.mp3": bonk,
    f"{MOLES}sound/takeegg.mp3": takeegg,
    f"{MOLES}sound/gameover.mp3": gameover,
}


def main(argv):
    texts = {asset: make() for asset, make in TABLES.items()}
    texts.update({asset: json.dumps(description, indent=1) + "\n" for asset, description in EMITTERS.items()})
    return run_generator("make_arcade", argv, ART, ASSETS, images(), texts=texts, sounds=SOUNDS)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
