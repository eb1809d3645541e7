"""Reading the Wubi 86 code table and the data that goes with it.

Shared by gen_data.py (which writes data/*.tsv) and check_data.py (which
checks them), so that both read the table the same way.  Standard library
only.
"""
import collections
import os
import subprocess

RIME_DICT = "/usr/share/rime-data/wubi86.dict.yaml"
STROKE_DICT = "/usr/share/rime-data/stroke.dict.yaml"
DRILL_FONT = "/usr/share/fonts/truetype/arphic/uming.ttc"
DRILL_FONT_FAMILY = "AR PL UMing CN"

# The 25 keys in zone-position order, 11 12 13 14 15 21 ... 55.
KEY_ORDER = "GFDSAHJKLMTREWQYUIOPNBVCX"
ZONE = {k: "%d%d" % (i // 5 + 1, i % 5 + 1) for i, k in enumerate(KEY_ORDER)}
# Stroke classes: h 横 (and 提), s 竖, p 撇, n 捺 (and 点), z 折.
STROKE_KEY = {"h": "G", "s": "H", "p": "T", "n": "Y", "z": "N"}
# The letters an identification code can be: zone = last stroke class,
# position = shape (1 left-right, 2 top-bottom, 3 whole).
IDENT_LETTERS = {"G": "h", "F": "h", "D": "h",
                 "H": "s", "J": "s", "K": "s",
                 "T": "p", "R": "p", "E": "p",
                 "Y": "n", "U": "n", "I": "n",
                 "N": "z", "B": "z", "V": "z"}


def zone_of(code):
    """Zone-position code of a code's first letter ("11" for G...)."""
    return ZONE[code[0].upper()]


def zone_sort_key(code):
    return tuple(KEY_ORDER.index(c) for c in code.upper())


class Table:
    """The Wubi 86 table: (text, code, weight) entries in file order.

    Lines commented out with '#' are not entries.  Codes starting with z
    (the reverse-lookup and symbol prefix) are left out: they are not Wubi
    codes.  Codes are kept lower case as in the file.
    """

    def __init__(self, path=RIME_DICT):
        self.entries = []
        in_body = False
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\n")
                if not in_body:
                    in_body = line == "..."
                    continue
                if not line or line.startswith("#"):
                    continue
                cols = line.split("\t")
                if len(cols) < 2 or cols[1].startswith("z"):
                    continue
                weight = float(cols[2]) if len(cols) > 2 and cols[2] else 0.0
                self.entries.append((cols[0], cols[1], weight))
        self.by_code = collections.defaultdict(list)
        self.by_text = collections.defaultdict(list)
        for i, (text, code, weight) in enumerate(self.entries):
            self.by_code[code].append((text, weight, i))
            self.by_text[text].append((code, weight, i))

    def codes(self, text):
        return [c for c, _, _ in self.by_text.get(text, [])]

    def has(self, text, code):
        return code.lower() in self.codes(text)

    def weight(self, text):
        """How common a character or word is: its highest weight."""
        return max((w for _, w, _ in self.by_text.get(text, [])), default=0.0)

    def is_first(self, text, code):
        """True when `text` comes first for `code` whatever the order of ties:
        its weight there is higher than that of every other entry."""
        mine = [w for t, w, _ in self.by_code.get(code, []) if t == text]
        if not mine:
            return False
        best = max(mine)
        return all(w < best for t, w, _ in self.by_code[code] if t != text)

    def first_codes(self, text):
        """The codes that give `text` as the first candidate, shortest first."""
        codes = sorted(set(self.codes(text)), key=lambda c: (len(c), c))
        return [c for c in codes if self.is_first(text, c)]

    def full_code(self, text):
        """A character's full code: its longest code, if there is only one."""
        codes = set(self.codes(text))
        if not codes:
            return None
        n = max(len(c) for c in codes)
        longest = [c for c in codes if len(c) == n]
        return longest[0] if len(longest) == 1 else None

    def word_codes(self, word):
        """The codes the word-forming rules give `word` from the full codes
        of its characters: two characters take two letters of each, three
        the first letter of the first two and two of the last, four or more
        the first letter of the first three and of the last."""
        fulls = []
        for ch in word:
            codes = set(self.codes(ch))
            if not codes:
                return set()
            n = max(len(c) for c in codes)
            fulls.append([c for c in codes if len(c) == n])
        out = set()

        def walk(i, picked):
            if i == len(fulls):
                a = picked
                if len(a) == 2:
                    out.add(a[0][:2] + a[1][:2])
                elif len(a) == 3:
                    out.add(a[0][0] + a[1][0] + a[2][:2])
                else:
                    out.add(a[0][0] + a[1][0] + a[2][0] + a[-1][0])
                return
            for c in fulls[i]:
                walk(i + 1, picked + [c])

        walk(0, [])
        return out


def read_strokes(path=STROKE_DICT):
    """Stroke sequences (h s p n z) of single characters; a character may
    have more than one."""
    out = collections.defaultdict(set)
    in_body = False
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not in_body:
                in_body = line == "..."
                continue
            if not line or line.startswith("#"):
                continue
            cols = line.split("\t")
            if len(cols) >= 2 and len(cols[0]) == 1:
                out[cols[0]].add(cols[1])
    return out


def font_charset(path=DRILL_FONT, family=DRILL_FONT_FAMILY):
    """Code points the drill font covers, as fontconfig reports them, or
    None when fontconfig or the font is not there."""
    if not os.path.exists(path):
        return None
    try:
        faces = subprocess.run(["fc-query", "--format=%{index}\t%{family}\n", path],
                               capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return None
    index = None
    for line in faces.splitlines():
        i, _, fam = line.partition("\t")
        if family in fam.split(","):
            index = i
            break
    if index is None:
        return None
    ranges = subprocess.run(["fc-query", "-i", index, "--format=%{charset}", path],
                            capture_output=True, text=True, check=True).stdout
    cps = set()
    for part in ranges.split():
        lo, _, hi = part.partition("-")
        cps.update(range(int(lo, 16), int(hi or lo, 16) + 1))
    return cps


# The typing test's source box: 10 lines of 36 characters, no scroll bars.
BOX_LINES, BOX_WIDTH = 10, 36
# Punctuation that does not begin a line, and punctuation that does not end
# one: the box breaks the line earlier instead.
NO_LINE_START = set("，。、；：？！”’）》」』…—·")
NO_LINE_END = set("“‘（《「『")


def box_lines(line, width=BOX_WIDTH):
    """How many lines of the typing test's box a line of text takes: the box
    wraps it at `width` characters, breaking earlier where a line would
    begin with closing punctuation or end with opening punctuation."""
    rows = 0
    i = 0
    while True:
        rows += 1
        if len(line) - i <= width:
            return rows
        cut = i + width
        while cut > i + 1 and (line[cut] in NO_LINE_START or line[cut - 1] in NO_LINE_END):
            cut -= 1
        i = cut


def in_gb2312(text):
    """Whether every character of `text` is in GB 2312 as code page 936 (the
    code page the tutor reads its texts in) writes it: ASCII, or two bytes in
    the rows GB 2312 fills (A1-A9 symbols, B0-F7 hanzi). Python's own gb2312
    codec maps a few symbols of those rows elsewhere (A1A4 to U+30FB, not
    the U+00B7 of code page 936)."""
    for ch in text:
        try:
            b = ch.encode("gbk")
        except UnicodeEncodeError:
            return False
        if len(b) == 2 and not ((0xA1 <= b[0] <= 0xA9 or 0xB0 <= b[0] <= 0xF7) and 0xA1 <= b[1] <= 0xFE):
            return False
    return True


def read_tsv(path):
    """Rows of a data table: lists of cells, header first."""
    with open(path, encoding="utf-8", newline="") as f:
        data = f.read()
    if "\r" in data:
        raise ValueError("%s: CR in file (LF line ends expected)" % path)
    if not data.endswith("\n"):
        raise ValueError("%s: no final line break" % path)
    return [line.split("\t") for line in data[:-1].split("\n")]
