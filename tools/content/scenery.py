"""Large pictures: backgrounds, the maker's logo dragon, the title, cards.

Each function returns a whole SVG document at the image's own pixel size.
"""

import math

from artlib import (PALETTE, blob, circle, document, ellipse, group, num, path, polygon, rect,
                    rounded_star, shade, text)
from icons import place


def _sky(w, h, top, bottom, gid="sky"):
    defs = (f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
            "</linearGradient>")
    return defs, f'<rect x="0" y="0" width="{w}" height="{h}" fill="url(#{gid})"/>'


def _cloud(cx, cy, s):
    return group(ellipse(0, 0, 70, 34, fill="white", stroke=None)
                 + circle(-30, -16, 30, fill="white", stroke=None)
                 + circle(18, -26, 38, fill="white", stroke=None),
                 f"translate({num(cx)},{num(cy)}) scale({num(s)})")


def _flower(x, y, colour, s=1.0):
    petals = "".join(circle(14 * math.cos(math.radians(a)), 14 * math.sin(math.radians(a)), 10,
                            fill=colour, width=3) for a in range(0, 360, 72))
    return group(path("M0,10 L0,46", stroke="grass", width=5) + petals
                 + circle(0, 0, 8, fill="yellow", width=3), f"translate({num(x)},{num(y)}) scale({num(s)})")


def _hills(w, h, base, colours):
    out = ""
    for i, colour in enumerate(colours):
        y = base + i * 70
        amp = 50 - i * 10
        d = f"M-10,{h + 10} L-10,{y}"
        bumps = (5, 7, 4, 6)[i % 4]
        for k in range(bumps):
            x1 = w * (k + 0.5) / bumps
            x2 = w * (k + 1) / bumps
            dy = amp if (k + i) % 2 == 0 else -amp
            d += f" Q{num(x1)},{num(y - dy)} {num(x2)},{num(y)}"
        d += f" L{w + 10},{h + 10} Z"
        out += path(d, fill=colour, width=5)
    return out


def main_menu_background(w=1332, h=960):
    defs, sky = _sky(w, h, "#bfe9fb", "#eaf8ff")
    sun = (circle(1180, 130, 70, fill="yellow", stroke="orange", width=8)
           + "".join(group(path("M0,-92 L0,-118", stroke="orange", width=10), f"translate(1180,130) rotate({a})")
                     for a in range(0, 360, 30)))
    clouds = _cloud(220, 150, 1.2) + _cloud(640, 90, 0.9) + _cloud(960, 210, 1.0)
    hills = _hills(w, h, 640, [PALETTE["green"], PALETTE["leaf"], PALETTE["grass"]])
    flowers = "".join(_flower(80 + i * 165, 880 - (i % 2) * 30, ["red", "pink", "yellow", "purple"][i % 4])
                      for i in range(8))
    return document(w, h, sky + sun + clouds + hills + flowers, defs)


def title_background(w=1332, h=960):
    defs, sky = _sky(w, h, "#ffd9a8", "#fff6e0", "dawn")
    rays = "".join(polygon([(666, 700), (666 + 1600 * math.cos(math.radians(a)), 700 + 1600 * math.sin(math.radians(a))),
                            (666 + 1600 * math.cos(math.radians(a + 9)), 700 + 1600 * math.sin(math.radians(a + 9)))],
                           fill="white", stroke=None, opacity=0.35) for a in range(180, 360, 18))
    stage = (ellipse(666, 900, 700, 150, fill="leaf", width=6)
             + ellipse(666, 880, 560, 90, fill="green", stroke=None))
    clouds = _cloud(180, 220, 1.0) + _cloud(1150, 170, 1.1)
    return document(w, h, sky + rays + clouds + stage, defs)


def title_logo(w=760, h=260):
    letters = "Zendra"
    colours = ["red", "orange", "yellow", "leaf", "blue", "purple"]
    body = ""
    for i, (ch, col) in enumerate(zip(letters, colours)):
        x = 95 + i * 114
        y = 190 + (10 if i % 2 else -10)
        body += text(x, y, ch, 170, fill=col, width=14)
    return document(w, h, body)


def dragon(w=560, h=480, awake=False):
    """The maker's logo: a small round dragon, asleep or awake and waving."""
    green, belly = PALETTE["leaf"], PALETTE["cream"]
    tail = path("M150,380 Q40,400 50,300 Q56,260 90,270", fill=None, stroke="ink", width=34) + \
        path("M150,380 Q40,400 50,300 Q56,260 90,270", fill=None, stroke=green, width=22) + \
        polygon([(72, 268), (104, 238), (108, 282)], fill="orange")
    wing = path("M330,230 Q440,140 470,230 Q430,220 420,260 Q390,240 360,280 Z", fill="orange")
    body = ellipse(270, 330, 130, 120, fill=green) + ellipse(270, 350, 80, 80, fill=belly)
    feet = ellipse(200, 440, 46, 22, fill=green) + ellipse(340, 440, 46, 22, fill=green)
    head_y = 170
    horns = polygon([(200, 100), (214, 40), (240, 92)], fill="yellow") + \
        polygon([(300, 92), (326, 40), (340, 100)], fill="yellow")
    head = ellipse(270, head_y, 120, 100, fill=green) + ellipse(270, head_y + 46, 62, 36, fill=belly)
    cheeks = circle(180, head_y + 30, 16, fill="pink", stroke=None, opacity=0.7) + \
        circle(360, head_y + 30, 16, fill="pink", stroke=None, opacity=0.7)
    if awake:
        eyes = (ellipse(226, head_y - 10, 22, 28, fill="white") + circle(230, head_y - 6, 12, fill="ink", stroke=None)
                + circle(234, head_y - 12, 4, fill="white", stroke=None)
                + ellipse(314, head_y - 10, 22, 28, fill="white") + circle(318, head_y - 6, 12, fill="ink", stroke=None)
                + circle(322, head_y - 12, 4, fill="white", stroke=None))
        mouth = path(f"M240,{head_y + 44} Q270,{head_y + 74} 300,{head_y + 44}", fill="red")
        arm = path("M380,300 Q450,260 470,190", stroke="ink", width=34) + \
            path("M380,300 Q450,260 470,190", stroke=green, width=22)
        extra = rounded_star(480, 110, 34, 15, fill="yellow") + rounded_star(100, 120, 22, 10, fill="yellow")
    else:
        eyes = path(f"M206,{head_y - 8} Q226,{head_y + 8} 246,{head_y - 8} M294,{head_y - 8} "
                    f"Q314,{head_y + 8} 334,{head_y - 8}", width=7)
        mouth = path(f"M256,{head_y + 48} Q270,{head_y + 58} 284,{head_y + 48}", width=5)
        arm = ellipse(380, 330, 26, 40, fill=green)
        extra = text(440, 110, "z", 60, fill="navy", stroke="white", width=6) + \
            text(490, 60, "z", 44, fill="navy", stroke="white", width=6)
    return document(w, h, tail + wing + feet + body + arm + horns + head + cheeks + eyes + mouth + extra)


def maker_name(w=700, h=160):
    return document(w, h, text(w / 2, 118, "ZORVANE", 120, fill="leaf", width=12))


def regional_logo(w=1332, h=960):
    """The regional partner's card shown after the maker's logo."""
    defs, sky = _sky(w, h, "#2f6fb3", "#11a0db", "sea")
    waves = "".join(path(f"M0,{y} Q166,{y - 30} 333,{y} T666,{y} T999,{y} T1332,{y}",
                         stroke="white", width=8, opacity=0.5) for y in (700, 760, 820))
    mark = (circle(666, 380, 150, fill="yellow", stroke="white", width=12)
            + rounded_star(666, 390, 100, 46, fill="orange", stroke="white", width=8))
    name = text(666, 620, "VARDENNA", 110, fill="white", stroke="navy", width=12)
    return document(w, h, sky + waves + mark + name, defs)


def popup_card(w=1219, h=952, mx=110, my=96):
    """Card of the game-choice popup; near-white so that the tint shows.

    The card leaves a clear margin (mx, my) inside its image, so that turned
    by up to 10 degrees it still fits on the screen.
    """
    cw, ch = w - 2 * mx, h - 2 * my
    body = (rect(mx + 14, my + 24, cw - 28, ch - 38, 90, fill="#d9d9d9")
            + rect(mx + 14, my + 14, cw - 28, ch - 38, 90, fill="white", stroke="#7a7a7a", width=10)
            + rect(mx + 54, my + 54, cw - 108, ch - 118, 60, fill=None, stroke="#bdbdbd", width=8))
    dots = "".join(circle(mx + 80 + i * (cw - 160) / 11, my + ch - 46, 8, fill="#bdbdbd", stroke=None)
                   for i in range(12))
    return document(w, h, body + dots)


def message_frame(w=900, h=560):
    body = (rect(10, 22, w - 20, h - 32, 60, fill=shade("sky", 0.7))
            + rect(10, 10, w - 20, h - 32, 60, fill="cream")
            + rect(40, 40, w - 80, h - 92, 40, fill=None, stroke="sky", width=8))
    stars = rounded_star(60, 60, 30, 14, fill="yellow") + rounded_star(w - 60, 60, 30, 14, fill="yellow")
    return document(w, h, body + stars)


def gate_panel(w=1000, h=760):
    body = (rect(10, 24, w - 20, h - 34, 60, fill=shade("navy", 0.7))
            + rect(10, 10, w - 20, h - 34, 60, fill="cream")
            + rect(60, 60, w - 120, 130, 30, fill="white", stroke="sky", width=6))
    return document(w, h, body)


def answer_slot(w=110, h=110):
    return document(w, h, rect(5, 5, w - 10, h - 10, 24, fill="white", stroke="sky", width=6))


def win_burst(w=600, h=600):
    cx, cy = w / 2, h / 2
    rays = "".join(polygon([(cx, cy), (cx + 320 * math.cos(math.radians(a)), cy + 320 * math.sin(math.radians(a))),
                            (cx + 320 * math.cos(math.radians(a + 10)), cy + 320 * math.sin(math.radians(a + 10)))],
                           fill="yellow", stroke=None, opacity=0.55) for a in range(0, 360, 20))
    stars = (rounded_star(cx, cy, 170, 80, fill="yellow", width=10)
             + rounded_star(cx - 200, cy - 170, 40, 18, fill="orange")
             + rounded_star(cx + 210, cy - 150, 34, 15, fill="pink")
             + rounded_star(cx + 190, cy + 200, 44, 20, fill="leaf"))
    face = (circle(cx - 40, cy - 10, 12, fill="ink", stroke=None) + circle(cx + 40, cy - 10, 12, fill="ink", stroke=None)
            + path(f"M{cx - 40},{cy + 30} Q{cx},{cy + 70} {cx + 40},{cy + 30}", width=8))
    return document(w, h, rays + stars + face)


def big_cup(w=300, h=360):
    return document(w, h, place("cup", w / 2, h / 2 + 10, min(w, h * 0.83) * 1.0))


def sparkle(w=80, h=80):
    return document(w, h, rounded_star(w / 2, h / 2, w * 0.46, w * 0.14, n=4, fill="white", stroke="yellow", width=4))


def cup_badge(w=74, h=102):
    return document(w, h, group(place("cup", 0, 0, 100), f"translate({w / 2},{h / 2 + 2}) scale(0.72,1)"))
