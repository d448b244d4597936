#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes aids/PinyinTable.cpp, the pinyin of every code of GB2312's Chinese area.

The table covers the 72 rows of 94 codes from B0A1 to F7FE. Each code has no
reading, one reading or, for a polyphonic character, two or three readings,
the most common first. A reading is a toneless syllable in lower-case ASCII:
an initial (if any) and a final from the sets below, at most six letters, and
ü written as u (女 nu, 绿 lu, 略 lue, 虐 nue).

Where the readings come from (Unicode's Unihan database, Debian package
unicode-data, files Unihan_Readings.txt.bz2 and Unihan_Variants.txt.bz2):

- The first reading is the character's kMandarin value, the customary reading
  in the mainland standard, with the tone taken off. Where kTGHZ2013 (the
  dictionary of the 2013 standard character list) reads the character
  otherwise, its reading comes first; the customary one stays as a further
  reading only if the modern dictionary gives the character more than one.
- A further reading comes from kXHC1983 (the modern standard dictionary) and
  must be attested a second time: in kTGHZ2013, in kHanyuPinlu (the readings
  counted in a frequency dictionary of modern Chinese) or in kHanyuPinyin (the
  great dictionary, looked up under the traditional form too, where the
  simplified one often has no entry of its own). A reading that only one dictionary knows is taken
  for a rare one.
- Further readings are ordered by their count in kHanyuPinlu, then by their
  order in kTGHZ2013 and kXHC1983. A character keeps at most one further
  reading unless it is one of the characters with three readings below.
- A reading that the sources give only in the neutral tone (卜 bo of 萝卜,
  匙 shi of 钥匙) is the syllable the character takes unstressed inside a
  word, not its own reading: where the character has a toned reading too,
  that one comes first.
- GB2312 files level 1 (B0A1 to D7F9) by reading, so the order of level 1
  tells under which syllable the standard files each character. Where the
  first reading differs from it, the generator stops unless the character is
  one of the reviewed ones below, each with the reason its reading is kept.
- The hand-made lists below fix what the sources cannot say: the characters
  with three readings, the rows every table of this kind must show, readings
  the sources list that are literary, dialectal, place or family names only,
  and the characters without reading. Each list says why.

Usage:

    python3 tools/make_pinyin_table.py            write aids/PinyinTable.cpp
    python3 tools/make_pinyin_table.py --check    exit 1 when it differs
    python3 tools/make_pinyin_table.py --report   list the polyphonic characters
    python3 tools/make_pinyin_table.py --unihan DIR --out FILE
"""

import argparse
import bz2
import collections
import os
import re
import sys
import unicodedata

DEFAULT_UNIHAN_FOLDER = "/usr/share/unicode"
READINGS_FILE = "Unihan_Readings.txt.bz2"
VARIANTS_FILE = "Unihan_Variants.txt.bz2"

FIRST_LEAD, LAST_LEAD = 0xB0, 0xF7
FIRST_TRAIL, LAST_TRAIL = 0xA1, 0xFE
MAX_READINGS = 3
MAX_LETTERS = 6
# Ten bits hold a syllable number, plus one so that 0 means "no reading".
SYLLABLE_BITS = 10

INITIALS = "zh ch sh b p m f d t n l g k h j q x r z c s y w".split()
FINALS = ("ang eng an ai ao ou er en ei a o e uang iang iong ing ong uai uan iao ian "
          "ui iu ie ue in un ia ua uo i u").split()
# Finals that stand alone as a syllable.
BARE_FINALS = "a ai an ang ao e ei en er o ou".split()

# --- Hand-made lists -------------------------------------------------------

# The characters with three readings, in code order, each reading as the
# learner meets it: the everyday one first.
THREE_READINGS = """
堡 bao bu pu; 参 can cen shen; 侧 ce ze zhai; 单 dan chan shan; 龟 gui jun qiu;
呵 he a ke; 和 he hu huo; 貉 hao he mo; 嘿 hei hai mo; 咯 ge ka luo;
落 luo la lao; 哪 na ne nei; 呢 ne na ni; 尿 niao ni sui; 魄 po bo tuo;
朴 pu piao po; 说 shuo shui yue; 行 xing hang heng; 咋 za ze zha; 着 zhe zhao zhuo;
伽 jia qia qie; 陂 pi bei po; 埤 bei bi pi; 挲 sa sha suo; 镡 chan tan xin;
繇 yao you zhou
"""

# Rows that every table of this kind shows the same way: the ends of the two
# levels, the commonest characters and the best-known polyphones. The
# generator fixes them here and refuses to write a table that differs.
TELLING_ROWS = """
啊 a; 座 zuo; 亍 chu; 齄 zha; 中 zhong; 一 yi; 我 wo; 英 ying; 二 er;
长 chang zhang; 重 zhong chong; 乐 le yue; 了 le liao; 的 de di; 都 dou du;
还 hai huan; 会 hui kuai; 调 tiao diao; 凹 ao wa; 瞿 qu ju
"""
# 凹 is the first polyphonic character of the table and 瞿 the last.
FIRST_POLYPHONE, LAST_POLYPHONE = "凹", "瞿"

# First readings fixed by hand, where the sources do not give the one a
# learner types today.
FIRST_READING = {
    "嗯": "en",     # the bare nasals n and ng are spelt with no final
    # Particles, whose one reading of their own is unstressed:
    "么": "me",     # 什么, 这么; ma and yao are variants of 吗 and 幺
    "呗": "bei",    # the particle; bai only in 梵呗
    "谁": "shui",   # the reading the frequency dictionary counts, beside shei
    # Where the sources put a bound or rarer reading first:
    "地": "di",     # the noun 土地, 地方; the adverb suffix de comes second
    "佛": "fo",     # 佛教; fu only in 仿佛
    "似": "si",     # 似乎, 相似; shi only in 似的
    "嚼": "jiao",   # 嚼 on its own; jue in 咀嚼
    "泊": "bo",     # 停泊, 淡泊; po in 湖泊
    "咳": "ke",     # 咳嗽; hai is the interjection
    "茄": "qie",    # 茄子; jia in 雪茄
    "柞": "zuo",    # 柞树, 柞蚕; zha in the place 柞水
    "拓": "tuo",    # 开拓; ta in 拓片
    "勒": "le",     # 勒令, 勒索; lei in 勒紧
    "琢": "zhuo",   # 雕琢; zuo in 琢磨
    # Where the 2013 standard moved a form to another character, but
    # everyday writing keeps it:
    "桔": "ju",     # 桔子, beside jie in 桔梗
    "蕃": "fan",    # 蕃茄, 蕃衍, beside bo in 吐蕃
}

# Readings the sources list that are not in common use: literary or
# classical readings, place, family and tribe names of one place only,
# dialect words and readings borrowed from a variant character.
DROPPED_READINGS = {
    # Before 凹, the first polyphone, and after 瞿, the last:
    "阿": "e",      # 阿胶, 阿谀: bound literary forms
    "艾": "yi",     # 自怨自艾 only
    "鲅": "bo",     # classical
    "鲑": "xie",    # classical name of a dish
    "鲭": "zheng",  # classical name of a dish
    "鹘": "hu",     # the bird name gu is the reading in use
    "麽": "me",     # the particle belongs to 么
    "麇": "qun",    # 麇集 only
    # Readings of classical Chinese, or of a character the form once stood for:
    "暴": "pu",     # now written 曝
    "呆": "ai",     # the old reading of 呆板
    "底": "de",     # the old particle, now 的
    "丁": "zheng",  # 伐木丁丁
    "敦": "dui",    # a ritual vessel
    "堕": "hui",    # now written 隳
    "蛾": "yi",     # now written 蚁
    "繁": "po",     # a family name
    "冯": "ping",   # 暴虎冯河
    "革": "ji",     # 病革, gravely ill
    "夯": "ben",    # now written 笨
    "荤": "xun",    # 荤粥, an ancient people
    "蕉": "qiao",   # 蕉萃, now 憔悴
    "缴": "zhuo",   # an arrow on a string
    "楷": "jie",    # the tree of 楷 only
    "蜡": "zha",    # an ancient year-end rite
    "腊": "xi",     # dried meat in classical texts
    "娩": "wan",    # classical for 婉
    "莫": "mu",     # now written 暮
    "其": "ji",     # a classical particle
    "齐": "ji",     # now written 剂 and 斋
    "趣": "cu",     # now written 促
    "思": "sai",    # 于思, bearded
    "汤": "shang",  # 汤汤, rushing water
    "陶": "yao",    # 皋陶, a legendary minister
    "戏": "hu",     # 於戏, now 呜呼
    "嚣": "ao",     # now written 敖
    "邪": "ye",     # the classical particle, now 耶
    "挟": "jia",    # now written 夹
    "烟": "yin",    # 烟煴, now 氤氲
    "遗": "wei",    # to make a gift of
    "粥": "yu",     # now written 鬻
    "凿": "zuo",    # the old reading of 凿
    "食": "yi",     # a personal name of antiquity; si stays for 箪食壶浆
    "洒": "xi",     # 洒然, startled
    "适": "kuo",    # a personal name of antiquity
    "坏": "pi",     # a different character of old that the form took over
    "戌": "qu",     # 屈戌儿 only
    "员": "yun",    # 伍员, a personal name of antiquity
    "柜": "ju",     # 柜柳 only
    # Readings of a component, a place of one county or a dialect word:
    "厂": "an",     # the cliff component
    "广": "an",     # the roof component
    "铅": "yan",    # the place 铅山 only
    "埔": "bu",     # the county 大埔 only; pu as in 黄埔
    "涡": "guo",    # the river 涡河 only
    "塔": "da",     # 圪塔, dialect
    "蹲": "cun",    # dialect, to sprain
    "拆": "ca",     # 拆烂污, dialect
    "屹": "ge",     # 屹垯, dialect
    "鸟": "diao",   # a vulgar word
    # Readings the 2013 standard no longer gives, that are not in use either:
    "嗲": "die",    # the older reading of 嗲声嗲气
    "蹒": "man",    # the older reading of 蹒跚
    "傀": "gui",    # 傀伟, literary
    "炔": "gui",    # a family name
    "辗": "nian",   # now written 碾
    "聒": "gua",    # the older reading of 聒噪
    "豉": "shi",    # the older reading of 豆豉
    "嬷": "ma",     # the older reading of 嬷嬷
}

# Level-1 characters whose first reading is not the syllable GB2312 files
# them under (besides the telling rows and the characters with three
# readings, which stand as they are): the standard filed an older reading,
# a literary one or the one of a bound form, where the learner meets the
# character under the first reading.
KEPT_AGAINST_GB2312 = {
    "剥": "bo in 剥削, 剥夺, the only reading the frequency dictionary counts; bao in 剥皮",
    "辟": "pi in 开辟, 精辟, counted twice as often as bi of 复辟",
    "脯": "pu in 胸脯, the one counted; fu in 果脯",
    "蛤": "ha in 蛤蟆, the one counted; ge in 蛤蜊",
    "槛": "kan in 门槛, the one counted; jian in 槛车, literary",
    "桔": "ju in 桔子 (see FIRST_READING)",
    "藉": "ji in 狼藉; jie in 慰藉, while 借口 is now written with 借",
    "什": "shen in 什么; shi in 什锦",
    "伺": "ci in 伺候, the one counted; si in 伺机",
    "厦": "sha in 大厦; xia only in the place 厦门",
    "削": "xue in 削弱, 剥削, counted six times as often as xiao",
    "畜": "chu in 牲畜, 畜生, counted more often than xu of 畜牧",
    "吁": "xu in 长吁短叹, counted more often than yu of 呼吁",
    "钥": "yao in 钥匙, the one counted; yue in 锁钥, literary",
    "曾": "ceng in 曾经, the one counted; zeng in 曾孙 and the family name",
    "轧": "ya in 轧马路, the one counted; zha in 轧钢",
    "帧": "zhen in the 2013 standard; GB2312 files the older zheng",
    "爪": "zhao in 爪牙, counted more often than zhua of 爪子",
    "裳": "chang on its own (霓裳); shang only unstressed in 衣裳",
}
# The last code of level 1, which GB2312 orders by reading.
LAST_LEVEL_ONE = (0xD7, 0xF9)

# Characters with no reading: radicals and components that are written but
# not read as words, and 呒, whose only reading is the bare nasal m.
NO_READING = "丶 匚 刂 冂 亻 勹 亠 冫 冖 讠 卩 阝 廴 凵 艹 廾 扌 呒 彡 犭 夂 饣 忄 丬 氵 宀 辶 彐 屮 纟 攵 灬 礻 肀 钅 疒 衤 虍"


# --- Reading the sources ---------------------------------------------------

def toneless(syllable):
    """A Unihan pinyin syllable without tone, ü written as u."""
    decomposed = unicodedata.normalize("NFD", syllable.lower())
    kept = "".join(c for c in decomposed if not unicodedata.combining(c) or c == "\u0308")
    return unicodedata.normalize("NFC", kept).replace("ü", "u").replace("ê", "e")


def has_tone(syllable):
    """Whether a Unihan pinyin syllable carries a tone mark; without one it is in the neutral tone."""
    return any(unicodedata.combining(c) and c != "\u0308" for c in unicodedata.normalize("NFD", syllable))


def unique(items):
    seen = []
    for item in items:
        if item not in seen:
            seen.append(item)
    return seen


def read_unihan(folder):
    """Code point to {field: value} for the reading fields, and the traditional variants."""
    fields = {"kMandarin", "kHanyuPinlu", "kHanyuPinyin", "kXHC1983", "kTGHZ2013"}
    readings = collections.defaultdict(dict)
    with bz2.open(os.path.join(folder, READINGS_FILE), "rt", encoding="utf-8") as source:
        for line in source:
            if line.startswith("#") or not line.strip():
                continue
            point, field, value = line.rstrip("\n").split("\t")
            if field in fields:
                readings[int(point[2:], 16)][field] = value
    traditional = {}
    with bz2.open(os.path.join(folder, VARIANTS_FILE), "rt", encoding="utf-8") as source:
        for line in source:
            if "\tkTraditionalVariant\t" in line:
                point, _, value = line.rstrip("\n").split("\t")
                traditional[int(point[2:], 16)] = [int(v[2:], 16) for v in value.split()]
    return readings, traditional


def mandarin(fields):
    # The first value is the mainland reading, a second one the Taiwan one.
    return [toneless(v) for v in fields.get("kMandarin", "").split()][:1]


def dictionary_readings(value):
    """Readings of a "page.entry:reading" field (kXHC1983, kTGHZ2013), in order."""
    return unique(toneless(entry.split(":")[1]) for entry in value.split())


def great_dictionary_readings(value):
    """Readings of kHanyuPinyin ("page.entry,...:reading,reading")."""
    return unique(toneless(r) for entry in value.split() for r in entry.split(":")[1].split(","))


def neutral_only(fields):
    """Syllables that kMandarin, kXHC1983, kTGHZ2013 and kHanyuPinlu give only in the neutral tone."""
    spellings = fields.get("kMandarin", "").split()[:1]
    for name in ("kXHC1983", "kTGHZ2013"):
        spellings += [entry.split(":")[1] for entry in fields.get(name, "").split()]
    spellings += [match.group(1) for match in re.finditer(r"(\S+?)\(\d+\)", fields.get("kHanyuPinlu", ""))]
    toned = {toneless(s) for s in spellings if has_tone(s)}
    return {toneless(s) for s in spellings} - toned


def counted_readings(value):
    """kHanyuPinlu: reading to its count in the frequency dictionary."""
    counts = collections.Counter()
    for match in re.finditer(r"(\S+?)\((\d+)\)", value):
        counts[toneless(match.group(1))] += int(match.group(2))
    return counts


def is_spelt_right(syllable):
    if not syllable or len(syllable) > MAX_LETTERS:
        return False
    if syllable in BARE_FINALS:
        return True
    return any(syllable.startswith(i) and syllable[len(i):] in FINALS for i in INITIALS)


def great_readings(point, unihan, traditional):
    """The great dictionary's readings of a character and of its traditional forms."""
    great = set(great_dictionary_readings(unihan.get(point, {}).get("kHanyuPinyin", "")))
    for form in traditional.get(point, []):
        great |= set(great_dictionary_readings(unihan.get(form, {}).get("kHanyuPinyin", "")))
    return great


def every_reading(character, unihan, traditional):
    """Every reading any of the sources gives the character."""
    point = ord(character)
    fields = unihan.get(point, {})
    return (set(mandarin(fields)) | set(dictionary_readings(fields.get("kXHC1983", "")))
            | set(dictionary_readings(fields.get("kTGHZ2013", "")))
            | set(counted_readings(fields.get("kHanyuPinlu", ""))) | great_readings(point, unihan, traditional))


def readings_of(character, unihan, traditional):
    """The readings of one character from the sources, before the hand-made lists."""
    point = ord(character)
    fields = unihan.get(point, {})
    first = mandarin(fields)
    modern = dictionary_readings(fields.get("kXHC1983", ""))
    standard = dictionary_readings(fields.get("kTGHZ2013", ""))
    counts = counted_readings(fields.get("kHanyuPinlu", ""))
    great = great_readings(point, unihan, traditional)

    customary = set(first)
    if standard and first and first[0] not in standard:
        # The 2013 standard reads the character otherwise: its reading comes
        # first. The customary one stays a further reading only where the
        # modern dictionary has the character with readings of its own.
        superseded, first = first[0], standard[:1]
        if len(modern) < 2:
            modern = [r for r in modern if r != superseded]
    attested = [r for r in modern
                if r in standard or r in counts or r in great or r in customary]
    standard_order = {r: i for i, r in enumerate(standard)}
    further = sorted((r for r in attested if r not in first),
                     key=lambda r: (-counts[r], standard_order.get(r, len(standard))))
    readings = first + further
    unstressed = neutral_only(fields)
    if readings and readings[0] in unstressed:
        # The character's own, toned reading comes before the syllable it
        # takes unstressed inside a word.
        toned = [r for r in readings if r not in unstressed]
        if toned:
            readings = unique(toned[:1] + readings)
    return readings


# --- Building the table ----------------------------------------------------

def parse_rows(text):
    rows = {}
    for entry in text.replace("\n", " ").split(";"):
        words = entry.split()
        if words:
            rows[words[0]] = words[1:]
    return rows


def gb2312_character(lead, trail):
    try:
        return bytes([lead, trail]).decode("gb2312")
    except UnicodeDecodeError:
        return None


def all_codes():
    """(lead, trail, character or None) for every code of the area, in code order."""
    return [(lead, trail, gb2312_character(lead, trail))
            for lead in range(FIRST_LEAD, LAST_LEAD + 1)
            for trail in range(FIRST_TRAIL, LAST_TRAIL + 1)]


def build_table(unihan, traditional):
    """List of (lead, trail, character, [readings]) in code order."""
    three = parse_rows(THREE_READINGS)
    telling = parse_rows(TELLING_ROWS)
    no_reading = set(NO_READING.split())
    table = []
    for lead, trail, character in all_codes():
        readings = []
        if character and character not in no_reading:
            readings = readings_of(character, unihan, traditional)
            if character in FIRST_READING:
                readings = unique([FIRST_READING[character]] + readings)
            dropped = DROPPED_READINGS.get(character, "").split()
            readings = [r for r in readings if r not in dropped]
            readings = [r for r in readings if is_spelt_right(r)]
            if character in three:
                readings = three[character]
            elif character in telling:
                readings = telling[character]
            else:
                readings = readings[:MAX_READINGS - 1]
        table.append((lead, trail, character, readings))
    known = {c: every_reading(c, unihan, traditional) for _, _, c, _ in table if c}
    check_table(table, three, telling, no_reading, known)
    return table


def check_table(table, three, telling, no_reading, known):
    by_character = {c: r for _, _, c, r in table if c}
    problems = []
    polyphones = [c for _, _, c, r in table if len(r) > 1]
    if polyphones[0] != FIRST_POLYPHONE or polyphones[-1] != LAST_POLYPHONE:
        problems.append(f"polyphones run from {polyphones[0]} to {polyphones[-1]}")
    for character, readings in {**three, **telling}.items():
        if by_character.get(character) != readings:
            problems.append(f"{character}: {by_character.get(character)} instead of {readings}")
    for lead, trail, character, readings in table:
        if character and character not in no_reading and not readings:
            problems.append(f"{lead:02X}{trail:02X} {character}: no reading in the sources")
        if len(readings) == MAX_READINGS and character not in three:
            problems.append(f"{character}: three readings but not listed")
        problems += [f"{character}: bad syllable {r}" for r in readings if not is_spelt_right(r)]
    for character, filed in disagreements_with_gb2312(table, known):
        if character not in three and character not in telling and character not in KEPT_AGAINST_GB2312:
            problems.append(f"{character}: first reading {by_character[character][0]}, "
                            f"GB2312 files it under {filed}")
    if problems:
        raise SystemExit("make_pinyin_table.py: " + "\n".join(problems))


def gb2312_filing(readings_in_order):
    """The syllable GB2312 files each level-1 character under.

    Level 1 is ordered by reading, so the syllables it files its characters
    under, taken in code order, are in alphabetical order. Of all such
    sequences this is the one that files the most characters under a syllable
    they have; readings_in_order holds the set of every reading each
    character has in the sources, in code order.
    """
    syllables = sorted(set().union(*readings_in_order))
    # score[j]: the most characters so far filed under one of their readings
    # with the last one filed under syllables[j] or before it.
    score = [0] * len(syllables)
    choices = []
    for readings in readings_in_order:
        best, best_at, row, choice = -1, 0, [], []
        for j, syllable in enumerate(syllables):
            if score[j] > best:
                best, best_at = score[j], j
            row.append(best + (syllable in readings))
            choice.append(best_at)
        score = row
        choices.append(choice)
    at = max(range(len(syllables)), key=lambda j: score[j])
    filed = []
    for choice in reversed(choices):
        filed.append(syllables[at])
        at = choice[at]
    return filed[::-1]


def disagreements_with_gb2312(table, known):
    """(character, syllable GB2312 files it under) where the first reading differs, in code order.

    known holds every reading the sources give each character."""
    level_one = [(c, r) for lead, trail, c, r in table if (lead, trail) <= LAST_LEVEL_ONE]
    readings = [{s for s in set(r) | known[c] if is_spelt_right(s)} for c, r in level_one]
    return [(c, filed) for (c, r), filed in zip(level_one, gb2312_filing(readings)) if r and r[0] != filed]


# --- Writing the source ----------------------------------------------------

def syllables_of(table):
    return sorted({r for _, _, _, readings in table for r in readings})


def packed(readings, number_of):
    value = 0
    for place, reading in enumerate(readings):
        value |= (number_of[reading] + 1) << (place * SYLLABLE_BITS)
    return value


def source_text(table):
    syllables = syllables_of(table)
    number_of = {s: i for i, s in enumerate(syllables)}
    lines = [
        "// SPDX-License-Identifier: GPL-3.0-or-later",
        "// Generated by tools/make_pinyin_table.py from Unicode's Unihan readings;",
        "// edit the generator, not this file.",
        '#include "aids/PinyinTable.h"',
        "",
        "// constinit: laid out when the program is built, not made when it starts.",
        "constinit const std::string_view PinyinTable::syllables[] = {",
    ]
    per_line = 10
    for start in range(0, len(syllables), per_line):
        lines.append("    " + " ".join(f'"{s}",' for s in syllables[start:start + per_line]))
    lines.append("};")
    lines.append("")
    lines.append("const std::array<std::uint32_t, PinyinTable::codeCount> PinyinTable::packedReadings = {")
    row_length = LAST_TRAIL - FIRST_TRAIL + 1
    values_per_line = 8
    for row in range(0, len(table), row_length):
        lead = table[row][0]
        lines.append(f"    // {lead:02X}A1..{lead:02X}FE")
        values = [packed(r, number_of) for _, _, _, r in table[row:row + row_length]]
        for start in range(0, len(values), values_per_line):
            lines.append("    " + " ".join(f"{v}," for v in values[start:start + values_per_line]))
    lines.append("};")
    return "\n".join(lines) + "\n"


def report(table):
    counts = collections.Counter(len(r) for _, _, c, r in table if c)
    out = [f"{lead:02X}{trail:02X} {c} {'|'.join(r)}"
           for lead, trail, c, r in table if len(r) > 1]
    out.append(f"with reading {sum(v for k, v in counts.items() if k)}, "
               f"without {counts[0]} (+{sum(1 for *_, c, _ in table if not c)} uncoded); "
               f"two readings {counts[2]}, three {counts[3]}, "
               f"polyphonic {counts[2] + counts[3]}; syllables {len(syllables_of(table))}")
    return "\n".join(out)


def default_output():
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "aids", "PinyinTable.cpp")


def main():
    parser = argparse.ArgumentParser(description="Makes aids/PinyinTable.cpp.")
    parser.add_argument("--unihan", default=DEFAULT_UNIHAN_FOLDER,
                        help="folder of the Unihan files (default: Debian's unicode-data)")
    parser.add_argument("--out", help="file to write (default: aids/PinyinTable.cpp of this tree)")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 when the file differs")
    parser.add_argument("--report", action="store_true",
                        help="write nothing; list the polyphonic characters and the counts")
    arguments = parser.parse_args()
    table = build_table(*read_unihan(arguments.unihan))
    if arguments.report:
        print(report(table))
        return 0
    text = source_text(table)
    path = arguments.out or default_output()
    if arguments.check:
        try:
            with open(path, encoding="utf-8") as existing:
                if existing.read() == text:
                    return 0
        except OSError:
            pass
        print(f"make_pinyin_table.py: out of date: {path}", file=sys.stderr)
        return 1
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
