#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the trainer's pictures and writes them into the source tree.

    tools/make_pictures.py                  rewrite every picture
    tools/make_pictures.py --preview DIR    also write enlarged PNG views to DIR

Every picture is drawn by code from simple shapes (circles, capsules, rounded
boxes, polygons, arcs) laid out on the picture's own pixel grid, so that the
same run always gives the same bytes and a newcomer can see what each picture
is made of.  Only the Python standard library is used: the GIF (with its LZW
coder), ICO and PNG writers are below.

Written files, relative to the top of the source tree:
    window/pictures/hand-on-key.ico   window icon, 32x32 and 16x16, 16 colours
    window/pictures/flower.ico        the little red flower, 32x32, 256 colours
    window/pictures/correct.gif       judgement mark for a correct answer
    window/pictures/wrong.gif         judgement mark for a wrong answer
    packaging/icons/hicolor/<N>x<N>/apps/jianwufeihua.png
    packaging/icons/hicolor/scalable/apps/jianwufeihua.svg
"""

import argparse
import math
import struct
import zlib
from collections import Counter
from pathlib import Path

SOURCE_DIR = Path(__file__).resolve().parent.parent
PICTURE_DIR = SOURCE_DIR / "window" / "pictures"
ICON_THEME_DIR = SOURCE_DIR / "packaging" / "icons" / "hicolor"
APP_ICON_NAME = "jianwufeihua"
DESKTOP_ICON_SIZES = (16, 32, 48, 64, 128, 256)
PREVIEW_ZOOM = 8


# ---------------------------------------------------------------------------
# Shapes.  Each shape gives the signed distance from a point to its edge
# (negative inside), in the units of the drawing's grid, and its bounds.
# ---------------------------------------------------------------------------

def _rotate(x, y, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return x * c - y * s, x * s + y * c


class Circle:
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r

    def distance(self, x, y):
        return math.hypot(x - self.cx, y - self.cy) - self.r

    def bounds(self):
        return (self.cx - self.r, self.cy - self.r, self.cx + self.r, self.cy + self.r)

    def svg(self, grow):
        return f'<circle cx="{_n(self.cx)}" cy="{_n(self.cy)}" r="{_n(self.r + grow)}"/>'


class Ellipse:
    """An ellipse turned by `angle` degrees (clockwise on screen)."""

    def __init__(self, cx, cy, rx, ry, angle=0.0):
        self.cx, self.cy, self.rx, self.ry, self.angle = cx, cy, rx, ry, angle

    def distance(self, x, y):
        dx, dy = _rotate(x - self.cx, y - self.cy, -self.angle)
        k = math.hypot(dx / self.rx, dy / self.ry)
        return (k - 1.0) * min(self.rx, self.ry)

    def bounds(self):
        r = max(self.rx, self.ry)
        return (self.cx - r, self.cy - r, self.cx + r, self.cy + r)

    def svg(self, grow):
        return (f'<ellipse cx="{_n(self.cx)}" cy="{_n(self.cy)}" rx="{_n(self.rx + grow)}" '
                f'ry="{_n(self.ry + grow)}" transform="rotate({_n(self.angle)} {_n(self.cx)} {_n(self.cy)})"/>')


class Capsule:
    """A line from (ax, ay) to (bx, by) with round ends, r thick on each side."""

    def __init__(self, ax, ay, bx, by, r):
        self.ax, self.ay, self.bx, self.by, self.r = ax, ay, bx, by, r

    def distance(self, x, y):
        vx, vy = self.bx - self.ax, self.by - self.ay
        wx, wy = x - self.ax, y - self.ay
        length2 = vx * vx + vy * vy
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, (wx * vx + wy * vy) / length2))
        return math.hypot(wx - t * vx, wy - t * vy) - self.r

    def bounds(self):
        return (min(self.ax, self.bx) - self.r, min(self.ay, self.by) - self.r,
                max(self.ax, self.bx) + self.r, max(self.ay, self.by) + self.r)

    def svg(self, grow):
        return (f'<line x1="{_n(self.ax)}" y1="{_n(self.ay)}" x2="{_n(self.bx)}" y2="{_n(self.by)}" '
                f'stroke-width="{_n(2 * (self.r + grow))}" stroke-linecap="round"/>')


class Box:
    """A box with corners rounded by r, centred on (cx, cy), turned by `angle` degrees."""

    def __init__(self, cx, cy, half_w, half_h, r=0.0, angle=0.0):
        self.cx, self.cy, self.hw, self.hh, self.r, self.angle = cx, cy, half_w, half_h, r, angle

    def distance(self, x, y):
        dx, dy = _rotate(x - self.cx, y - self.cy, -self.angle)
        qx = abs(dx) - (self.hw - self.r)
        qy = abs(dy) - (self.hh - self.r)
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - self.r

    def bounds(self):
        r = math.hypot(self.hw, self.hh)
        return (self.cx - r, self.cy - r, self.cx + r, self.cy + r)

    def svg(self, grow):
        w, h = 2 * (self.hw + grow), 2 * (self.hh + grow)
        return (f'<rect x="{_n(self.cx - w / 2)}" y="{_n(self.cy - h / 2)}" width="{_n(w)}" height="{_n(h)}" '
                f'rx="{_n(self.r + grow)}" transform="rotate({_n(self.angle)} {_n(self.cx)} {_n(self.cy)})"/>')


class Polygon:
    def __init__(self, *points):
        self.points = points

    def distance(self, x, y):
        best = float("inf")
        inside = False
        n = len(self.points)
        for i in range(n):
            ax, ay = self.points[i]
            bx, by = self.points[(i + 1) % n]
            vx, vy = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * vx + wy * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(wx - t * vx, wy - t * vy))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / vy:
                inside = not inside
        return -best if inside else best

    def bounds(self):
        xs = [p[0] for p in self.points]
        ys = [p[1] for p in self.points]
        return (min(xs), min(ys), max(xs), max(ys))

    def svg(self, grow):
        points = " ".join(f"{_n(x)},{_n(y)}" for x, y in self.points)
        extra = f' stroke-width="{_n(2 * grow)}" stroke-linejoin="round"' if grow else ""
        return f'<polygon points="{points}"{extra}/>'


class Arc:
    """A stroke along a circle of radius r from angle `start` to `end` (degrees,
    clockwise on screen from the positive x axis), `half_width` on each side."""

    def __init__(self, cx, cy, r, start, end, half_width):
        self.cx, self.cy, self.r = cx, cy, r
        self.start, self.end, self.hw = start, end, half_width

    def _end_point(self, degrees):
        a = math.radians(degrees)
        return self.cx + self.r * math.cos(a), self.cy + self.r * math.sin(a)

    def distance(self, x, y):
        a = math.degrees(math.atan2(y - self.cy, x - self.cx))
        if (a - self.start) % 360.0 <= (self.end - self.start) % 360.0:
            return abs(math.hypot(x - self.cx, y - self.cy) - self.r) - self.hw
        sx, sy = self._end_point(self.start)
        ex, ey = self._end_point(self.end)
        return min(math.hypot(x - sx, y - sy), math.hypot(x - ex, y - ey)) - self.hw

    def bounds(self):
        r = self.r + self.hw
        return (self.cx - r, self.cy - r, self.cx + r, self.cy + r)


class Placed:
    """A shape drawn upright about its own origin, then turned by `angle`
    degrees (clockwise on screen) and moved to (dx, dy)."""

    def __init__(self, shape, angle, dx, dy):
        self.shape, self.angle, self.dx, self.dy = shape, angle, dx, dy

    def distance(self, x, y):
        return self.shape.distance(*_rotate(x - self.dx, y - self.dy, -self.angle))

    def bounds(self):
        x0, y0, x1, y1 = self.shape.bounds()
        corners = [_rotate(x, y, self.angle) for x in (x0, x1) for y in (y0, y1)]
        return (min(c[0] for c in corners) + self.dx, min(c[1] for c in corners) + self.dy,
                max(c[0] for c in corners) + self.dx, max(c[1] for c in corners) + self.dy)

    def svg(self, grow):
        return (f'<g transform="translate({_n(self.dx)} {_n(self.dy)}) rotate({_n(self.angle)})">'
                f'{self.shape.svg(grow)}</g>')


class Intersection:
    def __init__(self, *shapes):
        self.shapes = shapes

    def distance(self, x, y):
        return max(s.distance(x, y) for s in self.shapes)

    def bounds(self):
        boxes = [s.bounds() for s in self.shapes]
        return (max(b[0] for b in boxes), max(b[1] for b in boxes),
                min(b[2] for b in boxes), min(b[3] for b in boxes))


class Union:
    def __init__(self, *shapes):
        self.shapes = shapes

    def distance(self, x, y):
        return min(s.distance(x, y) for s in self.shapes)

    def bounds(self):
        boxes = [s.bounds() for s in self.shapes]
        return (min(b[0] for b in boxes), min(b[1] for b in boxes),
                max(b[2] for b in boxes), max(b[3] for b in boxes))

    def svg(self, grow):
        return "".join(s.svg(grow) for s in self.shapes)


def _n(value):
    """A number as short SVG text."""
    text = f"{value:.3f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


class Layer:
    """One shape painted in `fill`, with an outline `outline_width` wide around it."""

    def __init__(self, shape, fill, outline=None, outline_width=0.0):
        self.shape, self.fill = shape, fill
        self.outline, self.outline_width = outline, outline_width


# ---------------------------------------------------------------------------
# Painting.  A drawing is a list of layers on a grid of `grid` units; it is
# painted on a finer grid of samples, and each pixel is then made from its
# samples: the commonest colour for crisp palette pictures, the average for
# smooth ones.
# ---------------------------------------------------------------------------

def paint_samples(layers, grid, pixels, samples_per_pixel, min_outline_px=0.0):
    n = pixels * samples_per_pixel
    unit = grid / n
    canvas = [[None] * n for _ in range(n)]

    def paint(shape, colour, grow):
        x0, y0, x1, y1 = shape.bounds()
        i0 = max(0, int((x0 - grow) / unit) - 1)
        j0 = max(0, int((y0 - grow) / unit) - 1)
        i1 = min(n, int((x1 + grow) / unit) + 2)
        j1 = min(n, int((y1 + grow) / unit) + 2)
        for j in range(j0, j1):
            y = (j + 0.5) * unit
            row = canvas[j]
            for i in range(i0, i1):
                if shape.distance((i + 0.5) * unit, y) < grow:
                    row[i] = colour

    pixel_units = grid / pixels
    for layer in layers:
        if layer.outline is not None:
            width = max(layer.outline_width, min_outline_px * pixel_units)
            paint(layer.shape, layer.outline, width)
        if layer.fill is not None:
            paint(layer.shape, layer.fill, 0.0)
    return canvas


def crisp_pixels(layers, grid, pixels, samples_per_pixel=8, min_outline_px=0.0):
    """Each pixel takes the colour that covers most of it (None: transparent)."""
    k = samples_per_pixel
    canvas = paint_samples(layers, grid, pixels, k, min_outline_px)
    image = []
    for j in range(pixels):
        row = []
        for i in range(pixels):
            counts = Counter()
            for sj in range(j * k, j * k + k):
                counts.update(canvas[sj][i * k:i * k + k])
            row.append(counts.most_common(1)[0][0])
        image.append(row)
    return image


def smooth_pixels(layers, grid, pixels, samples_per_pixel=4, binary_alpha=False):
    """Each pixel is the average of its samples, as (r, g, b, a) or None.

    With binary_alpha a pixel is opaque when most of it is covered, and its
    colour is the average of the covered samples only, so that edges do not
    darken towards the transparent background."""
    k = samples_per_pixel
    canvas = paint_samples(layers, grid, pixels, k)
    image = []
    for j in range(pixels):
        row = []
        for i in range(pixels):
            covered = [c for sj in range(j * k, j * k + k) for c in canvas[sj][i * k:i * k + k]
                       if c is not None]
            total = k * k
            if not covered or (binary_alpha and 2 * len(covered) < total):
                row.append(None)
                continue
            rgb = tuple(round(sum(c[ch] for c in covered) / len(covered)) for ch in range(3))
            alpha = 255 if binary_alpha else round(255 * len(covered) / total)
            row.append(rgb + (alpha,))
        image.append(row)
    return image


def opaque(colour):
    return None if colour is None else tuple(colour[:3])


def median_cut(colours, limit):
    """Reduces the colours (a Counter of (r, g, b)) to at most `limit`; gives a
    map from each colour to its replacement."""
    boxes = [list(colours.items())]
    while len(boxes) < limit:
        def spread(box):
            return max(max(c[ch] for c, _ in box) - min(c[ch] for c, _ in box) for ch in range(3))
        splittable = [b for b in boxes if len(b) > 1]
        if not splittable:
            break
        box = max(splittable, key=lambda b: (spread(b) * sum(w for _, w in b), -boxes.index(b)))
        channel = max(range(3), key=lambda ch: max(c[ch] for c, _ in box) - min(c[ch] for c, _ in box))
        box.sort(key=lambda item: (item[0][channel], item[0]))
        half, seen, cut = sum(w for _, w in box) / 2, 0, 1
        for index, (_, weight) in enumerate(box):
            seen += weight
            if seen >= half:
                cut = max(1, min(len(box) - 1, index + 1))
                break
        boxes.remove(box)
        boxes += [box[:cut], box[cut:]]
    mapping = {}
    for box in boxes:
        weight = sum(w for _, w in box)
        mean = tuple(round(sum(c[ch] * w for c, w in box) / weight) for ch in range(3))
        for colour, _ in box:
            mapping[colour] = mean
    return mapping


def palette_of(images, limit):
    """The palette (list of RGB) used by the images, and the images as indices
    into it (None for transparent), reduced to `limit` colours if needed."""
    counts = Counter(opaque(c) for image in images for row in image for c in row if c is not None)
    mapping = median_cut(counts, limit) if len(counts) > limit else {c: c for c in counts}
    palette = sorted(set(mapping.values()))
    index = {c: palette.index(mapping[c]) for c in mapping}
    indexed = [[[None if c is None else index[opaque(c)] for c in row] for row in image] for image in images]
    return palette, indexed


# ---------------------------------------------------------------------------
# File writers.
# ---------------------------------------------------------------------------

def ico_bytes(entries):
    """An ICO file from (indexed image, palette, bits per pixel) entries; the
    transparent pixels go into the AND mask."""
    header = struct.pack("<HHH", 0, 1, len(entries))
    directory, blobs = b"", b""
    offset = len(header) + 16 * len(entries)
    for image, palette, bits in entries:
        size = len(image)
        colours = 1 << bits
        if len(palette) > colours:
            raise ValueError(f"{len(palette)} colours do not fit {bits} bits")
        info = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, bits, 0, 0, 0, 0, 0, 0)
        table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
        table += b"\0" * (4 * (colours - len(palette)))
        pixels, mask = b"", b""
        for row in reversed(image):
            bitstring = "".join(format(0 if c is None else c, f"0{bits}b") for c in row)
            pixels += _pad32(int(bitstring, 2).to_bytes(len(bitstring) // 8, "big"))
            maskbits = "".join("1" if c is None else "0" for c in row)
            mask += _pad32(int(maskbits, 2).to_bytes((len(maskbits) + 7) // 8, "big"))
        blob = info + table + pixels + mask
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, colours if colours < 256 else 0,
                                 0, 1, bits, len(blob), offset)
        offset += len(blob)
        blobs += blob
    return header + directory + blobs


def _pad32(row):
    return row + b"\0" * (-len(row) % 4)


def lzw_codes(indices, min_code_size):
    """The GIF variant of LZW: the codes, each with its width in bits."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    max_codes = 4096
    codes = []
    table, next_code, width = {}, end + 1, min_code_size + 1
    codes.append((clear, width))
    prefix = indices[0]
    for pixel in indices[1:]:
        key = (prefix, pixel)
        if key in table:
            prefix = table[key]
            continue
        codes.append((prefix, width))
        table[key] = next_code
        next_code += 1
        if next_code > (1 << width) and width < 12:
            width += 1
        if next_code == max_codes:
            codes.append((clear, width))
            table, next_code, width = {}, end + 1, min_code_size + 1
        prefix = pixel
    codes.append((prefix, width))
    codes.append((end, width))
    return codes


def lzw_bytes(indices, min_code_size):
    """The LZW data of one frame, packed least significant bit first into sub-blocks."""
    bits, count, packed = 0, 0, bytearray()
    for code, width in lzw_codes(indices, min_code_size):
        bits |= code << count
        count += width
        while count >= 8:
            packed.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        packed.append(bits & 0xFF)
    blocks = b"".join(bytes([len(packed[i:i + 255])]) + packed[i:i + 255] for i in range(0, len(packed), 255))
    return bytes([min_code_size]) + blocks + b"\0"


def gif_bytes(frames, delays_cs, colours=255):
    """An animated GIF89a that loops for ever, with at most `colours` colours;
    transparent pixels (None) get one more palette entry of their own, and
    every frame replaces the whole picture."""
    size = len(frames[0])
    palette, indexed = palette_of(frames, colours)
    transparent = len(palette)
    bits = max(2, (len(palette)).bit_length())
    table_size = 1 << bits
    table = b"".join(bytes(c) for c in palette) + b"\0" * (3 * (table_size - len(palette)))
    data = b"GIF89a" + struct.pack("<HHBBB", size, size, 0x80 | ((bits - 1) << 4) | (bits - 1), 0, 0) + table
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01" + struct.pack("<H", 0) + b"\0"
    restore_to_background = 2
    for image, delay in zip(indexed, delays_cs):
        data += b"\x21\xF9\x04" + bytes([(restore_to_background << 2) | 1]) + struct.pack("<H", delay)
        data += bytes([transparent, 0])
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, size, size, 0)
        data += lzw_bytes([transparent if c is None else c for row in image for c in row], bits)
    return data + b"\x3B"


def png_bytes(image):
    """An RGBA PNG of an image of (r, g, b, a) or None pixels."""
    height, width = len(image), len(image[0])
    raw = b"".join(b"\0" + b"".join(bytes(c) if c is not None else b"\0\0\0\0" for c in row) for row in image)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def svg_text(layers, grid):
    """An SVG of a drawing whose shapes all have an SVG form."""
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{grid}" height="{grid}" viewBox="0 0 {grid} {grid}">']
    for layer in layers:
        for colour, grow in ((layer.outline, layer.outline_width), (layer.fill, 0.0)):
            if colour is None:
                continue
            hex_colour = "#%02x%02x%02x" % colour
            out.append(f'<g fill="{hex_colour}" stroke="{hex_colour}" stroke-width="0">{layer.shape.svg(grow)}</g>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def rgba(colour):
    return None if colour is None else tuple(colour[:3]) + (255,)


def enlarged(image, zoom):
    """An image zoomed by whole pixels over a checkerboard, to look at."""
    out = []
    for j, row in enumerate(image):
        line = []
        for i, c in enumerate(row):
            for z in range(zoom):
                if c is None or (len(c) == 4 and c[3] == 0):
                    shade = 200 if ((i * zoom + z) // 4 + (j * zoom) // 4) % 2 else 150
                    line.append((shade, shade, 255, 255))
                else:
                    line.append(rgba(c) if len(c) == 3 or c[3] == 255 else tuple(c))
        for _ in range(zoom):
            out.append(line)
    return out


def side_by_side(images, gap=1):
    height = max(len(im) for im in images)
    rows = []
    for j in range(height):
        row = []
        for im in images:
            row += (im[j] if j < len(im) else [None] * len(im[0])) + [(255, 255, 255, 255)] * gap
        rows.append(row)
    return rows


# ---------------------------------------------------------------------------
# The drawings.
# ---------------------------------------------------------------------------

# The sixteen colours of the classic desktop palette; the window icon uses
# only these, so that it reads the same in a 16-colour icon.
BLACK, MAROON, GREEN, OLIVE = (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0)
NAVY, PURPLE, TEAL, SILVER = (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192)
GREY, RED, LIME, YELLOW = (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0)
BLUE, FUCHSIA, AQUA, WHITE = (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)
CLASSIC_PALETTE = [BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER,
                   GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE]

HAND_GRID = 32
HAND_TILT = 20.0   # degrees the hand leans over from upright, wrist towards the top right
FINGER_TIP = (11.5, 23.5)
SMALL_HAND_GRID = 16


def hand_on_key(small=False, tilt=HAND_TILT, tip=FINGER_TIP):
    """A white cartoon glove with a red cuff, pressing a grey key with its
    index finger, on a grid of HAND_GRID units.  The small form leaves out
    the details that only the large sizes can show."""
    line = 1.0

    def hand(shape):
        return Placed(shape, tilt, *tip)

    layers = [
        # The key: its dark sides, then the lighter top that the finger presses.
        Layer(Box(13.0, 25.5, 11.5, 5.5, 2.0), GREY, BLACK, line),
        Layer(Polygon((4.5, 21.0), (21.5, 21.0), (20.0, 27.0), (6.0, 27.0)), SILVER),
        # The hand is drawn upright with the finger tip at (0, 0), then leant over.
        Layer(hand(Polygon((-2.0, -15.5), (11.0, -15.5), (11.8, -21.0), (-2.8, -21.0))), RED, BLACK, line),
        Layer(hand(Box(4.5, -11.5, 6.5, 5.0, 4.0)), WHITE, BLACK, line),
        Layer(hand(Circle(5.0, -7.2, 2.0)), WHITE, BLACK, line),
        Layer(hand(Circle(8.6, -8.0, 1.9)), WHITE, BLACK, line),
        Layer(hand(Capsule(0.0, -1.0, 0.0, -11.5, 2.1)), WHITE, BLACK, line),
    ]
    if not small:
        layers += [
            Layer(hand(Capsule(-2.0, -18.0, 11.0, -18.0, 0.6)), MAROON),
            Layer(hand(Capsule(4.5, -15.0, 4.5, -12.0, 0.45)), SILVER),
            Layer(hand(Capsule(7.5, -15.0, 7.5, -12.0, 0.45)), SILVER),
            Layer(Capsule(6.0, 22.0, 20.0, 22.0, 0.5), WHITE),
        ]
    return layers


def _cell_box(x0, y0, x1, y1, r=0.0):
    """A box covering the grid cells from (x0, y0) up to, not including, (x1, y1)."""
    return Box((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, r)


def hand_on_key_16():
    """The window icon laid out for 16 pixels: the same glove, cuff and key,
    upright, with every line on whole pixels (paint it one sample a pixel)."""
    line = 1.0
    return [
        Layer(_cell_box(1, 11, 15, 15, 1.0), GREY, BLACK, line),
        Layer(_cell_box(2, 11, 14, 13), SILVER),
        Layer(_cell_box(7, 0, 14, 3), RED, BLACK, line),
        Layer(_cell_box(6, 4, 14, 10, 1.0), WHITE, BLACK, line),
        Layer(_cell_box(8, 7, 9, 10), BLACK),
        Layer(_cell_box(11, 7, 12, 10), BLACK),
        Layer(_cell_box(3, 2, 5, 12, 1.0), WHITE, BLACK, line),
    ]


FLOWER_GRID = 32
PETAL, PETAL_LIGHT, PETAL_DEEP = (236, 84, 138), (250, 160, 196), (196, 38, 96)
PETAL_LINE = (120, 16, 56)
LEAF, LEAF_LIGHT, LEAF_LINE = (64, 160, 56), (120, 200, 88), (24, 88, 32)


def _leaf(x, y, angle, length, width):
    """A pointed leaf, the overlap of two circles, centred on (x, y)."""
    half_l, half_w = length / 2, width / 2
    radius = (half_l * half_l + half_w * half_w) / (2 * half_w)
    return Placed(Intersection(Circle(0.0, half_w - radius, radius), Circle(0.0, radius - half_w, radius)),
                  angle, x, y)


def flower():
    """The little red flower: a pink rose on a green stem with two leaves."""
    line = 0.9
    head_x, head_y = 16.0, 9.5
    petals = [Circle(head_x + 5.0 * math.cos(math.radians(a)), head_y + 4.4 * math.sin(math.radians(a)), 3.5)
              for a in range(0, 360, 60)]
    return [
        # Stem and leaves.
        Layer(Arc(1.0, 23.5, 15.0, 325.0, 35.0, 1.1), LEAF, LEAF_LINE, line),
        Layer(_leaf(9.5, 25.0, 25.0, 11.0, 5.0), LEAF, LEAF_LINE, line),
        Layer(Capsule(5.5, 23.2, 13.0, 26.8, 0.35), LEAF_LINE),
        Layer(_leaf(22.0, 22.0, -35.0, 10.0, 4.6), LEAF, LEAF_LINE, line),
        Layer(Capsule(18.5, 24.0, 25.8, 19.7, 0.35), LEAF_LINE),
        # Green cup under the head.
        Layer(Polygon((10.5, 13.5), (21.5, 13.5), (16.0, 19.0)), LEAF, LEAF_LINE, line),
        # The head: outer petals, the cup of the bloom, the rolled-up heart.
        Layer(Union(*petals), PETAL, PETAL_LINE, line),
        Layer(Ellipse(head_x, head_y - 0.5, 5.5, 4.5), PETAL_LIGHT, PETAL_LINE, line * 0.7),
        Layer(Ellipse(head_x + 0.3, head_y - 0.8, 3.4, 2.8), PETAL_DEEP),
        Layer(Arc(head_x + 0.3, head_y - 0.8, 2.0, 300.0, 200.0, 0.55), PETAL_LINE),
        Layer(Arc(head_x + 0.3, head_y + 1.2, 5.0, 200.0, 340.0, 0.45), PETAL_LINE),
        Layer(Circle(head_x - 3.0, head_y - 4.0, 1.0), (255, 214, 230)),
    ]


MARK_GRID = 19
FACE_LINE, FACE_SHADE, FACE = (72, 40, 0), (232, 160, 0), (255, 216, 0)
FACE_LIGHT, SHINE = (255, 240, 120), (255, 255, 255)
FEATURE = (48, 24, 0)


def _face(cx, cy, r):
    """A round yellow face lit from the top left."""
    return [
        Layer(Circle(cx, cy, r), FACE_SHADE, FACE_LINE, 1.0),
        Layer(Circle(cx - 0.7, cy - 0.7, r - 1.0), FACE),
        Layer(Ellipse(cx - 2.8, cy - 3.6, 1.6, 0.9, -35.0), FACE_LIGHT),
    ]


def correct_frames():
    """A smiley giving a thumbs-up: eyes open, then a wink with the thumb raised higher."""
    frames = []
    for wink in (False, True):
        lift = 1.0 if wink else 0.0
        right_eye = (Layer(Arc(10.3, 7.6, 1.4, 195.0, 345.0, 0.5), FEATURE) if wink
                     else Layer(Ellipse(10.3, 6.3, 0.8, 1.5), FEATURE))
        layers = _face(8.0, 8.0, 7.0) + [
            Layer(Ellipse(5.5, 6.3, 0.8, 1.5), FEATURE),
            right_eye,
            Layer(Arc(7.8, 7.6, 4.3, 25.0, 155.0, 0.55), FEATURE),
            # The fist, fingers curled towards the face, the thumb up.
            Layer(Capsule(15.6, 12.0 - lift, 15.6, 7.2 - lift, 1.2), FACE_LIGHT, FACE_LINE, 1.0),
            Layer(Box(14.8, 15.2 - lift, 3.0, 2.7, 1.2), FACE, FACE_LINE, 1.0),
            Layer(Capsule(12.6, 14.3 - lift, 15.0, 14.3 - lift, 0.4), FACE_LINE),
            Layer(Capsule(12.6, 16.3 - lift, 15.0, 16.3 - lift, 0.4), FACE_LINE),
        ]
        frames.append(layers)
    return frames


CORRECT_DELAYS_CS = (60, 40)


def wrong_frames():
    """A smiley holding up an open hand in front of it, waving it from side to side."""
    frames = []
    for tilt, blink in ((-10.0, False), (0.0, False), (10.0, False), (0.0, True)):
        def hand(shape):
            return Placed(shape, tilt, 13.8, 18.5)
        eyes = ([Layer(Capsule(3.9, 6.3, 5.7, 6.3, 0.45), FEATURE), Layer(Capsule(8.5, 6.3, 10.3, 6.3, 0.45), FEATURE)]
                if blink else
                [Layer(Ellipse(4.8, 6.0, 0.8, 1.4), FEATURE), Layer(Ellipse(9.4, 6.0, 0.8, 1.4), FEATURE)])
        layers = _face(7.5, 7.5, 7.0) + eyes + [
            Layer(Arc(6.5, 13.0, 2.6, 215.0, 325.0, 0.5), FEATURE),
            # The palm faces the viewer, fingers spread, thumb out to the left.
            Layer(hand(Capsule(-2.6, -4.2, -4.4, -6.2, 0.85)), FACE, FACE_LINE, 1.0),
            Layer(hand(Capsule(-1.4, -6.0, -2.0, -9.8, 0.85)), FACE, FACE_LINE, 1.0),
            Layer(hand(Capsule(0.4, -6.0, 0.4, -10.6, 0.85)), FACE, FACE_LINE, 1.0),
            Layer(hand(Capsule(2.2, -6.0, 2.7, -10.0, 0.85)), FACE, FACE_LINE, 1.0),
            Layer(hand(Capsule(3.6, -5.2, 4.6, -8.4, 0.8)), FACE, FACE_LINE, 1.0),
            Layer(hand(Box(0.8, -3.2, 3.2, 3.2, 1.6)), FACE, FACE_LINE, 1.0),
            Layer(hand(Ellipse(0.9, -3.0, 1.3, 1.0)), FACE_LIGHT),
        ]
        frames.append(layers)
    return frames


WRONG_DELAYS_CS = (25, 25, 25, 25)


# ---------------------------------------------------------------------------
# Writing the files.
# ---------------------------------------------------------------------------

MARK_COLOURS = 63          # with the transparent entry, a 64-colour table
MARK_SAMPLES = 6           # samples across a pixel of the judgement marks
CRISP_ICON_SIZES = (16, 32)


def window_icon_images():
    """The window icon at 32 and 16 pixels, crisp, in the classic colours."""
    return {32: crisp_pixels(hand_on_key(), HAND_GRID, 32),
            16: crisp_pixels(hand_on_key_16(), SMALL_HAND_GRID, 16, samples_per_pixel=1)}


def desktop_icon(size, crisp):
    if size in crisp:
        return [[rgba(c) for c in row] for row in crisp[size]]
    return smooth_pixels(hand_on_key(), HAND_GRID, size, samples_per_pixel=max(2, 512 // size))


def classic_indices(image):
    return [[None if c is None else CLASSIC_PALETTE.index(c) for c in row] for row in image]


def main():
    parser = argparse.ArgumentParser(description="Draw the trainer's pictures.")
    parser.add_argument("--preview", type=Path, help="also write enlarged PNG views into this folder")
    args = parser.parse_args()

    crisp = window_icon_images()
    rose = smooth_pixels(flower(), FLOWER_GRID, 32, samples_per_pixel=6, binary_alpha=True)
    rose_palette, (rose_indices,) = palette_of([rose], 256)
    correct = [smooth_pixels(f, MARK_GRID, MARK_GRID, MARK_SAMPLES, binary_alpha=True) for f in correct_frames()]
    wrong = [smooth_pixels(f, MARK_GRID, MARK_GRID, MARK_SAMPLES, binary_alpha=True) for f in wrong_frames()]

    outputs = {
        PICTURE_DIR / "hand-on-key.ico": ico_bytes([(classic_indices(crisp[32]), CLASSIC_PALETTE, 4),
                                                    (classic_indices(crisp[16]), CLASSIC_PALETTE, 4)]),
        PICTURE_DIR / "flower.ico": ico_bytes([(rose_indices, rose_palette, 8)]),
        PICTURE_DIR / "correct.gif": gif_bytes(correct, CORRECT_DELAYS_CS, MARK_COLOURS),
        PICTURE_DIR / "wrong.gif": gif_bytes(wrong, WRONG_DELAYS_CS, MARK_COLOURS),
        ICON_THEME_DIR / "scalable" / "apps" / f"{APP_ICON_NAME}.svg": svg_text(hand_on_key(), HAND_GRID).encode(),
    }
    for size in DESKTOP_ICON_SIZES:
        outputs[ICON_THEME_DIR / f"{size}x{size}" / "apps" / f"{APP_ICON_NAME}.png"] = \
            png_bytes(desktop_icon(size, crisp))
    for path, data in outputs.items():
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
        print(f"{path.relative_to(SOURCE_DIR)}: {len(data)} bytes")

    if args.preview:
        args.preview.mkdir(parents=True, exist_ok=True)
        views = {
            "hand-on-key": side_by_side([enlarged(crisp[32], PREVIEW_ZOOM), enlarged(crisp[16], 2 * PREVIEW_ZOOM)]),
            "flower": enlarged(rose, PREVIEW_ZOOM),
            "correct": side_by_side([enlarged(f, PREVIEW_ZOOM) for f in correct]),
            "wrong": side_by_side([enlarged(f, PREVIEW_ZOOM) for f in wrong]),
            "desktop-256": desktop_icon(256, crisp),
        }
        for name, image in views.items():
            (args.preview / f"{name}.png").write_bytes(png_bytes(image))


if __name__ == "__main__":
    main()
