#!/usr/bin/env python3
"""Regenerates the small images under tests/fixtures/images/.

PNGs are written here with zlib; the JPEGs go through cjpeg (Debian: libjpeg-turbo-progs) from PPM/PGM
pixels made here, so running it twice gives the same bytes.
"""
import os
import struct
import subprocess
import sys

import png_encoding

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "images")


def png(name, width, height, depth, colour_type, rows, extra=b""):
    """rows: the packed bytes of each row, without the filter byte."""
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(png_encoding.encode(width, height, depth, colour_type, rows, extra))


def jpeg(name, magic, width, height, pixel, options=()):
    netpbm = magic + b"\n%d %d\n255\n" % (width, height) + bytes(pixel) * (width * height)
    jpg = subprocess.run(["cjpeg", "-quality", "100", "-optimize", *options], input=netpbm, check=True,
                         capture_output=True).stdout
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(jpg)


def main():
    os.makedirs(OUT, exist_ok=True)
    # Colour type 6: opaque, half, clear and quarter alpha.
    png("rgba.png", 2, 2, 8, 6, [bytes([255, 0, 0, 255, 0, 255, 0, 128]), bytes([0, 0, 255, 0, 200, 100, 50, 64])])
    png("rgb.png", 2, 1, 8, 2, [bytes([10, 20, 30, 250, 128, 0])])
    png("grey.png", 2, 1, 8, 0, [bytes([0, 200])])
    png("grey1.png", 3, 1, 1, 0, [bytes([0b10100000])])
    png("grey_alpha.png", 1, 1, 8, 4, [bytes([200, 128])])
    png("rgba16.png", 1, 2, 16, 6,
        [struct.pack(">4H", 0xFFFF, 0x8000, 0x0000, 0xFFFF), struct.pack(">4H", 0xFFFF, 0xFFFF, 0xFFFF, 0x8080)])
    palette = png_encoding.chunk(b"PLTE", bytes([255, 0, 0, 0, 0, 255, 0, 255, 0]))
    png("palette_alpha.png", 2, 1, 8, 3, [bytes([0, 1])], palette + png_encoding.chunk(b"tRNS", bytes([255, 128])))
    png("palette4.png", 3, 1, 4, 3, [bytes([0x01, 0x20])], palette)
    # Headers claiming what no buffer should be sized from: past the 16-bit side, and past the pixel bound.
    png("huge.png", 100000, 100000, 8, 6, [bytes(8)])
    png("too_many_pixels.png", 60000, 60000, 8, 6, [bytes(8)])

    jpeg("rgb.jpg", b"P6", 16, 16, [200, 100, 50])
    jpeg("grey.jpg", b"P5", 8, 8, [128])
    # Ten scans, as encoders write progressive files.
    jpeg("progressive.jpg", b"P6", 16, 16, [30, 160, 90], ["-progressive"])


if __name__ == "__main__":
    sys.exit(main())
