"""A small baseline JPEG encoder for the few photos-like pictures the app
loads as .jpg, so that the pipeline needs nothing beyond the standard library.

`png_to_jpeg(png_path, jpeg_path, quality)` reads an 8-bit RGB or RGBA PNG as
rsvg-convert writes it (transparent pixels are laid on white) and writes a
baseline, 4:4:4, JFIF file with the standard Huffman tables. The output
depends only on the pixels and the quality, so it is repeatable.
"""

import math
import os
import struct
import zlib

ZIGZAG = [0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6, 7,
          14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39,
          46, 53, 60, 61, 54, 47, 55, 62, 63]

LUMA_Q = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56, 14, 17, 22,
          29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92, 49, 64, 78, 87, 103,
          121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
CHROMA_Q = [17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99, 99, 99, 47, 66,
            99, 99, 99, 99, 99, 99] + [99] * 32

# Standard Huffman tables (bits per code length, then the values).
DC_LUMA = ([0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0], list(range(12)))
DC_CHROMA = ([0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0], list(range(12)))
AC_LUMA = ([0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d], bytes.fromhex(
    "01020300041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a3435363738"
    "393a434445464748494a535455565758595a636465666768696a737475767778797a838485868788898a92939495969798999aa2a3a4a5"
    "a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9fa"))
AC_CHROMA = ([0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77], bytes.fromhex(
    "000102031104052131061241510761711322328108144291a1b1c109233352f0156272d10a162434e125f11718191a262728292a353637"
    "38393a434445464748494a535455565758595a636465666768696a737475767778797a82838485868788898a92939495969798999aa2a3"
    "a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2e3e4e5e6e7e8e9eaf2f3f4f5f6f7f8f9fa"))


def read_png(file_path):
    """Pixels of an 8-bit, non-interlaced RGB/RGBA PNG as rows of (r, g, b)."""
    with open(file_path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{file_path}: not a PNG")
    pos, idat = 8, b""
    width = height = channels = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{file_path}: only 8-bit RGB or RGBA, not interlaced")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        base = y * (stride + 1)
        kind, line = raw[base], bytearray(raw[base + 1:base + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        px = []
        for x in range(width):
            r, g, bl = line[x * channels:x * channels + 3]
            if channels == 4:
                al = line[x * 4 + 3]
                r, g, bl = ((v * al + 255 * (255 - al)) // 255 for v in (r, g, bl))
            px.append((r, g, bl))
        rows.append(px)
    return width, height, rows


def scaled(table, quality):
    q = max(1, min(100, quality))
    s = 5000 / q if q < 50 else 200 - 2 * q
    return [max(1, min(255, int((v * s + 50) / 100))) for v in table]


def huffman_codes(huffman):
    bits, values = huffman
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(bits[length - 1]):
            codes[values[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def write(self, code, length):
        self.acc = (self.acc << length) | code
        self.n += length
        while self.n >= 8:
            self.n -= 8
            byte = (self.acc >> self.n) & 255
            self.out.append(byte)
            if byte == 255:
                self.out.append(0)
        self.acc &= (1 << self.n) - 1

    def flush(self):
        if self.n:
            self.write((1 << (8 - self.n)) - 1, 8 - self.n)


COS = [[(math.sqrt(0.5) if u == 0 else 1.0) * math.cos((2 * x + 1) * u * math.pi / 16) / 2 for x in range(8)]
       for u in range(8)]


def dct(block):
    tmp = [[sum(COS[u][x] * block[y * 8 + x] for x in range(8)) for u in range(8)] for y in range(8)]
    return [sum(COS[v][y] * tmp[y][u] for y in range(8)) for v in range(8) for u in range(8)]


def magnitude(v):
    n = abs(v).bit_length()
    return n, (v if v >= 0 else v + (1 << n) - 1)


def encode_block(bw, block, quant, dc_codes, ac_codes, prev_dc):
    coeffs = dct(block)
    q = [int(round(coeffs[ZIGZAG[i]] / quant[ZIGZAG[i]])) for i in range(64)]
    diff = q[0] - prev_dc
    n, bits = magnitude(diff)
    bw.write(*dc_codes[n])
    if n:
        bw.write(bits, n)
    run = 0
    for i in range(1, 64):
        if q[i] == 0:
            run += 1
            continue
        while run > 15:
            bw.write(*ac_codes[0xF0])
            run -= 16
        n, bits = magnitude(q[i])
        bw.write(*ac_codes[(run << 4) | n])
        bw.write(bits, n)
        run = 0
    if run:
        bw.write(*ac_codes[0x00])
    return q[0]


def segment(marker, body):
    return struct.pack(">BBH", 0xFF, marker, len(body) + 2) + body


def dht(table_class, table_id, huffman):
    bits, values = huffman
    return segment(0xC4, bytes([(table_class << 4) | table_id]) + bytes(bits) + bytes(values))


def png_to_jpeg(png_path, jpeg_path, quality=85):
    width, height, rows = read_png(png_path)
    lq, cq = scaled(LUMA_Q, quality), scaled(CHROMA_Q, quality)
    planes = ([], [], [])
    for row in rows:
        yl, cb, cr = [], [], []
        for r, g, b in row:
            yl.append(0.299 * r + 0.587 * g + 0.114 * b - 128)
            cb.append(-0.168736 * r - 0.331264 * g + 0.5 * b)
            cr.append(0.5 * r - 0.418688 * g - 0.081312 * b)
        planes[0].append(yl)
        planes[1].append(cb)
        planes[2].append(cr)
    codes = [(huffman_codes(DC_LUMA), huffman_codes(AC_LUMA), lq),
             (huffman_codes(DC_CHROMA), huffman_codes(AC_CHROMA), cq),
             (huffman_codes(DC_CHROMA), huffman_codes(AC_CHROMA), cq)]
    bw, prev = BitWriter(), [0, 0, 0]
    for by in range(0, height, 8):
        for bx in range(0, width, 8):
            for ci in range(3):
                plane = planes[ci]
                block = [plane[min(by + y, height - 1)][min(bx + x, width - 1)] for y in range(8) for x in range(8)]
                dc_codes, ac_codes, quant = codes[ci]
                prev[ci] = encode_block(bw, block, quant, dc_codes, ac_codes, prev[ci])
    bw.flush()
    out = bytearray(b"\xff\xd8")
    out += segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    out += segment(0xDB, bytes([0]) + bytes(lq[z] for z in ZIGZAG) + bytes([1]) + bytes(cq[z] for z in ZIGZAG))
    out += segment(0xC0, struct.pack(">BHHB", 8, height, width, 3) + bytes([1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1]))
    out += dht(0, 0, DC_LUMA) + dht(1, 0, AC_LUMA) + dht(0, 1, DC_CHROMA) + dht(1, 1, AC_CHROMA)
    out += segment(0xDA, bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0]))
    out += bw.out + b"\xff\xd9"
    tmp = jpeg_path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(out)
    os.replace(tmp, jpeg_path)
