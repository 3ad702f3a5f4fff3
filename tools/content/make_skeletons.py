#!/usr/bin/env python3
"""Builds the app's skeletal characters: parts, atlas page, atlas and skeleton.

Usage: python3 tools/content/make_skeletons.py [--list]

A character is drawn in parts (body, head, ears, eyes, mouth, arms, legs,
tail, and for the mascot its paint stains and a cup). The parts are packed
into one atlas page: the page is an SVG document (tools/art/<path>.svg) that
holds every part at its packed place, rendered once with rsvg-convert. The
text atlas names each region's place, and the skeleton JSON holds the bones,
slots, the default skin of region attachments and the animations.

Coordinates of the skeleton follow the usual skeletal convention: y grows
upwards, the root bone stands between the feet, angles are degrees counter-
clockwise, animation times are seconds.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib import (PALETTE, blob, circle, document, ellipse, path, polygon, rect,  # noqa: E402
                    render_all, shade, write_text)
from icons import place  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "tools", "art")
ASSETS = os.path.join(ROOT, "assets")

PAD = 2  # empty pixels around every region of a page

# ---------------------------------------------------------------- parts


def part_body(w, h, fur, belly):
    return ellipse(w / 2, h / 2, w / 2 - 5, h / 2 - 5, fill=fur) + \
        ellipse(w / 2, h * 0.58, w * 0.3, h * 0.3, fill=belly, stroke=None)


def part_head(w, h, fur, belly, kind):
    face = ellipse(w / 2, h / 2, w / 2 - 5, h / 2 - 5, fill=fur)
    cheeks = circle(w * 0.2, h * 0.64, 14, fill="pink", stroke=None, opacity=0.7) + \
        circle(w * 0.8, h * 0.64, 14, fill="pink", stroke=None, opacity=0.7)
    muzzle = ellipse(w / 2, h * 0.7, w * 0.2, h * 0.15, fill=belly, stroke=None)
    if kind == "cat":
        nose = polygon([(w / 2 - 10, h * 0.6), (w / 2 + 10, h * 0.6), (w / 2, h * 0.67)], fill="pink", width=3)
        whiskers = path(f"M{w * 0.3},{h * 0.66} L{w * 0.08},{h * 0.62} M{w * 0.3},{h * 0.71} L{w * 0.08},{h * 0.74} "
                        f"M{w * 0.7},{h * 0.66} L{w * 0.92},{h * 0.62} M{w * 0.7},{h * 0.71} L{w * 0.92},{h * 0.74}",
                        width=3)
        return face + muzzle + cheeks + whiskers + nose
    if kind == "dog":
        nose = ellipse(w / 2, h * 0.6, 16, 11, fill="ink", stroke=None)
        return face + ellipse(w / 2, h * 0.7, w * 0.26, h * 0.19, fill=belly, stroke=None) + cheeks + nose
    nose = ellipse(w / 2, h * 0.6, 9, 7, fill=shade(fur, 0.6), stroke=None)
    return face + muzzle + cheeks + nose


def part_ear(w, h, fur, kind):
    if kind == "cat":
        return polygon([(8, h - 6), (w / 2, 6), (w - 8, h - 6)], fill=fur) + \
            polygon([(w * 0.3, h - 14), (w / 2, h * 0.3), (w * 0.7, h - 14)], fill="pink", stroke=None)
    if kind == "dog":
        return path(f"M{w / 2},6 Q{w - 4},10 {w - 8},{h * 0.7} Q{w / 2},{h - 4} 8,{h * 0.7} Q4,10 {w / 2},6 Z",
                    fill=shade(fur, 0.75))
    return circle(w / 2, h / 2, min(w, h) / 2 - 5, fill=fur) + \
        circle(w / 2, h / 2 + 3, min(w, h) / 2 - 18, fill="pink", stroke=None)


def part_eye(w, h):
    return ellipse(w / 2, h / 2, w / 2 - 4, h / 2 - 4, fill="white", width=4) + \
        circle(w / 2 + 2, h / 2 + 4, w * 0.25, fill="ink", stroke=None) + \
        circle(w / 2 + 6, h / 2 - 2, w * 0.09, fill="white", stroke=None)


def part_mouth(w, h):
    return path(f"M6,8 Q{w / 2},{h + 6} {w - 6},8 Z", fill="red", width=4) + \
        ellipse(w / 2, h * 0.68, w * 0.16, h * 0.14, fill="pink", stroke=None)


def part_arm(w, h, fur):
    return rect(6, 4, w - 12, h - 10, (w - 12) / 2, fill=fur) + \
        circle(w / 2, h - w / 2 - 2, w / 2 - 6, fill=shade(fur, 1.35))


def part_leg(w, h, fur):
    return rect(w * 0.22, 4, w * 0.56, h - 24, w * 0.2, fill=fur) + \
        ellipse(w / 2, h - 18, w / 2 - 5, 14, fill=shade(fur, 1.35))


def part_tail(w, h, fur, kind):
    if kind == "cat":
        d = f"M{w - 10},{h - 12} Q{w * 0.2},{h - 4} {w * 0.2},{h * 0.45} Q{w * 0.2},{h * 0.12} {w * 0.45},{h * 0.14}"
        return path(d, stroke="ink", width=30) + path(d, stroke=fur, width=18)
    if kind == "dog":
        d = f"M{w - 10},{h - 14} Q{w * 0.3},{h * 0.7} {w * 0.25},{h * 0.25}"
        return path(d, stroke="ink", width=32) + path(d, stroke=fur, width=20)
    return blob(w / 2, h / 2, w * 0.34, bumps=6, depth=0.12, fill=shade(fur, 1.35))


def part_stain(w, h):
    return blob(w / 2, h / 2, min(w, h) * 0.4, bumps=5, depth=0.2, phase=0.7, fill="white", stroke=None)


def part_cup(w, h):
    return place("cup", w / 2, h / 2, min(w, h * 0.85))


def part_hand(w, h):
    """Tapping hand, index finger up; the fingertip is the top centre."""
    return path(f"M{w / 2 - 12},{h * 0.42} L{w / 2 - 12},14 Q{w / 2},0 {w / 2 + 12},14 L{w / 2 + 12},{h * 0.4} "
                f"Q{w / 2 + 30},{h * 0.36} {w / 2 + 34},{h * 0.48} Q{w / 2 + 50},{h * 0.46} {w / 2 + 50},{h * 0.6} "
                f"L{w / 2 + 48},{h * 0.8} Q{w / 2 + 40},{h - 6} {w / 2},{h - 6} Q{w / 2 - 40},{h - 6} {w / 2 - 44},{h * 0.8} "
                f"L{w / 2 - 48},{h * 0.62} Q{w / 2 - 40},{h * 0.5} {w / 2 - 12},{h * 0.56} Z", fill="white", width=5)


def part_ring(w, h):
    return circle(w / 2, h / 2, w / 2 - 6, fill=None, stroke="white", width=8) + \
        circle(w / 2, h / 2, w / 2 - 6, fill=None, stroke="yellow", width=3)


# ---------------------------------------------------------------- characters

SPECIES = {
    "mibbet": {"fur": PALETTE["skydeep"], "belly": PALETTE["cream"], "kind": "mibbet"},
    "cat": {"fur": PALETTE["orange"], "belly": PALETTE["cream"], "kind": "cat"},
    "dog": {"fur": PALETTE["brown"], "belly": PALETTE["sand"], "kind": "dog"},
}


def character(name):
    """Parts, bones, slots and skin of one of the three characters."""
    sp = SPECIES[name]
    fur, belly, kind = sp["fur"], sp["belly"], sp["kind"]
    ear_size = {"mibbet": (92, 92), "cat": (80, 90), "dog": (74, 120)}[kind]
    parts = {
        "body": (180, 170, part_body(180, 170, fur, belly)),
        "head": (236, 196, part_head(236, 196, fur, belly, kind)),
        "ear": (ear_size[0], ear_size[1], part_ear(*ear_size, fur, kind)),
        "eye": (44, 54, part_eye(44, 54)),
        "mouth": (64, 38, part_mouth(64, 38)),
        "arm": (52, 112, part_arm(52, 112, fur)),
        "leg": (70, 84, part_leg(70, 84, fur)),
        "tail": (120, 120, part_tail(120, 120, fur, kind)),
    }
    ear_y = 130 if kind == "dog" else 150
    ear_x = 112 if kind == "dog" else 74
    ear_att_y = -40 if kind == "dog" else 24
    bones = [
        {"name": "root"},
        {"name": "hip", "parent": "root", "y": 62},
        {"name": "body", "parent": "hip"},
        {"name": "tail", "parent": "hip", "x": -70, "y": 30},
        {"name": "legL", "parent": "hip", "x": -42, "y": 10},
        {"name": "legR", "parent": "hip", "x": 42, "y": 10},
        {"name": "armL", "parent": "body", "x": -80, "y": 122},
        {"name": "armR", "parent": "body", "x": 80, "y": 122},
        {"name": "head", "parent": "body", "y": 150},
        {"name": "earL", "parent": "head", "x": -ear_x, "y": ear_y, "rotation": 18},
        {"name": "earR", "parent": "head", "x": ear_x, "y": ear_y, "rotation": -18},
        {"name": "eyeL", "parent": "head", "x": -44, "y": 100},
        {"name": "eyeR", "parent": "head", "x": 44, "y": 100},
        {"name": "mouth", "parent": "head", "y": 34},
    ]
    # Slot order is draw order, back to front.
    slots = [("tail", "tail", "tail", {"x": -40, "y": 30}),
             ("legL", "legL", "leg", {"y": -40}),
             ("legR", "legR", "leg", {"y": -40}),
             ("armL", "armL", "arm", {"y": -46}),
             ("body", "body", "body", {"y": 82}),
             ("earL", "earL", "ear", {"y": ear_att_y}),
             ("earR", "earR", "ear", {"y": ear_att_y}),
             ("head", "head", "head", {"y": 84}),
             ("eyeL", "eyeL", "eye", {}),
             ("eyeR", "eyeR", "eye", {}),
             ("mouth", "mouth", "mouth", {}),
             ("armR", "armR", "arm", {"y": -46})]
    if name == "mibbet":
        parts["stain"] = (44, 40, part_stain(44, 40))
        parts["cup"] = (100, 120, part_cup(100, 120))
        bones.append({"name": "cup", "parent": "body", "x": 128, "y": 262})
        stains = [("stain1", "body", {"x": -38, "y": 104}),
                  ("stain2", "body", {"x": 42, "y": 60, "scaleX": 0.85, "scaleY": 0.85}),
                  ("stainEar", "earL", {"y": ear_att_y + 4, "scaleX": 0.7, "scaleY": 0.7}),
                  ("stain3", "head", {"x": 58, "y": 150, "scaleX": 0.9, "scaleY": 0.9})]
        order = [s[0] for s in slots]
        for slot, bone, place_at in stains:
            after = {"body": "body", "earL": "earL", "head": "head"}[bone]
            slots.insert(order.index(after) + 1, (slot, bone, "stain", place_at))
            order = [s[0] for s in slots]
        slots.insert(len(slots) - 1, ("cup", "cup", "cup", {}))
    return parts, bones, slots


def hand():
    parts = {"hand": (120, 150, part_hand(120, 150)), "ring": (130, 130, part_ring(130, 130))}
    bones = [{"name": "root"}, {"name": "ring", "parent": "root"},
             {"name": "hand", "parent": "root", "rotation": 20}]
    slots = [("ring", "ring", "ring", {}), ("hand", "hand", "hand", {"y": -75})]
    return parts, bones, slots


# ---------------------------------------------------------------- animations


def keys(kind, frames):
    """A bone timeline: rotate frames are (t, angle), the others (t, x, y)."""
    if kind == "rotate":
        return [{"time": t, "angle": a} for t, a in frames]
    return [{"time": t, "x": x, "y": y} for t, x, y in frames]


def anim(**bones):
    """anim(head=dict(rotate=[...]), ...) -> {"bones": {...}}."""
    out = {}
    for bone, tl in bones.items():
        out[bone] = {k: keys(k, v) for k, v in tl.items()}
    return {"bones": out}


def breathe(period):
    return {"scale": [(0, 1, 1), (period / 2, 1.02, 1.04), (period, 1, 1)]}


def blink(period):
    t = period * 0.8
    return {"scale": [(0, 1, 1), (t, 1, 1), (t + 0.08, 1, 0.1), (t + 0.16, 1, 1), (period, 1, 1)]}


def idle(period=2.0):
    return anim(body=breathe(period), head={"rotate": [(0, 0), (period / 2, 4), (period, 0)]},
                eyeL=blink(period), eyeR=blink(period),
                armL={"rotate": [(0, 0), (period / 2, -6), (period, 0)]},
                armR={"rotate": [(0, 0), (period / 2, 6), (period, 0)]},
                tail={"rotate": [(0, 0), (period / 2, 12), (period, 0)]})


def wave_arm(bone, up, period, swing=20):
    return {"rotate": [(0, up), (period / 2, up + swing), (period, up)]}


def hop(height, t0, t1):
    mid = (t0 + t1) / 2
    return {"translate": [(t0, 0, 0), (mid, 0, height), (t1, 0, 0)]}


def character_animations(name):
    a = {}
    a["idle"] = idle()
    a["outsidepose"] = anim(root={"scale": [(0, 0, 0), (1, 0, 0)]})
    a["entersplash"] = anim(root={"scale": [(0, 0, 0), (0.35, 1.15, 1.15), (0.5, 0.95, 0.95), (0.6, 1, 1)],
                                  "translate": [(0, 0, -60), (0.35, 0, 40), (0.6, 0, 0)]},
                            armR={"rotate": [(0, 0), (0.35, 140), (0.6, 120), (0.8, 150), (1.0, 0)]},
                            head={"rotate": [(0, 0), (0.5, -8), (1.0, 0)]})
    a["idlesplash"] = anim(body=breathe(1.6), head={"rotate": [(0, -3), (0.8, 4), (1.6, -3)]},
                           eyeL=blink(1.6), eyeR=blink(1.6), tail={"rotate": [(0, 0), (0.4, 16), (0.8, 0),
                                                                             (1.2, 16), (1.6, 0)]},
                           earL={"rotate": [(0, 0), (0.8, 8), (1.6, 0)]},
                           earR={"rotate": [(0, 0), (0.8, -8), (1.6, 0)]})
    if name != "mibbet":
        return a
    a["paintStart"] = anim(armR={"rotate": [(0, 0), (0.4, 110), (0.6, 95)]},
                           head={"rotate": [(0, 0), (0.6, -10)]})
    a["paintIdle"] = anim(armR={"rotate": [(0, 95), (0.3, 125), (0.6, 95), (0.9, 125), (1.2, 95)]},
                          head={"rotate": [(0, -10), (0.6, -4), (1.2, -10)]},
                          eyeL=blink(1.2), eyeR=blink(1.2))
    a["paintFinish"] = anim(armR={"rotate": [(0, 95), (0.5, 0)]}, head={"rotate": [(0, -10), (0.5, 0)]},
                            hip=hop(30, 0.1, 0.5))
    a["winenter"] = anim(root={"scale": [(0, 0.2, 0.2), (0.4, 1.1, 1.1), (0.6, 1, 1)]},
                         hip=hop(80, 0.0, 0.6),
                         armL={"rotate": [(0, 0), (0.4, -150)]}, armR={"rotate": [(0, 0), (0.4, 150)]})
    a["wineneter"] = a["winenter"]  # the paint studio asks for the animation by this name
    a["winidle"] = anim(hip=hop(40, 0, 0.6), armL=wave_arm("armL", -150, 0.6, -20),
                        armR=wave_arm("armR", 150, 0.6), eyeL=blink(1.2), eyeR=blink(1.2),
                        tail={"rotate": [(0, 0), (0.3, 20), (0.6, 0)]})
    a["wincup"] = anim(cup={"scale": [(0, 0.1, 0.1), (0.5, 1.25, 1.25), (0.7, 1, 1)]},
                       armR={"rotate": [(0, 0), (0.5, 150)]}, hip=hop(60, 0.2, 0.7),
                       head={"rotate": [(0, 0), (0.5, -10), (0.8, 0)]})
    a["wincupidle"] = anim(cup={"scale": [(0, 1, 1), (0.4, 1.08, 1.08), (0.8, 1, 1)],
                                "rotate": [(0, -6), (0.4, 6), (0.8, -6)]},
                           armR={"rotate": [(0, 150), (0.4, 140), (0.8, 150)]},
                           armL=wave_arm("armL", -30, 0.8, -30), hip=hop(30, 0, 0.8),
                           eyeL=blink(1.6), eyeR=blink(1.6))
    show_attachment(a["wincup"], "cup", "cup")
    show_attachment(a["wincupidle"], "cup", "cup")
    return a


def hand_animations():
    return {"animation": anim(
        hand={"translate": [(0, 0, 0), (0.3, 0, 0), (0.45, 0, -24), (0.6, 0, 0), (1.2, 0, 0)],
              "scale": [(0, 1, 1), (0.3, 1, 1), (0.45, 0.92, 0.92), (0.6, 1, 1), (1.2, 1, 1)]},
        ring={"scale": [(0, 0, 0), (0.45, 0, 0), (0.5, 0.3, 0.3), (0.9, 1.2, 1.2), (0.92, 0, 0), (1.2, 0, 0)]})}


# ---------------------------------------------------------------- packing and output

# Slots that show nothing until an animation sets their attachment: the cup
# appears only in the cup animations.
HIDDEN_AT_SETUP = {"cup"}


def show_attachment(animation, slot, name):
    animation.setdefault("slots", {})[slot] = {"attachment": [{"time": 0, "name": name}]}
    return animation


def pack(parts, width=512):
    """Shelf packing, tallest first; returns {name: (x, y)} and the page size."""
    placed = {}
    x = y = shelf = 0
    for name, (w, h, _svg) in sorted(parts.items(), key=lambda p: (-p[1][1], p[0])):
        if x + w + 2 * PAD > width:
            x, y, shelf = 0, y + shelf, 0
        placed[name] = (x + PAD, y + PAD)
        x += w + 2 * PAD
        shelf = max(shelf, h + 2 * PAD)
    height = 1
    while height < y + shelf:
        height *= 2
    return placed, width, height


def page_svg(parts, placed, width, height):
    body = ""
    for name, (w, h, svg) in parts.items():
        px, py = placed[name]
        # A nested viewport clips each part to its own region.
        body += f'<svg x="{px}" y="{py}" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{svg}</svg>\n'
    return document(width, height, body)


def atlas_text(page, parts, placed, width, height):
    lines = [page, f"size: {width},{height}", "format: RGBA8888", "filter: Linear,Linear", "repeat: none"]
    for name in sorted(parts):
        w, h, _ = parts[name]
        x, y = placed[name]
        lines += [name, "  rotate: false", f"  xy: {x}, {y}", f"  size: {w}, {h}", f"  orig: {w}, {h}",
                  "  offset: 0, 0", "  index: -1"]
    return "\n".join(lines) + "\n"


def skeleton_json(parts, bones, slots, animations):
    skin = {}
    slot_list = []
    for slot, bone, attachment, at in slots:
        w, h, _ = parts[attachment]
        entry = {"x": at.get("x", 0), "y": at.get("y", 0)}
        for k in ("scaleX", "scaleY", "rotation"):
            if k in at:
                entry[k] = at[k]
        entry.update({"width": w, "height": h})
        skin[slot] = {attachment: entry}
        # Paint stains start unseen; the main menu colours them when a child picks an activity.
        colour = "ffffff00" if attachment == "stain" else "ffffffff"
        entry = {"name": slot, "bone": bone, "color": colour, "attachment": attachment}
        if attachment in HIDDEN_AT_SETUP:
            del entry["attachment"]
        slot_list.append(entry)
    doc = {
        "skeleton": {"spine": "3.8.99", "x": -180, "y": -20, "width": 360, "height": 480, "images": "./"},
        "bones": bones,
        "slots": slot_list,
        "skins": {"default": skin},
        "animations": animations,
    }
    return json.dumps(doc, indent=1, ensure_ascii=False) + "\n"


# Output folders of each skeleton: the skeleton, atlas and page go to every
# folder listed, because the screens load them from their own folders.
OUTPUTS = {
    "mibbet": ["books/common/characters", "resource/popups/endgame"],
    "cat": ["books/common/characters"],
    "dog": ["books/common/characters"],
    "hand": ["resource/common/instructions"],
}


def skeleton_files(folder, name, parts, bones, slots, animations):
    """A skeleton kept in one folder: the render job of its page, the texts of its atlas and skeleton."""
    placed, width, height = pack(parts)
    page = f"{name}.png"
    jobs = [(f"{folder}/{name}.svg", page_svg(parts, placed, width, height), f"{folder}/{page}", width, height)]
    texts = {f"{folder}/{name}.atlas": atlas_text(page, parts, placed, width, height),
             f"{folder}/{name}.json": skeleton_json(parts, bones, slots, animations)}
    return jobs, texts


def build(name):
    if name == "hand":
        parts, bones, slots = hand()
        animations = hand_animations()
    else:
        parts, bones, slots = character(name)
        animations = character_animations(name)
    files = []
    jobs = []
    for folder in OUTPUTS[name]:
        j, texts = skeleton_files(folder, name, parts, bones, slots, animations)
        jobs += j
        for asset, text in texts.items():
            write_text(os.path.join(ASSETS, asset), text)
        files += [f"{folder}/{name}.json", f"{folder}/{name}.atlas", f"{folder}/{name}.png"]
    return jobs, files


def main(argv):
    jobs, files = [], []
    for name in OUTPUTS:
        if "--list" in argv:
            files += [f"{folder}/{name}.{ext}" for folder in OUTPUTS[name] for ext in ("json", "atlas", "png")]
            continue
        j, f = build(name)
        jobs += j
        files += f
    if "--list" in argv:
        print("\n".join(files))
        return 0
    render_all(jobs, ART, ASSETS)
    print(f"make_skeletons: {len(files)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
