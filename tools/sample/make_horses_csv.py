#!/usr/bin/env python3
"""Writes data/horses.csv, the sample database: a few hundred made-up horses.

The horses descend from founders (unknown parents) through eras of randomly
mated stallions and broodmares. On top of them stands a hand-made family
whose pedigree shows chosen crosses within five generations:

  lantern of the moor (active horse, 2021): copper falcon 3X4, its parents
  4X5 each, velvet lily 4-4, her parents 5-5 each, and one era-6 stallion 5X5;
  its ancestry is complete for more than seven generations.
  st. wendel (stallion, 1996): by a son and out of a daughter of one
  stallion, 2X2, whose own ancestors then cross again further back.

Run it from anywhere; the output is the same on every run.
"""

import csv
import io
import pathlib
import random

rng = random.Random(20240611)

ADJECTIVES = """silver golden quiet crimson amber swift hidden northern velvet copper misty
lucky brave gentle royal wild distant bright scarlet ivory hollow winter summer autumn merry
noble proud lonely stormy sunny dusky azure emerald sable tawny rustic jolly clever silent
rapid""".split()
NOUNS = """harbor lantern meadow comet falcon willow ember river sparrow beacon thistle canyon
fiddle harvest orchard pebble compass chariot banner cascade marble tempest garnet heron
kestrel juniper saffron bramble cinder quill sonnet voyager""".split()
MALE_NOUNS = "rambler drummer minstrel piper tinker ranger baron archer".split()
FEMALE_NOUNS = "duchess maiden countess lily bride princess dancer".split()
PLACES = "moor glen dunes tide valley isles marsh hills bay north".split()

KANA_CROWNS = "ﾐﾅﾄ ｶｽﾐ ﾊﾙｶ ﾕｷﾉ ｺﾊｸ ｱｵﾊﾞ ﾖｲﾁ ﾄﾓｴ ﾉｿﾞﾐ ﾂﾊﾞｷ ﾓﾐｼﾞ ﾋｶﾘ ﾊﾔﾃ ｻﾂｷ".split()
KANA_WORDS = """ｽﾀｰ ｳｨﾝﾄﾞ ﾌﾞﾗｲﾄ ｸｲｰﾝ ﾛｰﾄﾞ ﾊﾟﾚｽ ﾒﾛﾃﾞｨ ﾗﾝﾌﾟ ﾄﾞﾘｰﾑ ﾏｰﾁ ﾌｫﾚｽﾄ ｼｬｲﾝ ﾊｰﾄ ｴｰｽ
ﾘｰﾌ ﾛｹｯﾄ ｸﾗｳﾝ ﾘﾎﾞﾝ ﾌﾚｱ ｻﾌｧｲｱ ｵｰﾛﾗ ﾀｲﾌｰﾝ""".split()
KANJI_FIRST = "朝霧 月影 白雲 春風 紅葉 青嵐 夕凪 星影 若葉 雪椿 銀河 山桜 秋月 初音 瑞穂 松風".split()
KANJI_STALLION = "丸 号 王".split()
KANJI_MARE = "姫 号 花".split()

used = set()
RESERVED = set()  # the hand-made family's names, kept out of the random ones


def take(name):
    assert name not in used, name
    assert len(name.encode("cp932")) <= 25, name
    used.add(name)
    return name


def latin_name(mare):
    nouns = NOUNS + (FEMALE_NOUNS if mare else MALE_NOUNS)
    pattern = rng.random()
    if pattern < 0.08:
        return f"{rng.choice(nouns)} of the {rng.choice(PLACES)}"
    if pattern < 0.12:
        return f"the {rng.choice(nouns)}"
    if pattern < 0.16:
        return f"{rng.choice(NOUNS)} and {rng.choice(NOUNS)}"
    return f"{rng.choice(ADJECTIVES)} {rng.choice(nouns)}"


def random_name(mare):
    while True:
        style = rng.random()
        if style < 0.5:
            name = latin_name(mare)
        elif style < 0.8:
            name = rng.choice(KANA_CROWNS) + rng.choice(KANA_WORDS)
        else:
            name = rng.choice(KANJI_FIRST) + rng.choice(KANJI_MARE if mare else KANJI_STALLION)
        if name not in used and name not in RESERVED:
            return take(name)


class Horse:
    def __init__(self, category, name, sire, dam, year):
        self.category, self.name, self.sire, self.dam, self.year = category, name, sire, dam, year


horses = []


def add(category, name, sire, dam, year):
    horse = Horse(category, take(name) if name else random_name(category == 1), sire, dam, year)
    horses.append(horse)
    return horse


# The featured family, by the pedigree slots of lantern of the moor: slot k
# has its sire in slot 2k+1 and its dam in slot 2k+2.
DESIGNED = {
    1: ("st. morwen", 2012), 2: ("ｶｽﾐｵｰﾛﾗ", 2014),
    3: ("north ember ii", 2003), 4: ("白雲姫", 2005), 5: ("ﾊﾔﾃｸﾗｳﾝⅡ", 2004), 6: ("amber and ash", 2006),
    7: ("kestrel of the glen", 1994), 8: ("ﾂﾊﾞｷﾒﾛﾃﾞｨ", 1995), 9: ("copper falcon", 1993),
    10: ("a touch of frost", 1996), 11: ("秋月王", 1994), 12: ("belle de sable", 1997),
    13: ("ﾐﾅﾄﾌｫﾚｽﾄ", 1995), 14: ("月影花", 1996),
    15: ("the drummer", 1985), 16: ("quiet sonnet", 1986), 17: ("ﾊﾙｶﾛｹｯﾄ", 1984),
    18: ("song for the bay", 1987), 19: ("distant heron", 1983), 20: ("ﾕｷﾉﾘﾎﾞﾝ", 1985),
    21: ("brave tinker", 1986), 22: ("若葉姫", 1988), 23: ("ﾖｲﾁﾀｲﾌｰﾝ", 1985),
    24: ("dusk to harbor", 1986), 25: ("proud chariot", 1987), 26: ("ﾄﾓｴｻﾌｧｲｱ", 1988),
    28: ("velvet lily", 1986), 29: ("ﾉｿﾞﾐｴｰｽ", 1987),
}
FIXED = ["lantern of the moor", "north ember", "ivory countess", "st. wendel", "ﾂﾊﾞｷﾄﾞﾘｰﾑ"]
RESERVED.update(name for name, _ in DESIGNED.values())
RESERVED.update(FIXED)
SAME_AS = {27: 9, 30: 28, 51: 33, 55: 19, 56: 20, 61: 57, 62: 58}

# Eras of random breeding; era 0 are founders of unknown parentage.
eras = []
for era in range(7):
    count_stallions, count_mares = (16, 18) if era == 6 else (12, 14)
    base = 1924 + 8 * era
    stallions, mares = [], []
    for i in range(count_stallions + count_mares):
        mare = i >= count_stallions
        sire = dam = None
        if era > 0:
            back = eras[era - 1] if era == 1 or rng.random() < 0.7 else eras[era - 2]
            sire, dam = rng.choice(back[0]), rng.choice(back[1])
        horse = add(1 if mare else 0, None, sire, dam, base + rng.randrange(6))
        (mares if mare else stallions).append(horse)
    eras.append((stallions, mares))

era6_stallions, era6_mares = list(eras[6][0]), list(eras[6][1])
rng.shuffle(era6_stallions)
rng.shuffle(era6_mares)

slot_horse = {}


def horse_at(slot):
    if slot in slot_horse:
        return slot_horse[slot]
    if slot in SAME_AS:
        return horse_at(SAME_AS[slot])
    if slot >= 31:  # generation 5 comes from era 6
        horse = (era6_stallions if slot % 2 else era6_mares).pop()
    else:
        name, year = DESIGNED[slot]
        horse = add(0 if slot % 2 else 1, name, horse_at(2 * slot + 1), horse_at(2 * slot + 2), year)
    slot_horse[slot] = horse
    return horse


add(2, "lantern of the moor", horse_at(1), horse_at(2), 2021)

# The 2X2 stallion: by a son and out of a daughter of the same era-6 stallion.
common = era6_stallions.pop()
son = add(0, "north ember", common, era6_mares.pop(), 1987)
daughter = add(1, "ivory countess", common, era6_mares.pop(), 1988)
add(0, "st. wendel", son, daughter, 1996)

# Modern stallions and broodmares, the parents of today's active horses.
older_stallions = [slot_horse[s] for s in (1, 3, 5, 7, 9, 11, 13)] + era6_stallions
older_mares = [slot_horse[s] for s in (2, 4, 6, 8, 10, 12, 14)] + era6_mares
modern_stallions, modern_mares = [], []
for i in range(26):
    mare = i >= 12
    unknown_dam = i in (3, 17)  # imported, the dam's record lost
    horse = add(1 if mare else 0, None, rng.choice(older_stallions),
                None if unknown_dam else rng.choice(older_mares), 1998 + rng.randrange(13))
    (modern_mares if mare else modern_stallions).append(horse)

for i in range(44):
    sire, dam = rng.choice(modern_stallions + [slot_horse[1]]), rng.choice(modern_mares + [slot_horse[2]])
    if i == 7:
        sire = dam = None  # a horse of unknown parentage
    add(2, None, sire, dam, 2018 + rng.randrange(5))
add(2, "ﾂﾊﾞｷﾄﾞﾘｰﾑ", slot_horse[1], slot_horse[2], 2020)  # a full sibling of the featured horse

out = io.StringIO()
writer = csv.writer(out, lineterminator="\n")
out.write("# The sample database of ZENKORA: made-up horses. Built into the dat folder\n")
out.write("# by `zenkora-cli mkdb`; written by tools/sample/make_horses_csv.py.\n")
writer.writerow(["category", "name", "sire", "dam", "number"])
for category in (0, 1, 2):
    for horse in horses:
        if horse.category == category:
            writer.writerow([category, horse.name, horse.sire.name if horse.sire else "",
                             horse.dam.name if horse.dam else "", horse.year])

target = pathlib.Path(__file__).resolve().parents[2] / "data" / "horses.csv"
target.write_text(out.getvalue(), encoding="utf-8")
print(f"{target}: {len(horses)} horses")
