#!/usr/bin/env python3
"""Draws the placeholder pictures of the sample resource pack under res/.

The game comes with no art, so it runs on placeholders: flat colours, lines and diamond
outlines, drawn with integer arithmetic only. Running it again gives the same bytes. Each picture is
listed in PICTURES with the folder it lives in (the folders the game's search paths name); the pictures
the card tables name (res/Data/t_general.xml, t_troops.xml, t_iteminfo.xml) are listed from their rows,
so run it again after adding a row. Each sprite sheet (a texture and its property list, format 2) is
listed in SHEETS with the group folder the preloader counts: a group folder holds nothing but its sheets'
pairs of files.

    scripts/sample-pictures.py    rewrites every picture and sheet under res/

Standard library only (with png_encoding and plist_encoding beside it).
"""
import json
import os
import xml.etree.ElementTree as ElementTree

import glyph_drawing
import plist_encoding
import png_encoding

RES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res")

LACQUER = (120, 28, 24)
GOLD = (206, 164, 64)
INDIGO = (28, 36, 72)
NIGHT = (18, 22, 46)
MIST = (64, 78, 128)
JADE = (40, 112, 88)
EARTH = (112, 84, 52)
STONE = (96, 92, 88)
RIVER = (44, 92, 140)
DUSK = (36, 44, 84)
EMBER = (70, 40, 30)
BRONZE = (150, 96, 44)
IVORY = (226, 214, 180)
PARCHMENT = (196, 174, 132)
# The pale jade paper of what is new, and the dark rim that keeps light figures apart from a light page.
JADE_PAPER = (204, 228, 208)
INK = (44, 28, 20, 255)
# Colours with a fourth value (alpha) make their picture RGBA: fully transparent, and the units' shadow.
CLEAR = (0, 0, 0, 0)
SHADOW = (12, 12, 16, 160)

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
        left, right = max(x, 0), min(x + w, self.width)
        if right <= left:
            return
        for row in range(max(y, 0), min(y + h, self.height)):
            self.pixels[row][left:right] = [colour] * (right - left)

    def outline(self, inset, thickness, colour):
        """A rule of the thickness all round, inset from the edges."""
        self.rect(inset, inset, self.width - 2 * inset, thickness, colour)
        self.rect(inset, self.height - inset - thickness, self.width - 2 * inset, thickness, colour)
        self.rect(inset, inset, thickness, self.height - 2 * inset, colour)
        self.rect(self.width - inset - thickness, inset, thickness, self.height - 2 * inset, colour)

    def rim(self, colour, reach=1, box=None):
        """Paints the clear pixels within reach of a drawn one (in the box, x, y, w, h; the whole picture
        unless told): a dark edge round light figures, so they read on a light ground as on a dark one."""
        x, y, w, h = box or (0, 0, self.width, self.height)
        drawn = [[len(self.pixels[row][col]) < 4 or self.pixels[row][col][3] > 0 for col in range(x, x + w)]
                 for row in range(y, y + h)]
        for row in range(h):
            for col in range(w):
                if drawn[row][col]:
                    continue
                near = any(drawn[r][c] for r in range(max(row - reach, 0), min(row + reach + 1, h))
                           for c in range(max(col - reach, 0), min(col + reach + 1, w)))
                if near:
                    self.pixels[y + row][x + col] = colour

    def diamond(self, cx, cy, radius, thickness, colour):
        """The outline of a square turned by 45 degrees: |dx| + |dy| within thickness of radius."""
        for row in range(max(cy - radius, 0), min(cy + radius + 1, self.height)):
            for col in range(max(cx - radius, 0), min(cx + radius + 1, self.width)):
                distance = abs(col - cx) + abs(row - cy)
                if radius - thickness < distance <= radius:
                    self.pixels[row][col] = colour

    def words(self, text, colour, box=None, largest=64):
        """The text in the game's font, centred in the box (x, y, w, h; the whole picture unless told), at
        the largest size up to largest that fits it with a margin."""
        x, y, w, h = box or (0, 0, self.width, self.height)
        if "\n" in text:
            # Lines one under the other, all at the size the longest fits.
            lines = text.split("\n")
            step = h // len(lines)
            longest = max(lines, key=len)
            size = min(largest, max(step * 7 // 10, 8))
            while size > 8 and glyph_drawing.mask(longest, size)[0] > w - max(w // 10, 4):
                size -= 1
            for i, line in enumerate(lines):
                self.words(line, colour, (x, y + (h - step * len(lines)) // 2 + i * step, w, step), size)
            return self
        if h > 2 * w and len(text) > 1:
            # A tall plate reads top to bottom, a character a line.
            step = min(h // len(text), w)
            for i, character in enumerate(text):
                self.words(character, colour, (x, y + (h - step * len(text)) // 2 + i * step, w, step), largest)
            return self
        size = min(largest, max(h * 7 // 10, 8))
        width, height, coverage = glyph_drawing.mask(text, size)
        while size > 8 and (width > w - max(w // 10, 4) or height > h):
            size -= 1
            width, height, coverage = glyph_drawing.mask(text, size)
        left, top = x + (w - width) // 2, y + (h - height) // 2
        for r, row in enumerate(coverage):
            for c, alpha in enumerate(row):
                if alpha and 0 <= left + c < self.width and 0 <= top + r < self.height:
                    self.pixels[top + r][left + c] = blend(self.pixels[top + r][left + c], colour, alpha)
        return self

    def transposed(self):
        turned = Canvas(self.height, self.width, None)
        turned.pixels = [[self.pixels[row][col] for row in range(self.height)] for col in range(self.width)]
        return turned

    def png(self):
        if any(len(p) == 4 for row in self.pixels for p in row):
            rows = [bytes(c for p in row for c in (p if len(p) == 4 else p + (255,))) for row in self.pixels]
            return png_encoding.encode(self.width, self.height, 8, 6, rows)  # RGBA
        rows = [bytes(c for p in row for c in p) for row in self.pixels]
        return png_encoding.encode(self.width, self.height, 8, 2, rows)  # RGB, opaque


def blend(ground, colour, alpha):
    """The colour laid over the ground pixel with the coverage alpha (0 to 255), in integers."""
    if len(ground) == 3:
        return tuple((g * (255 - alpha) + c * alpha + 127) // 255 for g, c in zip(ground, colour))
    below = ground[3] * (255 - alpha) // 255
    total = alpha + below
    if total == 0:
        return ground
    return tuple((c * alpha + g * below + total // 2) // total for g, c in zip(ground[:3], colour)) + (total,)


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


def gold_frame(picture):
    """The double gold rule around the full-screen pictures."""
    for inset, width in ((16, 6), (28, 2)):
        picture.outline(inset, width, GOLD)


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
    gold_frame(picture)
    return picture


def toast_plate():
    """The toast's and the popups' plate: dark lacquer inside a gold rule, drawn at 96 x 96 and stretched
    with corners of up to 37.5 pixels, so the rule stays in the corners and edges and the middle is one
    flat colour."""
    return framed(96, 96, (52, 30, 22), GOLD)


def stamina_bun():
    """The stamina icon: an ivory diamond with a dark rim."""
    bun = diamond_plate(40, CLEAR, IVORY, 2, 14)
    bun.rim(INK)
    return bun


def framed(width, height, inside, rule, thickness=3, inset=3):
    """A flat plate inside a rule: drawn small and stretched as a nine-slice with 22-pixel corners, or
    shown as it is."""
    plate = Canvas(width, height, inside)
    plate.outline(inset, thickness, rule)
    return plate


def paper(width, height, ground, rule, line):
    """A light page in a frame: a rule near the edge and a thin line inside it, both within 12 pixels of
    the edge, so every stretch of it (corners of 12, 22 or 46 pixels) keeps them in the corners and edges
    and the middle is plain paper. Dark captions are written straight on it."""
    plate = framed(width, height, ground, rule)
    plate.outline(9, 1, line)
    return plate


def diamond_plate(size, ground, colour, margin, thickness):
    """A square of one colour with a diamond outline in its middle: the notice board's ornaments (gold on
    lacquer) and the start screen's intro as its stand-in shows it (lacquer on gold)."""
    picture = Canvas(size, size, ground)
    picture.diamond(size // 2, size // 2, size // 2 - margin, thickness, colour)
    return picture


def intro_pieces():
    """The atlas page "SKAnimationAtlas": the intro skeleton's gold seal (0-127) and lacquer banner
    (128-255), 128 x 128 each, and below them the 96 x 96 square of the equipment slots' refresh effect
    (an ivory rim, clear inside) and, beside it, the new-turn alert's jade plate (160 x 64 at 96, 128) with
    a gold rule."""
    page = Canvas(256, 256, NIGHT)
    page.rect(0, 0, 128, 128, GOLD)
    page.diamond(64, 64, 56, 10, LACQUER)
    page.rect(128, 0, 128, 128, LACQUER)
    page.rect(136, 56, 112, 16, GOLD)
    page.rect(0, 128, 96, 96, CLEAR)
    page.rect(0, 128, 96, 10, IVORY)
    page.rect(0, 214, 96, 10, IVORY)
    page.rect(0, 128, 10, 96, IVORY)
    page.rect(86, 128, 10, 96, IVORY)
    page.rect(96, 128, 160, 64, JADE)
    page.rect(104, 156, 144, 8, GOLD)
    return page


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
        if kind in (10, 11):
            # The portraits of the battle hand's cards: troops and generals.
            add(image + "_battle.png", lambda r=rarity, m=item, k=kind: card(96, 128, LACQUER if k == 11 else EARTH, r, m))
        if kind == 11:
            add(image + "_detail.png", lambda r=rarity, m=item: card(256, 416, LACQUER, r, m))
        elif kind == 19:
            add(image + "_image.png", lambda r=rarity, m=item: card(200, 360, MIST, r, m))
            # The battle's strategy list shows the counsellor's head by his id.
            add("%d_head.png" % item, lambda r=rarity, m=item: card(72, 72, MIST, r, m))
            add(image + "_name.png", lambda n=row.get("itemName", ""): framed(128, 32, NIGHT, GOLD, 2, 1).words(n, IVORY))
    for row in rows_of("t_general.xml"):
        general = number(row, "general_id")
        ground = KINGDOM_COLOURS[min(max(number(row, "type1"), 0), 7)]
        rarity = number(row, "Rarity")
        add("%d_Icon_Assign.png" % general, lambda g=ground, r=rarity, m=general: card(96, 96, g, r, m))
        # The conversation's portrait (and the top bar's avatar), the legion card's portrait and the large card's name.
        add("%d_icon.png" % general, lambda g=ground, r=rarity, m=general: card(100, 110, g, r, m))
        add("%d_choose.png" % general, lambda g=ground, r=rarity, m=general: card(120, 300, g, r, m))
        add("general_name_%d.png" % general, lambda n=row.get("general_name", ""): name_plate(n))
        # The head of the players who show this general as their avatar.
        add("%d_head.png" % general, lambda g=ground, r=rarity, m=general: card(72, 72, g, r, m))
    for row in rows_of("t_troops.xml"):
        troop = number(row, "troop_id")
        ground = KINGDOM_COLOURS[min(max(number(row, "type1"), 0), 7)]
        rarity = number(row, "Rarity")
        add("%d_Battle.png" % troop, lambda g=ground, r=rarity, m=troop: card(96, 96, g, r, m))
    return pictures


# Item frames by quality 0 to 6: the rarity colours, then red for the sixth star.
QUALITY_COLOURS = RARITY_COLOURS + [(200, 40, 40)]
# The selection mark of an equipment slot: a cyan found in no frame.
SELECTION_CYAN = (60, 220, 230)


def ring(size, colour, thickness, inner=GOLD):
    """A square frame, clear inside: a band of the colour along the edges and a thin inner rule."""
    frame = Canvas(size, size, CLEAR)
    frame.outline(0, thickness, colour)
    frame.outline(thickness, 2, inner)
    return frame


def suit_frame(mark, colour, band):
    """A card suit's frame: the suit's mark on ivory inside a band of the colour and a gold rule."""
    frame = Canvas(60, 60, IVORY)
    frame.outline(0, 5, band)
    frame.outline(5, 2, GOLD)
    return frame.words(mark, colour, (7, 7, 46, 46))


def fragment_silhouette():
    """The shape a fragment's icon is cut to: a white diamond, clear around it."""
    shape = Canvas(72, 72, CLEAR)
    for row in range(72):
        for col in range(72):
            if abs(col - 36) + abs(row - 36) <= 34:
                shape.pixels[row][col] = (255, 255, 255)
    return shape


def label_plate(colour):
    """A small plate standing for a word: ivory with a rule of the colour along the top and bottom."""
    plate = Canvas(64, 24, IVORY)
    plate.rect(0, 0, 64, 4, colour)
    plate.rect(0, 20, 64, 4, colour)
    return plate


def item_pictures():
    """The item avatars' pictures, in Uncompressed/: the plates, the quality frames (plain items, general
    fragments, counsellor cards), the fragment silhouette, the slot markers and selection mark, the reveal
    effects, the received-item window's frame and currency icons (its flourishes and button are the dialogs',
    in the common sheets)."""
    pictures = {
        # 86 wide: rows of icons 95 apart keep a gap between them and before a caption that follows.
        "tan_suo_fang_wu_bei_1.png": lambda: Canvas(86, 86, (40, 44, 60)),
        "tan_suo_fang_wu_bei_2.png": lambda: Canvas(80, 80, EMBER),
        "tan_suo_fang_sui_zi_bai.png": fragment_silhouette,
        "wu_jiang_xin_wu_zhuang_bei_zi.png": lambda: label_plate(STONE),
        "wu_jiang_xin_ke_zhuang_bei_zi.png": lambda: label_plate(JADE),
        "wu_jiang_xin_ke_he_cheng_zi.png": lambda: label_plate(GOLD),
        "ji_ce_pei_zhi_xuan_zhong_1.png": lambda: ring(100, SELECTION_CYAN, 5, SELECTION_CYAN),
        "wu_jiang_chu_guang.png": lambda: diamond_plate(128, CLEAR, IVORY, 4, 24),
        "wu_jiang_flash.png": lambda: diamond_plate(256, CLEAR, GOLD, 8, 16),
        "xing_12.png": lambda: diamond_plate(40, CLEAR, GOLD, 2, 12),
        "hao_you_lei_bei_fang.png": lambda: framed(60, 60, NIGHT, GOLD, 4, 4),
        # The currency icons stand right of a price or value centred in a box that ends 11 points short of
        # the icon's middle (the draw windows'): 28 wide, so a number that fills its box stays clear of them.
        "zhu_jie_mian_tong_zi.png": lambda: diamond_plate(28, CLEAR, BRONZE, 1, 10),
        "zhan_dou_shen_jin_yan.png": lambda: diamond_plate(40, CLEAR, JADE, 2, 14),
        # Rimmed: the stage cards show it straight on their light page.
        "zhu_jie_mian_bao_zi.png": stamina_bun,
        "zhu_jie_mian_yun_zuan_shi.png": lambda: diamond_plate(28, CLEAR, RIVER, 1, 10),
    }
    for quality, colour in enumerate(QUALITY_COLOURS):
        pictures["wu_pin_bian_kuang_%d.png" % quality] = lambda c=colour: ring(86, c, 6)
        pictures["tan_suo_fang_sui_%d.png" % quality] = lambda c=colour: ring(90, c, 4, EMBER)
        pictures["tan_suo_fang_jun_%d.png" % quality] = lambda c=colour: ring(86, c, 6, LACQUER)
    return {"Uncompressed/" + name: draw for name, draw in pictures.items()}


def arrow(width, height, colour):
    """A solid arrow pointing right on a clear ground: a shaft in the left half, a head narrowing to the
    right edge."""
    picture = Canvas(width, height, CLEAR)
    middle = height // 2
    picture.rect(0, middle - height // 6, width // 2, 2 * (height // 6) + 1, colour)
    for col in range(width // 2, width):
        reach = (width - col) * middle // (width - width // 2)
        picture.rect(col, middle - reach, 1, 2 * reach + 1, colour)
    return picture


def star(size, colour, ground=CLEAR):
    """A star place: a filled diamond of the colour on a clear ground (the empty place is drawn in a dim
    colour)."""
    picture = Canvas(size, size, ground)
    centre = size // 2
    picture.diamond(centre, centre, centre - 1, centre, colour)
    return picture


def separator():
    """A separator's rule with a diamond at each end, 320 x 9 on a clear ground: stretched
    keeping 150 pixels left and right and 1 above and below, so the stretch falls on the plain rule."""
    picture = Canvas(320, 9, CLEAR)
    picture.rect(0, 4, 320, 1, BRONZE)
    for cx in (4, 315):
        picture.diamond(cx, 4, 4, 4, GOLD)
    return picture


def card_dialog_pictures():
    """The training dialogs' pictures, in Uncompressed/: the yellow action button (normal and pressed),
    the arrow between a value now and next, the star places (lit and empty), the exchange dialog's
    ground, name bar and material plates (of two, and of one or three), the exchange result's white and
    yellow glows, and the result popups' ornament, close button (normal and pressed) and titles."""
    pictures = {
        "wu_jiang_xin_an_huang_up.png": lambda: framed(170, 61, BRONZE, GOLD),
        "wu_jiang_xin_an_huang_down.png": lambda: framed(170, 61, EMBER, GOLD),
        "wu_jiang_xin_jian_tou.png": lambda: arrow(24, 20, (168, 232, 0)),
        # As wide as the star rows' tightest spacing, 20, so neighbouring places never overlap.
        "wu_jiang_xin_xing_xing.png": lambda: star(20, GOLD),
        "wu_jiang_xin_xing_xing_di.png": lambda: star(20, STONE),
        "wu_jiang_xin_xi_dao_ju_3.png": lambda: framed(320, 300, NIGHT, BRONZE),
        # Stretched keeping up to 30 pixels left and right and 22 above and below.
        "xuan_guan_bei_jing_3.png": lambda: framed(240, 48, LACQUER, GOLD),
        "wu_jiang_xin_xi_dao_ju_2.png": lambda: framed(250, 110, LACQUER, BRONZE),
        "wu_jiang_xin_xi_dao_ju_1.png": lambda: framed(290, 110, LACQUER, BRONZE),
        "wu_jiang_xin_bai_guang.png": lambda: diamond_plate(128, CLEAR, IVORY, 4, 30),
        "wu_jiang_xin_huang_guang.png": lambda: diamond_plate(160, CLEAR, GOLD, 4, 30),
        "zhan_dou_shen_li_zhen.png": separator,
        "xin_zhan_dou_guan_bi_an.png": lambda: close_button(LACQUER),
        "xin_zhan_dou_guan_bi_an_down.png": lambda: close_button(EMBER),
        "wu_jiang_xin_xing_ji_ti_sheng.png": lambda: framed(200, 50, LACQUER, GOLD),
        "wu_jiang_xin_guan_wei_ti_sheng.png": lambda: framed(200, 50, LACQUER, JADE),
    }
    return {"Uncompressed/" + name: draw for name, draw in pictures.items()}



def battle_end_pictures():
    """The battle-end windows' pictures, in Uncompressed/: the level-up window's title, level badge, three
    arrow frames (light moving right) and panel; the victory's caption, result panel and its experience
    and copper icons; the defeat's caption, advice panel, frame and three advice pictures; the event
    result's panel, title, reward cell plate, the two bars, the merit-won bar and the notice plate."""
    pictures = {
        "jun_tuan_shen_ji_zi.png": lambda: framed(260, 70, GOLD, LACQUER, 4, 4),
        "jun_tuan_shen_ji_deng_ji.png": lambda: diamond_plate(72, CLEAR, GOLD, 2, 8),
        "jun_tuan_shen_ji_bei_jing.png": lambda: framed(100, 100, IVORY, BRONZE, 6, 6),
        "sheng_li_wen_zi.png": lambda: framed(240, 90, GOLD, LACQUER, 4, 4),
        # The result's row in its lower 90 points; above it the hint that a tap closes the window.
        "sheng_li_chang_bei_jing.png": lambda: framed(680, 124, IVORY, BRONZE, 4, 4).words(
            "点击任意处继续", BRONZE, (200, 8, 280, 28)),
        "sheng_li_jing_yan.png": lambda: diamond_plate(44, CLEAR, JADE, 2, 22),
        "sheng_li_jin_bi.png": lambda: ring(44, GOLD, 8),
        "zhan_dou_shi_bai_zi.png": lambda: framed(240, 90, STONE, LACQUER, 4, 4),
        "zhan_dou_shi_bai_di_tu.png": lambda: framed(60, 60, (52, 30, 22), BRONZE),
        "zhan_dou_shi_bai_kuang_1.png": lambda: framed(200, 110, CLEAR, GOLD, 4, 2),
        "zhan_dou_shi_bai_kuang_2.png": lambda: diamond_plate(100, CLEAR, JADE, 4, 12),
        "zhan_dou_shi_bai_kuang_3.png": lambda: diamond_plate(100, CLEAR, RIVER, 4, 12),
        "zhan_dou_shi_bai_kuang_4.png": lambda: diamond_plate(100, CLEAR, LACQUER, 4, 12),
        "huo_dong_shen_li_bei_jing.png": lambda: framed(558, 560, (52, 30, 22), BRONZE, 6, 4),
        "huo_dong_shen_li_zi.png": lambda: framed(260, 70, GOLD, LACQUER, 4, 4),
        "huo_dong_shen_li_bei_jing_1.png": lambda: framed(380, 105, IVORY, BRONZE, 3, 3),
        "huo_dong_shen_li_bei_jing_2.png": lambda: framed(435, 56, IVORY, BRONZE, 3, 3),
        "huo_dong_shen_li_bei_jing_3.png": lambda: framed(435, 80, LACQUER, GOLD, 3, 3),
        "huo_dong_shen_li_bei_jing_4.png": lambda: framed(406, 40, IVORY, BRONZE, 2, 2),
    }
    for frame in (1, 2, 3):
        # Frame k lit brightest at its k-th third.
        pictures["jun_tuan_shen_ji_jian_%d.png" % frame] = lambda frame=frame: arrow(
            24, 20, (120 + 45 * frame, 200, 40))
    return {"Uncompressed/" + name: draw for name, draw in pictures.items()}


def name_band():
    """The profile's name band, 216 x 44: dusk in a bronze rule from its left end, fading out over its right
    part. A name written from 4 points left of its middle less 100 stays on it, 16 points to spare, and
    the profile's captions that begin 80 points right of its middle stand on the page beyond it."""
    band = framed(216, 44, DUSK, BRONZE)
    for col in range(150, 216):
        alpha = max(0, 255 * (190 - col) // 40)
        for row in range(44):
            r, g, b = band.pixels[row][col][:3]
            band.pixels[row][col] = (r, g, b, alpha)
    return band


def close_button(ground):
    """A close button on its own, 70 x 69: the common sheet's, a filled diamond with a cross."""
    picture = Canvas(70, 69, CLEAR)
    ui_close(ground, IVORY)(picture, 0, 0, 70, 69)
    return picture


def close_cross():
    """The training side menu's close mark: a gold "x" on a clear ground."""
    picture = Canvas(36, 36, CLEAR)
    times_mark(picture, 4, 4, 26, GOLD)
    return picture


def training_page_pictures():
    """The training page's pictures, in Uncompressed/: its separator line, the selected training button
    (normal and pressed), the fragment gem, the fragment bar's ground and fill, and the side menu's close
    mark."""
    pictures = {
        "wu_jiang_xin_xi_xiao_chang_bei.png": lambda: Canvas(40, 4, BRONZE),
        "wu_jiang_xin_an_huang_1_up.png": lambda: framed(120, 57, BRONZE, GOLD),
        "wu_jiang_xin_an_huang_1_down.png": lambda: framed(120, 57, EMBER, GOLD),
        "wu_jiang_xin_bao_shi_1.png": lambda: diamond_plate(40, CLEAR, JADE, 4, 14),
        "wu_jiang_xin_xue_tiao_bei.png": lambda: framed(200, 24, NIGHT, BRONZE),
        "wu_jiang_xin_xue_tiao.png": lambda: Canvas(196, 18, JADE),
        "wu_jiang_xin_guan_bi_an.png": close_cross,
    }
    return {"Uncompressed/" + name: draw for name, draw in pictures.items()}

def handbook_pictures():
    """The handbook's pictures, in Uncompressed/: the new card's white frame, the list's tall cell (its
    card ground, summon glow, fragment bar's ground and fill) and the window's title words."""
    pictures = {
        "wu_jiang_bai_kuang.png": lambda: framed(338, 454, (250, 250, 250), GOLD, 4, 4),
        "wu_jiang_yi_lan_chang_1.png": lambda: framed(144, 406, INDIGO, BRONZE, 3, 3),
        "wu_jiang_yi_lan_fa_guang.png": lambda: framed(96, 96, CLEAR, (255, 220, 120, 220), 10, 4),
        "wu_jiang_yi_lan_kuang.png": lambda: framed(100, 22, NIGHT, BRONZE, 2, 0),
        "wu_jiang_yi_lan_kuang_1.png": lambda: Canvas(96, 16, JADE),
        "wu_jiang_yi_lan_zi.png": lambda: framed(160, 40, GOLD, LACQUER, 3, 3),
    }
    return {"Uncompressed/" + name: draw for name, draw in pictures.items()}


def times_mark(canvas, x, y, size, colour):
    """An "x": two diagonals of the size's square."""
    for step in range(size):
        canvas.rect(x + step, y + step, 3, 3, colour)
        canvas.rect(x + size - 1 - step, y + step, 3, 3, colour)


def multiplier(number):
    """The critical bonus's multiplier: "x" and the number in gold on a clear ground."""
    digits = str(number)
    picture = Canvas(24 + 22 * len(digits), 32, CLEAR)
    times_mark(picture, 2, 10, 16, GOLD)
    for i, character in enumerate(digits):
        digit(picture, 24 + 22 * i, 2, 18, 28, character, GOLD, 4)
    return picture


def mint_pictures():
    """The gold mint's pictures, in Uncompressed/ (its title band is the training dialogs'): the body
    plate (stretched by its thirds), the next mint's strip, the "VIP" mark of the exhausted display, the
    gain's word, the critical badge and its multipliers of 2, 5 and 10."""
    pictures = {
        "xuan_guan_bei_jing_4.png": lambda: framed(60, 60, (52, 30, 22), BRONZE),
        "dian_jin_bao_ji_6.png": lambda: framed(300, 44, (40, 26, 20), BRONZE, 2, 2),
        "VIP_zi_1.png": lambda: framed(44, 24, GOLD, LACQUER, 2, 2),
        "dian_jin_huo_de_jin.png": lambda: framed(80, 36, BRONZE, GOLD, 2, 2),
        "dian_jin_bao_ji.png": lambda: diamond_plate(48, LACQUER, GOLD, 2, 6),
    }
    for number in (2, 5, 10):
        pictures["dian_jin_bao_ji_%d.png" % number] = lambda number=number: multiplier(number)
    return {"Uncompressed/" + name: draw for name, draw in pictures.items()}


def explore_pictures():
    """The draw-result show's pictures, in Uncompressed/: the name plate (shown at 0.17 x 0.3), the confirm
    and draw-again buttons (one draw and ten) with their pressed faces and their words."""
    pictures = {"wu_jiang_hei_kuang.png": lambda: framed(700, 80, (16, 16, 20), STONE, 6, 4)}
    for name, width, ground in (("que_ren", 200, LACQUER), ("yi_ci", 260, INDIGO), ("shi_ci", 260, JADE)):
        pictures["tan_suo_%s_an_niu.png" % name] = lambda w=width, g=ground: framed(w, 76, g, GOLD)
        pictures["tan_suo_%s_an_niu_down.png" % name] = lambda w=width: framed(w, 76, EMBER, GOLD)
    for name, width in (("que_ren_zi", 96), ("yi_ci_wen_zi", 84), ("shi_ci_wen_zi", 84)):
        pictures["tan_suo_%s.png" % name] = lambda w=width: framed(w, 34, IVORY, BRONZE, 2, 2)
    return {"Uncompressed/" + name: draw for name, draw in pictures.items()}


def explore_figure():
    """The general draw's standing figure: a cloaked silhouette in lacquer and gold on a clear ground."""
    picture = Canvas(240, 380, CLEAR)
    picture.diamond(120, 70, 46, 46, IVORY)
    for row in range(120, 380):
        half = 40 + (row - 120) * 70 // 260
        picture.rect(120 - half, row, 2 * half, 1, LACQUER)
        picture.rect(120 - half, row, 4, 1, GOLD)
        picture.rect(120 + half - 4, row, 4, 1, GOLD)
    return picture


def explore_page_pictures():
    """The explore page's and the draw windows' pictures, in Uncompressed/: the kinds' panel frames (280 x
    480) with their band, titles and subtitles, the enter and draw buttons with their pressed faces, the
    draw windows' body (stretched keeping 420 pixels left and right), the free-draw strip, the new badge,
    the figure of the general draw and the gem icon of the item draw."""
    pictures = {
        "tan_suo_kuang_bei.png": lambda: framed(280, 480, (52, 30, 22), GOLD, 4, 4),
        "tan_suo_kuang_bei_2.png": lambda: framed(280, 480, INDIGO, GOLD, 4, 4),
        "tan_suo_kuang_bei_3.png": lambda: framed(280, 480, EARTH, GOLD, 4, 4),
        "tan_suo_kuang_bei_1.png": lambda: framed(260, 50, LACQUER, GOLD, 2, 2),
        "tan_suo_bei_jing_1.png": lambda: framed(900, 100, (40, 28, 24), BRONZE, 6, 4),
        "tan_suo_bei_jing_23.png": lambda: framed(60, 44, (20, 16, 14), BRONZE, 2, 2),
        "tan_suo_kuang_an_niu.png": lambda: framed(60, 60, LACQUER, GOLD),
        "tan_suo_kuang_an_niu_down.png": lambda: framed(60, 60, EMBER, GOLD),
        "tan_suo_kuang_an_niu_da.png": lambda: framed(60, 60, JADE, GOLD),
        "tan_suo_kuang_an_niu_da_down.png": lambda: framed(60, 60, EMBER, GOLD),
        "tan_suo_xin_zi.png": lambda: framed(40, 24, (200, 40, 40), IVORY, 2, 1),
        "tan_suo_ren_wu_1.png": explore_figure,
        "tan_suo_zuan_shi.png": lambda: diamond_plate(28, CLEAR, (90, 200, 230), 1, 7),
    }
    for name, ground in (("meng_jiang_zi", GOLD), ("bao_lou_zi", IVORY), ("ben_qi_zi_2", PARCHMENT)):
        pictures["tan_suo_%s.png" % name] = lambda g=ground: framed(160, 40, g, LACQUER, 3, 3)
    for name in ("zui_xin_zi", "ben_qi_zi", "ben_qi_zi_1"):
        pictures["tan_suo_%s.png" % name] = lambda: framed(200, 30, EMBER, GOLD, 2, 2)
    return {"Uncompressed/" + name: draw for name, draw in pictures.items()}


def events_pictures():
    """The game events window's pictures, in Uncompressed/: its body and title bar with the title's word,
    an event's frame and default icon, a task row's ground and its name strip."""
    pictures = {
        "jing_cai_huo_dong_bei_jing.png": lambda: framed(900, 540, (52, 30, 22), BRONZE, 6, 4),
        "ji_ci_biao_ti_tu.png": lambda: framed(420, 70, LACQUER, GOLD),
        "jing_cai_huo_dong_zi.png": lambda: framed(160, 40, GOLD, LACQUER, 3, 3),
        "jing_cai_huo_dong_kuang.png": lambda: ring(126, GOLD, 5),
        "110008_icon.png": lambda: diamond_plate(110, INDIGO, GOLD, 6, 8),
        # Wide enough for the event card's rows, which keep 46 and 30 pixels at their ends.
        "huo_dong_pai_ming_bei_2.png": lambda: framed(100, 100, IVORY, BRONZE, 4, 3),
        "you_xiang_bei_hong_3.png": lambda: framed(66, 35, LACQUER, EMBER, 2, 1),
    }
    return {"Uncompressed/" + name: draw for name, draw in pictures.items()}


def event_entrance_pictures():
    """The pursuit event's detail page and the event card's two header panels, in Uncompressed/: the
    page's large frame (stretched between 430-pixel ends), the introduction's background (95-pixel
    corners), the see-through caption box (20-pixel corners), the words of the three value bars, and the
    credit and rank panels."""
    pictures = {
        "huo_dong_da_de_bei_jing.png": lambda: framed(870, 90, (52, 30, 22), BRONZE, 6, 4),
        "huo_dong_da_hua_bei_jing.png": lambda: framed(200, 200, IVORY, BRONZE, 5, 6),
        # A light veil: the white captions over their black shadows read on it, and so do the dark captions
        # of the bottom band, on the light page of the reward panels.
        "huo_dong_da_tou_ming.png": lambda: framed(48, 48, (12, 12, 16, 64), GOLD, 2, 2),
        "huo_dong_da_zhan_gong_zi.png": lambda: framed(96, 36, LACQUER, GOLD, 2, 2),
        "huo_dong_da_pai_ming_zi.png": lambda: framed(96, 36, INDIGO, GOLD, 2, 2),
        "huo_dong_da_nan_du_zi.png": lambda: framed(96, 36, JADE, GOLD, 2, 2),
        "huo_d_zhu_fang_chang_1.png": lambda: framed(243, 200, IVORY, GOLD, 4, 3),
        "huo_d_zhu_fang_chang_2.png": lambda: framed(243, 200, IVORY, LACQUER, 4, 3),
    }
    return {"Uncompressed/" + name: draw for name, draw in pictures.items()}


def exclamation(size):
    """The event details' mark: a lacquer bar and dot on a gold diamond."""
    picture = diamond_plate(size, CLEAR, GOLD, 1, size // 2)
    picture.rect(size // 2 - 3, size // 5, 6, size // 2, LACQUER)
    picture.rect(size // 2 - 3, size * 3 // 4, 6, 6, LACQUER)
    return picture


def event_card_pictures():
    """The pursuit event's main page and card, in Uncompressed/ (the card's header ground is the detail
    page's introduction ground): the banner's frame and its word, the ornament under the panels and the
    details' mark."""
    pictures = {
        "jun_tan_bian_bei_jing_5.png": lambda: framed(420, 70, LACQUER, GOLD, 4, 4),
        "huo_d_zhu_fang_wen_zi.png": lambda: framed(180, 44, GOLD, LACQUER, 3, 3),
        "huo_d_zhu_wu_jia_xu.png": lambda: diamond_plate(60, CLEAR, BRONZE, 2, 5),
        "huo_d_zhu_gan_tan_hao.png": lambda: exclamation(40),
    }
    return {"Uncompressed/" + name: draw for name, draw in pictures.items()}


def tick_mark():
    """The claimed day's tick: a thick green check on a clear ground."""
    picture = Canvas(48, 40, CLEAR)
    for step in range(12):
        picture.rect(4 + step, 18 + step, 7, 7, (60, 200, 80))
    for step in range(28):
        picture.rect(15 + step, 29 - step, 7, 7, (60, 200, 80))
    return picture


def corner_ribbon():
    """A doubled day's ribbon: a lacquered band with gold edges across the cell's upper left corner."""
    picture = Canvas(76, 76, CLEAR)
    for y in range(76):
        for x in range(76):
            if 24 <= x + y <= 72:
                picture.pixels[y][x] = GOLD if x + y <= 26 or x + y >= 70 else LACQUER
    return picture


def vip_digit(number):
    """A doubled day's VIP level: the number in ivory on a lacquered chip."""
    digits = str(number)
    picture = framed(8 + 14 * len(digits), 26, LACQUER, GOLD, 1, 1)
    for i, character in enumerate(digits):
        digit(picture, 4 + 14 * i, 4, 11, 18, character, IVORY, 3)
    return picture


def sign_in_pictures():
    """The monthly sign-in calendar's pictures, in Uncompressed/: its body (stretched keeping 340 pixels
    left and right) and inner panel, a day's white cell, today's yellow and purple frames, the claimed
    day's veil and tick, the doubled day's corner ribbon, its word and the VIP levels' digits 1 to 15."""
    pictures = {
        "qian_dao_bei_jing.png": lambda: framed(700, 100, (52, 30, 22), BRONZE, 6, 4),
        "qian_dao_huang_bei_jing.png": lambda: framed(40, 40, (92, 70, 44), GOLD, 2, 2),
        "qian_dao_bai_se_kuang.png": lambda: framed(122, 119, (64, 50, 36), IVORY, 3, 2),
        "qian_dao_huang_se_kuang.png": lambda: ring(122, (250, 210, 40), 6, (250, 240, 160)),
        "qian_dao_zi_se_kuang.png": lambda: ring(122, (160, 60, 210), 6, (220, 160, 240)),
        "qian_dao_tou_ming_kuang.png": lambda: Canvas(116, 113, (0, 0, 0, 140)),
        "qian_dao_dui_gou.png": tick_mark,
        "qian_dao_shuang_bei_jing.png": corner_ribbon,
        "qian_dao_shuang_bei_zi.png": lambda: framed(30, 20, GOLD, LACQUER, 2, 2),
    }
    for number in range(1, 16):
        pictures["qian_dao_shuang_zi_%d.png" % number] = lambda number=number: vip_digit(number)
    return {"Uncompressed/" + name: draw for name, draw in pictures.items()}


def glow_frame(step):
    """One frame of the action button's looping glow: a clear plate whose rim brightens over the first
    half of the fourteen frames and dims over the second."""
    level = 7 - abs(7 - step)
    colour = (255, 200 + 6 * level, 60 + 20 * level, 60 + 25 * level)

    def draw(canvas, x, y, w, h):
        canvas.rect(x, y, w, h, CLEAR)
        for inset in range(3):
            canvas.rect(x + inset, y + inset, w - 2 * inset, 1, colour)
            canvas.rect(x + inset, y + h - 1 - inset, w - 2 * inset, 1, colour)
            canvas.rect(x + inset, y + inset, 1, h - 2 * inset, colour)
            canvas.rect(x + w - 1 - inset, y + inset, 1, h - 2 * inset, colour)
    return draw


def glow_sheet():
    """The sheet "anniu" (loaded by name, so in Uncompressed/): the glow's fourteen 120 x 57 frames
    "anniu_0.png" to "anniu_13.png", four to a row."""
    frames = [("anniu_%d.png" % n, (n % 4) * 120, (n // 4) * 57, 120, 57, glow_frame(n)) for n in range(14)]
    return ui_sheet(frames, 512, 256)


def name_plate(text):
    """A large card's name: the words in night blue on an ivory plate with a lacquer rule above and below."""
    plate = Canvas(120, 32, IVORY)
    plate.rect(0, 0, 120, 3, LACQUER)
    plate.rect(0, 29, 120, 3, LACQUER)
    return plate.words(text, NIGHT, (0, 3, 120, 26))


# Troop types 11 to 14 (spearmen, infantry, cavalry, special troops) by colour.
TROOP_TYPE_COLOURS = {11: RIVER, 12: EARTH, 13: JADE, 14: (150, 72, 190)}


def general_pictures():
    """The general cards' pictures, in Uncompressed/: the card borders by star value (77 x 197, stretched
    with 25-point corners), the legion card's star, the troop type icons, the conversation's frame and the
    other side's portraits."""
    pictures = {
        "jun_tan_bian_xing_xing.png": lambda: diamond_plate(20, CLEAR, GOLD, 1, 8),
        "dui_hua_kuang_bei.png": lambda: framed(720, 110, NIGHT, GOLD),
        "zhangjiao_icon.png": lambda: card(100, 110, EMBER, 4, 1),
        "huangjin_icon.png": lambda: card(100, 110, EMBER, 1, 2),
    }
    for star, colour in enumerate(QUALITY_COLOURS):
        pictures["general_card_border_%d.png" % star] = lambda c=colour: ring_border(77, 197, c)
    for kind, colour in TROOP_TYPE_COLOURS.items():
        pictures["troop_type_%d.png" % kind] = lambda c=colour: diamond_plate(32, IVORY, c, 2, 10)
    return {"Uncompressed/" + name: draw for name, draw in pictures.items()}


def strategy_page_pictures():
    """The counsellor page's own pictures, in Uncompressed/ (its ground, its large and back buttons, the
    slot frame and one panel are the legion screens'): the panels it stretches, the plates of its
    headings, the slot lock and arrow, and the strategy cell's highlight."""
    pictures = {
        # A light page: the training page writes its captions in dark brown and its values in dark red on
        # it. Wider than both pages' side insets (413 and 415 pixels), which are kept unstretched.
        "wu_jiang_xin_xi_bei_jing.png": lambda: framed(832, 64, PARCHMENT, BRONZE, thickness=4, inset=4),
        "tan_suo_bei_jing_tou_1.png": lambda: framed(64, 64, DUSK, BRONZE),
        "wu_jiang_xin_zhong_bei.png": lambda: framed(72, 72, INDIGO, BRONZE),
        "ji_ce_pei_zhi_huang_qu_1.png": lambda: framed(120, 40, BRONZE, GOLD),
        # Wide enough for the profile popup's 35-pixel corners too.
        "ji_ce_pei_zhi_huang_qu.png": lambda: framed(80, 48, BRONZE, GOLD),
        "ji_ce_pei_zhi_jing_zhi.png": lambda: diamond_plate(40, CLEAR, STONE, 2, 12),
        "ji_ce_pei_zhi_jian_tou.png": lambda: arrow(24, 20, IVORY),
        "ji_ce_pei_zhi_xuan_zhong.png": lambda: ring(98, GOLD, 4, IVORY),
    }
    return {"Uncompressed/" + name: draw for name, draw in pictures.items()}


def sign_picture(plus):
    """A blue number's sign on a clear ground: a bar, crossed for the plus."""
    picture = Canvas(20, 30, CLEAR)
    picture.rect(2, 13, 16, 4, (90, 170, 250))
    if plus:
        picture.rect(8, 7, 4, 16, (90, 170, 250))
    return picture


def digit_picture(character):
    """One blue digit of a strategy's number on a clear ground."""
    picture = Canvas(20, 30, CLEAR)
    digit(picture, 2, 2, 16, 26, character, (90, 170, 250), 3)
    return picture


def strategy_window_pictures():
    """The battle's strategy windows, in Uncompressed/: the list's title word, a cell's grey cover and the
    close button at rest, the friend cards' name plate, the number cells' ground, and the numbers' signs
    and digits (the minus with 1 to 3, the plus with 0 to 9) of the numbers a strategy offers."""
    pictures = {
        "shi_yong_ji_ci_zi.png": lambda: framed(160, 36, CLEAR, GOLD, 2, 0),
        "xuan_guan_bei_jing_1.png": lambda: framed(94, 98, (40, 40, 40, 170), STONE),
        "xin_zhan_dou_guan_bi_an_up.png": lambda: close_button(LACQUER),
        "ji_ci_ren_wu_bei_1.png": lambda: framed(111, 26, (12, 12, 16, 200), BRONZE, 2, 0),
        "ji_ci_bei_jing_xiao_kuang.png": lambda: framed(111, 100, NIGHT, GOLD),
        "ji_ci_fu_hao_lan_jian.png": lambda: sign_picture(False),
        "ji_ci_fu_hao_lan_jia.png": lambda: sign_picture(True),
    }
    for n in range(1, 4):
        pictures["ji_ci_fu_hao_lan_jian_%d.png" % n] = lambda c=str(n): digit_picture(c)
    for n in range(0, 10):
        pictures["ji_ci_fu_hao_lan_jia_%d.png" % n] = lambda c=str(n): digit_picture(c)
    return {"Uncompressed/" + name: draw for name, draw in pictures.items()}


def ring_border(width, height, colour):
    """A card border: a band of the colour 8 pixels wide with a gold inner rule, clear inside."""
    frame = Canvas(width, height, CLEAR)
    frame.outline(0, 8, colour)
    frame.outline(8, 2, GOLD)
    return frame


def effect_frames(count, colour):
    """The frames of a training effect's sheet: a diamond of the colour growing frame by frame, 96 x 96
    each, side by side."""
    frames = []
    for i in range(count):
        radius = 12 + i * 34 // max(count - 1, 1)

        def draw(canvas, x, y, w, h, r=radius):
            canvas.rect(x, y, w, h, CLEAR)
            canvas.diamond(x + w // 2, y + h // 2, r, 6, colour)
        frames.append((i, draw))
    return frames


def icon():
    """The bundle's icon, which also tells the preloader where the bundle lies: a gold diamond on
    lacquer."""
    picture = Canvas(57, 57, LACQUER)
    picture.diamond(28, 28, 24, 5, GOLD)
    return picture


def loading(sky, ground):
    """A loading page's picture: a flat sky over a band of ground with a wall of merlons, framed in gold.
    The middle, where nothing is written, is all sky."""
    picture = Canvas(960, 640, sky)
    picture.rect(0, 520, 960, 120, ground)
    for x in range(0, 960, 48):
        picture.rect(x, 496, 32, 24, ground)
    gold_frame(picture)
    return picture


def tutorial_pictures():
    """The tutorial overlay's pictures, in Uncompressed/: the counsellor, the text box with its name
    plate and continue mark, the note's plate (cut with 30-pixel side caps, 34 above and 10 below) and
    the two hands, each pointing the way it is drawn unturned (the right hand right, the left hand
    left)."""
    def counsellor():
        figure = Canvas(200, 300, MIST)
        figure.rect(60, 120, 80, 180, LACQUER)
        figure.rect(75, 50, 50, 60, IVORY)
        figure.rect(70, 30, 60, 20, NIGHT)
        return figure

    def text_box():
        box = Canvas(720, 180, IVORY)
        for inset in (4, 12):
            box.outline(inset, 3, BRONZE)
        return box

    def name_plate():
        plate = Canvas(160, 50, GOLD)
        plate.rect(0, 0, 160, 4, LACQUER)
        plate.rect(0, 46, 160, 4, LACQUER)
        return plate

    def continue_mark():
        mark = Canvas(24, 24, IVORY)
        mark.diamond(12, 12, 10, 4, LACQUER)
        return mark

    def hand(right):
        picture = Canvas(80, 48, IVORY)
        palm = 0 if right else 48
        finger = 32 if right else 0
        picture.rect(palm, 0, 32, 48, BRONZE)
        picture.rect(finger, 18, 48, 12, BRONZE)
        return picture

    return {
        "Uncompressed/dui_hua_kuang_ren_wu.png": counsellor,
        "Uncompressed/dui_hua_kuang_bei_1.png": text_box,
        "Uncompressed/dui_hua_kuang_bei_2.png": name_plate,
        "Uncompressed/dui_hua_kuang_bei_3.png": continue_mark,
        "Uncompressed/dui_hua_kuang_bei_sdf.png": lambda: framed(80, 60, (52, 30, 22), GOLD),
        "Uncompressed/hand_Right.png": lambda: hand(True),
        "Uncompressed/hand_Left.png": lambda: hand(False),
    }


def tab_brackets():
    """The selected tab's mark, laid over its caption: gold brackets at both ends of a clear 120 x 24, so
    the caption between them stays in view (stretched, the brackets keep 50 pixels at either end)."""
    mark = Canvas(120, 24, CLEAR)
    for left in (0, 114):
        mark.rect(left, 0, 6, 24, GOLD)
    mark.rect(0, 0, 14, 3, GOLD)
    mark.rect(0, 21, 14, 3, GOLD)
    mark.rect(106, 0, 14, 3, GOLD)
    mark.rect(106, 21, 14, 3, GOLD)
    return mark


def social_pictures():
    """The friends' and mail windows' pictures, in Uncompressed/: the profile popup's frame, strips and
    portrait backing, the card suits' colour frames, the list rows' backgrounds (a new mail's and the
    others'), the players' head backing and frame, the invitation row's red plate, the search window's
    frame and tab mark, the level badge, the friends window's and the mailbox's title words and the
    system notices' icon."""
    pictures = {
        # Stretched with 310-pixel corners left and right.
        # A light page: the profile's captions and values are written on it in dark brown and red.
        "hao_you_lei_bei_jing.png": lambda: framed(640, 60, IVORY, GOLD),
        # The profile's header strip, stretched with 3-pixel caps left and right and 20 above and below: a
        # light page too, with its rule in the caps, for the brown words of the last login written on it.
        "hao_you_lei_bei_chang.png": lambda: framed(40, 60, IVORY, BRONZE, 2, 0),
        "wu_jiang_xin_xi_xiao_chang_bei_1.png": name_band,
        "wu_jiang_xin_xi_xiao_chang_bei_2.png": lambda: framed(180, 200, DUSK, BRONZE),
        # The rows' and the stage and strategy cards' pages, whose captions are dark: a new mail's is of pale
        # jade, the others' of ivory.
        "you_xiang_bei_jing_1.png": lambda: paper(120, 100, JADE_PAPER, JADE, GOLD),
        "xuan_guan_bei_jing.png": lambda: paper(100, 96, IVORY, BRONZE, BRONZE),
        "hao_you_lei_tou_xiang_1.png": lambda: Canvas(84, 84, NIGHT),
        "hao_you_lei_tou_xiang.png": lambda: ring(88, GOLD, 4, BRONZE),
        "you_xiang_bei_hong.png": lambda: framed(80, 40, LACQUER, GOLD),
        # A parchment plate: the rename dialogs write on it in dark red and green.
        "hao_you_lei_fang_bei.png": lambda: framed(80, 80, IVORY, GOLD),
        "xuan_guan_an_niu_dian.png": tab_brackets,
        "hao_you_lei_deng_ji.png": lambda: diamond_plate(56, LACQUER, GOLD, 2, 6),
        # The friends window's title words, over the title plate.
        "hao_you_lei_biao_zi.png": lambda: framed(160, 40, GOLD, LACQUER, 3, 3),
        # The mailbox's title words, and a system notice's icon on its row.
        "you_xiang_yi_lan_zi.png": lambda: framed(160, 40, IVORY, LACQUER, 3, 3),
        "company_icon.png": lambda: diamond_plate(96, INDIGO, IVORY, 6, 8),
    }
    # The card suits' frames (21 hearts, 22 diamonds, 23 clubs, 24 spades): the suit on ivory, red or
    # black as on a battle card, inside a band of the suit's own colour.
    for code, mark, colour, band in ((21, "♥", LACQUER, LACQUER), (22, "♦", LACQUER, BRONZE),
                                     (23, "♣", NIGHT, JADE), (24, "♠", NIGHT, INDIGO)):
        pictures["color_type_%d.png" % code] = lambda m=mark, c=colour, b=band: suit_frame(m, c, b)
    return {"Uncompressed/" + name: draw for name, draw in pictures.items()}


def legion_pictures():
    """The legion screens' pictures, in Uncompressed/: the general selector's backdrop, panel (stretched
    between 382-pixel end caps), back and option buttons; the legion cards' backgrounds (filled and empty),
    name plate and the leader's and the chosen general's marks (the cards' buttons are the dialogs')."""
    wood = (52, 30, 22)
    return {
        "Uncompressed/zhu_jie_mian_bei_jing.png": lambda: framed(960, 640, DUSK, BRONZE, 6, 0),
        "Uncompressed/jun_tan_bian_bei_jing.png": lambda: framed(800, 80, wood, GOLD),
        "Uncompressed/zhu_jie_mian_fan_hui_an.png": lambda: diamond_plate(74, LACQUER, GOLD, 2, 6),
        "Uncompressed/zhu_jie_mian_fan_hui_an_down.png": lambda: diamond_plate(74, EMBER, GOLD, 2, 6),
        "Uncompressed/jun_tan_bian_hui_an_niu_up.png": lambda: framed(120, 75, STONE, GOLD),
        "Uncompressed/jun_tan_bian_hui_an_niu_down.png": lambda: framed(120, 75, EMBER, GOLD),
        # Parchment under a legion card's level and power, which are written in dark ink.
        "Uncompressed/jun_tan_bian_bei_jing_1.png": lambda: framed(158, 505, IVORY, BRONZE),
        "Uncompressed/jun_tan_bian_bei_jing_2.png": lambda: framed(160, 36, LACQUER, GOLD, 2, 0),
        "Uncompressed/jun_tan_bian_bei_jing_3.png": lambda: framed(158, 505, NIGHT, STONE),
        # A plain plate: its words must read at 40 pixels, over a team icon.
        "Uncompressed/jun_tan_bian_zhu_jiang_zi.png": lambda: framed(40, 40, LACQUER, GOLD, 2, 1),
        "Uncompressed/xuan_zhe_zhong_zi.png": lambda: diamond_plate(48, JADE, IVORY, 2, 6),
        # The legion editor: the totals bar (a mark before each of power, hit points and defence), the
        # revert button while it is off, the gold button of the legion choice and its icon; the legion
        # team selection: its panel (stretched between 385-pixel end caps), a strip's plate (30-pixel
        # corners) and an empty position's frame.
        "Uncompressed/jun_tan_bian_bei_chang.png": totals_bar,
        "Uncompressed/jun_tan_bian_hui_hui_an_niu_disabled.png": lambda: framed(120, 75, (64, 62, 60), STONE),
        "Uncompressed/jun_tan_bian_huang_an_niu_up.png": lambda: framed(120, 75, BRONZE, GOLD),
        "Uncompressed/jun_tan_bian_huang_an_niu_down.png": lambda: framed(120, 75, EARTH, GOLD),
        # Small enough to stay clear of the legion title it stands before on the gold button.
        "Uncompressed/jun_tan_bian_huang_tu_biao.png": lambda: diamond_plate(26, GOLD, LACQUER, 1, 4),
        "Uncompressed/jun_tan_bian_bei_jing_6.png": lambda: framed(800, 60, wood, GOLD),
        "Uncompressed/tan_suo_bei_jing_tou_2.png": lambda: framed(80, 80, NIGHT, BRONZE),
        "Uncompressed/ji_ce_pei_zhi_wu_ping_kuang.png": lambda: framed(84, 84, DUSK, STONE, 4, 2),
    }


def legion_choice_pictures():
    """The legion choice's pictures, in Uncompressed/: its frame and the tip bubble (stretched with
    12-pixel corners), the character beside the start button (a lacquer-robed figure on dusk), the start
    button (normal and pressed) with its caption, and the power strip's caption (gold bars)."""
    def character():
        figure = Canvas(160, 220, DUSK)
        figure.rect(60, 20, 40, 40, IVORY)
        figure.rect(40, 64, 80, 140, LACQUER)
        figure.rect(76, 64, 8, 140, GOLD)
        return figure

    def caption(width, height, bars, colour):
        return Canvas(width, height, CLEAR)

    return {
        "Uncompressed/xuan_guan_bei_jing_5.png": lambda: framed(64, 64, NIGHT, BRONZE, 4, 4),
        "Uncompressed/xuan_guan_bei_jing_6.png": lambda: framed(40, 40, IVORY, BRONZE, 2, 2),
        "Uncompressed/xuan_guan_ren_wu.png": character,
        "Uncompressed/xuan_guan_kai_shi_an.png": lambda: diamond_plate(120, LACQUER, GOLD, 4, 6),
        "Uncompressed/xuan_guan_kai_shi_an_down.png": lambda: diamond_plate(120, EMBER, GOLD, 4, 6),
        "Uncompressed/xuan_guan_kai_shi_zi.png": lambda: caption(72, 36, 2, IVORY),
        "Uncompressed/jun_tan_bian_zhan_dou_zi.png": lambda: caption(96, 32, 3, GOLD),
    }


def stage_card_pictures():
    """The stage window's frame and panel strip and the stage cards' pictures, in Uncompressed/ (the card's
    stretched plate is the mail rows'): its cover
    (a lattice on lacquer), the cleared stamp, the enemy's name plate and the enemy frames of normal and
    elite stages (the chosen card's frame and the stamina bun are the shared ones)."""
    def cover():
        lattice = Canvas(225, 270, LACQUER)
        for i in range(0, 270, 30):
            lattice.rect(0, i, 225, 3, GOLD)
        for i in range(0, 225, 30):
            lattice.rect(i, 0, 3, 270, GOLD)
        return lattice

    def stamp():
        # An upright seal in the card's upper left corner, narrow enough to end before the stage's title,
        # centred on the card's top strip, begins: 7 characters of 24 points leave it 28 points.
        mark = Canvas(26, 64, CLEAR)
        mark.outline(1, 2, LACQUER)
        return mark

    return {
        "Uncompressed/xuan_guan_da_hua_wen.png": cover,
        # The stage window's frame and its panel's strip, stretched with 12-pixel corners.
        # As wide as the event main page's panel, whose stretch keeps 410 pixels left and right.
        "Uncompressed/xuan_guan_bei_jing_7.png": lambda: framed(830, 64, (52, 30, 22), GOLD, 4, 4),
        "Uncompressed/xuan_guan_bei_jing_2.png": lambda: framed(48, 40, NIGHT, BRONZE, 3, 2),
        "Uncompressed/xuan_guan_wen_zi.png": stamp,
        "Uncompressed/xuan_guan_ming_zi.png": lambda: framed(150, 34, LACQUER, GOLD, 2, 0),
        "Uncompressed/xuan_guan_wu_jiang_kuang.png": lambda: framed(110, 110, CLEAR, BRONZE, 4, 0),
        "Uncompressed/xuan_guan_wu_jiang_kuang_1.png": lambda: framed(110, 110, CLEAR, GOLD, 4, 0),
    }


CHAPTERS = [("zhangjiao", "chapter_huangjin", (200, 170, 60), "黄巾之乱"),
            ("dongzhuo", "chapter_dongzhuo", LACQUER, "讨伐董卓"), ("yuanshao", "chapter_qunxiong", RIVER, "群雄割据"),
            ("yuanshao_guandu", "chapter_guandu", EARTH, "官渡之战"), ("caocao", "chapter_chibi", (150, 44, 40), "赤壁之战"),
            ("liubei", "chapter_hanzhong", JADE, "汉中之战"), ("sunquan", "chapter_sanfen", (150, 72, 190), "三分天下")]


def campaign_pictures():
    """The chapter map's, the sweep's and the item-source popup's pictures, in Uncompressed/: the chapter
    cards' grounds (open: gold on dusk; closed: stone on night), each chapter's picture (a figure robed in
    the chapter's colour on its field, "<EnemyPic>_campaign.png") and title plate (bars of the colour on
    lacquer, "<Title>_campaign_title.png"); the sweep's flourishes, copper coin and finished seal; the
    popup's panel, its rows' plate and button, and their rule."""
    def chapter(colour):
        picture = Canvas(160, 300, (colour[0] // 3, colour[1] // 3, colour[2] // 3))
        picture.rect(0, 220, 160, 80, EARTH)
        picture.rect(60, 40, 40, 40, IVORY)
        picture.rect(40, 84, 80, 150, colour)
        picture.rect(76, 84, 8, 150, GOLD)
        return picture

    def title(colour, words):
        plate = framed(50, 180, LACQUER, GOLD, 2, 2)
        plate.rect(6, 6, 38, 168, (colour[0] // 2, colour[1] // 2, colour[2] // 2))
        return plate.words(words, IVORY, (4, 8, 42, 164))

    def coin():
        picture = Canvas(40, 40, CLEAR)
        picture.diamond(20, 20, 18, 18, GOLD)
        picture.rect(16, 16, 8, 8, EMBER)
        return picture

    def seal():
        picture = Canvas(180, 80, CLEAR)
        picture.rect(2, 2, 176, 76, IVORY)
        picture.outline(2, 6, LACQUER)
        return picture

    pictures = {
        "Uncompressed/xuan_ju_ben_bei_jing_1.png": lambda: framed(64, 64, DUSK, GOLD, 4, 4),
        "Uncompressed/xuan_ju_ben_bei_jing_2.png": lambda: framed(64, 64, NIGHT, STONE, 4, 4),
        "Uncompressed/xuan_guan_hua_wen.png": lambda: diamond_plate(48, CLEAR, GOLD, 4, 4),
        "Uncompressed/xuan_guan_hua_wen_1.png": lambda: corner_mark(),
        "Uncompressed/zhan_dou_shen_li_jin_bi.png": coin,
        "Uncompressed/xuan_guan_sao_dang_wan_cheng.png": seal,
        "Uncompressed/wu_jiang_xin_xiao_bei.png": lambda: framed(370, 420, IVORY, BRONZE, 6, 4),
        "Uncompressed/wu_jiang_xin_xiao_bei_1.png": lambda: framed(220, 20, (236, 226, 196), BRONZE, 1, 0),
        "Uncompressed/wu_jiang_xin_xiao_bei_2.png": lambda: Canvas(276, 2, BRONZE),
        "Uncompressed/wu_jiang_xin_zhong_bei_3.png": lambda: framed(64, 40, (236, 226, 196), GOLD, 2, 2),
    }
    for enemy, name, colour, words in CHAPTERS:
        pictures["Uncompressed/%s_campaign.png" % enemy] = lambda colour=colour: chapter(colour)
        pictures["Uncompressed/%s_campaign_title.png" % name] = lambda c=colour, w=words: title(c, w)
    return pictures


def corner_mark():
    """A flourish for a list's corner: a gold bracket along its top and left edges."""
    mark = Canvas(32, 32, CLEAR)
    mark.rect(0, 0, 32, 4, GOLD)
    mark.rect(0, 0, 4, 32, GOLD)
    return mark


def totals_bar():
    """The legion editor's totals bar, 840 x 84: lacquer in a gold rule, with the name of each of the
    three totals (power, life, defence) in gold before its number (the numbers end at 326, 550 and 768,
    the first six digits long at full size, the others five at three quarters)."""
    bar = framed(840, 84, LACQUER, GOLD)
    for x, words in ((106, "战力"), (392, "生命"), (610, "防御")):
        bar.words(words, GOLD, (x - 40, 22, 80, 40))
    return bar


def save_font(name, page, lines):
    """Writes a bitmap font's page "FNT/<name>.png" and its text description "FNT/<name>.fnt"."""
    folder = os.path.join(RES, "FNT")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".png"), "wb") as f:
        f.write(page.png())
    with open(os.path.join(folder, name + ".fnt"), "w") as f:
        f.write("\n".join(lines) + "\n")


def write_digit_font(name, colour, width=18, height=30, thickness=4, padding=3, characters="0123456789",
                     rim=None):
    """Writes the bitmap font "FNT/<name>.fnt" (the text form) and its page "FNT/<name>.png": the digits 0
    to 9 as seven-stroke figures of the colour on a clear ground (and the slash when asked), each in a cell
    of its own, rimmed two pixels wide in the rim colour when one is given."""
    cell_width, cell_height = width + 2 * padding, height + 2 * padding
    page = Canvas(cell_width * len(characters), cell_height, CLEAR)
    lines = ['info face="%s" size=%d bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=0 aa=1 '
             'padding=0,0,0,0 spacing=0,0' % (name, cell_height),
             "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0"
             % (cell_height, cell_height - padding, page.width, page.height),
             'page id=0 file="%s.png"' % name,
             "chars count=%d" % len(characters)]
    for i, character in enumerate(characters):
        digit(page, i * cell_width + padding, padding, width, height, character, colour, thickness)
        if rim:
            page.rim(rim, 2, (i * cell_width, 0, cell_width, cell_height))
        lines.append("char id=%d x=%d y=0 width=%d height=%d xoffset=0 yoffset=0 xadvance=%d page=0 chnl=15"
                     % (ord(character), i * cell_width, cell_width, cell_height, cell_width))
    save_font(name, page, lines)


def battleground(canvas, top, sky, ground, feature, left=0):
    """One 960 x 640 battle background from row top and column left: sky, ground from two thirds down,
    and a feature drawn over the horizon."""
    canvas.rect(left, top, 960, 640, sky)
    canvas.rect(left, top + 420, 960, 220, ground)
    feature(canvas, top, left)


def boat(canvas, top, left=0):
    canvas.rect(left, top + 380, 960, 60, RIVER)
    canvas.rect(left + 380, top + 340, 200, 40, EARTH)
    canvas.rect(left + 470, top + 220, 12, 120, EARTH)


def bridge_hill(canvas, top, left=0):
    for col in range(960):
        height = 200 - abs(col - 300) // 2
        if height > 0:
            canvas.rect(left + col, top + 420 - height, 1, height, JADE)
    canvas.rect(left + 560, top + 380, 300, 16, EARTH)


def village(canvas, top, left=0):
    for x in range(120, 840, 180):
        canvas.rect(left + x, top + 330, 110, 90, EARTH)
        canvas.diamond(left + x + 55, top + 330, 55, 6, LACQUER)


def wall(canvas, top, left=0):
    canvas.rect(left, top + 300, 960, 120, STONE)
    for x in range(0, 960, 60):
        canvas.rect(left + x, top + 270, 36, 30, STONE)


def fort(canvas, top, left=0):
    """A fort's gate between two towers on a rise."""
    canvas.rect(left + 260, top + 380, 440, 40, EARTH)
    for x in (300, 580):
        canvas.rect(left + x, top + 220, 80, 160, STONE)
        for merlon in range(0, 80, 20):
            canvas.rect(left + x + merlon, top + 204, 12, 16, STONE)
    canvas.rect(left + 380, top + 280, 200, 100, STONE)
    canvas.rect(left + 450, top + 310, 60, 70, EMBER)


def ui_frame(canvas, x, y, w, h):
    canvas.rect(x, y, w, h, GOLD)
    canvas.rect(x + 6, y + 6, w - 12, h - 12, LACQUER)


def ui_button(canvas, x, y, w, h):
    canvas.rect(x, y, w, h, LACQUER)
    canvas.rect(x + 4, y + 4, w - 8, 3, GOLD)
    canvas.rect(x + 4, y + h - 7, w - 8, 3, GOLD)


def ui_diamond(canvas, x, y, w, h):
    canvas.rect(x, y, w, h, INDIGO)
    canvas.diamond(x + w // 2, y + h // 2, min(w, h) // 2 - 2, 4, GOLD)


def ui_flat(colour):
    return lambda canvas, x, y, w, h: canvas.rect(x, y, w, h, colour)


def clear_around(draw, margin=4):
    """A piece drawn on a sheet with a clear margin round it: a small piece drawn at a fraction of a pixel
    samples its neighbours on the texture, and the sheet's own ground would edge it with a dark line."""
    def drawn(canvas, x, y, w, h):
        canvas.rect(x - margin, y - margin, w + 2 * margin, h + 2 * margin, CLEAR)
        draw(canvas, x, y, w, h)
    return drawn


def ui_plate(ground, rule, thickness=3, inset=3):
    """A flat plate inside a rule, for pictures stretched as nine-slices: the rule stays in the corners
    and along the edges, the middle is one colour."""
    def draw(canvas, x, y, w, h):
        canvas.rect(x, y, w, h, ground)
        for rx, ry, rw, rh in ((inset, inset, w - 2 * inset, thickness),
                               (inset, h - inset - thickness, w - 2 * inset, thickness),
                               (inset, inset, thickness, h - 2 * inset),
                               (w - inset - thickness, inset, thickness, h - 2 * inset)):
            canvas.rect(x + rx, y + ry, rw, rh, rule)
    return draw


def ui_close(ground, mark):
    """A close button: a filled diamond with a cross."""
    def draw(canvas, x, y, w, h):
        ui_emblem(ground, GOLD)(canvas, x, y, w, h)
        size = min(w, h) // 2
        left, top = x + (w - size) // 2, y + (h - size) // 2
        for k in range(size):
            canvas.rect(left + k, top + k, 4, 4, mark)
            canvas.rect(left + size - 4 - k, top + k, 4, 4, mark)
    return draw


def ui_plus(ground):
    """A plus in ivory on a square of the ground inside a gold rule."""
    def draw(canvas, x, y, w, h):
        ui_plate(ground, GOLD, 2, 1)(canvas, x, y, w, h)
        canvas.rect(x + w // 2 - 3, y + 8, 6, h - 16, IVORY)
        canvas.rect(x + 8, y + h // 2 - 3, w - 16, 6, IVORY)
    return draw


def avatar_frame(canvas, x, y, w, h):
    """The top bar's avatar frame: a gold rule round a clear window for the general's icon at its upper
    left, a plate for the level to its right and a band for the name below."""
    canvas.rect(x, y, w, h, CLEAR)
    ui_plate(CLEAR, GOLD, 4, 8)(canvas, x, y, 96, 96)
    canvas.rect(x + 100, y + 52, 46, 30, INDIGO)
    canvas.rect(x + 4, y + 98, w - 8, 34, NIGHT)
    canvas.rect(x + 4, y + 98, w - 8, 2, GOLD)


def ui_emblem(ground, rule, thickness=8):
    """A diamond filled with ground inside a rule, on a transparent square: the faces of the busy
    overlay's turning emblem, the dialogs' flourishes and stars."""
    def draw(canvas, x, y, w, h):
        canvas.rect(x, y, w, h, CLEAR)
        radius = min(w, h) // 2 - 1
        canvas.diamond(x + w // 2, y + h // 2, radius, radius + 1, ground)
        canvas.diamond(x + w // 2, y + h // 2, radius, thickness, rule)
    return draw


# The sky of a battleground's waves 1 to 3 (a wave counted from 0 shows picture wave mod 3 + 1): the
# battleground's own sky, then dusk, then night.
WAVE_SKIES = [None, (92, 60, 70), NIGHT]


def background_sheet(*battlegrounds):
    """The wave backgrounds "<name>_1.png" to "<name>_3.png" of each battleground (name, sky, ground,
    feature), the three waves one above the other and the battlegrounds side by side."""
    frames = []
    for column, (name, sky, ground, feature) in enumerate(battlegrounds):
        for wave, wave_sky in enumerate(WAVE_SKIES):
            frames.append(("%s_%d.png" % (name, wave + 1), column * 960, wave * 640, 960, 640,
                           lambda canvas, x, y, w, h, s=wave_sky or sky, g=ground, f=feature:
                           battleground(canvas, y, s, g, f, x)))
    return (960 * len(battlegrounds), 640 * len(WAVE_SKIES), frames, None)


# Which of the seven segments (top, top right, bottom right, bottom, bottom left, top left, middle) each
# digit lights.
SEGMENTS = {"0": "abcdef", "1": "bc", "2": "abdeg", "3": "abcdg", "4": "bcfg", "5": "acdfg", "6": "acdefg",
            "7": "abc", "8": "abcdefg", "9": "abcdfg", "-": "g"}


def digit(canvas, x, y, w, h, character, colour, stroke=2):
    """A digit of seven segments in a box of w x h, stroke thick (a "1" a flagged stem on a foot); a slash
    is a stair of squares, a point a square at the foot and an "x" a cross in the lower half."""
    half = h // 2
    if character == "/":
        # A stair of squares from the lower left to the upper right.
        steps = h // stroke
        for k in range(steps):
            canvas.rect(x + (w - stroke) * (steps - 1 - k) // max(steps - 1, 1), y + k * stroke, stroke, stroke,
                        colour)
        return
    if character == ".":
        canvas.rect(x + (w - 2 * stroke) // 2, y + h - 2 * stroke, 2 * stroke, 2 * stroke, colour)
        return
    if character == "x":
        size = min(w, half)
        for k in range(size - stroke + 1):
            canvas.rect(x + (w - size) // 2 + k, y + half + k, stroke, stroke, colour)
            canvas.rect(x + (w + size) // 2 - stroke - k, y + half + k, stroke, stroke, colour)
        return
    if character == "1":
        # A stem in the middle with a flag and a foot: the two right segments alone read as "|".
        stem = x + (w - stroke) // 2
        canvas.rect(stem, y, stroke, h, colour)
        canvas.rect(stem - max(w // 4, stroke), y, max(w // 4, stroke), stroke, colour)
        canvas.rect(x + w // 6, y + h - stroke, w - 2 * (w // 6), stroke, colour)
        return
    bars = {"a": (x, y, w, stroke), "b": (x + w - stroke, y, stroke, half), "c": (x + w - stroke, y + half, stroke, h - half),
            "d": (x, y + h - stroke, w, stroke), "e": (x, y + half, stroke, h - half), "f": (x, y, stroke, half),
            "g": (x, y + half - stroke // 2, w, stroke)}
    for segment in SEGMENTS.get(character, ""):
        canvas.rect(*bars[segment], colour)


def number_face(colour):
    """A card's number: its digits on an ivory plate."""
    def draw(canvas, x, y, w, h, number=1):
        canvas.rect(x, y, w, h, IVORY)
        text = str(number)
        width = (w - 6) // len(text)
        for i, character in enumerate(text):
            digit(canvas, x + 3 + i * width + 1, y + 4, width - 2, h - 8, character, colour)
    return draw


def suit(shape, colour):
    """A card suit on a transparent square: a heart, diamond, club or spade as plain shapes."""
    def draw(canvas, x, y, w, h):
        canvas.rect(x, y, w, h, CLEAR)
        cx, cy = x + w // 2, y + h // 2
        if shape == "diamond":
            canvas.diamond(cx, cy, w // 2 - 1, w // 2, colour)
        elif shape == "heart":
            canvas.diamond(cx, cy + 2, w // 2 - 2, w // 2, colour)
            canvas.rect(x + 2, y + 3, w // 2 - 2, h // 3, colour)
            canvas.rect(cx, y + 3, w // 2 - 2, h // 3, colour)
        else:
            canvas.diamond(cx, cy - 2, w // 2 - 3, w // 2, colour)
            canvas.rect(cx - 2, cy, 4, h // 2 - 1, colour)
            if shape == "club":
                canvas.rect(x + 2, cy - 3, w - 4, 6, colour)
    return draw


def card_frame(colour, thickness):
    """A frame round a card, transparent inside."""
    def draw(canvas, x, y, w, h):
        canvas.rect(x, y, w, h, CLEAR)
        canvas.rect(x, y, w, thickness, colour)
        canvas.rect(x, y + h - thickness, w, thickness, colour)
        canvas.rect(x, y, thickness, h, colour)
        canvas.rect(x + w - thickness, y, thickness, h, colour)
    return draw


def card_back(canvas, x, y, w, h):
    """The gold frame that covers a card's face like a back."""
    canvas.rect(x, y, w, h, GOLD)
    canvas.rect(x + 6, y + 6, w - 12, h - 12, BRONZE)
    canvas.diamond(x + w // 2, y + h // 2, min(w, h) // 2 - 10, 6, GOLD)


def card_table(canvas, x, y, w, h):
    """The table of the battle hand along the bottom of the battle screen."""
    canvas.rect(x, y, w, h, (52, 30, 22))
    canvas.rect(x, y, w, 4, GOLD)
    canvas.rect(x, y + 8, w, 2, BRONZE)


# The suits by their type3 code: hearts, diamonds, clubs, spades.
SUITS = [(21, "heart", LACQUER), (22, "diamond", LACQUER), (23, "club", NIGHT), (24, "spade", NIGHT)]
# A battle card is 110 x 150 points; its pieces stand on it as CPokerView places them.
CARD_SIZE = (110, 150)


def battle_card_sheet():
    """The battle hand's pictures: the card's border, selection and gold frames, the number faces (red and
    black, 1 to 13) and the suits; the card table; the strategy button with its bar and highlight. The troop
    type icons are the general cards' pictures."""
    w, h = CARD_SIZE
    frames = [("general_card_border_battle_1.png", 0, 0, w, h, card_frame(BRONZE, 5)),
              ("xin_zhan_dou_xuan_zhong_kuan.png", 120, 0, w + 4, h + 4, card_frame(JADE, 4)),
              ("xin_zhan_dou_wu_jiang_ka_huang_1.png", 240, 0, w, h, card_back),
              ("xin_zhan_dou_zhong_bei_jing.png", 0, 660, 960, 170, card_table),
              ("xin_zhan_dou_fa_shu_an.png", 360, 0, 90, 90, diamond_button(INDIGO)),
              ("xin_zhan_dou_fa_shu_an_down.png", 460, 0, 90, 90, diamond_button(DUSK)),
              ("xin_zhan_dou_fa_shu_xue_cao_2.png", 560, 0, 134, 26, ui_flat(GOLD)),
              ("xin_zhan_dou_fa_shu_xue_cao.png", 560, 30, 124, 18, framed_bar),
              ("xin_zhan_dou_fa_shu_xue_cao_1.png", 560, 52, 120, 14, ui_flat(JADE)),
              # The light laid over a card as it is launched: the plain one and that of a strong hand.
              ("xin_zhan_dou_wu_jiang_ka_tou_ming.png", 700, 0, w, h, ui_flat(IVORY)),
              ("xin_zhan_dou_wu_jiang_ka_tou_ming_1.png", 820, 0, w, h, ui_flat(GOLD))]
    for number in range(1, 14):
        for row, (name, colour) in enumerate((("hong", LACQUER), ("hei", NIGHT))):
            draw = number_face(colour)
            frames.append(("xin_zhan_dou_ka_%s_%d.png" % (name, number), (number - 1) * 34, 170 + row * 40,
                           30, 36, lambda c, x, y, fw, fh, d=draw, n=number: d(c, x, y, fw, fh, n)))
    for i, (code, shape, colour) in enumerate(SUITS):
        frames.append(("xin_zhan_dou_hua_se_%d.png" % code, i * 28, 260, 24, 24, suit(shape, colour)))
    return ui_sheet(frames, 1024, 1024)


def suit_pictures():
    """The card suits again as pictures of their own, in Uncompressed/: the training page marks a troop's
    suit outside the battle, where the battle's sheet is not loaded."""
    def draw(shape, colour):
        picture = Canvas(24, 24, CLEAR)
        suit(shape, colour)(picture, 0, 0, 24, 24)
        return picture
    return {"Uncompressed/xin_zhan_dou_hua_se_%d.png" % code: lambda s=shape, c=colour: draw(s, c)
            for code, shape, colour in SUITS}


def diamond_button(ground):
    def draw(canvas, x, y, w, h):
        canvas.rect(x, y, w, h, CLEAR)
        canvas.diamond(x + w // 2, y + h // 2, w // 2 - 1, w // 2, ground)
        canvas.diamond(x + w // 2, y + h // 2, w // 2 - 1, 5, GOLD)
        canvas.rect(x + w // 2 - 6, y + h // 2 - 16, 12, 32, IVORY)
    return draw


def fading_band(ground, rule, fade=30):
    """A see-through band with a rule along its top and bottom whose ends fade out over fade pixels: the
    score panel's strip, whose stretched copy for the bonus pool runs off the screen's right edge."""
    def draw(canvas, x, y, w, h):
        for col in range(w):
            reach = min(col + 1, w - col, fade)
            for colour, top, rows in ((ground, 0, h), (rule, 2, 2), (rule, h - 4, 2)):
                faded = colour[:3] + ((colour[3] if len(colour) == 4 else 255) * reach // fade,)
                canvas.rect(x + col, y + top, 1, rows, faded)
    return draw


def framed_bar(canvas, x, y, w, h):
    canvas.rect(x, y, w, h, GOLD)
    canvas.rect(x + 2, y + 2, w - 4, h - 4, NIGHT)


def flash_sheet(name, count, colour, size=(24, 14)):
    """The frame animation name_0 to name_<count - 1>, each of size: a flash that brightens and fades."""
    w, h = size
    def frame(k):
        level = min(k, count - 1 - k) * 255 // count
        tint = tuple(min(255, c + level) for c in colour) + (max(60, 255 - k * 8),)
        return lambda canvas, x, y, fw, fh: canvas.rect(x, y, fw, fh, tint)
    return ui_sheet([("%s_%d.png" % (name, k), k * (w + 2), 0, w, h, frame(k)) for k in range(count)],
                    (w + 2) * count, h + 2)


def shards_sheet(name, count, size):
    """A card breaking: name_0 to name_<count - 1>, shards of the card's gold flying apart and fading."""
    w, h = size
    def frame(k):
        def draw(canvas, x, y, fw, fh):
            canvas.rect(x, y, fw, fh, CLEAR)
            spread = k * 3
            alpha = max(40, 255 - k * 16)
            for i in range(6):
                sx = x + fw // 2 - 8 + (i % 3 - 1) * (12 + spread)
                sy = y + fh // 2 - 8 + (i // 3 * 2 - 1) * (10 + spread)
                if x <= sx and sx + 16 <= x + fw and y <= sy and sy + 16 <= y + fh:
                    canvas.rect(sx, sy, 16, 16, GOLD[:3] + (alpha,))
        return draw
    return ui_sheet([("%s_%d.png" % (name, k), k * (w + 2), 0, w, h, frame(k)) for k in range(count)],
                    (w + 2) * count, h + 2)


def write_number_font():
    """"FNT/skill_number.fnt", the strategy bar's digits and "%": gold seven-segment glyphs of 10 x 16 on
    the page "skill_number.png", the digits rimmed in dark within their cells (the strategy cards show
    them on their light page)."""
    characters = "0123456789%"
    page = Canvas(128, 16, CLEAR)
    lines = ['info face="skill_number" size=16 bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=0 '
             'aa=1 padding=0,0,0,0 spacing=1,1',
             "common lineHeight=18 base=16 scaleW=128 scaleH=16 pages=1 packed=0",
             'page id=0 file="skill_number.png"',
             "chars count=%d" % len(characters)]
    for i, character in enumerate(characters):
        x = i * 11
        if character == "%":
            page.rect(x, 1, 3, 3, GOLD)
            page.rect(x + 7, 12, 3, 3, GOLD)
            for step in range(16):
                page.rect(x + 9 - step * 10 // 16, step, 2, 1, GOLD)
        else:
            digit(page, x + 1, 1, 8, 14, character, GOLD)
            page.rim(INK, box=(x, 0, 10, 16))
        lines.append("char id=%d x=%d y=0 width=10 height=16 xoffset=0 yoffset=0 xadvance=11 page=0 chnl=15"
                     % (ord(character), x))
    save_font("skill_number", page, lines)


def ui_sheet(frames, width=256, height=128):
    """Pieces side by side on a texture, 256 x 128 unless told: (name, x, y, w, h, draw)."""
    return (width, height, frames, None)


def ridge(sky, hill, base, amplitude, period):
    """A band of sky over a hill line drawn as a triangle wave: hills from base - amplitude to base
    pixels high, one crest every period pixels."""
    def draw(canvas, x, y, w, h):
        canvas.rect(x, y, w, h, sky)
        for col in range(w):
            height = base - amplitude + abs((col % period) - period // 2) * 2 * amplitude // period
            canvas.rect(x + col, y + h - height, 1, height, hill)
    return draw


def street(canvas, x, y, w, h):
    """The town's ground tile: earth with a stone road along the bottom and a kerb above it; the tile
    repeats along the street."""
    canvas.rect(x, y, w, h, EARTH)
    canvas.rect(x, y + h - 90, w, 90, STONE)
    canvas.rect(x, y + h - 96, w, 6, IVORY)
    for col in range(x + 20, x + w, 100):
        canvas.rect(col, y + h - 60, 40, 8, MIST)


def building(roof):
    """A hall: a roof in the given colour over a lacquered front with a dark doorway, on a stone base."""
    def draw(canvas, x, y, w, h):
        canvas.rect(x, y, w, h, NIGHT)
        canvas.rect(x, y + h - 20, w, 20, STONE)
        canvas.rect(x + w // 8, y + h // 3, w * 3 // 4, h * 2 // 3 - 20, LACQUER)
        canvas.rect(x + w * 3 // 8, y + h // 2, w // 4, h // 2 - 20, EMBER)
        for row in range(h // 3):
            inset = (h // 3 - row) * w // (2 * h)
            canvas.rect(x + inset, y + row, w - 2 * inset, 1, roof)
    return draw


def sign(colour):
    """A name board: ivory with a rule in the given colour along the top and bottom."""
    def draw(canvas, x, y, w, h):
        canvas.rect(x, y, w, h, IVORY)
        canvas.rect(x, y, w, 4, colour)
        canvas.rect(x, y + h - 4, w, 4, colour)
    return draw


def shadow(canvas, x, y, w, h):
    """The shadow under a battle unit: a dark flat band on a transparent ground."""
    canvas.rect(x, y, w, h, CLEAR)
    canvas.rect(x + w // 8, y + h // 4, w * 3 // 4, h // 2, SHADOW)


# The town's red dot: a red found nowhere else in the town, so a test can tell it from what lies behind.
RED_DOT = (236, 24, 32)
# The town's five halls by the animation each plays, with their roof colours.
TOWN_HALLS = [("chu_zheng", GOLD), ("jiu_guan", JADE), ("jie_liang_dao", BRONZE), ("chuan_song", RIVER),
              ("ming_jiang_shi_lian", (150, 72, 190))]


def town_sheet():
    """The town's strips, street tile, signs, bubbles and buttons on one 2048 x 1024 texture."""
    frames = [("zhu_xin_jie_ming_bei_7.png", 0, 0, 1910, 263, ridge(MIST, JADE, 200, 60, 382)),
              ("zhu_xin_jie_ming_bei_10.png", 0, 264, 1410, 258, ridge(DUSK, MIST, 150, 50, 470)),
              ("zhu_xin_jie_ming_bei_1.png", 0, 523, 400, 338, street),
              ("zhu_xin_jie_ming_dai_jian.png", 620, 523, 120, 100, building(STONE)),
              ("zhu_jie_mian_hong_dian.png", 750, 523, 24, 24, ui_flat(RED_DOT))]
    names = ["chu_zheng", "jiu_guan", "jun_xie_ku", "zhui_ji_zhan", "ming_jiang_shi_lian"]
    # Boards of two lines, narrow enough that the first hall's, centred 30 points from the town's left
    # edge, stays whole in the window, and low enough to leave the red dot above the second one in view.
    for i, name in enumerate(names):
        frames.append(("zhu_xin_jie_ming_%s_txt.png" % name, 1420 + i * 60, 640, 56, 70, sign(LACQUER)))
    for i in range(5):
        frames.append(("zhu_jie_mian_NPC_txt_%02d.png" % (i + 1), 1570, 264 + i * 64, 100, 60, sign(INDIGO)))
    for i, name in enumerate(["qian_dao", "jing_cai_huo_dong", "chong_zhi"]):
        frames.append(("zhu_xin_jie_ming_%s.png" % name, 1680, 264 + i * 76, 72, 72, ui_diamond))
    # The top bar: the resource panels' frame and plus, the avatar's frame (clear where the icon shows).
    frames += [("zhu_jie_mian_tou_ming_kuang.png", 780, 600, 180, 44, ui_plate(NIGHT, GOLD, 2, 2)),
               ("zhu_jie_mian_jia_hao.png", 970, 600, 40, 40, ui_plus(JADE)),
               ("zhu_jie_mian_jia_hao_down.png", 1020, 600, 40, 40, ui_plus(EMBER)),
               ("zhu_jie_mian_tou_xiang.png", 780, 660, 170, 140, avatar_frame)]
    # The account window's portrait: the backing under the general's icon and the frame over it.
    # The portrait frame of today's ranking below the first place (its name has no extension).
    frames += [("huo_dong_pai_hang_tou_xiang_2", 1140, 660, 84, 84, ui_plate(CLEAR, IVORY, 4, 2))]
    frames += [("zhu_jie_mian_tou_xiang_2.png", 960, 660, 84, 84, ui_flat(INDIGO)),
               ("zhu_jie_mian_tou_xiang_1.png", 1050, 660, 84, 84, ui_plate(CLEAR, GOLD, 4, 2))]
    # The main-menu wheel: its strip's background, handle, arrow and six buttons.
    frames += [("zhu_jie_mian_tu_bei_di.png", 410, 880, 702, 110, ui_plate(DUSK, GOLD)),
               # The handle, centred 17 points from the window's right edge: no wider than 34.
               ("zhu_jie_mian_shi_zi_tou.png", 1120, 880, 34, 84, ui_plate(LACQUER, GOLD)),
               ("zhu_jie_mian_jian_tou.png", 1210, 880, 24, 36, ui_flat(IVORY))]
    for i, (name, colour) in enumerate([("wu_jiang", GOLD), ("jun_tuan", LACQUER), ("jun_shi", JADE),
                                        ("ren_wu", BRONZE), ("hao_you", RIVER), ("you_xiang", MIST)]):
        frames.append(("zhu_jie_mian_%s.png" % name, 1240 + i * 84, 880, 80, 80, ui_emblem(colour, GOLD)))
    return ui_sheet(frames, 2048, 1024)


def ui_ring(colour, thickness):
    """A diamond outline on a transparent square: frames laid over a picture."""
    def draw(canvas, x, y, w, h):
        canvas.rect(x, y, w, h, CLEAR)
        canvas.diamond(x + w // 2, y + h // 2, min(w, h) // 2 - 1, thickness, colour)
    return draw


def ui_arrow_down(colour):
    """A solid arrow pointing up on a clear ground (the battle turns it to point down at its target)."""
    def draw(canvas, x, y, w, h):
        canvas.rect(x, y, w, h, CLEAR)
        canvas.rect(x + w // 3, y + h // 2, w - 2 * (w // 3), h - h // 2, colour)
        for row in range(h // 2):
            reach = row * (w // 2) // max(h // 2, 1)
            canvas.rect(x + w // 2 - reach, y + row, 2 * reach + 1, 1, colour)
    return draw


def ui_flow(step, count):
    """One frame of the flow over a taunting unit's shield: a bright band sweeping down a clear square."""
    def draw(canvas, x, y, w, h):
        canvas.rect(x, y, w, h, CLEAR)
        canvas.rect(x, y + step * (h - 6) // (count - 1), w, 6, (255, 240, 160, 150))
    return draw


# The buff panel's plates by tip kind and the buffs' icons by their type.
BUFF_TIP_COLOURS = {1: JADE, 2: LACQUER}
BUFF_ICON_COLOURS = {30001: (200, 90, 60), 30002: RIVER, 30008: (150, 72, 190)}


def state_bar_sheet():
    """The battle units' state bars: the frame of the HP bars and its red (trailing) and green fills, the
    head's ground and frame, the countdown icon and the taunting unit's shield, the target arrow, the
    countdown's flash, the lost-HP caption, and the buff panel's plates and icons."""
    frames = [("xin_zhan_dou_xue_tou_xue_cao.png", 0, 0, 200, 24, ui_plate(NIGHT, GOLD, 2, 1)),
              ("xin_zhan_dou_xue_tou_xue_cao_hong.png", 0, 28, 188, 12, ui_flat((200, 40, 30))),
              ("xin_zhan_dou_xue_tou_xue_cao_lv.png", 0, 44, 188, 12, ui_flat((60, 180, 70))),
              ("boss_bac.png", 204, 0, 64, 64, ui_emblem(NIGHT, STONE, 4)),
              ("xin_zhan_dou_xue_tou_1.png", 272, 0, 64, 64, ui_ring(GOLD, 5)),
              ("xin_zhan_dou_xue_tou_2.png", 340, 0, 40, 40, ui_emblem(INDIGO, GOLD, 4)),
              ("xin_zhan_dou_dun_pai.png", 384, 0, 40, 40, ui_emblem(STONE, IVORY, 6)),
              ("xin_zhan_dou_jian_tou_hong.png", 428, 0, 28, 36, ui_arrow_down((230, 30, 30))),
              ("wu_jiang_flash.png", 0, 64, 64, 64, ui_emblem(IVORY, GOLD, 10)),
              ("jian_xue_ke_zi.png", 68, 64, 48, 24, ui_plate(LACQUER, IVORY, 2, 2))]
    x = 120
    for tip, colour in BUFF_TIP_COLOURS.items():
        # 90 wide: the panel, two tips and 40 wide, stays on screen from the rightmost place, 845 across.
        frames.append(("%d_buff_type.png" % tip, x, 64, 90, 44, ui_plate(colour, GOLD)))
        x += 104
    for kind, colour in BUFF_ICON_COLOURS.items():
        frames.append(("%d_buff_icon.png" % kind, x, 64, 32, 32, ui_emblem(colour, IVORY, 4)))
        x += 36
    # The buffs' tips and the arrow down beside a tip of kind 2.
    frames += [("buff_tip_up.png", 0, 132, 64, 28, ui_plate(JADE, IVORY, 2, 2)),
               ("buff_tip_down.png", 68, 132, 64, 28, ui_plate(LACQUER, IVORY, 2, 2)),
               ("xin_zhan_dou_xia_jiang_tou.png", 136, 132, 28, 36, ui_arrow_down((60, 200, 90)))]
    return ui_sheet(frames, 512, 192)


def head_pictures():
    """The heads on the state bars, in Uncompressed/: "<EnemyPic>_head.png" of every enemy and
    "<image>_head.png" of every general's item, a filled diamond on a clear ground in colours taken in
    turn; and the portrait "<EnemyPic>_icon.png" of every enemy not pictured as a general."""
    # An enemy pictured as a general (the challenge bosses) has the general's head.
    generals = {row.get("general_id") for row in rows_of("t_general.xml")}
    names = [row.get("EnemyPic", "") for row in rows_of("t_enemy.xml") if row.get("EnemyPic") not in generals]
    names += [row.get("image", "") for row in rows_of("t_iteminfo.xml") if row.get("itemType") == "11"]
    pictures = {}
    colours = [LACQUER, RIVER, JADE, GOLD, BRONZE, MIST, (150, 72, 190)]
    for index, name in enumerate(n for n in names if n):
        colour = colours[index % len(colours)]
        pictures["Uncompressed/%s_head.png" % name] = lambda c=colour: diamond_plate(56, CLEAR, c, 1, 28)
    # The portraits of the stage cards and the week battle's enemies: a card with the enemy's name.
    for index, row in enumerate(r for r in rows_of("t_enemy.xml") if r.get("EnemyPic") not in generals):
        colour = colours[index % len(colours)]
        pictures["Uncompressed/%s_icon.png" % row.get("EnemyPic")] = \
            lambda c=colour, n=row.get("enemy_name", ""): named_card(100, 110, c, n)
    return pictures


def named_card(width, height, ground, name):
    """A portrait standing in for a unit: a card of the ground colour with the name on a band across the
    top, clear of the star row the stage cards lay along a portrait's foot."""
    picture = card(width, height, ground, 1, 0)
    band = height // 4
    picture.rect(4, 4, width - 8, band, NIGHT)
    return picture.words(name, IVORY, (4, 4, width - 8, band))


def boss_banner_pictures():
    """The boss banner's pictures, in Uncompressed/: the banner word and its two characters (gold marks on
    lacquer seals; the light that pops before them is the shared "wu_jiang_chu_guang.png"), the name's frame, and the large portrait
    "<EnemyPic>_detail.png" of every enemy, a framed diamond in colours taken in turn."""
    def seal(width, height, bars):
        return framed(width, height, LACQUER, GOLD, 4, 4)

    pictures = {
        "Uncompressed/di_boss_boss_zi.png": lambda: seal(260, 120, 3),
        "Uncompressed/di_boss_chu_zi.png": lambda: seal(120, 120, 2),
        "Uncompressed/di_boss_xian_zi.png": lambda: seal(120, 120, 1),
        "Uncompressed/di_boss_deng_ming_kuang.png": lambda: framed(360, 64, NIGHT, GOLD, 3, 3),
    }
    colours = [LACQUER, RIVER, JADE, BRONZE, MIST]
    # Every enemy, since the week battle shows any stage's last enemy as its boss.
    bosses = [row.get("EnemyPic", "") for row in rows_of("t_enemy.xml")]
    for index, name in enumerate(n for n in bosses if n):
        colour = colours[index % len(colours)]
        pictures["Uncompressed/%s_detail.png" % name] = lambda c=colour: diamond_plate(320, INDIGO, c, 24, 40)
    return pictures


def challenge_pictures():
    """The daily challenge's pictures, in Uncompressed/: the difficulty caption and the tall portrait
    "<EnemyPic>_battle.png" of every challenge stage's boss (the second enemy of its last wave), lacquer
    cards numbered by the boss."""
    enemies = {row.get("enemy_id"): row for row in rows_of("t_enemy.xml")}
    pictures = {
        # 56 wide: the difficulty's stars begin 37 points right of its middle, each 17 wide.
        "Uncompressed/mei_ri_tiao_zhan_nan_du_zi.png": lambda: framed(56, 24, LACQUER, GOLD, 2, 2),
    }
    for stage in rows_of("t_battleinfo.xml"):
        if stage.get("BattleType") != "4":
            continue
        last_wave = stage.get("EnemyList", "").split("#")[-1].split(",")
        boss = enemies.get(last_wave[1].strip()) if len(last_wave) > 1 else None
        if boss is not None and boss.get("EnemyPic"):
            mark = number(boss, "enemy_id") % 100
            pictures["Uncompressed/%s_battle.png" % boss.get("EnemyPic")] = \
                lambda m=mark: card(111, 153, LACQUER, 4, m)
    return pictures


def arrow_picture(ground):
    """An arrow pointing right on a clear ground: its shaft and head, so a flipped one points left."""
    def draw(canvas, x, y, w, h):
        canvas.rect(x, y, w, h, CLEAR)
        canvas.rect(x + 4, y + h // 2 - 5, w // 2, 10, ground)
        for k in range(h // 2):
            canvas.rect(x + w // 2 + k * (w // 2 - 4) // (h // 2), y + k, 4, h - 2 * k, ground)
    return draw


def hand_type_picture(level, colour_bonus):
    """A hand type's plate: its level's colour (grey, jade, lacquer, gold for 0 to 3) with a bar per level,
    in an ivory rule, or a gold one for the hand whose cards share a type."""
    ground = [STONE, JADE, LACQUER, BRONZE][level]
    def draw(canvas, x, y, w, h):
        ui_plate(ground, GOLD if colour_bonus else IVORY, 3 if colour_bonus else 2, 1)(canvas, x, y, w, h)
        for k in range(level):
            canvas.rect(x + 10 + k * 14, y + 8, 8, h - 16, IVORY)
    return draw


# The sample hand types' display levels, by id 1 to 20 ("t_pokerSkill.xml" holds the same).
HAND_LEVELS = [1, 1, 1, 2, 2, 2, 2, 2, 3, 0, 3, 3, 3, 0, 3, 3, 3, 3, 3, 3]


def battle_screen_sheet():
    """The battle screen's own pictures: the play-cards button (at rest, held, its glow), the multiplier
    panel's frame and title and a plate per hand type (and its "_s" form), the retreat button and its arrow,
    the score panel's strip and icons, and the card detail's plates."""
    frames = [("xin_zhan_dou_chu_pai_an.png", 0, 0, 110, 110, diamond_button(LACQUER)),
              ("xin_zhan_dou_chu_pai_an_down.png", 112, 0, 110, 110, diamond_button(EMBER)),
              ("xin_zhan_dou_chu_pai_an_1.png", 224, 0, 110, 110, ui_emblem(CLEAR, (255, 236, 160), 10)),
              ("xin_zhan_dou_chu_pai_xin_kuang.png", 336, 0, 320, 80, ui_plate(NIGHT, GOLD)),
              ("xin_zhan_dou_chu_pai_wen_zi.png", 660, 0, 70, 30, ui_plate(LACQUER, IVORY, 2, 1)),
              ("xin_zhan_dou_tui_chu_an.png", 740, 0, 64, 64, ui_plate(LACQUER, GOLD)),
              ("xin_zhan_dou_tui_chu_an_down.png", 808, 0, 64, 64, ui_plate(EMBER, GOLD)),
              ("xin_zhan_dou_chu_jian_tou.png", 876, 0, 44, 52, arrow_picture(GOLD)),
              ("xin_zhan_dou_tou_ming_bei.png", 0, 112, 300, 44, fading_band((0, 0, 0, 140), BRONZE)),
              ("xin_zhan_dou_zhan_gong.png", 304, 112, 40, 40, ui_emblem(LACQUER, GOLD, 4)),
              ("xin_zhan_dou_pai_bei.png", 348, 112, 30, 40, card_back),
              ("xin_zhan_dou_che_tui.png", 382, 112, 40, 40, ui_emblem(JADE, GOLD, 4)),
              ("xin_zhan_dou_tou_bei_jing.png", 430, 112, 460, 160, ui_plate(NIGHT, GOLD, 4, 4)),
              ("xin_zhan_dou_tou_bei_jing_1.png", 894, 112, 60, 60, ui_flat(DUSK)),
              ("xin_zhan_dou_tou_bei_jing_2.png", 894, 176, 60, 16, ui_flat(GOLD))]
    for hand in range(1, 21):
        level = HAND_LEVELS[hand - 1]
        for row, suffix in enumerate(("", "_s")):
            frames.append(("xin_zhan_dou_%d%s.png" % (hand, suffix), (hand - 1) % 8 * 124,
                           280 + ((hand - 1) // 8 * 2 + row) * 32, 120, 28, hand_type_picture(level, suffix)))
    return ui_sheet(frames, 1024, 512)


def speed_lines(width, height, colour):
    """The speed lines of a strong hand: bright streaks across a clear band, repeating every 980
    pixels so the scrolling lines wrap without a seam."""
    lines = Canvas(width, height, CLEAR)
    for k in range(24):
        y = 8 + k * (height - 16) // 24
        start = (k * 367) % 980
        length = 180 + (k * 131) % 320
        for x in range(start, width, 980):
            lines.rect(x, y, length, 3, colour)
    return lines


def burst_frame(count, colour):
    """A card burst: a diamond of the colour widening and fading frame by frame."""
    def draw(canvas, x, y, w, h, k):
        canvas.rect(x, y, w, h, CLEAR)
        radius = 10 + k * (w // 2 - 14) // max(count - 1, 1)
        alpha = 255 - k * 180 // max(count - 1, 1)
        canvas.diamond(x + w // 2, y + h // 2, radius, 8, colour + (alpha,))
    return draw


def thunder_frame(canvas, x, y, w, h, k):
    """A bolt from the card's edge outwards, zigzagging differently on each frame."""
    canvas.rect(x, y, w, h, CLEAR)
    col = x + w - 8
    for step in range(8):
        row = y + h // 2 + ((step + k) % 3 - 1) * 12
        canvas.rect(col - 12, row, 12, 4, (255, 236, 160))
        col -= 12



SHEETS = {
    "Common/PVR_Common_0": ui_sheet([("common_frame.png", 0, 0, 96, 96, ui_frame),
                                     ("common_button.png", 96, 0, 160, 60, ui_button)]),
    "Common/PVR_Common_1": ui_sheet([("common_badge.png", 0, 0, 64, 64, ui_diamond),
                                     ("common_red_dot.png", 64, 0, 24, 24, ui_flat(LACQUER)),
                                     ("di_ying_1.png", 96, 0, 64, 20, shadow)]),
    # The busy overlay: the emblem's front and back and the dot after its text.
    "Common/PVR_Common_2": ui_sheet([("du_qu_zhong_00001.png", 0, 0, 120, 120, ui_emblem(GOLD, LACQUER)),
                                     ("du_qu_zhong_00018.png", 120, 0, 120, 120, ui_emblem(JADE, GOLD)),
                                     ("dian.png", 240, 0, 12, 12, ui_flat(IVORY))]),
    # The dialogs: the filter's panel (its corners 350 x 30), the message box's header band between its
    # flourishes, the dialog buttons, the star tiers (1 highest) and the empty star socket, the filter's
    # option and close buttons.
    "Common/PVR_Common_3": ui_sheet([
        ("xuan_zhe_zhong_bei_jing.png", 0, 0, 720, 80, ui_plate(DUSK, GOLD)),
        # Stretched keeping up to 170 pixels left and right and 22.5 above and below.
        ("wu_jiang_xin_zhong_bei_2.png", 640, 184, 360, 56, ui_button),
        ("wu_jiang_xin_xiao_hua_wen.png", 304, 88, 40, 40, ui_emblem(GOLD, BRONZE, 4)),
        ("wu_jiang_xin_xiao_hua_wen_1.png", 348, 88, 40, 40, ui_emblem(GOLD, BRONZE, 4)),
        ("wu_jiang_xin_an_niu_up.png", 400, 88, 72, 54, ui_plate(LACQUER, GOLD)),
        ("wu_jiang_xin_an_niu_down.png", 476, 88, 72, 54, ui_plate(EMBER, GOLD)),
        ("wu_jiang_xin_an_niu_hui.png", 552, 88, 72, 54, ui_plate(STONE, (150, 150, 150))),
        ("huo_d_zhu_xing_1.png", 0, 144, 20, 20, clear_around(ui_emblem((232, 140, 40), IVORY, 2))),
        ("huo_d_zhu_xing_2.png", 36, 144, 20, 20, clear_around(ui_emblem((150, 72, 190), IVORY, 2))),
        ("huo_d_zhu_xing_3.png", 72, 144, 20, 20, clear_around(ui_emblem((64, 112, 208), IVORY, 2))),
        ("huo_d_zhu_xing_4.png", 108, 144, 20, 20, clear_around(ui_emblem((72, 168, 72), IVORY, 2))),
        ("huo_d_zhu_xing_5.png", 144, 144, 20, 20, clear_around(ui_emblem(GOLD, IVORY, 2))),
        ("wu_jiang_xin_xing_xing_di.png", 180, 144, 20, 20, clear_around(ui_emblem(NIGHT, STONE, 2))),
        ("jun_tan_bian_hui_an_niu_up.png", 0, 184, 88, 60, ui_plate(INDIGO, BRONZE)),
        ("jun_tan_bian_hui_an_niu_down.png", 92, 184, 88, 60, ui_plate(NIGHT, GOLD)),
        ("xin_zhan_dou_guan_bi_an.png", 184, 184, 70, 69, ui_close(LACQUER, IVORY)),
        ("xin_zhan_dou_guan_bi_an_down.png", 258, 184, 70, 69, ui_close(EMBER, IVORY))], 1024, 256),
    "Loading/PVR_Loading_0": ui_sheet([("loading_bar.png", 0, 0, 256, 24, ui_flat(GOLD)),
                                       ("loading_bar_frame.png", 0, 32, 256, 32, ui_button)]),
    "Main_UI/PVR_Main_UI_0": ui_sheet([("main_banner.png", 0, 0, 192, 64, ui_button),
                                       ("main_building_badge.png", 192, 0, 64, 64, ui_diamond)]),
    "Main_UI/PVR_Main_UI_1": town_sheet(),
    "Battle/PVR_Battle_0": ui_sheet([("battle_card_back.png", 0, 0, 90, 120, ui_diamond),
                                     ("battle_card_frame.png", 96, 0, 90, 120, ui_frame)]),
    "Uncompressed/anniu": glow_sheet(),
    "Battle/PVR_Battle_1": battle_card_sheet(),
    "Battle/PVR_Battle_2": state_bar_sheet(),
    # The flow over a taunting unit's shield, loaded by name.
    "Uncompressed/liug": ui_sheet([("liug_%d.png" % k, k * 40, 0, 40, 40, ui_flow(k, 10)) for k in range(10)],
                                  512, 64),
    # The strategy bar's flashes, loaded by name through the search paths.
    "Animation/sp_remove": flash_sheet("sp_remove", 14, LACQUER),
    "Animation/sp_recover": flash_sheet("sp_recover", 19, JADE),
    # A battle card breaking.
    "Animation/card_posui": shards_sheet("card_posui", 13, CARD_SIZE),
    # The wave backgrounds, in the sheets the preloader takes them from.
    "Battle_Background/bg_1": background_sheet(("bg_boat", MIST, JADE, boat),
                                               ("bg_bridgehill", DUSK, EARTH, bridge_hill)),
    "Battle_Background/bg_2": background_sheet(("bg_village", MIST, EARTH, village),
                                               ("bg_wall", INDIGO, JADE, wall)),
    "Battle_Background/bg_3": background_sheet(("bg_fort", MIST, EARTH, fort)),
    "Battle/PVR_Battle_3": battle_screen_sheet(),
}


# The words of the pictures that carry them (titles, captions, names, buttons), by picture or frame name,
# with their colour: drawn over the picture, centred, as large as fits.
WORDS = {
    # Window titles and captions.
    "sheng_li_wen_zi.png": ("胜利", LACQUER),
    "zhan_dou_shi_bai_zi.png": ("战斗失败", IVORY),
    "jun_tuan_shen_ji_zi.png": ("军团升级", LACQUER),
    "huo_dong_shen_li_zi.png": ("活动胜利", LACQUER),
    "jing_cai_huo_dong_zi.png": ("精彩活动", LACQUER),
    "hao_you_lei_biao_zi.png": ("好友列表", LACQUER),
    "you_xiang_yi_lan_zi.png": ("邮箱一览", LACQUER),
    "wu_jiang_yi_lan_zi.png": ("武将一览", LACQUER),
    "shi_yong_ji_ci_zi.png": ("使用计策", GOLD),
    "wu_jiang_xin_xing_ji_ti_sheng.png": ("星级提升", GOLD),
    "wu_jiang_xin_guan_wei_ti_sheng.png": ("官位提升", GOLD),
    "huo_d_zhu_fang_wen_zi.png": ("追击战", LACQUER),
    "huo_dong_da_zhan_gong_zi.png": ("战功", GOLD),
    "huo_dong_da_pai_ming_zi.png": ("排名", GOLD),
    "huo_dong_da_nan_du_zi.png": ("难度", GOLD),
    "mei_ri_tiao_zhan_nan_du_zi.png": ("难度", GOLD),
    "di_boss_boss_zi.png": ("BOSS", GOLD),
    "di_boss_chu_zi.png": ("出", GOLD),
    "di_boss_xian_zi.png": ("现", GOLD),
    "xuan_guan_wen_zi.png": ("通关", LACQUER),
    "xuan_guan_sao_dang_wan_cheng.png": ("扫荡完成", LACQUER),
    "jun_tan_bian_zhan_dou_zi.png": ("战力", GOLD),
    "jun_tan_bian_zhu_jiang_zi.png": ("主将", IVORY),
    "xuan_zhe_zhong_zi.png": ("选中", IVORY),
    "jian_xue_ke_zi.png": ("减血", IVORY),
    "wu_jiang_xin_wu_zhuang_bei_zi.png": ("无装备", NIGHT),
    "wu_jiang_xin_ke_zhuang_bei_zi.png": ("可装备", NIGHT),
    "wu_jiang_xin_ke_he_cheng_zi.png": ("可合成", NIGHT),
    "tan_suo_xin_zi.png": ("新", IVORY),
    "qian_dao_shuang_bei_zi.png": ("双倍", LACQUER),
    "VIP_zi_1.png": ("VIP", LACQUER),
    # The explore page's panels: titles and subtitles.
    "tan_suo_meng_jiang_zi.png": ("猛将", LACQUER),
    "tan_suo_bao_lou_zi.png": ("宝楼", LACQUER),
    "tan_suo_ben_qi_zi_2.png": ("精兵", LACQUER),
    "tan_suo_zui_xin_zi.png": ("最新名将", GOLD),
    "tan_suo_ben_qi_zi.png": ("本期珍宝", GOLD),
    "tan_suo_ben_qi_zi_1.png": ("本期精兵", GOLD),
    # Buttons whose words are a picture of their own.
    "tan_suo_que_ren_zi.png": ("确定", LACQUER),
    "tan_suo_yi_ci_wen_zi.png": ("再抽一次", NIGHT),
    "tan_suo_shi_ci_wen_zi.png": ("再抽十次", NIGHT),
    "xuan_guan_kai_shi_zi.png": ("开始", IVORY),
    "xin_zhan_dou_chu_pai_wen_zi.png": ("出牌", IVORY),
    "xin_zhan_dou_tui_chu_an.png": ("撤退", IVORY),
    "xin_zhan_dou_tui_chu_an_down.png": ("撤退", IVORY),
    # The town: the halls' names, the buttons under the avatar and the menu wheel's six.
    "zhu_xin_jie_ming_chu_zheng_txt.png": ("出\n征", LACQUER),
    "zhu_xin_jie_ming_jiu_guan_txt.png": ("酒\n馆", LACQUER),
    "zhu_xin_jie_ming_jun_xie_ku_txt.png": ("军械\n库", LACQUER),
    "zhu_xin_jie_ming_zhui_ji_zhan_txt.png": ("追击\n战", LACQUER),
    "zhu_xin_jie_ming_ming_jiang_shi_lian_txt.png": ("名将\n试炼", LACQUER),
    # What the crowd says in the town's speech bubbles, one bubble by each hall.
    "zhu_jie_mian_NPC_txt_01.png": ("主公\n威武", INDIGO),
    "zhu_jie_mian_NPC_txt_02.png": ("好酒\n好肉", INDIGO),
    "zhu_jie_mian_NPC_txt_03.png": ("神兵\n出鞘", INDIGO),
    "zhu_jie_mian_NPC_txt_04.png": ("追击\n黄巾", INDIGO),
    "zhu_jie_mian_NPC_txt_05.png": ("谁敢\n一战", INDIGO),
    "zhu_xin_jie_ming_qian_dao.png": ("签到", IVORY),
    "zhu_xin_jie_ming_jing_cai_huo_dong.png": ("活动", IVORY),
    "zhu_xin_jie_ming_chong_zhi.png": ("充值", IVORY),
    "zhu_jie_mian_wu_jiang.png": ("武将", IVORY),
    "zhu_jie_mian_jun_tuan.png": ("军团", IVORY),
    "zhu_jie_mian_jun_shi.png": ("军师", IVORY),
    "zhu_jie_mian_ren_wu.png": ("任务", IVORY),
    "zhu_jie_mian_hao_you.png": ("好友", IVORY),
    "zhu_jie_mian_you_xiang.png": ("邮箱", IVORY),
}


# The emblem buttons, whose words sit on a band across their lower third, so the diamond stays in view.
BANDED = {"zhu_xin_jie_ming_qian_dao.png", "zhu_xin_jie_ming_jing_cai_huo_dong.png", "zhu_xin_jie_ming_chong_zhi.png",
          "zhu_jie_mian_wu_jiang.png", "zhu_jie_mian_jun_tuan.png", "zhu_jie_mian_jun_shi.png",
          "zhu_jie_mian_ren_wu.png", "zhu_jie_mian_hao_you.png", "zhu_jie_mian_you_xiang.png"}


def with_words(name, canvas, box=None):
    name = os.path.basename(name)
    entry = WORDS.get(name)
    if entry:
        x, y, w, h = box or (0, 0, canvas.width, canvas.height)
        if name in BANDED:
            y, h = y + h - h * 3 // 8, h * 3 // 8
            canvas.rect(x, y, w, h, NIGHT)
            canvas.rect(x, y, w, 2, GOLD)
        canvas.words(entry[0], entry[1], (x, y, w, h))
    return canvas


def write_sheet(name, width, height, frames, draw):
    canvas = Canvas(width, height, NIGHT)
    if draw:
        draw(canvas)
    plist_frames = {}
    for frame_name, x, y, w, h, draw_frame in frames:
        if draw_frame:
            draw_frame(canvas, x, y, w, h)
            with_words(frame_name, canvas, (x, y, w, h))
        plist_frames[frame_name] = {"frame": "{{%d,%d},{%d,%d}}" % (x, y, w, h), "offset": "{0,0}",
                                    "sourceSize": "{%d,%d}" % (w, h), "rotated": False}
    texture = os.path.basename(name) + ".png"
    path = os.path.join(RES, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".png", "wb") as f:
        f.write(canvas.png())
    with open(path + ".plist", "w") as f:
        f.write(plist_encoding.encode({"frames": plist_frames,
                                       "metadata": {"format": 2, "textureFileName": texture}}))


PICTURES = {
    # Beside the picture on screens wider than 3:2, and above and below it on taller ones.
    "width_border.png": lambda: border(640).transposed(),
    "height_border.png": lambda: border(960),
    "Uncompressed/deng_lu_jie_mian_bei_jing.png": start_screen,
    "Uncompressed/wu_jiang_xin_zhong_bei_1.png": toast_plate,
    # The start screen's button and progress bar (the fill, the track behind it, the frame in front).
    "Uncompressed/deng_lu_jie_mian_an_up.png": lambda: framed(220, 70, LACQUER, GOLD),
    "Uncompressed/deng_lu_jie_mian_an_down.png": lambda: framed(220, 70, EMBER, GOLD),
    "Uncompressed/long_lan_se.png": lambda: framed(600, 20, RIVER, MIST, 2, 0),
    "Uncompressed/long_tou_ming.png": lambda: framed(600, 20, NIGHT, NIGHT, 1, 0),
    "Uncompressed/long_wei_kuang.png": lambda: framed(616, 34, CLEAR, GOLD, 4, 0),
    # The notice board: frame, panel and title bar stretched with 22-pixel corners, the title's
    # ornaments and the confirm button.
    "Uncompressed/deng_lu_jie_mian_tou_ming.png": lambda: framed(60, 60, NIGHT, GOLD),
    "Uncompressed/hao_you_lei_bei_fang_1.png": lambda: framed(60, 60, (52, 30, 22), BRONZE),
    # Stretched keeping 150 pixels left and right and 10 above and below.
    "Uncompressed/hao_you_lei_hong_chang.png": lambda: framed(320, 60, LACQUER, GOLD),
    "Uncompressed/hao_you_lei_hua_1.png": lambda: diamond_plate(48, LACQUER, GOLD, 2, 6),
    "Uncompressed/hao_you_lei_hua_2.png": lambda: diamond_plate(48, LACQUER, GOLD, 2, 6),
    # The pursuit event's lists: the first three ranks' plates and badges in gold, silver and bronze, the
    # others' badge, the reached merit threshold's plate, ribbon and stamp, a stage's title strip and its
    # ornament.
    "Uncompressed/huo_dong_pai_ming_bei_1.png": lambda: framed(100, 96, (120, 92, 30), GOLD),
    "Uncompressed/huo_dong_pai_ming_bei_2.png": lambda: framed(100, 96, (92, 96, 104), IVORY),
    "Uncompressed/huo_dong_pai_ming_bei_3.png": lambda: framed(100, 96, (104, 64, 36), BRONZE),
    "Uncompressed/huo_dong_pai_ming_xiao_1.png": lambda: framed(290, 45, GOLD, IVORY),
    "Uncompressed/huo_dong_pai_ming_xiao_2.png": lambda: framed(290, 45, (168, 172, 180), IVORY),
    "Uncompressed/huo_dong_pai_ming_xiao_3.png": lambda: framed(290, 45, BRONZE, IVORY),
    "Uncompressed/huo_dong_pai_ming_xiao_4.png": lambda: framed(290, 45, STONE, IVORY),
    "Uncompressed/ahuo_dong_zhan_gong_bei_jing.png": lambda: paper(100, 96, JADE_PAPER, JADE, GOLD),
    "Uncompressed/ahuo_dong_zhan_gong_bei_jing_1.png": lambda: framed(80, 40, (30, 84, 64), GOLD),
    "Uncompressed/ahuo_dong_zhan_gong_tu.png": lambda: ring(90, LACQUER, 6, LACQUER),
    # The task rows' claim marker, beside a task that can be handed in.
    "Uncompressed/ren_wu_ling_jiang_li_biao.png": lambda: framed(64, 64, LACQUER, GOLD).words("领奖", GOLD),
    # Light: the pursuit's introduction title and the stages' names on it are red.
    "Uncompressed/huo_dong_da_chang_tiao.png": lambda: framed(60, 60, IVORY, GOLD),
    "Uncompressed/huo_dong_da_tu_an.png": lambda: diamond_plate(48, CLEAR, GOLD, 2, 6),
    "Uncompressed/deng_lu_jie_mian_que_ren_an.png": lambda: framed(180, 58, LACQUER, GOLD),
    "Uncompressed/deng_lu_jie_mian_que_ren_an_down.png": lambda: framed(180, 58, EMBER, GOLD),
    # The atlas page of the start screen's intro skeleton ("Animation/Skeleton/pu_sha_tav_rel.json").
    "Animation/SkeletonAtlas/SKAnimationAtlas/skeleton.png": intro_pieces,
    # Where the preloader finds the bundle.
    "Icon.png": icon,
    # The loading page's pictures, named in "imageForLoading" of Data/globalConfig.xml.
    "Uncompressed/loading_1.png": lambda: loading(DUSK, NIGHT),
    "Uncompressed/loading_2.png": lambda: loading(EMBER, NIGHT),
    **card_pictures(),
    **tutorial_pictures(),
    **item_pictures(),
    **card_dialog_pictures(),
    **training_page_pictures(),
    **handbook_pictures(),
    **mint_pictures(),
    **general_pictures(),
    **legion_pictures(),
    **legion_choice_pictures(),
    **stage_card_pictures(),
    **campaign_pictures(),
    **strategy_page_pictures(),
    **explore_pictures(),
    **head_pictures(),
    **boss_banner_pictures(),
    **challenge_pictures(),
    **events_pictures(),
    **event_entrance_pictures(),
    **event_card_pictures(),
    **explore_page_pictures(),
    **sign_in_pictures(),
    **social_pictures(),
    **battle_end_pictures(),
    **strategy_window_pictures(),
    **suit_pictures(),
}


def write_skeleton(name, atlas_folder, page, atlas_lines, skeleton):
    """Writes "Animation/Skeleton/<name>.json" and its atlas "Animation/SkeletonAtlas/<folder>/" (the
    text and its one page, "skeleton.png")."""
    folder = os.path.join(RES, "Animation", "SkeletonAtlas", atlas_folder)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "skeleton.png"), "wb") as f:
        f.write(page.png())
    atlas = ["", "skeleton.png", "size: %d,%d" % (page.width, page.height), "format: RGBA8888",
             "filter: Linear,Linear", "repeat: none"] + atlas_lines
    with open(os.path.join(folder, "skeleton.atlas"), "w") as f:
        f.write("\n".join(atlas) + "\n")
    os.makedirs(os.path.join(RES, "Animation", "Skeleton"), exist_ok=True)
    with open(os.path.join(RES, "Animation", "Skeleton", name + ".json"), "w") as f:
        f.write(json.dumps(skeleton, indent=1, sort_keys=True) + "\n")


def region(name, x, y, w, h):
    return [name, "  xy: %d, %d" % (x, y), "  size: %d, %d" % (w, h)]


def write_town_skeleton():
    """The town's halls as the skeleton "zhu_ye_jian_zhu" over the atlas "main_page": one slot whose
    picture each of the five animations chooses (one per hall, named as the hall's animation), with the
    hall swelling slightly and back over two seconds."""
    width, height, step = 200, 180, 204
    page = Canvas(1024, 256, NIGHT)
    atlas = []
    attachments = {}
    animations = {}
    for i, (name, roof) in enumerate(TOWN_HALLS):
        building(roof)(page, i * step, 0, width, height)
        atlas += region(name, i * step, 0, width, height)
        attachments[name] = {"x": 0, "y": height // 2, "width": width, "height": height}
        animations[name] = {
            "slots": {"hall": {"attachment": [{"time": 0, "name": name}]}},
            "bones": {"hall": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 1.04, "y": 1.04},
                                         {"time": 2, "x": 1, "y": 1}]}},
        }
    skeleton = {
        "skeleton": {"spine": "2.1.27", "width": width, "height": height},
        "bones": [{"name": "root"}, {"name": "hall", "parent": "root"}],
        "slots": [{"name": "hall", "bone": "hall"}],
        "skins": {"default": {"hall": attachments}},
        "animations": animations,
    }
    write_skeleton("zhu_ye_jian_zhu", "main_page", page, atlas, skeleton)


# The torso colours of the unit skeletons, in the order their names first appear in Data/animation.xml: the
# walk finds the town's generals by them.
UNIT_COLOURS = [LACQUER, RIVER, JADE, GOLD, (150, 72, 190), BRONZE, (200, 90, 60), MIST, (60, 150, 150),
                (170, 170, 60), (110, 60, 140), (220, 120, 160)]
# The four pictures of a unit on its 128 x 64 page: name, place, size and colour (None: the unit's own).
UNIT_PIECES = [("legs", 0, 0, 28, 28, EARTH), ("torso", 32, 0, 44, 44, None), ("head", 80, 0, 24, 24, IVORY),
               ("weapon", 0, 48, 48, 8, STONE)]


def key(time, **values):
    return dict(time=time, **values)


def unit_animations():
    """The animations every unit skeleton has: "none", idle, move, hit (keying "shouji"),
    death and vanish, and three attacks (keying "gongji" as the weapon strikes)."""
    fade = {"color": [key(0, color="ffffffff"), key(0.5, color="ffffff00")]}
    animations = {
        "none": {"bones": {"body": {"translate": [key(0, x=0, y=0)]}}},
        "daiji": {"bones": {"body": {"translate": [key(0, x=0, y=0), key(0.5, x=0, y=2), key(1, x=0, y=0)]}}},
        "yidong": {"bones": {"body": {"translate": [key(0, x=0, y=0), key(0.3, x=0, y=5), key(0.6, x=0, y=0)]},
                             "arm": {"rotate": [key(0, angle=0), key(0.3, angle=-20), key(0.6, angle=0)]}}},
        "shouji_1": {"bones": {"body": {"rotate": [key(0, angle=0), key(0.1, angle=12), key(0.4, angle=0)]}},
                     "events": [key(0.1, name="shouji")]},
        "siwang": {"bones": {"body": {"rotate": [key(0, angle=0), key(0.8, angle=80)]}}},
        "xiaoshi": {"slots": {piece[0]: fade for piece in UNIT_PIECES}},
    }
    for n in range(1, 4):
        animations["gongji_%d" % n] = {
            "bones": {"arm": {"rotate": [key(0, angle=0), key(0.2, angle=30 + 10 * n), key(0.3, angle=-30),
                                         key(0.6, angle=0)]}},
            "events": [key(0.3, name="gongji", int=n)],
        }
    # The third attack attaches the glow to the weapon's two points.
    animations["gongji_3"]["events"].insert(0, key(0.1, name="jiatexiao", string="glow"))
    return animations


def write_unit_skeletons():
    """A skeleton per skeleton name of Data/animation.xml ("Skeleton/<AvatarName>.json" over the atlas
    "<AvatarName>"), coloured in the order the names first appear: a figure standing on its origin, with
    the bones "action" (the weapon's tip, where its attacks start) and "shouji" (the middle of the body,
    where hits land)."""
    names = []
    for row in rows_of("animation.xml"):
        if row.get("AvatarName", "") not in names:
            names.append(row.get("AvatarName", ""))
    for index, name in enumerate(names):
        colour = UNIT_COLOURS[index % len(UNIT_COLOURS)]
        page = Canvas(128, 64, CLEAR)
        atlas = []
        for piece, x, y, w, h, fill in UNIT_PIECES:
            page.rect(x, y, w, h, fill or colour)
            atlas += region("%s/%s" % (name, piece), x, y, w, h)
        skeleton = {
            "skeleton": {"spine": "2.1.27", "width": 60, "height": 92},
            "bones": [{"name": "root"}, {"name": "body", "parent": "root"},
                      {"name": "head", "parent": "body", "y": 80},
                      {"name": "arm", "parent": "body", "x": 8, "y": 50},
                      {"name": "action", "parent": "arm", "x": 44},
                      {"name": "shouji", "parent": "body", "y": 46},
                      {"name": "glow_1", "parent": "arm", "x": 24}, {"name": "glow_2", "parent": "arm", "x": 40}],
            "slots": [{"name": "legs", "bone": "body", "attachment": "legs"},
                      {"name": "torso", "bone": "body", "attachment": "torso"},
                      {"name": "head", "bone": "head", "attachment": "head"},
                      {"name": "weapon", "bone": "arm", "attachment": "weapon"}],
            "skins": {"default": {
                "legs": {"legs": {"path": name + "/legs", "y": 14, "width": 28, "height": 28}},
                "torso": {"torso": {"path": name + "/torso", "y": 50, "width": 44, "height": 44}},
                "head": {"head": {"path": name + "/head", "width": 24, "height": 24}},
                "weapon": {"weapon": {"path": name + "/weapon", "x": 22, "width": 48, "height": 8}},
            }},
            "events": {"gongji": {}, "shouji": {}, "jiatexiao": {}},
            "animations": unit_animations(),
        }
        write_skeleton(name, name, page, atlas, skeleton)


def effect_animation(seconds, scale=None, fade=None, spin=None, shows=("spark",), hide=("ring",)):
    """One effect animation over the effect skeletons' bone "effect": the pictures it shows (the others
    hidden), its scale from a to b, its alpha from a to b (hex pairs) and its turn from a to b degrees over
    the seconds."""
    bones, slots = {}, {}
    if scale:
        bones["scale"] = [key(0, x=scale[0], y=scale[0]), key(seconds, x=scale[1], y=scale[1])]
    if spin:
        bones["rotate"] = [key(0, angle=spin[0]), key(seconds / 2, angle=(spin[0] + spin[1]) / 2),
                           key(seconds, angle=spin[1])]
    if not bones:
        bones["translate"] = [key(0, x=0, y=0), key(seconds, x=0, y=0)]
    for slot in shows:
        slots[slot] = {"attachment": [key(0, name=slot)]}
        if fade:
            slots[slot]["color"] = [key(0, color="ffffff" + fade[0]), key(seconds, color="ffffff" + fade[1])]
    for slot in hide:
        slots[slot] = {"attachment": [key(0, name=None)]}
    return {"bones": {"effect": bones}, "slots": slots}


def effect_skeleton(name, atlas_folder, pieces, animations, events=None):
    """An effect skeleton: the bone "effect" with one slot per picture of the page (a square of 64 points
    each, named by its atlas region "<folder>/<picture>"), none shown until an animation shows it."""
    page = Canvas(64 * len(pieces), 64, CLEAR)
    atlas = []
    for i, (piece, draw) in enumerate(pieces):
        draw(page, i * 64)
        atlas += region("%s/%s" % (atlas_folder, piece), i * 64, 0, 64, 64)
    skeleton = {
        "skeleton": {"spine": "2.1.27", "width": 64, "height": 64},
        "bones": [{"name": "root"}, {"name": "effect", "parent": "root"}],
        "slots": [{"name": piece, "bone": "effect"} for piece, _ in pieces],
        "skins": {"default": {piece: {piece: {"path": "%s/%s" % (atlas_folder, piece), "width": 64, "height": 64}}
                              for piece, _ in pieces}},
        "animations": animations,
    }
    if events:
        skeleton["events"] = events
    write_skeleton(name, atlas_folder, page, atlas, skeleton)


def spark_picture(page, x):
    page.diamond(x + 32, 32, 30, 10, GOLD)
    page.rect(x + 26, 26, 12, 12, IVORY)


def ring_picture(page, x):
    page.diamond(x + 32, 32, 30, 6, IVORY)
    page.diamond(x + 32, 32, 20, 4, JADE)


def burst_picture(page, x):
    page.diamond(x + 32, 32, 30, 30, (200, 90, 60))
    page.diamond(x + 32, 32, 14, 14, GOLD)


def write_common_skeleton():
    """The common skeleton ("Skeleton/common.json" over the atlas "common"), which holds the battle's
    effects whose names carry no skeleton of their own (Data/effect_item.xml): a spark and a ring that
    flash, fade, turn and pulse."""
    once, loop = 0.4, 1.0
    effect_skeleton("common", "common", [("spark", spark_picture), ("ring", ring_picture)], {
        "spark": effect_animation(0.3, scale=(0.4, 1.2), fade=("ff", "00")),
        "luodi": effect_animation(once, scale=(0.3, 1.5), fade=("ff", "00"), shows=("ring",), hide=("spark",)),
        "xiaoshi": effect_animation(0.5, scale=(1, 0.5), fade=("ff", "00")),
        "buff_qi": effect_animation(once, scale=(0.5, 1.2), fade=("ff", "40"), shows=("ring",), hide=("spark",)),
        "buff_huan": effect_animation(loop, spin=(0, 360), fade=("a0", "a0")),
        "buff_san": effect_animation(once, scale=(1, 0), fade=("ff", "00")),
        "buff_fan": effect_animation(0.3, scale=(1, 2), fade=("ff", "00"), shows=("ring",), hide=("spark",)),
        "ka_guang": effect_animation(loop, scale=(1, 1.1), fade=("ff", "80"), shows=("ring",), hide=("spark",)),
        "ka_zhuangtai": effect_animation(loop, spin=(0, 90), fade=("c0", "c0")),
        "ka_feng": effect_animation(loop, fade=("ff", "ff"), shows=("spark", "ring"), hide=()),
        "shouji_hit": dict(effect_animation(0.5, scale=(0.5, 1.5), fade=("ff", "00")),
                           events=[key(0.2, name="shouji")]),
        "glow": effect_animation(0.6, fade=("ff", "00"), shows=("ring",), hide=("spark",)),
    }, events={"shouji": {}})


def write_effect_skeletons():
    """The effects whose names carry their skeleton: "zhongji(20002)", the impact of a strong hand, in
    "Skeleton/20002_effect.json" over the atlas "20002"."""
    effect_skeleton("20002_effect", "20002", [("burst", burst_picture)], {
        "zhongji(20002)": effect_animation(0.5, scale=(0.5, 1.5), fade=("ff", "00"), shows=("burst",), hide=()),
    })


def grid_sheet(name, count, size, draw_frame, per_row=8):
    """The frame animation "Animation/<name>": frames "<name>_<k>.png" of size x size, per_row a row, each
    drawn by draw_frame(canvas, x, y, w, h, k)."""
    frames = [("%s_%d.png" % (name, k), (k % per_row) * size, (k // per_row) * size, size, size,
               lambda canvas, x, y, w, h, k=k: draw_frame(canvas, x, y, w, h, k)) for k in range(count)]
    rows = (count + per_row - 1) // per_row
    width, height = per_row * size, rows * size
    write_sheet("Animation/" + name, width, height, frames, lambda canvas: canvas.rect(0, 0, width, height, CLEAR))


def growing_diamonds(count, colour, rings=1):
    """A frame of diamonds of the colour that grow and thin out frame by frame."""
    def draw(canvas, x, y, w, h, k):
        canvas.rect(x, y, w, h, CLEAR)
        for ring in range(rings):
            radius = 6 + (k + ring * count // (rings + 1)) % count * (w // 2 - 10) // max(count - 1, 1)
            canvas.diamond(x + w // 2, y + h // 2, radius, max(2, 8 - radius * 6 // w), colour)
    return draw


def chest_frame(count):
    """The chest: a bronze box whose gold lid rises over the frames and stays open."""
    def draw(canvas, x, y, w, h, k):
        canvas.rect(x, y, w, h, CLEAR)
        lift = k * 24 // max(count - 1, 1)
        canvas.rect(x + 16, y + h - 50, w - 32, 40, BRONZE)
        canvas.rect(x + 16, y + h - 50, w - 32, 4, GOLD)
        canvas.rect(x + 12, y + h - 70 - lift, w - 24, 18, GOLD)
        if k:
            canvas.rect(x + 24, y + h - 52 - lift // 2, w - 48, lift // 2 + 2, IVORY)
    return draw


def comet_frame(count, colour):
    """A launched card's light: a solid diamond with a tail of thinner rings that lengthens and dims."""
    def draw(canvas, x, y, w, h, k):
        canvas.rect(x, y, w, h, CLEAR)
        core = w // 4 + k % 3
        for ring in range(1 + k * 3 // max(count - 1, 1)):
            canvas.diamond(x + w // 2, y + h // 2, core + ring * 6, 2, colour[:3] + (max(60, 200 - ring * 50),))
        for radius in range(core, 0, -3):
            canvas.diamond(x + w // 2, y + h // 2, radius, 3, IVORY if radius < core // 2 else colour)
    return draw


def write_card_flight_sheets():
    """What flies when a card is launched at its target, in Animation/: the lights by the strength of the hand
    ("xiaoq" 10 frames, "xiaoq_2" and "xiaoq_3" 15), the impact of a strong hand ("landing_2", 10) and the
    flash over a card whose number a strategy changes ("kapai_shuzibianhuan_zt", 15)."""
    grid_sheet("xiaoq", 10, 48, comet_frame(10, JADE))
    grid_sheet("xiaoq_2", 15, 64, comet_frame(15, GOLD))
    grid_sheet("xiaoq_3", 15, 96, comet_frame(15, LACQUER))
    grid_sheet("landing_2", 10, 128, growing_diamonds(10, GOLD, 2))
    grid_sheet("kapai_shuzibianhuan_zt", 15, 48, growing_diamonds(15, IVORY))


def write_explore_sheets():
    """The draw-result show's frame animations in Animation/: the opening light ("treasurelight", 30
    frames), the chest ("treasure_Chest", 18), the burst over it ("treasure", 28) and the light on it
    ("Chest_Lighting", 26)."""
    grid_sheet("treasurelight", 30, 96, growing_diamonds(30, IVORY, 2))
    grid_sheet("treasure_Chest", 18, 120, chest_frame(18))
    grid_sheet("treasure", 28, 96, growing_diamonds(28, GOLD, 3))
    grid_sheet("Chest_Lighting", 26, 64, growing_diamonds(26, (255, 236, 160)))


def write_effect_sheets():
    """The general avatar's level-up ("shengji", 6 frames) and star-up ("shengxing", 8 frames) effects:
    sheets of frames "<name>_<i>.png" in Uncompressed/, beside the pictures found by name."""
    for name, count, colour in (("shengji", 6, JADE), ("shengxing", 8, GOLD)):
        frames = [("%s_%d.png" % (name, i), i * 96, 0, 96, 96, draw) for i, draw in effect_frames(count, colour)]
        write_sheet("Uncompressed/" + name, 1024, 96, frames, lambda canvas: canvas.rect(0, 0, 1024, 96, CLEAR))


def write_refresh_skeleton():
    """The equipment slots' refresh effect "wu_jiang_fang_kuai_1" over the atlas "SKAnimationAtlas": the
    square of the page grows from the slot and fades within half a second (animation_0)."""
    skeleton = {
        "skeleton": {"spine": "2.1.27", "width": 96, "height": 96},
        "bones": [{"name": "root"}, {"name": "square", "parent": "root"}],
        "slots": [{"name": "square", "bone": "square", "attachment": "square"}],
        "skins": {"default": {"square": {"square": {"path": "refresh/square", "width": 96, "height": 96}}}},
        "animations": {
            "animation_0": {
                "bones": {"square": {"scale": [{"time": 0, "x": 0.8, "y": 0.8}, {"time": 0.5, "x": 1.3, "y": 1.3}]}},
                "slots": {"square": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 0.5, "color": "ffffff00"}]}},
            },
        },
    }
    with open(os.path.join(RES, "Animation", "Skeleton", "wu_jiang_fang_kuai_1.json"), "w") as f:
        f.write(json.dumps(skeleton, indent=1, sort_keys=True) + "\n")


def write_skill_banner_skeleton():
    """The skill-name banner "chu_shu_zi_ha" over the atlas "SKAnimationAtlas": the lacquer banner of the
    page unrolls wide at y 265, under the name (animation_1, 0.3 s), and rolls up again (animation_2,
    0.25 s)."""
    skeleton = {
        "skeleton": {"spine": "2.1.27", "width": 512, "height": 128},
        "bones": [{"name": "root"}, {"name": "banner", "parent": "root", "y": 265}],
        "slots": [{"name": "banner", "bone": "banner", "attachment": "banner"}],
        "skins": {"default": {"banner": {"banner": {"path": "intro/banner", "width": 128, "height": 64}}}},
        "animations": {
            "animation_1": {
                "bones": {"banner": {"scale": [{"time": 0, "x": 0.1, "y": 1}, {"time": 0.3, "x": 4, "y": 1}]}},
                "slots": {"banner": {"color": [{"time": 0, "color": "ffffff00"}, {"time": 0.15, "color": "ffffffff"}]}},
            },
            "animation_2": {
                "bones": {"banner": {"scale": [{"time": 0, "x": 4, "y": 1}, {"time": 0.25, "x": 0.1, "y": 1}]}},
                "slots": {"banner": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 0.25, "color": "ffffff00"}]}},
            },
        },
    }
    with open(os.path.join(RES, "Animation", "Skeleton", "chu_shu_zi_ha.json"), "w") as f:
        f.write(json.dumps(skeleton, indent=1, sort_keys=True) + "\n")


def write_new_turn_alert_skeleton():
    """The new-turn alert "ni_de_hui_hui_zi" over the atlas "SKAnimationAtlas": the jade plate swells in
    at the screen's centre, holds and fades (animation_1, 0.8 s)."""
    skeleton = {
        "skeleton": {"spine": "2.1.27", "width": 320, "height": 128},
        "bones": [{"name": "root"}, {"name": "plate", "parent": "root"}],
        "slots": [{"name": "plate", "bone": "plate", "attachment": "plate"}],
        "skins": {"default": {"plate": {"plate": {"path": "alert/turn", "width": 160, "height": 64}}}},
        "animations": {
            "animation_1": {
                "bones": {"plate": {"scale": [key(0, x=0.2, y=0.2), key(0.2, x=2, y=2), key(0.8, x=2, y=2)]}},
                "slots": {"plate": {"color": [key(0, color="ffffff00"), key(0.2, color="ffffffff"),
                                              key(0.6, color="ffffffff"), key(0.8, color="ffffff00")]}},
            },
        },
    }
    with open(os.path.join(RES, "Animation", "Skeleton", "ni_de_hui_hui_zi.json"), "w") as f:
        f.write(json.dumps(skeleton, indent=1, sort_keys=True) + "\n")


# The hand banner's plates by the hand's level: jade, blue and gold.
HAND_LEVEL_COLOURS = {1: JADE, 2: (64, 112, 208), 3: GOLD}


def hand_banner_levels():
    """The banner name and level of every hand type of "Data/t_pokerSkill.xml" (level 0 shows as 1)."""
    root = ElementTree.parse(os.path.join(RES, "Data", "t_pokerSkill.xml")).getroot()
    levels = {}
    for row in root.iter("pokerSkill"):
        if row.get("animation"):
            levels[row.get("animation")] = min(max(int(row.get("level", "1")), 1), 3)
    return levels


def write_hand_banner_skeleton():
    """The thrown hand's banner "pokerTypeAnimation" over its own atlas: one animation per banner name of
    the hand types, the plate of the hand's level (its colour inside a dark rim, an ivory mark per level on
    the left) flying in at the screen's centre, keying "gongji" at 0.3 s as it lands (the cards
    burst) and fading out by 0.7 s."""
    page = Canvas(256, 192, CLEAR)
    atlas = []
    for level, colour in sorted(HAND_LEVEL_COLOURS.items()):
        y = (level - 1) * 64
        page.rect(0, y, 256, 64, NIGHT)
        page.rect(6, y + 6, 244, 52, colour)
        for i in range(level):
            page.rect(20 + i * 20, y + 24, 12, 16, IVORY)
        atlas += region("hand/plate_%d" % level, 0, y, 256, 64)
    plates = {"plate_%d" % level: {"path": "hand/plate_%d" % level, "width": 256, "height": 64}
              for level in HAND_LEVEL_COLOURS}
    animations = {}
    for name, level in sorted(hand_banner_levels().items()):
        animations[name] = {
            "slots": {"plate": {"attachment": [key(0, name="plate_%d" % level)],
                                "color": [key(0, color="ffffff00"), key(0.3, color="ffffffff"),
                                          key(0.5, color="ffffffff"), key(0.7, color="ffffff00")]}},
            "bones": {"plate": {"translate": [key(0, x=-480, y=0), key(0.3, x=0, y=0)],
                                "scale": [key(0.3, x=1, y=1), key(0.7, x=1.4, y=1.4)]}},
            "events": [key(0.3, name="gongji")],
        }
    skeleton = {
        "skeleton": {"spine": "2.1.27", "width": 256, "height": 64},
        "bones": [{"name": "root"}, {"name": "plate", "parent": "root"}],
        "slots": [{"name": "plate", "bone": "plate"}],
        "skins": {"default": {"plate": plates}},
        "events": {"gongji": {}},
        "animations": animations,
    }
    write_skeleton("pokerTypeAnimation", "pokerTypeAnimation", page, atlas, skeleton)


def write_battle_screen_effects():
    """The hand bursts ("cardBurst_1" and "cardBurst_2" of 9 frames, "cardBurst_3" of 7), the thunder of
    the strongest ("cardThunder", 4 frames) and the speed lines (Uncompressed/)."""
    for level, count, colour in ((1, 9, JADE), (2, 9, (64, 112, 208)), (3, 7, GOLD)):
        grid_sheet("cardBurst_%d" % level, count, 96, burst_frame(count, colour))
    grid_sheet("cardThunder", 4, 96, lambda canvas, x, y, w, h, k: thunder_frame(canvas, x, y, w, h, k))
    for name, width, colour in (("su_du_xian_tu_1", 960, (220, 230, 255, 120)),
                                ("su_du_xian_tu_2", 1960, (255, 236, 160, 150))):
        with open(os.path.join(RES, "Uncompressed", name + ".png"), "wb") as f:
            f.write(speed_lines(width, 300, colour).png())


def main():
    for name, draw in PICTURES.items():
        path = os.path.join(RES, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(with_words(name, draw()).png())
    for name, (width, height, frames, draw) in SHEETS.items():
        write_sheet(name, width, height, frames, draw)
    # The top bar's numbers: white, and blue for stamina above the maximum.
    write_digit_font("num_zhu_ye_bai_01", IVORY, 14, 24, 3, 2, "0123456789/")
    write_digit_font("num_zhu_ye_lan_01", (90, 170, 250), 14, 24, 3, 2, "0123456789/")
    write_town_skeleton()
    write_refresh_skeleton()
    write_skill_banner_skeleton()
    write_new_turn_alert_skeleton()
    write_hand_banner_skeleton()
    write_unit_skeletons()
    write_common_skeleton()
    write_effect_skeletons()
    write_effect_sheets()
    write_explore_sheets()
    write_card_flight_sheets()
    # The legion editor's totals.
    write_digit_font("num_jun_tuan_02", IVORY)
    # The gold mint's copper gains.
    write_digit_font("num_dian_jin", GOLD)
    # The strategy bar's points.
    write_number_font()
    # Today's ranking: the first nine places, and every other, rimmed for the rows' light page.
    write_digit_font("num_huo_dong_pai_hang_01", GOLD, rim=INK)
    write_digit_font("new_num_zhan_gong_pai_ming", IVORY, rim=INK)
    # The event card's rank panel: the rank, or "-" before the player has one.
    write_digit_font("num_huo_dong_zhu_ye", GOLD, characters="0123456789-")
    # The draw-result show's price.
    write_digit_font("tan_suo_bao_shi_shu_zhi", IVORY)
    # The state bars' countdowns, and the numbers rising over hurt and healed units.
    write_digit_font("dota_san_pai", IVORY, characters="0123456789x")
    # The battle screen: the multiplier by level, the flying scores by level, the score panel's bonus
    # numbers and the bonus pool's pop.
    write_digit_font("dota_xiao_pai", JADE, 12, 20, 3, 2, "0123456789.")
    write_digit_font("dota_zhong_pai", (90, 170, 250), 16, 26, 4, 2, "0123456789.")
    write_digit_font("dota_da_pai", GOLD, 22, 36, 5, 2, "0123456789.")
    for level, colour in ((1, IVORY), (2, (90, 170, 250)), (3, GOLD), (4, (255, 236, 160))):
        write_digit_font("num_huo_zhan_0%d" % level, colour, 14, 24, 3, 2)
    write_digit_font("num_battle_05", (240, 60, 40), 14, 24, 3, 2)
    write_battle_screen_effects()
    write_digit_font("Number_Hp_Increase", (90, 220, 90))
    write_digit_font("new_num_damage_01", (240, 60, 40))
    # The battle-end windows: the level-up window's levels and the event result's merit.
    write_digit_font("num_jun_tuan_dengji_ji", GOLD, 22, 36, 5, 2)
    write_digit_font("num_huo_dong_sheng_li", (255, 204, 17), 18, 30, 4, 2)


if __name__ == "__main__":
    main()
