"""The PNG encoder shared by the scripts that draw images for the engine and its tests.

Standard library only; the same rows give the same bytes on every run.
"""
import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode(width, height, depth, colour_type, rows, extra=b""):
    """rows: the packed bytes of each row, top first, without the filter byte. extra: chunks (PLTE,
    tRNS, ...) placed between the header and the pixels."""
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)  # no interlace
    raw = b"".join(b"\x00" + bytes(row) for row in rows)  # filter type 0 on every row
    return (SIGNATURE + chunk(b"IHDR", header) + extra + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))
