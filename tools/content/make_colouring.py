#!/usr/bin/env python3
"""Content of the colouring and tracing games of the bundled book.

Usage: python3 tools/content/make_colouring.py [--list] [--book] [--scripts]

  (no option)  draws every asset: the vector drawings (JSON outlines with
               their line-art PNGs), the palette buttons, the note of the
               listening games, the backgrounds, the tracing masks and hint
               hand, and the skeletal characters and paintable items;
  --list       prints the asset paths (relative to assets/) without drawing;
  --book       writes the scenes of these games to tools/content/book/colouring.xml
               (merged into the book file with /tmp/book_merge.py);
  --scripts    writes the scripted runs of tests/scenarios/colouring/ that
               play the scenes right from the same geometry.

A drawing is a list of areas, each an outline of straight and cubic Bezier
segments with the palette index that solves it. The same outlines give the
JSON file the games import and the line art that lies above the areas, so
the two always match: the PNG is centred on the bounds the importer computes
(Bezier segments flattened with five inner points), which is where the games
centre the areas. Fixed details (eyes, whiskers) live in the line art only,
so every shape of a file is a colourable area.
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib import (PALETTE, blob, circle, document, ellipse, path, polygon, rect,  # noqa: E402
                    render_all, rounded_star, shade, write_text)
import make_skeletons as skel  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "tools", "art")
ASSETS = os.path.join(ROOT, "assets")
BOOK_FRAGMENT = os.path.join(ROOT, "tools", "content", "book", "colouring.xml")
SCRIPTS = os.path.join(ROOT, "tests", "scenarios", "colouring")

BOOK = "books/zendra/"
HOME = "paintandcolor/"            # below the book folder
DRAWINGS = HOME + "drawings/"
PALETTE_DIR = HOME + "palette/"
TRACE_DIR = HOME + "trace/"
CHARACTERS = HOME + "characters/"
ITEMS = HOME + "items/"
NOTE = "con_audio/note.png"        # the listening games read it from here

INK = PALETTE["ink"]
LINE = 8            # line-art outline width in drawing units
MARGIN = 8          # room around the bounds for the outline
SUBDIVISIONS = 5    # inner points per Bezier segment, as the games import them

# ---------------------------------------------------------------- palette

# Palette index (from 1) -> (name, colour). Drawings name their solutions by
# colour name; every colouring palette lists these in this order.
COLOURS = [("red", "#ed1b2f"), ("orange", "#f7941d"), ("yellow", "#fbdf06"), ("green", "#6cbe45"),
           ("blue", "#11a0db"), ("purple", "#8e6bbf"), ("pink", "#f49ac1"), ("brown", "#a86b3c")]
COLOUR_INDEX = {name: i + 1 for i, (name, _) in enumerate(COLOURS)}
HEX = dict(COLOURS)
LISTEN_COLOURS = ["red", "yellow", "green", "blue", "purple"]   # the listening games' smaller palette
TRACE_COLOURS = ["red", "yellow", "green", "blue"]

# ---------------------------------------------------------------- outlines

K = 0.5523  # control distance of a quarter circle


def n2(v):
    return round(v + 0.0, 2)


def outline(*cmds):
    """Segments from path commands: ("M", x, y), ("L", x, y), ("C", c1x, c1y, c2x, c2y, x, y), ("Z",)."""
    segs, start, cur = [], None, None
    for cmd in cmds:
        op = cmd[0]
        if op == "M":
            start = cur = (cmd[1], cmd[2])
        elif op == "L":
            segs.append(("L", cur[0], cur[1], cmd[1], cmd[2]))
            cur = (cmd[1], cmd[2])
        elif op == "C":
            segs.append(("C", cur[0], cur[1]) + tuple(cmd[1:7]))
            cur = (cmd[5], cmd[6])
        elif op == "Z" and cur != start:
            segs.append(("L", cur[0], cur[1], start[0], start[1]))
            cur = start
    return segs


def ellipse_outline(cx, cy, rx, ry):
    kx, ky = rx * K, ry * K
    return outline(("M", cx + rx, cy),
                   ("C", cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry),
                   ("C", cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy),
                   ("C", cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry),
                   ("C", cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy))


def circle_outline(cx, cy, r):
    return ellipse_outline(cx, cy, r, r)


def poly_outline(points):
    return outline(("M",) + tuple(points[0]), *[("L",) + tuple(p) for p in points[1:]], ("Z",))


def rrect_outline(x, y, w, h, r):
    k = r * (1 - K)
    return outline(("M", x + r, y), ("L", x + w - r, y), ("C", x + w - k, y, x + w, y + k, x + w, y + r),
                   ("L", x + w, y + h - r), ("C", x + w, y + h - k, x + w - k, y + h, x + w - r, y + h),
                   ("L", x + r, y + h), ("C", x + k, y + h, x, y + h - k, x, y + h - r),
                   ("L", x, y + r), ("C", x, y + k, x + k, y, x + r, y), ("Z",))


def star_outline(cx, cy, outer, inner, n=5):
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = math.radians(-90 + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly_outline(pts)


def leaf_outline(x1, y1, x2, y2, bulge):
    """A leaf or petal from (x1, y1) to (x2, y2), bulging by `bulge` on both sides."""
    dx, dy = x2 - x1, y2 - y1
    length = math.hypot(dx, dy)
    nx, ny = -dy / length * bulge, dx / length * bulge
    a = (x1 + dx * 0.25, y1 + dy * 0.25)
    b = (x1 + dx * 0.75, y1 + dy * 0.75)
    return outline(("M", x1, y1), ("C", a[0] + nx, a[1] + ny, b[0] + nx, b[1] + ny, x2, y2),
                   ("C", b[0] - nx, b[1] - ny, a[0] - nx, a[1] - ny, x1, y1))


def flatten(seg):
    """The points a segment adds, as the importer flattens it (start point first)."""
    if seg[0] == "L":
        return [(seg[1], seg[2]), (seg[3], seg[4])]
    x0, y0, c1x, c1y, c2x, c2y, x3, y3 = seg[1:]
    pts = [(x0, y0)]
    for i in range(1, SUBDIVISIONS + 1):
        t = i / (SUBDIVISIONS + 1)
        u = 1 - t
        pts.append((u ** 3 * x0 + 3 * u * u * t * c1x + 3 * u * t * t * c2x + t ** 3 * x3,
                    u ** 3 * y0 + 3 * u * u * t * c1y + 3 * u * t * t * c2y + t ** 3 * y3))
    pts.append((x3, y3))
    return pts


def polygon_points(segs):
    pts = []
    for seg in segs:
        p = flatten(seg)
        pts += p if not pts else p[1:]
    if len(pts) > 1 and pts[-1] == pts[0]:
        pts.pop()
    return pts


def svg_d(segs):
    d, cur = [], None
    for seg in segs:
        if cur != (seg[1], seg[2]):
            d.append(f"M{n2(seg[1])},{n2(seg[2])}")
        if seg[0] == "L":
            d.append(f"L{n2(seg[3])},{n2(seg[4])}")
            cur = (seg[3], seg[4])
        else:
            d.append("C" + ",".join(str(n2(v)) for v in seg[3:9]))
            cur = (seg[7], seg[8])
    return " ".join(d) + " Z"

# ---------------------------------------------------------------- drawings


class Area:
    def __init__(self, name, colour, segs):
        self.name, self.colour, self.segs = name, colour, segs


class Drawing:
    """Areas bottom to top, and details drawn in the line art above them."""

    def __init__(self, name, areas, details="", scale=1.05):
        for a in areas:
            a.segs = [(seg[0],) + tuple(v * scale for v in seg[1:]) for seg in a.segs]
        self.name, self.areas = name, areas
        self.details = f'<g transform="scale({scale})">{details}</g>' if details else ""
        pts = [p for a in areas for p in polygon_points(a.segs)]
        self.x_min = min(p[0] for p in pts)
        self.x_max = max(p[0] for p in pts)
        self.y_min = min(p[1] for p in pts)
        self.y_max = max(p[1] for p in pts)
        self.cx = (self.x_min + self.x_max) / 2
        self.cy = (self.y_min + self.y_max) / 2
        self.width = math.ceil(self.x_max - self.x_min + 2 * MARGIN)
        self.height = math.ceil(self.y_max - self.y_min + 2 * MARGIN)

    def json_text(self):
        shapes = []
        for a in self.areas:
            entries = [{"name": a.name, "fill": [255, 255, 255], "colorId": COLOUR_INDEX[a.colour]}]
            for seg in a.segs:
                key = "line" if seg[0] == "L" else "bezier"
                entries.append({key: [n2(v) for v in seg[1:]]})
            shapes.append(entries)
        return "[\n" + ",\n".join(json.dumps(s, separators=(",", ":")) for s in shapes) + "\n]\n"

    def line_art(self, filled=False):
        """The outlines (and, for previews, the solved fills) over a transparent ground."""
        x0, y0 = self.cx - self.width / 2, self.cy - self.height / 2
        body, defs = "", ""
        for i, a in enumerate(self.areas):
            fill = f'fill="{HEX[a.colour]}"' if filled else 'fill="none"'
            later = "".join(f'<path d="{svg_d(b.segs)}" fill="black"/>' for b in self.areas[i + 1:])
            mask = ""
            if later and not filled:
                # Outline parts that a later area covers are hidden, as the area itself is.
                defs += (f'<mask id="hide{i}" maskUnits="userSpaceOnUse" x="{n2(x0)}" y="{n2(y0)}" '
                         f'width="{self.width}" height="{self.height}"><rect x="{n2(x0)}" y="{n2(y0)}" '
                         f'width="{self.width}" height="{self.height}" fill="white"/>{later}</mask>\n')
                mask = f' mask="url(#hide{i})"'
            body += (f'<path d="{svg_d(a.segs)}" {fill} stroke="{INK}" stroke-width="{LINE}" '
                     f'stroke-linejoin="round" stroke-linecap="round"{mask}/>\n')
        body += self.details
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" height="{self.height}" '
                f'viewBox="{n2(x0)} {n2(y0)} {self.width} {self.height}">\n'
                + (f"<defs>\n{defs}</defs>\n" if defs else "") + f"{body}\n</svg>\n")

    def tap_point(self, index, avoid=()):
        """A point well inside area `index` that no later area covers, in drawing units."""
        own = polygon_points(self.areas[index].segs)
        later = [polygon_points(a.segs) for a in self.areas[index + 1:]]
        best, best_d = None, -1.0
        xs = [p[0] for p in own]
        ys = [p[1] for p in own]
        step = 4
        y = min(ys)
        while y <= max(ys):
            x = min(xs)
            while x <= max(xs):
                if inside(own, x, y) and not any(inside(p, x, y) for p in later) \
                        and not any(abs(x - ax) < aw / 2 and abs(y - ay) < ah / 2 for ax, ay, aw, ah in avoid):
                    d = min([edge_distance(own, x, y)] + [edge_distance(p, x, y) for p in later])
                    if d > best_d:
                        best, best_d = (x, y), d
                x += step
            y += step
        return best

    def centre_of(self, index):
        pts = polygon_points(self.areas[index].segs)
        return ((min(p[0] for p in pts) + max(p[0] for p in pts)) / 2,
                (min(p[1] for p in pts) + max(p[1] for p in pts)) / 2)


def inside(poly, x, y):
    hit = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def edge_distance(poly, x, y):
    best = float("inf")
    for i in range(len(poly)):
        (ax, ay), (bx, by) = poly[i], poly[(i + 1) % len(poly)]
        dx, dy = bx - ax, by - ay
        t = 0 if dx == dy == 0 else max(0, min(1, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(x - ax - t * dx, y - ay - t * dy))
    return best


def eye(x, y, r=14):
    return (circle(x, y, r, fill="white", width=5) + circle(x + r * 0.2, y + r * 0.15, r * 0.55, fill="ink",
                                                            stroke=None)
            + circle(x + r * 0.4, y - r * 0.2, r * 0.2, fill="white", stroke=None))


def smile(x, y, w, width=6):
    return path(f"M{n2(x - w / 2)},{n2(y)} Q{n2(x)},{n2(y + w * 0.45)} {n2(x + w / 2)},{n2(y)}", width=width)


def apple():
    body = outline(("M", 300, 190), ("C", 360, 140, 470, 160, 480, 280), ("C", 490, 400, 400, 500, 330, 480),
                   ("C", 310, 474, 290, 474, 270, 480), ("C", 200, 500, 110, 400, 120, 280),
                   ("C", 130, 160, 240, 140, 300, 190), ("Z",))
    return Drawing("apple", [
        Area("stem", "brown", poly_outline([(288, 190), (280, 100), (306, 96), (314, 190)])),
        Area("leaf", "green", leaf_outline(312, 130, 420, 90, 34)),
        Area("apple", "red", body),
    ], details=ellipse(205, 265, 22, 40, fill="white", stroke=None, opacity=0.6))


def house():
    return Drawing("house", [
        Area("chimney", "brown", poly_outline([(380, 120), (430, 120), (430, 240), (380, 240)])),
        Area("roof", "red", poly_outline([(80, 280), (300, 90), (520, 280)])),
        Area("wall", "yellow", poly_outline([(120, 280), (480, 280), (480, 540), (120, 540)])),
        Area("door", "brown", rrect_outline(255, 380, 90, 160, 20)),
        Area("window left", "blue", rrect_outline(150, 320, 80, 80, 10)),
        Area("window right", "blue", rrect_outline(370, 320, 80, 80, 10)),
    ], details=path("M190,320 L190,400 M150,360 L230,360 M410,320 L410,400 M370,360 L450,360", width=6)
        + circle(325, 465, 7, fill="ink", stroke=None))


def boat():
    return Drawing("boat", [
        Area("sea", "blue", outline(("M", 60, 470), ("C", 120, 440, 160, 440, 220, 470),
                                    ("C", 280, 500, 320, 500, 380, 470), ("C", 440, 440, 480, 440, 540, 470),
                                    ("L", 540, 560), ("L", 60, 560), ("Z",))),
        Area("hull", "red", poly_outline([(110, 380), (490, 380), (430, 480), (170, 480)])),
        Area("mast", "brown", poly_outline([(292, 110), (308, 110), (308, 380), (292, 380)])),
        Area("big sail", "yellow", poly_outline([(290, 130), (290, 350), (130, 350)])),
        Area("small sail", "orange", poly_outline([(310, 160), (310, 350), (450, 350)])),
        Area("flag", "green", poly_outline([(308, 110), (380, 130), (308, 150)])),
    ], details=circle(200, 430, 14, fill="white", width=5) + circle(300, 430, 14, fill="white", width=5)
        + circle(400, 430, 14, fill="white", width=5))


def fish():
    body = outline(("M", 120, 300), ("C", 170, 180, 380, 170, 450, 300), ("C", 380, 430, 170, 420, 120, 300),
                   ("Z",))
    return Drawing("fish", [
        Area("tail", "yellow", poly_outline([(430, 300), (540, 210), (520, 300), (540, 390)])),
        Area("top fin", "red", outline(("M", 220, 215), ("C", 250, 140, 330, 140, 360, 215), ("Z",))),
        Area("bottom fin", "red", outline(("M", 250, 390), ("C", 270, 440, 320, 450, 340, 385), ("Z",))),
        Area("body", "orange", body),
        Area("stripe", "blue", outline(("M", 300, 212), ("C", 325, 260, 325, 340, 300, 388),
                                       ("L", 340, 380), ("C", 362, 330, 362, 270, 340, 220), ("Z",))),
    ], details=eye(190, 280, 18) + smile(165, 330, 40))


def cat():
    return Drawing("cat", [
        Area("left ear", "orange", poly_outline([(150, 250), (170, 90), (280, 190)])),
        Area("right ear", "orange", poly_outline([(450, 250), (430, 90), (320, 190)])),
        Area("left ear inside", "pink", poly_outline([(180, 220), (188, 135), (245, 188)])),
        Area("right ear inside", "pink", poly_outline([(420, 220), (412, 135), (355, 188)])),
        Area("head", "orange", ellipse_outline(300, 320, 190, 160)),
        Area("nose", "pink", poly_outline([(280, 340), (320, 340), (300, 365)])),
    ], details=eye(225, 290, 20) + eye(375, 290, 20) + smile(280, 375, 40) + smile(320, 375, 40)
        + path("M200,350 L110,335 M200,370 L110,385 M400,350 L490,335 M400,370 L490,385", width=5))


def flower():
    petals = []
    for i in range(5):
        a = math.radians(-90 + i * 72)
        petals.append(Area(f"petal {i + 1}", "pink",
                           circle_outline(300 + 95 * math.cos(a), 230 + 95 * math.sin(a), 62)))
    return Drawing("flower", [
        Area("stem", "green", poly_outline([(290, 300), (310, 300), (312, 560), (288, 560)])),
        Area("leaf", "green", leaf_outline(305, 480, 430, 400, 40)),
    ] + petals + [Area("centre", "yellow", circle_outline(300, 230, 55))],
        details=eye(280, 222, 10) + eye(320, 222, 10) + smile(300, 248, 30, 5))


def butterfly():
    return Drawing("butterfly", [
        Area("top left wing", "purple", outline(("M", 290, 270), ("C", 230, 130, 90, 110, 100, 210),
                                                ("C", 105, 290, 200, 320, 290, 300), ("Z",))),
        Area("top right wing", "purple", outline(("M", 310, 270), ("C", 370, 130, 510, 110, 500, 210),
                                                 ("C", 495, 290, 400, 320, 310, 300), ("Z",))),
        Area("bottom left wing", "pink", outline(("M", 290, 310), ("C", 200, 320, 130, 380, 170, 440),
                                                 ("C", 210, 490, 280, 420, 292, 340), ("Z",))),
        Area("bottom right wing", "pink", outline(("M", 310, 310), ("C", 400, 320, 470, 380, 430, 440),
                                                  ("C", 390, 490, 320, 420, 308, 340), ("Z",))),
        Area("body", "brown", ellipse_outline(300, 320, 22, 110)),
        Area("head", "brown", circle_outline(300, 195, 30)),
    ], details=path("M290,170 Q270,110 240,100 M310,170 Q330,110 360,100", width=6)
        + circle(240, 100, 9, fill="ink", stroke=None) + circle(360, 100, 9, fill="ink", stroke=None)
        + eye(290, 192, 7) + eye(310, 192, 7))


def dragon():
    body = outline(("M", 200, 300), ("C", 200, 200, 400, 200, 400, 330), ("C", 400, 470, 330, 520, 300, 520),
                   ("C", 270, 520, 200, 470, 200, 300), ("Z",))
    return Drawing("dragon", [
        Area("tail", "blue", outline(("M", 380, 430), ("C", 470, 480, 520, 430, 530, 360), ("L", 560, 350),
                                     ("L", 540, 400), ("C", 520, 500, 440, 540, 360, 480), ("Z",))),
        Area("wing", "green", poly_outline([(360, 290), (500, 190), (470, 290), (520, 300), (390, 350)])),
        Area("body", "blue", body),
        Area("belly", "yellow", ellipse_outline(300, 410, 60, 85)),
        Area("horn", "orange", poly_outline([(240, 120), (225, 50), (275, 105)])),
        Area("head", "blue", ellipse_outline(300, 175, 110, 85)),
    ], details=eye(260, 165, 20) + eye(340, 165, 20) + smile(300, 210, 60)
        + circle(275, 230, 4, fill="ink", stroke=None) + circle(325, 230, 4, fill="ink", stroke=None))


def car():
    return Drawing("car", [
        Area("cabin", "yellow", outline(("M", 190, 300), ("L", 240, 200), ("L", 380, 200), ("L", 440, 300),
                                        ("Z",))),
        Area("body", "red", rrect_outline(90, 290, 440, 130, 40)),
        Area("window", "blue", poly_outline([(245, 285), (270, 225), (350, 225), (385, 285)])),
        Area("light", "yellow", circle_outline(500, 335, 20)),
        Area("back wheel", "purple", circle_outline(190, 420, 55)),
        Area("front wheel", "purple", circle_outline(430, 420, 55)),
    ], details=circle(190, 420, 16, fill="white", width=5) + circle(430, 420, 16, fill="white", width=5)
        + path("M310,300 L310,410", width=5))


def fruit_bowl():
    return Drawing("fruitbowl", [
        Area("pear", "green", outline(("M", 400, 140), ("C", 430, 140, 440, 200, 450, 230),
                                      ("C", 510, 270, 500, 380, 420, 380), ("C", 340, 380, 330, 270, 380, 230),
                                      ("C", 385, 200, 380, 140, 400, 140), ("Z",))),
        Area("orange", "orange", circle_outline(300, 290, 80)),
        Area("apple", "red", circle_outline(190, 310, 70)),
        Area("banana", "yellow", outline(("M", 120, 250), ("C", 170, 330, 330, 330, 390, 235),
                                         ("C", 330, 285, 190, 290, 120, 250), ("Z",))),
        Area("bowl", "blue", outline(("M", 90, 350), ("L", 510, 350), ("C", 500, 480, 420, 530, 300, 530),
                                     ("C", 180, 530, 100, 480, 90, 350), ("Z",))),
    ], details=path("M190,240 L185,215", width=6) + path("M400,140 L404,115", width=6)
        + eye(260, 450, 14) + eye(340, 450, 14) + smile(300, 480, 50))


def rocket():
    return Drawing("rocket", [
        Area("flame", "orange", outline(("M", 255, 470), ("C", 250, 540, 290, 580, 300, 600),
                                        ("C", 310, 580, 350, 540, 345, 470), ("Z",))),
        Area("left fin", "red", poly_outline([(240, 360), (180, 470), (250, 470)])),
        Area("right fin", "red", poly_outline([(360, 360), (420, 470), (350, 470)])),
        Area("body", "blue", outline(("M", 300, 100), ("C", 380, 170, 370, 380, 350, 480), ("L", 250, 480),
                                     ("C", 230, 380, 220, 170, 300, 100), ("Z",))),
        Area("nose", "red", outline(("M", 300, 100), ("C", 330, 125, 345, 150, 353, 180), ("L", 247, 180),
                                    ("C", 255, 150, 270, 125, 300, 100), ("Z",))),
        Area("window", "yellow", circle_outline(300, 290, 42)),
    ], details=circle(300, 290, 24, fill="white", stroke=None, opacity=0.5)
        + rounded_star(130, 160, 26, 11, fill="yellow", width=4) + rounded_star(470, 240, 20, 9, fill="yellow",
                                                                              width=4))


def tree():
    return Drawing("tree", [
        Area("trunk", "brown", poly_outline([(265, 330), (335, 330), (350, 560), (250, 560)])),
        Area("crown", "green", outline(("M", 300, 90), ("C", 400, 80, 470, 160, 450, 240),
                                       ("C", 500, 310, 430, 400, 340, 380), ("C", 300, 410, 240, 410, 220, 380),
                                       ("C", 120, 400, 90, 300, 150, 240), ("C", 130, 150, 210, 80, 300, 90),
                                       ("Z",))),
        Area("apple 1", "red", circle_outline(220, 240, 28)),
        Area("apple 2", "red", circle_outline(370, 200, 28)),
        Area("apple 3", "red", circle_outline(320, 320, 28)),
    ], details=path("M300,480 Q320,460 300,440", width=5))


def snail():
    return Drawing("snail", [
        Area("body", "green", outline(("M", 100, 470), ("C", 100, 420, 130, 400, 160, 380), ("L", 170, 250),
                                      ("C", 175, 210, 240, 210, 240, 250), ("L", 240, 420), ("L", 500, 420),
                                      ("C", 530, 420, 540, 470, 500, 470), ("Z",))),
        Area("shell", "orange", circle_outline(360, 320, 120)),
        Area("spiral", "yellow", circle_outline(360, 320, 55)),
    ], details=path("M185,230 L165,170 M225,230 L240,170", width=6) + circle(165, 165, 9, fill="ink", stroke=None)
        + circle(240, 165, 9, fill="ink", stroke=None) + eye(190, 280, 12) + eye(222, 280, 12)
        + smile(206, 320, 30, 5))


def balloons():
    return Drawing("balloons", [
        Area("left balloon", "red", ellipse_outline(170, 220, 90, 110)),
        Area("right balloon", "yellow", ellipse_outline(430, 220, 90, 110)),
        Area("middle balloon", "blue", ellipse_outline(300, 180, 95, 115)),
        Area("bow", "green", poly_outline([(235, 480), (300, 500), (365, 480), (365, 545), (300, 525),
                                           (235, 545)])),
    ], details=path("M170,330 Q200,420 300,500 M430,330 Q400,420 300,500 M300,295 L300,500", width=5)
        + ellipse(130, 180, 16, 30, fill="white", stroke=None, opacity=0.6)
        + ellipse(265, 140, 16, 30, fill="white", stroke=None, opacity=0.6)
        + ellipse(470, 180, 16, 30, fill="white", stroke=None, opacity=0.6))


DRAWING_LIST = [apple(), house(), boat(), fish(), cat(), flower(), butterfly(), dragon(), car(), fruit_bowl(),
                rocket(), tree(), snail(), balloons()]
DRAWING = {d.name: d for d in DRAWING_LIST}

# ---------------------------------------------------------------- small images


def palette_button(selected):
    """A ring around the colour disc; the disc (radius 47) is drawn by the game beneath it."""
    size = 124
    c0 = size / 2
    hole = 44
    ring = 58 if selected else 54
    colour = PALETTE["gold"] if selected else "#ffffff"
    d = (f"M{c0 + 1 - ring},{c0 - 2} a{ring},{ring} 0 1,0 {2 * ring},0 a{ring},{ring} 0 1,0 {-2 * ring},0 Z "
         f"M{c0 + 1 - hole},{c0 - 2} a{hole},{hole} 0 1,1 {2 * hole},0 a{hole},{hole} 0 1,1 {-2 * hole},0 Z")
    body = (f'<path d="{d}" fill="{colour}" fill-rule="evenodd" stroke="{INK}" stroke-width="5"/>'
            + ellipse(c0 - 18, c0 - 26, 12, 7, fill="white", stroke=None, opacity=0.7))
    if selected:
        body += rounded_star(size - 20, 20, 17, 7, fill="white", width=4)
    return document(size, size, body)


def note_image():
    return document(60, 40, rect(2, 2, 56, 36, 12, fill="white", width=3)
                    + ellipse(24, 28, 8, 6, fill="ink", stroke=None)
                    + ellipse(40, 24, 8, 6, fill="ink", stroke=None)
                    + path("M31,28 L31,8 L47,5 L47,24", width=3))


def hand_mark(w=96, h=110):
    """A pointing hand whose fingertip is the image's top-left corner."""
    hand = (path("M6,4 L20,12 L40,40 Q52,34 60,44 Q70,40 76,50 Q86,48 90,60 L92,86 Q90,104 70,106 "
                 "L48,106 Q34,104 28,92 L14,60 Q12,50 22,52 L30,60 L4,8 Z", fill="white", width=4)
            + circle(8, 8, 6, fill="yellow", width=3))
    return document(w, h, hand)


def background(card=True, ref=True, trace=False):
    """A cream sheet with soft paint dots; optionally the drawing's card and the reference frame."""
    w, h = 1500, 960
    ox = (w - 1332) / 2
    body = rect(0, 0, w, h, 0, fill="cream", stroke=None)
    dots = [(80, 80, "pink"), (1420, 120, "sky"), (60, 880, "yellow"), (1440, 860, "green"), (760, 40, "sky"),
            (720, 930, "pink"), (30, 480, "green"), (1470, 480, "yellow")]
    for i, (x, y, colour) in enumerate(dots):
        body += blob(x, y, 34, bumps=6, depth=0.16, phase=i * 0.9, fill=colour, stroke=None, opacity=0.45)
    if card:
        body += rect(ox + 200 + 6, 118 + 8, 660, CARD_HEIGHT, 36, fill="shadow", stroke=None, opacity=0.12)
        body += rect(ox + 200, 118, 660, CARD_HEIGHT, 36, fill="white", stroke="sand", width=6)
    if ref:
        body += rect(ox + 895, 118, 250, 250, 28, fill="white", stroke="sand", width=6)
        body += rounded_star(ox + 905, 126, 24, 10, fill="yellow", width=4)
    if trace:
        body += rect(ox + 200, 118, 880, 684, 40, fill="white", stroke="sand", width=6)
    return document(w, h, body)

# ---------------------------------------------------------------- tracing


class Trace:
    """Strokes (polylines through their corners) with their colours, and the picture around them."""

    def __init__(self, name, strokes, decoration="", colour_mode=False, reset_mode=False, spacing=30):
        self.name, self.strokes, self.decoration = name, strokes, decoration
        self.colour_mode, self.reset_mode, self.spacing = colour_mode, reset_mode, spacing

    def dots(self, stroke):
        """Dot centres every `spacing` units along a stroke's corners."""
        pts = stroke[1]
        out = [pts[0]]
        carry = 0.0
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            length = math.hypot(bx - ax, by - ay)
            t = self.spacing - carry
            while t <= length + 1e-9:
                out.append((ax + (bx - ax) * t / length, ay + (by - ay) * t / length))
                t += self.spacing
            carry = length - (t - self.spacing)
        return [(round(x, 1), round(y, 1)) for x, y in out]

    def mask(self):
        """The guide: the picture, dashed lines along the strokes and a green start dot on each."""
        body = self.decoration
        for _colour, pts in self.strokes:
            d = "M" + " L".join(f"{n2(x)},{n2(y)}" for x, y in pts)
            body += (f'<path d="{d}" fill="none" stroke="{PALETTE["grey"]}" stroke-width="14" '
                     'stroke-dasharray="2 26" stroke-linecap="round" stroke-linejoin="round" opacity="0.9"/>')
        for _colour, pts in self.strokes:
            body += circle(pts[0][0], pts[0][1], 12, fill="leaf", width=4)
        return document(1332, 960, body)


def arc(cx, cy, r, a0, a1, steps):
    return [(round(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)), 1),
             round(cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps)), 1)) for i in range(steps + 1)]


def sun_trace():
    rays = []
    for i in range(4):
        a = math.radians(-135 + i * 90)
        rays.append((HEX["orange"], [(round(640 + 190 * math.cos(a), 1), round(460 + 190 * math.sin(a), 1)),
                                     (round(640 + 290 * math.cos(a), 1), round(460 + 290 * math.sin(a), 1))]))
    deco = (circle(640, 460, 122, fill="#fff3a6", stroke=None) + eye(590, 430, 18) + eye(690, 430, 18)
            + smile(640, 500, 90))
    return Trace("sun", [(HEX["yellow"], arc(640, 460, 150, -90, 250, 24))] + rays, deco)


def house_trace():
    deco = (rect(600, 600, 80, 150, 14, fill="#f3e2c8", stroke=None) + rect(470, 520, 70, 70, 8, fill="#dff1fb",
                                                                          stroke=None)
            + rect(740, 520, 70, 70, 8, fill="#dff1fb", stroke=None))
    return Trace("house", [
        (HEX["blue"], [(420, 460), (420, 750), (860, 750), (860, 460)]),
        (HEX["red"], [(380, 480), (640, 240), (900, 480)]),
        (HEX["brown"], [(580, 750), (580, 590), (700, 590), (700, 750)]),
    ], deco)


def fish_trace():
    top = [(round(320 + 300 * (1 - math.cos(math.radians(a))), 1), round(440 - 150 * math.sin(math.radians(a)), 1))
           for a in range(0, 181, 15)]
    bottom = [(x, round(880 - y, 1)) for x, y in top]
    deco = eye(400, 420, 20) + smile(370, 480, 40) + circle(940, 300, 20, fill="#dff1fb", width=4) \
        + circle(980, 230, 14, fill="#dff1fb", width=4)
    return Trace("fish", [
        (HEX["blue"], top),
        (HEX["green"], bottom),
        (HEX["red"], [(920, 440), (1020, 330), (1020, 550), (930, 450)]),
    ], deco, colour_mode=True)


def rainbow_trace():
    deco = (blob(390, 735, 58, bumps=6, depth=0.15, fill="white", width=5)
            + blob(890, 735, 58, bumps=6, depth=0.15, phase=1, fill="white", width=5))
    return Trace("rainbow", [
        (HEX["red"], arc(640, 660, 320, 180, 360, 18)),
        (HEX["yellow"], arc(640, 660, 240, 180, 360, 14)),
        (HEX["blue"], arc(640, 660, 160, 180, 360, 10)),
    ], deco, colour_mode=True, reset_mode=True)


TRACES = [sun_trace(), house_trace(), fish_trace(), rainbow_trace()]

# ---------------------------------------------------------------- skeletons

# Reactions the colouring games ask the characters for, beside the shared set.


def character_animations(name):
    a = skel.character_animations(name)
    a["finish"] = skel.anim(hip=skel.hop(70, 0.0, 0.5), armL={"rotate": [(0, 0), (0.25, -150), (0.8, 0)]},
                            armR={"rotate": [(0, 0), (0.25, 150), (0.8, 0)]},
                            head={"rotate": [(0, 0), (0.3, -8), (0.8, 0)]})
    a["wrong"] = skel.anim(head={"rotate": [(0, 0), (0.15, 12), (0.3, -12), (0.45, 12), (0.6, -12), (0.8, 0)]},
                           armL={"rotate": [(0, 0), (0.3, 20), (0.8, 0)]},
                           armR={"rotate": [(0, 0), (0.3, -20), (0.8, 0)]})
    a["color"] = skel.anim(armR={"rotate": [(0, 0), (0.2, 120), (0.4, 90), (0.6, 120), (0.8, 0)]},
                           head={"rotate": [(0, 0), (0.3, 6), (0.8, 0)]})
    a["paint"] = skel.anim(armR={"rotate": [(0, 0), (0.15, 60), (0.3, 30), (0.45, 60), (0.6, 0)]},
                           body={"scale": [(0, 1, 1), (0.3, 1.04, 0.97), (0.6, 1, 1)]})
    return a


def item_parts(kind):
    """Paintable item: a white silhouette (tinted by its slot colour), its outline above, a string below."""
    if kind == "balloon":
        w, h = 170, 210
        fill = ellipse(w / 2, h / 2 - 6, w / 2 - 6, h / 2 - 12, fill="white", stroke=None) + \
            polygon([(w / 2 - 12, h - 6), (w / 2 + 12, h - 6), (w / 2, h - 22)], fill="white", stroke=None)
        line = ellipse(w / 2, h / 2 - 6, w / 2 - 6, h / 2 - 12, fill=None, width=6) + \
            polygon([(w / 2 - 12, h - 6), (w / 2 + 12, h - 6), (w / 2, h - 22)], fill=None, width=5) + \
            ellipse(w * 0.32, h * 0.3, 14, 26, fill="white", stroke=None, opacity=0.6)
    elif kind == "fish":
        w, h = 220, 150
        shape = "M20,75 Q70,10 150,40 L205,12 L192,75 L205,138 L150,110 Q70,140 20,75 Z"
        fill = path(shape, fill="white", stroke=None)
        line = path(shape, fill=None, width=6) + eye(62, 66, 12) + smile(48, 92, 22, 4)
    elif kind == "star":
        w, h = 200, 200
        fill = rounded_star(w / 2, h / 2 + 6, 92, 40, fill="white", stroke=None)
        line = rounded_star(w / 2, h / 2 + 6, 92, 40, fill=None, width=6) + eye(82, 100, 10) + eye(118, 100, 10) \
            + smile(100, 122, 26, 4)
    else:  # kite
        w, h = 170, 220
        pts = [(w / 2, 8), (w - 8, h * 0.42), (w / 2, h - 8), (8, h * 0.42)]
        fill = polygon(pts, fill="white", stroke=None)
        line = polygon(pts, fill=None, width=6) + path(f"M{w / 2},8 L{w / 2},{h - 8} M8,{h * 0.42} L{w - 8},{h * 0.42}",
                                                      width=4)
    parts = {"fill": (w, h, fill), "line": (w, h, line)}
    if kind in ("balloon", "kite"):
        parts["string"] = (24, 140, path("M6,4 Q30,40 10,80 Q-6,110 14,136", width=4, stroke="ink"))
    return parts, (w, h)


def paintable_item(kind):
    """The bone "paint" is the slot the listening game colours; the picture's centre lies 16 units
    left of and 120 units above the root, where the game puts the touch area's centre."""
    parts, (w, h) = item_parts(kind)
    bones = [{"name": "root"}, {"name": "centre", "parent": "root", "x": -16, "y": 120},
             {"name": "body", "parent": "centre"}]
    slots = [("string", "root", "string", {"x": -8, "y": 70})] if "string" in parts else []
    slots += [("paint", "body", "fill", {}), ("outline", "body", "line", {})]
    anims = {
        "idle": skel.anim(body={"rotate": [(0, -4), (1.0, 4), (2.0, -4)],
                                "translate": [(0, 0, 0), (1.0, 0, 8), (2.0, 0, 0)]}),
        "finish": skel.anim(body={"scale": [(0, 1, 1), (0.25, 1.25, 1.25), (0.5, 0.95, 0.95), (0.7, 1, 1)],
                                  "rotate": [(0, 0), (0.2, 12), (0.4, -12), (0.6, 0)]}),
    }
    return parts, bones, slots, anims


CHARACTER_NAMES = ["mibbet", "cat", "dog"]
ITEM_KINDS = ["balloon", "fish", "star", "kite"]


def skeleton_files(folder, name):
    return [f"{folder}{name}.json", f"{folder}{name}.atlas", f"{folder}{name}.png"]


def build_skeleton(folder, name, parts, bones, slots, animations):
    placed, width, height = skel.pack(parts)
    page = f"{name}.png"
    write_text(os.path.join(ASSETS, folder, f"{name}.atlas"), skel.atlas_text(page, parts, placed, width, height))
    write_text(os.path.join(ASSETS, folder, f"{name}.json"), skel.skeleton_json(parts, bones, slots, animations))
    return (f"{folder}{name}.svg", skel.page_svg(parts, placed, width, height), f"{folder}{page}", width, height)

# ---------------------------------------------------------------- asset list


def image_rows():
    """Every rendered image: (asset path, width, height, svg)."""
    rows = []
    for d in DRAWING_LIST:
        rows.append((BOOK + DRAWINGS + d.name + ".png", d.width, d.height, d.line_art()))
    rows.append((BOOK + PALETTE_DIR + "button.png", 124, 124, palette_button(False)))
    rows.append((BOOK + PALETTE_DIR + "buttonselected.png", 124, 124, palette_button(True)))
    rows.append((BOOK + NOTE, 60, 40, note_image()))
    rows.append((BOOK + TRACE_DIR + "hand.png", 96, 110, hand_mark()))
    for t in TRACES:
        rows.append((BOOK + TRACE_DIR + t.name + ".png", 1332, 960, t.mask()))
    rows.append((BOOK + HOME + "background.png", 1500, 960, background()))
    rows.append((BOOK + HOME + "backgroundplain.png", 1500, 960, background(ref=False)))
    rows.append((BOOK + HOME + "backgroundtrace.png", 1500, 960, background(card=False, ref=False, trace=True)))
    rows.append((BOOK + HOME + "backgroundopen.png", 1500, 960, background(card=False, ref=False)))
    return rows


def asset_list():
    files = [r[0] for r in image_rows()]
    files += [BOOK + DRAWINGS + d.name + ".json" for d in DRAWING_LIST]
    for name in CHARACTER_NAMES:
        files += [BOOK + f for f in skeleton_files(CHARACTERS, name)]
    for kind in ITEM_KINDS:
        files += [BOOK + f for f in skeleton_files(ITEMS, kind)]
    return files


def make_assets():
    jobs = []
    for asset, w, h, svg in image_rows():
        rel = os.path.splitext(asset)[0] + ".svg"
        jobs.append((rel, svg, asset, w, h))
    for d in DRAWING_LIST:
        write_text(os.path.join(ASSETS, BOOK + DRAWINGS + d.name + ".json"), d.json_text())
    for name in CHARACTER_NAMES:
        parts, bones, slots = skel.character(name)
        jobs.append(build_skeleton(BOOK + CHARACTERS, name, parts, bones, slots, character_animations(name)))
    for kind in ITEM_KINDS:
        jobs.append(build_skeleton(BOOK + ITEMS, kind, *paintable_item(kind)))
    render_all(jobs, ART, ASSETS)
    return len(jobs)

# ---------------------------------------------------------------- scenes

GAME = "paintandcolor."
CENTRE = (666, 480)           # the game item's place: game-area units are content units
# Everything stands inside the part of the design space that every screen
# shows: x 26 to 1306 (4:3) and y 105 to 855 (16:9).
# The card leaves room under it for the palette, whose buttons must clear
# the bottom edge of a 16:9 screen (y 855) too.
CARD_HEIGHT = 576             # from y 118
DRAW_AT = (530, 118 + CARD_HEIGHT // 2)  # centre of the drawing card
REFERENCE = (0.4, 912, 135)   # scale and top-left corner of the reference picture
PALETTE_ROW_Y = 770           # buttons of 124: 708 to 832
CHECK_AT = (1180, 758)
HELPER_AT = (1080, 640)       # feet of the helper character, game-area units
SPOT = (76, 56)               # size of a sound spot of the listening game

# Scenes of each game: (scene suffix, drawings or items, character).
COLOURING_SCENES = {
    "paintarea1": ("colourasreference", [(["apple", "fish"], "mibbet"), (["house", "boat"], "cat"),
                                         (["cat", "tree"], "dog"), (["dragon", "flower"], "mibbet")]),
    "paintarea2": ("colourasreferenceminimum", [(["fruitbowl", "car"], "cat"), (["butterfly", "rocket"], "dog"),
                                                (["snail", "balloons"], "mibbet"), (["fish", "house"], "cat")]),
    "paintfree1": ("colourfree", [(["cat", "car"], "mibbet"), (["dragon", "butterfly"], "mibbet"),
                                  (["flower", "rocket"], "mibbet"), (["boat", "fruitbowl"], "mibbet")]),
}
LISTEN_SCENES = [("balloons", "cat"), ("tree", "dog"), ("fish", "mibbet"), ("snail", "cat")]
SPINE_SCENES = [["balloon", "fish", "star"], ["kite", "balloon", "fish"], ["star", "kite", "balloon"],
                ["fish", "star", "kite"]]
SPINE_AREAS = [(300, 280), (660, 280), (1020, 280)]
SPINE_AREA_SIZE = (220, 250)
LISTEN_ITERATIONS = 2


def attrs(**kw):
    return " ".join(f'{k.rstrip("_")}="{v}"' for k, v in kw.items())


# A little right of the card's centre, so that a row of eight clears the
# progress bar at the left edge.
PALETTE_CENTRE_X = DRAW_AT[0] + 30


def palette_positions(count, y=PALETTE_ROW_Y, step=114, centre=PALETTE_CENTRE_X):
    x0 = centre - step * (count - 1) / 2
    return [(round(x0 + step * i), y) for i in range(count)]


def menu_xml(names, positions, sounds=""):
    buttons = "\n".join(f'            <button color="{HEX[n]}" x="{x}" y="{y}">colour_{n}.mp3</button>'
                        for n, (x, y) in zip(names, positions))
    return (f"          <menu>\n            <basebutton>{PALETTE_DIR}button.png</basebutton>\n"
            f"            <basebuttonselected>{PALETTE_DIR}buttonselected.png</basebuttonselected>\n"
            f"            <buttons>\n{buttons}\n            </buttons>\n{sounds}          </menu>\n")


def character_xml(tag, name, at, scale, **anims):
    x, y = at[0] - CENTRE[0], at[1] - CENTRE[1]
    return (f'<{tag} type="spineobject" id="{name}_{tag}" path="{BOOK + CHARACTERS}" skeletonfile="{name}.json" '
            f'atlasfile="{name}.atlas" imagespath="" left="{x}" top="{y}" xscale="{scale}" yscale="{scale}" '
            + attrs(**anims) + "/>")


SOUNDS_XML = ('          <sound>\n'
              '            <file id="gameok" iscommonresource="1">sound/gameok.mp3</file>\n'
              '            <file id="gamecompleted" iscommonresource="1">sound/gamecompleted.mp3</file>\n'
              '            <file id="wrong" iscommonresource="1">sound/gamewrong.mp3</file>\n'
              '          </sound>\n')
CHECK_XML = f'          <checkbutton left="{CHECK_AT[0]}" top="{CHECK_AT[1]}">checkbutton.png</checkbutton>\n'
GAME_ACTIONS = "onLoad:(startGame);startgame:(reset,[bar]);gameIterationOK:(update,[bar]);gameCompleted:(notifyProgManager)"


def scene_xml(scene_id, background_file, game_attrs, game_body, voice):
    """A scene: its background, the game with its progress bar, and the spoken task on entry."""
    return (f'    <scene id="{scene_id}" type="bookscene"\n'
            f'           actions="enterScene:(playVoiceOff,[{scene_id}],[task])">\n'
            f'      <pages>\n        <page id="{scene_id}_page" bound1="0" bound2="1332"/>\n      </pages>\n'
            f'      <preloading>\n        <speech id="task">colouring_{voice}.mp3</speech>\n      </preloading>\n'
            f'      <layers>\n'
            f'        <layer id="{scene_id}_back">\n'
            f'          <item type="image" id="{scene_id}_background" left="666" top="480" '
            f'path="{BOOK + HOME}">{background_file}</item>\n'
            f'        </layer>\n'
            f'        <layer id="{scene_id}_play">\n'
            f'          <item type="game" id="game" left="{CENTRE[0]}" top="{CENTRE[1]}" {game_attrs}\n'
            f'                actions="{GAME_ACTIONS}">\n'
            f'{game_body}'
            f'          </item>\n'
            f'          <item type="progressbar" id="bar" fromdeviceleft="60" top="480"/>\n'
            f'        </layer>\n'
            f'      </layers>\n'
            f'    </scene>\n')


def colouring_scene(family, module, number, drawings, helper):
    drawing_xml = "\n".join(f'            <drawing id="{d}"/>' for d in drawings)
    body = CHECK_XML + SOUNDS_XML
    body += (f'          <drawings path="{DRAWINGS}" left="{DRAW_AT[0]}" top="{DRAW_AT[1]}">\n'
             f'{drawing_xml}\n          </drawings>\n')
    body += menu_xml([n for n, _ in COLOURS], palette_positions(len(COLOURS)))
    stains = helper == "mibbet"
    if module != "colourfree":
        sf, x, y = REFERENCE
        body += f'          <reference scalefactor="{sf}" x="{x}" y="{y}"/>\n'
        anims = dict(idle="idle", wrong="wrong", finish="finish", color="color", paint="paint")
    else:
        anims = dict(idle="idle", finish="finish", color="color", paint="paint")
    if not stains:
        del anims["color"]
    body += "          <spines>\n            " + character_xml("item", helper, HELPER_AT, 0.48, **anims) \
        + "\n          </spines>\n"
    if stains:
        body += ("          <stains>\n" + "".join(f"            <stain>{s}</stain>\n"
                                               for s in ("stain1", "stain2", "stain3", "stainEar"))
                 + "          </stains>\n")
    background_file = "background.png" if module != "colourfree" else "backgroundplain.png"
    return scene_xml(f"zendra_{family}_{number}", background_file,
                     f'gamemodule="{GAME + module}" iterations="{len(drawings)}"', body,
                     "free" if module == "colourfree" else "reference")


def listen_spots(d):
    """Sound spots in game-area units: one on each area, at its best inner point."""
    spots = []
    for i in range(len(d.areas)):
        px, py = d.tap_point(i)
        spots.append((round(DRAW_AT[0] + px - d.cx), round(DRAW_AT[1] + py - d.cy)))
    return spots


def listen_scene(number, drawing, helper):
    d = DRAWING[drawing]
    spots = "".join(f'              <sound left="{x}" top="{y}" width="{SPOT[0]}" height="{SPOT[1]}"/>\n'
                    for x, y in listen_spots(d))
    sounds = f'            <sounds iscommonresource="0" debug="0">\n{spots}            </sounds>\n'
    body = SOUNDS_XML
    body += (f'          <drawings path="{DRAWINGS}" left="{DRAW_AT[0]}" top="{DRAW_AT[1]}">\n'
             f'            <drawing id="{drawing}" serielength="{len(d.areas)}"/>\n          </drawings>\n')
    body += menu_xml(LISTEN_COLOURS, palette_positions(len(LISTEN_COLOURS)), sounds)
    body += "          <spines>\n            " + character_xml("item", helper, HELPER_AT, 0.5, idle="idle",
                                                               wrong="wrong", finish="finish") \
        + "\n          </spines>\n"
    return scene_xml(f"zendra_paintarea3_{number}", "backgroundplain.png",
                     f'gamemodule="{GAME}colourasreferencewithsound" iterations="{LISTEN_ITERATIONS}"', body,
                     "listen")


def spine_scene(number, kinds):
    groups = ""
    for i, (kind, (ax, ay)) in enumerate(zip(kinds, SPINE_AREAS)):
        helper = CHARACTER_NAMES[(number + i) % len(CHARACTER_NAMES)]
        groups += ("            <group>\n"
                   f'              <item type="spineobject" id="{kind}_{i + 1}" path="{BOOK + ITEMS}" '
                   f'skeletonfile="{kind}.json" atlasfile="{kind}.atlas" imagespath="" bone="paint" '
                   'idle="idle" finish="finish"/>\n'
                   "              " + character_xml("character", helper, (ax + 10, 640), 0.42, idle="idle",
                                                    finish="finish", wrong="wrong").replace(
                       f'id="{helper}_character"', f'id="{helper}_character_{i + 1}"') + "\n"
                   f'              <area left="{ax}" top="{ay}" width="{SPINE_AREA_SIZE[0]}" '
                   f'height="{SPINE_AREA_SIZE[1]}"/>\n'
                   "            </group>\n")
    body = SOUNDS_XML + menu_xml(LISTEN_COLOURS, palette_positions(len(LISTEN_COLOURS), centre=666))
    body += f'          <paintable iscommonresource="0" loop="1" debug="0">\n{groups}          </paintable>\n'
    return scene_xml(f"zendra_paintarea4_{number}", "backgroundopen.png",
                     f'gamemodule="{GAME}colourasreferencewithsoundspines" iterations="1"', body, "toys")


# Below the back button and above the helper on every screen (16:9 shows y
# 105 to 855 only).
TRACE_PALETTE = [(1190, 295 + 108 * i) for i in range(len(TRACE_COLOURS))]
TRACE_HELPER_AT = (1190, 838)


def trace_scene(number, t):
    settings = attrs(debug="0", circlesize="22", colormode="1" if t.colour_mode else "0",
                     resetmode="1" if t.reset_mode else "0")
    groups = ""
    for stroke in t.strokes:
        dots = "".join(f'              <pos left="{x}" top="{y}" distance="{k}"/>\n'
                       for k, (x, y) in enumerate(t.dots(stroke)))
        groups += f'            <posgroup debug="{stroke[0]}">\n{dots}            </posgroup>\n'
    corners = t.strokes[0][1]
    path_xml = "".join(f'            <point left="{x}" top="{y}"/>\n' for x, y in corners)
    mx, my = corners[0]
    body = SOUNDS_XML
    body += f"          <points>\n            <settings {settings}/>\n{groups}          </points>\n"
    body += (f'          <masks>\n            <mask width="1332" height="960" left="666" top="480">'
             f"{TRACE_DIR}{t.name}.png</mask>\n          </masks>\n")
    body += f"          <path>\n{path_xml}          </path>\n"
    body += (f'          <mark width="96" height="110" left="{round(mx + 48)}" top="{round(my + 55)}">'
             f"{TRACE_DIR}hand.png</mark>\n")
    if t.colour_mode:
        body += menu_xml(TRACE_COLOURS, TRACE_PALETTE)
    body += "          <spines>\n            " + character_xml(
        "item", CHARACTER_NAMES[number % 3], TRACE_HELPER_AT, 0.38, idle="idle", finish="finish") \
        + "\n          </spines>\n"
    return scene_xml(f"zendra_trace1_{number}", "backgroundtrace.png",
                     f'gamemodule="{GAME}trace" iterations="1"', body,
                     "tracecolour" if t.colour_mode else "trace")


def book_fragment():
    scenes = []
    for family, (module, rows) in COLOURING_SCENES.items():
        for number, (drawings, helper) in enumerate(rows, start=1):
            scenes.append(colouring_scene(family, module, number, drawings, helper))
    for number, (drawing, helper) in enumerate(LISTEN_SCENES, start=1):
        scenes.append(listen_scene(number, drawing, helper))
    for number, kinds in enumerate(SPINE_SCENES, start=1):
        scenes.append(spine_scene(number, kinds))
    for number, t in enumerate(TRACES, start=1):
        scenes.append(trace_scene(number, t))
    return ('<?xml version="1.0"?>\n'
            "<!-- Colouring and tracing scenes of the bundled book, written by\n"
            "     tools/content/make_colouring.py (its book option) from the same geometry\n"
            "     as the drawings. Merged into assets/books/zendra/scenes.xml by scene id. -->\n"
            '<book id="zendra">\n  <scenes>\n' + "".join(scenes) + "  </scenes>\n</book>\n")

# ---------------------------------------------------------------- scripted runs

# Scripts tap in content units. The standard 1332 x 960 window has a content
# area of 1280 x 923, and the book's layers centre the 1332 x 960 design
# space in it, so a design point lies this far from its content point.
LAYER_OFFSET = ((1280 - 1332) / 2, (923 - 960) / 2)


def at(x, y):
    """A design point (game-area units) as the script's content point."""
    return f"{n2(x + LAYER_OFFSET[0])} {n2(y + LAYER_OFFSET[1])}"


def area_point(d, i, avoid=()):
    px, py = d.tap_point(i, avoid) or d.tap_point(i)
    return at(DRAW_AT[0] + px - d.cx, DRAW_AT[1] + py - d.cy)


def colouring_script(family, module, drawings):
    """Paints every area in its colour (free colouring: all in one other colour), checks, and waits
    for the completion."""
    positions = palette_positions(len(COLOURS))
    lines = ["# Generated by tools/content/make_colouring.py --scripts.", "wait 1500",
             f"screenshot {family}_start.png"]
    for n, name in enumerate(drawings, start=1):
        d = DRAWING[name]
        paints = 0
        wanted = [a.colour if module != "colourfree" else "purple" for a in d.areas]
        for colour in sorted(set(wanted), key=lambda c: COLOUR_INDEX[c]):
            x, y = positions[COLOUR_INDEX[colour] - 1]
            lines += [f"tap {at(x, y)}", "wait 200"]
            for i, a in enumerate(d.areas):
                if wanted[i] == colour:
                    lines += [f"tap {area_point(d, i)}", "wait 150"]
                    paints += 1
        while module == "colourasreferenceminimum" and paints < 6:
            # The check button shows from the sixth paint on; repainting an area right counts too.
            last = max(range(len(d.areas)), key=lambda i: COLOUR_INDEX[d.areas[i].colour])
            lines += [f"tap {area_point(d, last)}", "wait 150"]
            paints += 1
        lines += ["wait 800", f"screenshot {family}_drawing{n}.png", f"tap {at(*CHECK_AT)}",
                  "wait 1000", f"screenshot {family}_checked{n}.png", "wait 2300"]
    lines += ["wait 1500", f"screenshot {family}_end.png", "quit"]
    return "\n".join(lines) + "\n"


def spines_script(kinds):
    """Tries every colour on every item: a wrong one only shakes the helper, a right one colours it."""
    positions = palette_positions(len(LISTEN_COLOURS), centre=666)
    lines = ["# Generated by tools/content/make_colouring.py --scripts.", "wait 1500", "screenshot spines_start.png"]
    for ax, ay in SPINE_AREAS[:len(kinds)]:
        lines += [f"tap {at(ax, ay)}", "wait 1200"]
        for x, y in positions:
            lines += [f"tap {at(x, y)}", "wait 200", f"tap {at(ax, ay)}", "wait 900"]
    lines += ["screenshot spines_done.png", "wait 3500", "quit"]
    return "\n".join(lines) + "\n"


def trace_script(t):
    """Slides along every stroke, corner to corner, slowly enough to cross every dot."""
    lines = ["# Generated by tools/content/make_colouring.py --scripts.", "wait 1500", "screenshot trace_start.png"]
    for k, (colour, corners) in enumerate(t.strokes):
        if t.colour_mode:
            x, y = TRACE_PALETTE[TRACE_COLOURS.index(next(n for n in TRACE_COLOURS if HEX[n] == colour))]
            lines += [f"tap {at(x, y)}", "wait 200"]
        for (ax, ay), (bx, by) in zip(corners, corners[1:]):
            ms = max(200, round(math.hypot(bx - ax, by - ay) * 4))
            lines.append(f"drag {at(ax, ay)} {at(bx, by)} {ms}")
        lines += ["wait 300", f"screenshot trace_stroke{k + 1}.png"]
    lines += ["wait 3500", "quit"]
    return "\n".join(lines) + "\n"


def listen_plan(drawing):
    """What the listening runner needs: where to tap and where each area's note lies."""
    d = DRAWING[drawing]
    spots = listen_spots(d)
    avoid = [(x - DRAW_AT[0] + d.cx, y - DRAW_AT[1] + d.cy, SPOT[0] + 8, SPOT[1] + 8) for x, y in spots]
    return {"iterations": LISTEN_ITERATIONS,
            "palette": [at(x, y) for x, y in palette_positions(len(LISTEN_COLOURS))],
            "areas": [area_point(d, i, avoid) for i in range(len(d.areas))],
            "notes": [[x, y] for x, y in spots]}


def scenario_scripts():
    out = {}
    for number, (drawing, _helper) in enumerate(LISTEN_SCENES, start=1):
        out[f"paintarea3_{number}.plan.json"] = json.dumps(listen_plan(drawing), indent=1) + "\n"
    for family, (module, rows) in COLOURING_SCENES.items():
        out[f"{family}_1.script"] = colouring_script(family, module, rows[0][0])
    out["paintarea4_1.script"] = spines_script(SPINE_SCENES[0])
    for number, t in enumerate(TRACES, start=1):
        out[f"trace1_{number}.script"] = trace_script(t)
    return out

# ---------------------------------------------------------------- main


def main(argv):
    if "--list" in argv:
        print("\n".join(asset_list()))
        return 0
    if "--book" in argv:
        write_text(BOOK_FRAGMENT, book_fragment())
        print(f"make_colouring: {os.path.relpath(BOOK_FRAGMENT, ROOT)}")
        return 0
    if "--scripts" in argv:
        for name, text in scenario_scripts().items():
            write_text(os.path.join(SCRIPTS, name), text)
        print(f"make_colouring: scripts in {os.path.relpath(SCRIPTS, ROOT)}")
        return 0
    count = make_assets()
    print(f"make_colouring: {count} images and pages, {len(DRAWING_LIST)} drawings")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
