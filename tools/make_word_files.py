#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the word files of 内容/, one for each word set of the trainer's table
(window/WordSetTable.h): 单字.txt, 两字.txt, 三字.txt and 四字.txt.

Every file is GBK, its items written back to back with nothing between them
and nothing after the last: the trainer cuts an item out of the file as a
fixed-width slice, so one stray byte would shift every item after it.

Where the items come from:

- 单字.txt holds the 3,755 characters of GB2312 level 1 (codes B0A1 to D7F9),
  in code order. They are made from the code table itself, no source needed.
- 两字.txt, 三字.txt and 四字.txt hold common words of two, three and four
  characters from the word-frequency dictionary of jieba, the Chinese text
  segmenter (Debian package python3-jieba, file jieba/dict.txt, one line per
  word: "word frequency part-of-speech"). The most frequent words that pass the
  filters below are taken, most frequent first, ties in code-point order.

How the words are filtered:

- Only words made entirely of Chinese characters that GB2312 holds (no
  letters, digits, punctuation, symbols or rarer characters).
- No personal names: the tags nr (names), nrfg and nrt (historical and
  transliterated names) are dropped, although jieba also tags some ordinary
  words that way; names the tagger missed are on the blocklist below.
- Names of places, organisations and other proper names (tags ns, nt, nz) of
  three or more characters are kept only when very frequent, and place names
  ending in an administrative unit (湖北省, 洪山区) not at all: the corpus
  behind the dictionary counts the towns, streets and districts of one
  province far above their weight. Famous places in short form stay (北京).
- Numbers are dropped where they only count or number something (十八年,
  万公顷, 第三章); numeral words in their own right (第一次, 一部分) stay.
- Four-character items are idioms, set phrases and vivid reduplications
  (tags i, l and z), together with the very commonest other four-character
  words (社会主义, 高速公路).
- Nothing vulgar or offensive: the blocklists below name the characters and
  the words left out, the latter also for people and places the tagger took
  for ordinary words and for pieces of phrases that are not words.
- Each word once.

Usage (with Debian's python3, where python3-jieba is installed):

    python3 tools/make_word_files.py            write the files into 内容/
    python3 tools/make_word_files.py --check    exit 1 when 内容/ differs
    python3 tools/make_word_files.py --dict FILE --out DIR
"""

import argparse
import os
import re
import sys

# Items per word file of words, by characters per word: a new word set
# needs its count here, at most as many words as pass the filters below. The
# trainer can draw only the first 32,768 items of a file, so every count
# stays well below that.
WORD_COUNTS = {2: 4000, 3: 3000, 4: 3000}
# The trainer's word sets, one row each: item bytes, word file, radio caption, pinyin hint.
WORD_SET_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "window", "WordSetTable.h")
WORD_SET_ROW = re.compile(r'^\s*\{ (\d+), "([^"]+)", "[^"]*", (?:true|false) \},$', re.M)
# GB2312 is the part of GBK these files use: its bytes are the GBK bytes, and
# encoding with it refuses every character outside it.
ENCODING = "gb2312"

# GB2312 level 1: rows B0 to D7, columns A1 to FE, the last row ending at F9.
LEVEL_ONE_FIRST_ROW = 0xB0
LEVEL_ONE_LAST_ROW = 0xD7
LEVEL_ONE_LAST_CELL = 0xF9
FIRST_CELL = 0xA1
LAST_CELL = 0xFE
# Every Chinese character of GB2312 (level 1 and 2) has a lead byte in this range.
HANZI_FIRST_ROW = 0xB0
HANZI_LAST_ROW = 0xF7

# Personal names: jieba's tags for names of people.
NAME_TAGS = {"nr", "nrfg", "nrt"}
# Names of places, organisations and other proper names. Longer ones need this
# frequency: further down the list they are villages, streets and the heroes of
# novels rather than names every learner knows.
PROPER_NAME_TAGS = {"ns", "nt", "nz"}
PROPER_NAME_MIN_FREQUENCY = 1000
# Place names; longer ones ending in an administrative unit are left out.
PLACE_TAG = "ns"
ADMINISTRATIVE_UNITS = set("省市县区镇乡村州旗盟")
# Numerals. A word of numerals and one last unit is a counted quantity
# (十八年); one led by a magnitude is an amount (万公顷, 亿美元); an ordinal of a
# chapter, volume or session numbers a book or a meeting (第三章, 第十届).
NUMERAL_TAG = "m"
NUMERAL_CHARACTERS = set("零〇一二三四五六七八九十廿百千万亿两几数多余")
MAGNITUDES = set("万亿千余")
ORDINAL_PREFIX = "第"
SERIAL_UNITS = set("章卷届节期批轮局页号篇集回册辑版")
# Idioms, set phrases and vivid reduplications: what the four-character file is
# made of.
FOUR_CHARACTER_TAGS = {"i", "l", "z"}
# Other four-character words need at least this frequency to be common enough.
FOUR_CHARACTER_OTHER_MIN_FREQUENCY = 1000

# Characters whose every word is vulgar or offensive here.
BLOCKED_CHARACTERS = set("屌屄肏婊嫖娼妓淫屎屁睾")

# Words left out, by reason.
BLOCKED_WORDS = set((
    # Vulgar, sexual or insulting words.
    "他妈 妈的 娘的 他娘 他妈的 草泥马 王八 王八蛋 混蛋 杂种 畜生 畜牲 贱人 贱货 "
    "狗日 日你 操你 傻瓜 傻子 白痴 蠢货 蠢猪 笨蛋 滚蛋 去死 该死 找死 不要脸 "
    "龟儿子 狗娘养 狗杂种 娘儿们 神经病 汉奸 鸡巴 妈逼 傻逼 牛逼 装逼 "
    "强奸 轮奸 诱奸 鸡奸 通奸 奸污 奸杀 卖身 卖春 色情 色狼 "
    "性交 性爱 做爱 性欲 性生活 性功能 性行为 性骚扰 生殖器 阴茎 阴道 阴部 阴毛 阴户 "
    "精液 射精 乳头 乳房 裸体 "
    "鬼子 小日本 洋鬼子 日本鬼子 二鬼子 黑鬼 支那 蛮子 "
    # People, and characters of novels, that the tagger did not tag as names.
    "周恩来 皇太极 丘处机 闻一多 拿破仑 周作人 买买提 猪八戒 八戒 福临 "
    "严义埙 张佑才 林兆枢 奉恒高 池际尚 厉无畏 许三品 石帮主 金轮法 "
    "令狐冲笑 令狐冲心 令狐掌门 独孤求败 九阴真经 玉女心经 打狗棒法 以彼之道 "
    # Districts, streets, brands and other local names the tagger took for words.
    "掇刀区 点军区 茅箭区 下陆区 松滋市 学院路 民院路 学府路 公生桥 公生门 走马岭 "
    "隔河岩 孝感人 汉口站 宰牲亭 笔架山 笔架 吉象牌 天威保变 别失八里 一中一台 "
    # Pieces of phrases rather than words.
    "神祖主 花观景 夫人道 公主道 口气道 通海运 检查和 一个天 一个家 一些则 左右分 "
    "左右门 二不休 因而是 人不知 鱼氽元 标准计 干步廊 第一罐 第一分 本科段 城郊型 "
    "工信处 上万元 上万头 多公里 一个打 一不做 性关系 "
).split())


def default_dictionary():
    """The path of jieba's frequency dictionary, found through the installed package."""
    try:
        import jieba
    except ImportError:
        sys.exit("make_word_files.py: needs python3-jieba (tools/packages.sh install tools); "
                 "run it with the system's python3")
    return os.path.join(os.path.dirname(jieba.__file__), "dict.txt")


def default_output_folder():
    return os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "内容")


def level_one_characters():
    """The bytes of the GB2312 level-1 characters in code order."""
    items = []
    for row in range(LEVEL_ONE_FIRST_ROW, LEVEL_ONE_LAST_ROW + 1):
        last = LEVEL_ONE_LAST_CELL if row == LEVEL_ONE_LAST_ROW else LAST_CELL
        for cell in range(FIRST_CELL, last + 1):
            item = bytes((row, cell))
            item.decode(ENCODING)  # every code of level 1 is a character
            items.append(item)
    return items


def gb2312_chinese(word):
    """The GBK bytes of word when it is made only of GB2312 Chinese characters, else None."""
    try:
        encoded = word.encode(ENCODING)
    except UnicodeEncodeError:
        return None
    if len(encoded) != 2 * len(word):
        return None
    for lead, trail in zip(encoded[0::2], encoded[1::2]):
        if not (HANZI_FIRST_ROW <= lead <= HANZI_LAST_ROW and FIRST_CELL <= trail <= LAST_CELL):
            return None
        if lead == LEVEL_ONE_LAST_ROW and trail > LEVEL_ONE_LAST_CELL:
            return None
    return encoded


def mere_number(word):
    """Whether a numeral word only counts or numbers something, rather than being a word of its own."""
    if len(word) < 3:
        return False
    if all(c in NUMERAL_CHARACTERS for c in word[:-1]) or word[0] in MAGNITUDES:
        return True
    return (word[0] == ORDINAL_PREFIX and all(c in NUMERAL_CHARACTERS for c in word[1:-1])
            and (word[-1] in SERIAL_UNITS or word[-1] in NUMERAL_CHARACTERS))


def wanted(word, tag, frequency):
    """Whether a dictionary entry is a common word fit for the drill."""
    if tag in NAME_TAGS:
        return False
    if word in BLOCKED_WORDS or any(c in BLOCKED_CHARACTERS for c in word):
        return False
    if tag == PLACE_TAG and len(word) >= 3 and word[-1] in ADMINISTRATIVE_UNITS:
        return False
    if tag in PROPER_NAME_TAGS and len(word) >= 3 and frequency < PROPER_NAME_MIN_FREQUENCY:
        return False
    if tag == NUMERAL_TAG and mere_number(word):
        return False
    if len(word) == 4 and tag not in FOUR_CHARACTER_TAGS:
        return frequency >= FOUR_CHARACTER_OTHER_MIN_FREQUENCY
    return True


def read_dictionary(path):
    """(word, frequency, tag) for every well-formed line of the dictionary."""
    entries = []
    with open(path, encoding="utf-8") as dictionary:
        for line in dictionary:
            fields = line.split()
            if len(fields) != 3 or not fields[1].isdigit():
                continue
            entries.append((fields[0], int(fields[1]), fields[2]))
    return entries


def common_words(entries, characters, count):
    """The count most frequent wanted words of so many characters, as GBK items."""
    candidates = []
    seen = set()
    for word, frequency, tag in entries:
        if len(word) != characters or word in seen:
            continue
        seen.add(word)
        encoded = gb2312_chinese(word)
        if encoded is None or not wanted(word, tag, frequency):
            continue
        candidates.append((-frequency, word, encoded))
    candidates.sort()
    if len(candidates) < count:
        sys.exit(f"make_word_files.py: only {len(candidates)} words of {characters} characters")
    return [encoded for _, _, encoded in candidates[:count]]


def word_set_files():
    """Characters per item to word file name, for every row of the trainer's table of word sets."""
    with open(WORD_SET_TABLE, encoding="utf-8") as table:
        rows = WORD_SET_ROW.findall(table.read())
    if not rows:
        sys.exit(f"make_word_files.py: no word sets in {WORD_SET_TABLE}")
    return {int(item_bytes) // 2: name for item_bytes, name in rows}


def word_files(dictionary_path):
    """File name to file bytes for every word file."""
    entries = read_dictionary(dictionary_path)
    files = {}
    for characters, name in word_set_files().items():
        if characters == 1:
            files[name] = b"".join(level_one_characters())
        else:
            if characters not in WORD_COUNTS:
                sys.exit(f"make_word_files.py: {name} has no word count in WORD_COUNTS")
            files[name] = b"".join(common_words(entries, characters, WORD_COUNTS[characters]))
    return files


def main():
    parser = argparse.ArgumentParser(description="Makes the word files of 内容/.")
    parser.add_argument("--dict", help="jieba's dict.txt (default: the installed package's)")
    parser.add_argument("--out", help="folder to write into (default: 内容/ of this source tree)")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 when a file in the folder differs")
    arguments = parser.parse_args()
    folder = arguments.out or default_output_folder()
    files = word_files(arguments.dict or default_dictionary())

    differing = []
    for name, content in files.items():
        path = os.path.join(folder, name)
        if arguments.check:
            try:
                with open(path, "rb") as existing:
                    if existing.read() == content:
                        continue
            except OSError:
                pass
            differing.append(name)
        else:
            os.makedirs(folder, exist_ok=True)
            with open(path, "wb") as out:
                out.write(content)
    if differing:
        print("make_word_files.py: out of date: " + ", ".join(differing), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
