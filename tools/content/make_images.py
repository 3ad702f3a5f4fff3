#!/usr/bin/env python3
"""Draws the app's images as SVG into tools/art/ and renders them into assets/.

Usage: python3 tools/content/make_images.py [--list]

Each row of IMAGES names the asset path, its pixel size and the drawing. The
SVG source of every image is written to tools/art/<asset path>.svg (kept in
the repository, so a designer can open it) and rendered with rsvg-convert at
the size the screens use. --list prints the asset paths without drawing.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import scenery  # noqa: E402
from artlib import (button_base, circle, document, run_image_generator, round_button_base,  # noqa: E402
                    rounded_star, text)
from icons import place  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "tools", "art")
ASSETS = os.path.join(ROOT, "assets")

# Activity buttons of the main menu: item id -> (face colour, icon, games).
ACTIVITIES = {
    "button_tellbasics1": ("orange", "book", 1),
    "button_tellelementals1": ("purple", "letters", 1),
    "button_paintarea1": ("yellow", "crayon", 4),
    "button_drag1": ("green", "puzzle", 3),
    "button_drag2": ("yellow", "shapes", 4),
    "button_paintarea2": ("blue", "bucket", 4),
    "button_paintarea3": ("green", "palette", 4),
    "button_trace1": ("red", "trace", 4),
    "button_drag3": ("green", "maze", 4),
    "button_paintarea4": ("red", "brush", 4),
    "button_paintfree1": ("yellow", "star", 4),
    "button_paintfree2": ("pink", "easel", 1),
}

def square_button(w, h, colour, icon, icon_scale=0.62):
    return document(w, h, button_base(w, h, colour) + place(icon, w / 2, h * 0.46, min(w, h) * icon_scale))


def round_button(size, colour, icon, icon_scale=0.55):
    return document(size, size, round_button_base(size, colour) + place(icon, size / 2, size / 2, size * icon_scale))


def number_badge(n, size=120):
    colour = ["red", "blue", "leaf"][(n - 1) % 3]
    return document(size, size, round_button_base(size, colour) + text(size / 2, size * 0.7, str(n), 76))


def digit_key(n, size=130):
    return document(size, size, button_base(size, size, "sky") + text(size / 2, size * 0.66, str(n), 80))


def particle_dot(size=64):
    defs = ('<radialGradient id="soft"><stop offset="0" stop-color="#ffffff" stop-opacity="1"/>'
            '<stop offset="0.45" stop-color="#ffffff" stop-opacity="0.8"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>')
    return document(size, size, f'<circle cx="{size / 2}" cy="{size / 2}" r="{size / 2}" fill="url(#soft)"/>', defs)


def particle_star(size=64):
    return document(size, size, rounded_star(size / 2, size / 2 + 2, size * 0.46, size * 0.2, fill="white",
                                             stroke=None))


def drag_icon(w=109, h=96):
    """A pointing hand whose fingertip is the top-left corner."""
    from artlib import path
    hand = (path("M14,8 Q8,0 4,6 L4,6 Q0,10 6,16 L40,54 L30,66 Q24,74 32,82 L46,92 Q58,96 70,92 "
                 "L96,80 Q106,74 104,62 L98,40 Q94,30 84,32 L80,33 Q76,24 66,26 Q62,18 52,21 Q48,14 38,18 Z",
                 fill="white")
            + path("M52,21 L62,44 M66,26 L72,46 M80,33 L84,50", width=4))
    return document(w, h, hand)


def accelerometer_icon(w=226, h=168):
    from artlib import path, rect
    device = (rect(43, 29, 140, 100, 16, fill="navy") + rect(55, 40, 116, 78, 8, fill="sky")
              + circle(113, 79, 12, fill="yellow", width=4))
    arrows = (path("M28,120 Q10,84 28,48 M18,58 L28,46 L38,56", width=7)
              + path("M198,48 Q216,84 198,120 M188,110 L198,122 L208,112", width=7))
    return document(w, h, device + arrows)


def images():
    """Every image: (asset path, width, height, svg text)."""
    rows = []

    def add(asset, w, h, svg):
        rows.append((asset, w, h, svg))

    # Maker's splash and title splash.
    add("resource/splash/dragon1.png", 560, 480, scenery.dragon(awake=False))
    add("resource/splash/dragon2.png", 560, 480, scenery.dragon(awake=True))
    add("resource/splash/zorvane.png", 700, 160, scenery.maker_name())
    add("resource/splash/vardenna.jpg", 1332, 960, scenery.regional_logo())
    add("resource/splash/licensesplash/background.png", 1332, 960, scenery.title_background())
    add("resource/splash/licensesplash/title.png", 760, 260, scenery.title_logo())
    add("resource/splash/licensesplash/buttonplay.png", 260, 260, round_button(260, "leaf", "play", 0.5))
    add("resource/splash/licensesplash/buttonlanguage.png", 112, 101, square_button(112, 101, "blue", "globe"))
    add("resource/splash/licensesplash/privacypolicy.png", 112, 101, square_button(112, 101, "green", "shield"))
    for n in (1, 2, 3):
        add(f"resource/splash/licensesplash/number{n}.png", 120, 120, number_badge(n))
    add("resource/splash/licensesplash/splash.png", 80, 80, scenery.sparkle())

    # Main menu and the game-choice popup.
    add("resource/mainmenu/background.png", 1332, 960, scenery.main_menu_background())
    for item, (colour, icon, _games) in ACTIVITIES.items():
        add(f"resource/mainmenu/buttons/{item}.png", 220, 220, square_button(220, 220, colour, icon))
    add("resource/mainmenu/buttonlanguage.png", 112, 101, square_button(112, 101, "blue", "globe"))
    add("resource/mainmenu/splash.png", 80, 80, scenery.sparkle())
    add("resource/mainmenu/cup.png", 74, 102, scenery.cup_badge())
    add("resource/mainmenu/popupbuttons/popup.png", 1219, 952, scenery.popup_card())
    # Each game's own picture is drawn by make_thumbnails.py.

    # Shared controls.
    add("resource/common/closebutton.png", 107, 95, square_button(107, 95, "red", "cross"))
    add("resource/common/okbutton.png", 110, 110, square_button(110, 110, "leaf", "check"))
    add("resource/common/backbutton.png", 112, 101, square_button(112, 101, "orange", "back"))
    add("resource/common/optionsbutton.png", 112, 101, square_button(112, 101, "purple", "gear"))
    add("resource/common/musicon.png", 112, 101, square_button(112, 101, "blue", "musicon"))
    add("resource/common/musicoff.png", 112, 101, square_button(112, 101, "grey", "musicoff"))
    add("resource/common/camerabutton.png", 110, 110, square_button(110, 110, "blue", "camera"))
    add("resource/common/playbutton.png", 260, 260, round_button(260, "leaf", "play", 0.5))
    add("resource/common/checkbutton.png", 150, 150, round_button(150, "leaf", "check", 0.6))

    # Message popup.
    add("resource/popups/popupframe.png", 900, 560, scenery.message_frame())
    add("resource/popups/yesbutton.png", 150, 150, round_button(150, "leaf", "check", 0.6))
    add("resource/popups/nobutton.png", 150, 150, round_button(150, "red", "cross", 0.6))

    # Parental gate.
    add("resource/parentalgate/panel.png", 1000, 760, scenery.gate_panel())
    add("resource/parentalgate/slot.png", 110, 110, scenery.answer_slot())
    add("resource/parentalgate/closebutton.png", 107, 95, square_button(107, 95, "red", "cross"))
    for n in range(1, 10):
        add(f"resource/parentalgate/button{n}.png", 130, 130, digit_key(n))

    # Game-completed overlay.
    add("resource/popups/endgame/cup.png", 300, 360, scenery.big_cup())
    add("resource/popups/endgame/win.png", 600, 600, scenery.win_burst())

    # Gesture hints and particles.
    add("resource/common/instructions/dragicon.png", 109, 96, drag_icon())
    add("resource/common/instructions/accelerometericon.png", 226, 168, accelerometer_icon())
    add("resource/particles/particle.png", 64, 64, particle_dot())
    add("resource/particles/star.png", 64, 64, particle_star())
    return rows


def main(argv):
    return run_image_generator("make_images", images, argv, ART, ASSETS)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
