#!/usr/bin/env python3
"""Speaks the app's voice lines with espeak-ng and encodes them with lame.

Usage: python3 tools/content/make_voices.py [--list]

The table tools/content/voices.json maps folder -> file name -> language ->
text, and each language to its espeak-ng voice. Each line is spoken into
assets/<folder>/<language>/<file name>: mono, 22050 Hz, a slightly raised
pitch and a calm rate for young listeners, trimmed of leading and trailing
silence, and encoded at a constant 32 kbit/s. Every line must exist in every
language of the table; a missing one stops the run with its name.
"""

import json
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "voices.json")

SPEED = "140"   # words a minute
PITCH = "60"    # 0..99, espeak's default is 50


def load_table():
    with open(TABLE, encoding="utf-8") as f:
        table = json.load(f)
    languages = list(table["voices"])
    jobs = []
    for folder, files in table["folders"].items():
        for name, texts in files.items():
            missing = [lang for lang in languages if not texts.get(lang, "").strip()]
            if missing:
                raise SystemExit(f"make_voices: {folder}/{name} has no text for {', '.join(missing)}")
            for lang in languages:
                jobs.append((f"{folder}/{lang}/{name}", table["voices"][lang], texts[lang]))
    return jobs


def speak(job, tmp):
    asset, voice, words = job
    out = os.path.join(ASSETS, asset)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    base = os.path.join(tmp, asset.replace("/", "_"))
    raw, clean = base + ".raw.wav", base + ".wav"
    # The text goes as one argument after "--", never through a shell.
    subprocess.run(["espeak-ng", "-v", voice, "-s", SPEED, "-p", PITCH, "-w", raw, "--", words], check=True)
    subprocess.run(["sox", "-R", "-V1", raw, "-r", "22050", "-c", "1", clean,
                    "silence", "1", "0.02", "0.5%", "reverse", "silence", "1", "0.02", "0.5%", "reverse",
                    "gain", "-n", "-2", "pad", "0.05", "0.1"], check=True)
    tmp_out = out + ".tmp"
    subprocess.run(["lame", "--quiet", "-m", "m", "--cbr", "-b", "32", "-q", "2", clean, tmp_out], check=True)
    os.replace(tmp_out, out)
    return asset


def main(argv):
    jobs = load_table()
    if "--list" in argv:
        print("\n".join(asset for asset, _, _ in jobs))
        return 0
    with tempfile.TemporaryDirectory() as tmp, ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        done = list(pool.map(lambda j: speak(j, tmp), jobs))
    print(f"make_voices: {len(done)} voice files")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
