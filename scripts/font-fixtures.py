#!/usr/bin/env python3
"""Regenerates the bitmap fonts under tests/fixtures/fonts/.

glyphs.png (64 x 32) holds solid glyphs: A red at (0, 0), B green at (10, 0) and V blue at (20, 0), each
10 x 16, and the ideograph U+4E2D white at (30, 0), 16 x 16. test.fnt describes them with a line height of
20, a space 14 pixels wide and the kerning pair A V of -2; crlf.fnt is the same with carriage returns.
sub/big.fnt has a line height of 30 and its own image beside it (an A of 20 x 24, yellow). The rest are
broken on purpose: no page, a page outside the font's folder, a page that does not exist, and lines with
missing, malformed or out-of-range values.
"""
import os

import png_encoding

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "fonts")

RED = (255, 0, 0, 255)
GREEN = (0, 255, 0, 255)
BLUE = (0, 0, 255, 255)
WHITE = (255, 255, 255, 255)
YELLOW = (255, 255, 0, 255)
CLEAR = (0, 0, 0, 0)


def write(name, data):
    path = os.path.join(OUT, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def write_png(name, width, height, boxes):
    """boxes: (x, y, w, h, colour) with y from the top; the rest is transparent."""
    pixels = [[CLEAR] * width for _ in range(height)]
    for x0, y0, w, h, colour in boxes:
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                pixels[y][x] = colour
    rows = [bytes(c for p in row for c in p) for row in pixels]
    write(name, png_encoding.encode(width, height, 8, 6, rows))


def char(cid, x, y, w, h, xoffset, yoffset, xadvance):
    return ("char id=%-5d x=%-4d y=%-4d width=%-4d height=%-4d xoffset=%-4d yoffset=%-4d xadvance=%-4d"
            "page=0  chnl=15" % (cid, x, y, w, h, xoffset, yoffset, xadvance))


def font(line_height, page, chars, kernings=(), info_padding="1,2,3,4"):
    lines = [
        'info face="Test" size=20 bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
        "padding=%s spacing=1,1" % info_padding,
        "common lineHeight=%d base=16 scaleW=64 scaleH=32 pages=1 packed=0" % line_height,
    ]
    if page is not None:
        lines.append('page id=0 file="%s"' % page)
    lines.append("chars count=%d" % len(chars))
    lines += chars
    if kernings:
        lines.append("kernings count=%d" % len(kernings))
        lines += ["kerning first=%d  second=%d  amount=%d" % k for k in kernings]
    return "\n".join(lines) + "\n"


TEST_CHARS = [
    char(32, 0, 0, 0, 0, 0, 0, 14),
    char(65, 0, 0, 10, 16, 1, 2, 12),
    char(66, 10, 0, 10, 16, 1, 2, 12),
    char(86, 20, 0, 10, 16, 0, 2, 11),
    char(0x4E2D, 30, 0, 16, 16, 0, 2, 18),
]


def main():
    write_png("glyphs.png", 64, 32,
              [(0, 0, 10, 16, RED), (10, 0, 10, 16, GREEN), (20, 0, 10, 16, BLUE), (30, 0, 16, 16, WHITE)])
    test = font(20, "glyphs.png", TEST_CHARS, [(65, 86, -2)])
    write("test.fnt", test.encode())
    write("crlf.fnt", test.replace("\n", "\r\n").encode())

    write_png("sub/big.png", 32, 32, [(0, 0, 20, 24, YELLOW)])
    write("sub/big.fnt", font(30, "big.png", [char(65, 0, 0, 20, 24, 0, 3, 22)]).encode())

    write("nopage.fnt", font(20, None, TEST_CHARS).encode())
    write("escape.fnt", font(20, "../secret.png", TEST_CHARS).encode())
    write("absolute.fnt", font(20, "/etc/hostname", TEST_CHARS).encode())
    write("noimage.fnt", font(20, "absent.png", TEST_CHARS).encode())
    broken = "\n".join([
        "info face padding=7",
        "common lineHeight=abc",
        'page id=0 file="glyphs.png"',
        "char id=65",
        "char id=66 x=nan y=inf width=1e40 height=-5 xoffset=99999 yoffset=-99999 xadvance=+12",
        "char id=70000 x=0 y=0 width=1 height=1 xadvance=1",
        "char id=-3 x=0 y=0 width=1 height=1 xadvance=1",
        "kerning first=65 second=66",
        "kerning first=999999 second=65 amount=5",
        'page id=1 file="unterminated',
        "char",
        "kerning first=",
    ]).encode() + b"\n\x00\xff\xfe garbage\n"
    write("broken.fnt", broken)


if __name__ == "__main__":
    main()
