#!/usr/bin/env python3
"""Draws the player screens: the player selection, the new-player overlay and
the avatar photo.

Usage: python3 tools/content/make_players.py [--list]

Images go to assets/resource/users/, their SVG sources to
tools/art/resource/users/:

- background.jpg (1332 x 960): the screens' backdrop, a sky over hills;
- trash.png, trash_opened.png (185 x 135): the bin, lid closed and lifted;
- player1.png .. player5.png (364 x 269): a tile with a drawn animal in the
  round window of the frame; player<i>_sel.png the same tile chosen (a gold
  rim and a star);
- avatarframe.png (364 x 269): the same tile with its round window open, the
  photo showing through; avatarmask.png (208 x 208): the window's disc,
  white on black, which the 208 x 208 photo is masked with (the photo stands
  7 left of and 5 above the tile's centre, as does the window);
- camera.png, newuserbutton.png (251 x 248): the camera tile and the
  new-player button;
- popupbg.png (1272 x 900): the new-player card;
- frontbackground.png (1332 x 960): the frame around the avatar photo's
  round window (radius 350 at the centre), open in the middle.

The texts and voices of these screens are in tools/content/strings/players.json
and tools/content/voices/players.json.
--list prints the asset paths without writing anything.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib import (button_base, c, circle, document, ellipse, group, path, polygon,  # noqa: E402
                    rect, rounded_star, run_image_generator, shade)
from icons import place  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "tools", "art")
ASSETS = os.path.join(ROOT, "assets")
FOLDER = "resource/users/"

TILE_W, TILE_H = 364, 269
# The round window of a tile: where the photo lies (208 x 208 at -7, -5).
HOLE_CX, HOLE_CY, HOLE_R = TILE_W / 2 - 7, TILE_H / 2 - 5, 104
# The card inside the tile's picture: narrower than the picture, so that
# tiles 290 apart leave a gap between their cards.
CARD_X, CARD_Y, CARD_W, CARD_H = 42, 8, 280, 253
BUTTON = (251, 248)
WINDOW_R = 350

# Each drawn avatar: its face colour, its ear shape and the tile's colour.
AVATARS = [
    ("orange", "cat", "yellow"),
    ("brown", "bear", "green"),
    ("pink", "bunny", "sky"),
    ("leaf", "frog", "pink"),
    ("purple", "owl", "orange"),
]


def backdrop(w=1332, h=960):
    sky = rect(0, 0, w, h, fill="sky", stroke=None)
    hills = (path(f"M0,{h * 0.72} Q{w * 0.25},{h * 0.58} {w * 0.5},{h * 0.7} T{w},{h * 0.66} L{w},{h} L0,{h} Z",
                  fill="green", stroke=None)
             + path(f"M0,{h * 0.84} Q{w * 0.3},{h * 0.74} {w * 0.62},{h * 0.84} T{w},{h * 0.8} L{w},{h} L0,{h} Z",
                    fill="leaf", stroke=None))
    clouds = "".join(ellipse(x, y, rx, rx * 0.42, fill="white", stroke=None, opacity=0.8)
                     for x, y, rx in [(180, 140, 90), (260, 120, 70), (980, 180, 110), (1090, 150, 70),
                                      (640, 90, 60)])
    sun = circle(1180, 110, 60, fill="yellow", stroke=None)
    return document(w, h, sky + sun + clouds + hills)


def bin_body(w, h, lid_up):
    body = polygon([(w * 0.22, h * 0.36), (w * 0.78, h * 0.36), (w * 0.72, h * 0.96), (w * 0.28, h * 0.96)],
                   fill="grey")
    stripes = path(f"M{w * 0.4},{h * 0.46} L{w * 0.42},{h * 0.88} M{w * 0.5},{h * 0.46} L{w * 0.5},{h * 0.88} "
                   f"M{w * 0.6},{h * 0.46} L{w * 0.58},{h * 0.88}", width=5)
    if lid_up:
        lid = group(rect(w * 0.14, h * 0.2, w * 0.72, h * 0.11, 8, fill="red")
                    + rect(w * 0.42, h * 0.12, w * 0.16, h * 0.09, 5, fill="red"),
                    f"rotate(-28 {w * 0.16} {h * 0.3})")
    else:
        lid = (rect(w * 0.16, h * 0.25, w * 0.68, h * 0.11, 8, fill="red")
               + rect(w * 0.42, h * 0.16, w * 0.16, h * 0.09, 5, fill="red"))
    # Drawn left of the middle: the bin stands 70 units from the screen's
    # right edge, so its right half would reach past it.
    return document(w, h, group(body + stripes + lid, f"translate({-w * 0.1} 0)"))


def ears(kind, colour):
    r, cx, cy = HOLE_R, HOLE_CX, HOLE_CY
    if kind == "cat":
        return (polygon([(cx - r * 0.75, cy - r * 0.3), (cx - r * 0.6, cy - r * 0.95), (cx - r * 0.2, cy - r * 0.62)],
                        fill=colour)
                + polygon([(cx + r * 0.75, cy - r * 0.3), (cx + r * 0.6, cy - r * 0.95), (cx + r * 0.2, cy - r * 0.62)],
                          fill=colour))
    if kind == "bear":
        return circle(cx - r * 0.55, cy - r * 0.58, r * 0.22, fill=colour) + circle(cx + r * 0.55, cy - r * 0.58,
                                                                                   r * 0.22, fill=colour)
    if kind == "bunny":
        return (ellipse(cx - r * 0.3, cy - r * 0.78, r * 0.13, r * 0.34, fill=colour)
                + ellipse(cx + r * 0.3, cy - r * 0.78, r * 0.13, r * 0.34, fill=colour))
    if kind == "frog":
        return circle(cx - r * 0.36, cy - r * 0.5, r * 0.2, fill=colour) + circle(cx + r * 0.36, cy - r * 0.5,
                                                                                  r * 0.2, fill=colour)
    return (polygon([(cx - r * 0.6, cy - r * 0.35), (cx - r * 0.5, cy - r * 0.8), (cx - r * 0.25, cy - r * 0.5)],
                    fill=colour)
            + polygon([(cx + r * 0.6, cy - r * 0.35), (cx + r * 0.5, cy - r * 0.8), (cx + r * 0.25, cy - r * 0.5)],
                      fill=colour))


def face(colour, kind):
    r, cx, cy = HOLE_R, HOLE_CX, HOLE_CY
    head = circle(cx, cy + r * 0.08, r * 0.62, fill=colour)
    eye_y = cy - r * 0.05 if kind != "frog" else cy - r * 0.5
    eye_r = r * 0.09 if kind != "owl" else r * 0.16
    eyes = "".join(circle(cx + s * r * (0.36 if kind == "frog" else 0.24), eye_y, eye_r, fill="white", width=4)
                   + circle(cx + s * r * (0.36 if kind == "frog" else 0.24), eye_y, eye_r * 0.5, fill="ink",
                            stroke=None)
                   for s in (-1, 1))
    nose = (polygon([(cx - r * 0.08, cy + r * 0.14), (cx + r * 0.08, cy + r * 0.14), (cx, cy + r * 0.3)],
                    fill="gold", width=3) if kind == "owl" else ellipse(cx, cy + r * 0.17, r * 0.08, r * 0.06,
                                                                       fill="ink", stroke=None))
    smile = path(f"M{cx - r * 0.2},{cy + r * 0.34} Q{cx},{cy + r * 0.5} {cx + r * 0.2},{cy + r * 0.34}", width=5)
    cheeks = "".join(circle(cx + s * r * 0.4, cy + r * 0.3, r * 0.08, fill="pink", stroke=None, opacity=0.7)
                     for s in (-1, 1))
    return ears(kind, colour) + head + cheeks + eyes + nose + smile


def tile_card(colour, window_fill, rim="ink", rim_width=6):
    """The tile: a rounded card with the round window; window_fill None leaves it open."""
    card = group(button_base(CARD_W, CARD_H, c(colour), radius=34), f"translate({CARD_X},{CARD_Y})")
    if window_fill is None:
        # The card with a hole: an even-odd path, so the photo shows through.
        x0, y0, x1, y1, r = CARD_X + 4, CARD_Y + 4, CARD_X + CARD_W - 4, CARD_Y + CARD_H - 4, 34
        outer = (f"M{x0 + r},{y0} H{x1 - r} Q{x1},{y0} {x1},{y0 + r} V{y1 - r} Q{x1},{y1} {x1 - r},{y1} "
                 f"H{x0 + r} Q{x0},{y1} {x0},{y1 - r} V{y0 + r} Q{x0},{y0} {x0 + r},{y0} Z")
        hole = (f"M{HOLE_CX - HOLE_R},{HOLE_CY} a{HOLE_R},{HOLE_R} 0 1,0 {2 * HOLE_R},0 "
                f"a{HOLE_R},{HOLE_R} 0 1,0 {-2 * HOLE_R},0 Z")
        card = (f'<path d="{outer} {hole}" fill="{c(colour)}" fill-rule="evenodd" stroke="{c("ink")}" '
                f'stroke-width="6"/>')
        return card + circle(HOLE_CX, HOLE_CY, HOLE_R, fill=None, stroke=rim, width=rim_width)
    return card + circle(HOLE_CX, HOLE_CY, HOLE_R, fill=window_fill, stroke=rim, width=rim_width)


def player_tile(index, chosen):
    colour, kind, ground = AVATARS[index]
    body = tile_card(ground, c("cream")) + face(c(colour), kind)
    if chosen:
        body += rect(CARD_X + 6, CARD_Y + 6, CARD_W - 12, CARD_H - 12, 30, fill=None, stroke="gold", width=14)
        body += rounded_star(CARD_X + CARD_W - 34, CARD_Y + 38, 30, 13, fill="yellow", width=5)
    return document(TILE_W, TILE_H, body)


def avatar_frame():
    return document(TILE_W, TILE_H, tile_card("cream", None, rim="ink", rim_width=8))


def avatar_mask():
    w = h = 208
    return document(w, h, rect(0, 0, w, h, fill="#000000", stroke=None)
                    + circle(w / 2, h / 2, w / 2 - 2, fill="#ffffff", stroke=None))


def round_tile(content):
    w, h = BUTTON
    return document(w, h, button_base(w, h, c("white"), radius=50) + content)


def camera_tile():
    w, h = BUTTON
    return round_tile(place("camera", w / 2, h / 2 - 6, 170))


def new_user_button():
    w, h = BUTTON
    plus = (rect(w / 2 - 18, h / 2 - 70, 36, 128, 12, fill="leaf")
            + rect(w / 2 - 64, h / 2 - 24, 128, 36, 12, fill="leaf"))
    return round_tile(plus)


def popup_card():
    w, h = 1272, 900
    return document(w, h, rect(8, 8, w - 16, h - 16, 60, fill="cream", width=10)
                    + rect(40, 40, w - 80, h - 80, 40, fill=None, stroke="sand", width=8))


def front_frame(w=1332, h=960):
    cx, cy, r = w / 2, h / 2, WINDOW_R
    frame = (f'<path d="M0,0 H{w} V{h} H0 Z M{cx - r},{cy} a{r},{r} 0 1,0 {2 * r},0 a{r},{r} 0 1,0 {-2 * r},0 Z" '
             f'fill="{c("navy")}" fill-rule="evenodd"/>')
    rim = circle(cx, cy, r, fill=None, stroke="yellow", width=14)
    dots = "".join(circle(cx + x, cy + y, 14, fill=shade(c("navy"), 1.4), stroke=None)
                   for x, y in [(-560, -380), (560, -380), (-560, 380), (560, 380), (-600, 0), (600, 0)])
    return document(w, h, frame + dots + rim)


def images():
    rows = [
        (FOLDER + "background.jpg", 1332, 960, backdrop()),
        (FOLDER + "trash.png", 185, 135, bin_body(185, 135, False)),
        (FOLDER + "trash_opened.png", 185, 135, bin_body(185, 135, True)),
        (FOLDER + "avatarframe.png", TILE_W, TILE_H, avatar_frame()),
        (FOLDER + "avatarmask.png", 208, 208, avatar_mask()),
        (FOLDER + "camera.png", BUTTON[0], BUTTON[1], camera_tile()),
        (FOLDER + "newuserbutton.png", BUTTON[0], BUTTON[1], new_user_button()),
        (FOLDER + "popupbg.png", 1272, 900, popup_card()),
        (FOLDER + "frontbackground.png", 1332, 960, front_frame()),
    ]
    for i in range(len(AVATARS)):
        rows.append((FOLDER + f"player{i + 1}.png", TILE_W, TILE_H, player_tile(i, False)))
        rows.append((FOLDER + f"player{i + 1}_sel.png", TILE_W, TILE_H, player_tile(i, True)))
    return rows


if __name__ == "__main__":
    sys.exit(run_image_generator("make_players", images, sys.argv, ART, ASSETS))
