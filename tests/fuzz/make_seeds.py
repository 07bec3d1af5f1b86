#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into tests/fuzz/corpus/.

    tests/fuzz/make_seeds.py DAT_FOLDER

DAT_FOLDER holds the sample database as `zenkora-cli mkdb` builds it (the
build folder's dat/). The seeds are that database with operations that reach
every part of the document, and small damaged files made by hand.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FILES = ["b0.pro", "b1.pro", "b2.pro", "a3.dat", "a4.dat", "a5.dat"]
RECORD = 40
NO_FILE = 0xFFFF


def sjis(text):
    return text.encode("cp932")


def record(number, name, sire=0, dam=0, next_=0, display=0):
    name = name[:25]
    return (struct.pack("<hB", number, len(name)) + name.ljust(25, b"\0")
            + struct.pack("<hhhhh", sire, dam, 0, next_, display) + b"\0\0")


def index(slots):
    out = bytearray(72 * 28)
    for slot, (head, name) in slots.items():
        out[slot * 28:slot * 28 + 28] = struct.pack("<hB", head, len(name)) + name.ljust(25, b"\0")
    return bytes(out)


def database(files, script):
    head = b"".join(struct.pack("<H", NO_FILE if f is None else len(f)) for f in files)
    return head + b"".join(f or b"" for f in files) + script


# Operations, as FuzzDatabase.cpp reads them.
def find(category, name):
    return bytes([0, category, len(name)]) + name


def open_(category, index_):
    return bytes([1, category]) + struct.pack("<H", index_)


def move(slot):
    return bytes([2, slot])


BACK = bytes([3])


def offspring(mode):
    return bytes([4, mode])


def report(depth, append):
    return bytes([5, depth, append])


CROSSES = bytes([6])


def index_head(category, byte):
    return bytes([7, category, byte])


def mating(sire_index, dam_index, depth):
    return bytes([8]) + struct.pack("<HH", sire_index, dam_index) + bytes([depth])


def inbreeding(category, index_, generations, method):
    return bytes([9, category]) + struct.pack("<H", index_) + bytes([generations, method])


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def database_seeds(dat):
    sample = [open(os.path.join(dat, f), "rb").read() for f in FILES]
    every = (find(0, b"proud baron") + find(2, b"north") + find(1, sjis("ﾋｶﾘ")) + find(0, sjis("銀河号"))
             + CROSSES + move(1) + move(2) + move(40) + BACK + BACK + offspring(7)
             + b"".join(report(d, a) for d in range(5) for a in (0, 1))
             + open_(2, 3) + open_(1, 9999) + index_head(0, 0x5C) + index_head(2, 0xB1) + offspring(4)
             + report(2, 3) + mating(20, 30, 3) + CROSSES + report(1, 2) + inbreeding(2, 5, 29, 0)
             + inbreeding(0, 40, 11, 1))
    folder = os.path.join(HERE, "corpus", "database")
    write(folder, "sample-every-operation", database(sample, every))

    unknown = record(1, sjis("未登録"))
    ops = (find(0, b"a") + open_(0, 1) + move(1) + report(4, 3) + offspring(1) + CROSSES + mating(1, 1, 5)
           + inbreeding(0, 1, 29, 0) + inbreeding(1, 1, 29, 1))
    damaged = {
        # A record that names itself as the next in its chain and as its sire.
        "self-loop": [unknown + record(2, b"a", sire=2, next_=2)] * 3 + [index({0: (2, b"a")})] * 3,
        # Record numbers at the edges of 16 bits, a name length past 25.
        "edge-numbers": [unknown + record(-1, b"a", sire=32767, dam=-32768, next_=-1)
                         + record(32767, b"b" * 25, sire=-1) + struct.pack("<hB", 3, 255) + b"c" * 37] * 3
                        + [index({0: (-1, b"a"), 1: (32767, b"b"), 71: (-32768, b"\x5c")})] * 3,
        # Files cut short inside a record, b0.pro missing, an index cut inside its first slot.
        "truncated": [None, unknown[:39], unknown + record(2, b"a")[:7], b"", index({})[:27], None],
        # An index slot that names a record no file holds.
        "dangling-head": [unknown] * 3 + [index({0: (500, b"a"), 26: (2, sjis("ｱ"))})] * 3,
    }
    for name, files in damaged.items():
        write(folder, name, database(files, ops))


def profile_seeds():
    folder = os.path.join(HERE, "corpus", "profile")
    old = ("[Environ.]\r\nDir=C:\\zenkora\\dat\r\nTxtDir=.\\text\r\nEngFont=Arial\r\n"
           "JpnFont=ＭＳ 明朝\r\nDataMode=2\r\nFileName=ped.txt\r\nAppend=0\r\n\r\n"
           "[Window Info.]\r\nCode=0\r\nsize=0,1,-1,-1,-1,-1,10,10\r\nmode=1\r\n")
    seeds = {
        "shift-jis-old-system": (b"Environ.", b"Dir", sjis("D:\\馬\\dat"), 0, old.encode("cp932")),
        "utf8-path": (b"Environ.", b"Dir", "/home/josé/馬〜dat".encode(), 1, old.replace("\r\n", "\n").encode()),
        "cr-only": (b"Window Info.", b"toolbar", b"0", 0, old.replace("\r\n", "\r").encode()),
        "bom-and-duplicates": (b"environ.", b"NEW", b"  1  ", 0,
                               "\ufeff; comment\n[Environ.]\nDir = a ; b\n[Environ.]\nDir=second\nNoEquals\n".encode()),
        "empty-file": (b"Environ.", b"Append", b"1", 0, b""),
    }
    for name, (section, key, value, path, content) in seeds.items():
        write(folder, name, section + b"\0" + key + b"\0" + value + b"\0" + bytes([path]) + content)


def builder_seeds():
    folder = os.path.join(HERE, "corpus", "builder")
    with open(os.path.join(HERE, "..", "..", "data", "horses.csv"), "rb") as f:
        lines = f.read().split(b"\n")
    write(folder, "sample-first-60-lines", b"\n".join(lines[:60]) + b"\n")
    header = b"category,name,sire,dam,number\n"
    seeds = {
        "loop": header + b"0,a,b,,\n0,b,a,,\n",
        "own-dam": header + b"1,m,,m,1990\n",
        "quotes-and-blanks": header + b'0,"a, b",,,\n0,  c  ,"a, b",,-1\n2,"x""y",c,,32767\n',
        "kana-roman": header + "0,ﾋｶﾘⅡ,,,\n1,ｱｵｲ,,,\n2,north star ii,ﾋｶﾘⅡ,ｱｵｲ,2000\n".encode(),
        "errors": header + b"3,a,,,\n0,a,,,x\n0,\n",
    }
    for name, text in seeds.items():
        write(folder, name, text)


def text_seeds():
    folder = os.path.join(HERE, "corpus", "text")
    seeds = {
        "roman": sjis("ﾋｶﾘ") + b"\x87\x55",
        "small-words": b"lily of the moor ii",
        "yen-trail": sjis("ソフト表") + b"\\a.txt",
        "windows-path": b"C:dat  \\..\\B0.PRO  ",
        "utf8-path": "馬〜dat\\josé".encode(),
        "bad-bytes": b"\x81\x7f\xa0\xfd\xfe\xff\x80\xe0",
    }
    for name, data in seeds.items():
        write(folder, name, data)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    database_seeds(sys.argv[1])
    profile_seeds()
    builder_seeds()
    text_seeds()


if __name__ == "__main__":
    main()
