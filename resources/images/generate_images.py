#!/usr/bin/env python3
"""Draws the component's own images and icons and writes them as PNG and ICO files.

Every picture is built from a few shapes (circles, rounded rectangles, polygons, strokes)
filled with 4 x 4 samples per pixel, so edges get real partial alpha. PNGs are 8-bit RGBA;
icons hold one 32-bit entry per size. Only the standard library is used.

Usage: generate_images.py OUTPUT_DIR
Writes image_<id>.png for every IMAGE resource and icon_<id>.ico for every icon.
"""
import math
import os
import struct
import sys
import zlib

SAMPLES = 4  # per axis and pixel


def rgb(value):
    """0xRRGGBB to a colour tuple with full opacity."""
    return ((value >> 16) & 255, (value >> 8) & 255, value & 255, 255)


class Canvas:
    """Straight-alpha RGBA pixels, painted back to front with source-over compositing."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def fill(self, inside, colour):
        """Paints colour (r, g, b, a 0-255; or a function of x, y giving one) where
        inside(x, y) holds, weighting each pixel by the share of its samples inside."""
        step = 1.0 / SAMPLES
        offsets = [(i + 0.5) * step for i in range(SAMPLES)]
        total = SAMPLES * SAMPLES
        for y in range(self.height):
            for x in range(self.width):
                hits = 0
                for oy in offsets:
                    for ox in offsets:
                        if inside(x + ox, y + oy):
                            hits += 1
                if hits == 0:
                    continue
                c = colour(x + 0.5, y + 0.5) if callable(colour) else colour
                a = c[3] / 255.0 * hits / total
                p = self.pixels[y * self.width + x]
                out_a = a + p[3] * (1.0 - a)
                if out_a <= 0.0:
                    continue
                for i in range(3):
                    p[i] = (c[i] * a + p[i] * p[3] * (1.0 - a)) / out_a
                p[3] = out_a

    def rgba_rows(self):
        rows = []
        for y in range(self.height):
            row = bytearray()
            for x in range(self.width):
                p = self.pixels[y * self.width + x]
                a = int(round(p[3] * 255))
                if a == 0:
                    row += b"\0\0\0\0"
                else:
                    row += bytes(max(0, min(255, int(round(v)))) for v in p[:3]) + bytes([a])
            rows.append(bytes(row))
        return rows


# Shapes: each returns a test inside(x, y) in pixel coordinates.

def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, outer, inner):
    return lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer


def rect(left, top, right, bottom):
    return lambda x, y: left <= x < right and top <= y < bottom


def rounded_rect(left, top, right, bottom, r):
    def inside(x, y):
        if not (left <= x < right and top <= y < bottom):
            return False
        nx = min(max(x, left + r), right - r)
        ny = min(max(y, top + r), bottom - r)
        return (x - nx) ** 2 + (y - ny) ** 2 <= r * r
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def stroke(points, width):
    """A polyline of the given width with round joins and ends."""
    half = width / 2.0
    segments = list(zip(points, points[1:])) or [(points[0], points[0])]

    def near(x, y, a, b):
        (ax, ay), (bx, by) = a, b
        dx, dy = bx - ax, by - ay
        length = dx * dx + dy * dy
        t = 0.0 if length == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length))
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= half * half

    return lambda x, y: any(near(x, y, a, b) for a, b in segments)


def arc(cx, cy, r, start_deg, end_deg, width):
    """A circular arc stroke, angles in degrees clockwise from 3 o'clock (y grows down)."""
    count = max(8, int(abs(end_deg - start_deg) / 6))
    points = []
    for i in range(count + 1):
        a = math.radians(start_deg + (end_deg - start_deg) * i / count)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return stroke(points, width)


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def vertical(top_colour, bottom_colour, top, bottom):
    """A colour function running from top_colour to bottom_colour between two rows."""
    def colour(x, y):
        t = 0.0 if bottom == top else max(0.0, min(1.0, (y - top) / (bottom - top)))
        return tuple(top_colour[i] + (bottom_colour[i] - top_colour[i]) * t for i in range(4))
    return colour


# A 5 x 7 pixel font for the product name, lower case but the capital B.
GLYPHS = {
    "B": ["1111.", "1...1", "1...1", "1111.", "1...1", "1...1", "1111."],
    "a": [".....", ".....", ".111.", "....1", ".1111", "1...1", ".1111"],
    "i": ["..1..", ".....", ".11..", "..1..", "..1..", "..1..", ".111."],
    "t": [".1...", ".1...", "1111.", ".1...", ".1...", ".1..1", "..11."],
    "w": [".....", ".....", "1...1", "1...1", "1.1.1", "1.1.1", ".1.1."],
    "r": [".....", ".....", "1.11.", "11..1", "1....", "1....", "1...."],
    "d": ["....1", "....1", ".1111", "1...1", "1...1", "1...1", ".1111"],
}


def text_shape(text, left, top, cell_w, cell_h, advance):
    """Glyph cells of cell_w x cell_h pixels, one glyph every advance pixels."""
    boxes = []
    x0 = left
    for ch in text:
        for row, line in enumerate(GLYPHS[ch]):
            for col, bit in enumerate(line):
                if bit == "1":
                    boxes.append((x0 + col * cell_w, top + row * cell_h))
        x0 += advance

    def inside(x, y):
        for bx, by in boxes:
            if bx <= x < bx + cell_w and by <= y < by + cell_h:
                return True
        return False
    return inside


# Colours of the product: the blues of the About window's band, a warm accent.
BLUE_LIGHT = rgb(0x98B7F8)
BLUE_DARK = rgb(0x002E79)
BLUE = rgb(0x1D5FC0)
WHITE = rgb(0xFFFFFF)
SHADOW = (0, 0, 0, 70)


def shield_points(cx, top, width, height):
    """A shield outline: flat top with rounded shoulders, sides curving to a point."""
    half = width / 2.0
    points = [(cx - half, top + height * 0.12), (cx - half * 0.5, top + height * 0.04),
              (cx, top), (cx + half * 0.5, top + height * 0.04), (cx + half, top + height * 0.12)]
    for i in range(1, 11):
        t = i / 10.0
        x = cx + half * (1 - t ** 1.6)
        y = top + height * (0.12 + 0.88 * t)
        points.append((x, y))
    for i in range(9, 0, -1):
        t = i / 10.0
        points.append((cx - half * (1 - t ** 1.6), top + height * (0.12 + 0.88 * t)))
    return points


def hook(cx, top, size, width, barbed=True):
    """A fish hook: a shank down the middle, bent up into a (barbed) point on the left."""
    r = size * 0.22
    shank_bottom = top + size * 0.62
    bend = arc(cx - r, shank_bottom, r, 0, 180, width)
    shank = stroke([(cx, top + size * 0.1), (cx, shank_bottom)], width)
    tip_x = cx - 2 * r
    point = stroke([(tip_x, shank_bottom), (tip_x, shank_bottom - size * 0.2)], width)
    barb = polygon([(tip_x - width * 0.5, shank_bottom - size * 0.22),
                    (tip_x + width * 1.3, shank_bottom - size * 0.08),
                    (tip_x + width * 0.5, shank_bottom - size * 0.02)])
    eye = ring(cx, top + size * 0.1 - width * 0.6, width * 1.3, width * 0.45)
    if not barbed:
        return union(bend, shank, point, eye)
    return union(bend, shank, point, barb, eye)


def logo(size):
    c = Canvas(size, size)
    s = size / 48.0
    c.fill(polygon(shield_points(size / 2 + 1 * s, 3 * s, 38 * s, 43 * s)), SHADOW)
    c.fill(polygon(shield_points(size / 2, 2 * s, 38 * s, 43 * s)),
           vertical(BLUE_LIGHT, BLUE_DARK, 2 * s, 45 * s))
    if size > 16:
        # A light inner rim; at 16 pixels it would only blur the hook.
        inner = polygon(shield_points(size / 2, 5 * s, 32 * s, 37 * s))
        c.fill(minus(polygon(shield_points(size / 2, 2 * s, 38 * s, 43 * s)), inner),
               (255, 255, 255, 110))
        c.fill(hook(size / 2 + 4 * s, 9.5 * s, 31 * s, 3.2 * s), WHITE)
    else:
        c.fill(hook(size / 2 + 1.6, 3.4, 8.6, 1.5, barbed=False), WHITE)
    return c


def gear(size):
    """A grey settings gear: eight teeth around a ring with a hole."""
    c = Canvas(size, size)
    cx = cy = size / 2.0
    teeth = []
    for k in range(8):
        a = math.radians(k * 45)
        w = math.radians(11)
        pts = []
        for sign in (-1, 1):
            pts.append((cx + 11.0 * math.cos(a + sign * w * 1.5), cy + 11.0 * math.sin(a + sign * w * 1.5)))
        pts = [pts[0], (cx + 15.2 * math.cos(a - w), cy + 15.2 * math.sin(a - w)),
               (cx + 15.2 * math.cos(a + w), cy + 15.2 * math.sin(a + w)), pts[1]]
        teeth.append(polygon(pts))
    body = minus(union(circle(cx, cy, 11.6), *teeth), circle(cx, cy, 4.6))
    shifted = lambda x, y: body(x - 0.8, y - 0.8)
    c.fill(shifted, SHADOW)
    c.fill(body, vertical(rgb(0xB8BEC8), rgb(0x5A6270), 1, 31))
    c.fill(minus(ring(cx, cy, 8.2, 6.6), circle(cx, cy, 4.6)), (255, 255, 255, 90))
    return c


def question_mark(cx, top, height, width):
    r = height * 0.26
    curve = arc(cx, top + r, r, 180, 405, width)
    end = (cx + r * math.cos(math.radians(405)), top + r + r * math.sin(math.radians(405)))
    stem = stroke([end, (cx, top + height * 0.62), (cx, top + height * 0.7)], width)
    dot = circle(cx, top + height * 0.92, width * 0.62)
    return union(curve, stem, dot)


def help_icon(size):
    c = Canvas(size, size)
    m = size / 2.0
    c.fill(circle(m, m, m - 0.5), vertical(rgb(0x5B9BEA), rgb(0x1D4FA8), 0, size))
    c.fill(question_mark(m, size * 0.2, size * 0.62, size * 0.15), WHITE)
    return c


def rating_ok(size):
    """Not Phishing: a green disc with a white check mark."""
    c = Canvas(size, size)
    m = size / 2.0
    c.fill(circle(m + 0.7, m + 0.9, m - 1.5), SHADOW)
    c.fill(circle(m, m, m - 1.5), vertical(rgb(0x6FD36A), rgb(0x1E8A28), 1, size - 1))
    c.fill(stroke([(size * 0.28, size * 0.52), (size * 0.44, size * 0.68), (size * 0.73, size * 0.34)],
                  size * 0.12), WHITE)
    return c


def rating_phishing(size):
    """Phishing: a red warning triangle with a white exclamation mark."""
    c = Canvas(size, size)
    tri = [(size / 2.0, 2.5), (size - 1.5, size - 3.0), (1.5, size - 3.0)]
    rounded = union(polygon(tri), stroke(tri + [tri[0]], 2.4))
    c.fill(lambda x, y: rounded(x - 0.7, y - 0.9), SHADOW)
    c.fill(rounded, vertical(rgb(0xF26A5A), rgb(0xB3140C), 2, size - 3))
    m = size / 2.0
    c.fill(union(stroke([(m, size * 0.33), (m, size * 0.62)], size * 0.11),
                 circle(m, size * 0.76, size * 0.065)), WHITE)
    return c


def unknown_flag(width, height):
    """A neutral grey flag with a dark '?' for countries without a flag of their own."""
    c = Canvas(width, height)
    c.fill(rect(0, 0, width, height), rgb(0x8C8C8C))
    c.fill(rect(1, 1, width - 1, height - 1), vertical(rgb(0xF2F2F2), rgb(0xCFCFCF), 1, height - 1))
    c.fill(question_mark(width / 2.0, 2.0, 7.4, 1.5), rgb(0x505050))
    return c


def band(width, height):
    c = Canvas(width, height)
    c.fill(rect(0, 0, width, height), vertical(BLUE_LIGHT, BLUE_DARK, 0, height))
    return c


def title(width, height):
    """The product name in white, for the About window's dark band."""
    c = Canvas(width, height)
    text = "Baitward"
    cell_w, cell_h, advance = 1.0, 1.5, 6.5
    left = round((width - (advance * (len(text) - 1) + 5 * cell_w)) / 2.0)
    top = (height - 7 * cell_h) / 2.0
    shape = text_shape(text, left, top, cell_w, cell_h, advance)
    c.fill(lambda x, y: shape(x - 0.7, y - 0.7), (0, 0, 0, 110))
    c.fill(shape, WHITE)
    return c


def close_button(state):
    """The About window's close button, 17 x 15: normal, hot (under the mouse), pressed."""
    w, h = 17, 15
    c = Canvas(w, h)
    offset = 1.0 if state == "pressed" else 0.0
    if state == "normal":
        c.fill(rounded_rect(0, 0, w, h, 3), rgb(0xA8B2C0))
        c.fill(rounded_rect(1, 1, w - 1, h - 1, 2.2), vertical(rgb(0xF4F6FA), rgb(0xD6DCE6), 1, h - 1))
        cross = rgb(0x46505E)
    elif state == "hot":
        c.fill(rounded_rect(0, 0, w, h, 3), rgb(0x9E1C10))
        c.fill(rounded_rect(1, 1, w - 1, h - 1, 2.2), vertical(rgb(0xF08A78), rgb(0xD0321E), 1, h - 1))
        cross = WHITE
    else:
        c.fill(rounded_rect(0, 0, w, h, 3), rgb(0x6E1008))
        c.fill(rounded_rect(1, 1, w - 1, h - 1, 2.2), vertical(rgb(0x9C2414), rgb(0xC43C28), 1, h - 1))
        cross = rgb(0xF0E0DC)
    a, b = 5.0 + offset, 12.0 + offset
    top, bottom = 4.0 + offset, 11.0 + offset
    c.fill(union(stroke([(a, top), (b, bottom)], 2.0), stroke([(b, top), (a, bottom)], 2.0)), cross)
    return c


def rating_dot(size, colour, edge):
    c = Canvas(size, size)
    m = size / 2.0
    c.fill(circle(m, m, m - 0.25), edge)
    c.fill(circle(m, m, m - 0.25 - max(0.8, size / 12.0)), colour)
    if size >= 16:
        c.fill(circle(m - size * 0.14, m - size * 0.16, size * 0.16), (255, 255, 255, 120))
    return c


def png_bytes(canvas):
    raw = b"".join(b"\0" + row for row in canvas.rgba_rows())

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def ico_bytes(canvases):
    """An icon file with one 32-bit BGRA entry per canvas and its AND mask."""
    entries = []
    for c in canvases:
        rows = c.rgba_rows()
        pixels = bytearray()
        for row in reversed(rows):  # bottom-up
            for x in range(c.width):
                r, g, b, a = row[4 * x:4 * x + 4]
                pixels += bytes([b, g, r, a])
        mask_stride = ((c.width + 31) // 32) * 4
        mask = bytearray()
        for row in reversed(rows):
            bits = bytearray(mask_stride)
            for x in range(c.width):
                if row[4 * x + 3] == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bits
        header = struct.pack("<IiiHHIIiiII", 40, c.width, c.height * 2, 1, 32, 0,
                             len(pixels) + len(mask), 0, 0, 0, 0)
        entries.append((c.width, c.height, header + bytes(pixels) + bytes(mask)))
    out = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for w, h, data in entries:
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, _, data in entries:
        out += data
    return out


def progress_logo():
    """The small logo at the right end of the progress control, 16 pixels high."""
    return logo(16)


IMAGES = {
    304: lambda: unknown_flag(16, 11),
    700: lambda: band(4, 32),
    701: lambda: gear(32),
    702: lambda: help_icon(16),
    703: lambda: rating_ok(48),
    704: lambda: rating_phishing(48),
    864: lambda: logo(48),
    865: lambda: title(55, 13),
    866: lambda: close_button("normal"),
    867: lambda: close_button("hot"),
    868: lambda: close_button("pressed"),
    1149: progress_logo,
}

# Rating cells of the progress control: Phishing, possibly Phishing, manual rating, no Phishing.
DOTS = {
    278: (rgb(0xE0281C), rgb(0x8A120A)),
    276: (rgb(0xF59A23), rgb(0x9A5A08)),
    272: (rgb(0xF2D33A), rgb(0x8E7A10)),
    277: (rgb(0x3DB84A), rgb(0x17701F)),
}

ICONS = {100: lambda: [logo(16), logo(32)]}
for _id, (_fill, _edge) in DOTS.items():
    ICONS[_id] = (lambda f, e: lambda: [rating_dot(8, f, e), rating_dot(16, f, e)])(_fill, _edge)


def write(path, data):
    with open(path, "wb") as out:
        out.write(data)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: generate_images.py OUTPUT_DIR\n")
        return 2
    out_dir = argv[1]
    os.makedirs(out_dir, exist_ok=True)
    for image_id, make in IMAGES.items():
        write(os.path.join(out_dir, "image_%d.png" % image_id), png_bytes(make()))
    for icon_id, make in ICONS.items():
        write(os.path.join(out_dir, "icon_%d.ico" % icon_id), ico_bytes(make()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
