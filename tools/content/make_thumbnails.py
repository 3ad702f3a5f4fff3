#!/usr/bin/env python3
"""Draws each game's own picture for the game-choice popup and the rooms.

Usage: python3 tools/content/make_thumbnails.py [--list]

Every scene of the bundled book (assets/books/zendra/scenes.xml) that holds
an item of type "game" gets resource/mainmenu/popupbuttons/<scene id>.png,
210 x 210: a card in its family's colour framing a view of the game made
from the game's own files, as its scene names them (its background, its
drawing in its solution's colours, its cards, tiles, doors, balloons...).
Games of modules without a recipe here are drawn by their own family's
generator, which writes the same path.
The SVG source of each picture is kept in tools/art beside the others; it
names the game's images by their path below assets/, and is rendered from a
copy in the checkout's root, since the renderer reads only images below the
folder of the file it draws.
"""

import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from concurrent.futures import ThreadPoolExecutor

from artlib import c, circle, document, num, path, rect, shade, text, write_text

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(ROOT, "assets")
ART = os.path.join(ROOT, "tools", "art")
BOOK_FILE = os.path.join(ASSETS, "books", "zendra", "scenes.xml")
BOOK = "books/zendra/"
OUT = "resource/mainmenu/popupbuttons/"
SIZE = 210
INNER = (14, 14, 182, 182)   # x, y, w, h of the picture inside the frame

# The drawings' solution colours, by palette index (from 1), as the
# colouring games' palettes list them.
DRAWING_COLOURS = ["#ed1b2f", "#f7941d", "#fbdf06", "#6cbe45", "#11a0db", "#8e6bbf", "#f49ac1", "#a86b3c"]

# The frame's colour by the family of the game module.
FAMILY_COLOURS = {"paintandcolor": "gold", "language": "orange", "maths": "blue", "memory": "purple",
                  "arcade": "red", "sortandclassify": "leaf", "direction": "leaf"}


def image(href, x, y, w, h, fit="xMidYMid meet"):
    return (f'<image href="{href}" x="{num(x)}" y="{num(y)}" width="{num(w)}" height="{num(h)}" '
            f'preserveAspectRatio="{fit}"/>')


def png_size(asset):
    """Width and height of a PNG below assets/ (from its header)."""
    with open(os.path.join(ASSETS, asset), "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"make_thumbnails: {asset} is not a PNG")
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def crop(href, size, region, x, y, w, h):
    """The region (rx, ry, rw, rh) of an image of `size`, fitted into x, y, w, h."""
    rx, ry, rw, rh = region
    return (f'<svg x="{num(x)}" y="{num(y)}" width="{num(w)}" height="{num(h)}" '
            f'viewBox="{num(rx)} {num(ry)} {num(rw)} {num(rh)}" preserveAspectRatio="xMidYMid meet">'
            + image(href, 0, 0, size[0], size[1], "none") + "</svg>")


class Game:
    """One game scene of the book and the files its scene names."""

    def __init__(self, scene):
        self.id = scene.get("id")
        self.item = next(i for i in scene.iter("item") if i.get("type") == "game")
        self.module = self.item.get("gamemodule", "")
        self.background = None
        for i in scene.iter("item"):
            if i.get("type") == "image":
                self.background = book_path(i.get("path"), (i.findtext("file") or i.text or "").strip())
                break

    def files(self, tag):
        """The assets named by the game item's elements of a tag, in order."""
        found = []
        for e in self.item.iter(tag):
            t = (e.text or "").strip() or e.get("image", "")
            if t and t not in found:
                found.append(t)
        return [asset_of(f) for f in found]


def book_path(folder, name):
    """An image item's file: below its `@path`, or the book's folder."""
    return (folder or BOOK) + name if name else None


def asset_of(name):
    """A file named in a game item: below the book folder, or shared ones."""
    return name if os.path.exists(os.path.join(ASSETS, name)) else BOOK + name


def href(asset):
    if not os.path.exists(os.path.join(ASSETS, asset)):
        sys.exit(f"make_thumbnails: the game's picture {asset} does not exist")
    return "assets/" + asset


# ---------------------------------------------------------------- views


def drawing_view(drawing_json):
    """A drawing in its solution's colours, from its shape records."""
    with open(os.path.join(ASSETS, drawing_json), encoding="utf-8") as f:
        shapes = json.load(f)
    points, body = [], ""
    for shape in shapes:
        head, segments = shape[0], shape[1:]
        d = ""
        for seg in segments:
            if "line" in seg:
                x1, y1, x2, y2 = seg["line"]
                d += (f"M{num(x1)},{num(y1)} " if not d else "") + f"L{num(x2)},{num(y2)} "
                points += [(x1, y1), (x2, y2)]
            elif "bezier" in seg:
                x1, y1, cx1, cy1, cx2, cy2, x2, y2 = seg["bezier"]
                d += (f"M{num(x1)},{num(y1)} " if not d else "") + \
                    f"C{num(cx1)},{num(cy1)} {num(cx2)},{num(cy2)} {num(x2)},{num(y2)} "
                points += [(x1, y1), (x2, y2), (cx1, cy1), (cx2, cy2)]
        colour = DRAWING_COLOURS[(int(head.get("colorId", 1)) - 1) % len(DRAWING_COLOURS)]
        body += path(d + "Z", fill=colour, width=8)
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return body, (min(xs) - 10, min(ys) - 10, max(xs) - min(xs) + 20, max(ys) - min(ys) + 20)


def fitted(body, box, x, y, w, h):
    bx, by, bw, bh = box
    return (f'<svg x="{num(x)}" y="{num(y)}" width="{num(w)}" height="{num(h)}" '
            f'viewBox="{num(bx)} {num(by)} {num(bw)} {num(bh)}" preserveAspectRatio="xMidYMid meet">{body}</svg>')


def palette_dots(colours, y=172):
    step = 150 / max(1, len(colours) - 1)
    return "".join(circle(30 + i * step, y, 11, fill=col, width=3) for i, col in enumerate(colours))


def colouring(game):
    drawings = [d.get("id") for d in game.item.iter("drawing")]
    folder = next((d.get("path") for d in game.item.iter("drawings")), "paintandcolor/drawings/")
    body, box = drawing_view(BOOK + folder + drawings[0] + ".json")
    return fitted(body, box, 24, 18, 162, 140) + palette_dots(DRAWING_COLOURS[:5])


def atlas_regions(atlas):
    """name -> (x, y, w, h) of a skeleton's atlas, and the page's size."""
    regions, name, page = {}, None, None
    with open(os.path.join(ASSETS, atlas), encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f]
    for line in lines:
        s = line.strip()
        if not s:
            continue
        if ":" not in s:
            name = s
            if name.endswith(".png"):
                page = name
            continue
        key, value = [p.strip() for p in s.split(":", 1)]
        if key in ("xy", "size") and name and name != page:
            regions.setdefault(name, [0, 0, 0, 0])
            a, b = [float(v) for v in value.split(",")]
            if key == "xy":
                regions[name][0:2] = [a, b]
            else:
                regions[name][2:4] = [a, b]
    return regions


def largest_region(folder, skeleton):
    base = with_slash(folder) + os.path.splitext(skeleton)[0]
    regions = atlas_regions(base + ".atlas")
    name = max(regions, key=lambda n: regions[n][2] * regions[n][3])
    return base + ".png", regions[name]


def with_slash(folder):
    return folder if folder.endswith("/") else folder + "/"


def colouring_characters(game):
    """The first character's head beside the first item to paint, whole."""
    items = [i for i in game.item.iter("item") if i.get("type") == "spineobject"]
    characters = list(game.item.iter("character"))
    view = ""
    if characters:
        page, region = largest_region(characters[0].get("path"), characters[0].get("skeletonfile"))
        view += crop(href(page), png_size(page), region, 20, 60, 110, 110)
    if items:
        # Each scene paints in another colour, so that the pictures differ.
        number = int(game.id.rsplit("_", 1)[-1]) if game.id.rsplit("_", 1)[-1].isdigit() else 0
        view += painted_item(items[0], (96, 18, 96, 120), DRAWING_COLOURS[(4 + 2 * number) % 5])
    return view + palette_dots(DRAWING_COLOURS[:5], 180)


def painted_item(item, box, colour):
    """A skeletal item as painted: its "fill" part in a colour under its
    "line" part; its whole atlas page when it has no such parts."""
    base = with_slash(item.get("path")) + os.path.splitext(item.get("skeletonfile"))[0]
    page = base + ".png"
    regions = atlas_regions(base + ".atlas")
    x, y, w, h = box
    if "fill" not in regions or "line" not in regions:
        return image(href(page), x, y, w, h)
    size = png_size(page)
    mask = f'<mask id="paint">{crop(href(page), size, regions["fill"], x, y, w, h)}</mask>'
    return (f"<defs>{mask}</defs>"
            + f'<rect x="{num(x)}" y="{num(y)}" width="{num(w)}" height="{num(h)}" fill="{colour}" mask="url(#paint)"/>'
            + crop(href(page), size, regions["line"], x, y, w, h))


def trace(game):
    mask = game.files("mask")[0]
    hand = game.files("mark")[0]
    return (crop(href(mask), png_size(mask), (336, 150, 660, 660), 14, 14, 182, 182)
            + image(href(hand), 120, 110, 70, 70))


def letter_tiles(tile, labels, w, h, y=92):
    gap = 6
    total = len(labels) * w + (len(labels) - 1) * gap
    x0 = SIZE / 2 - total / 2
    out = ""
    for i, label in enumerate(labels):
        x = x0 + i * (w + gap)
        out += image(href(tile), x, y, w, h, "none")
        if label:
            out += text(x + w / 2, y + h * 0.68, label, h * 0.52, fill="ink", stroke=None)
    return out


def complete_word(game):
    return letter_tiles(game.files("blankspace")[0], ["S", "U", ""], 50, 64, 70) + \
        text(105, 180, "SUN", 30, fill="white")


def syllables(game):
    tile = game.files("buttonsbg")[0]
    blank = game.files("blankspace")[0]
    return (letter_tiles(blank, ["BA", "NA", ""], 52, 36, 52)
            + letter_tiles(tile, ["NA"], 80, 44, 122))


def count_syllables(game):
    blank = game.files("blankspace")[0]
    return text(105, 78, "BA·NA·NA", 30, fill="white") + letter_tiles(blank, ["3"], 70, 70, 100)


def memory(game):
    front, back = game.files("cardfront")[0], game.files("cardback")[0]
    pictures = game.files("item")
    out = ""
    for k, (x, y) in enumerate([(30, 24), (110, 24), (30, 112), (110, 112)]):
        if k in (0, 3):
            out += image(href(front), x, y, 70, 86, "none") + image(href(pictures[k // 3]), x + 8, y + 16, 54, 54)
        else:
            out += image(href(back), x, y, 70, 86, "none")
    return out


def memorize(game):
    spot = game.files("reference")[0]
    pictures = game.files("item")
    out = ""
    for k, (x, y) in enumerate([(24, 30), (110, 30), (24, 112), (110, 112)]):
        out += image(href(spot), x, y, 76, 76)
        if k < 3:
            out += image(href(pictures[k]), x + 10, y + 10, 56, 56)
    return out


def basket(game):
    back, front = game.files("back")[0], game.files("front")[0]
    ball = game.files("ball")[0]
    return (image(href(back), 90, 40, 110, 90) + image(href(ball), 108, 30, 60, 60)
            + image(href(front), 90, 40, 110, 90) + image(href(ball), 24, 120, 56, 56)
            + path("M60,118 Q80,40 130,50", stroke="white", width=5))


def fill_the_gaps(game):
    base = game.files("base")[0]
    pieces = game.files("item")
    return (image(href(base), 14, 14, 182, 150) + image(href(pieces[0]), 22, 140, 56, 56)
            + image(href(pieces[1]), 78, 140, 56, 56) + image(href(pieces[2]), 134, 140, 56, 56))


def maze_board(cells, walls=None):
    out = ""
    for r in range(3):
        for col in range(3):
            cell = cells[(r + col) % len(cells)]
            out += image(href(cell), 30 + col * 50, 24 + r * 50, 50, 50, "none")
    if walls:
        out += image(href(walls), 77, 24, 8, 100, "none")
    return out


def arrow_maze(game):
    cells = game.files("cell")
    walls = (game.files("wallv") or [None])[0]
    character = game.files("character")[0]
    goal = game.files("object")[0]
    arrows = game.files("item")
    return (maze_board(cells, walls) + image(href(character), 30, 24, 50, 50)
            + image(href(goal), 130, 124, 50, 50) + image(href(arrows[2]), 24, 150, 50, 50)
            + image(href(arrows[3]), 80, 150, 50, 50))


def example_maze(game):
    cells = game.files("cell")
    paw = game.files("referenceobject")[0]
    arrows = game.files("item")
    return (maze_board(cells) + image(href(paw), 34, 28, 42, 42) + image(href(paw), 84, 28, 42, 42)
            + image(href(paw), 134, 78, 42, 42) + image(href(arrows[2]), 24, 150, 50, 50)
            + image(href(arrows[3]), 80, 150, 50, 50))


def choose_door(game):
    doors = game.files("door")
    treasure = game.files("hiddenobject")[0]
    return (image(href(doors[0]), 16, 50, 60, 90) + image(href(doors[1]), 75, 50, 60, 90)
            + image(href(doors[2]), 134, 50, 60, 90) + image(href(treasure), 80, 128, 50, 50)
            + text(105, 44, "2+1", 26, fill="white"))


def jigsaw(game):
    pieces = game.files("item")
    return (image(href(pieces[1]), 22, 40, 90, 90) + image(href(pieces[0]), 98, 40, 90, 90)
            + text(67, 94, "2+3", 24, fill="white") + text(143, 94, "5", 28, fill="white")
            + image(href(pieces[3]), 60, 120, 80, 70))


def flying(game):
    balloons = game.files("item")
    out = ""
    for k, (x, y, label) in enumerate([(18, 60, "3"), (74, 20, "1+2"), (130, 74, "4")]):
        out += image(href(balloons[k]), x, y, 64, 96) + text(x + 32, y + 44, label, 20, fill="white")
    return out


RECIPES = {
    "paintandcolor.colourasreference": colouring,
    "paintandcolor.colourasreferenceminimum": colouring,
    "paintandcolor.colourasreferencewithsound": colouring,
    "paintandcolor.colourfree": colouring,
    "paintandcolor.colourasreferencewithsoundspines": colouring_characters,
    "paintandcolor.trace": trace,
    "language.completeword": complete_word,
    "language.createwordfromsyllables": syllables,
    "language.dragnumbersyllables": count_syllables,
    "memory.memory": memory,
    "memory.memorizepositions": memorize,
    "arcade.simplebasket": basket,
    "sortandclassify.fillthegaps": fill_the_gaps,
    "direction.colormazewitharrows": arrow_maze,
    "direction.mazewitharrows": arrow_maze,
    "direction.mazewithexample": example_maze,
    "maths.choosedoor": choose_door,
    "maths.chooseoperationjigsaw": jigsaw,
    "maths.tapflyingoperation": flying,
}


def thumbnail(game):
    """The SVG text of a game's picture: the frame, its background, its view."""
    recipe = RECIPES[game.module]
    colour = c(FAMILY_COLOURS.get(game.module.split(".")[0], "blue"))
    x, y, w, h = INNER
    defs = f'<clipPath id="inner"><rect x="{x}" y="{y}" width="{w}" height="{h}" rx="22"/></clipPath>'
    backdrop = image(href(game.background), x, y, w, h, "xMidYMid slice") if game.background else ""
    body = (rect(3, 3, 204, 204, 32, fill=colour, width=6)
            + f'<g clip-path="url(#inner)">{rect(x, y, w, h, 0, fill="white", stroke=None)}'
            + backdrop + recipe(game) + "</g>"
            + rect(x, y, w, h, 22, fill=None, stroke=shade(colour, 0.7), width=4))
    return document(SIZE, SIZE, body, defs)


def games():
    """The book's game scenes whose module has a recipe here; a game of
    another module is drawn by its own family's generator."""
    book = ET.parse(BOOK_FILE).getroot()
    found = []
    for scene in book.iter("scene"):
        if any(i.get("type") == "game" for i in scene.iter("item")):
            game = Game(scene)
            if game.module in RECIPES:
                found.append(game)
    return found


def render_from_root(asset, svg, size):
    """Renders an SVG that shows images below assets/ from a copy in the
    checkout's root (the renderer reads images below its file's folder
    only); the source is kept in tools/art with paths relative to it."""
    kept = os.path.join(ART, os.path.splitext(asset)[0] + ".svg")
    os.makedirs(os.path.dirname(kept), exist_ok=True)
    depth = os.path.relpath(ROOT, os.path.dirname(kept))
    write_text(kept, svg.replace('href="assets/', f'href="{depth}/assets/'))
    out = os.path.join(ASSETS, asset)
    fd, source = tempfile.mkstemp(prefix=".picture_", suffix=".svg", dir=ROOT)
    try:
        with os.fdopen(fd, "w", encoding="utf-8") as f:
            f.write(svg)
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-f", "png", "-o", out + ".tmp", source],
                       check=True)
        os.replace(out + ".tmp", out)
    finally:
        os.remove(source)
    return asset


def main(argv):
    rows = [(OUT + g.id + ".png", g) for g in games()]
    if "--list" in argv:
        print("\n".join(asset for asset, _ in rows))
        return 0
    jobs = [(asset, thumbnail(g)) for asset, g in rows]
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        done = list(pool.map(lambda job: render_from_root(job[0], job[1], SIZE), jobs))
    print(f"make_thumbnails: {len(done)} game pictures")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
