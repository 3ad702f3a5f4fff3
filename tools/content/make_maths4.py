#!/usr/bin/env python3
"""Draws the counting games of the numbers room into tools/art/ and assets/.

Usage: python3 tools/content/make_maths4.py [--list]

The ladybird and the fish to count (skeleton, atlas and page each, with
"idle" and "finish"), the blue and the yellow bird of the balance (with
"idle", its three variants, "landing", "wings" and "finish"), the beam
with its pans and the meadow with the balance's post, the domino piece,
its dot pictures 1 to 6 and the mark of a place of the chain, the number pictures 1 to 9, the column of the
dragging game, the meadow of the boards, the confetti burst of a won round
("books/common/confetti.json") and each game's own picture for the popup
and the rooms. --list prints the asset paths without drawing.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_skeletons as sk  # noqa: E402
import scenery  # noqa: E402
from artlib import (PALETTE, circle, document, ellipse, group, path, popup_picture, rect, run_generator,  # noqa: E402
                    shade, text)
from make_maths import speech_icon  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "tools", "art")
ASSETS = os.path.join(ROOT, "assets")
FOLDER = "books/zendra/maths4"
POPUP = "resource/mainmenu/popupbuttons/"
CONFETTI = "books/common/confetti.json"
NUMBER_COLOURS = ["red", "blue", "leaf", "orange", "pink", "blue", "red", "leaf", "orange"]


# ---------------------------------------------------------------- creatures

def ladybird_body():
    return (ellipse(70, 60, 62, 52, fill="red") + path("M70,10 L70,112", width=5)
            + "".join(circle(x, y, 10, fill="ink", stroke=None) for x, y in ((44, 44), (96, 44), (40, 80), (100, 80))))


def ladybird_head():
    return (circle(30, 26, 24, fill="ink") + circle(22, 20, 6, fill="white", stroke=None)
            + circle(38, 20, 6, fill="white", stroke=None))


def fish_body():
    return (ellipse(64, 50, 58, 40, fill="orange") + path("M100,50 L136,20 L136,80 Z", fill="orange")
            + circle(34, 42, 9, fill="white") + circle(32, 42, 4, fill="ink", stroke=None)
            + path("M60,30 Q70,50 60,70", stroke=shade(PALETTE["orange"], 0.7), width=4))


def fin():
    return ellipse(24, 16, 20, 12, fill=shade(PALETTE["orange"], 1.15))


def creature(name):
    if name == "ladybird":
        parts = {"body": (140, 120, ladybird_body()), "head": (60, 52, ladybird_head())}
        bones = [{"name": "root"}, {"name": "body", "parent": "root", "y": 60},
                 {"name": "head", "parent": "body", "y": 54}]
        slots = [("head", "head", "head", {"y": 10}), ("body", "body", "body", {})]
    else:
        parts = {"body": (140, 100, fish_body()), "fin": (48, 32, fin())}
        bones = [{"name": "root"}, {"name": "body", "parent": "root", "y": 50},
                 {"name": "fin", "parent": "body", "x": 10, "y": -10}]
        slots = [("body", "body", "body", {}), ("fin", "fin", "fin", {})]
    return parts, bones, slots


BIRDS = {"bluebird": "#4a9be0", "yellowbird": "#f4c531"}


def bird_parts(feathers):
    body = (ellipse(60, 46, 54, 40, fill=feathers) + path("M8,40 L-4,20 L18,30 Z", fill=feathers, width=4)
            + ellipse(66, 58, 30, 20, fill="white", stroke=None, opacity=0.6))
    head = (circle(30, 30, 26, fill=feathers) + circle(36, 24, 6, fill="ink", stroke=None)
            + path("M52,28 L70,34 L52,40 Z", fill="orange", width=3))
    wing = ellipse(30, 18, 28, 16, fill=shade(feathers, 0.8))
    return {"body": (120, 92, body), "head": (74, 60, head), "wing": (60, 36, wing)}


def bird(feathers):
    parts = bird_parts(feathers)
    bones = [{"name": "root"}, {"name": "body", "parent": "root", "y": 40},
             {"name": "head", "parent": "body", "x": 34, "y": 34}, {"name": "wing", "parent": "body", "x": -6, "y": 6}]
    slots = [("body", "body", "body", {}), ("head", "head", "head", {}), ("wing", "wing", "wing", {})]
    return parts, bones, slots


def bird_animations():
    anim = sk.anim
    flap = {"rotate": [(0, 0), (0.1, 50), (0.2, 0)]}
    return {
        "idle": anim(body={"rotate": [(0, 0), (1.0, 2), (2.0, 0)]}),
        "idle1": anim(head={"rotate": [(0, 0), (0.3, 18), (0.6, 0)]}),
        "idle2": anim(wing={"rotate": [(0, 0), (0.15, 30), (0.3, 0), (0.45, 30), (0.6, 0)]}),
        "idle3": anim(root=sk.hop(20, 0, 0.4)),
        "landing": anim(body={"rotate": [(0, -10), (1.2, -10), (1.4, 0)]}),
        "wings": anim(wing=flap),
        "finish": anim(root=sk.hop(40, 0, 0.5), head={"rotate": [(0, 0), (0.25, -20), (0.5, 0)]}),
    }


def creature_animations(name):
    turn = "head" if name == "ladybird" else "fin"
    return {
        "idle": sk.anim(body={"rotate": [(0, 0), (0.8, 4), (1.6, -4), (2.4, 0)]},
                        **{turn: {"rotate": [(0, 0), (0.6, 12), (1.2, 0)]}}),
        "finish": sk.anim(root=sk.hop(60, 0, 0.6), body={"rotate": [(0, 0), (0.3, 20), (0.6, 0)]}),
    }


def skeletons():
    jobs, texts = [], {}
    for name in ("ladybird", "fish"):
        j, t = sk.skeleton_files(FOLDER, name, *creature(name), creature_animations(name))
        jobs += j
        texts.update(t)
    for name, feathers in BIRDS.items():
        j, t = sk.skeleton_files(FOLDER, name, *bird(feathers), bird_animations())
        jobs += j
        texts.update(t)
    return jobs, texts


# ---------------------------------------------------------------- pictures

def number_card(n, size=150):
    colour = NUMBER_COLOURS[(n - 1) % len(NUMBER_COLOURS)]
    return document(size, size, circle(size / 2, size / 2, size / 2 - 6, fill="white", width=6)
                    + text(size / 2, size / 2 + 36, str(n), 104, fill=colour))


def column(w=220, h=560):
    return document(w, h, rect(6, 6, w - 12, h - 12, 30, fill="white", width=6, opacity=0.85)
                    + circle(w / 2, h - 80, 58, fill="cream", width=5))


def meadow(w=1332, h=960):
    defs, back = scenery._sky(w, h, "#bfe9fb", "#f4fbe8")
    clouds = scenery._cloud(220, 110, 0.9) + scenery._cloud(1100, 100, 1.1)
    hills = scenery._hills(w, h, 520, [PALETTE["green"], PALETTE["leaf"]])
    return document(w, h, back + clouds + hills, defs)


def beam(w=800, h=140):
    """The beam and its two pans, centred on the pivot."""
    cx, cy = w / 2, h / 2
    bar = rect(20, cy - 10, w - 40, 20, 10, fill="brown", width=5)
    pans = "".join(path(f"M{cx + dx - 90},{cy + 40} L{cx + dx},{cy} L{cx + dx + 90},{cy + 40}", width=4)
                   + path(f"M{cx + dx - 100},{cy + 40} Q{cx + dx},{cy + 80} {cx + dx + 100},{cy + 40} Z",
                          fill="gold", width=5) for dx in (-330, 330))
    return document(w, h, pans + bar + circle(cx, cy, 16, fill="gold", width=5))


def stand_meadow(w=1332, h=960):
    """The meadow with the balance's post under the pivot and two branches for the birds."""
    defs, back = scenery._sky(w, h, "#bfe9fb", "#f4fbe8")
    hills = scenery._hills(w, h, 560, [PALETTE["green"], PALETTE["leaf"]])
    # The pivot (y 270) and the branches (y 764) stay inside a 16:9 screen.
    post = rect(646, 270, 40, 400, 12, fill="brown", width=5) + rect(546, 650, 240, 44, 20, fill="brown", width=5)
    branches = "".join(rect(x - 90, 764, 180, 26, 12, fill=shade(PALETTE["brown"], 1.2), width=5) for x in (300, 550))
    return document(w, h, back + scenery._cloud(1100, 300, 0.8) + hills + post + branches, defs)


DOT_SPOTS = {1: [(0, 0)], 2: [(-1, -1), (1, 1)], 3: [(-1, -1), (0, 0), (1, 1)],
             4: [(-1, -1), (1, -1), (-1, 1), (1, 1)], 5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)],
             6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)]}


def dots(n, size=90):
    return "".join(circle(size / 2 + 28 * dx, size / 2 + 28 * dy, 11, fill="ink", stroke=None) for dx, dy in DOT_SPOTS[n])


def domino_base(w=240, h=120):
    return (rect(6, 6, w - 12, h - 12, 18, fill="white", width=6) + path(f"M{w / 2},18 L{w / 2},{h - 18}", width=5)
            + circle(w / 2, h / 2, 6, fill="gold", width=3))


def thumbnails():
    bugs = (group(ladybird_body(), "translate(0,4) scale(0.42)") + group(ladybird_body(), "translate(60,4) scale(0.42)")
            + group(ladybird_body(), "translate(30,52) scale(0.42)")
            + circle(100, 100, 20, fill="white", width=4) + text(100, 113, "3", 36, fill="red"))
    columns = "".join(rect(4 + 40 * i, 10, 34, 100, 10, fill="white", width=4)
                      + "".join(group(fish_body(), f"translate({8 + 40 * i},{18 + 22 * k}) scale(0.18)")
                                for k in range(i + 1)) for i in range(3))
    parts = bird_parts(BIRDS["bluebird"])
    small = parts["body"][2] + group(parts["head"][2], "translate(60,-20)")
    balance = (rect(56, 30, 8, 80, 3, fill="brown", width=3) + rect(0, 26, 120, 8, 4, fill="brown", width=3)
               + group(small, "translate(0,0) scale(0.3)") + group(small, "translate(84,0) scale(0.3)")
               + rect(30, 104, 60, 12, 5, fill="brown", width=3))
    chain = "".join(group(domino_base() + group(dots(a), "translate(15,15)") + group(dots(b), "translate(135,15)"),
                          f"translate({x},{y}) scale(0.45)") for x, y, a, b in ((0, 10, 1, 3), (12, 70, 3, 5)))
    return [("zendra_maths4_4", "red", chain), ("zendra_maths4_1", "yellow", bugs), ("zendra_maths4_2", "blue", columns),
            ("zendra_maths4_3", "leaf", balance)]


def confetti():
    """A short burst of coloured paper falling from the point it pops at."""
    return {
        "configName": "confetti", "emitterType": 0, "maxParticles": 60, "duration": 0.4,
        "particleLifespan": 1.4, "particleLifespanVariance": 0.4, "angle": 90, "angleVariance": 70,
        "speed": 420, "speedVariance": 150, "sourcePositionx": 0, "sourcePositiony": 0,
        "sourcePositionVariancex": 20, "sourcePositionVariancey": 20, "gravityx": 0, "gravityy": -700,
        "radialAcceleration": 0, "radialAccelVariance": 0, "tangentialAcceleration": 0,
        "tangentialAccelVariance": 0, "maxRadius": 0, "maxRadiusVariance": 0, "minRadius": 0,
        "minRadiusVariance": 0, "rotatePerSecond": 0, "rotatePerSecondVariance": 0,
        "startParticleSize": 26, "startParticleSizeVariance": 10, "finishParticleSize": 18,
        "FinishParticleSizeVariance": 6, "rotationStart": 0, "rotationStartVariance": 180, "rotationEnd": 360,
        "rotationEndVariance": 180,
        "startColorRed": 1, "startColorGreen": 0.4, "startColorBlue": 0.5, "startColorAlpha": 1,
        "startColorVarianceRed": 0.5, "startColorVarianceGreen": 0.6, "startColorVarianceBlue": 0.5,
        "startColorVarianceAlpha": 0, "finishColorRed": 0.4, "finishColorGreen": 0.6, "finishColorBlue": 1,
        "finishColorAlpha": 0, "finishColorVarianceRed": 0.4, "finishColorVarianceGreen": 0.4,
        "finishColorVarianceBlue": 0.3, "finishColorVarianceAlpha": 0, "blendFuncSource": 770,
        "blendFuncDestination": 771, "textureFileName": "resource/particles/particle.png",
    }


def images():
    rows = []
    for n in range(1, 10):
        rows.append((f"{FOLDER}/number{n}.png", 150, 150, number_card(n)))
    rows.append((f"{FOLDER}/column.png", 220, 560, column()))
    rows.append((f"{FOLDER}/meadow.png", 1332, 960, meadow()))
    rows.append((f"{FOLDER}/beam.png", 800, 140, beam()))
    rows.append((f"{FOLDER}/domino.png", 240, 120, document(240, 120, domino_base())))
    rows.append((f"{FOLDER}/dominoplace.png", 210, 114, document(210, 114, rect(6, 6, 198, 102, 18, fill="white",
                                                                                 width=4, opacity=0.45))))
    for n in DOT_SPOTS:
        rows.append((f"{FOLDER}/dots{n}.png", 90, 90, document(90, 90, dots(n))))
    rows.append((f"{FOLDER}/scalemeadow.png", 1332, 960, stand_meadow()))
    rows.append((f"{FOLDER}/speechpaused.png", 110, 110, speech_icon(False)))
    rows.append((f"{FOLDER}/speechplaying.png", 110, 110, speech_icon(True)))
    rows += [(f"{POPUP}{scene}.png", 210, 210, popup_picture(colour, art)) for scene, colour, art in thumbnails()]
    return rows


def main(argv):
    rows = images()
    jobs, texts = skeletons()
    texts[CONFETTI] = json.dumps(confetti(), indent=1) + "\n"
    return run_generator("make_maths4", argv, ART, ASSETS, rows, jobs, texts)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
