#!/usr/bin/env python3
"""Draws the frame bitmaps (resources/beside/Frames), the about picture (resources/about.jpg)
and the record button's two glyphs (resources/glyphs/record.png and stop.png).

Run from anywhere: python3 resources/make-artwork.py (needs cjpeg from libjpeg-turbo-progs).

Every frame is 400 x 300. Its inner area, and whatever lies outside its outline, has the
colour of its bottom-left pixel, the colour the viewer leaves out, so the picture shows
through there; "Prison" is a two-colour bitmap whose white is left out instead. Nothing is
blended into that colour: edges are hard, so no fringe of it shows over a picture.
"""
import importlib.util
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
FRAMES = os.path.join(HERE, "beside", "Frames")

# The BMP and JPEG writers of the demo pictures serve here too.
_spec = importlib.util.spec_from_file_location("pictures", os.path.join(HERE, "..", "demo", "make-pictures.py"))
pictures = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(pictures)
clamp, mix, ramp, render = pictures.clamp, pictures.mix, pictures.ramp, pictures.render

W, H = 400, 300
KEY = (255, 0, 255)


def noise(x, y, seed=0):
    """Repeatable value noise in 0..1."""
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


def smooth_noise(x, y, scale, seed=0):
    gx, gy = x / scale, y / scale
    x0, y0 = int(math.floor(gx)), int(math.floor(gy))
    fx, fy = gx - x0, gy - y0
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a = noise(x0, y0, seed) + (noise(x0 + 1, y0, seed) - noise(x0, y0, seed)) * fx
    b = noise(x0, y0 + 1, seed) + (noise(x0 + 1, y0 + 1, seed) - noise(x0, y0 + 1, seed)) * fx
    return a + (b - a) * fy


def edge(x, y):
    """Distance to the nearest side, which side, and the position along it."""
    sides = [(y, "top", x), (H - 1 - y, "bottom", x), (x, "left", y), (W - 1 - x, "right", y)]
    return min(sides)


def outside_round_corner(x, y, radius):
    """True in the little corners cut off by rounding the outline."""
    cx = radius if x < radius else W - 1 - radius if x > W - 1 - radius else None
    cy = radius if y < radius else H - 1 - radius if y > H - 1 - radius else None
    return cx is not None and cy is not None and math.hypot(x - cx, y - cy) > radius


def solid(colour):
    """A colour that is never the left-out one."""
    c = tuple(clamp(v) for v in colour)
    return (254, 0, 254) if c == KEY else c


def levels(stops, t, count=180):
    """A colour of the ramp at one of `count` steps, so an 8-bit palette can hold it."""
    t = min(1.0, max(0.0, t))
    return tuple(clamp(v) for v in ramp(stops, round(t * (count - 1)) / (count - 1)))


def write_indexed(name, rows):
    """8-bit RLE bitmap of rows holding at most 256 colours."""
    colours = sorted({c for row in rows for c in row})
    assert len(colours) <= 256, (name, len(colours))
    index = {c: i for i, c in enumerate(colours)}
    pictures.write_bmp_indexed(os.path.join(FRAMES, name), [[index[c] for c in row] for row in rows],
                               colours, bits=8, rle=True)


def write_two_colour(name, rows):
    """1-bit bitmap: True is black, False white."""
    stride = (W + 31) // 32 * 4
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, black in enumerate(row):
            if not black:
                line[x // 8] |= 0x80 >> (x % 8)
        pixels += line
    palette = pictures.palette_bytes([(0, 0, 0), (255, 255, 255)])
    with open(os.path.join(FRAMES, name), "wb") as f:
        f.write(pictures.bmp_file(W, H, 1, 0, palette, bytes(pixels)))


def finish(rows):
    rows[H - 1][0] = KEY
    return rows


# ---- the frames ----

def wood(along, d, border, grain_scale, seed):
    """Wood grain running along the side, 0..1, with a rounded profile across it."""
    u, v = along, d
    wobble = 4 * math.sin(u / 53.0 + seed) + 3 * smooth_noise(u, v, 23, seed)
    rings = 0.5 + 0.5 * math.sin((v + wobble) * grain_scale)
    streak = smooth_noise(u, v * 6, 9, seed + 1)
    t = 0.55 * rings + 0.45 * streak
    profile = math.sin(math.pi * min(1.0, d / border)) * 0.35 + 0.65
    return t * profile


def wooden1(x, y):
    d, side, along = edge(x, y)
    border = 28
    if d >= border or outside_round_corner(x, y, 3):
        return KEY
    stops = [(0, (150, 105, 55)), (0.6, (205, 160, 100)), (1, (235, 200, 145))]
    c = ramp(stops, wood(along, d, border, 0.55, 1))
    if d < 2:
        c = mix(c, (255, 240, 210), 0.5)
    if border - 3 <= d:
        c = mix(c, (70, 45, 20), 0.7)
    return solid(c)


def wooden2(x, y):
    d, side, along = edge(x, y)
    border = 34
    if d >= border or outside_round_corner(x, y, 3):
        return KEY
    if border - 4 <= d < border - 1:
        return levels([(0, (150, 110, 30)), (1, (250, 215, 110))], 0.5 + 0.5 * math.sin(along / 3.0), 24)
    if d >= border - 1:
        return (60, 40, 10)
    t = wood(along, d, border - 4, 0.35, 7)
    return levels([(0, (45, 25, 15)), (0.7, (105, 65, 40)), (1, (140, 95, 60))], t, 150)


def wooden3(x, y):
    d, side, along = edge(x, y)
    border = 40
    if d >= border or outside_round_corner(x, y, 6):
        return KEY
    t = wood(along, d, border, 0.7, 13)
    # Rounded outer moulding, a flat panel, a carved bead next to the picture.
    if d < 12:
        shade = 0.55 + 0.45 * math.sin(math.pi * d / 12)
    elif d < 32:
        shade = 0.8
    else:
        shade = 0.45 + 0.55 * abs(math.sin(math.pi * (d - 32) / 4))
    if side in ("bottom", "right"):
        shade *= 0.85
    return levels([(0, (60, 20, 10)), (0.5, (140, 55, 30)), (1, (210, 120, 80))], t * shade, 200)


def three_d(x, y):
    d, side, along = edge(x, y)
    border = 24
    if d >= border:
        return KEY
    lit = side in ("top", "left")
    if d < 2:
        return (255, 255, 255) if lit else (64, 64, 64)
    if d < 4:
        return (223, 223, 223) if lit else (128, 128, 128)
    if d < border - 4:
        return (192, 192, 192)
    if d < border - 2:
        return (128, 128, 128) if lit else (223, 223, 223)
    return (64, 64, 64) if lit else (255, 255, 255)


BAUBLES = [(38, 24, (200, 30, 40)), (120, 14, (230, 190, 50)), (280, 14, (40, 90, 200)),
           (362, 24, (200, 30, 40)), (18, 110, (230, 190, 50)), (20, 200, (40, 90, 200)),
           (382, 120, (40, 90, 200)), (380, 210, (230, 190, 50)), (100, 284, (40, 90, 200)),
           (200, 288, (200, 30, 40)), (300, 284, (230, 190, 50))]


def new_year(x, y):
    d, side, along = edge(x, y)
    for bx, by, colour in BAUBLES:
        r = math.hypot(x - bx, y - by)
        if r < 9:
            shine = max(0.0, 1 - math.hypot(x - bx + 3, y - by + 3) / 5)
            return solid(mix(mix(colour, (30, 10, 10), r / 14), (255, 255, 255), shine * 0.8))
        if abs(x - bx) <= 1 and by - 14 < y < by - 8:
            return (200, 180, 90)
    # A golden star at the top centre.
    sx, sy = x - 200, y - 20
    a = math.atan2(sy, sx)
    if math.hypot(sx, sy) < 16 * (0.55 + 0.45 * abs(math.cos(2.5 * a + math.pi / 4))) ** 2 + 3:
        return (250, 210, 60)
    # The fir garland: a fluffy band of needles, thicker at the corners.
    reach = 30 + 8 * math.sin(along / 11.0) + 6 * smooth_noise(x, y, 5, 3)
    if d < 3 and noise(x, y, 9) < 0.6 or d > reach or outside_round_corner(x, y, 8):
        return KEY
    needle = 0.5 + 0.5 * math.sin((x + y) * 1.3 + 4 * smooth_noise(x, y, 4, 5))
    c = mix((10, 50, 20), (60, 130, 60), needle * (1 - d / 50))
    if noise(x, y, 17) > 0.985:
        return (245, 250, 255)
    return solid(c)


SIDES = {"top": 1, "bottom": 2, "left": 3, "right": 4}


def stone(x, y):
    d, side, along = edge(x, y)
    border = 36
    if d >= border or outside_round_corner(x, y, 2):
        return KEY
    course = 0 if d < 18 else 1
    offset = 0 if course == 0 else 22
    block = (along + offset) // 44
    inside = (along + offset) % 44
    if d in (17, 18) or inside < 2 or d >= border - 2 or d < 1:
        return levels([(0, (90, 85, 80)), (1, (130, 125, 115))], noise(x, y, 4), 12)
    tone = noise(block, course, SIDES[side]) * 0.5 + 0.25
    speck = smooth_noise(x, y, 3, 11) * 0.35 + noise(x, y, 12) * 0.15
    return levels([(0, (100, 98, 92)), (0.5, (160, 155, 145)), (1, (215, 210, 198))], tone + speck - 0.2, 160)


FLAKES = [(30, 30), (90, 18), (160, 26), (240, 16), (320, 28), (375, 40), (18, 90), (382, 100),
          (24, 170), (376, 180), (30, 240), (370, 236), (130, 40), (270, 44)]


def snow(x, y):
    # Snowflakes: six thin arms around each centre.
    for fx, fy in FLAKES:
        r = math.hypot(x - fx, y - fy)
        if r < 9:
            sector = math.atan2(y - fy, x - fx) % (math.pi / 3)
            if r < 2 or min(sector, math.pi / 3 - sector) * r < 0.8:
                return (235, 245, 255)
    # A drift along the bottom and snow caps with icicles along the top.
    drift = H - 34 - 14 * math.sin(x / 37.0) - 8 * math.sin(x / 13.0 + 1)
    if y > drift:
        depth = (y - drift) / (H - drift + 1)
        return solid(mix((250, 252, 255), (170, 195, 225), depth * 0.6 + 0.3 * smooth_noise(x, y, 6, 2)))
    cap = 10 + 4 * math.sin(x / 23.0)
    icicle = (x % 29) < 6 and y < cap + 18 * (1 - abs((x % 29) - 3) / 3.5) * noise(x // 29, 0, 5)
    if y < cap or icicle:
        return solid(mix((255, 255, 255), (190, 215, 240), y / 30))
    d, side, along = edge(x, y)
    if d < 8 and side in ("left", "right"):
        return solid(mix((225, 235, 250), (160, 190, 225), d / 8))
    return KEY


def prison(x, y):
    """True for the black of the bars."""
    d, side, along = edge(x, y)
    if d < 6:
        return True
    if 40 <= y < 50 or H - 50 <= y < H - 40:
        return True
    return (x - 20) % 60 < 10


FLOWERS = []
for k in range(34):
    t = k / 34 * 2 * (W + H)
    if t < W:
        p = (t, 14 + 10 * noise(k, 1))
    elif t < W + H:
        p = (W - 14 - 10 * noise(k, 2), t - W)
    elif t < 2 * W + H:
        p = (2 * W + H - t, H - 14 - 10 * noise(k, 3))
    else:
        p = (14 + 10 * noise(k, 4), 2 * (W + H) - t)
    FLOWERS.append((p[0], p[1], [(235, 90, 150), (250, 200, 60), (150, 90, 210), (250, 250, 250)][k % 4],
                    10 + 6 * noise(k, 5), k * 0.7))


def flowers(x, y):
    for fx, fy, colour, size, turn in FLOWERS:
        r = math.hypot(x - fx, y - fy)
        if r > size * 1.1:
            continue
        if r < size * 0.3:
            return solid(mix((250, 210, 40), (200, 120, 20), r / (size * 0.3)))
        a = math.atan2(y - fy, x - fx) + turn
        petal = size * (0.65 + 0.35 * abs(math.cos(2.5 * a)))
        if r < petal:
            return solid(mix(colour, (255, 255, 255), 0.3 * (1 - r / petal)))
    # Leaves and stems behind the flowers.
    d, side, along = edge(x, y)
    leaf = 16 + 8 * math.sin(along / 9.0) * math.sin(along / 31.0 + 2)
    if d < leaf and (along // 12) % 2 == 0 and d > 2 and not outside_round_corner(x, y, 10):
        return solid(mix((40, 120, 40), (120, 190, 80), d / 24))
    if d < 3 and not outside_round_corner(x, y, 10):
        return (40, 100, 40)
    return KEY


def sun(x, y):
    d, side, along = edge(x, y)
    r = math.hypot(x - 36, y - 36)
    a = math.atan2(y - 36, x - 36)
    gold = [(0, (200, 110, 10)), (0.5, (250, 180, 40)), (1, (255, 240, 150))]
    if r < 44:
        return levels(gold, 1 - r / 60 + 0.1 * math.sin(r / 3.0), 60)
    if r < 140 and abs(math.sin(a * 8)) < 0.3 * (1 - r / 140) + 0.04:
        return levels(gold, 0.8 - r / 300, 60)
    if d < 8 and not outside_round_corner(x, y, 4):
        return levels(gold, 0.35 + 0.3 * math.sin(along / 7.0) * (1 if d < 4 else 0.5), 60)
    if d < 14 and side in ("top", "left") and not outside_round_corner(x, y, 4):
        return levels([(0, (230, 120, 30)), (1, (250, 170, 60))], 0.5 + 0.5 * math.sin(along / 5.0), 30)
    return KEY


def water(x, y):
    d, side, along = edge(x, y)
    sea = [(0, (10, 60, 130)), (0.5, (30, 120, 190)), (1, (140, 210, 240))]
    crest = H - 48 - 10 * math.sin(x / 29.0) - 6 * math.sin(x / 11.0 + 2)
    if y > crest:
        if y - crest < 4 + 3 * smooth_noise(x, 0, 7, 1):
            return (240, 250, 255)
        t = 0.7 - (y - crest) / 80 + 0.25 * math.sin(x / 9.0 + y / 4.0) * smooth_noise(x, y, 8, 4)
        return solid(ramp(sea, t))
    # Bubbles rising along the sides.
    for k in range(12):
        bx = 12 + 9 * noise(k, 7) if k % 2 else W - 13 - 9 * noise(k, 8)
        by = 30 + k * 20
        r = math.hypot(x - bx, y - by)
        size = 3 + 4 * noise(k, 9)
        if size - 1.6 < r < size:
            return (200, 235, 255)
    ripple = 12 + 4 * math.sin(along / 15.0)
    if d < ripple and not outside_round_corner(x, y, 6):
        t = 0.35 + 0.3 * math.sin(d / 2.0 + along / 20.0)
        return solid(ramp(sea, t))
    return KEY


# ---- the about picture ----

LETTERS = {
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
}


def title_pixel(x, y, left, top, scale, text):
    """True where the block letters of text cover (x, y)."""
    step = 6 * scale
    if y < top or y >= top + 7 * scale or x < left:
        return False
    k, u = divmod(x - left, step)
    if k >= len(text) or u >= 5 * scale:
        return False
    return LETTERS[text[k]][(y - top) // scale][u // scale] == "1"


def about(x, y):
    w, h = 454, 300
    sky = ramp([(0, (250, 246, 225)), (0.45, (245, 205, 150)), (0.75, (120, 90, 120)), (1, (30, 30, 60))], y / h)
    c = sky
    hill = h - 86 - 18 * math.sin(x / 61.0) - 9 * math.sin(x / 23.0 + 1)
    if y > hill:
        c = mix((30, 45, 40), (8, 12, 18), min(1.0, (y - hill) / 60))
    # A framed picture leaning into the scene: wood frame, a small sunset inside.
    fx0, fy0, fx1, fy1 = 26, 40, 226, 196
    if fx0 <= x < fx1 and fy0 <= y < fy1:
        d = min(x - fx0, y - fy0, fx1 - 1 - x, fy1 - 1 - y)
        if d < 14:
            grain = 0.5 + 0.5 * math.sin((d + 3 * math.sin((x + y) / 17.0)) * 0.9)
            c = mix((110, 65, 30), (200, 150, 90), grain * (0.6 + 0.4 * math.sin(math.pi * d / 14)))
        else:
            u, v = (x - fx0 - 14) / (fx1 - fx0 - 28), (y - fy0 - 14) / (fy1 - fy0 - 28)
            c = ramp([(0, (60, 50, 120)), (0.55, (240, 120, 90)), (0.7, (255, 200, 120)), (1, (40, 40, 70))], v)
            if math.hypot(u - 0.6, v - 0.62) < 0.1:
                c = (255, 235, 170)
            if v > 0.72 - 0.05 * math.sin(u * 9):
                c = mix((40, 60, 50), (20, 30, 30), v)
    # A shadow under it, and the column of preview slots at the right of it.
    elif fx0 + 6 <= x < fx1 + 6 and fy0 + 6 <= y < fy1 + 6:
        c = mix(c, (0, 0, 0), 0.35)
    for k in range(3):
        sx0, sy0 = 240, 70 + k * 42
        if sx0 <= x < sx0 + 48 and sy0 <= y < sy0 + 36:
            edge_d = min(x - sx0, y - sy0, sx0 + 47 - x, sy0 + 35 - y)
            c = (250, 250, 250) if edge_d < 2 else ramp([(0, (90, 140, 200)), (1, (60, 120, 70))],
                                                        (y - sy0) / 36 + 0.2 * k)
    if title_pixel(x, y, 300, 112, 3, "LUMERAMA"):
        c = (20, 90, 30)
    return c


# ---- the record button's glyphs ----
# Both are 16 x 16 with hard edges: every pixel is either opaque or wholly transparent,
# and the transparent ones are black. The viewer keeps the glyphs as 24-bit bitmaps and
# leaves out their bottom-left colour when it puts one on the button, so the bitmap shows
# exactly the picture drawn here.

GLYPHS = os.path.join(HERE, "glyphs")
CLEAR = (0, 0, 0, 0)


def write_png(name, rows):
    """RGBA rows as a PNG file."""
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(os.path.join(GLYPHS, name), "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


def record_glyph(x, y):
    """A red disc."""
    return (210, 30, 30, 255) if math.hypot(x + 0.5 - 8, y + 0.5 - 8) <= 6 else CLEAR


def stop_glyph(x, y):
    """A square shaded from red at its top row to yellow at its bottom row."""
    top, bottom, left, right = 3, 12, 3, 12
    if not (left <= x <= right and top <= y <= bottom):
        return CLEAR
    r, g, b = mix((215, 25, 20), (250, 225, 30), (y - top) / (bottom - top))
    return (clamp(r), clamp(g), clamp(b), 255)


def draw_glyphs():
    write_png("record.png", render(16, 16, record_glyph))
    write_png("stop.png", render(16, 16, stop_glyph))


def main():
    draw_glyphs()
    os.makedirs(FRAMES, exist_ok=True)
    pictures.write_bmp24(os.path.join(FRAMES, "f1.bmp"), finish(render(W, H, wooden1)))
    write_indexed("f2.bmp", finish(render(W, H, wooden2)))
    write_indexed("f3.bmp", finish(render(W, H, wooden3)))
    write_indexed("f4.bmp", finish(render(W, H, three_d)))
    pictures.write_bmp24(os.path.join(FRAMES, "f5.bmp"), finish(render(W, H, new_year)))
    write_indexed("f6.bmp", finish(render(W, H, stone)))
    pictures.write_bmp24(os.path.join(FRAMES, "o1.bmp"), finish(render(W, H, snow)))
    write_two_colour("o2.bmp", render(W, H, prison))
    pictures.write_bmp24(os.path.join(FRAMES, "o3.bmp"), finish(render(W, H, flowers)))
    write_indexed("o4.bmp", finish(render(W, H, sun)))
    pictures.write_bmp24(os.path.join(FRAMES, "o5.bmp"), finish(render(W, H, water)))
    pictures.write_jpeg(os.path.join(HERE, "about.jpg"), render(454, 300, about), quality=90)


if __name__ == "__main__":
    main()
