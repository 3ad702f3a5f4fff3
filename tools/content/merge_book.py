#!/usr/bin/env python3
"""Merges the scene fragments of tools/content/book/ into the bundled book.

Usage: python3 tools/content/merge_book.py [--check] [FRAGMENT.xml ...]

Each fragment holds the <scene> elements of one family of games. Every
scene replaces the book's scene with the same id, or is added before
</scenes>; the rest of the book file stays as it is. The result must parse
before it is written (whole, through a temporary file). With no fragment
named, every fragment of tools/content/book/ is merged. --check writes
nothing and fails when the book differs from the merge, naming the scenes.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
BOOK = os.path.join(ROOT, "assets", "books", "zendra", "scenes.xml")
FRAGMENTS = os.path.join(HERE, "book")
SCENE = re.compile(r'[ \t]*<scene\b[^>]*?\bid="([^"]+)"[^>]*>.*?</scene>[ \t]*\n?', re.S)


def scenes_of(text, source):
    blocks = [(m.group(1), m.group(0).rstrip() + "\n") for m in SCENE.finditer(text)]
    for sid, block in blocks:
        try:
            ET.fromstring(block)
        except ET.ParseError as e:
            sys.exit(f"merge_book: scene {sid} of {source} is not well-formed XML: {e}")
    return blocks


def merge(book, blocks):
    for sid, block in blocks:
        found = [m for m in SCENE.finditer(book) if m.group(1) == sid]
        if found:
            book = book[:found[0].start()] + block + book[found[0].end():]
        else:
            line_start = book.rindex("\n", 0, book.rindex("</scenes>")) + 1
            book = book[:line_start] + block + book[line_start:]
    return book


def main(argv):
    check = "--check" in argv
    names = [a for a in argv if not a.startswith("--")]
    if not names:
        names = [os.path.join(FRAGMENTS, n) for n in sorted(os.listdir(FRAGMENTS)) if n.endswith(".xml")]
    with open(BOOK, encoding="utf-8") as f:
        book = f.read()
    blocks = []
    for name in names:
        with open(name, encoding="utf-8") as f:
            blocks += scenes_of(f.read(), name)
    merged = merge(book, blocks)
    try:
        ET.fromstring(merged.encode("utf-8"))
    except ET.ParseError as e:
        sys.exit(f"merge_book: the book would not parse: {e}")
    if check:
        if merged != book:
            stale = [sid for sid, block in blocks if block not in book]
            print("merge_book: the book differs from its fragments: " + ", ".join(stale))
            return 1
        print(f"merge_book: the book holds its {len(blocks)} fragment scenes as written")
        return 0
    tmp = BOOK + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(merged)
    os.replace(tmp, BOOK)
    print(f"merge_book: merged {len(blocks)} scenes")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
