#!/usr/bin/python3
"""Write the drill tables data/*.tsv from the Wubi 86 code table.

Usage: gen_data.py [DATA_DIR]

Reads /usr/share/rime-data/wubi86.dict.yaml (Debian rime-data-wubi), the
stroke sequences in /usr/share/rime-data/stroke.dict.yaml (rime-data-stroke),
the character map of AR PL UMing CN (fonts-arphic-uming), the word counts of
python3-jieba's dictionary, OpenCC's t2s conversion and the input methods of
references.py (ibus-table's wubi-jidian86, fcitx5's wbx), together with the
key and root lists below, and writes the ten tables into DATA_DIR (default:
the data/ directory beside tools/).  The output depends only on those
inputs: rows are in a fixed order, UTF-8, LF line ends.

Which codes go where, and why, is written up in data/SOURCES.md.
"""
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import references  # noqa: E402
import wubi86  # noqa: E402
from wubi86 import BOX_LINES, BOX_WIDTH, KEY_ORDER, ZONE, STROKE_KEY, IDENT_LETTERS  # noqa: E402

# The character that names each key (键名字).
KEY_NAME = dict(zip(KEY_ORDER, "王土大木工目日口田山禾白月人金言立水火之已子女又纟"))

# The basic roots on each key, as they are drawn on the Wubi 86 key chart.
# A root that is not a character of its own is written with the nearest
# Unicode character (a radical form or a component ideograph).
ROOTS = {
    "G": "王龶一五戋",
    "F": "土士二干十寸雨",
    "D": "大犬三古石厂𠂇镸",
    "S": "木丁西覀",
    "A": "工戈弋艹廾廿卄匚七",
    "H": "目丨卜⺊上止龰",
    "J": "日曰早虫刂⺜",
    "K": "口川",
    "L": "田甲囗四罒⺲皿车力",
    "M": "山由贝冂几⺆",
    "T": "禾竹⺮丿彳攵夂𠂉",
    "R": "白手扌龵斤𠂆⺧",
    "E": "月⺝彡乃用豕𧘇爫",
    "W": "人亻八癶",
    "Q": "金钅勹⺈儿夕乂",
    "Y": "言讠文方广亠丶乀",
    "U": "立辛六门疒丷冫丬",
    "I": "水氵氺小⺌⺍",
    "O": "火灬米",
    "P": "之辶廴宀冖礻衤",
    "N": "已己巳乙尸心忄⺗羽𠃍",
    "B": "子孑耳了也阝卩凵㔾",
    "V": "女刀九臼彐⺕巛",
    "C": "又巴马厶",
    "X": "纟幺弓匕⺟",
}

# Character-forming roots whose codes the stroke sequences in stroke.dict.yaml
# read differently from the Wubi 86 table.  The table is what the tutor
# accepts, so these stay, with the table's code.
STROKE_READING_DIFFERS = {"止", "力", "乃", "方"}

# The character-forming roots (成字字根) of Wubi 86, key by key, leaving out
# the key-name characters and the five single strokes, which have codes of
# their own.
CZZG = {
    "G": "五戋", "F": "士二干十寸雨", "D": "犬三古石厂", "S": "丁西", "A": "戈弋廿七",
    "H": "卜上止", "J": "早虫曰", "K": "川", "L": "甲四车力", "M": "由贝几",
    "T": "竹攵夂", "R": "手扌斤", "E": "彡乃用豕", "W": "亻八", "Q": "钅勹儿夕",
    "Y": "讠文方广亠", "U": "辛六门疒", "I": "氵小", "O": "灬米", "P": "辶廴冖宀",
    "N": "己巳尸心忄羽", "B": "孑耳了也凵", "V": "刀九臼彐", "C": "巴马", "X": "幺弓匕",
}

HEADERS = {
    "kj": ["常用字", "五笔码", "代码 ", "基本字根"],
    "zg": ["常用字", "五笔码", "代码 "],
    "jmz": ["键名字", "五笔码", "代码 "],
    "czzg": ["成字字根", "五笔码", "代码 "],
    "yjjm": ["一级简码\u3000", "五笔码", "代码 "],
    "erjjm": ["二级码", "代码", "代码 ", "五笔码"],
    "sbm": ["字", "编码", "识别码", "代码 ", "五笔码"],
    "cyz": ["常用字", "五笔码", "代码 "],
    "cyc": ["常用字", "五笔码", "代码 "],
    "spz": ["生僻字", "代码", "五笔码", "代码 "],
}

# The sizes of the three large drills' sheets: one load of the drill takes
# the whole sheet, and its clamp (1000, 1000 and 501) never cuts it.
COUNT_CYZ = 1000
COUNT_CYC = 1000
COUNT_SPZ = 501
MAX_SBM = 390


class Generator:
    def __init__(self, table, strokes, font, corpus, ranking, imes):
        self.t = table
        self.strokes = strokes
        self.font = font
        self.corpus = corpus
        self.ranking = ranking
        self.imes = imes
        self.root_chars = {ch for roots in ROOTS.values() for ch in roots}
        self.notes = []
        # The texts of the table that OpenCC's t2s leaves as they are.
        texts = sorted(t for t in self.t.by_text
                       if 1 <= len(t) <= 4 and references.is_hanzi(t) and wubi86.in_gb2312(t))
        self.simplified = {a for a, b in zip(texts, references.t2s(texts)) if a == b}

    def shows(self, text):
        return all(ord(ch) in self.font for ch in text)

    def common_char(self, ch):
        """A character fit for the general drills: a simplified GB 2312
        hanzi the drill font has."""
        return (len(ch) == 1 and 0x4E00 <= ord(ch) <= 0x9FFF
                and wubi86.in_gb2312(ch) and self.shows(ch) and ch in self.simplified)

    def frequency(self, text):
        """How common a character or word is in the corpus; the table's
        weight only breaks ties (rare characters the corpus lacks)."""
        n = self.corpus.char_count(text) if len(text) == 1 else self.corpus.word_count(text)
        return (n, self.t.weight(text))

    def by_frequency(self, texts):
        return sorted(texts, key=lambda s: (tuple(-x for x in self.frequency(s)), s))

    def common_first(self, text):
        """Sort key of the common characters, words and roots: the worse of
        the ranks the two corpora give it, then the better one; the table's
        weight breaks ties."""
        return self.ranking.key(text) + (-self.t.weight(text), text)

    def first_everywhere(self, text, code):
        """`code` gives `text` as the first candidate in every input method."""
        return all(ime.is_first(text, code) for ime in self.imes)

    def offered_everywhere(self, text, code):
        return all(ime.offers(text, code) for ime in self.imes)

    # -- key and root tables ----------------------------------------------

    def kj(self):
        return [[KEY_NAME[k], k, ZONE[k], ROOTS[k]] for k in KEY_ORDER]

    def zg(self):
        return [[r, k, ZONE[k]] for k in KEY_ORDER for r in ROOTS[k]]

    def jmz(self):
        rows = []
        for k in KEY_ORDER:
            ch = KEY_NAME[k]
            code = self.t.full_code(ch)
            assert code == k.lower() * 4, (ch, code)
            assert self.offered_everywhere(ch, code), (ch, code)
            rows.append([ch, code.upper(), ZONE[k]])
        return rows

    def stroke_code(self, key, ch):
        """Codes the character-forming-root rule gives `ch` on `key`: the
        key, then the first, second and last strokes (two strokes only when
        the root has two)."""
        out = set()
        for seq in self.strokes.get(ch, ()):
            s = [STROKE_KEY[c] for c in seq]
            if len(s) == 2:
                out.add(key + s[0] + s[1])
            elif len(s) >= 3:
                out.add(key + s[0] + s[1] + s[-1])
        return out

    def czzg(self):
        rows = []
        for key in KEY_ORDER:
            for ch in CZZG[key]:
                assert ch in ROOTS[key], ch
                code = self.t.full_code(ch)
                if code is None or not self.shows(ch):
                    continue
                code = code.upper()
                # One-stroke roots have codes of their own (GGLL ...), and a
                # code that is not the key followed by stroke letters is the
                # table spelling the form out from other roots.
                if code.endswith("LL") or code[0] != key or len(code) < 3:
                    continue
                if any(c not in "GHTYN" for c in code[1:]):
                    continue
                if code not in self.stroke_code(key, ch):
                    if ch not in STROKE_READING_DIFFERS:
                        self.notes.append("czzg: left out %s %s (strokes say %s)"
                                          % (ch, code, sorted(self.stroke_code(key, ch))))
                        continue
                if not self.offered_everywhere(ch, code):
                    self.notes.append("czzg: left out %s %s (not offered by %s)" % (
                        ch, code, ", ".join(i.name for i in self.imes if not i.offers(ch, code))))
                    continue
                rows.append([ch, code, ZONE[key]])
        # The roots most common as characters in both corpora first: the
        # drill reads the first rows of the sheet.
        rows.sort(key=lambda r: self.common_first(r[0]))
        return rows

    # -- short codes ------------------------------------------------------

    def short_codes(self, length):
        rows = []
        for code, cands in self.t.by_code.items():
            if len(code) != length or not code.isalpha():
                continue
            chars = [t for t, _, _ in cands if len(t) == 1]
            assert len(chars) == 1, (code, chars)
            # A short code the input methods do not agree on is left out.
            if not self.first_everywhere(chars[0], code):
                self.notes.append("short code %s %s left out: %s" % (code.upper(), chars[0], "; ".join(
                    "%s gives %s" % (i.name, "".join(i.candidates(code)[:1]) or "nothing")
                    for i in self.imes if not i.is_first(chars[0], code))))
                continue
            rows.append((chars[0], code.upper()))
        rows.sort(key=lambda r: wubi86.zone_sort_key(r[1]))
        return rows

    def yjjm(self):
        rows = self.short_codes(1)
        assert len(rows) == 25
        return [[ch, code, ZONE[code]] for ch, code in rows]

    def erjjm(self):
        return [[ch, code, ZONE[code[0]], code] for ch, code in self.short_codes(2)]

    # -- identification codes ---------------------------------------------

    def sbm_candidates(self):
        """Characters whose full code in the table is three letters.  A
        character that is not itself a root has a three-letter full code only
        when it is made of two roots: the codes of the two roots, then the
        identification code.  The third letter must be one of the fifteen
        identification letters, and its zone must be the class of the
        character's last stroke in stroke.dict.yaml."""
        out = []
        for ch in self.t.by_text:
            if not self.common_char(ch) or ch in self.root_chars:
                continue
            code = self.t.full_code(ch)
            if code is None or len(code) != 3:
                continue
            code = code.upper()
            ident = code[2]
            if ident not in IDENT_LETTERS:
                continue
            seqs = self.strokes.get(ch, ())
            if not seqs or any(s[-1] != IDENT_LETTERS[ident] for s in seqs):
                continue
            # Two-stroke characters coded key + their two strokes are
            # character-forming roots, whatever list they are missing from.
            if any(len(s) == 2 and code[1:] == STROKE_KEY[s[0]] + STROKE_KEY[s[1]]
                   for s in seqs):
                continue
            out.append((ch, code))
        return out

    def sbm(self):
        cands = self.sbm_candidates()
        cands.sort(key=lambda r: (tuple(-x for x in self.frequency(r[0])), r[0]))
        # The most frequent whose full code gives them first everywhere,
        # asked in that order (fcitx5 answers slowly).
        rows = []
        for ch, code in cands:
            if len(rows) < MAX_SBM and self.first_everywhere(ch, code):
                rows.append([ch, code, code[2], ZONE[code[0]], code])
        return rows

    # -- common and rare characters, common words --------------------------

    def cyz(self):
        chars = sorted((ch for ch in self.t.by_text if self.common_char(ch)),
                       key=self.common_first)
        rows = []
        for ch in chars:
            # The level shown is that of the shortest code the tables give
            # it first by; fcitx5 must give it first with that code too.
            shortest = [c for c in self.t.first_codes(ch)
                        if all(i.is_first(ch, c) for i in self.imes if i.judges_level)][:1]
            if not shortest or not self.first_everywhere(ch, shortest[0]):
                self.notes.append("cyz: %s has no shortest code that gives it first everywhere"
                                  % ch)
                continue
            code = shortest[0].upper()
            rows.append([ch, code, ZONE[code[0]]])
            if len(rows) == COUNT_CYZ:
                break
        return rows

    def cyc(self):
        words = [w for w in self.t.by_text
                 if 2 <= len(w) <= 4 and w in self.simplified and self.corpus.word_count(w)
                 and all(self.common_char(c) for c in w)]
        rows = []
        for w in sorted(words, key=self.common_first):
            rule = self.t.word_codes(w)
            codes = [c for c in self.t.first_codes(w) if c in rule and self.first_everywhere(w, c)]
            if not codes:
                continue
            code = codes[0].upper()
            rows.append([w, code, ZONE[code[0]]])
            if len(rows) == COUNT_CYC:
                break
        return rows

    def spz(self, common):
        """The least frequent GB 2312 characters that have one full code of
        four letters, which gives them first in every input method, are no
        root, and are not among the common characters."""
        cands = []
        for ch in self.t.by_text:
            if not self.common_char(ch) or ch in self.root_chars or ch in common:
                continue
            code = self.t.full_code(ch)
            if code is None or len(code) != 4:
                continue
            cands.append(ch)
        cands.sort(key=lambda ch: (self.frequency(ch), ch))
        rare = []
        for ch in cands:
            if len(rare) == COUNT_SPZ:
                break
            if self.first_everywhere(ch, self.t.full_code(ch)):
                rare.append(ch)
        rare = self.by_frequency(rare)
        rows = []
        for ch in rare:
            code = self.t.full_code(ch).upper()
            rows.append([ch, code, code, ZONE[code[0]]])
        return rows

    def all_tables(self):
        tables = {
            "kj": self.kj(), "zg": self.zg(), "jmz": self.jmz(),
            "czzg": self.czzg(), "yjjm": self.yjjm(), "erjjm": self.erjjm(),
            "sbm": self.sbm(), "cyz": self.cyz(), "cyc": self.cyc(),
        }
        common = {r[0] for r in tables["cyz"]}
        tables["spz"] = self.spz(common)
        return tables


# The typing texts.  Texts 1 to 8 are passages of Lu Xun's story 祝福
# (1924) as Debian's texlive-lang-chinese ships it, in the zhlipsum package's
# dummy texts; texts 9 to 16 are poems of Debian's fortunes-zh (tang300 and
# song100), several to a text.
ZHLIPSUM = "/usr/share/texlive/texmf-dist/tex/latex/zhlipsum/zhlipsum-utf8.def"
FORTUNES = "/usr/share/games/fortunes"

# The passages: each a list of (paragraph, last words), the paragraph
# numbered from 0 as zhlipsum has them, whole when the last words are None,
# else up to and with them.
ZHUFU = ("祝福", "鲁迅")
ZHUFU_PASSAGES = [
    [(0, None)],                              # the eve of the new year in 鲁镇
    [(1, "今年自然也如此。")],                 # the 祝福 ceremony
    [(2, None)],                              # meeting 祥林嫂 by the river
    [(32, None)],                             # her coming to 四叔's house
    [(33, None), (34, None)],                 # her first year there
    [(38, None), (39, None), (40, None)],     # her mother-in-law takes her back
    [(75, None)],                             # 我真傻，真的
    [(76, None), (77, None)],                 # how the town hears her story
]
# Misprints of zhlipsum's copy in these passages, mended: (as printed, as
# the story has it).  Besides, the aspect particle printed 著 is written 着,
# as mainland editions print it.
ZHUFU_MENDED = [("顺着限", "顺着眼"), ("各处去一向", "各处去一问")]

# The poems in the order of the texts: (collection, title, author), and the
# title under which mainland textbooks print a poem where fortunes-zh has
# another.
POEMS = [
    ("tang300", "夜思", "李白"), ("tang300", "春晓", "孟浩然"), ("tang300", "登鹳雀楼", "王之涣"),
    ("tang300", "出塞", "王之涣"), ("tang300", "出塞", "王昌龄"), ("tang300", "凉州词", "王翰"),
    ("tang300", "芙蓉楼送辛渐", "王昌龄"), ("tang300", "送孟浩然之广陵", "李白"),
    ("tang300", "早发白帝城", "李白"), ("tang300", "枫桥夜泊", "张继"),
    ("tang300", "寻隐者不遇", "贾岛"), ("tang300", "登乐游原", "李商隐"),
    ("tang300", "夜雨寄北", "李商隐"), ("tang300", "乌衣巷", "刘禹锡"),
    ("tang300", "泊秦淮", "杜牧"), ("tang300", "逢入京使", "岑参"), ("tang300", "鹿柴", "王维"),
    ("tang300", "游子吟", "孟郊"), ("tang300", "过故人庄", "孟浩然"),
    ("tang300", "次北固山下", "王湾"), ("tang300", "送友人", "李白"),
    ("tang300", "渡荆门送别", "李白"), ("tang300", "望月怀远", "张九龄"),
    ("tang300", "登幽州台歌", "陈子昂"), ("tang300", "秋夕", "杜牧"),
    ("song100", "题西林壁", "苏轼"), ("song100", "六月二十七日望湖楼醉书", "苏轼"),
    ("song100", "泊船瓜洲", "王安石"), ("song100", "登飞来峰", "王安石"),
    ("song100", "示儿", "陆游"), ("song100", "四时田园杂兴", "范成大"),
    ("song100", "活水亭观书有感", "朱熹"), ("song100", "过零丁洋", "文天祥"),
    ("song100", "约客", "赵师秀"), ("song100", "临安春雨初霁", "陆游"),
]
MAINLAND_TITLES = {("夜思", "李白"): "静夜思", ("出塞", "王之涣"): "凉州词",
                   ("活水亭观书有感", "朱熹"): "观书有感"}

TEXT_COUNT = 16


def read_zhufu(path=ZHLIPSUM):
    """The paragraphs of 祝福 in zhlipsum's UTF-8 definitions: the block
    after `+newzhlipsum < zhufu >`, one `<paragraph>,` a line."""
    with open(path, encoding="utf-8") as f:
        block = f.read().split("+newzhlipsum < zhufu >", 1)[1].split("+newzhlipsum", 1)[0]
    return [p.lstrip("<") for p in re.findall(r"^\s*<(.*)>,?\s*$", block, re.M)]


def zhufu_texts(paragraphs):
    """The passages of ZHUFU_PASSAGES, each as lines: its title line, then
    its paragraphs (the box wraps them)."""
    mended = set()
    texts = []
    for passage in ZHUFU_PASSAGES:
        lines = ["《%s》\u3000%s" % ZHUFU]
        for number, last in passage:
            text = paragraphs[number]
            if last is not None:
                assert text.count(last) == 1, (number, last)
                text = text[:text.index(last) + len(last)]
            for wrong, right in ZHUFU_MENDED:
                if wrong in text:
                    text = text.replace(wrong, right)
                    mended.add(wrong)
            lines.append(text.replace("著", "着"))
        texts.append(lines)
    # Every mending listed is one the passages need.
    assert mended == {w for w, _ in ZHUFU_MENDED}, mended
    return texts


def read_fortunes(name):
    """Poems of a fortunes-zh collection as {(title, author): [lines]}."""
    import re
    with open(os.path.join(FORTUNES, name + ".u8"), encoding="utf-8") as f:
        data = re.sub(r"\x1b\[[0-9;]*m", "", f.read())
    poems = {}
    for block in data.split("\n%\n"):
        lines = [l.strip() for l in block.strip("\n").split("\n")]
        if len(lines) < 3:
            continue
        title = re.search(r"《(.*?)》", lines[0]).group(1)
        author = re.sub(r"（.*", "", re.split(r"[:：]", lines[1], maxsplit=1)[1])
        poems.setdefault((title, author), [l for l in lines[2:] if l])
    return poems


def poem_lines(title, author, lines):
    """A poem as the lines of the box: its title line, then its lines, two
    joined into one wherever they fit."""
    out = ["《%s》\u3000%s" % (MAINLAND_TITLES.get((title, author), title), author)]
    i = 0
    while i < len(lines):
        if i + 1 < len(lines) and len(lines[i]) + len(lines[i + 1]) <= BOX_WIDTH:
            out.append(lines[i] + lines[i + 1])
            i += 2
        else:
            out.append(lines[i])
            i += 1
    return out


def poem_texts():
    """The poems in the order of POEMS, packed into texts of at most
    BOX_LINES lines, none of which is longer than the box is wide."""
    collections_ = {}
    texts, current = [], []
    for coll, title, author in POEMS:
        if coll not in collections_:
            collections_[coll] = read_fortunes(coll)
        lines = poem_lines(title, author, collections_[coll][(title, author)])
        assert len(lines) <= BOX_LINES and all(len(l) <= BOX_WIDTH for l in lines), title
        if len(current) + len(lines) > BOX_LINES:
            texts.append(current)
            current = []
        current += lines
    texts.append(current)
    return texts


def write_texts(text_dir, font):
    os.makedirs(text_dir, exist_ok=True)
    texts = zhufu_texts(read_zhufu()) + poem_texts()
    assert len(texts) == TEXT_COUNT, len(texts)
    for n, lines in enumerate(texts, 1):
        # CR LF between lines and none after the last: Enter types both
        # characters of a break at once, and a final one would step over the
        # position at which the typing test shows its final speed.
        text = "\r\n".join(lines)
        # The learner must see all of a text: the box has no scroll bars.
        rows = sum(wubi86.box_lines(l) for l in lines)
        assert rows <= BOX_LINES, (n, rows)
        missing = {ch for ch in text if ch not in "\r\n" and ord(ch) not in font}
        assert not missing, (n, missing)
        with open(os.path.join(text_dir, "%d.txt" % n), "wb") as f:
            f.write(text.encode("gbk"))
        print("texts/%d.txt %d characters, %d lines of the box"
              % (n, len(text.replace("\r\n", "")), rows))


def write_tsv(path, header, rows):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        for row in [header] + rows:
            assert all("\t" not in c and "\n" not in c for c in row), row
            f.write("\t".join(row) + "\n")


def main(argv):
    data_dir = argv[1] if len(argv) > 1 else os.path.join(
        os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "data")
    font = wubi86.font_charset()
    if font is None:
        sys.stderr.write("gen_data: cannot read the character map of %s\n" % wubi86.DRILL_FONT)
        return 1
    table = wubi86.Table()
    jieba = references.read_jieba()
    ranking = references.Ranking([jieba, references.read_essay()])
    gen = Generator(table, wubi86.read_strokes(), font, jieba, ranking,
                    references.input_methods(table))
    tables = gen.all_tables()
    for name, rows in tables.items():
        write_tsv(os.path.join(data_dir, name + ".tsv"), HEADERS[name], rows)
        print("%-6s %4d rows" % (name, len(rows)))
    if os.path.isdir(FORTUNES) and os.path.exists(ZHLIPSUM):
        write_texts(os.path.join(data_dir, "texts"), font)
    else:
        print("fortunes-zh or texlive-lang-chinese not installed: typing texts left as they are")
    for note in gen.notes:
        print(note)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
