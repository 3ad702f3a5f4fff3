#!/usr/bin/env python3
"""Synthesises the app's effects and music with sox and encodes them with lame.

Usage: python3 tools/content/make_sounds.py [--list]

Every sound is mono, 22050 Hz, built from sox's synthesiser (plucked strings,
sine and triangle tones, pink noise) and encoded with fixed lame options.
sox runs with -R (repeatable), so the noise of the crowd is the same on every
run and the files come out byte for byte equal.
"""

import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
RATE = "22050"

# Note names to frequencies (equal temperament, A4 = 440 Hz).
NAMES = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def freq(note):
    name, octave = note[0], int(note[-1])
    semis = NAMES[name] + (1 if "#" in note else 0) + 12 * (octave - 4)
    return 440.0 * 2 ** (semis / 12)


def sox(*args):
    subprocess.run(["sox", "-R", "-V1", *args], check=True)


class Builder:
    """Makes intermediate WAV files in a temporary folder."""

    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    def new(self):
        self.count += 1
        return os.path.join(self.folder, f"part{self.count:04d}.wav")

    def tone(self, note, dur, kind="pluck", vol=0.5, fade=0.05):
        out = self.new()
        if note is None:
            sox("-n", "-r", RATE, "-c", "1", "-b", "16", out, "trim", "0", f"{dur:.4f}")
            return out
        f = freq(note) if isinstance(note, str) else note
        sox("-n", "-r", RATE, "-c", "1", "-b", "16", out, "synth", f"{dur:.4f}", kind, f"{f:.3f}",
            "fade", "q", "0.005", f"{dur:.4f}", f"{min(fade, dur / 2):.4f}", "vol", f"{vol}")
        return out

    def sweep(self, f0, f1, dur, kind="sine", vol=0.5):
        out = self.new()
        sox("-n", "-r", RATE, "-c", "1", "-b", "16", out, "synth", f"{dur:.4f}", kind, f"{f0}-{f1}",
            "fade", "q", "0.005", f"{dur:.4f}", f"{dur / 3:.4f}", "vol", f"{vol}")
        return out

    def noise(self, dur, vol, effects):
        out = self.new()
        sox("-n", "-r", RATE, "-c", "1", "-b", "16", out, "synth", f"{dur:.4f}", "pinknoise", *effects,
            "vol", f"{vol}")
        return out

    def concat(self, parts):
        out = self.new()
        sox(*parts, out)
        return out

    def mix(self, parts):
        out = self.new()
        sox("-m", *parts, out)
        return out

    def sequence(self, notes, beat, kind="pluck", vol=0.5):
        """notes: (note or None, beats) pairs played one after another."""
        return self.concat([self.tone(n, b * beat, kind, vol) for n, b in notes])

    def chord(self, notes, dur, kind="pluck", vol=0.3):
        return self.mix([self.tone(n, dur, kind, vol) for n in notes])

    def effects(self, src, *fx):
        out = self.new()
        sox(src, out, *fx)
        return out


def encode(wav, asset, bitrate):
    """Fixed lame options: mono, constant bit rate, no id3 tag."""
    out = os.path.join(ASSETS, asset)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    tmp = out + ".tmp"
    subprocess.run(["lame", "--quiet", "-m", "m", "--cbr", "-b", str(bitrate), "-q", "2", wav, tmp], check=True)
    os.replace(tmp, out)


# ---------------------------------------------------------------- the sounds


def tap(b):
    return b.concat([b.tone("E6", 0.05, "sine", 0.6, 0.04), b.tone("B6", 0.04, "sine", 0.3, 0.03)])


def gamesnap(b):
    click = b.noise(0.03, 0.5, ["highpass", "2000", "fade", "q", "0.001", "0.03", "0.025"])
    return b.concat([click, b.tone("A5", 0.08, "pluck", 0.6)])


def crowd(b):
    cheer = b.noise(2.6, 0.8, ["bandpass", "1200", "800h", "tremolo", "7", "40", "fade", "t", "0.3", "2.6", "1.2"])
    whoop = b.concat([b.tone(None, 0.5), b.sweep(500, 900, 0.5, "triangle", 0.12),
                      b.tone(None, 0.3), b.sweep(600, 1100, 0.45, "triangle", 0.1)])
    return b.effects(b.mix([cheer, whoop]), "gain", "-n", "-3")


def gameok(b):
    return b.concat([b.tone("C6", 0.1, "sine", 0.5), b.tone("G6", 0.35, "sine", 0.5, 0.3)])


def gamewrong(b):
    return b.concat([b.tone("E3", 0.16, "triangle", 0.5), b.tone("C3", 0.3, "triangle", 0.5, 0.2)])


def gamecompleted(b):
    up = b.sequence([("C5", 1), ("E5", 1), ("G5", 1), ("C6", 3)], 0.11, "pluck", 0.6)
    return b.mix([up, b.concat([b.tone(None, 0.33), b.chord(["C4", "E4", "G4"], 0.7, "pluck", 0.25)])])


def magicspell(b):
    notes = [("C6", 1), ("E6", 1), ("G6", 1), ("B6", 1), ("D7", 1), ("G7", 3)]
    return b.mix([b.sequence(notes, 0.07, "sine", 0.35), b.sweep(400, 2400, 0.9, "sine", 0.15)])


def camera(b):
    a = b.noise(0.04, 0.6, ["highpass", "1500", "fade", "q", "0.001", "0.04", "0.03"])
    return b.concat([a, b.tone(None, 0.06), a])


def jingle(b):
    lead = b.sequence([("G4", 1), ("C5", 1), ("E5", 1), ("G5", 2), ("E5", 1), ("G5", 4)], 0.13, "pluck", 0.6)
    bass = b.concat([b.tone(None, 0.39), b.chord(["C3", "G3"], 1.0, "pluck", 0.3)])
    return b.mix([lead, bass])


# The main theme: a gentle melody in C over a bass line, 12 bars at 120 bpm
# (24 s). It ends on the chord it starts from so that it loops smoothly.
THEME_MELODY = [
    ("E5", 1), ("G5", 1), ("A5", 1), ("G5", 1), ("E5", 1), ("D5", 1), ("C5", 2),
    ("D5", 1), ("E5", 1), ("G5", 1), ("E5", 1), ("D5", 4),
    ("E5", 1), ("G5", 1), ("A5", 1), ("C6", 1), ("A5", 1), ("G5", 1), ("E5", 2),
    ("D5", 1), ("E5", 1), ("D5", 1), ("B4", 1), ("C5", 4),
    ("A5", 1), ("A5", 1), ("G5", 1), ("E5", 1), ("F5", 2), ("E5", 1), ("D5", 1),
    ("E5", 1), ("D5", 1), ("C5", 1), ("D5", 1), ("E5", 2), (None, 2),
]
THEME_BASS = ["C3", "C3", "G2", "G2", "A2", "A2", "G2", "C3", "F2", "F2", "C3", "G2"]


def maintheme(b):
    beat = 0.5
    lead = b.sequence(THEME_MELODY, beat, "pluck", 0.45)
    bass = b.concat([b.concat([b.tone(n, 2 * beat, "triangle", 0.3, 0.2), b.tone(n, 2 * beat, "triangle", 0.22, 0.3)])
                     for n in THEME_BASS])
    chords = []
    for n in THEME_BASS:
        third = {"C3": ["E4", "G4"], "G2": ["D4", "B3"], "A2": ["C4", "E4"], "F2": ["A3", "C4"]}[n]
        chords.append(b.concat([b.tone(None, beat), b.chord(third, beat, "pluck", 0.12),
                                b.tone(None, beat), b.chord(third, beat, "pluck", 0.12)]))
    return b.effects(b.mix([lead, bass, b.concat(chords)]), "gain", "-n", "-2")


def endgame(b):
    beat = 0.25
    fanfare = b.sequence([("C5", 1), ("C5", 1), ("C5", 1), ("E5", 3), ("D5", 1), ("E5", 1), ("F5", 1), ("G5", 3),
                          ("A5", 1), ("G5", 1), ("E5", 1), ("C6", 6)], beat, "pluck", 0.5)
    bass = b.sequence([("C3", 6), ("G2", 6), ("F2", 3), ("C3", 6)], beat, "triangle", 0.3)
    return b.effects(b.mix([fanfare, bass]), "gain", "-n", "-2")


# asset path -> (maker, bit rate in kbit/s)
SOUNDS = {
    "resource/common/sound/tap.mp3": (tap, 48),
    "resource/common/sound/gamesnap.mp3": (gamesnap, 48),
    "resource/common/sound/crowd.mp3": (crowd, 48),
    "resource/common/sound/gameok.mp3": (gameok, 48),
    "resource/common/sound/gamewrong.mp3": (gamewrong, 48),
    "resource/common/sound/gamecompleted.mp3": (gamecompleted, 48),
    "resource/common/sound/magicspell.mp3": (magicspell, 48),
    "resource/common/sound/zorvane.mp3": (jingle, 48),
    "resource/common/sound/maintheme.mp3": (maintheme, 48),
    "resource/common/sound/endgame.mp3": (endgame, 48),
    "resource/sound/camera.mp3": (camera, 48),
}


def encode_table(table, bitrate=48):
    """Synthesises and encodes each asset of {asset: maker} or {asset: (maker, bit rate)}.

    Every sound peaks at -3 dB; the channels' volumes set the mix.
    """
    with tempfile.TemporaryDirectory() as tmp:
        for asset, entry in table.items():
            maker, rate = entry if isinstance(entry, tuple) else (entry, bitrate)
            b = Builder(tempfile.mkdtemp(dir=tmp))
            encode(b.effects(maker(b), "gain", "-n", "-3"), asset, rate)


def main(argv):
    if "--list" in argv:
        print("\n".join(SOUNDS))
        return 0
    encode_table(SOUNDS)
    print(f"make_sounds: {len(SOUNDS)} sounds")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
