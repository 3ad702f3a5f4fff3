#!/usr/bin/env python3
"""Writes the translation table assets/resource/strings.lan from strings.json.

Usage: python3 tools/content/make_strings.py [--list]

strings.json holds each text in its English wording (the key the code looks
up) and its translation for every offered language. The table is XML: a
`strings` element with `originallanguage`, one `string` per text with its
`original` and a `translations` element of `translation lang="..."`
children. A text missing for a language stops the run with its name, and
text is escaped for XML, so no entry can break the document.

The texts of a family of games may live in a table of their own,
tools/content/strings/<family>.json, holding a "strings" list in the same
form; they are added after the main table's.
"""

import json
import os
import sys
from xml.sax.saxutils import escape, quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ASSET = "resource/strings.lan"

sys.path.insert(0, HERE)
from artlib import write_text  # noqa: E402


def build(table):
    languages = table["languages"]
    source = table["originallanguage"]
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', f"<strings originallanguage={quoteattr(source)}>"]
    seen = set()
    for entry in table["strings"]:
        original = entry[source]
        if original in seen:
            raise SystemExit(f"make_strings: {original!r} is listed twice")
        seen.add(original)
        missing = [lang for lang in languages if not entry.get(lang, "").strip()]
        if missing:
            raise SystemExit(f"make_strings: {original!r} has no text for {', '.join(missing)}")
        lines += ["  <string>", f"    <original>{escape(original)}</original>", "    <translations>"]
        lines += [f"      <translation lang={quoteattr(lang)}>{escape(entry[lang])}</translation>"
                  for lang in languages]
        lines += ["    </translations>", "  </string>"]
    lines.append("</strings>")
    return "\n".join(lines) + "\n"


def load_tables():
    with open(os.path.join(HERE, "strings.json"), encoding="utf-8") as f:
        table = json.load(f)
    folder = os.path.join(HERE, "strings")
    if os.path.isdir(folder):
        for name in sorted(os.listdir(folder)):
            if name.endswith(".json"):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    table["strings"] += json.load(f)["strings"]
    return table


def main(argv):
    if "--list" in argv:
        print(ASSET)
        return 0
    table = load_tables()
    write_text(os.path.join(ROOT, "assets", ASSET), build(table))
    print(f"make_strings: {len(table['strings'])} texts")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
