#!/usr/bin/env python3
"""Content of the paint studio: its two layouts, the tool column's images,
the colour swatches, the special-brush entries, the stickers and their
close button, the plain-colour and photo entries of the background list,
and the options menu's save, reset and share buttons.

Usage: python3 tools/content/make_paintstudio.py [--list]

The layouts are specialgames/paint/images/paintgame.xml (the normal studio)
and paintgame_stickers.xml (the stickers studio). The background list names
the picture and vector backgrounds of make_paintcanvas.py by their files
and shows their thumbnails. Images go below assets/, their SVG sources below
tools/art/. --list prints the asset paths (relative to assets/).
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib import (blob, button_base, circle, document, ellipse, group, num, path, polygon,  # noqa: E402
                    rect, round_button_base, rounded_star, run_generator)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "tools", "art")
ASSETS = os.path.join(ROOT, "assets")
PAINT = "specialgames/paint/images/"
STUDIO = PAINT + "studio/"
STICKERS = PAINT + "stickers/"
COMMON = "resource/common/"

TOOL_W, TOOL_H = 104, 86
BRUSH_W, BRUSH_H = 120, 96
SELECTED = "#c13c96"

COLOURS = ["#ed1b2f", "#f7941d", "#fbdf06", "#6cbe45", "#1e8c3a",
           "#4fb3e8", "#2f4fb3", "#8e4fbf", "#f49ac1", "#7a4a2a", "#111111"]

# Tools of the normal studio: type, icon, colour of the button.
TOOLS = [("pencil", "pencil", "#fbdf06"), ("brush", "brush", "#f7941d"), ("marker", "marker", "#4fb3e8"),
         ("specialbrush", "magic", "#8e6bbf"), ("eraser", "eraser", "#f49ac1"), ("bucket", "bucket", "#6cbe45"),
         ("paper", "paper", "#11a0db"), ("stickers", "stickers", "#ed1b2f")]
STICKER_TOOLS = [("pencil", "pencil", "#fbdf06"), ("marker", "marker", "#4fb3e8"),
                 ("eraser", "eraser", "#f49ac1"), ("stickers", "stickers", "#ed1b2f"), ("paper", "paper", "#11a0db")]

SPECIAL = ["neon", "fur", "sparkle", "star", "flowers", "hearts", "rainbow"]

# name, width, height
STICKER_PICTURES = [("sun", 150, 150), ("cloud", 160, 110), ("heart", 130, 120), ("flower", 140, 140),
                    ("cat", 150, 150), ("fish", 160, 110), ("train", 220, 100), ("balloon", 100, 150),
                    ("butterfly", 150, 120), ("tree", 120, 160), ("rainbow", 220, 100), ("star", 80, 60)]

# Plain colours offered as backgrounds: name, colour.
PLAIN = [("white", "#ffffff"), ("night", "#1b1f3b"), ("sunny", "#fff2a8"), ("mint", "#d8f5e0")]
PICTURES = ["meadow", "beach", "nightsky"]
VECTORS = ["garden", "sea", "space"]


# ---------------------------------------------------------------- icons

def icon(kind, s=1.0):
    """A tool's symbol drawn around (0, 0), about 60 units tall."""
    if kind == "pencil":
        return group(polygon([(-8, -30), (8, -30), (8, 16), (0, 30), (-8, 16)], fill="#fbdf06")
                     + polygon([(-8, 16), (8, 16), (0, 30)], fill="#f1e1cb")
                     + polygon([(-3, 24), (3, 24), (0, 30)], fill="ink", stroke=None)
                     + rect(-8, -34, 16, 8, 2, fill="#f49ac1"), f"rotate(35) scale({s})")
    if kind == "brush":
        return group(rect(-5, -34, 10, 38, 4, fill="#a86b3c")
                     + rect(-8, 2, 16, 8, 2, fill="#c9d3d8")
                     + path("M-9,10 C-11,24 -4,32 0,34 C4,32 11,24 9,10 Z", fill="#ed1b2f"), f"rotate(35) scale({s})")
    if kind == "marker":
        return group(rect(-10, -30, 20, 44, 6, fill="#4fb3e8")
                     + rect(-10, -30, 20, 12, 5, fill="#2f6fb3")
                     + polygon([(-7, 14), (7, 14), (3, 30), (-3, 30)], fill="#2f6fb3"), f"rotate(35) scale({s})")
    if kind == "magic":
        return group(rect(-4, -8, 8, 44, 3, fill="#0e3947", stroke=None)
                     + rounded_star(0, -18, 18, 8, fill="#fbdf06")
                     + circle(18, -30, 3, fill="white", stroke=None) + circle(-18, -26, 2.5, fill="white", stroke=None),
                     f"rotate(25) scale({s})")
    if kind == "eraser":
        return group(rect(-22, -12, 44, 24, 5, fill="#f49ac1") + rect(-22, -12, 16, 24, 5, fill="#4fb3e8"),
                     f"rotate(-30) scale({s})")
    if kind == "bucket":
        return group(path("M-20,-12 L20,-12 L15,26 L-15,26 Z", fill="#c9d3d8")
                     + ellipse(0, -12, 20, 6, fill="#6cbe45")
                     + path("M-20,-12 C-22,-34 22,-34 20,-12", stroke="ink", width=4)
                     + path("M14,-10 C24,-2 26,10 22,18", fill=None, stroke="#6cbe45", width=7), f"scale({s})")
    if kind == "paper":
        return group(rect(-24, -24, 48, 48, 4, fill="white")
                     + path("M-20,14 L-6,-2 L4,8 L10,2 L20,14 Z", fill="#6cbe45", stroke=None)
                     + circle(10, -10, 6, fill="#fbdf06", stroke=None) + rect(-24, -24, 48, 48, 4), f"scale({s})")
    if kind == "stickers":
        return group(rounded_star(0, 0, 28, 13, fill="#fbdf06")
                     + path("M10,18 L22,6 L22,18 Z", fill="white"), f"scale({s})")
    raise ValueError(kind)


def tool_button(kind, colour, selected):
    w, h = TOOL_W, TOOL_H
    face = SELECTED if selected else colour
    body = button_base(w, h, face, radius=22)
    if selected:
        body += rect(4, 4, w - 8, h - 12, 20, fill=None, stroke="white", width=4)
    body += group(icon(kind), f"translate({w / 2} {h / 2 - 4})")
    return document(w, h, body)


# ---------------------------------------------------------------- panels

def tools_background(w=130, h=960):
    body = rect(0, 0, w, h, 0, fill="#2f6fb3", stroke=None)
    body += rect(w - 10, 0, 10, h, 0, fill="#1f4f8a", stroke=None)
    for i in range(12):
        body += circle(20 + (i * 37) % 90, 40 + i * 80, 6, fill="white", stroke=None, opacity=0.12)
    return document(w, h, body)


def options_background(w=170, h=960):
    body = rect(0, 0, w, h, 0, fill="#fff6e0", stroke=None)
    body += rect(w - 8, 0, 8, h, 0, fill="#e3d2b0", stroke=None)
    body += rect(0, 0, 6, h, 0, fill="#e9dcc0", stroke=None)
    return document(w, h, body)


def swatch_back(s=90):
    return document(s, s, circle(s / 2, s / 2, s / 2 - 1, fill="white", stroke=None))


def swatch_front(s=78):
    """A paint blob in white, tinted by the swatch's colour, with a shine."""
    body = blob(s / 2, s / 2, s / 2 - 6, bumps=6, depth=0.08, fill="white", stroke=None)
    return document(s, s, body)


def special_entry(name, selected):
    w, h = BRUSH_W, BRUSH_H
    body = button_base(w, h, SELECTED if selected else "#fff6e0", radius=20)
    cx, cy = w / 2, h / 2 - 4
    glows = ["#fffc00", "#ff6666", "#f696ff", "#8650ff", "#2d46ff", "#2dfffd", "#55ff2d"]
    if name == "neon":
        body += path(f"M{cx - 36},{cy + 10} C{cx - 16},{cy - 24} {cx + 8},{cy + 24} {cx + 36},{cy - 10}",
                     stroke="#ff66ff", width=14, opacity=0.5)
        body += path(f"M{cx - 36},{cy + 10} C{cx - 16},{cy - 24} {cx + 8},{cy + 24} {cx + 36},{cy - 10}",
                     stroke="white", width=4)
    elif name == "fur":
        for i in range(14):
            a = i * math.pi / 7
            body += path(f"M{num(cx)},{num(cy)} L{num(cx + 26 * math.cos(a))},{num(cy + 22 * math.sin(a))}",
                         stroke="#8650ff", width=4)
    elif name == "sparkle":
        for i, (dx, dy, r) in enumerate([(-22, -8, 12), (8, 10, 16), (26, -14, 9), (-6, 18, 7)]):
            body += rounded_star(cx + dx, cy + dy, r, r / 3, n=4, fill=glows[i + 1], stroke=None)
    elif name == "star":
        for i, (dx, dy, r) in enumerate([(-24, 6, 14), (4, -10, 18), (28, 10, 12)]):
            body += rounded_star(cx + dx, cy + dy, r, r / 2.3, fill=glows[i * 2])
    elif name == "flowers":
        for k, (dx, dy, col) in enumerate([(-22, 4, "#ff5a8a"), (6, -8, "#ffb020"), (28, 8, "#8a5cff")]):
            for p in range(5):
                a = p * 2 * math.pi / 5
                body += circle(cx + dx + 8 * math.cos(a), cy + dy + 8 * math.sin(a), 6, fill=col, stroke=None)
            body += circle(cx + dx, cy + dy, 4, fill="#fff3a0", stroke=None)
    elif name == "hearts":
        for dx, dy, col, sc in [(-22, 2, "#ff3b5c", 0.8), (8, -6, "#ff7fb0", 1.0), (30, 10, "#d63cff", 0.6)]:
            d = "M0,14 C-16,3 -18,-7 -12,-13 C-7,-18 -1,-15 0,-10 C1,-15 7,-18 12,-13 C18,-7 16,3 0,14 Z"
            body += group(path(d, fill=col, stroke=None), f"translate({num(cx + dx)} {num(cy + dy)}) scale({sc})")
    elif name == "rainbow":
        for i, col in enumerate(["#ff1000", "#fff800", "#09b632", "#00e7ff", "#000590", "#ff00c6"]):
            r = 36 - i * 5
            body += path(f"M{num(cx - r)},{num(cy + 18)} A{num(r)},{num(r)} 0 0 1 {num(cx + r)},{num(cy + 18)}",
                         stroke=col, width=5)
    return document(w, h, body)


# ---------------------------------------------------------------- stickers

def sticker(name, w, h):
    cx, cy = w / 2, h / 2
    if name == "sun":
        rays = "".join(group(rect(cx - 5, 4, 10, 26, 5, fill="#f7b500"), f"rotate({i * 45} {cx} {cy})")
                       for i in range(8))
        body = rays + circle(cx, cy, 46, fill="#fbdf06") + circle(cx - 15, cy - 8, 5, fill="ink", stroke=None) \
            + circle(cx + 15, cy - 8, 5, fill="ink", stroke=None) \
            + path(f"M{cx - 18},{cy + 12} Q{cx},{cy + 30} {cx + 18},{cy + 12}", width=5)
    elif name == "cloud":
        body = blob(cx, cy + 8, 48, bumps=6, depth=0.16, fill="white") \
            + circle(cx - 14, cy + 4, 4, fill="ink", stroke=None) + circle(cx + 14, cy + 4, 4, fill="ink", stroke=None)
    elif name == "heart":
        body = path(f"M{cx},{h - 12} C{cx - 70},{cy} {cx - 50},{6} {cx},{32} C{cx + 50},{6} {cx + 70},{cy} {cx},{h - 12} Z",
                    fill="#ff3b5c") + ellipse(cx - 28, 36, 10, 6, fill="white", stroke=None, opacity=0.6)
    elif name == "flower":
        petals = "".join(circle(cx + 36 * math.cos(i * math.pi / 3), cy + 36 * math.sin(i * math.pi / 3), 24,
                                fill="#f49ac1") for i in range(6))
        body = petals + circle(cx, cy, 24, fill="#fbdf06")
    elif name == "cat":
        body = polygon([(cx - 50, cy - 20), (cx - 40, 8), (cx - 12, cy - 40)], fill="#f7941d") \
            + polygon([(cx + 50, cy - 20), (cx + 40, 8), (cx + 12, cy - 40)], fill="#f7941d") \
            + circle(cx, cy + 10, 54, fill="#f7941d") \
            + ellipse(cx - 20, cy, 7, 10, fill="ink", stroke=None) + ellipse(cx + 20, cy, 7, 10, fill="ink", stroke=None) \
            + polygon([(cx - 7, cy + 18), (cx + 7, cy + 18), (cx, cy + 26)], fill="#f49ac1") \
            + path(f"M{cx - 50},{cy + 24} L{cx - 20},{cy + 26} M{cx + 50},{cy + 24} L{cx + 20},{cy + 26}", width=3)
    elif name == "fish":
        body = polygon([(w - 12, 16), (w - 12, h - 16), (w - 50, cy)], fill="#11a0db") \
            + ellipse(cx - 14, cy, 58, 38, fill="#4fb3e8") + circle(cx - 44, cy - 8, 7, fill="white") \
            + circle(cx - 44, cy - 8, 3, fill="ink", stroke=None) \
            + path(f"M{cx - 10},{cy - 30} Q{cx},{cy} {cx - 10},{cy + 30}", width=4)
    elif name == "train":
        body = rect(10, 24, 96, 52, 8, fill="#ed1b2f") + rect(20, 6, 40, 26, 6, fill="#ed1b2f") \
            + rect(28, 12, 24, 14, 3, fill="#8fd3f4") + rect(114, 30, 96, 46, 8, fill="#fbdf06") \
            + rect(106, 48, 10, 8, 0, fill="ink", stroke=None) \
            + "".join(circle(x, 82, 12, fill="#0e3947") + circle(x, 82, 4, fill="white", stroke=None)
                      for x in (32, 84, 138, 188))
    elif name == "balloon":
        body = path(f"M{cx},{h - 40} Q{cx + 10},{h - 20} {cx - 4},{h - 4}", width=3) \
            + ellipse(cx, 60, 42, 54, fill="#ed1b2f") + polygon([(cx - 8, 116), (cx + 8, 116), (cx, 108)], fill="#ed1b2f") \
            + ellipse(cx - 16, 40, 8, 14, fill="white", stroke=None, opacity=0.5)
    elif name == "butterfly":
        body = ellipse(cx - 34, cy - 14, 32, 30, fill="#8e6bbf") + ellipse(cx + 34, cy - 14, 32, 30, fill="#8e6bbf") \
            + ellipse(cx - 26, cy + 26, 22, 20, fill="#f49ac1") + ellipse(cx + 26, cy + 26, 22, 20, fill="#f49ac1") \
            + ellipse(cx, cy + 6, 8, 40, fill="#0e3947") \
            + path(f"M{cx - 4},{cy - 30} Q{cx - 16},{cy - 56} {cx - 26},{cy - 52} M{cx + 4},{cy - 30} "
                   f"Q{cx + 16},{cy - 56} {cx + 26},{cy - 52}", width=3)
    elif name == "tree":
        body = rect(cx - 12, 100, 24, 54, 4, fill="#a86b3c") + blob(cx, 66, 52, bumps=7, depth=0.12, fill="#6cbe45") \
            + circle(cx - 20, 60, 7, fill="#ed1b2f") + circle(cx + 18, 78, 7, fill="#ed1b2f") \
            + circle(cx + 8, 40, 7, fill="#ed1b2f")
    elif name == "rainbow":
        body = "".join(path(f"M{num(cx - r)},{h - 8} A{num(r)},{num(r)} 0 0 1 {num(cx + r)},{h - 8}",
                            fill=None, stroke=col, width=12)
                       for r, col in zip(range(96, 30, -12),
                                         ["#ff1000", "#f7941d", "#fff800", "#09b632", "#00a0e7", "#8e4fbf"])) \
            + blob(cx - 90, h - 16, 20, fill="white") + blob(cx + 90, h - 16, 20, fill="white")
    elif name == "star":
        body = rounded_star(cx, cy + 3, 28, 13, fill="#fbdf06")
    else:
        raise ValueError(name)
    return document(w, h, body)


def close_button(s=35):
    body = circle(s / 2, s / 2, s / 2 - 2, fill="#ed1b2f", stroke="white", width=3) \
        + path(f"M{s * 0.33},{s * 0.33} L{s * 0.67},{s * 0.67} M{s * 0.67},{s * 0.33} L{s * 0.33},{s * 0.67}",
               stroke="white", width=4)
    return document(s, s, body)


# ---------------------------------------------------------------- list entries

def plain_thumb(colour, w=120, h=90):
    return document(w, h, rect(3, 3, w - 6, h - 6, 10, fill=colour, stroke="#0e3947", width=4))


def photo_thumb(w=120, h=90):
    body = rect(3, 3, w - 6, h - 6, 10, fill="#8fd3f4", stroke="#0e3947", width=4)
    body += rect(w / 2 - 30, h / 2 - 18, 60, 40, 8, fill="#0e3947", stroke=None)
    body += rect(w / 2 - 12, h / 2 - 26, 24, 10, 3, fill="#0e3947", stroke=None)
    body += circle(w / 2, h / 2 + 2, 13, fill="white", stroke=None) + circle(w / 2, h / 2 + 2, 8, fill="#4fb3e8",
                                                                            stroke=None)
    return document(w, h, body)


# ---------------------------------------------------------------- options menu

def option_button(kind, w=112, h=101):
    body = round_button_base(min(w, h) - 2, "#11a0db" if kind != "resetbutton" else "#ed1b2f")
    cx, cy = (min(w, h) - 2) / 2, (min(w, h) - 2) / 2 - 2
    if kind == "savebutton":
        body += rect(cx - 24, cy - 24, 48, 48, 6, fill="white") + rect(cx - 14, cy - 24, 28, 16, 2, fill="#c9d3d8") \
            + rect(cx - 16, cy + 4, 32, 16, 2, fill="#fbdf06")
    elif kind == "resetbutton":
        body += path(f"M{cx - 20},{cy - 18} L{cx + 20},{cy + 22} M{cx + 20},{cy - 18} L{cx - 20},{cy + 22}",
                     stroke="white", width=10)
    elif kind == "sharebutton":
        body += rect(cx - 26, cy - 16, 52, 36, 4, fill="white") + path(f"M{cx - 26},{cy - 16} L{cx},{cy + 4} L{cx + 26},{cy - 16}",
                                                                        width=4)
    elif kind == "restartbutton":
        body += path(f"M{cx + 18},{cy - 14} A22,22 0 1 0 {cx + 22},{cy + 6}", fill=None, stroke="white", width=9) \
            + polygon([(cx + 8, cy - 22), (cx + 30, cy - 22), (cx + 22, cy)], fill="white", stroke=None)
    return document(w, h, group(body, f"translate({(w - min(w, h) + 2) / 2} 0)"))


# ---------------------------------------------------------------- layouts

def tool_rows(tools, top, step):
    return [(t, kind, col, top + step * i) for i, (t, kind, col) in enumerate(tools)]


def colour_options():
    opts = "".join(f'<option value="{c}"/>' for c in COLOURS)
    return f'<options type="color" left="0" top="-410" yoffset="82">{opts}</options>'


def special_options():
    opts = "".join(f'<option value="{n}" imageprefix="studio/brush_{n}" width="{BRUSH_W}" height="{BRUSH_H}"/>'
                   for n in SPECIAL)
    return f'<options type="specialbrush" left="0" top="-330" yoffset="110">{opts}</options>'


def background_options():
    opts = []
    for name, colour in PLAIN:
        opts.append(f'<option value="blank" color="{colour}" width="120" height="90">'
                    f'<file>studio/bg_{name}.png</file></option>')
    for name in PICTURES:
        opts.append(f'<option value="{name}.jpg" isbackground="1" width="120" height="90">'
                    f'<file>backgrounds/thumb_{name}.png</file></option>')
    for name in VECTORS:
        opts.append(f'<option value="{name}" width="120" height="90"><file>vectorialbg/thumb_{name}.png</file></option>')
    opts.append('<option value="custom" width="120" height="90"><file>studio/bg_photo.png</file></option>')
    return f'<options type="vectorialbg" left="10" top="70" yoffset="105">{"".join(opts)}</options>'


def sticker_options():
    opts = "".join(f'<option width="{w}" height="{h}"><file>stickers/{n}.png</file></option>'
                   for n, w, h in STICKER_PICTURES)
    return f'<options type="stickers" left="10" top="75" yoffset="125">{opts}</options>'


def layout(scene_id, tools, with_share, restart):
    options_for = {"pencil": colour_options(), "brush": colour_options(), "marker": colour_options(),
                   "bucket": colour_options(), "specialbrush": special_options(), "paper": background_options(),
                   "stickers": sticker_options()}
    step = 96 if len(tools) > 6 else 120
    top = -380 if len(tools) > 6 else -300
    rows = []
    for t, kind, _, y in tool_rows(tools, top, step):
        rows.append(f'  <tool type="{t}">\n'
                    f'   <button left="0" top="{y}" width="{TOOL_W}" height="{TOOL_H}">studio/tool_{kind}.png</button>\n'
                    f'   <buttonselected left="8" top="{y}" width="{TOOL_W}" height="{TOOL_H}">'
                    f'studio/tool_{kind}_sel.png</buttonselected>\n'
                    + (f"   {options_for[t]}\n" if t in options_for else "")
                    + "  </tool>\n")
    extra = ""
    if with_share:
        extra += ('  <sharebutton left="0" top="404" width="84" height="76">'
                  '<file>studio/sharetool.png</file></sharebutton>\n')
    if restart:
        extra += ('  <restartbutton fromdeviceright="70" fromdevicebottom="70" width="112" height="101">'
                  'restartbutton.png</restartbutton>\n')
    return ('<?xml version="1.0"?>\n'
            f'<scene id="{scene_id}">\n'
            ' <layer>\n </layer>\n'
            ' <tools left="0" top="480">\n'
            '  <background width="130" height="960">studio/toolsbackground.png</background>\n'
            '  <optionsbackground left="150" width="170" height="960">studio/optionsbackground.png</optionsbackground>\n'
            + "".join(rows) + extra +
            ' </tools>\n'
            '</scene>\n')


LAYOUTS = [
    (PAINT + "paintgame.xml", lambda: layout("paintgame", TOOLS, True, False)),
    (PAINT + "paintgame_stickers.xml", lambda: layout("paintgame_stickers", STICKER_TOOLS, False, True)),
]


def images():
    rows = [
        (STUDIO + "toolsbackground.png", 130, 960, tools_background()),
        (STUDIO + "optionsbackground.png", 170, 960, options_background()),
        (PAINT + "colorbuttonbg.png", 90, 90, swatch_back()),
        (PAINT + "colorbuttonfront.png", 78, 78, swatch_front()),
        (STICKERS + "closebutton.png", 35, 35, close_button()),
        (STUDIO + "bg_photo.png", 120, 90, photo_thumb()),
        (STUDIO + "sharetool.png", 84, 76, option_button("sharebutton", 84, 76)),
    ]
    for _, kind, colour in TOOLS:
        rows.append((STUDIO + f"tool_{kind}.png", TOOL_W, TOOL_H, tool_button(kind, colour, False)))
        rows.append((STUDIO + f"tool_{kind}_sel.png", TOOL_W, TOOL_H, tool_button(kind, colour, True)))
    for name in SPECIAL:
        rows.append((STUDIO + f"brush_{name}.png", BRUSH_W, BRUSH_H, special_entry(name, False)))
        rows.append((STUDIO + f"brush_{name}_sel.png", BRUSH_W, BRUSH_H, special_entry(name, True)))
    for name, w, h in STICKER_PICTURES:
        rows.append((STICKERS + f"{name}.png", w, h, sticker(name, w, h)))
    for name, colour in PLAIN:
        rows.append((STUDIO + f"bg_{name}.png", 120, 90, plain_thumb(colour)))
    for kind in ("savebutton", "resetbutton", "sharebutton", "restartbutton"):
        rows.append((COMMON + f"{kind}.png", 112, 101, option_button(kind)))
    return rows


def main(argv):
    return run_generator("make_paintstudio", argv, ART, ASSETS, rows=images(),
                         texts={asset: make() for asset, make in LAYOUTS})


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
