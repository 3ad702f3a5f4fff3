#!/usr/bin/env python3
"""Draws the themes' world maps and the parents' area into tools/art/ and assets/.

Usage: python3 tools/content/make_themes.py [--list]

A world map (scene "scenes.submenu") is one picture with a winding road,
the books of its theme as skeletal icons (skin "lock" and one skin per
book label; animations "idle", "jump" with its event "jump", and "tap"),
a toy car (animations "idle", "accelerate", "run" and "break") and the
house at the road's start. Each of the four themes has its own layout,
resource/submenus/<theme>/submenu.xml; the icons, the car, the cup and the
stars are shared below resource/submenus/. The books of each theme are the
app's own games (app/scenes/submenu.cpp lists them in gBooks), and the
labels here must match that list.

The parents' area (resource/parentsarea/) gets its layouts for the "OEM"
platform and the others, its buttons and links, and the scrolling
educational guide. The area's more-apps button is placed by its own
component; the layout keeps the slot "moreappsslot" free for it.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib import (button_base, circle, document, ellipse, group, num, path, polygon, rect,  # noqa: E402
                    render_all, rounded_star, shade, text, write_text)
from make_skeletons import atlas_text, pack, page_svg  # noqa: E402
from scenery import _cloud, _flower, _hills, _sky  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "tools", "art")
ASSETS = os.path.join(ROOT, "assets")
SUBMENUS = "resource/submenus/"
PARENTS = "resource/parentsarea/"
W, H = 1332, 960

# The road of every map, in the order the car drives it; the stops of books
# 1 to 5 are the 2nd, 4th, 6th, 9th and 12th points.
ROAD = [(1070, 560), (850, 480), (654, 467), (588, 475), (363, 502), (324, 573),
        (299, 626), (174, 728), (299, 777), (408, 781), (635, 776), (740, 786)]
STOPS = [1, 3, 5, 8, 11]

# Theme -> (sky colours, hill colours, [(label, cover colour, symbol)]).
THEMES = {
    "zendra_colours": (("#bfe9fb", "#eaf8ff"), ["#bcd63c", "#6cbe45", "#4f9e3a"],
                       [("colours1", "yellow", "brush"), ("colours2", "blue", "brush"), ("colours3", "green", "brush"),
                        ("colours4", "red", "pencil"), ("colours5", "orange", "brush")]),
    "zendra_words": (("#f9e0f0", "#fff6e0"), ["#f49ac1", "#e07aa8", "#c95c8e"],
                     [("words1", "pink", "a"), ("words2", "purple", "b"), ("words3", "blue", "c")]),
    "zendra_numbers": (("#e0f0ff", "#fff6e0"), ["#8fd3f4", "#4fb3e8", "#2f6fb3"],
                       [("numbers1", "orange", "1"), ("numbers2", "green", "2"), ("numbers3", "red", "3"),
                        ("numbers4", "yellow", "4")]),
    "zendra_puzzles": (("#fff1c9", "#fff6e0"), ["#f7b500", "#f7941d", "#a86b3c"],
                       [("puzzles1", "leaf", "p"), ("puzzles2", "skydeep", "m"), ("puzzles3", "purple", "s"),
                        ("puzzles4", "pink", "p"), ("puzzles5", "gold", "m")]),
}

ICON = (150, 170)   # a book's cover
CAR = (150, 96)

# ---------------------------------------------------------------- the map


def road_path():
    d = f"M{ROAD[0][0]},{ROAD[0][1]}"
    for (x0, y0), (x1, y1) in zip(ROAD, ROAD[1:]):
        d += f" Q{num((x0 + x1) / 2)},{num((y0 + y1) / 2 - 10)} {x1},{y1}"
    return d


def map_picture(theme):
    (top, bottom), hills, _books = THEMES[theme]
    defs, sky = _sky(W, H, top, bottom)
    road = (path(road_path(), fill=None, stroke="#a86b3c", width=64)
            + path(road_path(), fill=None, stroke="#f1e1cb", width=48)
            + path(road_path(), fill=None, stroke="#ffffff", width=4))
    stops = "".join(ellipse(*ROAD[i], 54, 18, fill="#ffffff", stroke="ink", width=4, opacity=0.8) for i in STOPS)
    flowers = "".join(_flower(x, y, colour) for x, y, colour in
                      ((80, 900, "red"), (520, 640, "yellow"), (980, 700, "pink"), (1240, 860, "purple"),
                       (1120, 420, "red"), (120, 540, "yellow")))
    return document(W, H, sky + _cloud(200, 140, 1.0) + _cloud(760, 110, 0.8) + _cloud(1160, 180, 1.0)
                    + _hills(W, H, 380, hills) + road + stops + flowers, defs)


def house(w=200, h=200):
    return document(w, h, rect(30, 80, 140, 110, 6, fill="cream") + polygon([(16, 90), (100, 16), (184, 90)], fill="red")
                    + rect(84, 122, 36, 68, 4, fill="brown") + rect(42, 104, 30, 30, 4, fill="sky"))


def cup(w=73, h=67):
    return document(w, h, path(f"M14,6 H{w - 14} V24 Q{w - 14},44 {w / 2},46 Q14,44 14,24 Z", fill="gold", width=4)
                    + rect(w / 2 - 6, 44, 12, 10, 2, fill="gold", width=3) + rect(w / 2 - 18, 54, 36, 10, 3, fill="orange", width=3))


def star_picture(colour, w=36, h=39):
    return document(w, h, rounded_star(w / 2, h / 2 + 1, 16, 8, fill=colour, width=3))


# ---------------------------------------------------------------- skeletons


def cover(colour, symbol):
    w, h = ICON
    art = {"brush": path("M50,110 L100,60 L108,68 L58,118 Z", fill="brown", width=4) + circle(52, 116, 12, fill="white", width=4),
           "pencil": polygon([(44, 120), (100, 64), (112, 76), (56, 132)], fill="yellow", width=4)}.get(symbol)
    if art is None:
        art = text(w / 2, 118, symbol, 64)
    return (rect(8, 10, w - 16, h - 18, 18, fill=shade(colour if colour.startswith("#") else {
        "yellow": "#fbdf06", "blue": "#11a0db", "green": "#bcd63c", "red": "#ed1b2f", "orange": "#f7941d",
        "pink": "#f49ac1", "purple": "#8e6bbf", "leaf": "#6cbe45", "skydeep": "#4fb3e8", "gold": "#f7b500"}[colour], 0.7))
            + rect(8, 4, w - 22, h - 18, 18, fill=colour) + rect(20, 14, 12, h - 38, 6, fill="white", stroke=None, opacity=0.4)
            + art)


def lock_cover():
    w, h = ICON
    return (rect(8, 4, w - 22, h - 18, 18, fill="grey")
            + path(f"M{w / 2 - 24},80 V62 Q{w / 2},30 {w / 2 + 24},62 V80", fill=None, stroke="ink", width=10)
            + rect(w / 2 - 36, 78, 72, 54, 10, fill="gold"))


def icon_skeleton():
    labels = [(label, colour, symbol) for _t, (_s, _h, books) in THEMES.items() for label, colour, symbol in books]
    parts = {"lock": (ICON[0], ICON[1], lock_cover())}
    for label, colour, symbol in labels:
        parts[label] = (ICON[0], ICON[1], cover(colour, symbol))
    region = {"x": 0, "y": ICON[1] / 2, "width": ICON[0], "height": ICON[1]}
    skins = {"default": {}, "lock": {"cover": {"cover": dict(region, path="lock")}}}
    for label, *_ in labels:
        skins[label] = {"cover": {"cover": dict(region, path=label)}}
    bob = {"translate": [{"time": 0, "y": 0}, {"time": 1.0, "y": 6}, {"time": 2.0, "y": 0}]}
    jump = {"translate": [{"time": 0, "y": 0}, {"time": 0.25, "y": 60}, {"time": 0.5, "y": 0}, {"time": 1.6, "y": 0}],
            "scale": [{"time": 0, "x": 1.1, "y": 0.9}, {"time": 0.15, "x": 1, "y": 1}, {"time": 0.5, "x": 1.1, "y": 0.9},
                      {"time": 0.65, "x": 1, "y": 1}]}
    tap = {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.12, "x": 1.2, "y": 0.85}, {"time": 0.4, "x": 1, "y": 1}]}
    doc = {
        "skeleton": {"spine": "3.8.99", "x": -ICON[0] / 2, "y": 0, "width": ICON[0], "height": ICON[1], "images": "./"},
        "bones": [{"name": "root"}, {"name": "book", "parent": "root"}],
        "slots": [{"name": "cover", "bone": "book", "attachment": "cover"}],
        "skins": skins,
        "events": {"jump": {}},
        "animations": {"idle": {"bones": {"book": bob}}, "jump": {"bones": {"book": jump}, "events": [{"time": 0.5, "name": "jump"}]},
                       "tap": {"bones": {"book": tap}}},
    }
    return parts, doc


def car_part():
    w, h = CAR
    return (path(f"M10,{h - 30} Q14,{h - 60} 40,{h - 62} L52,22 Q58,10 76,10 H100 Q116,10 120,30 L126,{h - 62} "
                 f"Q{w - 10},{h - 60} {w - 8},{h - 30} Z", fill="red")
            + rect(62, 22, 50, 30, 8, fill="sky", width=4)
            + circle(38, h - 24, 18, fill="ink", stroke=None) + circle(w - 38, h - 24, 18, fill="ink", stroke=None)
            + circle(38, h - 24, 7, fill="grey", stroke=None) + circle(w - 38, h - 24, 7, fill="grey", stroke=None))


def car_skeleton():
    parts = {"car": (CAR[0], CAR[1], car_part())}
    region = {"x": 0, "y": CAR[1] / 2, "width": CAR[0], "height": CAR[1]}
    shake = {"translate": [{"time": 0, "y": 0}, {"time": 0.1, "y": 3}, {"time": 0.2, "y": 0}]}
    lean_back = {"rotate": [{"time": 0, "angle": 0}, {"time": 0.15, "angle": 6}, {"time": 0.3, "angle": 0}]}
    lean_fwd = {"rotate": [{"time": 0, "angle": 0}, {"time": 0.15, "angle": -6}, {"time": 0.3, "angle": 0}]}
    doc = {
        "skeleton": {"spine": "3.8.99", "x": -CAR[0] / 2, "y": 0, "width": CAR[0], "height": CAR[1], "images": "./"},
        "bones": [{"name": "root"}, {"name": "body", "parent": "root"}],
        "slots": [{"name": "car", "bone": "body", "attachment": "car"}],
        "skins": {"default": {"car": {"car": region}}},
        "animations": {"idle": {"bones": {"body": {"translate": [{"time": 0, "y": 0}, {"time": 0.6, "y": 1}, {"time": 1.2, "y": 0}]}}},
                       "accelerate": {"bones": {"body": lean_back}}, "run": {"bones": {"body": shake}},
                       "break": {"bones": {"body": lean_fwd}}},
    }
    return parts, doc


def skeleton_jobs(name, parts, doc):
    placed, width, height = pack(parts, 1024 if len(parts) > 6 else 512)
    page = f"{name}.png"
    write_text(os.path.join(ASSETS, SUBMENUS, f"{name}.atlas"), atlas_text(page, parts, placed, width, height))
    write_text(os.path.join(ASSETS, SUBMENUS, f"{name}.json"), json.dumps(doc, indent=1) + "\n")
    return [(f"{SUBMENUS}{name}.svg", page_svg(parts, placed, width, height), f"{SUBMENUS}{page}", width, height)]


# ---------------------------------------------------------------- layouts


def map_layout(theme):
    _sky_colours, _hills_colours, books = THEMES[theme]
    items = [f'  <item type="image" id="map" left="666" top="480" path="{SUBMENUS}{theme}/">map.png</item>']
    for k, (label, _c, _s) in enumerate(books):
        x, y = ROAD[STOPS[k]]
        items.append(f'  <item type="spineobject" id="icon{label}" left="{x}" top="{y - 40}" path="{SUBMENUS}"'
                     f' skeletonfile="bookicon.json" atlasfile="bookicon.atlas" imagespath="" skin="lock"/>')
    items.append(f'  <item type="spineobject" id="car" left="{ROAD[0][0]}" top="{ROAD[0][1]}" xscale="0.7" yscale="0.7"'
                 f' path="{SUBMENUS}" skeletonfile="car.json" atlasfile="car.atlas" imagespath=""/>')
    items.append(f'  <item type="image" id="house" left="1150" top="520" path="{SUBMENUS}">house.png</item>')
    return ('<?xml version="1.0"?>\n<!-- Written by tools/content/make_themes.py: the world map of one theme. -->\n'
            '<layer id="submenu">\n' + "\n".join(items) + "\n</layer>\n")


# ---------------------------------------------------------------- parents' area


def parents_background():
    defs, sky = _sky(W, H, "#eaf8ff", "#ffffff")
    title = text(W / 2, 130, "For parents", 72, fill="white", stroke="ink")
    frame = rect(40, 214, 650, 616, 24, fill="white", stroke="ink", width=5)
    return document(W, H, sky + title + frame, defs)


def wide_button(label, colour, w=460, h=120):
    return document(w, h, button_base(w, h, colour) + text(w / 2, h * 0.6, label, 40))


def link(label, w=460, h=70):
    return document(w, h, text(w / 2, h * 0.65, label, 34, fill="blue", stroke=None, weight="bold")
                    + path(f"M40,{h - 8} H{w - 40}", stroke="blue", width=3))


def guide(w=612, h=795):
    rows = [("Colours and shapes", "Colouring and tracing train the hand for writing."),
            ("Letters and words", "Listening games link sounds and letters."),
            ("Numbers", "Counting games give meaning to numbers."),
            ("Puzzles and mazes", "Sorting and mazes build patience and planning."),
            ("Memory and music", "Memory games and music train attention.")]
    body = rect(0, 0, w, h, 0, fill="cream", stroke=None) + text(w / 2, 60, "Educational guide", 40, fill="navy", stroke=None)
    for i, (head, line) in enumerate(rows):
        y = 130 + i * 132
        body += (circle(48, y + 10, 26, fill=["yellow", "pink", "orange", "leaf", "purple"][i], width=4)
                 + text(90, y + 4, head, 30, fill="ink", stroke=None, anchor="start")
                 + text(90, y + 48, line, 20, fill="ink", stroke=None, weight="normal", anchor="start"))
    return document(w, h, body)


def parents_layout(oem):
    items = [f'    <item type="image" id="parentsbackground" left="666" top="480" path="{PARENTS}">background.png</item>',
             f'    <item type="image" id="rateitbutton" left="1000" top="300" path="{PARENTS}">rateit.png</item>',
             # The more-apps button is made by its own component at this place.
             '    <item type="group" id="moreappsslot" left="1000" top="460" width="460" height="120"/>']
    if not oem:
        items += [f'    <item type="image" id="supportlink" left="1000" top="600" path="{PARENTS}">supportlink.png</item>',
                  f'    <item type="image" id="weblink" left="1000" top="680" path="{PARENTS}">weblink.png</item>']
    items.append(f'  <item type="image" id="legallink" left="1000" top="760" path="{PARENTS}">legallink.png</item>')
    return ('<?xml version="1.0"?>\n<!-- Written by tools/content/make_themes.py: the parents\' area'
            + (' on the "OEM" platform' if oem else "") + '. -->\n<layer id="parentsarea">\n'
            + "\n".join(items) + "\n</layer>\n")


# ---------------------------------------------------------------- main


def image_jobs():
    rows = [(f"{SUBMENUS}{theme}/map.png", W, H, map_picture(theme)) for theme in THEMES]
    rows += [(f"{SUBMENUS}house.png", 200, 200, house()), (f"{SUBMENUS}cup.png", 73, 67, cup()),
             (f"{SUBMENUS}yellowstar.png", 36, 39, star_picture("yellow")),
             (f"{SUBMENUS}graystar.png", 36, 39, star_picture("grey")),
             (f"{PARENTS}background.png", W, H, parents_background()),
             (f"{PARENTS}rateit.png", 460, 120, wide_button("Rate this app", "orange")),
             (f"{PARENTS}supportlink.png", 460, 70, link("Write to us")),
             (f"{PARENTS}weblink.png", 460, 70, link("Our web site")),
             (f"{PARENTS}legallink.png", 460, 70, link("Privacy policy")),
             (f"{PARENTS}educationalguide.jpg", 612, 795, guide())]
    return [(os.path.splitext(a)[0] + ".svg", svg, a, w, h) for a, w, h, svg in rows]


def text_files():
    files = {f"{SUBMENUS}{theme}/submenu.xml": map_layout(theme) for theme in THEMES}
    files[f"{PARENTS}parentsarea.xml"] = parents_layout(False)
    files[f"{PARENTS}parentsareaoem.xml"] = parents_layout(True)
    return files


def listing():
    out = [job[2] for job in image_jobs()] + list(text_files())
    for name in ("bookicon", "car"):
        out += [f"{SUBMENUS}{name}.{ext}" for ext in ("json", "atlas", "png")]
    return out


def main(argv):
    if "--list" in argv:
        print("\n".join(listing()))
        return 0
    jobs = image_jobs() + skeleton_jobs("bookicon", *icon_skeleton()) + skeleton_jobs("car", *car_skeleton())
    for rel, content in text_files().items():
        write_text(os.path.join(ASSETS, rel), content)
    render_all(jobs, ART, ASSETS)
    print(f"make_themes: {len(listing())} files")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
