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
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_skeletons as sk  # noqa: E402
import scenery  # noqa: E402
from artlib import (PALETTE, circle, document, group, list_rows, path, rect, render_all, render_rows,  # noqa: E402
                    round_button_base, text, write_text)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "tools", "art")
ASSETS = os.path.join(ROOT, "assets")
ADDITION = "books/zendra/additionimages"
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


def skeleton_files(folder, name, parts, bones, slots, animations):
    placed, width, height = sk.pack(parts)
    page = f"{name}.png"
    jobs = [(f"{folder}/{name}.svg", sk.page_svg(parts, placed, width, height), f"{folder}/{page}", width, height)]
    texts = {f"{folder}/{name}.atlas": sk.atlas_text(page, parts, placed, width, height),
             f"{folder}/{name}.json": sk.skeleton_json(parts, bones, slots, animations)}
    return jobs, texts


def skeletons():
    jobs, texts = [], {}
    for name in ("kitten", "puppy"):
        j, t = skeleton_files(ADDITION, name, *sk.character(name), figure_animations())
        jobs += j
        texts.update(t)
    return jobs, texts


def meadow(w=1332, h=960):
    """A sunny meadow: the figures stand on the grass, a plus sign between
    the two groups, the spot for the sum on a cream board above them."""
    defs, sky = scenery._sky(w, h, "#8fd3f4", "#eaf8ff")
    clouds = scenery._cloud(200, 120, 0.9) + scenery._cloud(1150, 150, 1.1)
    hills = scenery._hills(w, h, 640, [PALETTE["green"], PALETTE["leaf"]])
    plus = rect(640, 495, 52, 16, 6, fill="white") + rect(658, 477, 16, 52, 6, fill="white")
    board = rect(w / 2 - 90, 145, 180, 150, 36, fill="cream", width=6)
    equals = rect(w / 2 - 40, 95, 80, 14, 6, fill="white") + rect(w / 2 - 40, 115, 80, 14, 6, fill="white")
    shelf = rect(90, 740, w - 180, 190, 40, fill="sand", width=6, opacity=0.85)
    flowers = "".join(scenery._flower(60 + i * 200, 705, ["red", "yellow", "purple", "pink"][i % 4], 0.8)
                      for i in range(7))
    return document(w, h, sky + clouds + hills + flowers + plus + equals + board + shelf, defs)


# ------------------------------------------------------------ pictures


def thumbnail(colour, art, size=210):
    return document(size, size, round_button_base(size, colour) + group(art, f"translate({size * 0.2},{size * 0.17})"
                                                                        f" scale({size * 0.6 / 120})"))


def addition_picture():
    def head(x, y, fur):
        return (circle(x, y, 17, fill=fur) + circle(x - 6, y - 3, 3, fill="ink", stroke=None)
                + circle(x + 6, y - 3, 3, fill="ink", stroke=None)
                + path(f"M{x - 14},{y - 10} L{x - 12},{y - 26} L{x - 2},{y - 15}", fill=fur, width=3)
                + path(f"M{x + 14},{y - 10} L{x + 12},{y - 26} L{x + 2},{y - 15}", fill=fur, width=3))
    return (head(14, 40, PALETTE["pink"]) + head(48, 40, PALETTE["pink"]) + text(72, 48, "+", 30)
            + head(100, 40, PALETTE["skydeep"]) + rect(34, 72, 52, 44, 12, fill="cream", width=4)
            + text(60, 106, "3", 32, fill="orange"))


def images():
    rows = [(f"{ADDITION}/meadow.png", 1332, 960, meadow())]
    rows += [(f"{POPUP}{scene}.png", 210, 210, thumbnail(colour, art))
             for scene, colour, art in [("zendra_maths2_1", "blue", addition_picture())]]
    return rows


def main(argv):
    rows = images()
    jobs, texts = skeletons()
    if "--list" in argv:
        list_rows(rows)
        for _svg, _text, asset, _w, _h in jobs:
            print(asset)
        print("\n".join(texts))
        return 0
    done = render_rows(rows, ART, ASSETS)
    render_all(jobs, ART, ASSETS)
    for asset, content in texts.items():
        write_text(os.path.join(ASSETS, asset), content)
    print(f"make_maths2: {len(done)} images, {len(jobs)} skeletons")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
