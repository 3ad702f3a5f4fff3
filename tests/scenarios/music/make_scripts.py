#!/usr/bin/env python3
"""Writes the scripts that play the music and memory scenes to their
completion with seed 1, and the notes the sound-sequence and piano runs
must hear.

Usage: python3 tests/scenarios/music/make_scripts.py ZENDRA [passes|simon|shop|piano|listen|body ...]

What each round deals follows the seeded generator, so a change of what
draws from it can move it. This reads each round from headless runs: the
display-tree dump (characters, goods, lists, pictures and touch areas are
named after their pictures) and the log, where every note that sounds is a
line "note <file>". Touches are given in content coordinates: the design
space is centred in the 1280 x 923 content area of the default 1332 x 960
screen.
"""

import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from headless import run_scene  # noqa: E402
OX, OY = -26, -18.5  # design -> content coordinates
PLAY = "tap 640 462\n"  # the play button at the centre of the veil
# Debug builds print the log; --log keeps it in any build that has the option.
LOG = []


SCENES = {"passes": "zendra_music1_1", "simon": "zendra_music1_2", "shop": "zendra_music1_3",
          "piano": "zendra_music1_4", "listen": "zendra_music1_5", "body": "zendra_music1_6"}


def run(zendra, scene, script, dumps=("d.txt",)):
    """The dumps the script asks for (the last one at its end), the log and whether the game was stored."""
    return run_scene(zendra, scene, script, dumps=dumps, options=LOG, check=False)


def named(dump, prefix):
    """(name without prefix, x, y) of every visible object whose name starts with prefix."""
    found = []
    for line in dump.splitlines():
        m = re.search(r'"%s([^"]*)" x=(-?[\d.]+) y=(-?[\d.]+).* visible$' % prefix, line)
        if m:
            found.append((m.group(1), float(m.group(2)), float(m.group(3))))
    return found


def notes(log):
    return re.findall(r"\] - note (\S+)", log)


def at(x, y):
    return f"{round(x + OX)} {round(y + OY)}"


def passes(zendra):
    scene = SCENES["passes"]
    script = ""
    for length in (3, 4):
        # Dumps every 250 ms through the demonstration; the ball rests at
        # each holder's ball place in turn.
        steps = (4000 + 2000 * length) // 250
        probe = script + "".join(f"wait 250\ndump p{k}.txt\n" for k in range(steps))
        dumps, _, _ = run(zendra, scene, probe, [f"p{k}.txt" for k in range(steps)] + ["d.txt"])
        chars = named(dumps[-1], "character_")
        places = {n: (x + 70, y + 105) for n, x, y in chars}
        order = []
        for d in dumps[:-1]:
            ball = [(x, y) for n, x, y in named(d, "ball")]
            if not ball:
                continue
            bx, by = ball[0]
            near = [n for n, (px, py) in places.items() if abs(px - bx) + abs(py - by) < 25]
            if near and (not order or order[-1] != near[0]):
                order.append(near[0])
        order = order[:length]
        script += f"wait {steps * 250 + 400}\nscreenshot passes_turn{length}.png\n"
        where = {n: (x, y) for n, x, y in chars}
        for n in order:
            script += f"tap {at(*where[n])}\nwait 400\n"
        script += "wait 2600\n"
    script += "wait 1500\nscreenshot passes_done.png\n"
    return script, run(zendra, scene, script)[2], None


def simon(zendra):
    scene = SCENES["simon"]
    script = "wait 1500\n" + PLAY + "wait 1000\n"
    heard = []
    for length in range(1, 5):
        script += f"wait {700 * length + 300}\n"
        dumps, log, _ = run(zendra, scene, script)
        sequence = notes(log)[-length:]
        heard += sequence
        for note in sequence:
            k = re.search(r"(\d+)", note).group(1)
            # The pad whose resting picture is pad<k> plays note<k>.
            group = re.search(r'"simon_(\d)" x=(-?[\d.]+) y=(-?[\d.]+)[^\n]*\n\s*image "pad%s"' % k, dumps[0])
            script += f"tap {at(float(group.group(2)), float(group.group(3)))}\nwait 700\n"
            heard.append(note)
        if length == 3:
            script += "screenshot simon_three.png\n"
        script += "wait 1900\n"
    script += "wait 1500\nscreenshot simon_done.png\n"
    return script, run(zendra, scene, script)[2], heard


def shop(zendra):
    scene = SCENES["shop"]
    script = "wait 1500\n" + PLAY + "wait 600\n"
    for rnd, exposition in ((1, 4000), (2, 5000)):
        dumps, _, _ = run(zendra, scene, script)
        listed = [re.match(r"(.*)_(\d+)$", n).groups() for n, _, _ in named(dumps[0], "listed_")]
        goods = {n: (x, y) for n, x, y in named(dumps[0], "good_")}
        script += f"screenshot shop_list{rnd}.png\nwait {exposition}\n"
        for good, count in listed:
            for _ in range(int(count)):
                script += f"drag {at(*goods[good])} {at(1050, 690)} 400\nwait 700\n"
        script += "screenshot shop_basket%d.png\ntap %s\nwait 3200\n" % (rnd, at(1230, 870))
    script += "wait 1500\nscreenshot shop_done.png\n"
    return script, run(zendra, scene, script)[2], None


TWINKLE = [1, 1, 5, 5, 6, 6, 5, 4, 4, 3, 3, 2, 2, 1]


def piano(zendra):
    scene = SCENES["piano"]
    script = "wait 1500\n" + PLAY + "wait 600\n"
    for i, key in enumerate(TWINKLE):
        script += f"tap {at(176 + 140 * (key - 1), 760)}\nwait 300\n"
        if i == 6:
            script += "screenshot piano_half.png\n"
    script += "wait 200\nscreenshot piano_score.png\nwait 7000\nscreenshot piano_done.png\n"
    heard = [f"key{k}.mp3" for k in TWINKLE] * 2
    return script, run(zendra, scene, script)[2], heard


def listen(zendra):
    scene = SCENES["listen"]
    script = "wait 1500\n" + PLAY + "wait 2800\n"
    for rnd in (1, 2, 3):
        dumps, _, _ = run(zendra, scene, script)
        answer = named(dumps[0], "listen_1_")
        script += f"screenshot listen_round{rnd}.png\ntap {at(answer[0][1], answer[0][2])}\nwait 4600\n"
        if rnd < 3:
            script += "wait 1400\n"
    script += "wait 1500\nscreenshot listen_done.png\n"
    return script, run(zendra, scene, script)[2], None


PARTS = {"head": (200, 120), "hand": (40, 420), "foot": (135, 715), "tummy": (200, 380)}


def body(zendra):
    scene = SCENES["body"]
    script = "wait 1500\n"
    for rnd in range(1, 5):
        dumps, _, _ = run(zendra, scene, script)
        part = re.search(r'"bodypart_mask_(\w+)"', dumps[0]).group(1)
        px, py = PARTS[part]
        script += f"screenshot body_round{rnd}.png\ntap {at(666 - 200 + px, 540 - 380 + py)}\nwait 2700\n"
    script += "wait 1500\nscreenshot body_done.png\n"
    return script, run(zendra, scene, script)[2], None


def main(argv):
    zendra = argv[0]
    if "--log" in subprocess.run([zendra, "--help"], capture_output=True, text=True).stdout:
        LOG.append("--log")
    makers = {"passes": passes, "simon": simon, "shop": shop, "piano": piano, "listen": listen, "body": body}
    for name in argv[1:] or makers:
        script, completed, heard = makers[name](zendra)
        with open(os.path.join(HERE, name + ".script"), "w") as f:
            f.write(script + "quit\n")
        if heard is not None:
            with open(os.path.join(HERE, name + ".notes"), "w") as f:
                f.write("\n".join(heard) + "\n")
        print(f"{name}: {'completed' if completed else 'NOT completed'}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
