#!/usr/bin/env python3
"""Draws the pictures of the shell around the activities.

Usage: python3 tools/content/make_shell.py [--list]

- resource/common/gennericbutton.jpg: the language chooser's button, a
  light face that a black label reads well on (292 x 139, shown at 292 x
  139.2). A .jpg has no transparency, so the face fills the picture but for
  corners so small that their outline colour reads as part of the frame.
"""

import os
import sys

from artlib import button_base, c, document, run_image_generator

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(ROOT, "assets")
ART = os.path.join(ROOT, "tools", "art")

BUTTON_W, BUTTON_H = 292, 139
CORNER = 10


def language_button():
    ground = f'<rect x="0" y="0" width="{BUTTON_W}" height="{BUTTON_H}" fill="{c("ink")}"/>'
    return document(BUTTON_W, BUTTON_H, ground + button_base(BUTTON_W, BUTTON_H, "#fff6e0", radius=CORNER))


def images():
    return [("resource/common/gennericbutton.jpg", BUTTON_W, BUTTON_H, language_button())]


if __name__ == "__main__":
    sys.exit(run_image_generator("make_shell", images, sys.argv, ART, ASSETS))
