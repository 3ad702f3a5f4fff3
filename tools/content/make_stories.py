#!/usr/bin/env python3
"""Draws the two told stories of the main menu and writes their scenes.

Usage: python3 tools/content/make_stories.py [--list] [--book-only]

"Mibbet's colours" (zendra_tellbasics1_1) and "The four elements"
(zendra_tellelementals1_1) are picture books of four pages each. Every page
is a group item of the scene: its background, the things on it that answer
a tap (a jump or a wiggle and a sound), and an arrow that turns to the next
page once the page's narration has been told. The page's timed sequence
moves the page's things, tells the page (tools/content/voices/stories.json)
and then shows the arrow; the last page shows the tick that finishes the
story. A turn slides the next page in from the right over the old one.

Writes the pictures and effects below assets/books/zendra/stories/, the
scenes' fragment tools/content/book/stories.xml (never edit it by hand),
and each story's picture for the game-choice popup. --list prints the
asset paths without drawing; --book-only writes only the fragment.
"""

import math
import os
import sys
import tempfile
from xml.sax.saxutils import quoteattr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib import (blob, circle, document, ellipse, group, num, path, polygon, rect,  # noqa: E402
                    render_rows, round_button_base, rounded_star, shade, write_text)
from make_sounds import Builder, encode  # noqa: E402
from scenery import _cloud, _flower, _hills, _sky  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "tools", "art")
ASSETS = os.path.join(ROOT, "assets")
HERE = os.path.dirname(os.path.abspath(__file__))
FRAGMENT = os.path.join(HERE, "book", "stories.xml")
FOLDER = "stories/"                      # below books/zendra/
IMAGES = "books/zendra/" + FOLDER
SOUNDS = IMAGES + "sound/"
POPUP = "resource/mainmenu/popupbuttons/"
W, H = 1332, 960

# The page's clock: the things move at once, the narration starts at
# VOICE_MS and the arrow shows at ARROW_MS, so every spoken line has
# ARROW_MS - VOICE_MS to be told before the child is offered the turn
# (tests/content/assets/voiceslots_test.cpp holds the lines to that).
VOICE_MS = 600
ARROW_MS = 4200
TURN_MS = 700

# ---------------------------------------------------------------- pictures


def background(sky_top, sky_bottom, hills, extra=""):
    defs, sky = _sky(W, H, sky_top, sky_bottom)
    return document(W, H, sky + extra + _hills(W, H, 650, hills), defs)


def sun(size=220):
    r = size / 2
    rays = "".join(group(path(f"M0,-{num(r * 0.72)} L0,-{num(r * 0.95)}", stroke="orange", width=12),
                         f"translate({num(r)},{num(r)}) rotate({a})") for a in range(0, 360, 30))
    face = (circle(r, r, r * 0.6, fill="yellow", stroke="orange", width=8)
            + circle(r - 22, r - 10, 8, fill="ink", stroke=None) + circle(r + 22, r - 10, 8, fill="ink", stroke=None)
            + path(f"M{num(r - 28)},{num(r + 18)} Q{num(r)},{num(r + 44)} {num(r + 28)},{num(r + 18)}",
                   stroke="ink", width=6))
    return document(size, size, rays + face)


def apple_tree(w=420, h=520):
    crown = blob(w / 2, h * 0.36, w * 0.42, bumps=9, depth=0.12, fill="leaf")
    trunk = rect(w / 2 - 34, h * 0.55, 68, h * 0.43, 14, fill="brown")
    return document(w, h, trunk + crown)


def apple(size=110):
    r = size / 2
    return document(size, size, path(f"M{num(r)},{num(r * 0.5)} Q{num(r + 6)},{num(r * 0.2)} {num(r + 18)},8",
                                     stroke="brown", width=6)
                    + ellipse(r + 16, 18, 16, 8, fill="leaf", width=4)
                    + circle(r, r + 8, r * 0.74, fill="red")
                    + ellipse(r - 16, r - 6, 9, 14, fill="white", stroke=None, opacity=0.5))


def star(size=140, colour="yellow"):
    r = size / 2
    return document(size, size, rounded_star(r, r + 3, r * 0.9, r * 0.45, fill=colour, width=6)
                    + circle(r - 12, r, 5, fill="ink", stroke=None) + circle(r + 12, r, 5, fill="ink", stroke=None))


def night_background():
    defs, sky = _sky(W, H, "#2f3f8f", "#6f7fd0")
    moon = circle(1130, 150, 70, fill="cream") + circle(1160, 130, 60, fill="#3d4d9f", stroke=None)
    return document(W, H, sky + moon + _hills(W, H, 700, ["#4b6fb0", "#3b5a99", "#2f4a85"]), defs)


def sea_background():
    defs, sky = _sky(W, H, "#bfe9fb", "#eaf8ff")
    sea = rect(-10, 520, W + 20, H - 500, 0, fill="blue")
    waves = "".join(path(f"M{x},{y} q40,-26 80,0 t80,0", stroke="white", width=6)
                    for y in (600, 700, 820) for x in range(40 + (y % 3) * 30, W, 260))
    sand = path(f"M-10,{H + 10} L-10,880 Q300,830 660,880 T{W + 10},860 L{W + 10},{H + 10} Z", fill="sand")
    return document(W, H, sky + _cloud(260, 160, 1.1) + _cloud(900, 120, 0.9) + sea + waves + sand, defs)


def boat(w=300, h=260):
    hull = path(f"M10,{h * 0.62} L{w - 10},{h * 0.62} L{w - 60},{h - 12} L60,{h - 12} Z", fill="red")
    mast = rect(w / 2 - 6, 20, 12, h * 0.6, 4, fill="brown")
    sail = polygon([(w / 2 + 8, 28), (w / 2 + 8, h * 0.55), (w - 40, h * 0.55)], fill="white")
    flag = polygon([(w / 2 - 6, 24), (w / 2 - 60, 44), (w / 2 - 6, 64)], fill="yellow")
    return document(w, h, mast + sail + flag + hull)


def kite(w=200, h=300):
    body = polygon([(w / 2, 10), (w - 20, h * 0.35), (w / 2, h * 0.62), (20, h * 0.35)], fill="pink")
    cross = path(f"M{w / 2},10 L{w / 2},{num(h * 0.62)} M20,{num(h * 0.35)} L{w - 20},{num(h * 0.35)}",
                 stroke="ink", width=4)
    tail = path(f"M{w / 2},{num(h * 0.62)} q-30,40 0,80 t0,70", stroke="ink", width=4)
    bows = "".join(polygon([(w / 2 - 16, y - 10), (w / 2 + 16, y + 10), (w / 2 + 16, y - 10), (w / 2 - 16, y + 10)],
                           fill="yellow", width=3) for y in (h * 0.75, h * 0.9))
    return document(w, h, tail + body + cross + bows)


def cloud_picture(w=340, h=230, rain=False):
    colour = "grey" if rain else "white"
    drops = "".join(path(f"M{x},{178 + (i % 2) * 16} q-10,18 0,26 q10,-8 0,-26 Z", fill="skydeep", width=3)
                    for i, x in enumerate(range(80, 280, 45))) if rain else ""
    shapes = [(ellipse, (0, 0, 140, 56)), (circle, (-50, -26, 50)), (circle, (30, -40, 62))]
    # Outlined shapes first, then the same shapes unlined over them, so that
    # only the cloud's outer edge shows a line.
    outline = "".join(f(*a, fill=colour) for f, a in shapes)
    body = "".join(f(*a, fill=colour, stroke=None) for f, a in shapes)
    return document(w, h, drops + group(outline + body, f"translate({w / 2},{h * 0.5})"))


def puddle(w=320, h=120):
    return document(w, h, ellipse(w / 2, h / 2, w / 2 - 8, h / 2 - 12, fill="skydeep")
                    + ellipse(w / 2 - 40, h / 2 - 10, 60, 12, fill="white", stroke=None, opacity=0.5))


def campfire(w=260, h=280):
    logs = (rect(20, h - 60, w - 40, 36, 16, fill="brown")
            + group(rect(-100, -16, 200, 32, 14, fill=shade("#a86b3c", 0.8)), f"translate({w / 2},{h - 60}) rotate(-18)"))
    flame = (path(f"M{w / 2},20 C{w - 30},{h * 0.45} {w - 50},{h - 70} {w / 2},{h - 70} "
                  f"C50,{h - 70} 30,{h * 0.45} {w / 2},20 Z", fill="orange")
             + path(f"M{w / 2},{h * 0.35} C{w - 80},{h * 0.6} {w - 90},{h - 80} {w / 2},{h - 80} "
                    f"C90,{h - 80} 80,{h * 0.6} {w / 2},{h * 0.35} Z", fill="yellow", stroke=None))
    return document(w, h, flame + logs)


def evening_background():
    defs, sky = _sky(W, H, "#f7941d", "#fff6e0")
    trees = "".join(group(blob(0, 0, 70, bumps=7, fill="grass") + rect(-14, 50, 28, 90, 8, fill="brown"),
                          f"translate({x},560)") for x in (140, 1180))
    return document(W, H, sky + trees + _hills(W, H, 640, ["#bcd63c", "#6cbe45", "#4f9e3a"]), defs)


def seed_flower(w=240, h=360):
    stem = path(f"M{w / 2},{h - 20} C{w / 2 - 30},{h * 0.6} {w / 2 + 30},{h * 0.45} {w / 2},{h * 0.3}",
                stroke="grass", width=10)
    leaves = (ellipse(w / 2 - 40, h * 0.62, 36, 14, fill="leaf", width=4)
              + ellipse(w / 2 + 40, h * 0.5, 36, 14, fill="leaf", width=4))
    petals = "".join(circle(w / 2 + 44 * math.cos(math.radians(a)), h * 0.25 + 44 * math.sin(math.radians(a)),
                            30, fill="pink", width=4) for a in range(0, 360, 60))
    return document(w, h, stem + leaves + petals + circle(w / 2, h * 0.25, 28, fill="yellow", width=5))


def earth_background():
    defs, sky = _sky(W, H, "#8fd3f4", "#eaf8ff")
    soil = path(f"M-10,{H + 10} L-10,640 Q660,590 {W + 10},650 L{W + 10},{H + 10} Z", fill="brown")
    stones = "".join(ellipse(x, y, 26, 14, fill="grey", width=4) for x, y in ((200, 800), (520, 880), (1000, 820), (1200, 900)))
    flowers = "".join(_flower(x, 650, colour) for x, colour in ((120, "red"), (300, "yellow"), (1100, "purple")))
    return document(W, H, sky + _cloud(300, 150, 1.0) + soil + stones + flowers, defs)


def arrow(size=150):
    head = polygon([(size * 0.3, size * 0.28), (size * 0.72, size * 0.5), (size * 0.3, size * 0.72)], fill="white", width=5)
    return document(size, size, round_button_base(size, "orange") + head)


def story_picture(kind, size=210):
    """The story's picture in the game-choice popup: an open book with the
    story's first thing on its right page."""
    pages = (path(f"M{size / 2},60 Q{size * 0.3},44 30,56 L30,160 Q{size * 0.3},148 {size / 2},164 Z", fill="white", width=5)
             + path(f"M{size / 2},60 Q{size * 0.7},44 {size - 30},56 L{size - 30},160 Q{size * 0.7},148 {size / 2},164 Z",
                    fill="white", width=5))
    if kind == "basics":
        thing = (circle(size * 0.68, 96, 18, fill="red", width=4) + rounded_star(size * 0.68, 134, 16, 8, fill="yellow", width=3)
                 + circle(size * 0.32, 96, 14, fill="blue", width=4))
    else:
        thing = (path(f"M{size * 0.68},76 q20,26 0,52 q-20,-26 0,-52 Z", fill="orange", width=4)
                 + path(f"M{size * 0.32},84 q-14,20 0,30 q14,-10 0,-30 Z", fill="skydeep", width=4))
    return document(size, size, round_button_base(size, "purple" if kind == "basics" else "leaf") + pages + thing)


# ---------------------------------------------------------------- the stories

# A thing on a page: (id, image or character, x, y, reaction, sound id).
# Everything stays within y 105 to 855, what a 16:9 screen shows.
# Reactions: "jump" (up and down with a bounce), "wiggle" (a turn and back),
# "grow" (a swell and back), "character" (the character's greeting).
STORIES = [
    {
        "id": "zendra_tellbasics1_1", "key": "tb", "music": "maintheme",
        "pages": [
            {"background": "basics_garden.png",
             "things": [("tb_sun", "sun.png", 1090, 240, "wiggle", "story_chime"),
                        ("tb_mibbet", "mibbet", 640, 820, "character", "story_pop")],
             "rise": "tb_sun"},
            {"background": "basics_orchard.png",
             "things": [("tb_tree", "appletree.png", 700, 470, "wiggle", "story_rustle"),
                        ("tb_apple1", "apple.png", 620, 360, "jump", "story_boing"),
                        ("tb_apple2", "apple.png", 790, 300, "jump", "story_boing"),
                        ("tb_cat", "cat", 300, 820, "character", "story_pop")],
             "rise": "tb_apple1"},
            {"background": "basics_night.png",
             "things": [("tb_star1", "yellowstar.png", 380, 250, "wiggle", "story_chime"),
                        ("tb_star2", "yellowstar.png", 660, 190, "wiggle", "story_chime"),
                        ("tb_star3", "yellowstar.png", 940, 260, "wiggle", "story_chime")],
             "rise": "tb_star2"},
            {"background": "basics_sea.png",
             "things": [("tb_boat", "boat.png", 660, 560, "wiggle", "story_splash"),
                        ("tb_dog", "dog", 900, 820, "character", "story_pop")],
             "rise": "tb_boat"},
        ],
    },
    {
        "id": "zendra_tellelementals1_1", "key": "te", "music": "maintheme",
        "pages": [
            {"background": "elements_air.png",
             "things": [("te_kite", "kite.png", 900, 300, "wiggle", "story_whoosh"),
                        ("te_cloud", "cloud.png", 380, 250, "jump", "story_whoosh"),
                        ("te_mibbet", "mibbet", 560, 820, "character", "story_pop")],
             "rise": "te_kite"},
            {"background": "elements_water.png",
             "things": [("te_raincloud", "raincloud.png", 660, 230, "jump", "story_splash"),
                        ("te_puddle", "puddle.png", 660, 760, "grow", "story_splash")],
             "rise": "te_raincloud"},
            {"background": "elements_fire.png",
             "things": [("te_fire", "campfire.png", 660, 640, "grow", "story_crackle"),
                        ("te_dog", "dog", 330, 820, "character", "story_pop")],
             "rise": "te_fire"},
            {"background": "elements_earth.png",
             "things": [("te_flower", "seedflower.png", 660, 580, "grow", "story_chime"),
                        ("te_cat", "cat", 880, 820, "character", "story_pop")],
             "rise": "te_flower"},
        ],
    },
]

SOUND_IDS = ["story_turn", "story_chime", "story_pop", "story_boing", "story_rustle", "story_splash",
             "story_whoosh", "story_crackle"]


def voice_file(story, page):
    return f"{story['key']}_page{page}.mp3"


def images():
    rows = [
        (IMAGES + "basics_garden.png", W, H, background("#bfe9fb", "#eaf8ff", ["#bcd63c", "#6cbe45", "#4f9e3a"],
                                                         _cloud(240, 160, 1.0) + _cloud(640, 110, 0.8))),
        (IMAGES + "basics_orchard.png", W, H, background("#d7f1fb", "#fff6e0", ["#bcd63c", "#6cbe45", "#4f9e3a"])),
        (IMAGES + "basics_night.png", W, H, night_background()),
        (IMAGES + "basics_sea.png", W, H, sea_background()),
        (IMAGES + "elements_air.png", W, H, background("#8fd3f4", "#eaf8ff", ["#bcd63c", "#6cbe45", "#4f9e3a"],
                                                        _cloud(160, 420, 0.7) + _cloud(1180, 380, 0.8))),
        (IMAGES + "elements_water.png", W, H, background("#9fb3c4", "#dfe8ee", ["#6cbe45", "#4f9e3a", "#3f8a30"])),
        (IMAGES + "elements_fire.png", W, H, evening_background()),
        (IMAGES + "elements_earth.png", W, H, earth_background()),
        (IMAGES + "sun.png", 220, 220, sun()),
        (IMAGES + "appletree.png", 420, 520, apple_tree()),
        (IMAGES + "apple.png", 110, 110, apple()),
        (IMAGES + "yellowstar.png", 140, 140, star()),
        (IMAGES + "boat.png", 300, 260, boat()),
        (IMAGES + "kite.png", 200, 300, kite()),
        (IMAGES + "cloud.png", 340, 230, cloud_picture()),
        (IMAGES + "raincloud.png", 340, 230, cloud_picture(rain=True)),
        (IMAGES + "puddle.png", 320, 120, puddle()),
        (IMAGES + "campfire.png", 260, 280, campfire()),
        (IMAGES + "seedflower.png", 240, 360, seed_flower()),
        (IMAGES + "nextpage.png", 150, 150, arrow()),
        (POPUP + "zendra_tellbasics1_1.png", 210, 210, story_picture("basics")),
        (POPUP + "zendra_tellelementals1_1.png", 210, 210, story_picture("elements")),
    ]
    return rows


# ---------------------------------------------------------------- sounds


def sound_makers():
    def turn(b):
        return b.noise(0.35, 0.5, ["bandpass", "2500", "2000h", "fade", "q", "0.05", "0.35", "0.25"])

    def chime(b):
        return b.concat([b.tone("E6", 0.12, "sine", 0.5), b.tone("B6", 0.4, "sine", 0.4, 0.35)])

    def pop(b):
        return b.sweep(300, 900, 0.12, "sine", 0.6)

    def boing(b):
        return b.sweep(180, 520, 0.35, "triangle", 0.5)

    def rustle(b):
        return b.noise(0.5, 0.4, ["bandpass", "4000", "3000h", "tremolo", "18", "60", "fade", "q", "0.05", "0.5", "0.3"])

    def splash(b):
        return b.mix([b.noise(0.45, 0.5, ["lowpass", "1800", "fade", "q", "0.01", "0.45", "0.35"]),
                      b.sweep(900, 300, 0.2, "sine", 0.3)])

    def whoosh(b):
        return b.noise(0.7, 0.5, ["bandpass", "700", "500h", "fade", "t", "0.3", "0.7", "0.4"])

    def crackle(b):
        return b.noise(0.6, 0.5, ["highpass", "1500", "tremolo", "23", "90", "fade", "q", "0.02", "0.6", "0.3"])

    makers = [turn, chime, pop, boing, rustle, splash, whoosh, crackle]
    return {f"{SOUNDS}{name[len('story_'):]}.mp3": maker for name, maker in zip(SOUND_IDS, makers)}


def make_sounds():
    with tempfile.TemporaryDirectory() as tmp:
        for asset, maker in sound_makers().items():
            b = Builder(tempfile.mkdtemp(dir=tmp))
            encode(b.effects(maker(b), "gain", "-n", "-3"), asset, 48)


# ---------------------------------------------------------------- the scenes


def attrs(**values):
    return " ".join(f"{k}={quoteattr(str(v))}" for k, v in values.items())


def reaction(item, kind, y, sound):
    """The tap actions and transitions of one thing on a page."""
    tap = f"tap:(playFX,[{item}],[{sound}])"
    if kind == "character":
        return (tap + f";tap:(setAnimation,[{item}],[entersplash|0]);tap:(addAnimation,[{item}],[idlesplash|1|0])"
                + f";onLoad:(setAnimation,[{item}],[idle|1])", "")
    moves = {
        "jump": [("up", attrs(y=num(y - 70), time=200, transition="easeOut")),
                 ("down", attrs(y=num(y), delay=200, time=450, transition="easeOutBounce"))],
        "wiggle": [("up", attrs(rotation=-14, time=160, transition="easeOut")),
                   ("down", attrs(rotation=0, delay=160, time=600, transition="easeOutElastic"))],
        "grow": [("up", attrs(xscale=1.25, yscale=1.25, time=200, transition="easeOut")),
                 ("down", attrs(xscale=1, yscale=1, delay=200, time=600, transition="easeOutElastic"))],
    }[kind]
    tap += "".join(f";tap:(playTransition,[{item}],[{name}])" for name, _ in moves)
    transitions = "".join(f'<transition id="{name}" {a}/>' for name, a in moves)
    return tap, transitions


RISE = 80  # how far below its place the page's first mover starts


def thing_xml(thing, indent, rises):
    item, picture, x, y, kind, sound = thing
    # Children of a page count from the page's centre. Everything stays well
    # inside the page, whose box would otherwise grow and shift the page.
    lx, ly = x - W / 2, y - H / 2
    actions, transitions = reaction(item, kind, ly, sound)
    if rises:
        # The rise on entry: from lower down, so each page opens with a movement.
        transitions += f'<transition id="rise" {attrs(y=num(ly), time=900, transition="easeOutBack")}/>'
        ly += RISE
    pad = " " * indent
    if picture in ("mibbet", "cat", "dog"):
        head = (f'{pad}<item type="spineobject" {attrs(id=item, left=num(lx), top=num(ly), xscale=0.6, yscale=0.6)}'
                f' path="books/common/characters/" skeletonfile="{picture}.json" atlasfile="{picture}.atlas" imagespath=""'
                f' actions={quoteattr(actions)}>')
        return head + (f"<transitions>{transitions}</transitions>" if transitions else "") + "</item>\n"
    return (f'{pad}<item type="image" {attrs(id=item, left=num(lx), top=num(ly))} path="books/zendra/{FOLDER}"'
            f' actions={quoteattr(actions)}><file>{picture}</file><transitions>{transitions}</transitions></item>\n')


def page_xml(story, number, page, last):
    key = story["key"]
    pid = f"{key}_page{number}"
    pad = " " * 10
    out = (f'{pad}<item type="group" {attrs(id=pid, left=W / 2 if number == 1 else W * 1.5, top=H / 2, width=W, height=H)}'
           f' visible="{1 if number == 1 else 0}">\n')
    out += f'{pad}  <transitions><transition id="turnin" {attrs(x=num(W / 2), time=TURN_MS, transition="easeOut")}/></transitions>\n'
    out += f'{pad}  <item type="image" id="{pid}_background" left="0" top="0" path="books/zendra/{FOLDER}">{page["background"]}</item>\n'
    for thing in page["things"]:
        out += thing_xml(thing, 12, thing[0] == page["rise"])
    if last:
        done = f"tap:(playFX,[{key}_done],[story_pop]);tap:(notifyProgManager,[{key}_done],[])"
        out += (f'{pad}  <item type="image" {attrs(id=f"{key}_done", left=1140 - W / 2, top=730 - H / 2)} visible="0"'
                f' path="resource/common/" actions={quoteattr(done)}>checkbutton.png</item>\n')
    else:
        nxt = number + 1
        turn = ";".join([f"tap:(stopVoiceOff,[{pid}_next])", f"tap:(playFX,[{pid}_next],[story_turn])",
                         f"tap:(show,[{key}_page{nxt}])", f"tap:(playTransition,[{key}_page{nxt}],[turnin])",
                         f"tap:(hide,[{pid}],[1|{TURN_MS}])", f"tap:(playSequence,[{pid}_next],[{key}_tell{nxt}])"])
        out += (f'{pad}  <item type="image" {attrs(id=f"{pid}_next", left=1180 - W / 2, top=740 - H / 2)} visible="0"'
                f' path="books/zendra/{FOLDER}" actions={quoteattr(turn)}>nextpage.png</item>\n')
    return out + f"{pad}</item>\n"


def sequence_xml(story, number, page, last):
    key = story["key"]
    pid = f"{key}_page{number}"
    offer = f"{key}_done" if last else f"{pid}_next"
    rise = page["rise"]
    tasks = [(0, f"start:(playTransition,[{rise}],[rise])"),
             (VOICE_MS, f"start:(playVoiceOff,[{pid}],[{key}_voice{number}])"),
             (ARROW_MS - VOICE_MS, f"start:(show,[{offer}],[400])")]
    body = "".join(f'\n        <task time="{t}" actions={quoteattr(a)}/>' for t, a in tasks)
    return f'      <sequence id="{key}_tell{number}">{body}\n      </sequence>\n'


def scene_xml(story):
    key, sid = story["id"], story["key"]
    pages = story["pages"]
    n = len(pages)
    enter = f"enterScene:(playMusic,[{key}],[zendra_theme|-1])"
    out = f'    <scene id="{key}" type="bookscene" actions={quoteattr(enter)}>\n'
    first = f"enterPage:(playSequence,[{sid}_book],[{sid}_tell1])"
    out += f'      <pages>\n        <page id="{sid}_book" bound1="0" bound2="{W}" actions={quoteattr(first)}/>\n      </pages>\n'
    out += "      <preloading>\n"
    out += '        <sound id="zendra_theme" iscommonresource="1">sound/maintheme.mp3</sound>\n'
    for sound in SOUND_IDS:
        out += f'        <sound id="{sound}">{FOLDER}sound/{sound[len("story_"):]}.mp3</sound>\n'
    for k in range(1, n + 1):
        out += f'        <speech id="{sid}_voice{k}">{voice_file(story, k)}</speech>\n'
    out += "      </preloading>\n      <sequences>\n"
    for k, page in enumerate(pages, 1):
        out += sequence_xml(story, k, page, k == n)
    out += f'      </sequences>\n      <layers>\n        <layer id="{sid}_pages">\n'
    for k, page in enumerate(pages, 1):
        out += page_xml(story, k, page, k == n)
    return out + "        </layer>\n      </layers>\n    </scene>\n"


def fragment():
    head = ('<?xml version="1.0"?>\n<!-- Written by tools/content/make_stories.py: do not edit by hand.\n'
            "     The two told stories of the main menu, four pages each: the page's\n"
            "     sequence moves its things, tells it and offers the turn. -->\n<book id=\"zendra\">\n  <scenes>\n")
    return head + "".join(scene_xml(s) for s in STORIES) + "  </scenes>\n</book>\n"


def main(argv):
    if "--list" in argv:
        for asset, *_ in images():
            print(asset)
        for asset in sound_makers():
            print(asset)
        return 0
    write_text(FRAGMENT, fragment())
    if "--book-only" in argv:
        return 0
    done = render_rows(images(), ART, ASSETS)
    make_sounds()
    print(f"make_stories: {len(done)} images, {len(sound_makers())} sounds, {FRAGMENT}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
