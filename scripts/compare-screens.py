#!/usr/bin/env python3
"""Compares two folders of the walk's screen pictures (build/test/walk-screens) pixel for pixel.

    scripts/compare-screens.py BEFORE AFTER [BEFORE-AGAIN]

Lists every picture whose pixels differ (with how many pixels and the box they lie in), and those only
one folder has; exits 1 when anything differs, 0 when every picture is the same. Keep a copy of the
folder from one build, run the walk on the other, and compare: a change that should draw the same
frames shows as no difference.

The walk's screens are the same from run to run of one build, on a quiet machine or a loaded one: it
fixes the local server's clock, lets no frame pass while an answer of the server is on its way, has the
server answer only between frames (so an answer to a request a frame sent always reaches the game in the
next frame, never in the same one however fast the server's thread runs), and lets no frame pass while
the start screen's version check or a page's sheets and skeletons work on their threads (the main thread
meanwhile only makes their textures and runs what they hand it, with no time passing), so every screen
is drawn after the same frames and the same game time on every run. The one exception is the new
player's town, reached after a login whose answer the server held back on purpose while frames passed.
With a second run of the first build (BEFORE-AGAIN), the screens that differ between the two runs of one
build are listed as unsteady and not counted.

Standard library only: files with the same bytes are the same; others are decoded (8-bit PNGs without
interlacing, as the walk writes them) and compared pixel by pixel, so an encoder that packs the same
pixels differently is no difference.
"""
import os
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 4: 2, 6: 4}  # colour type: samples a pixel


class PngError(Exception):
    pass


def read_png(path):
    """(width, height, rows): rows of RGBA bytes, top first."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(SIGNATURE):
        raise PngError("not a PNG")
    pos = len(SIGNATURE)
    header = None
    idat = []
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if header is None:
        raise PngError("no header")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in CHANNELS or interlace != 0:
        raise PngError("depth %d, colour type %d, interlace %d: not one the walk writes"
                       % (depth, colour, interlace))
    bpp = CHANNELS[colour]
    stride = width * bpp
    raw = zlib.decompress(b"".join(idat))
    if len(raw) != height * (stride + 1):
        raise PngError("pixel data of the wrong size")
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        row = bytearray(raw[start + 1:start + 1 + stride])
        unfilter(kind, row, previous, bpp)
        rows.append(to_rgba(row, colour))
        previous = row
    return width, height, rows


def unfilter(kind, row, above, bpp):
    if kind == 0:
        return
    if kind == 1:
        for i in range(bpp, len(row)):
            row[i] = (row[i] + row[i - bpp]) & 0xFF
    elif kind == 2:
        for i in range(len(row)):
            row[i] = (row[i] + above[i]) & 0xFF
    elif kind == 3:
        for i in range(len(row)):
            left = row[i - bpp] if i >= bpp else 0
            row[i] = (row[i] + ((left + above[i]) >> 1)) & 0xFF
    elif kind == 4:
        for i in range(len(row)):
            a = row[i - bpp] if i >= bpp else 0
            b = above[i]
            c = above[i - bpp] if i >= bpp else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            predictor = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            row[i] = (row[i] + predictor) & 0xFF
    else:
        raise PngError("unknown row filter %d" % kind)


def to_rgba(row, colour):
    if colour == 6:
        return bytes(row)
    out = bytearray()
    if colour == 2:
        for i in range(0, len(row), 3):
            out += row[i:i + 3] + b"\xff"
    elif colour == 0:
        for v in row:
            out += bytes((v, v, v, 255))
    else:  # grey and alpha
        for i in range(0, len(row), 2):
            out += bytes((row[i], row[i], row[i], row[i + 1]))
    return bytes(out)


def difference(before, after):
    """None when the two pictures show the same pixels, else a line saying how they differ."""
    with open(before, "rb") as f, open(after, "rb") as g:
        if f.read() == g.read():
            return None
    try:
        w1, h1, rows1 = read_png(before)
        w2, h2, rows2 = read_png(after)
    except (OSError, PngError, zlib.error) as error:
        return "unreadable (%s)" % error
    if (w1, h1) != (w2, h2):
        return "size %dx%d, now %dx%d" % (w1, h1, w2, h2)
    count = 0
    box = [w1, h1, -1, -1]
    for y, (r1, r2) in enumerate(zip(rows1, rows2)):
        if r1 == r2:
            continue
        for x in range(w1):
            if r1[4 * x:4 * x + 4] != r2[4 * x:4 * x + 4]:
                count += 1
                box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
    if count == 0:
        return None
    return "%d pixels differ, within x %d-%d, y %d-%d (from the top)" % (count, box[0], box[2], box[1],
                                                                        box[3])


def pictures(folder):
    found = set()
    for root, _, files in os.walk(folder):
        for name in files:
            if name.endswith(".png"):
                found.add(os.path.relpath(os.path.join(root, name), folder))
    return found


def main(argv):
    if len(argv) not in (3, 4) or not all(os.path.isdir(folder) for folder in argv[1:]):
        sys.stderr.write("usage: compare-screens.py BEFORE-FOLDER AFTER-FOLDER [BEFORE-AGAIN-FOLDER]\n")
        return 2
    before, after = argv[1], argv[2]
    old, new = pictures(before), pictures(after)
    unsteady = set()
    if len(argv) == 4:
        again = pictures(argv[3])
        for name in sorted(old & again):
            if difference(os.path.join(before, name), os.path.join(argv[3], name)) is not None:
                print("%s: unsteady, not compared" % name)
                unsteady.add(name)
    differing = 0
    for name in sorted((old | new) - unsteady):
        if name not in new:
            print("%s: only in %s" % (name, before))
        elif name not in old:
            print("%s: only in %s" % (name, after))
        else:
            what = difference(os.path.join(before, name), os.path.join(after, name))
            if what is None:
                continue
            print("%s: %s" % (name, what))
        differing += 1
    print("%d of %d screens differ%s" % (differing, len(old | new),
                                        ", %d unsteady" % len(unsteady) if unsteady else ""))
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
