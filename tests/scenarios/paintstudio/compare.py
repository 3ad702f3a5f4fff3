#!/usr/bin/env python3
"""Compares the drawing saved in the photo library with the canvas on the
screen, pixel by pixel with a tolerance.

Usage: compare.py SAVED.png SCREENSHOT.png

The saved picture is the canvas group captured as it stands on the screen,
so its pixels and the screenshot's share their coordinates (a row lower is
tried too, for the half unit the design space is moved by). Only the part of
the canvas clear of the tool menu and the corner buttons is compared. Exits 1 when more than 2 %
of its pixels differ by more than 48 in a channel (edges are resampled
differently by the capture and by the screen).
"""

import struct
import sys
import zlib

OFFSET_X, OFFSET_Y = 0, 0
REGION = (340, 130, 1150, 800)  # content coordinates: x0, y0, x1, y1
TOLERANCE = 48
MAX_SHARE = 0.02


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA, not interlaced")
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, bpp, rows


def pixel(image, x, y):
    _, _, bpp, rows = image
    o = x * bpp
    return rows[y][o:o + 3]


def main(saved_path, screen_path):
    saved, screen = read_png(saved_path), read_png(screen_path)
    x0, y0, x1, y1 = REGION
    best = None
    for dy in (int(OFFSET_Y), int(OFFSET_Y) + 1):
        differing = total = 0
        for y in range(y0, y1, 2):
            for x in range(x0, x1, 2):
                sx, sy = x + OFFSET_X, y + dy
                if sx >= saved[0] or sy >= saved[1] or x >= screen[0] or y >= screen[1]:
                    continue
                a, b = pixel(saved, sx, sy), pixel(screen, x, y)
                total += 1
                if max(abs(p - q) for p, q in zip(a, b)) > TOLERANCE:
                    differing += 1
        share = differing / total if total else 1
        best = share if best is None else min(best, share)
    print(f"compare: {best * 100:.2f} % of the compared pixels differ (limit {MAX_SHARE * 100:.0f} %)")
    return 0 if best <= MAX_SHARE else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
