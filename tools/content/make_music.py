#!/usr/bin/env python3
"""Draws and synthesises the content of the music and memory games of the
bundled book: the ball-pass sequence, the sound sequence, the shopping
list, the piano score with its song file, listen-and-recognise and
tap-the-body-part.

Usage: python3 tools/content/make_music.py [--list]

Images go to assets/books/zendra/music/, their SVG sources to
tools/art/books/zendra/music/; each scene's picture for the game-choice
popup goes to assets/resource/mainmenu/popupbuttons/<scene id>.png. Notes
and piano keys are sox tones at their pitches; the song file
books/zendra/pianola/partitures.json is written from SONGS. --list prints the
asset paths without writing anything.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib import (blob, circle, document, ellipse, group, path, polygon, popup_picture, rect,  # noqa: E402
                    round_button_base, rounded_star, run_generator, shade)
from icons import place  # noqa: E402
from make_memorybasket import ball, speech_icon  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "tools", "art")
ASSETS = os.path.join(ROOT, "assets")
MUSIC = "books/zendra/music/"
POPUP = "resource/mainmenu/popupbuttons/"

# ------------------------------------------------------------ ball pass

CHARACTERS = {  # name: (shirt, skin, hair)
    "lina": ("red", "#f6c9a0", "#7a4a21"),
    "tomo": ("blue", "#e8b48a", "#222222"),
    "pip": ("yellow", "#fbd9b8", "#e07b20"),
    "bruno": ("leaf", "#c98d5e", "#3b2410"),
}


def kid(shirt, skin, hair, w=180, h=260):
    legs = rect(62, 190, 22, 62, 8, fill="navy", width=5) + rect(96, 190, 22, 62, 8, fill="navy", width=5)
    body = rect(46, 112, 88, 92, 26, fill=shirt) + path("M48,130 L18,178", stroke="ink", width=14) \
        + path("M48,130 L18,178", stroke=skin, width=8) + path("M132,130 L162,178", stroke="ink", width=14) \
        + path("M132,130 L162,178", stroke=skin, width=8)
    head = circle(90, 66, 46, fill=skin) + path("M46,60 Q52,14 90,18 Q130,14 134,60 Q112,36 90,40 Q66,36 46,60 Z",
                                                fill=hair, width=5)
    face = circle(74, 70, 6, fill="ink", stroke=None) + circle(106, 70, 6, fill="ink", stroke=None) \
        + path("M72,88 Q90,102 108,88", stroke="ink", width=5) \
        + circle(62, 86, 7, fill="pink", stroke=None, opacity=0.6) + circle(118, 86, 7, fill="pink", stroke=None,
                                                                          opacity=0.6)
    return document(w, h, legs + body + head + face)


def field(w=1332, h=960):
    stripes = "".join(rect(0, 200 + 95 * i, w, 95, 0, fill="#7cc95a" if i % 2 else "#6cbe45", stroke=None)
                      for i in range(9))
    sky = rect(0, 0, w, 210, 0, fill="sky", stroke=None)
    clouds = blob(220, 90, 40, fill="white", stroke=None) + blob(300, 100, 30, fill="white", stroke=None) \
        + blob(1000, 70, 44, fill="white", stroke=None) + blob(1080, 85, 30, fill="white", stroke=None)
    lines = ellipse(666, 560, 200, 120, fill=None, stroke="white", width=8) + \
        path("M666,210 L666,960", stroke="white", width=8)
    return document(w, h, sky + clouds + stripes + lines)


# ------------------------------------------------------------ sound sequence

PADS = [("red", "C4"), ("blue", "E4"), ("yellow", "G4"), ("leaf", "C5")]


def pad(colour, lit, size=220):
    face = shade(colour, 1.0 if lit else 0.6)
    glow = circle(size / 2, size / 2, size / 2 - 4, fill="white", stroke=None, opacity=0.55) if lit else ""
    return document(size, size, glow + circle(size / 2, size / 2, size / 2 - 22, fill=face, width=8)
                    + ellipse(size / 2, size * 0.36, size * 0.24, size * 0.1, fill="white", stroke=None,
                              opacity=0.5 if lit else 0.2)
                    + place("music", size / 2, size * 0.56, size * 0.34))


def stage(w=1332, h=960):
    boards = "".join(rect(-10 + 150 * i, 700, 152, 270, 0, fill="#d9a066" if i % 2 else "#c98f55", width=3)
                     for i in range(10))
    curtain = "".join(path(f"M{x},0 Q{x + 40},350 {x},700", stroke="#a0142a", width=30) for x in range(20, 1332, 90))
    return document(w, h, rect(0, 0, w, 700, 0, fill="#c8243a", stroke=None) + curtain + boards
                    + ellipse(666, 720, 520, 90, fill="yellow", stroke=None, opacity=0.3))


# ------------------------------------------------------------ shopping list

def apple():
    return (path("M60,34 C30,16 8,46 16,76 C24,104 46,112 60,102 C74,112 96,104 104,76 C112,46 90,16 60,34 Z",
                 fill="red") + path("M60,34 Q58,18 66,8", stroke="brown", width=6)
            + path("M64,24 Q82,6 96,18 Q80,32 64,24 Z", fill="leaf", width=4))


def banana():
    return (path("M18,30 Q24,96 96,100 Q110,98 104,88 Q44,82 34,26 Q26,18 18,30 Z", fill="yellow")
            + path("M18,30 L14,18", stroke="brown", width=6))


def milk():
    return (polygon([(34, 34), (60, 12), (86, 34)], fill="white") + rect(34, 34, 52, 76, 4, fill="white")
            + rect(34, 58, 52, 30, 0, fill="sky", width=4) + circle(60, 73, 9, fill="white", width=3))


def bread():
    return (path("M14,56 Q14,22 60,22 Q106,22 106,56 L100,60 L100,104 L20,104 L20,60 Z", fill="gold")
            + path("M40,40 L48,56 M60,36 L66,54 M80,40 L84,56", stroke="brown", width=5))


def carrot():
    return (polygon([(40, 30), (80, 30), (60, 112)], fill="orange")
            + path("M50,30 Q40,8 52,4 M60,30 L60,4 M70,30 Q82,8 70,4", stroke="grass", width=7)
            + path("M46,52 L58,54 M52,72 L64,74", stroke="brown", width=4))


def cheese():
    return (polygon([(12, 96), (108, 96), (108, 56), (12, 40)], fill="yellow")
            + polygon([(12, 40), (108, 56), (90, 24)], fill=shade("#fbdf06", 1.3))
            + circle(40, 72, 8, fill="gold", width=3) + circle(80, 80, 6, fill="gold", width=3))


GOODS = {"apple": apple, "banana": banana, "milk": milk, "bread": bread, "carrot": carrot, "cheese": cheese}


def good(draw):
    return document(120, 120, draw())


def shop(w=1332, h=960):
    wall = rect(0, 0, w, h, 0, fill="cream", stroke=None)
    tiles = "".join(rect(80 * i, 780, 80, 180, 0, fill="#f1e1cb" if i % 2 else "#e6cfae", stroke=None)
                    for i in range(17))
    shelves = "".join(rect(60, y, 640, 26, 6, fill="brown") for y in (300, 520, 740))
    sides = rect(50, 120, 26, 650, 6, fill=shade("#a86b3c", 0.8)) + rect(684, 120, 26, 650, 6,
                                                                       fill=shade("#a86b3c", 0.8))
    basket = (path("M880,560 L1220,560 L1180,820 L920,820 Z", fill="sand", width=8)
              + "".join(path(f"M{900 + 40 * i},570 L{930 + 30 * i},810", stroke="brown", width=5) for i in range(8))
              + path("M900,560 Q1050,380 1200,560", stroke="brown", width=14))
    return document(w, h, wall + tiles + sides + shelves + basket)


def notebook(w=1099, h=707):
    lines = "".join(path(f"M80,{y} L{w - 60},{y}", stroke="sky", width=3) for y in range(150, h - 40, 70))
    rings = "".join(circle(110 + 110 * i, 40, 16, fill="grey", width=5) for i in range(9))
    return document(w, h, rect(10, 24, w - 20, h - 34, 30, fill="white", width=8) + lines
                    + path(f"M60,60 L60,{h - 20}", stroke="red", width=4) + rings)


def mark(ok, size=150):
    return document(size, size, round_button_base(size, "leaf" if ok else "red")
                    + place("check" if ok else "cross", size / 2, size / 2, size * 0.6))


# ------------------------------------------------------------ piano

KEYS = ["C4", "D4", "E4", "F4", "G4", "A4", "B4", "C5"]
KEY_COLOURS = ["red", "orange", "yellow", "leaf", "sky", "blue", "purple", "pink"]

# Traditional children's songs in the public domain, written out here as
# [key, beats] (keys 1 to 8 from C4 to C5).
SONGS = {
    "twinkle": [[1, 1], [1, 1], [5, 1], [5, 1], [6, 1], [6, 1], [5, 2],
                [4, 1], [4, 1], [3, 1], [3, 1], [2, 1], [2, 1], [1, 2]],
    "frerejacques": [[1, 1], [2, 1], [3, 1], [1, 1], [1, 1], [2, 1], [3, 1], [1, 1],
                     [3, 1], [4, 1], [5, 2], [3, 1], [4, 1], [5, 2]],
    "marylamb": [[3, 1], [2, 1], [1, 1], [2, 1], [3, 1], [3, 1], [3, 2],
                 [2, 1], [2, 1], [2, 2], [3, 1], [5, 1], [5, 2]],
    "hotcrossbuns": [[3, 1], [2, 1], [1, 2], [3, 1], [2, 1], [1, 2],
                     [1, 0.5], [1, 0.5], [1, 0.5], [1, 0.5], [2, 0.5], [2, 0.5], [2, 0.5], [2, 0.5],
                     [3, 1], [2, 1], [1, 2]],
    "odetojoy": [[3, 1], [3, 1], [4, 1], [5, 1], [5, 1], [4, 1], [3, 1], [2, 1],
                 [1, 1], [1, 1], [2, 1], [3, 1], [3, 1.5], [2, 0.5], [2, 2]],
}


def piano_key(colour, w=130, h=300):
    return document(w, h, rect(6, 6, w - 12, h - 12, 18, fill="white", width=6)
                    + rect(16, h - 80, w - 32, 60, 14, fill=colour, width=5))


def note_head(colour, size=80):
    return document(size, size, path(f"M{size * 0.72},{size * 0.55} L{size * 0.72},6", stroke="ink", width=7)
                    + ellipse(size * 0.48, size * 0.62, size * 0.3, size * 0.22, fill=colour, width=6))


def score_mark(w=110, h=220):
    return document(w, h, rect(8, 8, w - 16, h - 16, 24, fill="white", stroke="purple", width=8, opacity=0.6)
                    + path(f"M{w / 2},16 L{w / 2},{h - 16}", stroke="purple", width=4))


def music_room(w=1332, h=960):
    staff = "".join(path(f"M0,{170 + 26 * i} L{w},{170 + 26 * i}", stroke="ink", width=3) for i in range(5))
    return document(w, h, rect(0, 0, w, h, 0, fill="#fdf1ff", stroke=None)
                    + rect(0, 100, w, 220, 0, fill="white", stroke=None) + staff
                    + rect(0, 560, w, 400, 0, fill="#3b2a4a", stroke=None))


# ------------------------------------------------------------ listen and recognise

def bell():
    return (path("M60,16 C30,16 30,60 24,84 L96,84 C90,60 90,16 60,16 Z", fill="gold")
            + rect(16, 82, 88, 12, 6, fill="gold", width=5) + circle(60, 102, 10, fill="brown", width=4)
            + circle(60, 12, 6, fill="gold", width=4))


def drum():
    return (rect(18, 40, 84, 60, 6, fill="red") + ellipse(60, 40, 42, 14, fill="cream")
            + path("M20,50 L50,98 L80,50 L100,98", stroke="gold", width=5)
            + path("M30,30 L8,6 M90,30 L112,6", stroke="brown", width=7))


def trumpet():
    return (path("M12,54 L70,54 L108,28 L108,92 L70,66 L12,66 Z", fill="gold")
            + rect(40, 36, 10, 18, 3, fill="gold", width=4) + rect(56, 36, 10, 18, 3, fill="gold", width=4))


def whistle_picture():
    return (circle(46, 70, 30, fill="sky") + rect(46, 40, 66, 26, 8, fill="sky") + circle(46, 70, 10, fill="white",
                                                                                          width=4)
            + path("M100,40 L100,30", stroke="ink", width=6))


def car():
    return (path("M10,88 L10,66 Q12,58 22,56 L36,56 L50,32 L84,32 L98,56 L108,58 Q116,62 114,72 L114,88 Z",
                 fill="blue")
            + rect(54, 38, 14, 16, 3, fill="sky", width=4) + rect(72, 38, 14, 16, 3, fill="sky", width=4)
            + circle(34, 90, 13, fill="ink", stroke=None) + circle(92, 90, 13, fill="ink", stroke=None))


def rain():
    drops = "".join(path(f"M{30 + 20 * i},{80 + (i % 2) * 10} l-6,16", stroke="skydeep", width=6) for i in range(4))
    return blob(60, 48, 36, fill="grey") + drops


SOUND_PICTURES = {"bell": bell, "drum": drum, "trumpet": trumpet, "whistle": whistle_picture, "car": car,
                  "rain": rain}


def sound_button(size=150):
    return document(size, size, round_button_base(size, "orange") + place("musicon", size / 2, size * 0.47, size * 0.6))


def picture_card(draw, size=200):
    return document(size, size, rect(6, 6, size - 12, size - 12, 30, fill="white", width=6)
                    + group(draw(), f"translate({size * 0.2},{size * 0.2}) scale({size * 0.6 / 120})"))


def meadow(w=1332, h=960):
    return document(w, h, rect(0, 0, w, 600, 0, fill="sky", stroke=None) + rect(0, 600, w, 360, 0, fill="leaf",
                                                                                 stroke=None)
                    + circle(1010, 130, 60, fill="yellow") + blob(300, 130, 60, fill="white", stroke=None))


# ------------------------------------------------------------ tap the body part

BODY_W, BODY_H = 400, 760
# The regions of the body picture, in its own pixels: the mask of each part
# is white there and black elsewhere.
PARTS = {
    "head": circle(200, 120, 95, fill="white", stroke=None),
    "hand": circle(40, 420, 45, fill="white", stroke=None) + circle(360, 420, 45, fill="white", stroke=None),
    "foot": ellipse(135, 715, 70, 40, fill="white", stroke=None) + ellipse(265, 715, 70, 40, fill="white",
                                                                           stroke=None),
    "tummy": ellipse(200, 380, 80, 70, fill="white", stroke=None),
}


def body():
    legs = rect(110, 480, 60, 220, 20, fill="navy") + rect(230, 480, 60, 220, 20, fill="navy")
    feet = ellipse(135, 715, 60, 28, fill="red") + ellipse(265, 715, 60, 28, fill="red")
    arms = path("M120,270 L45,410", stroke="ink", width=38) + path("M120,270 L45,410", stroke="#f6c9a0", width=26) \
        + path("M280,270 L355,410", stroke="ink", width=38) + path("M280,270 L355,410", stroke="#f6c9a0", width=26)
    hands = circle(40, 420, 30, fill="#f6c9a0") + circle(360, 420, 30, fill="#f6c9a0")
    torso = rect(100, 230, 200, 280, 60, fill="yellow") + circle(200, 390, 8, fill="ink", stroke=None)
    head = circle(200, 120, 90, fill="#f6c9a0") + path("M112,100 Q120,24 200,26 Q282,24 288,100 Q240,60 200,66 "
                                                      "Q160,60 112,100 Z", fill="#7a4a21", width=6)
    face = circle(170, 125, 10, fill="ink", stroke=None) + circle(230, 125, 10, fill="ink", stroke=None) \
        + path("M165,160 Q200,190 235,160", stroke="ink", width=7)
    return document(BODY_W, BODY_H, legs + feet + arms + hands + torso + head + face)


def mask(region):
    return document(BODY_W, BODY_H, rect(0, 0, BODY_W, BODY_H, 0, fill="#000000", stroke=None) + region)


def clear_area():
    return document(BODY_W, BODY_H, "")


def playroom(w=1332, h=960):
    return document(w, h, rect(0, 0, w, h, 0, fill="#e9f7ef", stroke=None) + rect(0, 820, w, 140, 0, fill="sand",
                                                                                  stroke=None)
                    + "".join(rounded_star(170 if i % 2 else 1160, 260 + 120 * i, 30, 14,
                                           fill=["pink", "sky", "yellow", "green", "purple"][i], width=4)
                              for i in range(5)))


# ------------------------------------------------------------ popup pictures

def thumbnails():
    kid_art = (circle(60, 40, 28, fill="#f6c9a0") + rect(34, 66, 52, 48, 14, fill="red")
               + circle(98, 96, 16, fill="orange"))
    pads = "".join(circle(34 + 52 * (i % 2), 34 + 52 * (i // 2), 24, fill=c) for i, (c, _) in enumerate(PADS))
    keys = "".join(rect(8 + 26 * i, 20, 26, 90, 5, fill="white", width=4) + rect(12 + 26 * i, 84, 18, 20, 3,
                                                                               fill=KEY_COLOURS[i], stroke=None)
                   for i in range(4)) + ellipse(100, 30, 14, 10, fill="purple")
    return [
        ("zendra_music1_1", "leaf", kid_art),
        ("zendra_music1_2", "purple", pads),
        ("zendra_music1_3", "orange", apple() + group(milk(), "translate(50,30) scale(0.6)")),
        ("zendra_music1_4", "blue", keys),
        ("zendra_music1_5", "yellow", bell()),
        ("zendra_music1_6", "pink", group(body()[body().index(">") + 1:body().rindex("<")],
                                          "translate(18,-8) scale(0.2)")),
    ]


def images():
    rows = [(f"{MUSIC}sportsequence/{name}.png", 180, 260, kid(*look)) for name, look in CHARACTERS.items()]
    rows += [(f"{MUSIC}sportsequence/ball.png", 70, 70, ball(70)),
             (f"{MUSIC}sportsequence/field.png", 1332, 960, field())]
    for i, (colour, _) in enumerate(PADS, start=1):
        rows += [(f"{MUSIC}simon/pad{i}.png", 220, 220, pad(colour, False)),
                 (f"{MUSIC}simon/pad{i}lit.png", 220, 220, pad(colour, True))]
    rows.append((f"{MUSIC}simon/stage.png", 1332, 960, stage()))
    rows += [(f"{MUSIC}shoplist/{name}.png", 120, 120, good(draw)) for name, draw in GOODS.items()]
    rows += [("books/zendra/shoplist/userlistbackground.png", 1099, 707, notebook()),
             (f"{MUSIC}shoplist/listok.png", 150, 150, mark(True)),
             (f"{MUSIC}shoplist/listko.png", 150, 150, mark(False)),
             (f"{MUSIC}shoplist/shop.png", 1332, 960, shop())]
    for i, colour in enumerate(KEY_COLOURS, start=1):
        rows += [(f"{MUSIC}pianola/key{i}.png", 130, 300, piano_key(colour)),
                 (f"{MUSIC}pianola/note{i}.png", 80, 80, note_head(colour))]
    rows += [(f"{MUSIC}pianola/mark.png", 110, 220, score_mark()),
             (f"{MUSIC}pianola/room.png", 1332, 960, music_room())]
    rows += [(f"{MUSIC}listen/{name}.png", 200, 200, picture_card(draw)) for name, draw in SOUND_PICTURES.items()]
    rows += [(f"{MUSIC}listen/soundbutton.png", 150, 150, sound_button()),
             (f"{MUSIC}listen/meadow.png", 1332, 960, meadow())]
    rows += [(f"{MUSIC}body/body.png", BODY_W, BODY_H, body()),
             (f"{MUSIC}body/toucharea.png", BODY_W, BODY_H, clear_area()),
             (f"{MUSIC}body/playroom.png", 1332, 960, playroom())]
    rows += [(f"{MUSIC}body/mask_{name}.png", BODY_W, BODY_H, mask(region)) for name, region in PARTS.items()]
    rows += [(f"{MUSIC}speechpaused.png", 110, 110, speech_icon(False)),
             (f"{MUSIC}speechplaying.png", 110, 110, speech_icon(True))]
    rows += [(f"{POPUP}{scene}.png", 210, 210, popup_picture(colour, art)) for scene, colour, art in thumbnails()]
    return rows


# ------------------------------------------------------------ the sounds

def key_sound(note):
    return lambda b: b.mix([b.tone(note, 0.9, "pluck", 0.6, 0.5), b.tone(note, 0.9, "sine", 0.15, 0.6)])


def pad_sound(note):
    return lambda b: b.tone(note, 0.6, "triangle", 0.55, 0.25)


def bell_sound(b):
    return b.mix([b.tone("E6", 1.2, "sine", 0.4, 1.0), b.tone("B6", 1.0, "sine", 0.2, 0.9)])


def drum_sound(b):
    hit = lambda: b.mix([b.sweep(150, 60, 0.2, "sine", 0.8),  # noqa: E731
                         b.noise(0.08, 0.3, ["lowpass", "800", "fade", "q", "0.001", "0.08", "0.06"])])
    return b.concat([hit(), b.tone(None, 0.1), hit(), b.tone(None, 0.1), hit()])


def trumpet_sound(b):
    return b.sequence([("C5", 1), ("E5", 1), ("G5", 2)], 0.22, "sawtooth", 0.25)


def whistle_sound(b):
    return b.effects(b.tone(2200, 0.7, "sine", 0.5, 0.1), "tremolo", "25", "70")


def car_sound(b):
    honk = lambda: b.chord([392, 494], 0.3, "square", 0.15)  # noqa: E731
    return b.concat([honk(), b.tone(None, 0.12), honk()])


def rain_sound(b):
    return b.noise(1.4, 0.5, ["bandpass", "3000", "2000h", "tremolo", "11", "30", "fade", "t", "0.2", "1.4", "0.4"])


SOUND_OF = {"bell": bell_sound, "drum": drum_sound, "trumpet": trumpet_sound, "whistle": whistle_sound,
            "car": car_sound, "rain": rain_sound}


def sounds():
    table = {f"{MUSIC}pianola/key{i}.mp3": key_sound(note) for i, note in enumerate(KEYS, start=1)}
    table.update({f"{MUSIC}simon/note{i}.mp3": pad_sound(note) for i, (_, note) in enumerate(PADS, start=1)})
    table[f"{MUSIC}simon/completed.mp3"] = lambda b: b.sequence([("C5", 1), ("E5", 1), ("G5", 1), ("C6", 3)], 0.12)
    table.update({f"{MUSIC}listen/{name}.mp3": maker for name, maker in SOUND_OF.items()})
    return table


SONG_FILE = "books/zendra/pianola/partitures.json"


def main(argv):
    return run_generator("make_music", argv, ART, ASSETS, images(), texts={SONG_FILE: json.dumps(SONGS, indent=1) + "\n"},
                         sounds=sounds())


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
