#!/usr/bin/env python3
"""Draws the placeholder pictures of the sample resource pack under res/.

The game comes with no art, so it runs on placeholders: flat colours, lines and diamond
outlines, drawn with integer arithmetic only. Running it again gives the same bytes. Each picture is
listed in PICTURES with the folder it lives in (the folders the game's search paths name); the pictures
the card tables name (res/Data/t_general.xml, t_troops.xml, t_iteminfo.xml) are listed from their rows,
so run it again after adding a row.

    scripts/sample-pictures.py    rewrites every picture under res/

Standard library only (with png_encoding beside it).
"""
import os
import xml.etree.ElementTree as ElementTree

import png_encoding

RES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res")

LACQUER = (120, 28, 24)
GOLD = (206, 164, 64)
INDIGO = (28, 36, 72)
NIGHT = (18, 22, 46)
MIST = (64, 78, 128)
JADE = (40, 112, 88)
BRONZE = (150, 96, 44)
IVORY = (226, 214, 180)

# Frame colours by rarity (star level) 0 to 5: grey, white, green, blue, purple, orange.
RARITY_COLOURS = [(96, 96, 96), (220, 220, 220), (72, 168, 72), (64, 112, 208), (150, 72, 190),
                  (232, 140, 40)]
# Ground colours by kingdom 0 to 7.
KINGDOM_COLOURS = [NIGHT, (60, 72, 150), (44, 120, 60), (150, 44, 40), (150, 130, 40), (120, 90, 60),
                   (140, 60, 120), (90, 90, 90)]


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


def toast_plate():
    """The toast's plate: dark lacquer inside a gold rule, drawn at 60 x 60 and stretched with 22-pixel
    corners, so the rule stays in the corners and edges and the middle is one flat colour."""
    plate = Canvas(60, 60, (52, 30, 22))
    plate.rect(3, 3, 54, 3, GOLD)
    plate.rect(3, 54, 54, 3, GOLD)
    plate.rect(3, 3, 3, 54, GOLD)
    plate.rect(54, 3, 3, 54, GOLD)
    return plate
def card(width, height, ground, rarity, marks):
    """A card: ground colour, a frame in the rarity's colour, a diamond in the middle and one short rule
    per mark along the bottom (a count that tells pictures of one kind apart)."""
    picture = Canvas(width, height, ground)
    frame = RARITY_COLOURS[min(max(rarity, 0), len(RARITY_COLOURS) - 1)]
    edge = max(width // 16, 2)
    picture.rect(0, 0, width, edge, frame)
    picture.rect(0, height - edge, width, edge, frame)
    picture.rect(0, 0, edge, height, frame)
    picture.rect(width - edge, 0, edge, height, frame)
    radius = min(width, height) // 3
    picture.diamond(width // 2, height // 2, radius, max(radius // 6, 2), GOLD)
    step = max((width - 4 * edge) // 10, 3)
    for i in range(marks % 10):
        picture.rect(2 * edge + i * step, height - 3 * edge, step - 1, edge, IVORY)
    return picture


def rows_of(table):
    return ElementTree.parse(os.path.join(RES, "Data", table)).getroot()


def number(row, name):
    text = row.get(name, "").strip()
    digits = text.lstrip("-")
    return int(text) if digits.isdigit() else 0


def card_pictures():
    """The pictures the card tables name, all in Uncompressed/: every item's icon, the large pictures of
    general and counsellor cards, each general's portrait and each troop's battle picture."""
    pictures = {}

    def add(name, draw):
        pictures["Uncompressed/" + name] = draw

    for row in rows_of("t_iteminfo.xml"):
        image = row.get("image", "")
        kind, rarity, item = number(row, "itemType"), number(row, "Rarity"), number(row, "itemID")
        if not image:
            continue
        ground = BRONZE if 0 <= kind <= 9 else JADE if kind in (10, 11, 18) else INDIGO
        add(image + "_icon.png", lambda g=ground, r=rarity, m=item: card(80, 80, g, r, m))
        if kind == 11:
            add(image + "_detail.png", lambda r=rarity, m=item: card(256, 416, LACQUER, r, m))
            add(image + "_battle.png", lambda r=rarity, m=item: card(96, 128, LACQUER, r, m))
        elif kind == 19:
            add(image + "_image.png", lambda r=rarity, m=item: card(200, 360, MIST, r, m))
            add(image + "_name.png", lambda r=rarity, m=item: card(128, 32, NIGHT, r, m))
    for row in rows_of("t_general.xml"):
        general = number(row, "general_id")
        ground = KINGDOM_COLOURS[min(max(number(row, "type1"), 0), 7)]
        rarity = number(row, "Rarity")
        add("%d_Icon_Assign.png" % general, lambda g=ground, r=rarity, m=general: card(96, 96, g, r, m))
    for row in rows_of("t_troops.xml"):
        troop = number(row, "troop_id")
        ground = KINGDOM_COLOURS[min(max(number(row, "type1"), 0), 7)]
        rarity = number(row, "Rarity")
        add("%d_Battle.png" % troop, lambda g=ground, r=rarity, m=troop: card(96, 96, g, r, m))
    return pictures


PICTURES = {
    # Beside the picture on screens wider than 3:2, and above and below it on taller ones.
    "width_border.png": lambda: border(640).transposed(),
    "height_border.png": lambda: border(960),
    "Uncompressed/deng_lu_jie_mian_bei_jing.png": start_screen,
    "Uncompressed/wu_jiang_xin_zhong_bei_1.png": toast_plate,
    **card_pictures(),
}


def main():
    for name, draw in PICTURES.items():
        path = os.path.join(RES, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(draw().png())


if __name__ == "__main__":
    main()
