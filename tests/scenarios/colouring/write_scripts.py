#!/usr/bin/env python3
"""Writes the input scripts that solve the colouring scenes of the bundled
book: for each drawing, every area is painted with the palette button of its
`colorId` at a point of the area that no later shape covers, then the check
button is pressed. Run from the repository root after the drawings or the
scenes change: python3 tests/scenarios/colouring/write_scripts.py
"""
import json
import os
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
SCENES = {
    "zendra_paintarea1_1": "solve",
    "zendra_paintarea2_1": "solve",
    "zendra_paintfree1_1": "free",
}
SUBDIVISIONS = 5
# Script taps are content units; the default headless screen (1332 x 960
# pixels) gets a 1280 x 923 content area, on which the book's 1332 x 960
# design space is centred: design point d lies at content d + OFFSET.
CONTENT = (1280, 923)
OFFSET = ((CONTENT[0] - 1332) / 2, (CONTENT[1] - 960) / 2)


def flatten(p, n=SUBDIVISIONS):
    x0, y0, c1x, c1y, c2x, c2y, x3, y3 = p
    pts = [(x0, y0)]
    for i in range(1, n + 1):
        t = i / (n + 1)
        u = 1 - t
        a, b, c, d = u ** 3, 3 * u * u * t, 3 * u * t * t, t ** 3
        pts.append((a * x0 + b * c1x + c * c2x + d * x3, a * y0 + b * c1y + c * c2y + d * y3))
    pts.append((x3, y3))
    return pts


def shapes_of(path):
    """(points, colorId, filled) of the kept shapes, centred as the games centre them."""
    kept = []
    for shape in json.load(open(path)):
        pts, props = [], {}
        for entry in shape:
            for key, value in entry.items():
                if key == "line":
                    if not pts:
                        pts.append((value[0], value[1]))
                    pts.append((value[2], value[3]))
                elif key == "bezier":
                    flat = flatten(value)
                    pts.extend(flat if not pts else flat[1:])
                else:
                    props[key] = value
        if len(pts) < 2:
            continue
        if pts[-1] == pts[0]:
            pts.pop()
        kept.append((pts, props.get("colorId"), "fill" in props and len(pts) > 2))
    xs = [x for pts, _, _ in kept for x, _ in pts]
    ys = [y for pts, _, _ in kept for _, y in pts]
    cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    return [([(x - cx, y - cy) for x, y in pts], cid, filled) for pts, cid, filled in kept]


def inside(pt, poly):
    x, y = pt
    hit = False
    for i in range(len(poly)):
        (x1, y1), (x2, y2) = poly[i], poly[i - 1]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def tap_point(index, areas):
    """A point of area `index` that no later area covers, nearest its box centre."""
    poly = areas[index]
    xs, ys = [p[0] for p in poly], [p[1] for p in poly]
    centre = ((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2)
    best = None
    steps = 40
    for i in range(steps + 1):
        for j in range(steps + 1):
            pt = (min(xs) + (max(xs) - min(xs)) * i / steps, min(ys) + (max(ys) - min(ys)) * j / steps)
            if not inside(pt, poly) or any(inside(pt, later) for later in areas[index + 1:]):
                continue
            d = (pt[0] - centre[0]) ** 2 + (pt[1] - centre[1]) ** 2
            if best is None or d < best[0]:
                best = (d, pt)
    if best is None:
        raise SystemExit(f"area {index + 1} is covered everywhere")
    return best[1]


def tap(x, y):
    return f"tap {x + OFFSET[0]:.0f} {y + OFFSET[1]:.0f}"


def script_for(game, mode):
    drawings = game.find("drawings")
    buttons = [(float(b.get("x")), float(b.get("y"))) for b in game.find("menu/buttons")]
    check = game.find("checkbutton")
    check = (float(check.get("left")), float(check.get("top")))
    lines = ["# Written by write_scripts.py: solves every drawing, then waits for the completion.", "wait 3000"]
    chosen = 1
    for drawing in drawings.findall("drawing"):
        if mode == "solve":
            path = os.path.join(ROOT, "assets/books/zendra", drawings.get("path"), drawing.get("id") + ".json")
            shapes = shapes_of(path)
            areas = [pts for pts, _, filled in shapes if filled]
            ids = [cid for _, cid, filled in shapes if filled]
            left = float(drawings.get("left")) + float(drawing.get("xoffset", 0))
            top = float(drawings.get("top")) + float(drawing.get("yoffset", 0))
            scale = float(drawing.get("scalefactor", 1))
            taps = []
            for i, cid in enumerate(ids):
                x, y = tap_point(i, areas)
                taps.append((cid, left + x * scale, top + y * scale))
            # Six paints at least, so that the minimum variant shows its check button.
            while len(taps) < 6:
                taps.append(taps[-1])
            for cid, x, y in taps:
                if cid != chosen:
                    bx, by = buttons[cid - 1]
                    lines += [tap(bx, by), "wait 1100"]
                    chosen = cid
                lines += [tap(x, y), "wait 200"]
            lines.append("wait 700")
        lines += [tap(*check), "wait 3300"]
    lines += ["wait 1500", "screenshot done.png", "quit"]
    return "\n".join(lines) + "\n"


def main():
    book = ET.parse(os.path.join(ROOT, "assets/books/zendra/scenes.xml")).getroot()
    for scene_id, mode in SCENES.items():
        scene = book.find(f".//scene[@id='{scene_id}']")
        game = scene.find(".//item[@type='game']")
        with open(os.path.join(HERE, scene_id + ".script"), "w") as out:
            out.write(script_for(game, mode))


if __name__ == "__main__":
    main()
