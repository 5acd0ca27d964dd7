#!/usr/bin/env python3
"""Regenerates the sprite sheets and their textures under tests/fixtures/sprites/.

sheets/atlas.png (16 x 8) holds one 4 x 2 picture twice: upright at (0, 0), and stored turned at (4, 0)
as sheets give rotated frames (the picture's x axis runs down the texture's rows). Its four quadrants
are red (bottom left), green (bottom right), blue (top left) and yellow (top right). A solid blue 2 x 2
square at (0, 4) is the trimmed frame; the rest is magenta, cyan and grey filler.

sheets/nine.png (128 x 64) holds the nine-slice pictures: a 3 x 3 grid of colours (NINE, top row first)
9 x 6 pixels upright at (0, 0), the same stored turned at (10, 0), and 90 x 60 at (20, 0). panel.png is a
plain 94 x 98 picture.
"""
import os

import plist_encoding
import png_encoding

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "sprites")

RED = (255, 0, 0, 255)
GREEN = (0, 255, 0, 255)
BLUE = (0, 0, 255, 255)
YELLOW = (255, 255, 0, 255)
MAGENTA = (255, 0, 255, 255)
CYAN = (0, 255, 255, 255)
GREY = (128, 128, 128, 255)
WHITE = (255, 255, 255, 255)
ORANGE = (255, 128, 0, 255)

# The nine-slice grid, top row first: top left, top, top right; left, centre, right; bottom left, ...
NINE = [[RED, GREEN, BLUE], [YELLOW, MAGENTA, CYAN], [WHITE, GREY, ORANGE]]


def write_png(name, pixels):
    """pixels: rows, top first, of RGBA tuples."""
    height, width = len(pixels), len(pixels[0])
    rows = [bytes(c for p in row for c in p) for row in pixels]
    path = os.path.join(OUT, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png_encoding.encode(width, height, 8, 6, rows))


def picture(sx, sy, w=4, h=2):
    """The upright picture, (0, 0) its bottom-left pixel."""
    left = sx < w // 2
    bottom = sy < h // 2
    if bottom:
        return RED if left else GREEN
    return BLUE if left else YELLOW


def atlas():
    pixels = [[MAGENTA] * 16 for _ in range(8)]
    for row in range(8):
        for col in range(8, 12):
            pixels[row][col] = CYAN
        for col in range(12, 16):
            pixels[row][col] = GREY
    for sx in range(4):
        for sy in range(2):
            pixels[1 - sy][sx] = picture(sx, sy)
            pixels[sx][4 + sy] = picture(sx, sy)
    for row in (4, 5):
        for col in (0, 1):
            pixels[row][col] = BLUE
    return pixels


def grid_colour(x, y, w, h):
    """The colour at (x, y) of a w x h grid picture, (0, 0) its top-left pixel."""
    return NINE[y * 3 // h][x * 3 // w]


def nine():
    pixels = [[(0, 0, 0, 0)] * 128 for _ in range(64)]
    for y in range(6):
        for x in range(9):
            pixels[y][x] = grid_colour(x, y, 9, 6)
            # Stored turned: the picture's x axis runs down the rows, its bottom row is the left column.
            pixels[x][10 + (5 - y)] = grid_colour(x, y, 9, 6)
    for y in range(60):
        for x in range(90):
            pixels[y][20 + x] = grid_colour(x, y, 90, 60)
    return pixels


def write_plist(name, root):
    path = os.path.join(OUT, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(plist_encoding.encode(root))


def sheet(fmt, frames, texture="atlas.png"):
    return {"frames": frames, "metadata": {"format": fmt, "textureFileName": texture}}


def f2(rect, offset="{0,0}", size=None, rotated=False):
    w, h = rect.split("},{")[1].rstrip("}").split(",")
    return {"frame": rect, "offset": offset, "sourceSize": size or "{%s,%s}" % (w, h), "rotated": rotated}


def f1(rect, offset="{0,0}", size=None):
    frame = f2(rect, offset, size)
    del frame["rotated"]
    return frame


def main():
    write_png("sheets/atlas.png", atlas())
    write_png("ui/bg.png", [[GREEN] * 2] * 2)
    write_png("dual.png", [[CYAN] * 3] * 3)
    write_png("wide.png", [[WHITE] * 100] * 50)
    write_png("secret.png", [[RED]])
    write_png("sheets/nine.png", nine())
    write_png("panel.png", [[WHITE] * 94] * 98)

    write_plist("sheets/format2.plist", sheet(2, {
        "upright": f2("{{0,0},{4,2}}"),
        "rotated": f2("{{4,0},{4,2}}", rotated=True),
        "trim": f2("{{0,4},{2,2}}", "{3,-2}", "{10,8}"),
        "shared": f2("{{8,0},{2,2}}"),
        "dual.png": f2("{{0,0},{4,2}}"),
    }))
    one = f1("{{0,0},{2,2}}", "{1,1}", "{4,4}")
    one["rotated"] = True  # format 1 has no rotation: the key is not read
    write_plist("sheets/format1.plist", sheet(1, {"one": one, "shared": f1("{{12,0},{2,2}}")}))
    write_plist("sheets/format0.plist", sheet(0, {
        "zero": {"x": 0.0, "y": 0.0, "width": 4.0, "height": 2.0, "offsetX": 1.5, "offsetY": -1.0,
                 "originalWidth": -40, "originalHeight": 30},
    }))
    write_plist("sheets/format3.plist", sheet(3, {
        "three": {"textureRect": "{{8,0},{9,9}}", "spriteSize": "{2,4}", "spriteOffset": "{0,0}",
                  "spriteSourceSize": "{2,4}", "textureRotated": False, "aliases": ["alt1", "alt2"]},
        "threeRotated": {"textureRect": "{{4,0},{0,0}}", "spriteSize": "{4,2}", "spriteOffset": "{0,0}",
                         "spriteSourceSize": "{4,2}", "textureRotated": True, "aliases": []},
    }))
    write_plist("ui/bg.plist", {"frames": {"bg": {"x": 0.0, "y": 0.0, "width": 2.0, "height": 2.0,
                                                  "offsetX": 0.0, "offsetY": 0.0, "originalWidth": 2,
                                                  "originalHeight": 2}}})
    write_plist("sheets/Common_1.plist", sheet(1, {"common_a": f1("{{0,0},{2,2}}")}))
    write_plist("sheets/Battle_1.plist", sheet(1, {"battle_a": f1("{{2,0},{2,2}}")}))
    write_plist("sheets/unsupported.plist", sheet(7, {"seven": f2("{{0,0},{2,2}}")}))
    broken = f2("{{2,0},{2,2}}")
    del broken["offset"]
    write_plist("sheets/incomplete.plist", sheet(2, {"whole": f2("{{0,0},{2,2}}"), "broken": broken}))
    write_plist("sheets/nine.plist", sheet(2, {
        "nine": f2("{{0,0},{9,6}}"),
        "nineRotated": f2("{{10,0},{9,6}}", rotated=True),
        "nineBig": f2("{{20,0},{90,60}}"),
    }, "nine.png"))
    write_plist("sheets/missing.plist", sheet(2, {"missing_a": f2("{{0,0},{1,1}}")}, "absent.png"))


if __name__ == "__main__":
    main()
