"""What the scenario script writers share: a headless run of a scene with
the script so far and dumps of the display tree, and the reader of a dump's
named objects.

Games are dealt at random, but a run with a fixed seed repeats exactly, so
a writer builds its script round by round from the dump of the script so
far. The writers import this module by adding this folder to sys.path.
"""

import collections
import os
import re
import subprocess
import sys
import tempfile

# One object of a dump: indent, kind, "name", position and visibility.
LINE = re.compile(r'^(\s*)(\w+)(?: "([^"]*)")? x=(\S+) y=(\S+) .* (visible|hidden)$')

Run = collections.namedtuple("Run", "dumps log completed")


def run_scene(zendra, scene, script, seed=1, dumps=("d.txt",), language=None, options=(), check=True, work=None):
    """Runs the scene headless with the script text, then "dump d.txt" and
    "quit". Returns the texts of the dumps named (the script's own dumps and
    d.txt), the log and whether the game was stored as completed. A language
    is set as play_scene.sh sets ZENDRA_LANGUAGE; check fails on an exit that
    is not 0. The run's files go to work (its documents kept from run to
    run), a fresh temporary folder by default."""
    if work is None:
        with tempfile.TemporaryDirectory() as fresh:
            return run_scene(zendra, scene, script, seed, dumps, language, options, check, fresh)
    docs = os.path.join(work, "documents")
    if language:
        os.makedirs(docs, exist_ok=True)
        with open(os.path.join(docs, "options.cfg"), "w", encoding="utf-8") as f:
            f.write(f'<?xml version="1.0"?>\n<config>\n<language>{language}</language>\n</config>\n')
    path = os.path.join(work, "run.script")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script + "dump d.txt\nquit\n")
    result = subprocess.run([zendra, *options, "--headless", "--scene", scene, "--seed", str(seed), "--script", path,
                             "--out", work, "--documents", docs],
                            env=dict(os.environ, SDL_AUDIODRIVER="dummy"), stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, check=False)
    log = result.stderr
    if check and result.returncode != 0:
        # The log says why (a failed checkpoint, a sanitizer report).
        sys.stderr.write(log)
        raise subprocess.CalledProcessError(result.returncode, result.args, stderr=log)
    texts = []
    for name in dumps:
        with open(os.path.join(work, name), encoding="utf-8") as f:
            texts.append(f.read())
    data = os.path.join(docs, "usersdata.json")
    completed = False
    if os.path.exists(data):
        with open(data, encoding="utf-8") as f:
            completed = '"completed": true' in f.read()
    return Run(texts, log, completed)


def script_text(lines):
    """The script of a list of lines, each ended."""
    return "".join(line + "\n" for line in lines)


def run(zendra, scene, seed, lines, language=None):
    """The lines of the dump at the end of the script lines (the run must end well)."""
    return run_scene(zendra, scene, script_text(lines), seed, language=language).dumps[0].splitlines()


def named_objects(dump):
    """Name -> list of (screen x, screen y, visible) of the named objects,
    summing the positions of their ancestors (the game's groups are neither
    scaled nor anchored by their content)."""
    found, stack = {}, []
    for line in dump:
        m = LINE.match(line)
        if not m:
            continue
        del stack[len(m.group(1)) // 2:]
        x = sum(p[0] for p in stack) + float(m.group(4))
        y = sum(p[1] for p in stack) + float(m.group(5))
        visible = m.group(6) == "visible" and all(p[2] for p in stack)
        stack.append((float(m.group(4)), float(m.group(5)), m.group(6) == "visible"))
        if m.group(3):
            found.setdefault(m.group(3), []).append((x, y, visible))
    return found


def area_offset(dump, prefixes):
    """Screen position of the game area's (0, 0): the sum of the positions of
    the ancestors of the first object whose name starts with one of the
    prefixes (an object that stands directly in the game area)."""
    stack = []
    for line in dump:
        m = LINE.match(line)
        if not m:
            continue
        del stack[len(m.group(1)) // 2:]
        if (m.group(3) or "").startswith(prefixes):
            return sum(p[0] for p in stack), sum(p[1] for p in stack)
        stack.append((float(m.group(4)), float(m.group(5))))
    raise SystemExit(f"no {' or '.join(prefixes)} object in the dump")


def write_script(folder, name, lines, header=""):
    """Writes the script beside its writer as <name>.script."""
    path = os.path.join(folder, f"{name}.script")
    with open(path, "w") as f:
        f.write(header + "\n".join(lines) + "\n")
    print("wrote", os.path.relpath(path))
