"""Shared drawing vocabulary of the app's art: one palette, rounded shapes.

Every image of the app is an SVG document built from these helpers, so that
buttons, badges and characters share colours, outline width and corner
radius. The helpers return SVG fragments as text; `document` wraps them.
Output is plain text with fixed number formatting, so the same call always
gives the same bytes.
"""

import json
import math
import os
import subprocess
from concurrent.futures import ThreadPoolExecutor

# The palette. Everything drawn uses these names, never loose colours.
PALETTE = {
    "ink": "#0e3947",        # outlines and dark details
    "white": "#ffffff",
    "cream": "#fff6e0",
    "sky": "#8fd3f4",
    "skydeep": "#4fb3e8",
    "blue": "#11a0db",
    "navy": "#2f6fb3",
    "yellow": "#fbdf06",
    "gold": "#f7b500",
    "orange": "#f7941d",
    "red": "#ed1b2f",
    "pink": "#f49ac1",
    "green": "#bcd63c",
    "leaf": "#6cbe45",
    "grass": "#4f9e3a",
    "purple": "#8e6bbf",
    "brown": "#a86b3c",
    "sand": "#f1e1cb",
    "grey": "#c9d3d8",
    "shadow": "#000000",
}

JPEG_QUALITY = 85
OUTLINE = 6  # outline width in pixels at the image's own size


def c(name):
    """A palette colour by name; a '#rrggbb' passes through."""
    return name if name.startswith("#") else PALETTE[name]


def num(v):
    """Fixed, short number formatting for stable output."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def document(width, height, body, defs=""):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}">\n'
        + (f"<defs>{defs}</defs>\n" if defs else "")
        + body
        + "\n</svg>\n"
    )


def style(fill=None, stroke="ink", width=OUTLINE, opacity=None):
    parts = [f'fill="{c(fill) if fill else "none"}"']
    if stroke:
        parts.append(f'stroke="{c(stroke)}" stroke-width="{num(width)}" '
                     'stroke-linejoin="round" stroke-linecap="round"')
    if opacity is not None:
        parts.append(f'opacity="{num(opacity)}"')
    return " ".join(parts)


def rect(x, y, w, h, r=0, **kw):
    return (f'<rect x="{num(x)}" y="{num(y)}" width="{num(w)}" height="{num(h)}" '
            f'rx="{num(r)}" {style(**kw)}/>')


def circle(cx, cy, r, **kw):
    return f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}" {style(**kw)}/>'


def ellipse(cx, cy, rx, ry, **kw):
    return (f'<ellipse cx="{num(cx)}" cy="{num(cy)}" rx="{num(rx)}" ry="{num(ry)}" '
            f'{style(**kw)}/>')


def path(d, **kw):
    return f'<path d="{d}" {style(**kw)}/>'


def polygon(points, **kw):
    pts = " ".join(f"{num(x)},{num(y)}" for x, y in points)
    return f'<polygon points="{pts}" {style(**kw)}/>'


def group(content, transform=""):
    return f'<g transform="{transform}">{content}</g>' if transform else f"<g>{content}</g>"


def text(x, y, s, size, fill="white", stroke="ink", width=OUTLINE, weight="bold", anchor="middle"):
    """Text in the children's font; the outline is painted under the fill."""
    esc = s.replace("&", "&amp;").replace("<", "&lt;")
    return (f'<text x="{num(x)}" y="{num(y)}" font-family="Andika" font-weight="{weight}" '
            f'font-size="{num(size)}" text-anchor="{anchor}" fill="{c(fill)}" '
            + (f'stroke="{c(stroke)}" stroke-width="{num(width)}" stroke-linejoin="round" '
               'paint-order="stroke" ' if stroke else "")
            + f">{esc}</text>")


def star_points(cx, cy, outer, inner, n=5, rotation=-90):
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rotation + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_star(cx, cy, outer, inner, n=5, rotation=-90, **kw):
    """A star whose tips are softened by a round outline join."""
    return polygon(star_points(cx, cy, outer, inner, n, rotation), **kw)


def blob(cx, cy, r, bumps=7, depth=0.18, phase=0.0, **kw):
    """A soft, wobbly round shape (clouds, paint stains, bushes)."""
    steps = bumps * 6
    pts = []
    for i in range(steps):
        a = 2 * math.pi * i / steps
        rr = r * (1 + depth * math.sin(bumps * a + phase))
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d = "M" + " L".join(f"{num(x)},{num(y)}" for x, y in pts) + " Z"
    return path(d, **kw)


def shade(hex_colour, factor):
    """Darker (factor < 1) or lighter (factor > 1) variant of a colour."""
    h = c(hex_colour).lstrip("#")
    rgb = [int(h[i:i + 2], 16) for i in (0, 2, 4)]
    if factor < 1:
        rgb = [round(v * factor) for v in rgb]
    else:
        rgb = [round(v + (255 - v) * (factor - 1)) for v in rgb]
    return "#" + "".join(f"{min(255, max(0, v)):02x}" for v in rgb)


def button_base(w, h, colour, radius=None):
    """The shared button body: a drop edge, the face and a soft highlight."""
    r = radius if radius is not None else min(w, h) * 0.26
    m = OUTLINE / 2 + 1
    edge = max(4, round(h * 0.07))
    return (
        rect(m, m + edge, w - 2 * m, h - 2 * m - edge, r, fill=shade(colour, 0.72))
        + rect(m, m, w - 2 * m, h - 2 * m - edge, r, fill=colour)
        + rect(m + w * 0.1, m + h * 0.06, w * 0.8 - 2 * m, (h - edge) * 0.22, r * 0.6,
               fill="white", stroke=None, opacity=0.35)
    )


def round_button_base(size, colour):
    """A round button of the given diameter, same style as `button_base`."""
    m = OUTLINE / 2 + 1
    r = size / 2 - m
    edge = max(4, round(size * 0.06))
    cx = size / 2
    return (
        circle(cx, cx + edge / 2, r - edge / 2, fill=shade(colour, 0.72))
        + circle(cx, cx - edge / 2, r - edge / 2, fill=colour)
        + ellipse(cx, cx - r * 0.45, r * 0.55, r * 0.2, fill="white", stroke=None, opacity=0.35)
    )


def popup_picture(colour, art, size=210, top=0.17):
    """A game's picture for the game-choice popup: its art (drawn in a 120 box) on a round button."""
    return document(size, size, round_button_base(size, colour)
                    + group(art, f"translate({size * 0.2},{size * top}) scale({size * 0.6 / 120})"))


def render_all(jobs, art_root, asset_root):
    """Writes each (relative svg path, svg text, output path, w, h) and renders it.

    The SVG sources are written under art_root and the PNGs under asset_root;
    rsvg-convert gives the same bytes for the same input, so reruns are stable.
    """
    def one(job):
        svg_rel, svg_text, out_rel, w, h = job
        svg_path = os.path.join(art_root, svg_rel)
        out_path = os.path.join(asset_root, out_rel)
        os.makedirs(os.path.dirname(svg_path), exist_ok=True)
        os.makedirs(os.path.dirname(out_path), exist_ok=True)
        write_text(svg_path, svg_text)
        tmp = out_path + ".png.tmp"
        subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-f", "png",
                        "-o", tmp, svg_path], check=True)
        if out_path.endswith(".jpg"):
            # rsvg-convert writes PNG only; pictures loaded as .jpg are re-encoded.
            from jpeg import png_to_jpeg
            png_to_jpeg(tmp, out_path, JPEG_QUALITY)
            os.remove(tmp)
        else:
            os.replace(tmp, out_path)
        return out_rel

    with ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        return list(pool.map(one, jobs))


def write_text(file_path, content):
    """Writes a text file whole through a temporary file."""
    os.makedirs(os.path.dirname(file_path) or ".", exist_ok=True)
    tmp = file_path + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        f.write(content)
    os.replace(tmp, file_path)


def write_json(file_path, value):
    """Writes a table (a voice table, a dictionary) as indented UTF-8 JSON, whole."""
    write_text(file_path, json.dumps(value, ensure_ascii=False, indent=1) + "\n")


def book_fragment(scenes, comment):
    """A fragment of the bundled book: the scenes' XML pretty-printed, its
    writer's comment after the declaration (merge_book.py merges it by scene id)."""
    import xml.dom.minidom
    body = '<book id="zendra"><scenes>' + scenes + "</scenes></book>"
    pretty = xml.dom.minidom.parseString(body.encode("utf-8")).toprettyxml(indent="  ", encoding="utf-8").decode("utf-8")
    lines = [ln for ln in pretty.splitlines() if ln.strip()]
    return "\n".join([lines[0], comment] + lines[1:]) + "\n"


def list_rows(rows):
    """Prints the asset paths of image rows (asset, w, h, svg) for --list."""
    for asset, *_ in rows:
        print(asset)


def render_rows(rows, art_root, asset_root):
    """Renders image rows (asset, w, h, svg), each SVG kept beside its asset's path."""
    jobs = [(os.path.splitext(asset)[0] + ".svg", svg, asset, w, h) for asset, w, h, svg in rows]
    return render_all(jobs, art_root, asset_root)


def run_image_generator(name, images, argv, art_root, asset_root):
    """The main of a generator that only draws images: --list or render the rows of images()."""
    rows = images()
    if "--list" in argv:
        list_rows(rows)
        return 0
    done = render_rows(rows, art_root, asset_root)
    print(f"{name}: {len(done)} images")
    return 0


def run_generator(name, argv, art_root, asset_root, rows=(), jobs=(), texts=None, sounds=None, others=None):
    """The main of a generator: --list prints every asset path it writes, else it makes them all.

    rows: image rows (asset, w, h, svg); jobs: render jobs as `render_all` takes
    them (skeleton pages); texts: {asset: text}; sounds: {asset: maker} for
    make_sounds.encode_table; others: {asset: function that writes it}.
    """
    texts, sounds, others = texts or {}, sounds or {}, others or {}
    if "--list" in argv:
        list_rows(rows)
        for _svg, _text, asset, _w, _h in jobs:
            print(asset)
        for table in (texts, sounds, others):
            if table:
                print("\n".join(table))
        return 0
    done = render_rows(rows, art_root, asset_root)
    render_all(jobs, art_root, asset_root)
    for asset, content in texts.items():
        write_text(os.path.join(asset_root, asset), content)
    if sounds:
        import make_sounds
        make_sounds.encode_table(sounds)
    for write in others.values():
        write()
    counts = [(len(done), "images"), (len(jobs), "skeletons"), (len(texts), "files"),
              (len(sounds) + len(others), "sounds")]
    print(f"{name}: " + ", ".join(f"{n} {what}" for n, what in counts if n or what == "images"))
    return 0
