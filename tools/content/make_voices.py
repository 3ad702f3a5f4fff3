#!/usr/bin/env python3
"""Speaks the app's voice lines with espeak-ng and encodes them with lame.

Usage: python3 tools/content/make_voices.py [--list] [--only TABLE.json] [--name FILE.mp3 ...]

--only speaks (or lists) the lines of one table of tools/content/voices/;
--name (repeatable) speaks only the lines of that file name, in every
language, so that one mended line does not respeak the whole app.

The table tools/content/voices.json maps each language to its espeak-ng voice
and folder -> file name -> language -> text; every table in
tools/content/voices/ adds folders of its own in the same form. Each line is spoken into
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
HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "voices.json")
EXTRA_TABLES = os.path.join(HERE, "voices")

SPEED = "140"   # words a minute
PITCH = "60"    # 0..99, espeak's default is 50


def read_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def table_paths(only):
    if only:
        return [os.path.join(EXTRA_TABLES, os.path.basename(only))]
    extra = sorted(os.listdir(EXTRA_TABLES)) if os.path.isdir(EXTRA_TABLES) else []
    return [TABLE] + [os.path.join(EXTRA_TABLES, n) for n in extra if n.endswith(".json")]


def load_table(only=None):
    table = read_json(TABLE)
    jobs = []
    for path in table_paths(only):
        jobs += table_jobs(table["voices"], read_json(path).get("folders", {}))
    return jobs


def table_jobs(voices, folders):
    languages = list(voices)
    jobs = []
    for folder, files in folders.items():
        for name, texts in files.items():
            missing = [lang for lang in languages if not texts.get(lang, "").strip()]
            if missing:
                raise SystemExit(f"make_voices: {folder}/{name} has no text for {', '.join(missing)}")
            for lang in languages:
                jobs.append((f"{folder}/{lang}/{name}", voices[lang], texts[lang]))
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
    only = argv[argv.index("--only") + 1] if "--only" in argv else None
    names = {argv[i + 1] for i, arg in enumerate(argv[:-1]) if arg == "--name"}
    jobs = load_table(only)
    if names:
        jobs = [job for job in jobs if os.path.basename(job[0]) in names]
        if not jobs:
            raise SystemExit(f"make_voices: no line is named {', '.join(sorted(names))}")
    if "--list" in argv:
        print("\n".join(asset for asset, _, _ in jobs))
        return 0
    with tempfile.TemporaryDirectory() as tmp, ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        done = list(pool.map(lambda j: speak(j, tmp), jobs))
    print(f"make_voices: {len(done)} voice files")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
