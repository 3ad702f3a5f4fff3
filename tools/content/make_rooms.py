#!/usr/bin/env python3
"""Builds the games rooms from tools/content/rooms.json.

Usage: python3 tools/content/make_rooms.py [--list] [--book-only]

A room is a scene of the bundled book: a bright page with the room's title
(written and spoken) and one large picture per game, whose tap opens the
game with the "gotoScene" action. The generator writes:

- tools/content/book/rooms.xml, the rooms' scenes (merged into the book by
  merge_book.py);
- books/zendra/rooms/<room>.png, each room's background, and its banner;
- resource/mainmenu/popupbuttons/<room>.png, the room's picture in the
  game-choice popup: its first games' pictures on a card of its colour.

The grid of pictures shrinks to fit however many games a room lists, up to
MAX_GAMES; each game's picture is resource/mainmenu/popupbuttons/<scene id>.png.
A listed game without a picture, a game listed twice, an unknown room or
more than MAX_GAMES games stop the run with an error naming them, and
nothing is written. --book-only writes the fragment alone (no art).
"""

import json
import math
import os
import sys
import xml.etree.ElementTree as ET

from artlib import PALETTE, c, document, list_rows, num, path, rect, render_rows, shade
from icons import place
from make_thumbnails import render_from_root
from scenery import _cloud, _hills, _sky

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(ROOT, "assets")
ART = os.path.join(ROOT, "tools", "art")
ROOMS_FILE = os.path.join(HERE, "rooms.json")
VOICES_FILE = os.path.join(HERE, "voices", "rooms.json")
FRAGMENT = os.path.join(HERE, "book", "rooms.xml")
PICTURES = "resource/mainmenu/popupbuttons/"
ART_DIR = "books/zendra/rooms/"
SPEECH = "books/zendra/speech"

MAX_GAMES = 24
PICTURE = 210                   # a game's picture, square
MAX_SCALE = 1.15                # a few games are shown a little larger
GAP = 28                        # between two pictures at scale 1
# Where the pictures may lie, in design units: inside what a 16:9 screen
# shows (y 105 to 855) below the banner, and inside a 4:3 screen's width.
GRID = (90, 268, 1152, 560)     # x, y, w, h

# The look of each room: its colour and the icons at the ends of its banner
# (the first also stands in the popup picture of a room without games).
LOOKS = {
    "zendra_room_words": ("orange", ["letters", "book", "letters"]),
    "zendra_room_numbers": ("blue", ["numbers", "star", "numbers"]),
    "zendra_room_puzzles": ("leaf", ["puzzle", "maze", "shapes"]),
    "zendra_room_arcade": ("purple", ["memory", "music", "star"]),
    "zendra_room_drawing": ("pink", ["crayon", "palette", "brush"]),
}


def fail(message):
    sys.exit(f"make_rooms: {message}")


def read_json(file_path):
    try:
        with open(file_path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        fail(f"cannot read {os.path.relpath(file_path, ROOT)}: {e}")


def short(room_id):
    return room_id.replace("zendra_room_", "")


def checked_rooms():
    """The rooms of rooms.json, each checked; stops at the first fault."""
    rooms = read_json(ROOMS_FILE).get("rooms")
    if not isinstance(rooms, list) or not rooms:
        fail("rooms.json has no list of rooms")
    for room in rooms:
        rid = room.get("id")
        if rid not in LOOKS:
            fail(f"unknown room {rid!r} in rooms.json (rooms: {', '.join(LOOKS)})")
        games = room.get("games")
        if not isinstance(games, list) or not all(isinstance(g, str) and g for g in games):
            fail(f"the games of {rid} are not a list of scene ids")
        if len(games) > MAX_GAMES:
            fail(f"{rid} lists {len(games)} games; a room shows at most {MAX_GAMES}")
        seen = set()
        for g in games:
            if g in seen:
                fail(f"{rid} lists {g} twice")
            seen.add(g)
            if not os.path.exists(os.path.join(ASSETS, PICTURES + g + ".png")):
                fail(f"{rid} lists {g}, whose picture assets/{PICTURES}{g}.png does not exist yet; "
                     "draw it first (210 x 210, from the game's own art)")
    return rooms


def titles():
    """room id -> language -> the room's title, from the rooms' voice table."""
    table = read_json(VOICES_FILE)["folders"][SPEECH]
    return {f"zendra_room_{os.path.splitext(name)[0].replace('room_', '')}": texts
            for name, texts in table.items()}


def grid(count):
    """(columns, rows, scale) that show `count` pictures largest in GRID; of
    grids as large, the one with the fewest empty places, then the widest."""
    _, _, w, h = GRID
    best, best_key = (1, 1, 0.0), None
    for cols in range(1, max(1, count) + 1):
        rows = max(1, math.ceil(count / cols))
        scale = min(w / (cols * (PICTURE + GAP)), h / (rows * (PICTURE + GAP)), MAX_SCALE)
        key = (round(scale, 6), -(cols * rows - count), cols)
        if best_key is None or key > best_key:
            best, best_key = (cols, rows, scale), key
    return best


def places(count):
    """The centre of each picture, row by row; a short last row is centred."""
    cols, rows, scale = grid(count)
    x0, y0, w, h = GRID
    pitch = (PICTURE + GAP) * scale
    top = y0 + h / 2 - rows * pitch / 2 + pitch / 2
    out = []
    for k in range(count):
        r, col = divmod(k, cols)
        in_row = min(cols, count - r * cols)
        left = x0 + w / 2 - in_row * pitch / 2 + pitch / 2
        out.append((left + col * pitch, top + r * pitch))
    return out, scale


def xml_text(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def scene_xml(room, title):
    rid = room["id"]
    name = short(rid)
    spots, scale = places(len(room["games"]))
    tiles = []
    for g, (x, y) in zip(room["games"], spots):
        tid = f"{rid}_game_{g}"
        tiles.append(
            f'          <item type="image" id="{tid}" left="{num(x)}" top="{num(y)}" '
            f'xscale="{num(scale)}" yscale="{num(scale)}" path="{PICTURES}"\n'
            f'                actions="tap:(playFX,[{tid}],[zendra_pop]);tap:(gotoScene,[{tid}],[{g}])">'
            f"{g}.png</item>")
    translations = "\n".join(f'            <translation lang="{lang}">{xml_text(t)}</translation>'
                             for lang, t in title.items())
    body = "\n".join(tiles)
    return f"""    <scene id="{rid}" type="bookscene"
           actions="enterScene:(playVoiceOff,[{rid}],[title])">
      <pages>
        <page id="{rid}_page" bound1="0" bound2="1332"/>
      </pages>
      <preloading>
        <sound id="zendra_pop" iscommonresource="1">sound/gamesnap.mp3</sound>
        <speech id="title">room_{name}.mp3</speech>
      </preloading>
      <layers>
        <layer id="{rid}_back">
          <item type="image" id="{rid}_background" left="666" top="480" path="{ART_DIR}">{name}.png</item>
        </layer>
        <layer id="{rid}_games">
          <item type="image" id="{rid}_banner" left="666" fromdevicetop="76" path="{ART_DIR}">{name}_banner.png</item>
          <item type="simpletext" id="{rid}_title" left="666" fromdevicetop="72" width="640" fontsize="46"
                color="#FFFFFF" stroke="4" strokecolor="#0E3947">
{translations}
          </item>
{body}
        </layer>
      </layers>
    </scene>"""


def fragment(rooms):
    names = titles()
    scenes = "\n".join(scene_xml(room, names[room["id"]]) for room in rooms)
    text = f"""<?xml version="1.0"?>
<!-- The games rooms of the bundled book, written by tools/content/make_rooms.py
     from tools/content/rooms.json: edit that list, not this file. Merged into
     assets/books/zendra/scenes.xml by scene id. -->
<book id="zendra">
  <scenes>
{scenes}
  </scenes>
</book>
"""
    ET.fromstring(text.encode("utf-8"))  # a fragment that does not parse is never written
    return text


# ---------------------------------------------------------------- art


def background(room_id, w=1332, h=960):
    """A sky in the room's colour, clouds and hills; nothing where the
    pictures lie, which may fill the whole width."""
    colour, _icons = LOOKS[room_id]
    defs, sky = _sky(w, h, shade(c(colour), 1.75), "#fffaf0", "roomsky")
    clouds = _cloud(200, 120, 1.0) + _cloud(1120, 140, 1.1) + _cloud(660, 60, 0.7)
    hills = _hills(w, h, 850, [PALETTE["green"], PALETTE["leaf"]])
    return document(w, h, sky + clouds + hills, defs)


def banner(room_id, w=900, h=120):
    colour, icons = LOOKS[room_id]
    ribbon = (path(f"M20,30 L70,30 L70,{h - 10} L20,{h - 10} L40,{h / 2 + 10} Z", fill=shade(c(colour), 0.75))
              + path(f"M{w - 20},30 L{w - 70},30 L{w - 70},{h - 10} L{w - 20},{h - 10} L{w - 40},{h / 2 + 10} Z",
                     fill=shade(c(colour), 0.75))
              + rect(60, 10, w - 120, h - 30, 30, fill=colour))
    ends = place(icons[0], 108, h / 2 - 5, 60) + place(icons[1], w - 108, h / 2 - 5, 60)
    return document(w, h, ribbon + ends)


def room_picture(room, size=210):
    """The room's picture in the popup: up to four of its games' pictures."""
    colour, icons = LOOKS[room["id"]]
    shown = room["games"][:4]
    body = rect(3, 3, size - 6, size - 6, 32, fill=colour, width=6) + rect(16, 16, size - 32, size - 32, 22,
                                                                         fill="cream", width=4)
    for k, g in enumerate(shown):
        x, y = 24 + (k % 2) * 84, 24 + (k // 2) * 84
        body += f'<image href="assets/{PICTURES}{g}.png" x="{x}" y="{y}" width="78" height="78"/>'
    if not shown:
        body += place(icons[0], size / 2, size / 2, 120)
    return document(size, size, body)


def art_rows(rooms):
    rows = []
    for room in rooms:
        name = short(room["id"])
        rows.append((f"{ART_DIR}{name}.png", 1332, 960, background(room["id"])))
        rows.append((f"{ART_DIR}{name}_banner.png", 900, 120, banner(room["id"])))
    return rows


def main(argv):
    rooms = checked_rooms()
    rows = art_rows(rooms)
    pictures = [(PICTURES + room["id"] + ".png", room) for room in rooms]
    if "--list" in argv:
        list_rows(rows)
        print("\n".join(asset for asset, _ in pictures))
        return 0
    text = fragment(rooms)
    tmp = FRAGMENT + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, FRAGMENT)
    if "--book-only" in argv:
        print(f"make_rooms: {len(rooms)} rooms written to {os.path.relpath(FRAGMENT, ROOT)}")
        return 0
    render_rows(rows, ART, ASSETS)
    for asset, room in pictures:
        render_from_root(asset, room_picture(room), 210)
    counts = ", ".join(f"{short(r['id'])} {len(r['games'])}" for r in rooms)
    print(f"make_rooms: {len(rooms)} rooms ({counts}), {len(rows) + len(pictures)} images")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
