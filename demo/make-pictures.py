#!/usr/bin/env python3
"""Draws the demo collection's pictures: JPEG through cjpeg, BMP written here.

Run from anywhere: python3 demo/make-pictures.py (needs cjpeg from libjpeg-turbo-progs).
"""
import math
import os
import struct
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def clamp(v):
    return 0 if v < 0 else 255 if v > 255 else int(v)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def ramp(stops, t):
    """Colour at t (0..1) along a list of (position, colour) stops."""
    if t <= stops[0][0]:
        return stops[0][1]
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if t <= p1:
            return mix(c0, c1, (t - p0) / (p1 - p0))
    return stops[-1][1]


def render(width, height, pixel):
    """Rows of (r, g, b) tuples, row 0 at the top."""
    return [[pixel(x, y) for x in range(width)] for y in range(height)]


def write_jpeg(name, rows, quality=88):
    height, width = len(rows), len(rows[0])
    data = bytearray(b"P6\n%d %d\n255\n" % (width, height))
    for row in rows:
        for r, g, b in row:
            data += bytes((clamp(r), clamp(g), clamp(b)))
    with tempfile.NamedTemporaryFile(suffix=".ppm") as ppm:
        ppm.write(data)
        ppm.flush()
        subprocess.run(["cjpeg", "-quality", str(quality), "-optimize", "-outfile",
                        os.path.join(HERE, name), ppm.name], check=True)


def bmp_file(width, height, bits, compression, palette, pixels, masks=b""):
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, len(pixels),
                       2835, 2835, len(palette) // 4, 0)
    offset = 14 + len(info) + len(masks) + len(palette)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + masks + palette + pixels


def write_bmp_rows(name, rows, bits, pack, compression=0, masks=b""):
    """Rows of (r, g, b) packed pixel by pixel, bottom-up, each padded to 4 bytes."""
    height, width = len(rows), len(rows[0])
    pad = b"\0" * ((4 - width * bits // 8 % 4) % 4)
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b in row:
            pixels += pack(clamp(r), clamp(g), clamp(b))
        pixels += pad
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(bmp_file(width, height, bits, compression, b"", bytes(pixels), masks))


def write_bmp24(name, rows):
    write_bmp_rows(name, rows, 24, lambda r, g, b: bytes((b, g, r)))


def write_bmp565(name, rows):
    write_bmp_rows(name, rows, 16, lambda r, g, b: struct.pack("<H", (r >> 3) << 11 | (g >> 2) << 5 | b >> 3),
                   3, struct.pack("<III", 0xF800, 0x07E0, 0x001F))


def palette_bytes(colours):
    return b"".join(bytes((b, g, r, 0)) for r, g, b in colours)


def write_bmp_indexed(name, index_rows, colours, bits, rle=False):
    height, width = len(index_rows), len(index_rows[0])
    pixels = bytearray()
    if rle:  # RLE8: runs of one colour, an end of line after each row, end of bitmap
        for row in reversed(index_rows):
            x = 0
            while x < width:
                run = 1
                while x + run < width and run < 255 and row[x + run] == row[x]:
                    run += 1
                pixels += bytes((run, row[x]))
                x += run
            pixels += b"\0\0"
        pixels += b"\0\1"
        compression = 1
    else:
        stride = (width * bits + 31) // 32 * 4
        for row in reversed(index_rows):
            line = bytearray(stride)
            for x, v in enumerate(row):
                if bits == 8:
                    line[x] = v
                else:
                    line[x // 2] |= v << (0 if x % 2 else 4)
            pixels += line
        compression = 0
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(bmp_file(width, height, bits, compression, palette_bytes(colours), bytes(pixels)))


# ---- the pictures ----

def sunset(w, h):
    sky = [(0, (40, 30, 90)), (0.45, (220, 90, 90)), (0.62, (255, 190, 110))]
    sea = [(0, (250, 160, 100)), (1, (20, 40, 90))]
    sx, sy, sr = w * 0.62, h * 0.6, h * 0.11
    horizon = h * 0.62

    def px(x, y):
        if y < horizon:
            c = ramp(sky, y / horizon)
            d = math.hypot(x - sx, y - sy)
            if d < sr:
                return (255, 235, 170)
            glow = max(0.0, 1 - (d - sr) / (h * 0.35))
            return mix(c, (255, 210, 140), glow * glow * 0.7)
        t = (y - horizon) / (h - horizon)
        c = ramp(sea, t)
        wave = math.sin(x / (9 + 30 * t) + y / 3.0) * math.sin(y / 2.0)
        shine = max(0.0, 1 - abs(x - sx) / (w * 0.08 * (1 + 3 * t))) * (1 - t)
        return mix(c, (255, 220, 160), max(0.0, shine * (0.5 + 0.5 * wave)))
    return render(w, h, px)


def hills(w, h):
    layers = [(0.45, (120, 150, 200), 0.9), (0.58, (80, 130, 120), 1.7),
              (0.7, (60, 110, 70), 2.6), (0.83, (40, 80, 45), 3.9)]

    def px(x, y):
        c = ramp([(0, (170, 210, 245)), (0.5, (235, 240, 230))], y / h)
        for base, colour, freq in layers:
            top = h * (base - 0.06 * math.sin(x / w * math.pi * freq + base * 9)
                       - 0.03 * math.sin(x / w * math.pi * freq * 3.1))
            if y > top:
                c = mix(colour, (20, 30, 25), min(1.0, (y - top) / h * 1.5))
        return c
    return render(w, h, px)


def aurora(w, h):
    def px(x, y):
        c = ramp([(0, (5, 10, 30)), (1, (20, 30, 60))], y / h)
        for k, colour in enumerate([(60, 255, 150), (120, 120, 255), (255, 80, 200)]):
            centre = h * (0.3 + 0.12 * k + 0.08 * math.sin(x / w * 6 + k * 2))
            band = math.exp(-((y - centre) / (h * 0.05)) ** 2)
            c = mix(c, colour, band * 0.8 * (0.6 + 0.4 * math.sin(x / 23.0 + k)))
        if (x * 7919 + y * 104729) % 997 == 0:
            return (255, 255, 240)
        if y > h * 0.85 - 0.04 * h * math.sin(x / 50.0):
            return (10, 15, 20)
        return c
    return render(w, h, px)


def tower(w, h):
    def px(x, y):
        c = ramp([(0, (255, 200, 120)), (0.6, (250, 120, 90)), (1, (90, 40, 80))], y / h)
        cx = w / 2
        half = w * (0.05 + 0.2 * (y / h) ** 2)
        if y > h * 0.15 and abs(x - cx) < half:
            shade = 0.5 + 0.5 * (x - cx) / half
            c = mix((60, 40, 70), (110, 70, 90), shade)
            if int(y / 40) % 2 == 0 and abs(x - cx) < half * 0.3:
                c = (255, 230, 150)
        if abs(x - cx) < 3 and h * 0.05 < y <= h * 0.15:
            c = (60, 40, 70)
        return c
    return render(w, h, px)


def rings(w, h):
    def px(x, y):
        d = math.hypot(x - w / 2, y - h / 2) / (w / 2)
        a = math.atan2(y - h / 2, x - w / 2)
        t = (d * 6 + a / math.pi * 0.5) % 1
        c = (127 + 127 * math.sin(t * 6.28), 127 + 127 * math.sin(t * 6.28 + 2.1),
             127 + 127 * math.sin(t * 6.28 + 4.2))
        return mix(c, (20, 20, 30), min(1.0, max(0.0, d - 0.85) * 4))
    return render(w, h, px)


def mosaic(w, h):
    size = 48

    def px(x, y):
        i, j = x // size, y // size
        seed = (i * 73856093) ^ (j * 19349663)
        base = ((seed >> 3) % 200 + 40, (seed >> 7) % 160 + 60, (seed >> 11) % 200 + 40)
        u, v = x % size, y % size
        if u < 3 or v < 3:
            return (235, 230, 220)
        return mix(base, (255, 255, 255), 0.25 * (1 - (u + v) / (2 * size)))
    return render(w, h, px)


def waterfall(w, h):
    def px(x, y):
        c = ramp([(0, (60, 90, 70)), (1, (30, 60, 50))], y / h)
        left, right = w * 0.38 + 10 * math.sin(y / 40.0), w * 0.62 + 10 * math.cos(y / 37.0)
        if left < x < right and y < h * 0.8:
            streak = 0.5 + 0.5 * math.sin(x * 0.9 + y * 0.05)
            c = mix((170, 210, 230), (250, 250, 255), streak)
        if y >= h * 0.8:
            c = mix((80, 140, 170), (200, 230, 240), 0.5 + 0.5 * math.sin(x / 12.0 + y / 5.0))
        return c
    return render(w, h, px)


def dunes(w, h):
    def px(x, y):
        if y < h * 0.35:
            return ramp([(0, (90, 150, 220)), (1, (200, 225, 240))], y / (h * 0.35))
        ridge = math.sin(x / w * 9 + y / h * 4) + 0.5 * math.sin(x / w * 23 - y / h * 7)
        return mix((230, 180, 110), (170, 110, 60), 0.5 + 0.4 * ridge * (y / h))
    return render(w, h, px)


def checker(w, h):
    def px(x, y):
        on = (x // 40 + y // 40) % 2
        c = mix((240, 230, 200), (120, 170, 200), on * 0.8)
        if math.hypot(x - w * 0.5, y - h * 0.5) < h * 0.3:
            c = mix(c, (230, 80, 60), 0.8)
        return c
    return render(w, h, px)


def moon(w, h):
    def px(x, y):
        c = ramp([(0, (10, 15, 45)), (1, (40, 50, 100))], y / h)
        d = math.hypot(x - w * 0.5, y - h * 0.35)
        if d < w * 0.3:
            crater = math.sin(x / 7.0) * math.sin(y / 9.0)
            c = mix((240, 235, 210), (190, 185, 170), 0.5 + 0.5 * crater)
        if y > h * 0.8:
            c = (15, 20, 30)
        return c
    return render(w, h, px)


def stained_glass(w, h):
    """Cells around scattered seeds, lead lines between them; 8-bit palette."""
    seeds = [((i * 97) % w, (i * 61 + (i * i) % 37) % h) for i in range(40)]
    colours = [(20, 20, 25)] + [(clamp(80 + (k * 53) % 175), clamp(60 + (k * 97) % 195),
                                 clamp(90 + (k * 31) % 165)) for k in range(1, 41)]
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            best = second = 1e9
            index = 0
            for k, (sx, sy) in enumerate(seeds):
                d = (x - sx) ** 2 + (y - sy) ** 2
                if d < best:
                    second, best, index = best, d, k
                elif d < second:
                    second = d
            row.append(0 if math.sqrt(second) - math.sqrt(best) < 2.5 else index + 1)
        rows.append(row)
    return rows, colours


def flags(w, h):
    """Flat stripes and a disc: long runs for RLE8."""
    colours = [(250, 250, 245), (200, 40, 50), (30, 70, 150), (250, 200, 40), (40, 140, 80)]
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            if math.hypot(x - w * 0.3, y - h * 0.5) < h * 0.2:
                v = 3
            elif x > w * 0.55 and (y // (h // 8)) % 2 == 0:
                v = 1
            elif x < w * 0.55 and y < h * 0.15:
                v = 2
            elif y > h * 0.85:
                v = 4
            else:
                v = 0
            row.append(v)
        rows.append(row)
    return rows, colours


def retro(w, h):
    """Sixteen colours: a striped sun over a grid."""
    colours = [(10, 0, 30)] + [ramp([(0, (255, 230, 80)), (1, (255, 40, 140))], k / 7) for k in range(8)] \
        + [(0, 220, 255), (40, 0, 80), (90, 0, 140), (0, 0, 0), (255, 255, 255), (120, 120, 120), (0, 120, 160)]
    colours = [tuple(clamp(c) for c in col) for col in colours]
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            horizon = h * 0.6
            if y < horizon:
                d = math.hypot(x - w / 2, y - horizon)
                v = 1 + int(y / horizon * 8) if d < h * 0.4 and not (y > h * 0.35 and int(y) % 9 < 3) else \
                    (10 if y < horizon * 0.5 else 11)
            else:
                depth = (y - horizon) / (h - horizon)
                gx = (x - w / 2) / (0.2 + depth)
                v = 9 if int(gx) % 40 == 0 or int(math.log(depth + 0.05) * 12) % 4 == 0 else 12
            row.append(min(v, 15))
        rows.append(row)
    return rows, colours


def main():
    write_jpeg("sunset.jpg", sunset(1600, 1200))
    write_jpeg("hills.jpg", hills(1280, 960))
    write_jpeg("aurora.jpg", aurora(1024, 768))
    write_jpeg("tower.jpg", tower(600, 900))
    write_jpeg("rings.jpg", rings(800, 800))
    write_jpeg("mosaic.jpg", mosaic(960, 720))
    write_jpeg("waterfall.jpg", waterfall(480, 800))
    write_jpeg("dunes.jpg", dunes(1200, 800))
    write_bmp24("checker.bmp", checker(320, 240))
    write_bmp24("moon.bmp", moon(240, 320))
    write_bmp565("dunes-small.bmp", dunes(300, 200))
    write_bmp_indexed("stained-glass.bmp", *stained_glass(400, 300), bits=8)
    write_bmp_indexed("flags.bmp", *flags(640, 480), bits=8, rle=True)
    write_bmp_indexed("retro.bmp", *retro(320, 240), bits=4)


if __name__ == "__main__":
    main()
