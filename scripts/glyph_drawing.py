"""Words for the sample pack's pictures: FreeType (the library the engine draws its labels with) renders
the game's own font, WenQuanYi Micro Hei (fonts-wqy-microhei, scripts/deps.sh), into coverage masks.

Reached through ctypes, so the scripts stay on the standard library; the same FreeType and font give the
same bytes on every run.
"""
import ctypes
import ctypes.util

FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"

FT_LOAD_RENDER = 1 << 2
FT_LOAD_TARGET_LIGHT = 1 << 16  # hinted vertically only: the strokes keep their weight at small sizes


class _Generic(ctypes.Structure):
    _fields_ = [("data", ctypes.c_void_p), ("finalizer", ctypes.c_void_p)]


class _Bitmap(ctypes.Structure):
    _fields_ = [("rows", ctypes.c_uint), ("width", ctypes.c_uint), ("pitch", ctypes.c_int),
                ("buffer", ctypes.POINTER(ctypes.c_ubyte)), ("num_grays", ctypes.c_ushort),
                ("pixel_mode", ctypes.c_ubyte), ("palette_mode", ctypes.c_ubyte), ("palette", ctypes.c_void_p)]


class _GlyphSlot(ctypes.Structure):
    _fields_ = [("library", ctypes.c_void_p), ("face", ctypes.c_void_p), ("next", ctypes.c_void_p),
                ("glyph_index", ctypes.c_uint), ("generic", _Generic), ("metrics", ctypes.c_long * 8),
                ("linearHoriAdvance", ctypes.c_long), ("linearVertAdvance", ctypes.c_long),
                ("advance", ctypes.c_long * 2), ("format", ctypes.c_uint), ("bitmap", _Bitmap),
                ("bitmap_left", ctypes.c_int), ("bitmap_top", ctypes.c_int)]


class _SizeMetrics(ctypes.Structure):
    _fields_ = [("x_ppem", ctypes.c_ushort), ("y_ppem", ctypes.c_ushort), ("x_scale", ctypes.c_long),
                ("y_scale", ctypes.c_long), ("ascender", ctypes.c_long), ("descender", ctypes.c_long),
                ("height", ctypes.c_long), ("max_advance", ctypes.c_long)]


class _Size(ctypes.Structure):
    _fields_ = [("face", ctypes.c_void_p), ("generic", _Generic), ("metrics", _SizeMetrics)]


class _Face(ctypes.Structure):
    _fields_ = [("num_faces", ctypes.c_long), ("face_index", ctypes.c_long), ("face_flags", ctypes.c_long),
                ("style_flags", ctypes.c_long), ("num_glyphs", ctypes.c_long),
                ("family_name", ctypes.c_char_p), ("style_name", ctypes.c_char_p),
                ("num_fixed_sizes", ctypes.c_int), ("available_sizes", ctypes.c_void_p),
                ("num_charmaps", ctypes.c_int), ("charmaps", ctypes.c_void_p), ("generic", _Generic),
                ("bbox", ctypes.c_long * 4), ("units_per_EM", ctypes.c_ushort), ("ascender", ctypes.c_short),
                ("descender", ctypes.c_short), ("height", ctypes.c_short),
                ("max_advance_width", ctypes.c_short), ("max_advance_height", ctypes.c_short),
                ("underline_position", ctypes.c_short), ("underline_thickness", ctypes.c_short),
                ("glyph", ctypes.POINTER(_GlyphSlot)), ("size", ctypes.POINTER(_Size))]


_library = None
_face = None


def _load():
    global _library, _face
    if _face is not None:
        return _face
    path = ctypes.util.find_library("freetype") or "libfreetype.so.6"
    _library = ctypes.CDLL(path)
    _library.FT_New_Face.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_long,
                                     ctypes.POINTER(ctypes.POINTER(_Face))]
    _library.FT_Set_Pixel_Sizes.argtypes = [ctypes.POINTER(_Face), ctypes.c_uint, ctypes.c_uint]
    _library.FT_Load_Char.argtypes = [ctypes.POINTER(_Face), ctypes.c_ulong, ctypes.c_int32]
    handle = ctypes.c_void_p()
    if _library.FT_Init_FreeType(ctypes.byref(handle)) != 0:
        raise RuntimeError("FreeType did not start")
    face = ctypes.POINTER(_Face)()
    if _library.FT_New_Face(handle, FONT.encode(), 0, ctypes.byref(face)) != 0:
        raise RuntimeError("cannot open %s (scripts/deps.sh installs it)" % FONT)
    _face = face
    return face


def mask(text, size):
    """The coverage of the text set at size pixels in one line: (width, height, rows of 0..255), the
    height being the font's line from ascender to descender."""
    face = _load()
    _library.FT_Set_Pixel_Sizes(face, 0, size)
    metrics = face.contents.size.contents.metrics
    ascender, descender = metrics.ascender >> 6, -(metrics.descender >> 6)
    glyphs, pen = [], 0
    for character in text:
        if _library.FT_Load_Char(face, ord(character), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0:
            raise RuntimeError("no glyph for %r" % character)
        slot = face.contents.glyph.contents
        bitmap = slot.bitmap
        rows = [bytes(bitmap.buffer[r * bitmap.pitch + c] for c in range(bitmap.width))
                for r in range(bitmap.rows)]
        glyphs.append((pen + slot.bitmap_left, ascender - slot.bitmap_top, bitmap.width, rows))
        pen += (slot.advance[0] + 32) >> 6
    width, height = max(pen, 1), ascender + descender
    coverage = [[0] * width for _ in range(height)]
    for left, top, glyph_width, rows in glyphs:
        for r, row in enumerate(rows):
            y = top + r
            if not 0 <= y < height:
                continue
            for c in range(glyph_width):
                x = left + c
                if 0 <= x < width and row[c] > coverage[y][x]:
                    coverage[y][x] = row[c]
    return width, height, coverage
