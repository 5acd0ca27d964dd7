#!/usr/bin/env python3
"""Regenerates the seeds of the fuzz harnesses whose readers have no fixture files: fuzz/seeds/<harness>/.

Small, valid inputs of every kind each reader takes, so the fuzzer starts from the paths that work. Running
it twice gives the same bytes.
"""
import gzip
import io
import os
import struct
import sys
import zipfile
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz", "seeds")


def write(harness, name, data):
    folder = os.path.join(OUT, harness)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def pvr_v2(width, height, format_code, levels):
    header = struct.pack("<13I", 52, height, width, 0, format_code, len(levels), 32, 0xFF000000, 0x00FF0000,
                         0x0000FF00, 0xFF, 0, 1)
    return header[:44] + b"PVR!" + header[48:] + levels


def pvr_v3(width, height, pixel_format, mipmaps, levels, metadata=b""):
    return struct.pack("<3I", 0x03525650, 0, pixel_format & 0xFFFFFFFF) + struct.pack(
        "<10I", pixel_format >> 32, 0, 0, height, width, 1, 1, 1, mipmaps, len(metadata)) + metadata + levels


def v3_format(letters, bits):
    value = 0
    for i, letter in enumerate(letters.ljust(4, "\0")):
        value |= ord(letter) << (8 * i)
    for i, b in enumerate(bits):
        value |= b << (32 + 8 * i)
    return value


def ccz(content):
    return b"CCZ!" + struct.pack(">HHII", 0, 2, 0, len(content)) + zlib.compress(content, 9)


def gz(content):
    out = io.BytesIO()
    with gzip.GzipFile(fileobj=out, mode="wb", mtime=0) as f:
        f.write(content)
    return out.getvalue()


def pkm(width, height, blocks):
    encoded_w, encoded_h = (width + 3) // 4 * 4, (height + 3) // 4 * 4
    return b"PKM 10" + struct.pack(">5H", 0, encoded_w, encoded_h, width, height) + blocks


def etc1_solid(r5, g5, b5):
    return bytes([r5 << 3, g5 << 3, b5 << 3, 0x02, 0, 0, 0, 0])


def zip_archive():
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as archive:
        for name, content, method in (("a.txt", b"a" * 300 + b"end", zipfile.ZIP_DEFLATED),
                                      ("dir/b.bin", b"\0\1\2", zipfile.ZIP_STORED)):
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            info.compress_type = method
            archive.writestr(info, content)
    return out.getvalue()


def main():
    rgba = bytes([255, 0, 0, 255]) * 4
    write("pvr", "v2-rgba8888.pvr", pvr_v2(2, 2, 0x12, rgba))
    write("pvr", "v2-rgb565-mipmaps.pvr", pvr_v2(2, 2, 0x13, b"\x00\xf8" * 4 + b"\x1f\x00"))
    write("pvr", "v3-rgba8888-metadata.pvr", pvr_v3(2, 2, v3_format("rgba", (8, 8, 8, 8)), 1, rgba, b"META"))
    write("pvr", "v3-l8-two-levels.pvr", pvr_v3(2, 2, v3_format("l", (8,)), 2, b"\x10\x20\x30\x40\x50"))
    write("pvr", "v3-pvrtc4.pvr", pvr_v3(8, 8, 3, 1, bytes(32)))
    write("pvr", "v2-rgba8888.pvr.gz", gz(pvr_v2(2, 2, 0x12, rgba)))
    write("pvr", "v3-rgba8888.pvr.ccz", ccz(pvr_v3(2, 2, v3_format("rgba", (8, 8, 8, 8)), 1, rgba)))

    write("pkm", "solid-4x4.pkm", pkm(4, 4, etc1_solid(31, 0, 0)))
    write("pkm", "odd-5x3.pkm", pkm(5, 3, etc1_solid(0, 31, 0) * 2))

    write("compressed", "text.gz", gz(b"hello, " * 40))
    write("compressed", "text.ccz", ccz(b"hello, " * 40))
    write("compressed", "empty.ccz", ccz(b""))

    write("zip", "pack.zip", zip_archive())

    write("brace_text", "point", "{1.5,-2}")
    write("brace_text", "size", "{ 40 , 30 }")
    write("brace_text", "rect", "{{0,0},{8,8}}")
    write("brace_text", "rect-negative", "{{-1e3,2.25},{0.5,1e-2}}")

    write("utf", "ascii", "Zhao Yun")
    write("utf", "chinese", "\u8d75\u4e91 \u5218\u5907")
    write("utf", "emoji", "a\U0001F600b")
    write("utf", "utf16-units", "Z\0h\0\x3d\xd8\x00\xde")

    # Eight style bytes (font, size, width, height, alignment, stroke, shadow x, shadow y), then the text.
    write("text", "plain", bytes([0, 20, 0, 0, 0x33, 0, 0, 0]) + b"Liu Bei")
    write("text", "wrapped-chinese", bytes([2, 18, 61, 0, 0x11, 0, 0, 0]) + "\u66f9\u64cd\u5218\u5907\u5b59\u6743\uff0c\u4e09\u56fd".encode())
    write("text", "stroke-shadow", bytes([1, 24, 0, 0, 0x22, 5, 9, 0xF7]) + b"Guan Yu\nZhang Fei")

    # The first byte picks what is done with each key; the rest is the legacy file.
    legacy = ('<?xml version="1.0" encoding="utf-8"?>\n<userDefaultRoot><Sound>true</Sound><Level>12</Level>'
              '<Name>Guan Yu</Name></userDefaultRoot>\n')
    for operation in range(4):
        write("user_defaults", "legacy-%d.xml" % operation, bytes([operation]) + legacy.encode())
    write("user_defaults", "store.plist", b"\x04<plist><dict><key>k</key><string>v</string></dict></plist>")

    write("http_reply", "ok.response", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello")
    write("http_reply", "chunked.response",
          "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n")
    write("http_reply", "same-origin-redirect.response",
          "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:PORT1/next\r\nContent-Length: 0\r\n\r\n")
    write("http_reply", "not-found.response", "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nno!")

    # Configuration files beside the fixtures in tests/fixtures/config/: the edges of both XML readers.
    bom = b"\xef\xbb\xbf"
    write("rxml_doc", "bom-repeated-key.xml",
          bom + b'<config><i key="a" value="1"/><i key="a" value="2"/><i key="b"/></config>')
    write("rxml_doc", "text-after-root.xml", '<c><i key="x" value="&lt;&#x4E2D;&gt;"/></c>trailing')
    write("rxml_doc", "mixed-content.xml",
          '<?xml version="1.0"?><!DOCTYPE c><c>data<i key="k" value=" 12abc"/><![CDATA[x]]></c>')
    write("config_table", "bom-rows.xml",
          bom + b'<t><r id="7" n="1e3" b="true" s="a &amp; b"/><x id="-2147483649"/>text<!-- c --><r/></t>')
    write("config_table", "malformed.xml", '<t><r id="1"/><r id="2"></t>')
    # Rows read as generals and as troops, their composite attributes with stray separators.
    write("unit_tables", "separators.xml",
          '<t><u general_id="1" troop_id="1" atk="9" Rarity="2" cardEffectCondition="|1#1#3,,4||2#2|"'
          ' text="#t|a#1||b" TroopList=",1," Equip="#1,2#" Skill=",5" type3="21"'
          ' skill_list="|0,1001,5|10,1004,1|3,1014,-7|"/><u general_id="2" Equip="0#1#2#3#4#5#6#7#8#9#10"/></t>')
    # Items of every record class, a strategy card with too few and with extra numbers.
    write("item_table", "types.xml",
          '<t><i itemID="1" itemType="9" atk="5" Cooldown="3" ItemValue="x"/><i itemID="2" itemType="-1"/>'
          '<i itemID="3"/><i itemID="4" itemType="14" ItemValue="5,6" itemText="a#b"/>'
          '<i itemID="5" itemType="14" ItemValue=",1,,2,3,4,5," itemText="#a##b#c#d"/></t>')
    # The login's item list, a line feed, then the general details.
    write("general_states", "login.txt",
          "110001,1#110002,3,9#120001,2#abc##110003\n"
          "110001,12,3,1,0,1,0,0,40,50,60,4#110002,5,1#120001,5,1,0,0,0,0,0,1,1,1,1#"
          "110003,2,1,0,0,0,0,1,0,0,7,1,9")
    write("general_states", "extremes.txt",
          "110001\n110001,2147483647,-2147483648,1,1,1,1,1,2147483647,2147483647,-2147483648,2147483647#"
          "110002,-5,42,0,0,0,0,0,0,0,0,-2147483648")


if __name__ == "__main__":
    sys.exit(main())
