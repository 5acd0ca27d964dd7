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


def update_package(entries):
    """entries: (name, content, deflated, unix mode or 0); a mode marks the entry as made on Unix."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as archive:
        for name, content, deflated, mode in entries:
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED if deflated else zipfile.ZIP_STORED
            if mode:
                info.create_system = 3
                info.external_attr = mode << 16
            archive.writestr(info, content)
    return out.getvalue()


def wav(channels, rate, format_tag, bits, samples, extensible=False):
    """A RIFF WAVE file; samples are the data chunk's bytes."""
    block = channels * bits // 8
    fmt = struct.pack("<HHIIHH", 0xFFFE if extensible else format_tag, channels, rate, rate * block, block, bits)
    if extensible:
        guid = struct.pack("<H", format_tag) + b"\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71"
        fmt += struct.pack("<HHI", 22, bits, 0) + guid
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(samples)) + samples
    return b"RIFF" + struct.pack("<I", len(body)) + body


def aiff_rate(rate):
    """The 80-bit extended float AIFF stores its sample rate in."""
    exponent = rate.bit_length() - 1
    return struct.pack(">HQ", 16383 + exponent, rate << (63 - exponent))


def aiff(channels, rate, samples16):
    frames = len(samples16) // (2 * channels)
    comm = struct.pack(">hIh", channels, frames, 16) + aiff_rate(rate)
    ssnd = struct.pack(">II", 0, 0) + samples16
    body = (b"AIFF" + b"COMM" + struct.pack(">I", len(comm)) + comm + b"SSND" + struct.pack(">I", len(ssnd)) +
            ssnd)
    return b"FORM" + struct.pack(">I", len(body)) + body


def au_mulaw(rate, samples):
    return b".snd" + struct.pack(">5I", 24, len(samples), 1, rate, 1) + samples


def crc(data, width, poly):
    value = 0
    top = 1 << (width - 1)
    for byte in data:
        value ^= byte << (width - 8)
        for _ in range(8):
            value = ((value << 1) ^ poly) if value & top else value << 1
            value &= (1 << width) - 1
    return value


def flac_mono16(rate_code, rate, samples):
    """A FLAC stream of one frame holding the 16-bit samples verbatim."""
    count = len(samples)
    info = struct.pack(">HH", count, count) + b"\x00" * 6
    info += ((rate << 44) | (0 << 41) | (15 << 36) | count).to_bytes(8, "big") + b"\x00" * 16
    header = bytes([0xFF, 0xF8, 0x60 | rate_code, 0x08, 0x00, count - 1])
    header += bytes([crc(header, 8, 0x07)])
    frame = header + b"\x02" + b"".join(struct.pack(">h", v) for v in samples)
    frame += struct.pack(">H", crc(frame, 16, 0x8005))
    return b"fLaC" + bytes([0x80]) + len(info).to_bytes(3, "big") + info + frame


def square(frames, level, bits):
    """A 441 Hz square wave at 44.1 kHz as signed sample values."""
    peak = int(level * ((1 << (bits - 1)) - 1))
    return [peak if (i // 50) % 2 == 0 else -peak for i in range(frames)]
def table(*rows):
    return '<?xml version="1.0" encoding="UTF-8"?>\n<table>\n' + "".join("    %s\n" % row for row in rows) + "</table>\n"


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

    write("update_package", "package.zip", update_package([
        ("tables/hero.xml", b"<hero id=\"1\"/>" * 20, True, 0), ("images/ui/a.png", b"\x89PNG", False, 0),
        ("empty/", b"", False, 0), ("top.txt", b"top", True, 0o100644)]))
    write("update_package", "link.zip", update_package([("link", b"../outside", False, 0o120777)]))
    write("update_package", "escape.zip", update_package([("ok.txt", b"ok", True, 0), ("../up.txt", b"up", True, 0)]))
    write("update_package", "through-link.zip", update_package([("escape/planted.txt", b"x", True, 0)]))
    # Beyond the harness's bound of 64 KiB once inflated, in a few hundred bytes.
    write("update_package", "bomb.zip", update_package([("a.bin", b"\0" * 40000, True, 0),
                                                         ("b.bin", b"\0" * 40000, True, 0)]))

    write("update_version", "plain", "4#17#2380")
    write("update_version", "nothing-new", "3#5#0")
    write("update_version", "image-went-back", "3#2#100")
    write("update_version", "empty-pieces", "##3#6##100#")
    write("update_version", "newline", "4#7#2048\n")
    write("update_version", "digests", "4#7#2048#xml=" + "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08" +
          "#6=" + "AB01" * 16 + "#junk")
    write("update_version", "two-values", "3#5")

    tone16 = square(400, 0.5, 16)
    write("sound", "stereo8.wav", wav(2, 22050, 1, 8, bytes((v >> 8) + 128 for v in tone16 for _ in range(2))))
    write("sound", "mono24.wav", wav(1, 44100, 1, 24, b"".join(struct.pack("<i", v << 8)[:3] for v in tone16)))
    write("sound", "float-extensible.wav",
          wav(2, 48000, 3, 32, b"".join(struct.pack("<f", v / 32768.0) * 2 for v in tone16), extensible=True))
    write("sound", "mono16.aiff", aiff(1, 44100, b"".join(struct.pack(">h", v) for v in tone16)))
    write("sound", "mulaw.au", au_mulaw(8000, bytes(0x80 if v > 0 else 0x00 for v in tone16)))
    write("sound", "mono16.flac", flac_mono16(9, 44100, tone16[:200]))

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
    # Rows read as VIP levels and as account levels, the flags in every form a table may write them.
    write("account_tables", "forms.xml",
          '<t><r viplv="2" toLevel="2" exp="150" N_MopUp="true" explore=" 3x"/><r viplv="-1" E_MopUp="TRUE"'
          ' A_MopUp="0x1"/><r viplv="2" intro="a &amp; b" needpoint="99999999999"/><r/></t>')
    # The login's item list, a line feed, then a reward list: item ids 1000 + type, currencies, generals.
    write("bag_lists", "login.txt",
          "1010,1#1011,2,5#110001,1#1018,3#80,5##x\n"
          "h|5#1013#2#7|5#80#50#0|5#1010#1#0|5#1011#1|x#1018#2#1|5#110002#1#3|")
    write("bag_lists", "extremes.txt",
          "1013,99999999999#1014,-99999999999,-1\n"
          "h|5#80#2147483647|5#80#2147483647|5#1013#-5#0|5#1014#-2147483648#2147483647")

    write("strategy_exchange_replies", "login.txt",
          "7,11,0#8,1,2,3,4,5,6##x\n7\n7,0,12\n6#2001#30#0|6#2002#10#0|5#1001#1#7")
    write("strategy_exchange_replies", "extremes.txt",
          "-7,99999999999#\n99999999999x\n8,1,2,3,4,5,6,7\n5#9999#2|6#2001|5|5#80#2147483647#1|7#1#1#1|#|")

    # The game's tables: cells at the edges of their grammars, beside the sample pack's files. Each input is
    # read as every table of its harness, so a seed may mix their rows.
    write("stage_tables", "edge-cells.xml", table(
        '<s battleID="1" EnemyList="1000001,1000002#1000003" Loot1="5001,2,9#5002#" finish_Loot="0" '
        'battleground="../bg" nextBattle="101,102," lastBattle="x"/>',
        '<s battleID="2" EnemyList="" Loot2="#,#-1,99999999999" battleground="a\\b"/>',
        '<e enemy_id="1000003" skill_Anim="#3##4#" action_rule="0" taunt="true" EnemyPic="/abs"/>',
        '<e enemy_id="1000003" skill_Anim="#" action_rule="" taunt="yes"/>',
        '<c ID="1" battleList="101,102," eliteBattleList="" EnemyPic="zhangjiao" Title="t/../x"/>',
        '<c ID="2"/>'))
    write("event_tables", "edge-cells.xml", table(
        '<e ID="1" weaknesses="22,2#21,1#21,3#5" Time_Open="2014/10/1/10/5" Time_End="2014/10" '
        'battleList="90001," Name="100,5001,1#300,5002,2"/>',
        '<e ID="2" weaknesses="0" Time_Open="" EnemyPic="x"/>',
        '<d ID="3" battleList="30101"/>', '<d ID="3" battleList=""/>', '<d battleList="2"/>'))
    write("dialogue_tables", "edge-cells.xml", table(
        '<c battleID="10101" waveID="2" dialogueID="1,2" bossEnemyId="110001,110002"/>',
        '<c battleID="10110" waveID="1" dialogueID="x"/><c battleID="10100" waveID="2"/>',
        '<c battleID="2147483647" waveID="1"/><c battleID="-2147483648" waveID="-1"/>',
        '<l dialogueID="1" speakerType="1" speakerPic="../p" content="a &amp; b"/>',
        '<l dialogueID="1" speakerType="2" speakerPic="zhangjiao"/>',
        '<l/>', '<l dialogueID="4"/>'))
    write("strategy_task_tables", "edge-cells.xml", table(
        '<s strategyID="1" panelType="9" strategytype="36" value="1,,2" name="a &amp; b"/><s strategyID="1"/>',
        '<f array_id="3" open_lv="x"/><f array_id="-1"/><f/>',
        '<x exchange_id="1" item1="2001,30" item2="0" item3="2002,10" item4="0" item5="0" team="3"/>',
        '<x exchange_id="1" item1="0" item2="0" item3="0" item4="0" item5="0" team="1"/>',
        '<x exchange_id="2" item1="2001,0" item2="0" item3="0" item4="0" item5="0" team="2"/>',
        '<x exchange_id="3" item1="2001,1,1" team="6"/><x exchange_id="4" item1="" team="0"/>',
        '<q quest_id="5" info="x" starttime="23" endtime="1"/><q quest_id="5"/><q info="2"/>',
        '<q quest_id="1001" last="0" next="1001"/>text<e event_id="1" eventlist=",,"/><e id="1"/>'))
    write("buff_animation_tables", "edge-cells.xml", table(
        '<a animationID="1" AvatarName="../../etc/passwd" move="1.5" positionFix=",10,-20," scaleFix="0.8"/>',
        '<a animationID="2" AvatarName="x\\y" move="x" positionFix="10,20,30" scaleFix=",,"/>',
        '<a animationID="2" positionFix="-1.5e1,2" scaleFix="1e40,-0"/>',
        '<b buff_id="20002" bufftype="30008" turn="x" buffvalue="12 sparks"/><b buff_id="20002"/>'))
    write("effect_tables", "edge-cells.xml", table(
        '<e id="1" effectName="hit(../../etc)" param=",,," rotation="1e999" scaleX="" hue="-7x"/>',
        '<e id="1" effectName="twice"/><e effectName="no id"/><e id="2" effectName="x)y(z" param="5"/>',
        '<b buff_type="3" start_effect="-1" tip_sprite="0" loop_effect="12abc"/><b buff_type="3"/>'))

    # The local server's saved state: two demo players, the numbers it checks at the ends of their ranges
    # with escaped names and keys, and a level past the level table.
    write("demo_accounts", "players.txt", saved_state(
        ("10001", "login", demo_login({})), ("10001", "User/GetEveryDayCount", "3,1"),
        ("10001", "day", "20270301"), ("10001", "QuestPeer/prizes drawn", "1,4#2,2147483647"),
        ("10002", "login", demo_login({1: "老将", 2: "20", 3: "1500", 7: "60", 8: "69"})),
        ("10002", "SocialPeer/mails claimed", "2")))
    write("demo_accounts", "edges.txt", saved_state(
        ("10001", "login", demo_login({1: "曹\\t孟德\\\\", 2: "10", 3: "2147483647", 4: "2147483647", 5: "0",
                                       7: "0", 13: "0", 33: ""})),
        ("10001", "odd\\nname", "a\\tb"), ("10001", "User/GetEveryDayCount", "31,2")))
    write("demo_accounts", "outside.txt", saved_state(("10001", "login", demo_login({2: "2147483647"}))))


def demo_login(changed):
    fields = ["0", "主公", "1", "0", "25000", "300", "0", "38", "40", "10,25000#80,300#5001,12#110001,1", "0",
              "110001,120001,120002,0$0,0,0,0", "10101,10102", "1800000000", "1800000000", "10001", "10002",
              "110001,12,2,200001,0,0,0,0,30,0,0,3", "1", "", "", "0", "", "", "", "", "", "1001;1,0#2,0", "0",
              "0", "0", "", "1;101,2;", "0", "0", "0", "0"]
    for field, text in changed.items():
        fields[field] = text
    return "%".join(fields)


def saved_state(*lines):
    return "tavrel demo accounts 1\n" + "".join("\t".join(line) + "\n" for line in lines)


if __name__ == "__main__":
    sys.exit(main())
