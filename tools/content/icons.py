"""Icons of the app, each drawn in a box from -50 to 50 around its centre.

`place(name, cx, cy, size)` puts one into an image. The same icon serves the
activity buttons, the game thumbnails and the small control buttons, which is
what keeps the screens looking like one family.
"""

import math

from artlib import circle, ellipse, group, num, path, polygon, rect, rounded_star, text


def book():
    return (path("M-46,-28 Q-24,-38 0,-26 L0,34 Q-24,22 -46,32 Z", fill="white")
            + path("M46,-28 Q24,-38 0,-26 L0,34 Q24,22 46,32 Z", fill="cream")
            + path("M-36,-14 Q-20,-20 -8,-14 M-36,0 Q-20,-6 -8,0 M-36,14 Q-20,8 -8,14", width=4)
            + rounded_star(23, 2, 15, 7, fill="yellow", width=4))


def letters():
    return (text(-22, 16, "A", 58, fill="red", width=7)
            + text(10, 30, "b", 50, fill="yellow", width=7)
            + text(32, -6, "c", 44, fill="leaf", width=7))


def numbers():
    return (text(-26, 22, "1", 60, fill="yellow", width=7)
            + text(2, 8, "2", 50, fill="leaf", width=7)
            + text(28, 32, "3", 46, fill="pink", width=7))


def crayon():
    body = polygon([(-36, 22), (14, -28), (30, -12), (-20, 38)], fill="red")
    tip = polygon([(14, -28), (40, -40), (30, -12)], fill="sand")
    point = polygon([(33, -37), (40, -40), (37, -33)], fill="red", width=3)
    band = path("M-24,10 L-8,26 M0,-14 L16,2", stroke="white", width=5)
    return body + band + tip + point


def bucket():
    return (path("M-32,-14 L-24,38 L24,38 L32,-14 Z", fill="blue")
            + ellipse(0, -14, 32, 10, fill="skydeep")
            + path("M-32,-14 Q0,-60 32,-14", width=5)
            + path("M26,-18 Q44,-6 36,16 Q32,26 38,34", stroke="ink", width=6)
            + path("M26,-18 Q44,-6 36,16 Q32,26 38,34", stroke="yellow", width=3)
            + ellipse(0, -14, 24, 6, fill="yellow", width=3))


def palette():
    shape = path("M0,-40 C30,-40 46,-20 44,2 C42,18 26,16 20,22 C14,30 24,40 6,42 "
                 "C-26,44 -46,22 -44,-2 C-42,-26 -24,-40 0,-40 Z", fill="sand")
    dots = (circle(-22, -14, 8, fill="red", width=4) + circle(2, -24, 8, fill="yellow", width=4)
            + circle(24, -12, 8, fill="blue", width=4) + circle(-26, 12, 8, fill="leaf", width=4))
    hole = circle(6, 22, 7, fill="white", width=4)
    return shape + dots + hole


def brush():
    handle = polygon([(-40, 40), (-4, 4), (6, 14), (-30, 48)], fill="brown")
    ferrule = polygon([(-6, 2), (10, -14), (22, -2), (6, 14)], fill="grey")
    bristle = path("M10,-14 Q30,-44 46,-46 Q44,-28 22,-2 Z", fill="purple")
    return handle + ferrule + bristle


def puzzle():
    return path("M-36,-36 L-8,-36 C-12,-52 12,-52 8,-36 L36,-36 L36,-8 C52,-12 52,12 36,8 "
                "L36,36 L8,36 C12,20 -12,20 -8,36 L-36,36 L-36,8 C-20,12 -20,-12 -36,-8 Z",
                fill="orange")


def shapes():
    return (circle(-22, -18, 20, fill="red")
            + rect(2, -38, 38, 38, 8, fill="yellow")
            + polygon([(-6, 40), (18, 4), (42, 40)], fill="blue"))


def maze():
    walls = ("M-40,-40 L40,-40 L40,40 L-40,40 Z M-40,-14 L14,-14 M14,-40 L14,-14 "
             "M-14,14 L40,14 M-14,14 L-14,40")
    return (rect(-42, -42, 84, 84, 12, fill="cream")
            + path(walls, width=7)
            + path("M-28,-28 L28,-28 L28,0 L-28,0 L-28,28 L28,28", stroke="red", width=4)
            + circle(28, 28, 6, fill="yellow", width=3))


def trace():
    dots = ""
    for i in range(9):
        t = i / 8
        x = -40 + 70 * t
        y = 24 - 46 * math.sin(math.pi * t)
        dots += circle(x, y, 4.5, fill="white", width=3)
    pencil = group(polygon([(-8, -30), (8, -30), (8, 20), (0, 34), (-8, 20)], fill="yellow")
                   + polygon([(-8, 20), (8, 20), (0, 34)], fill="sand", width=4),
                   "translate(30,-4) rotate(35)")
    return dots + pencil


def star():
    return rounded_star(0, 4, 44, 20, fill="orange")


def easel():
    legs = path("M-30,44 L-10,-24 M30,44 L10,-24 M0,-24 L0,44", stroke="brown", width=8)
    board = rect(-38, -40, 76, 58, 8, fill="white")
    paint = (circle(-16, -18, 9, fill="red", stroke=None) + circle(4, -10, 11, fill="blue", stroke=None)
             + circle(20, -24, 7, fill="yellow", stroke=None))
    return legs + board + paint


def music():
    return (path("M-14,-34 L30,-42 L30,22", width=8)
            + path("M-14,-34 L-14,30", width=8)
            + ellipse(-24, 30, 14, 11, fill="purple")
            + ellipse(20, 22, 14, 11, fill="purple"))


def memory():
    return (group(rect(-22, -30, 40, 56, 8, fill="blue") + rounded_star(-2, -2, 12, 6, fill="yellow", width=3),
                  "rotate(-12) translate(-14,0)")
            + group(rect(-20, -30, 40, 56, 8, fill="white") + circle(0, -2, 10, fill="red", width=3),
                    "rotate(10) translate(16,4)"))


def check():
    return path("M-32,2 L-10,26 L34,-26", stroke="white", width=16) \
        + path("M-32,2 L-10,26 L34,-26", stroke="ink", width=5)


def cross():
    return path("M-26,-26 L26,26 M26,-26 L-26,26", stroke="white", width=16) \
        + path("M-26,-26 L26,26 M26,-26 L-26,26", stroke="ink", width=5)


def back_arrow():
    return path("M30,0 L-24,0 M-4,-24 L-28,0 L-4,24", stroke="white", width=16) \
        + path("M30,0 L-24,0 M-4,-24 L-28,0 L-4,24", stroke="ink", width=5)


def play():
    return polygon([(-22, -34), (36, 0), (-22, 34)], fill="white", width=7)


def globe():
    return (circle(0, 0, 38, fill="skydeep")
            + path("M-10,-36 Q-30,-18 -16,-4 Q-2,6 -14,20 Q-18,30 -8,37 M14,-34 Q30,-22 22,-6 Q14,6 30,18",
                   fill=None, width=5)
            + ellipse(0, 0, 16, 38, width=3) + path("M-38,0 L38,0", width=3))


def shield():
    return (path("M0,-42 L34,-28 Q34,18 0,42 Q-34,18 -34,-28 Z", fill="leaf")
            + rect(-14, -6, 28, 24, 5, fill="yellow", width=4)
            + path("M-8,-6 L-8,-14 Q0,-26 8,-14 L8,-6", width=4))


def gear():
    teeth = ""
    for i in range(8):
        teeth += group(rect(-8, -44, 16, 20, 4, fill="grey"), f"rotate({i * 45})")
    return teeth + circle(0, 0, 30, fill="grey") + circle(0, 0, 11, fill="white")


def speaker(on=True):
    body = polygon([(-34, -12), (-16, -12), (4, -32), (4, 32), (-16, 12), (-34, 12)], fill="white")
    if on:
        waves = path("M16,-16 Q26,0 16,16 M26,-28 Q44,0 26,28", stroke="white", width=12) \
            + path("M16,-16 Q26,0 16,16 M26,-28 Q44,0 26,28", width=5)
    else:
        waves = path("M16,-16 L40,16 M40,-16 L16,16", stroke="white", width=12) \
            + path("M16,-16 L40,16 M40,-16 L16,16", width=5)
    return body + waves


def camera():
    return (rect(-40, -22, 80, 54, 10, fill="grey") + rect(-16, -34, 32, 14, 5, fill="grey")
            + circle(0, 5, 18, fill="navy") + circle(-5, 0, 5, fill="white", stroke=None))


def cup():
    return (path("M-30,-40 L30,-40 Q30,10 0,14 Q-30,10 -30,-40 Z", fill="gold")
            + path("M-30,-30 Q-48,-30 -44,-12 Q-40,0 -24,0 M30,-30 Q48,-30 44,-12 Q40,0 24,0", width=6)
            + rect(-7, 12, 14, 18, 2, fill="gold") + rect(-24, 28, 48, 14, 5, fill="brown")
            + rounded_star(0, -20, 12, 6, fill="yellow", width=3))


ICONS = {
    "book": book, "letters": letters, "numbers": numbers, "crayon": crayon,
    "bucket": bucket, "palette": palette, "brush": brush, "puzzle": puzzle,
    "shapes": shapes, "maze": maze, "trace": trace, "star": star, "easel": easel,
    "music": music, "memory": memory, "check": check, "cross": cross,
    "back": back_arrow, "play": play, "globe": globe, "shield": shield, "gear": gear,
    "musicon": lambda: speaker(True), "musicoff": lambda: speaker(False),
    "camera": camera, "cup": cup,
}


def place(name, cx, cy, size):
    """The icon `name` scaled to `size` pixels and centred at (cx, cy)."""
    return group(ICONS[name](), f"translate({num(cx)},{num(cy)}) scale({num(size / 100)})")
