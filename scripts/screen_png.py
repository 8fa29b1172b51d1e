#!/usr/bin/env python3
"""Renders a coloured terminal capture (tmux capture-pane -p -e -N) as a PNG.

Usage: screen_png.py CAPTURE FONT.psf[.gz] OUT.png [--cursor COL,ROW] [--size COLSxROWS]

The cells are drawn with the glyphs of a Linux console font (PSF1 or PSF2
with a Unicode table) in the VGA text palette, 9 pixels wide as on a VGA
text screen: the line-drawing glyphs repeat their 8th column in the 9th so
that boxes join up. Only the Python standard library is used.
"""
import argparse
import gzip
import re
import struct
import sys
import zlib

# The VGA text palette, in ANSI order (black, red, green, yellow/brown, blue,
# magenta, cyan, white, then the bright forms).
PALETTE = [
    (0x00, 0x00, 0x00), (0xAA, 0x00, 0x00), (0x00, 0xAA, 0x00), (0xAA, 0x55, 0x00),
    (0x00, 0x00, 0xAA), (0xAA, 0x00, 0xAA), (0x00, 0xAA, 0xAA), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0xFF, 0x55, 0x55), (0x55, 0xFF, 0x55), (0xFF, 0xFF, 0x55),
    (0x55, 0x55, 0xFF), (0xFF, 0x55, 0xFF), (0x55, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
DEFAULT_FG, DEFAULT_BG = 7, 0
CELL_WIDTH = 9


class Font:
    def __init__(self, path):
        data = open(path, "rb").read()
        if data[:2] == b"\x1f\x8b":
            data = gzip.decompress(data)
        self.map = {}
        if data[:2] == b"\x36\x04":
            self._psf1(data)
        elif data[:4] == b"\x72\xb5\x4a\x86":
            self._psf2(data)
        else:
            sys.exit(f"{path}: not a PSF font")
        if self.width > 8:
            sys.exit(f"{path}: glyphs wider than 8 pixels are not supported")

    def _psf1(self, data):
        mode, size = data[2], data[3]
        count = 512 if mode & 1 else 256
        self.width, self.height = 8, size
        self.glyphs = [data[4 + i * size:4 + (i + 1) * size] for i in range(count)]
        if mode & 6:
            pos, glyph = 4 + count * size, 0
            while pos + 1 < len(data) and glyph < count:
                (code,) = struct.unpack_from("<H", data, pos)
                pos += 2
                if code == 0xFFFF:
                    glyph += 1
                elif code == 0xFFFE:  # sequences follow; only single codes are used
                    while pos + 1 < len(data) and struct.unpack_from("<H", data, pos)[0] != 0xFFFF:
                        pos += 2
                else:
                    self.map.setdefault(chr(code), glyph)
        else:
            self.map = {chr(i): i for i in range(count)}

    def _psf2(self, data):
        _, header, flags, count, size, height, width = struct.unpack_from("<7I", data, 4)
        self.width, self.height = width, height
        self.glyphs = [data[header + i * size:header + (i + 1) * size] for i in range(count)]
        if flags & 1:
            table = data[header + count * size:]
            for glyph, entry in enumerate(table.split(b"\xff")[:count]):
                for text in entry.split(b"\xfe")[:1]:
                    for ch in text.decode("utf-8", "replace"):
                        self.map.setdefault(ch, glyph)
        else:
            self.map = {chr(i): i for i in range(count)}

    def rows(self, ch):
        glyph = self.map.get(ch, self.map.get("?", 0))
        return self.glyphs[glyph]


SGR = re.compile(r"\x1b\[([0-9;:]*)m")
OTHER_ESCAPE = re.compile(r"\x1b(?:\[[0-9;:?]*[A-Za-ln-z]|[()][0-9A-Za-z]|[=>])")


class Style:
    def __init__(self):
        self.reset()

    def reset(self):
        self.fg, self.bg = None, None
        self.bold = self.reverse = False

    def apply(self, params):
        codes = [int(p) if p else 0 for p in re.split("[;:]", params)] if params else [0]
        i = 0
        while i < len(codes):
            c = codes[i]
            if c == 0:
                self.reset()
            elif c == 1:
                self.bold = True
            elif c == 22:
                self.bold = False
            elif c == 7:
                self.reverse = True
            elif c == 27:
                self.reverse = False
            elif 30 <= c <= 37:
                self.fg = c - 30
            elif 90 <= c <= 97:
                self.fg = c - 90 + 8
            elif c == 39:
                self.fg = None
            elif 40 <= c <= 47:
                self.bg = c - 40
            elif 100 <= c <= 107:
                self.bg = c - 100 + 8
            elif c == 49:
                self.bg = None
            elif c in (38, 48) and i + 1 < len(codes):
                colour = None
                if codes[i + 1] == 5 and i + 2 < len(codes):
                    colour, i = nearest_palette_256(codes[i + 2]), i + 2
                elif codes[i + 1] == 2 and i + 4 < len(codes):
                    colour, i = nearest_palette(codes[i + 2:i + 5]), i + 4
                if c == 38:
                    self.fg = colour
                else:
                    self.bg = colour
            i += 1

    def colours(self):
        fg = DEFAULT_FG if self.fg is None else self.fg
        bg = DEFAULT_BG if self.bg is None else self.bg
        if self.bold and fg < 8:
            fg += 8
        if self.reverse:
            fg, bg = bg, fg
        return fg, bg


def nearest_palette(rgb):
    return min(range(16), key=lambda i: sum((a - b) ** 2 for a, b in zip(PALETTE[i], rgb)))


def nearest_palette_256(n):
    if n < 16:
        return n
    if n < 232:
        n -= 16
        levels = [0, 95, 135, 175, 215, 255]
        return nearest_palette((levels[n // 36], levels[n // 6 % 6], levels[n % 6]))
    grey = 8 + (n - 232) * 10
    return nearest_palette((grey, grey, grey))


def parse(text, columns, rows):
    """The screen as rows of (character, fg, bg) cells."""
    style = Style()
    screen = []
    for line in text.split("\n")[:rows]:
        cells = []
        pos = 0
        while pos < len(line) and len(cells) < columns:
            m = SGR.match(line, pos)
            if m:
                style.apply(m.group(1))
                pos = m.end()
                continue
            m = OTHER_ESCAPE.match(line, pos)
            if m:
                pos = m.end()
                continue
            ch = line[pos]
            pos += 1
            if ch < " ":
                continue
            cells.append((ch,) + style.colours())
        # Blanks that the capture left off carry the colours in force.
        fg, bg = style.colours()
        cells += [(" ", fg, bg)] * (columns - len(cells))
        screen.append(cells)
    blank = [(" ",) + style.colours()] * columns
    screen += [list(blank) for _ in range(rows - len(screen))]
    return screen


def is_line_graphic(ch):
    # As on the VGA, box drawing and block characters reach into the 9th
    # column; the shades do not.
    return "\u2500" <= ch <= "\u259f" and ch not in "\u2591\u2592\u2593"


def render(screen, font, cursor):
    height = font.height
    width = CELL_WIDTH
    pixel_rows = []
    for r, cells in enumerate(screen):
        for y in range(height):
            row = bytearray()
            for c, (ch, fg, bg) in enumerate(cells):
                bits = font.rows(ch)[y] if ch != " " else 0
                if cursor == (c, r) and y >= height - 2:
                    bits = 0xFF
                for x in range(8):
                    row.append(fg if bits & (0x80 >> x) else bg)
                row.append(fg if (bits & 1) and is_line_graphic(ch) else bg)
            pixel_rows.append(bytes(row))
    return len(screen[0]) * width, len(screen) * height, pixel_rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\x00" + row for row in rows)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(c) for c in PALETTE))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("capture")
    parser.add_argument("font")
    parser.add_argument("output")
    parser.add_argument("--cursor", help="COL,ROW of a cursor to draw, counted from 0")
    parser.add_argument("--size", default="80x25", help="COLSxROWS (default 80x25)")
    args = parser.parse_args()
    columns, rows = (int(n) for n in args.size.split("x"))
    cursor = tuple(int(n) for n in args.cursor.split(",")) if args.cursor else None
    with open(args.capture, encoding="utf-8", errors="replace") as f:
        screen = parse(f.read(), columns, rows)
    width, height, pixels = render(screen, Font(args.font), cursor)
    write_png(args.output, width, height, pixels)


if __name__ == "__main__":
    main()
