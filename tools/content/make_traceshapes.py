#!/usr/bin/env python3
"""The shape-tracing game's content: the shape files, their masks and
placeholder figures, the game's art, scenes and voices.

Usage: python3 tools/content/make_traceshapes.py [--list]

Every letter and digit is drawn here as strokes in the order a child is
taught to write them (a small stroke alphabet of our own: lines and arcs in
a 130 x 130 frame, y down). From the strokes come, for each shape id:

- shapes/<id>.json: the paths of points, one path a stroke, in design units
  around the centre of a 400 x 400 box;
- shapes/mask<id>.png: the strokes drawn thick in white on black, small
  (96 x 96; the game scales it to the box);
- shapes/placeholders/placeholder<id>.{json,atlas,png}: the figure the child
  traces over, a one-slot skeleton with "idle", "finish" and "wrong".

A shape's id is "u" and the code point in four hex digits ("u0041" is A),
so capitals and small letters never share a file name. Also written: the
point images, the scene's background and speech button, the games' pictures
in the game-choice popup, the scenes of the bundled book
(tools/content/book/traceshapes.xml) and the spoken lines
(tools/content/voices/traceshapes.json).
"""

import json
import math
import os
import shutil
import sys
import tempfile
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib as a  # noqa: E402
from make_maths import speech_icon  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
ART = os.path.join(ROOT, "tools", "art")
BOOK_FRAGMENT = os.path.join(ROOT, "tools", "content", "book", "traceshapes.xml")
VOICES = os.path.join(ROOT, "tools", "content", "voices", "traceshapes.json")
FOLDER = "books/zendra/traceshapes"
SHAPES = f"{FOLDER}/shapes"
POPUP = "resource/mainmenu/popupbuttons"
SPEECH = "books/common/speech"
LANGUAGES = ["en", "es", "la", "de", "fr", "it", "pt", "ru", "ca"]

FRAME = 130          # the stroke alphabet's frame
BOX = 400            # the shape's box in design units
SCALE = BOX / FRAME
STROKE = 15          # the figure's width, frame units
DOT = 9              # the radius of a dot (i, j, diaeresis)
SPACING = 14         # between the points of a path, frame units
MASK = 96            # pixels of a mask
FIGURE = 256         # pixels of a placeholder figure

T, B, X, D = 28, 98, 58, 122   # cap top, baseline, x-height, descender
M = (T + B) / 2
CAP_ACCENT, SMALL_ACCENT = 12, 40

# ---------------------------------------------------------------- strokes


def arc(cx, cy, rx, ry, a0, a1, step=10):
    """Points of an arc from angle a0 to a1 (degrees, 0 right, 90 down)."""
    n = max(2, int(abs(a1 - a0) / step) + 1)
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / (n - 1))),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / (n - 1)))) for i in range(n)]


def s(*parts):
    """A stroke from points and lists of points, in order."""
    out = []
    for p in parts:
        for q in (p if isinstance(p, list) else [p]):
            if not out or math.dist(out[-1], q) > 1e-6:
                out.append(q)
    return out


def ring(cx, cy, rx, ry, start=-90):
    """A whole loop, anticlockwise on the screen, from the angle start."""
    return arc(cx, cy, rx, ry, start, start - 360)


def bowl(x0, y0, y1, right):
    """A stem-side bump from (x0, y0) right and round to (x0, y1)."""
    r = (y1 - y0) / 2
    return s((x0, y0), (right - r, y0), arc(right - r, y0 + r, r, r, -90, 90), (x0, y1))


CAPITALS = {
    "A": [s((65, T), (37, B)), s((65, T), (93, B)), s((47, 73), (83, 73))],
    "B": [s((42, T), (42, B)), s(bowl(42, T, M, 84), bowl(42, M, B, 90))],
    "C": [arc(68, M, 30, 35, -45, -315)],
    "D": [s((40, T), (40, B)), s((40, T), (58, T), arc(58, M, 34, 35, -90, 90), (40, B))],
    "E": [s((42, T), (42, B)), s((42, T), (88, T)), s((42, M), (80, M)), s((42, B), (88, B))],
    "F": [s((44, T), (44, B)), s((44, T), (90, T)), s((44, M), (82, M))],
    "G": [s(arc(68, M, 30, 35, -45, -360), (72, M))],
    "H": [s((40, T), (40, B)), s((90, T), (90, B)), s((40, M), (90, M))],
    "I": [s((65, T), (65, B))],
    "J": [s((82, T), (82, 78), arc(63, 78, 19, 20, 0, 180))],
    "K": [s((44, T), (44, B)), s((88, T), (44, 70)), s((58, 58), (90, B))],
    "L": [s((46, T), (46, B), (88, B))],
    "M": [s((34, T), (34, B)), s((34, T), (65, 76), (96, T), (96, B))],
    "N": [s((40, T), (40, B)), s((40, T), (90, B), (90, T))],
    "O": [ring(65, M, 31, 35)],
    "P": [s((44, T), (44, B)), bowl(44, T, 66, 88)],
    "Q": [ring(65, M, 31, 35), s((72, 82), (96, 106))],
    "R": [s((42, T), (42, B)), bowl(42, T, 66, 86), s((62, 66), (90, B))],
    "S": [s(arc(65, 45.5, 23, 17.5, -30, -270), arc(65, 80.5, 25, 17.5, -90, 150))],
    "T": [s((34, T), (96, T)), s((65, T), (65, B))],
    "U": [s((38, T), (38, 74), arc(65, 74, 27, 24, 180, 0), (92, T))],
    "V": [s((36, T), (65, B), (94, T))],
    "W": [s((28, T), (45, B), (65, 52), (85, B), (102, T))],
    "X": [s((38, T), (92, B)), s((92, T), (38, B))],
    "Y": [s((38, T), (65, M)), s((92, T), (65, M), (65, B))],
    "Z": [s((38, T), (92, T), (38, B), (92, B))],
}

SMALL = {
    "a": [s(arc(64, 78, 20, 20, -20, -360), (84, X), (84, B))],
    "b": [s((44, T), (44, B)), arc(64, 78, 20, 20, 180, 540)],
    "c": [arc(66, 78, 20, 20, -40, -320)],
    "d": [s(arc(62, 78, 20, 20, -20, -360), (82, T), (82, B))],
    "e": [s((44, 78), (84, 78), arc(64, 78, 20, 20, 0, -320))],
    "f": [s(arc(80, 44, 16, 16, -30, -180), (64, B)), s((48, X), (82, X))],
    "g": [s(arc(62, 78, 20, 20, -20, -360), (82, X), (82, 108), arc(64, 108, 18, 14, 0, 160))],
    "h": [s((44, T), (44, B)), s(arc(63, 76, 19, 18, 180, 360), (82, B))],
    "i": [s((65, X), (65, B)), [(65, 40)]],
    "j": [s((72, X), (72, 110), arc(58, 110, 14, 12, 0, 160)), [(72, 40)]],
    "k": [s((46, T), (46, B)), s((84, X), (46, 82)), s((60, 74), (86, B))],
    "l": [s((65, T), (65, B))],
    "m": [s((34, X), (34, B)), s(arc(49, 73, 15, 15, 180, 360), (64, B)), s(arc(80, 73, 16, 15, 180, 360), (96, B))],
    "n": [s((44, X), (44, B)), s(arc(63, 76, 19, 18, 180, 360), (82, B))],
    "o": [ring(65, 78, 21, 20)],
    "p": [s((44, X), (44, D)), arc(64, 78, 20, 20, 180, 540)],
    "q": [s(arc(62, 78, 20, 20, -20, -360), (82, X), (82, D))],
    "r": [s((50, X), (50, B)), arc(68, 74, 18, 14, 180, 320)],
    "s": [s(arc(64, 68, 17, 10, -30, -270), arc(64, 88, 19, 10, -90, 150))],
    "t": [s((62, 36), (62, 88), arc(72, 88, 10, 10, 180, 60)), s((48, X), (80, X))],
    "u": [s((44, X), (44, 80), arc(63, 80, 19, 18, 180, 0), (82, X), (82, B))],
    "v": [s((42, X), (65, B), (88, X))],
    "w": [s((32, X), (47, B), (65, 68), (83, B), (98, X))],
    "x": [s((44, X), (86, B)), s((86, X), (44, B))],
    "y": [s((44, X), (65, B)), s((86, X), (65, B), (50, D))],
    "z": [s((44, X), (86, X), (44, B), (86, B))],
    "ß": [s((44, B), (44, 46), arc(60, 46, 16, 16, 180, 380), arc(62, 78, 18, 18, -80, 110))],
}

DIGITS = {
    "0": [ring(65, M, 25, 35)],
    "1": [s((48, 46), (70, T), (70, B))],
    "2": [s(arc(65, 48, 23, 20, -165, 20), (40, B), (92, B))],
    "3": [s(arc(63, 45.5, 21, 17.5, -150, 90), arc(63, 80.5, 24, 17.5, -90, 150))],
    "4": [s((70, T), (36, 78), (96, 78)), s((78, 46), (78, B))],
    "5": [s((88, T), (46, T), (44, 62), arc(64, 77, 25, 21, -140, 150))],
    "6": [s(arc(88, 70, 44, 42, -100, -180), arc(66, 78, 22, 20, 180, -180))],
    "7": [s((38, T), (92, T), (56, B))],
    "8": [s(arc(65, 45.5, 19, 17.5, -20, -270), arc(65, 80.5, 23, 17.5, -90, 270), arc(65, 45.5, 19, 17.5, 90, -20))],
    "9": [s(ring(64, 46, 23, 19, 0), (84, B))],
}

CYRILLIC_CAPITALS = {
    "А": "A", "В": "B", "Е": "E", "К": "K", "М": "M", "Н": "H", "О": "O", "Р": "P", "С": "C", "Т": "T", "Х": "X",
    "Б": [s((44, T), (44, B)), s((44, T), (88, T)), bowl(44, 60, B, 90)],
    "Г": [s((46, T), (46, B)), s((46, T), (90, T))],
    "Д": [s((54, T), (82, T), (82, B)), s((54, T), (46, B)), s((30, 112), (30, B), (98, B), (98, 112))],
    "Ж": [s((65, T), (65, B)), s((30, T), (58, M), (30, B)), s((100, T), (72, M), (100, B))],
    "З": [s(arc(63, 45.5, 21, 17.5, -150, 90), arc(63, 80.5, 24, 17.5, -90, 150))],
    "И": [s((40, T), (40, B), (90, T), (90, B))],
    "Л": [s((52, T), (90, T), (90, B)), s((52, T), (46, 80), (32, B))],
    "П": [s((40, T), (40, B)), s((40, T), (90, T), (90, B))],
    "У": [s((36, T), (65, 72)), s((94, T), (65, 72), (48, B))],
    "Ф": [s((65, T), (65, B)), ring(65, 60, 32, 20)],
    "Ц": [s((40, T), (40, B), (88, B)), s((88, T), (88, B), (100, B), (100, 114))],
    "Ч": [s((40, T), (40, 52), (52, 66), (88, 66)), s((88, T), (88, B))],
    "Ш": [s((32, T), (32, B), (98, B)), s((65, T), (65, B)), s((98, T), (98, B))],
    "Щ": [s((30, T), (30, B), (92, B)), s((61, T), (61, B)), s((92, T), (92, B), (104, B), (104, 114))],
    "Ъ": [s((28, T), (46, T), (46, B)), bowl(46, 60, B, 92)],
    "Ы": [s((34, T), (34, B)), bowl(34, 60, B, 76), s((98, T), (98, B))],
    "Ь": [s((44, T), (44, B)), bowl(44, 60, B, 90)],
    "Э": [arc(60, M, 31, 35, -135, 135), s((50, M), (90, M))],
    "Ю": [s((30, T), (30, B)), s((30, M), (50, M)), ring(76, M, 24, 35)],
    "Я": [s((88, T), (88, B)), s((88, T), (64, T), arc(64, 47, 19, 19, -90, -270), (88, 66)), s((70, 66), (40, B))],
}

CYRILLIC_SMALL = {
    "а": "a", "е": "e", "о": "o", "р": "p", "с": "c", "у": "y", "х": "x",
    "б": [s((86, 30), (56, 38), (44, 62), arc(64, 80, 20, 18, -180, 180))],
    "в": [s((44, X), (44, B)), s(bowl(44, X, 76, 80), bowl(44, 76, B, 86))],
    "г": [s((48, X), (48, B)), s((48, X), (84, X))],
    "д": [s((56, X), (80, X), (80, B)), s((56, X), (48, B)), s((36, 112), (36, B), (94, B), (94, 112))],
    "ж": [s((65, X), (65, B)), s((34, X), (58, 78), (34, B)), s((96, X), (72, 78), (96, B))],
    "з": [s(arc(63, 68, 16, 10, -150, 90), arc(63, 88, 18, 10, -90, 150))],
    "и": [s((44, X), (44, B), (86, X), (86, B))],
    "к": [s((48, X), (48, B)), s((84, X), (48, 80)), s((60, 74), (86, B))],
    "л": [s((56, X), (86, X), (86, B)), s((56, X), (50, 88), (38, B))],
    "м": [s((36, X), (36, B)), s((36, X), (65, 90), (94, X), (94, B))],
    "н": [s((44, X), (44, B)), s((86, X), (86, B)), s((44, 78), (86, 78))],
    "п": [s((44, X), (44, B)), s((44, X), (86, X), (86, B))],
    "т": [s((40, X), (90, X)), s((65, X), (65, B))],
    "ф": [s((65, 34), (65, D)), ring(65, 78, 25, 18)],
    "ц": [s((44, X), (44, B), (84, B)), s((84, X), (84, B), (96, B), (96, 112))],
    "ч": [s((44, X), (44, 68), (54, 78), (84, 78)), s((84, X), (84, B))],
    "ш": [s((34, X), (34, B), (96, B)), s((65, X), (65, B)), s((96, X), (96, B))],
    "щ": [s((34, X), (34, B), (92, B)), s((63, X), (63, B)), s((92, X), (92, B), (104, B), (104, 112))],
    "ъ": [s((30, X), (48, X), (48, B)), bowl(48, 76, B, 88)],
    "ы": [s((36, X), (36, B)), bowl(36, 76, B, 72), s((96, X), (96, B))],
    "ь": [s((46, X), (46, B)), bowl(46, 76, B, 86)],
    "э": [arc(62, 78, 21, 20, -135, 135), s((54, 78), (82, 78))],
    "ю": [s((34, X), (34, B)), s((34, 78), (52, 78)), ring(74, 78, 19, 20)],
    "я": [s((84, X), (84, B)), s((84, X), (66, X), arc(66, 69, 11, 11, -90, -270), (84, 80)), s((70, 80), (44, B))],
}


def accent(kind, cx, y, base=B):
    """The strokes of a mark above (or, for the cedilla, below) a letter."""
    if kind == "acute":
        return [s((cx + 6, y - 5), (cx - 5, y + 5))]
    if kind == "grave":
        return [s((cx - 6, y - 5), (cx + 5, y + 5))]
    if kind == "circumflex":
        return [s((cx - 10, y + 5), (cx, y - 5), (cx + 10, y + 5))]
    if kind == "diaeresis":
        return [[(cx - 12, y)], [(cx + 12, y)]]
    if kind == "tilde":
        return [s((cx - 12, y + 3), (cx - 5, y - 3), (cx + 5, y + 3), (cx + 12, y - 3))]
    if kind == "ring":
        return [ring(cx, y, 7, 6)]
    if kind == "macron":
        return [s((cx - 12, y), (cx + 12, y))]
    if kind == "breve":
        return [arc(cx, y - 3, 10, 7, 180, 0)]
    if kind == "cedilla":
        return [s((cx, base + 2), (cx + 7, base + 10), (cx - 4, base + 17))]
    raise ValueError(kind)


# Letters with a mark: (letter, base letter, mark). The small i and j lose
# their dot under a mark.
MARKED = [
    ("Á", "A", "acute"), ("À", "A", "grave"), ("Â", "A", "circumflex"), ("Ä", "A", "diaeresis"), ("Ã", "A", "tilde"),
    ("Ā", "A", "macron"), ("Ç", "C", "cedilla"), ("É", "E", "acute"), ("È", "E", "grave"), ("Ê", "E", "circumflex"),
    ("Ë", "E", "diaeresis"), ("Ē", "E", "macron"), ("Í", "I", "acute"), ("Ì", "I", "grave"), ("Î", "I", "circumflex"),
    ("Ï", "I", "diaeresis"), ("Ī", "I", "macron"), ("Ñ", "N", "tilde"), ("Ó", "O", "acute"), ("Ò", "O", "grave"),
    ("Ô", "O", "circumflex"), ("Ö", "O", "diaeresis"), ("Õ", "O", "tilde"), ("Ō", "O", "macron"), ("Ú", "U", "acute"),
    ("Ù", "U", "grave"), ("Û", "U", "circumflex"), ("Ü", "U", "diaeresis"), ("Ū", "U", "macron"), ("Ÿ", "Y", "diaeresis"),
    ("Ё", "Е", "diaeresis"), ("Й", "И", "breve"),
]

LIGATURES = {
    "Æ": [s((58, T), (30, B)), s((58, T), (100, T)), s((58, T), (58, B), (100, B)), s((40, 74), (58, 74)),
          s((58, M), (94, M))],
    "Œ": [ring(52, M, 24, 35), s((76, T), (102, T)), s((76, M), (98, M)), s((76, B), (102, B))],
    "æ": [s(arc(48, 78, 15, 20, -20, -360), (63, X), (63, B)), s((63, 78), (96, 78), arc(80, 78, 16, 20, 0, -320))],
    "œ": [ring(48, 78, 16, 20), s((64, 78), (98, 78), arc(81, 78, 17, 20, 0, -320))],
}


def glyph_table():
    """Every shape: letter -> its strokes in writing order."""
    table = {}
    table.update(CAPITALS)
    table.update(SMALL)
    table.update(DIGITS)
    table.update(LIGATURES)
    for group, latin in ((CYRILLIC_CAPITALS, CAPITALS), (CYRILLIC_SMALL, SMALL)):
        for letter, strokes in group.items():
            table[letter] = latin[strokes] if isinstance(strokes, str) else strokes
    for letter, base, mark in MARKED:
        base_small = base.lower()
        table[letter] = table[base] + accent(mark, 65, CAP_ACCENT)
        small_strokes = table[base_small]
        if base_small == "i":
            small_strokes = small_strokes[:1]  # the dot gives way to the mark
        table[letter.lower()] = small_strokes + accent(mark, 65, SMALL_ACCENT)
    # The cedilla hangs below the letter, not above it.
    table["Ç"] = CAPITALS["C"] + accent("cedilla", 66, 0)
    table["ç"] = SMALL["c"] + accent("cedilla", 66, 0)
    return table


def shape_id(letter):
    return f"u{ord(letter):04x}"


def resample(stroke):
    """Points along the stroke about SPACING apart, both ends kept."""
    if len(stroke) == 1:
        return list(stroke)
    out = [stroke[0]]
    carried = 0.0
    for p, q in zip(stroke, stroke[1:]):
        length = math.dist(p, q)
        t = SPACING - carried
        while t < length:
            out.append((p[0] + (q[0] - p[0]) * t / length, p[1] + (q[1] - p[1]) * t / length))
            t += SPACING
        carried = length - (t - SPACING)
    end = stroke[-1]
    if math.dist(out[-1], end) < SPACING * 0.45 and len(out) > 1:
        out[-1] = end
    else:
        out.append(end)
    return out


def to_box(p):
    return {"x": round((p[0] - FRAME / 2) * SCALE, 1), "y": round((p[1] - FRAME / 2) * SCALE, 1)}


def shape_json(letter, strokes):
    sid = shape_id(letter)
    return {"id": sid, "mask": f"mask{sid}.png", "paths": [[to_box(p) for p in resample(st)] for st in strokes]}


# ---------------------------------------------------------------- drawing


def strokes_svg(strokes, colour, width, dot):
    out = ""
    for st in strokes:
        if len(st) == 1:
            out += a.circle(st[0][0], st[0][1], dot, fill=colour, stroke=None)
        else:
            pts = " ".join(f"{a.num(x)},{a.num(y)}" for x, y in st)
            out += (f'<polyline points="{pts}" fill="none" stroke="{colour}" stroke-width="{a.num(width)}" '
                    'stroke-linecap="round" stroke-linejoin="round"/>')
    return out


def mask_svg(strokes):
    body = a.rect(0, 0, FRAME, FRAME, fill="#000000", stroke=None) + strokes_svg(strokes, "#ffffff", STROKE, DOT)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{FRAME}" height="{FRAME}" '
            f'viewBox="0 0 {FRAME} {FRAME}">{body}</svg>\n')


def figure_svg(strokes):
    """The figure to trace over: white strokes with a dark rim, tinted by the
    skeleton's slot colour (pale while waiting, bright when finished)."""
    body = strokes_svg(strokes, "#0e3947", STROKE + 3, DOT + 1.5) + strokes_svg(strokes, "#ffffff", STROKE - 2, DOT - 1.5)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{FRAME}" height="{FRAME}" '
            f'viewBox="0 0 {FRAME} {FRAME}">{body}</svg>\n')


FINISH_COLOURS = ["ed1b2fff", "f7941dff", "11a0dbff", "4f9e3aff", "8e6bbfff", "2f6fb3ff"]
IDLE_COLOUR = "cfdbe3ff"


def placeholder_skeleton(sid, colour):
    def scale(frames):
        return [{"time": t, "x": v, "y": v} for t, v in frames]
    animations = {
        "idle": {"bones": {"figure": {"scale": scale([(0, 1), (1, 1.02), (2, 1)])}},
                 "slots": {"figure": {"color": [{"time": 0, "color": IDLE_COLOUR}]}}},
        "finish": {"bones": {"figure": {"scale": scale([(0, 1), (0.3, 1.15), (0.6, 0.95), (0.8, 1)])}},
                   "slots": {"figure": {"color": [{"time": 0, "color": IDLE_COLOUR}, {"time": 0.4, "color": colour}]}}},
        "wrong": {"bones": {"figure": {"rotate": [{"time": t, "angle": v} for t, v in
                                                  [(0, 0), (0.1, -6), (0.2, 6), (0.3, -4), (0.4, 4), (0.5, 0)]]}},
                  "slots": {"figure": {"color": [{"time": 0, "color": "f4b6b6ff"}, {"time": 0.5, "color": IDLE_COLOUR}]}}},
    }
    doc = {
        "skeleton": {"spine": "3.8.99", "x": -BOX / 2, "y": -BOX / 2, "width": BOX, "height": BOX, "images": "./"},
        "bones": [{"name": "root"}, {"name": "figure", "parent": "root"}],
        "slots": [{"name": "figure", "bone": "figure", "color": IDLE_COLOUR, "attachment": "figure"}],
        "skins": {"default": {"figure": {"figure": {"x": 0, "y": 0, "width": BOX, "height": BOX}}}},
        "animations": animations,
    }
    return json.dumps(doc, separators=(",", ":")) + "\n"


def placeholder_atlas(sid):
    page = f"placeholder{sid}.png"
    return "\n".join([page, f"size: {FIGURE},{FIGURE}", "format: RGBA8888", "filter: Linear,Linear", "repeat: none",
                      "figure", "  rotate: false", "  xy: 0, 0", f"  size: {FIGURE}, {FIGURE}",
                      f"  orig: {FIGURE}, {FIGURE}", "  offset: 0, 0", "  index: -1"]) + "\n"


def point_svg(size=60):
    """The point to reach next: a round badge with an arrow to the right (the
    shape turns it towards the next point)."""
    h = size / 2
    arrow = [(h - 15, h - 5), (h + 1, h - 5), (h + 1, h - 13), (h + 16, h), (h + 1, h + 13), (h + 1, h + 5),
             (h - 15, h + 5)]
    return a.document(size, size, a.circle(h, h, h - 4, fill="orange", stroke="white", width=5)
                      + a.polygon(arrow, fill="white", stroke=None))


def endpoint_svg(size=60):
    h = size / 2
    return a.document(size, size, a.circle(h, h, h - 4, fill="red", stroke="white", width=5)
                      + a.rounded_star(h, h, h * 0.55, h * 0.25, fill="yellow", stroke=None))


def background(w=1332, h=960):
    sky = a.rect(0, 0, w, h, fill="#fdf6e3", stroke=None)
    board = a.rect(w / 2 - 460, h / 2 - 260, 920, 520, 46, fill="white", stroke="skydeep", width=10)
    lines = "".join(a.rect(w / 2 - 430, y, 860, 4, fill="#d6ecf7", stroke=None) for y in (300, 480, 660))
    pencil = a.group(a.rect(-20, -150, 40, 260, 8, fill="gold") + a.polygon([(-20, 110), (20, 110), (0, 160)],
                                                                         fill="sand"), "translate(1215,640) rotate(24)")
    return a.document(w, h, sky + board + lines + pencil)


def thumbnail(letters):
    s_ = 210
    base = a.rect(8, 8, s_ - 16, s_ - 16, 40, fill="white", stroke="skydeep", width=8)
    body = ""
    for i, letter in enumerate(letters):
        strokes = glyph_table()[letter]
        cx = 105 + (i - (len(letters) - 1) / 2) * 78
        scale = (150 if len(letters) == 1 else 125) / FRAME
        inner = strokes_svg(strokes, "#0e3947", STROKE + 3, DOT + 1.5) + strokes_svg(
            strokes, a.c(["red", "blue", "grass"][i % 3]), STROKE - 2, DOT - 1.5)
        body += a.group(inner, f"translate({a.num(cx - FRAME * scale / 2)},{a.num(105 - FRAME * scale / 2)}) "
                               f"scale({a.num(scale)})")
    return a.document(s_, s_, base + body)


# ---------------------------------------------------------------- scenes

VOICE_DONE = {
    "en": "Well done!", "es": "¡Muy bien!", "la": "¡Muy bien!", "de": "Gut gemacht!", "fr": "Bravo !",
    "it": "Bravo!", "pt": "Muito bem!", "ru": "Молодец!", "ca": "Molt bé!",
}
INSTRUCTIONS = {
    "letters": {"en": "Trace the letter with your finger.", "es": "Repasa la letra con el dedo.",
                "la": "Repasa la letra con el dedo.", "de": "Fahre den Buchstaben nach.",
                "fr": "Trace la lettre avec ton doigt.", "it": "Ripassa la lettera con il dito.",
                "pt": "Traça a letra com o dedo.", "ru": "Обведи букву пальцем.", "ca": "Repassa la lletra amb el dit."},
    "digits": {"en": "Trace the numbers with your finger.", "es": "Repasa los números con el dedo.",
               "la": "Repasa los números con el dedo.", "de": "Fahre die Zahlen nach.",
               "fr": "Trace les chiffres avec ton doigt.", "it": "Ripassa i numeri con il dito.",
               "pt": "Traça os números com o dedo.", "ru": "Обведи цифры пальцем.",
               "ca": "Repassa els números amb el dit."},
}

CYRILLIC_ORDER = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
ACCENTED_SHOWN = "ÁÉÍÓÚÑÜÄÖÇÀÈÒÃÕÂÊÔ"

# scene id -> (instruction, picture's letters, puzzles: lists of letters per puzzle, iterations)
SCENES = {
    "zendra_traceshapes1_1": ("letters", "A", [[c] for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZ"], 4),
    "zendra_traceshapes1_2": ("letters", "a", [[c] for c in "abcdefghijklmnopqrstuvwxyz"], 4),
    "zendra_traceshapes1_3": ("digits", "12", [list("12"), list("34"), list("56"), list("78"), list("90")], 3),
    "zendra_traceshapes1_4": ("letters", "Б", [[c] for c in CYRILLIC_ORDER], 4),
    "zendra_traceshapes1_5": ("letters", "Ñ", [[c] for c in ACCENTED_SHOWN], 4),
}
SHAPE_STEP = 420  # between the centres of the shapes of a sequence


def shape_xml(letter, left, top, size):
    return (f'<shape id="{shape_id(letter)}" width="{size}" height="{size}" left="{left}" top="{top}"/>')


def puzzle_xml(letters):
    """One sequence: its shapes side by side at the size their files are
    drawn for (a shape file's points are design units of a BOX box)."""
    n = len(letters)
    shapes = "".join(shape_xml(c, round(666 + (i - (n - 1) / 2) * SHAPE_STEP), 480, BOX)
                     for i, c in enumerate(letters))
    return f'<puzzle audiofile="traceshapes_welldone.mp3">{shapes}</puzzle>'


def scene_xml(sid, instruction, puzzles, iterations):
    actions = ("onLoad:(startGame);startgame:(reset,[bar]);gameIterationOK:(update,[bar]);"
               "gameCompleted:(notifyProgManager)")
    sounds = ('<sound><file id="gameok" iscommonresource="1">sound/gameok.mp3</file>'
              '<file id="gamecompleted" iscommonresource="1">sound/gamecompleted.mp3</file>'
              '<file id="progressok" iscommonresource="1">sound/gamesnap.mp3</file>'
              '<file id="wrong" iscommonresource="1">sound/gamewrong.mp3</file></sound>')
    points = ('<referencepoints><progresspoint width="60" height="60">traceshapes/point.png</progresspoint>'
              '<endpoint>traceshapes/endpoint.png</endpoint></referencepoints>')
    body = "".join(puzzle_xml(p) for p in puzzles)
    return (f'<scene id="{sid}" type="bookscene">'
            f'<pages><page id="{sid}_page" bound1="0" bound2="1332"/></pages><layers>'
            f'<layer id="{sid}_back" deep="1"><item type="image" id="{sid}_background" left="666" top="480"'
            f' path="{FOLDER}/">background.png</item></layer>'
            f'<layer id="{sid}_game" deep="1">'
            f'<item type="game" id="game" left="666" top="480" gamemodule="language.traceshapes"'
            f' shapespath="traceshapes/shapes/" random="1" iterations="{iterations}" actions="{actions}">{sounds}{points}'
            f'<puzzles>{body}</puzzles></item>'
            '<item type="progressbar" id="bar" fromdeviceleft="45" top="540"/>'
            f'<item type="speechbutton" id="speech" fromdeviceleft="70" fromdevicetop="70" path="{FOLDER}/">'
            '<pausedicon width="110" height="110">speechpaused.png</pausedicon>'
            '<playingicon width="110" height="110">speechplaying.png</playingicon>'
            f'<speech custompath="{FOLDER}/">traceshapes_{instruction}.mp3</speech></item>'
            "</layer></layers></scene>")


def book_fragment():
    scenes = "".join(scene_xml(sid, ins, puz, it) for sid, (ins, _, puz, it) in SCENES.items())
    return a.book_fragment(scenes, "<!-- The shape-tracing games of the bundled book, written by "
                                   "tools/content/make_traceshapes.py.\n"
                                   "     Merged into assets/books/zendra/scenes.xml by scene id. -->")


def voice_table():
    return {"about": "The spoken lines of the shape-tracing games; written by make_traceshapes.py.",
            "folders": {f"{FOLDER}/speech": {f"traceshapes_{k}.mp3": v for k, v in INSTRUCTIONS.items()},
                        SPEECH: {"traceshapes_welldone.mp3": VOICE_DONE}}}


# ---------------------------------------------------------------- output


def shape_files(table):
    """(asset path, text) of every shape file, skeleton and atlas."""
    out = []
    for i, (letter, strokes) in enumerate(sorted(table.items(), key=lambda kv: ord(kv[0]))):
        sid = shape_id(letter)
        out.append((f"{SHAPES}/{sid}.json", json.dumps(shape_json(letter, strokes), separators=(",", ":")) + "\n"))
        out.append((f"{SHAPES}/placeholders/placeholder{sid}.json",
                    placeholder_skeleton(sid, FINISH_COLOURS[i % len(FINISH_COLOURS)])))
        out.append((f"{SHAPES}/placeholders/placeholder{sid}.atlas", placeholder_atlas(sid)))
    return out


def shape_images(table):
    """(svg name, svg, asset path, w, h) of every mask and figure."""
    jobs = []
    for letter, strokes in table.items():
        sid = shape_id(letter)
        jobs.append((f"mask{sid}.svg", mask_svg(strokes), f"{SHAPES}/mask{sid}.png", MASK, MASK))
        jobs.append((f"placeholder{sid}.svg", figure_svg(strokes), f"{SHAPES}/placeholders/placeholder{sid}.png",
                     FIGURE, FIGURE))
    return jobs


def image_rows():
    rows = [(f"{FOLDER}/background.png", 1332, 960, background()),
            (f"{FOLDER}/point.png", 60, 60, point_svg()),
            (f"{FOLDER}/endpoint.png", 60, 60, endpoint_svg()),
            (f"{FOLDER}/speechpaused.png", 110, 110, speech_icon(False)),
            (f"{FOLDER}/speechplaying.png", 110, 110, speech_icon(True))]
    rows += [(f"{POPUP}/{sid}.png", 210, 210, thumbnail(pic)) for sid, (_, pic, _, _) in SCENES.items()]
    return rows


def check_content(table):
    """Every path has points, every letter a scene names exists, and the
    first path of every shape has two points or more (the drag hint)."""
    for sid, (_, _, puzzles, _) in SCENES.items():
        for puzzle in puzzles:
            for letter in puzzle:
                if letter not in table:
                    raise SystemExit(f"make_traceshapes: {sid} names {letter!r}, which has no strokes")
    for letter, strokes in table.items():
        if not strokes or any(not st for st in strokes):
            raise SystemExit(f"make_traceshapes: {letter!r} has an empty stroke")
        if len(strokes[0]) < 2:
            raise SystemExit(f"make_traceshapes: the first stroke of {letter!r} is a dot")
        for st in strokes:
            for x, y in st:
                if not (0 <= x <= FRAME and 0 <= y <= FRAME):
                    raise SystemExit(f"make_traceshapes: {letter!r} leaves the frame at {x:.0f}, {y:.0f}")


def main(argv):
    table = glyph_table()
    rows = image_rows()
    files = shape_files(table)
    jobs = shape_images(table)
    if "--list" in argv:
        a.list_rows(rows)
        for path, _ in files:
            print(path)
        for *_, asset, _w, _h in jobs:
            print(asset)
        return 0
    check_content(table)
    a.render_rows(rows, ART, ASSETS)
    # The masks and figures come from the strokes above: their SVG is not kept.
    scratch = tempfile.mkdtemp(prefix="traceshapes-")
    try:
        a.render_all(jobs, scratch, ASSETS)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for path, text in files:
        a.write_text(os.path.join(ASSETS, path), text)
    a.write_text(BOOK_FRAGMENT, book_fragment())
    a.write_json(VOICES, voice_table())
    print(f"make_traceshapes: {len(table)} shapes, {len(rows) + len(files) + len(jobs)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
