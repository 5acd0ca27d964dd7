#!/usr/bin/env python3
"""Draws the placeholder pictures of the sample resource pack under res/.

The game comes with no art, so it runs on placeholders: flat colours, lines and diamond
outlines, drawn with integer arithmetic only. Running it again gives the same bytes. Each picture is
listed in PICTURES with the folder it lives in (the folders the game's search paths name).

    scripts/sample-pictures.py    rewrites every picture under res/

Standard library only (with png_encoding beside it).
"""
import os

import png_encoding

RES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res")

LACQUER = (120, 28, 24)
GOLD = (206, 164, 64)
INDIGO = (28, 36, 72)
NIGHT = (18, 22, 46)
MIST = (64, 78, 128)


class Canvas:
    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.pixels = [[colour] * width for _ in range(height)]

    def rect(self, x, y, w, h, colour):
        for row in range(max(y, 0), min(y + h, self.height)):
            for col in range(max(x, 0), min(x + w, self.width)):
                self.pixels[row][col] = colour

    def diamond(self, cx, cy, radius, thickness, colour):
        """The outline of a square turned by 45 degrees: |dx| + |dy| within thickness of radius."""
        for row in range(max(cy - radius, 0), min(cy + radius + 1, self.height)):
            for col in range(max(cx - radius, 0), min(cx + radius + 1, self.width)):
                distance = abs(col - cx) + abs(row - cy)
                if radius - thickness < distance <= radius:
                    self.pixels[row][col] = colour

    def transposed(self):
        turned = Canvas(self.height, self.width, None)
        turned.pixels = [[self.pixels[row][col] for row in range(self.height)] for col in range(self.width)]
        return turned

    def png(self):
        rows = [bytes(c for p in row for c in p) for row in self.pixels]
        return png_encoding.encode(self.width, self.height, 8, 2, rows)  # RGB, opaque


def border(length):
    """A lacquered band 240 pixels across with gold rules along both long edges and diamonds every 160
    pixels along its middle: the same seen from either side, since one image dresses both bars. The
    band between the rules and the diamonds' tips stays plain."""
    band = Canvas(length, 240, LACQUER)
    for y in (8, 228):
        band.rect(0, y, length, 4, GOLD)
    for x in range(80, length, 160):
        band.diamond(x, 120, 60, 5, GOLD)
    return band


def start_screen():
    """The start screen's background: a night sky over layered hills, framed in gold; the middle of the
    picture stays plain."""
    picture = Canvas(960, 640, INDIGO)
    for col in range(960):
        # Two ridges, as triangle waves of different periods.
        far = 130 + abs((col % 320) - 160) // 3
        near = 70 + abs(((col + 100) % 200) - 100) // 2
        picture.rect(col, 640 - far, 1, far, MIST)
        picture.rect(col, 640 - near, 1, near, NIGHT)
    for inset, width in ((16, 6), (28, 2)):
        picture.rect(inset, inset, 960 - 2 * inset, width, GOLD)
        picture.rect(inset, 640 - inset - width, 960 - 2 * inset, width, GOLD)
        picture.rect(inset, inset, width, 640 - 2 * inset, GOLD)
        picture.rect(960 - inset - width, inset, width, 640 - 2 * inset, GOLD)
    return picture


PICTURES = {
    # Beside the picture on screens wider than 3:2, and above and below it on taller ones.
    "width_border.png": lambda: border(640).transposed(),
    "height_border.png": lambda: border(960),
    "Uncompressed/deng_lu_jie_mian_bei_jing.png": start_screen,
}


def main():
    for name, draw in PICTURES.items():
        path = os.path.join(RES, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(draw().png())


if __name__ == "__main__":
    main()
