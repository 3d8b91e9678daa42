#!/usr/bin/env python3
"""The archiver's images, written by the build.

    make_art.py tree <xpm dir> <out dir>
        The seven 16x16 tree icons of the media tree as PNG files: the cash
        register (calculator.png) and the volumes, a book when closed and a
        clear folder when open, each plain (loaded), with a minus badge (not
        loaded) or with an exclamation badge (partly loaded). Drawn in the
        XPM files beside this script.

    make_art.py builtin <out .cpp>
        The images compiled into the program, as a C++ source of PNG bytes
        (see archiver/gui/resources.h): the window icons "frameicon" (16x16)
        and "aaaaaaaaa" (32x32) and the about box's "logo" (87x81), drawn
        here from a few shapes.

Output is byte-for-byte the same for the same input (no time stamps).
"""
import re
import struct
import sys
import zlib
from pathlib import Path

# --- PNG ---------------------------------------------------------------------


def png_bytes(width, height, rgba):
    """rgba: rows of (r, g, b, a) tuples, 8 bits each."""
    raw = bytearray()
    for row in rgba:
        raw.append(0)  # filter: none
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


# --- XPM ---------------------------------------------------------------------


def read_xpm(path):
    """Pixels of an XPM with one character per pixel and colours given as
    "c #RRGGBB" or "c None" (transparent)."""
    strings = re.findall(r'"([^"]*)"', path.read_text())
    width, height, ncolours, cpp = (int(v) for v in strings[0].split())
    if cpp != 1:
        raise ValueError(f"{path}: one character per pixel expected")
    palette = {}
    for entry in strings[1:1 + ncolours]:
        key, colour = entry[0], entry[1:].split()
        if colour[0] != "c":
            raise ValueError(f"{path}: colour entry {entry!r}")
        if colour[1].lower() == "none":
            palette[key] = (0, 0, 0, 0)
        else:
            value = colour[1].lstrip("#")
            palette[key] = (int(value[0:2], 16), int(value[2:4], 16), int(value[4:6], 16), 255)
    rows = strings[1 + ncolours:1 + ncolours + height]
    if len(rows) != height or any(len(r) != width for r in rows):
        raise ValueError(f"{path}: rows do not match {width}x{height}")
    return [[palette[ch] for ch in row] for row in rows]


def overlay(base, badge):
    """The badge's opaque pixels over the base."""
    return [[b if b[3] else a for a, b in zip(row_a, row_b)] for row_a, row_b in zip(base, badge)]


TREE_ICONS = {
    "calculator.png": ("calculator", None),
    "book__minus.png": ("book", "badge_minus"),
    "book.png": ("book", None),
    "book__exclamation.png": ("book", "badge_exclamation"),
    "clear_folder__minus.png": ("clear_folder", "badge_minus"),
    "clear_folder.png": ("clear_folder", None),
    "clear_folder__exclamation.png": ("clear_folder", "badge_exclamation"),
}


def write_tree_icons(src, out):
    out.mkdir(parents=True, exist_ok=True)
    for name, (base, badge) in TREE_ICONS.items():
        pixels = read_xpm(src / f"{base}.xpm")
        if badge:
            pixels = overlay(pixels, read_xpm(src / f"{badge}.xpm"))
        data = png_bytes(16, 16, pixels)
        target = out / name
        if not target.exists() or target.read_bytes() != data:
            target.write_bytes(data)


# --- Drawn images ------------------------------------------------------------
# A design in a 64 x 64 square: a blue medium card, on it a white receipt
# with grey print lines, and a green seal with a white tick (the medium's
# copy verified and archived). Each image draws it scaled into its own size,
# four by four samples per pixel.

SAMPLES = 4


def hexcolour(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def rounded_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


def circle(cx, cy, radius):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def polyline(points, width):
    half = width / 2.0

    def near(x, y):
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
            if (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= half * half:
                return True
        return False
    return near


def card_colour(x, y):
    # Top to bottom from a lighter to a darker blue.
    top, bottom = hexcolour("#3A7BC8"), hexcolour("#1B477F")
    t = min(max((y - 6) / 52.0, 0.0), 1.0)
    return tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))


DESIGN = [
    # (shape, colour: (r, g, b) or a function of the design point)
    (rounded_rect(4, 6, 60, 58, 7), hexcolour("#12325C")),
    (rounded_rect(5.5, 7.5, 58.5, 56.5, 6), card_colour),
    (rounded_rect(17, 12, 45, 53, 1.5), hexcolour("#D9DEE6")),  # receipt shadow
    (rounded_rect(16, 11, 44, 52, 1.5), hexcolour("#FFFFFF")),
    (rounded_rect(20, 16, 40, 18.5, 1), hexcolour("#8A93A0")),
    (rounded_rect(20, 22, 36, 24.5, 1), hexcolour("#A9B0BA")),
    (rounded_rect(20, 28, 38, 30.5, 1), hexcolour("#A9B0BA")),
    (rounded_rect(20, 34, 33, 36.5, 1), hexcolour("#A9B0BA")),
    (circle(44, 45, 11.5), hexcolour("#1E6B2A")),
    (circle(44, 45, 10), hexcolour("#35A047")),
    (polyline([(38.5, 45.5), (42.5, 49.5), (49.5, 40.5)], 3.2), hexcolour("#FFFFFF")),
]


def draw(width, height):
    scale = min(width, height) / 64.0
    offset_x = (width - 64.0 * scale) / 2.0
    offset_y = (height - 64.0 * scale) / 2.0
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES - offset_x) / scale
                    y = (py + (sy + 0.5) / SAMPLES - offset_y) / scale
                    colour = None
                    for shape, fill in DESIGN:
                        if shape(x, y):
                            colour = fill(x, y) if callable(fill) else fill
                    if colour is not None:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1.0
            n = SAMPLES * SAMPLES
            if acc[3] == 0:
                row.append((0, 0, 0, 0))
            else:
                # Colour averaged over the covered samples, alpha by coverage.
                row.append((round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]),
                            round(255 * acc[3] / n)))
        rows.append(row)
    return rows


BUILTIN = [("frameicon", 16, 16), ("aaaaaaaaa", 32, 32), ("logo", 87, 81)]


def write_builtin(out):
    lines = [
        "// Written by art/make_art.py: the images compiled into the archiver, as",
        "// PNG bytes by name (see resources.h).",
        '#include "resources.h"',
        "",
        "namespace {",
    ]
    table = []
    for index, (name, width, height) in enumerate(BUILTIN):
        data = png_bytes(width, height, draw(width, height))
        lines.append(f"// {name}: {width}x{height}")
        lines.append(f"const unsigned char kImage{index}[] = {{")
        for start in range(0, len(data), 16):
            lines.append("    " + ", ".join(f"0x{b:02x}" for b in data[start:start + 16]) + ",")
        lines.append("};")
        table.append(f'    {{"{name}", kImage{index}, sizeof(kImage{index})}},')
    lines += ["}  // namespace", "", "const BuiltinImage kBuiltinImages[] = {"] + table + [
        "};",
        "const size_t kBuiltinImageCount = sizeof(kBuiltinImages) / sizeof(kBuiltinImages[0]);",
        "",
    ]
    text = "\n".join(lines)
    if not out.exists() or out.read_text() != text:
        out.parent.mkdir(parents=True, exist_ok=True)
        out.write_text(text)


def main(argv):
    if len(argv) == 4 and argv[1] == "tree":
        write_tree_icons(Path(argv[2]), Path(argv[3]))
    elif len(argv) == 3 and argv[1] == "builtin":
        write_builtin(Path(argv[2]))
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
