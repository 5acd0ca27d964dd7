"""The property-list writer shared by the scripts that write sprite sheets for the game and its tests.

Standard library only; the same values give the same text on every run (dictionaries keep their order).
"""

HEADER = ('<?xml version="1.0" encoding="UTF-8"?>\n'
          '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
          '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
          '<plist version="1.0">\n')


def value(v, depth=0):
    pad = "  " * depth
    if isinstance(v, bool):
        return "<true/>" if v else "<false/>"
    if isinstance(v, int):
        return "<integer>%d</integer>" % v
    if isinstance(v, float):
        return "<real>%g</real>" % v
    if isinstance(v, str):
        return "<string>%s</string>" % v
    if isinstance(v, list):
        if not v:
            return "<array/>"
        items = "".join("%s  %s\n" % (pad, value(x, depth + 1)) for x in v)
        return "<array>\n%s%s</array>" % (items, pad)
    items = "".join("%s  <key>%s</key>%s\n" % (pad, k, value(x, depth + 1)) for k, x in v.items())
    return "<dict>\n%s%s</dict>" % (items, pad)


def encode(root):
    """The whole property list holding root."""
    return HEADER + value(root) + "\n</plist>\n"
