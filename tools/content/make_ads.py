#!/usr/bin/env python3
"""Draws the maker's own promotion: the more-apps button and popup, the
banner overlay, and the fixtures of the content-server stand-in.

Usage: python3 tools/content/make_ads.py [--list]

App assets (below assets/):
- resource/common/moreappsframe.png (169 x 175): the more-apps button's
  frame, with a round window where the icons show through, and
  moreappsmask.png (119 x 119), the icons' rounded mask;
- resource/marketingpopups/: the layout marketingpopup.xml with its
  background panel and close button, the banner mask (952 x 598) and an
  entry card of the more-apps list (moreappbg.png, 444 x 146);
- crosspromocache/banner7.jpg: the banner shipped with the app for the
  fixtures' app 7, which is used without a download.

Fixtures (below tools/contentserver/fixtures/, not in the manifest): the
flags file, the more-apps lists and the single-app banner lists, with the
apps' icons and banners, all of made-up apps of the maker. "$SERVER/" in the
lists is replaced by the server's own address when they are served.
"""

import json
import os
import sys
import tempfile

from artlib import (button_base, c, circle, document, path, rect, render_all, round_button_base,
                    rounded_star, shade, text, write_text)

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(ROOT, "assets")
ART = os.path.join(ROOT, "tools", "art")
FIXTURES = os.path.join(ROOT, "tools", "contentserver", "fixtures")
BUNDLE_ID = "com.zorvane.zendra"
LANGUAGES = ["en", "es", "la", "de", "fr", "it", "pt", "ru", "ca"]

# The made-up apps of the fixtures: id, colour, motif, titles by language,
# and what leaves some of them out of one list or another.
APPS = [
    {"id": "1", "colour": "blue", "motif": "star", "bundle": "com.zorvane.stars",
     "title": ["Mibbet Stars", "Mibbet Estrellas", "Mibbet Estrellas", "Mibbet Sterne", "Mibbet Étoiles",
               "Mibbet Stelle", "Mibbet Estrelas", "Миббет Звёзды", "Mibbet Estels"]},
    {"id": "2", "colour": "green", "motif": "leaf", "bundle": "com.zorvane.farm",
     "title": ["Mibbet Farm", "Mibbet Granja", "Mibbet Granja", "Mibbet Bauernhof", "Mibbet Ferme",
               "Mibbet Fattoria", "Mibbet Quinta", "Миббет Ферма", "Mibbet Granja"]},
    {"id": "3", "colour": "orange", "motif": "note", "bundle": "com.zorvane.music",
     "title": ["Mibbet Music", "Mibbet Música", "Mibbet Música", "Mibbet Musik", "Mibbet Musique",
               "Mibbet Musica", "Mibbet Música", "Миббет Музыка", "Mibbet Música"]},
    {"id": "4", "colour": "navy", "motif": "moon", "bundle": "com.zorvane.space",
     "title": ["Mibbet Space", "Mibbet Espacio", "Mibbet Espacio", "Mibbet Weltall", "Mibbet Espace",
               "Mibbet Spazio", "Mibbet Espaço", "Миббет Космос", "Mibbet Espai"]},
    {"id": "5", "colour": "skydeep", "motif": "wave", "bundle": None,  # no bundle id: listed, never a banner
     "title": ["Mibbet Ocean", "Mibbet Océano", "Mibbet Océano", "Mibbet Ozean", "Mibbet Océan",
               "Mibbet Oceano", "Mibbet Oceano", "Миббет Океан", "Mibbet Oceà"]},
    {"id": "6", "colour": "red", "motif": "heart", "bundle": "com.zorvane.colours",
     "title": ["Mibbet Colours", "Mibbet Colores", "Mibbet Colores", "Mibbet Farben", "Mibbet Couleurs",
               "Mibbet Colori", "Mibbet Cores", "Миббет Цвета", "Mibbet Colors"]},
    {"id": "7", "colour": "gold", "motif": "circle", "bundle": "com.zorvane.puzzles",
     "title": ["Mibbet Puzzles", "Mibbet Puzles", "Mibbet Rompecabezas", "Mibbet Puzzles", "Mibbet Puzzles",
               "Mibbet Puzzle", "Mibbet Puzzles", "Миббет Пазлы", "Mibbet Trencaclosques"]},
    {"id": "8", "colour": "pink", "motif": "star", "bundle": BUNDLE_ID,  # the app itself
     "title": ["Mibbet Zendra"] * 8 + ["Mibbet Zendra"]},
    {"id": "9", "colour": "grass", "motif": "leaf", "bundle": "com.zorvane.garden", "inactive": True,
     "title": ["Mibbet Garden", "Mibbet Jardín", "Mibbet Jardín", "Mibbet Garten", "Mibbet Jardin",
               "Mibbet Giardino", "Mibbet Jardim", "Миббет Сад", "Mibbet Jardí"]},
    {"id": "10", "colour": "purple", "motif": "moon", "bundle": "com.zorvane.night", "nostore": True,
     "title": ["Mibbet Night", "Mibbet Noche", "Mibbet Noche", "Mibbet Nacht", "Mibbet Nuit",
               "Mibbet Notte", "Mibbet Noite", "Миббет Ночь", "Mibbet Nit"]},
]

SHIPPED_BANNER = "7"


def motif(kind, cx, cy, r, colour="white", ground="navy"):
    if kind == "star":
        return rounded_star(cx, cy, r, r * 0.45, fill=colour)
    if kind == "leaf":
        return path(f"M {cx} {cy + r} C {cx - r} {cy} {cx - r * 0.4} {cy - r} {cx} {cy - r} "
                    f"C {cx + r * 0.4} {cy - r} {cx + r} {cy} {cx} {cy + r} Z", fill=colour)
    if kind == "note":
        return (circle(cx - r * 0.3, cy + r * 0.55, r * 0.35, fill=colour)
                + rect(cx - r * 0.02, cy - r * 0.9, r * 0.22, r * 1.5, fill=colour))
    if kind == "moon":
        # A crescent: a disc with a smaller one of the ground's colour over it.
        return (circle(cx, cy, r, fill=colour)
                + circle(cx + r * 0.45, cy - r * 0.25, r * 0.75, fill=ground, stroke=None))
    if kind == "wave":
        return path(f"M {cx - r} {cy} q {r / 2} {-r / 2} {r} 0 t {r} 0 v {r * 0.6} h {-2 * r} Z", fill=colour)
    if kind == "heart":
        return path(f"M {cx} {cy + r * 0.8} C {cx - r * 1.4} {cy - r * 0.2} {cx - r * 0.5} {cy - r * 1.2} "
                    f"{cx} {cy - r * 0.4} C {cx + r * 0.5} {cy - r * 1.2} {cx + r * 1.4} {cy - r * 0.2} "
                    f"{cx} {cy + r * 0.8} Z", fill=colour)
    return circle(cx, cy, r, fill=colour)


def icon(app):
    size = 256
    body = rect(0, 0, size, size, 0, fill=app["colour"], stroke=None)
    body += circle(size * 0.72, size * 0.28, size * 0.3, fill="white", stroke=None, opacity=0.18)
    body += motif(app["motif"], size / 2, size / 2, size * 0.3, ground=app["colour"])
    return document(size, size, body)


def banner(app):
    w, h = 952, 598
    colour = c(app["colour"])
    body = rect(0, 0, w, h, 0, fill=shade(colour, 1.5), stroke=None)
    body += rect(0, h * 0.62, w, h * 0.38, 0, fill=colour, stroke=None)
    for i, (x, y, r) in enumerate([(120, 110, 46), (830, 140, 60), (700, 70, 30), (260, 200, 26)]):
        body += circle(x, y, r, fill="white", stroke=None, opacity=0.55)
    body += circle(w * 0.3, h * 0.5, 150, fill=colour)
    body += motif(app["motif"], w * 0.3, h * 0.5, 90, ground=app["colour"])
    body += text(w * 0.66, h * 0.46, app["title"][0].split(" ", 1)[1], 92)
    body += f'<g transform="translate({w * 0.66 - 130} {h * 0.62})">' + button_base(260, 90, "yellow") + "</g>"
    body += text(w * 0.66, h * 0.62 + 58, "PLAY", 44, fill="ink", stroke=None)
    return document(w, h, body)


def frame():
    # The visible frame keeps a clear margin inside the picture, so that the
    # button, standing 80 units in from the screen's corner, shows whole.
    w, h = 169, 175
    window = 116
    cx, cy = w / 2, h / 2
    left, right, top, bottom, r = 14, w - 14, cy - 70, cy + 70, 14
    hw = window / 2
    outer = (f'<path fill-rule="evenodd" d="M {left + r} {top} H {right - r} Q {right} {top} {right} {top + r} '
             f'V {bottom - r} Q {right} {bottom} {right - r} {bottom} H {left + r} Q {left} {bottom} {left} '
             f'{bottom - r} V {top + r} Q {left} {top} {left + r} {top} Z '
             f'M {cx - hw + 12} {cy - hw} H {cx + hw - 12} Q {cx + hw} {cy - hw} {cx + hw} {cy - hw + 12} '
             f'V {cy + hw - 12} Q {cx + hw} {cy + hw} {cx + hw - 12} {cy + hw} H {cx - hw + 12} '
             f'Q {cx - hw} {cy + hw} {cx - hw} {cy + hw - 12} V {cy - hw + 12} Q {cx - hw} {cy - hw} '
             f'{cx - hw + 12} {cy - hw} Z" fill="{c("yellow")}" stroke="{c("ink")}" stroke-width="5"/>')
    badge = rect(w / 2 - 46, bottom - 20, 92, 26, 12, fill="red", width=4)
    label = text(w / 2, bottom - 0.5, "APPS", 18, fill="white", stroke=None)
    return document(w, h, outer + badge + label)


def icon_mask():
    return document(119, 119, rect(0, 0, 119, 119, 0, fill="#000000", stroke=None)
                    + rect(0, 0, 119, 119, 18, fill="#ffffff", stroke=None))


def banner_mask():
    return document(952, 598, rect(0, 0, 952, 598, 0, fill="#000000", stroke=None)
                    + rect(0, 0, 952, 598, 36, fill="#ffffff", stroke=None))


def panel():
    w, h = 1040, 700
    body = rect(6, 14, w - 12, h - 20, 48, fill=shade(c("purple"), 0.7))
    body += rect(6, 6, w - 12, h - 20, 48, fill="purple")
    body += rect(40, 40, w - 80, h - 88, 30, fill=shade(c("purple"), 1.35), stroke=None)
    return document(w, h, body)


def close_button():
    size = 96
    cross = path("M 32 32 L 64 64 M 64 32 L 32 64", stroke="white", width=12)
    return document(size, size, round_button_base(size, "red") + cross)


def entry_card():
    w, h = 444, 146
    body = rect(4, 8, w - 8, h - 12, 26, fill=shade(c("purple"), 0.7))
    body += rect(4, 4, w - 8, h - 12, 26, fill="purple")
    body += rect(14, 10, 124, 124, 18, fill=shade(c("purple"), 0.6), stroke=None)
    body += rect(w / 2 + 125 - 72, h / 2 + 34 - 18, 144, 36, 18, fill="yellow", width=4)
    return document(w, h, body)


LAYOUT = """<?xml version="1.0"?>
<!-- The marketing overlays' layout: a panel, behind which the banner or the
     list goes, and the close button. Paths are below
     "resource/marketingpopups/". Written by tools/content/make_ads.py. -->
<layer id="moreappspopup">
  <item type="image" id="background" left="660" top="480">background.png</item>
  <item type="elasticbutton" id="closebutton" left="1150" top="160">closebutton.png</item>
</layer>
"""


def app_rows():
    return [
        ("resource/common/moreappsframe.png", 169, 175, frame()),
        ("resource/common/moreappsmask.png", 119, 119, icon_mask()),
        ("resource/marketingpopups/mask.png", 952, 598, banner_mask()),
        ("resource/marketingpopups/background.png", 1040, 700, panel()),
        ("resource/marketingpopups/closebutton.png", 96, 96, close_button()),
        ("resource/marketingpopups/moreappbg.png", 444, 146, entry_card()),
        (f"crosspromocache/banner{SHIPPED_BANNER}.jpg", 952, 598,
         banner(next(a for a in APPS if a["id"] == SHIPPED_BANNER))),
    ]


def fixture_rows():
    rows = []
    for app in APPS:
        rows.append((f"zorvane/moreapps/icons/{app['id']}.png", 256, 256, icon(app)))
        rows.append((f"zorvane/moreapps/banners/{app['id']}.jpg", 952, 598, banner(app)))
    return rows


def app_element(app, with_banner_attrs=False):
    base = "$SERVER/zorvane/moreapps/"
    active = "0" if app.get("inactive") else "1"
    lines = [f'  <app id="{app["id"]}" imagesrc="{base}icons/{app["id"]}.png" '
             f'link="https://apps.zorvane.example/{app["id"]}">']
    if app["bundle"]:
        lines.append(f'    <appbundleid>{app["bundle"]}</appbundleid>')
    lines.append("    <title>")
    for lang, title in zip(LANGUAGES, app["title"]):
        lines.append(f'      <translation lang="{lang}">{title}</translation>')
    lines.append("    </title>")
    lines.append(f'    <icon active="{active}">{base}icons/{app["id"]}.png</icon>')
    lines.append(f'    <banner active="{active}">{base}banners/{app["id"]}.jpg</banner>')
    if not app.get("nostore"):
        lines.append(f'    <googleplayurl>https://play.google.example/store/apps/details?id={app["bundle"] or "x"}'
                     '</googleplayurl>')
        lines.append(f'    <applestoreurl>https://apps.apple.example/app/id10000{app["id"]}</applestoreurl>')
        lines.append(f'    <amazonstoreurl>https://www.amazon.example/gp/mas/dl/android?p={app["bundle"] or "x"}'
                     '</amazonstoreurl>')
    lines.append("  </app>")
    return "\n".join(lines)


def more_apps_list(apps):
    return ('<?xml version="1.0"?>\n<!-- Made-up apps of the maker, for the content-server stand-in. -->\n'
            "<moreapps>\n" + "\n".join(app_element(a) for a in apps) + "\n</moreapps>\n")


def single_banners():
    base = "$SERVER/zorvane/moreapps/banners/"
    apps = [a for a in APPS if a["bundle"] not in (None, BUNDLE_ID) and not a.get("inactive")][:3]
    body = "\n".join(f'  <app id="{a["id"]}" imagesrc="{base}{a["id"]}.jpg" '
                     f'link="https://apps.zorvane.example/{a["id"]}"/>' for a in apps)
    return f'<?xml version="1.0"?>\n<moreapps>\n{body}\n</moreapps>\n'


def write_fixture_texts():
    write_text(os.path.join(FIXTURES, "zorvane/moreapps/moreappspopup.xml"), more_apps_list(APPS))
    write_text(os.path.join(FIXTURES, "zorvane/moreapps/moreappsbutton.xml"),
               more_apps_list([a for a in APPS if a["bundle"] != BUNDLE_ID and not a.get("inactive")]))
    for platform in ("android", "apple", "amazon"):
        write_text(os.path.join(FIXTURES, f"zorvane/mibbettavisk/singleappbanners_{platform}.xml"), single_banners())
    flags = {"descriptors": {BUNDLE_ID: {"apple_ads_enabled": True, "apple_crosspromotion_enabled": True}}}
    write_text(os.path.join(FIXTURES, "zorvane/app_flags.json"), json.dumps(flags, indent=2) + "\n")


def jobs(rows):
    return [(os.path.join("ads", os.path.splitext(asset)[0] + ".svg"), svg, asset, w, h) for asset, w, h, svg in rows]


def main(argv):
    if "--list" in argv:
        for asset, *_ in app_rows():
            print(asset)
        print("resource/marketingpopups/marketingpopup.xml")
        return 0
    done = render_all(jobs(app_rows()), ART, ASSETS)
    write_text(os.path.join(ASSETS, "resource/marketingpopups/marketingpopup.xml"), LAYOUT)
    # The fixtures' drawings are not art of the app: they are drawn from a
    # scratch folder and only their pictures are kept.
    with tempfile.TemporaryDirectory() as scratch:
        fixtures = render_all(jobs(fixture_rows()), scratch, FIXTURES)
    write_fixture_texts()
    print(f"make_ads: {len(done) + 1} assets, {len(fixtures)} fixture images")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
