#!/usr/bin/env python3
"""Content of the paint canvas's backgrounds and of the camera popup.

Usage: python3 tools/content/make_paintcanvas.py [--list]

  - picture backgrounds, 1332 x 960, in specialgames/paint/images/backgrounds/
    (a background option names them by file name, with isbackground="1");
  - vector backgrounds in specialgames/paint/images/vectorialbg/: for each
    name a JSON file of areas that the bucket fills and its outline picture
    (1024 x 750), which lies above the areas; an option names them by base
    name. The outline is centred on the areas' bounds as the importer
    computes them, which is where the canvas centres the areas;
  - small pictures of each background (thumb_<name>.png, 120 x 90) for the
    tool menu's options;
  - the camera popup: its layout resource/popups/camerapopup.xml and its
    images in specialgames/jigsawpuzzles/images/.

--list prints the asset paths (relative to assets/) without drawing.
"""

import json
import os
import sys
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib import (PALETTE, blob, circle, document, ellipse, path, rect,  # noqa: E402
                    round_button_base, rounded_star, run_generator)
from make_colouring import (Area, Drawing, circle_outline, ellipse_outline, leaf_outline,  # noqa: E402
                            n2, outline, poly_outline, rrect_outline, star_outline)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "tools", "art")
ASSETS = os.path.join(ROOT, "assets")
PAINT = "specialgames/paint/images/"
BACKGROUNDS = PAINT + "backgrounds/"
VECTORS = PAINT + "vectorialbg/"
POPUP_IMAGES = "specialgames/jigsawpuzzles/images/"
POPUP_LAYOUT = "resource/popups/camerapopup.xml"
W, H = 1332, 960
OUTLINE_W, OUTLINE_H = 1024, 750
THUMB_W, THUMB_H = 120, 90
LANGUAGES = ["en", "es", "la", "de", "fr", "it", "pt", "ru", "ca"]

# ---------------------------------------------------------------- pictures


def meadow():
    body = rect(0, 0, W, H, fill="sky", stroke=None)
    body += circle(1120, 170, 90, fill="yellow", stroke=None)
    body += blob(260, 190, 70, bumps=6, fill="white", stroke=None) + blob(380, 210, 55, bumps=5, fill="white",
                                                                         stroke=None)
    body += path(f"M0,620 Q330,470 700,600 T{W},560 L{W},{H} L0,{H} Z", fill="leaf", stroke=None)
    body += path(f"M0,760 Q420,640 860,760 T{W},720 L{W},{H} L0,{H} Z", fill="grass", stroke=None)
    for i, x in enumerate(range(60, W, 140)):
        y = 820 + (i % 3) * 35
        body += circle(x, y, 11, fill=["pink", "yellow", "white"][i % 3], stroke=None)
    return document(W, H, body)


def beach():
    body = rect(0, 0, W, H, fill="#bfe8fb", stroke=None)
    body += circle(1080, 190, 100, fill="gold", stroke=None, opacity=0.9)
    body += rect(0, 430, W, 260, fill="skydeep", stroke=None)
    for y in (470, 540, 610):
        body += path(" ".join(f"M{x},{y} q35,-18 70,0" for x in range(0, W, 140)), stroke="white", width=5,
                     opacity=0.7)
    body += path(f"M0,650 Q660,600 {W},660 L{W},{H} L0,{H} Z", fill="sand", stroke=None)
    body += rounded_star(220, 820, 42, 18, n=5, fill="orange", stroke=None)
    body += ellipse(1040, 850, 60, 26, fill="#f6c9a8", stroke=None)
    return document(W, H, body)


def night_sky():
    body = rect(0, 0, W, H, fill="#101a3c", stroke=None)
    body += circle(1060, 210, 95, fill="cream", stroke=None) + circle(1100, 180, 85, fill="#101a3c", stroke=None)
    import random
    rnd = random.Random(5)
    for _ in range(60):
        body += circle(rnd.uniform(0, W), rnd.uniform(0, 700), rnd.uniform(1.5, 4), fill="white", stroke=None,
                       opacity=round(rnd.uniform(0.5, 1), 2))
    body += path(f"M0,780 Q400,700 760,790 T{W},760 L{W},{H} L0,{H} Z", fill="#1d2f5e", stroke=None)
    return document(W, H, body)


PICTURES = [("meadow.jpg", meadow), ("beach.jpg", beach), ("nightsky.jpg", night_sky)]

# ---------------------------------------------------------------- vector backgrounds


def garden():
    return Drawing("garden", [
        Area("ground", "green", rrect_outline(0, 560, 900, 120, 40)),
        Area("house", "yellow", poly_outline([(120, 320), (400, 320), (400, 600), (120, 600)])),
        Area("roof", "red", poly_outline([(90, 330), (260, 170), (430, 330)])),
        Area("door", "brown", rrect_outline(225, 450, 70, 150, 20)),
        Area("window", "blue", rrect_outline(320, 380, 60, 60, 10)),
        Area("trunk", "brown", poly_outline([(650, 380), (690, 380), (700, 600), (640, 600)])),
        Area("crown", "green", circle_outline(670, 300, 130)),
        Area("sun", "yellow", circle_outline(840, 90, 60)),
        Area("flower", "pink", star_outline(520, 540, 40, 22, n=6)),
    ], scale=0.9)


def sea():
    return Drawing("sea", [
        Area("water", "blue", outline(("M", 0, 420), ("C", 150, 380, 300, 460, 450, 420),
                                      ("C", 600, 380, 750, 460, 900, 420), ("L", 900, 680), ("L", 0, 680), ("Z",))),
        Area("hull", "brown", poly_outline([(110, 380), (430, 380), (370, 460), (170, 460)])),
        Area("sail", "red", poly_outline([(280, 370), (280, 140), (420, 370)])),
        Area("flag", "yellow", poly_outline([(280, 140), (280, 100), (330, 120)])),
        Area("fish", "orange", ellipse_outline(640, 570, 90, 50)),
        Area("tail", "orange", poly_outline([(720, 570), (800, 520), (800, 620)])),
        Area("bubble", "pink", circle_outline(520, 500, 22)),
        Area("sun", "yellow", circle_outline(780, 110, 70)),
        Area("cloud", "purple", ellipse_outline(520, 120, 110, 45)),
    ], scale=0.9)


def space():
    return Drawing("space", [
        Area("planet", "green", circle_outline(680, 470, 150)),
        Area("ring", "purple", ellipse_outline(680, 470, 230, 40)),
        Area("body", "red", outline(("M", 260, 80), ("C", 340, 160, 350, 320, 320, 480), ("L", 200, 480),
                                    ("C", 170, 320, 180, 160, 260, 80), ("Z",))),
        Area("window", "blue", circle_outline(260, 260, 40)),
        Area("finleft", "orange", poly_outline([(200, 400), (130, 520), (205, 480)])),
        Area("finright", "orange", poly_outline([(320, 400), (390, 520), (315, 480)])),
        Area("flame", "yellow", leaf_outline(260, 480, 260, 640, 40)),
        Area("star1", "yellow", star_outline(520, 110, 50, 22)),
        Area("star2", "pink", star_outline(820, 160, 36, 16)),
        Area("moon", "yellow", circle_outline(80, 110, 50)),
    ], scale=0.9)


VECTOR_DRAWINGS = [garden, sea, space]


def outline_picture(drawing):
    """The line art at 1024 x 750 with the areas' bounds centred in it."""
    drawing.width, drawing.height = OUTLINE_W, OUTLINE_H
    return drawing.line_art()


def preview(drawing):
    """The drawing coloured in, for the option's small picture."""
    drawing.width, drawing.height = OUTLINE_W, OUTLINE_H
    art = drawing.line_art(filled=True)
    x0, y0 = drawing.cx - OUTLINE_W / 2, drawing.cy - OUTLINE_H / 2
    ground = rect(x0, y0, OUTLINE_W, OUTLINE_H, fill="white", stroke=None)
    head, _, rest = art.partition(">\n")
    return head + ">\n" + ground + "\n" + rest


# ---------------------------------------------------------------- camera popup

POPUP_TEXTS = {
    "camera": {"en": "Take a photo", "es": "Haz una foto", "la": "Toma una foto", "de": "Foto machen",
               "fr": "Prends une photo", "it": "Scatta una foto", "pt": "Tira uma foto", "ru": "Сделай фото",
               "ca": "Fes una foto"},
    "album": {"en": "Pick a photo", "es": "Elige una foto", "la": "Elige una foto", "de": "Foto auswählen",
              "fr": "Choisis une photo", "it": "Scegli una foto", "pt": "Escolhe uma foto", "ru": "Выбери фото",
              "ca": "Tria una foto"},
}


def popup_frame(w=760, h=500):
    return document(w, h, rect(6, 6, w - 12, h - 12, r=40, fill="cream"))


def camera_button(s=180):
    body = round_button_base(s, "blue")
    body += rect(s * 0.22, s * 0.34, s * 0.56, s * 0.38, r=12, fill="white")
    body += rect(s * 0.38, s * 0.26, s * 0.2, s * 0.1, r=4, fill="white")
    body += circle(s / 2, s * 0.53, s * 0.12, fill="skydeep")
    return document(s, s, body)


def album_button(s=180):
    body = round_button_base(s, "orange")
    body += rect(s * 0.24, s * 0.28, s * 0.52, s * 0.44, r=8, fill="white")
    body += path(f"M{n2(s * 0.28)},{n2(s * 0.66)} L{n2(s * 0.42)},{n2(s * 0.46)} L{n2(s * 0.54)},{n2(s * 0.6)} "
                 f"L{n2(s * 0.62)},{n2(s * 0.52)} L{n2(s * 0.72)},{n2(s * 0.66)} Z", fill="leaf", width=4)
    body += circle(s * 0.62, s * 0.38, s * 0.05, fill="yellow", width=3)
    return document(s, s, body)


def close_button(s=90):
    body = round_button_base(s, "red")
    body += path(f"M{s * 0.34},{s * 0.34} L{s * 0.66},{s * 0.66} M{s * 0.66},{s * 0.34} L{s * 0.34},{s * 0.66}",
                 stroke="white", width=10)
    return document(s, s, body)


def translations(texts, indent):
    return "".join(f'{indent}<translation lang="{lang}">{escape(texts[lang])}</translation>\n' for lang in LANGUAGES)


def popup_layout():
    def message(item_id, left, texts):
        return (f'  <item type="simpletext" id="{item_id}" left="{left}" top="625" width="300" fontsize="36" '
                f'color="#0E3947">\n' + translations(texts, "    ") + "  </item>\n")
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            "<!-- Generated by tools/content/make_paintcanvas.py: the camera and photo-album popup.\n"
            '     Images are below "specialgames/jigsawpuzzles/images/". -->\n'
            '<layer id="camerapopup">\n'
            '  <item type="image" id="frame" left="666" top="480">camerapopup_frame.png</item>\n'
            '  <item type="elasticbutton" id="closebutton" left="1000" top="270">camerapopup_close.png</item>\n'
            '  <item type="elasticbutton" id="camerabutton" left="486" top="470">camerapopup_camera.png</item>\n'
            + message("messagecamera", 486, POPUP_TEXTS["camera"]) +
            '  <item type="elasticbutton" id="albumbutton" left="846" top="470">camerapopup_album.png</item>\n'
            + message("messagealbum", 846, POPUP_TEXTS["album"]) +
            "</layer>\n")

# ---------------------------------------------------------------- rows


def image_rows():
    rows = []
    for name, draw in PICTURES:
        svg = draw()
        base = os.path.splitext(name)[0]
        rows.append((BACKGROUNDS + name, W, H, svg))
        rows.append((BACKGROUNDS + f"thumb_{base}.png", THUMB_W, THUMB_H, svg))
    for make in VECTOR_DRAWINGS:
        d = make()
        rows.append((VECTORS + d.name + ".png", OUTLINE_W, OUTLINE_H, outline_picture(d)))
        rows.append((VECTORS + f"thumb_{d.name}.png", THUMB_W, THUMB_H, preview(make())))
    rows += [
        (POPUP_IMAGES + "camerapopup_frame.png", 760, 500, popup_frame()),
        (POPUP_IMAGES + "camerapopup_camera.png", 180, 180, camera_button()),
        (POPUP_IMAGES + "camerapopup_album.png", 180, 180, album_button()),
        (POPUP_IMAGES + "camerapopup_close.png", 90, 90, close_button()),
    ]
    return rows


def text_rows():
    rows = [(VECTORS + make().name + ".json", make().json_text()) for make in VECTOR_DRAWINGS]
    rows.append((POPUP_LAYOUT, popup_layout()))
    return rows


def main(argv):
    # A thumbnail is its picture's SVG rendered small, under a source of its own.
    jobs = [(os.path.splitext(a)[0] + ".svg", svg, a, w, h) for a, w, h, svg in image_rows()]
    return run_generator("make_paintcanvas", argv, ART, ASSETS, jobs=jobs, texts=dict(text_rows()))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
