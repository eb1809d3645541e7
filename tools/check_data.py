#!/usr/bin/python3
"""Check the drill tables and typing texts against the Wubi 86 code table.

Usage: check_data.py DATA_DIR [--dict PATH] [--src SRC_DIR]

Prints one line for each fault and exits 1 if there is any.  The checks of
form (headers, row counts, sizes against each drill's load and clamp as the
drill's source in SRC_DIR sets them, zone-position codes, line ends, the
texts' encoding, characters (GB 2312, Chinese characters and full-width
punctuation only) and size against the typing test's box, font coverage)
always run; the checks of codes need /usr/share/rime-data/wubi86.dict.yaml,
and without it the script exits 77 (a skipped test) once the form checks
have passed.  With the references of references.py installed (jieba's word
counts and rime's essay.txt, OpenCC, ibus-table's wubi-jidian86, fcitx5's
wbx) it also checks the frequency targets in both corpora and the order of
the sheets ranked by them, that t2s leaves every item as it is, and that
every item's code gives it first in every input method.  Standard library only; font coverage is read with
fc-query and left out, with a note, when fontconfig or the font is missing.
"""
import argparse
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import references  # noqa: E402
import wubi86  # noqa: E402
from wubi86 import BOX_LINES, BOX_WIDTH, KEY_ORDER, ZONE, IDENT_LETTERS, box_lines  # noqa: E402

SKIP = 77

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
# (least, most) data rows.
ROW_COUNTS = {
    "kj": (25, 25), "zg": (1, 164), "jmz": (25, 25), "czzg": (24, 200),
    "yjjm": (25, 25), "erjjm": (1, 626), "sbm": (1, 390),
    "cyz": (1000, 1000), "cyc": (1000, 1000), "spz": (501, 501),
}
# The drills that are typed through an input method, and the column of the
# code the learner is shown.
IME_TABLES = {"jmz": "五笔码", "czzg": "五笔码", "yjjm": "五笔码", "erjjm": "代码",
              "sbm": "编码", "cyz": "五笔码", "cyc": "五笔码", "spz": "代码"}
# Roots are typed from the candidate list; every other item is the first
# candidate of its code.
ROOT_TABLES = {"jmz", "czzg"}
# Frequency targets, met in each corpus: (share, among the corpus' n most
# frequent), and the rank no item may be beyond.
CORPUS_TARGETS = {"cyz": (1.0, 1400, 1400), "cyc": (0.95, 2000, 3000)}
# Sheets in the order of the corpora's ranking, most common first.
RANKED_TABLES = ("cyz", "cyc", "czzg")
SRC_DIR = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "src")
KEY_NAME = dict(zip(KEY_ORDER, "王土大木工目日口田山禾白月人金言立水火之已子女又纟"))
CODE_RE = re.compile(r"[A-Y]{1,4}$")
TEXT_MIN = 100


class Checker:
    def __init__(self, data_dir):
        self.dir = data_dir
        self.faults = []
        self.tables = {}

    def fault(self, where, msg):
        self.faults.append("%s: %s" % (where, msg))

    def col(self, name, header):
        return HEADERS[name].index(header)

    # -- form ---------------------------------------------------------------

    def load(self):
        for name, header in HEADERS.items():
            path = os.path.join(self.dir, name + ".tsv")
            try:
                rows = wubi86.read_tsv(path)
            except (OSError, UnicodeDecodeError, ValueError) as e:
                self.fault(name, "cannot read: %s" % e)
                continue
            if rows[0] != header:
                self.fault(name, "header %r, expected %r" % (rows[0], header))
                continue
            body = rows[1:]
            lo, hi = ROW_COUNTS[name]
            if not lo <= len(body) <= hi:
                self.fault(name, "%d rows, expected %d..%d" % (len(body), lo, hi))
            for i, row in enumerate(body, 2):
                if len(row) != len(header) or any(c == "" for c in row):
                    self.fault("%s:%d" % (name, i), "expected %d non-empty cells: %r"
                               % (len(header), row))
            self.tables[name] = [r for r in body if len(r) == len(header)]

    def check_form(self):
        # The column holding each table's code, and whether it is one key letter.
        code_cols = {"kj": "五笔码", "zg": "五笔码", "jmz": "五笔码", "czzg": "五笔码",
                     "yjjm": "五笔码", "erjjm": "代码", "sbm": "编码", "cyz": "五笔码",
                     "cyc": "五笔码", "spz": "代码"}
        for name, rows in self.tables.items():
            c = self.col(name, code_cols[name])
            z = self.col(name, "代码 ")
            seen = set()
            for i, row in enumerate(rows, 2):
                where = "%s:%d" % (name, i)
                code = row[c]
                if not CODE_RE.match(code):
                    self.fault(where, "bad code %r" % code)
                    continue
                if row[z] != ZONE[code[0]]:
                    self.fault(where, "zone-position code %s for %s, expected %s"
                               % (row[z], code, ZONE[code[0]]))
                if "五笔码" in HEADERS[name] and row[self.col(name, "五笔码")] != code:
                    self.fault(where, "五笔码 %s differs from %s" % (row[self.col(name, "五笔码")], code))
                if row[0] in seen and name != "zg":
                    self.fault(where, "%s twice" % row[0])
                seen.add(row[0])
        kj = self.tables.get("kj", [])
        if [r[1] for r in kj] != list(KEY_ORDER) and len(kj) == 25:
            self.fault("kj", "keys not in zone order: %s" % "".join(r[1] for r in kj))
        for r in kj:
            if KEY_NAME.get(r[1]) != r[0]:
                self.fault("kj", "key %s named %s" % (r[1], r[0]))
        roots = {r[1]: r[3] for r in kj}
        zg_keys = {}
        for r in self.tables.get("zg", []):
            if r[0] in zg_keys:
                self.fault("zg", "root %s twice" % r[0])
            zg_keys[r[0]] = r[1]
            if r[0] not in roots.get(r[1], ""):
                self.fault("zg", "root %s on %s is not among the key's roots in kj" % (r[0], r[1]))
        for r in self.tables.get("sbm", []):
            if r[2] != r[1][-1]:
                self.fault("sbm", "%s: identification code %s is not the last letter of %s"
                           % (r[0], r[2], r[1]))
            if r[2] not in IDENT_LETTERS:
                self.fault("sbm", "%s: %s is no identification letter" % (r[0], r[2]))
        for r in self.tables.get("cyc", []):
            if not 2 <= len(r[0]) <= 4:
                self.fault("cyc", "%s: words have 2 to 4 characters" % r[0])

    def texts(self):
        tdir = os.path.join(self.dir, "texts")
        names = sorted(os.listdir(tdir)) if os.path.isdir(tdir) else []
        nums = sorted(int(n[:-4]) for n in names if re.fullmatch(r"[1-9][0-9]*\.txt", n))
        if len(nums) < 10 or nums != list(range(1, len(nums) + 1)):
            self.fault("texts", "expected 1.txt ... n.txt with n >= 10, found %s" % names)
        out = {}
        for n in nums:
            where = "texts/%d.txt" % n
            with open(os.path.join(tdir, "%d.txt" % n), "rb") as f:
                raw = f.read()
            try:
                text = raw.decode("gbk")
            except UnicodeDecodeError as e:
                self.fault(where, "not GBK: %s" % e)
                continue
            # Enter types both characters of a line break at once, so a text
            # ending in one would skip the position at which the final speed
            # shows.
            if text.endswith("\r\n") or text.endswith("\n"):
                self.fault(where, "final line break")
            if text.replace("\r\n", "").count("\r") or text.replace("\r\n", "").count("\n"):
                self.fault(where, "line break other than CR LF")
            body = text.replace("\r", "").replace("\n", "")
            if len(body) < TEXT_MIN:
                self.fault(where, "%d characters, expected at least %d" % (len(body), TEXT_MIN))
            outside = sorted({ch for ch in body if not wubi86.in_gb2312(ch)})
            if outside:
                self.fault(where, "not in GB 2312: %s" % " ".join(
                    "%s U+%04X" % (ch, ord(ch)) for ch in outside))
            foreign = sorted({ch for ch in body if not text_character(ch)})
            if foreign:
                self.fault(where, "not a Chinese character or full-width punctuation: %s"
                           % " ".join(foreign))
            rows = sum(box_lines(line) for line in text.split("\r\n"))
            if rows > BOX_LINES:
                self.fault(where, "too long for the box: %d lines of %d characters, it shows %d"
                           % (rows, BOX_WIDTH, BOX_LINES))
            out[where] = body
        return out

    def check_font(self, texts):
        font = wubi86.font_charset()
        if font is None:
            print("note: %s not readable with fc-query; font coverage not checked"
                  % wubi86.DRILL_FONT)
            return
        for name, header in HEADERS.items():
            for i, row in enumerate([header] + self.tables.get(name, []), 1):
                for cell in row:
                    for ch in cell:
                        if ch != " " and ord(ch) not in font:
                            self.fault("%s:%d" % (name, i), "U+%04X %s not in %s"
                                       % (ord(ch), ch, wubi86.DRILL_FONT_FAMILY))
        for where, body in texts.items():
            missing = sorted({ch for ch in body if ord(ch) not in font})
            if missing:
                self.fault(where, "not in %s: %s" % (wubi86.DRILL_FONT_FAMILY, "".join(missing)))

    # -- codes --------------------------------------------------------------

    # -- sizes against the drills' own settings -------------------------------

    def check_sizes(self, src_dir):
        """Each workbook against the drill that reads it, as the drill's
        source sets it: one load reads at most L + 1 rows (LoadItemPool(L)),
        and ClampItemCount(M) cuts a pool of more than M items to a random
        part of it.  A visit's first load must therefore fit under the
        clamp."""
        drills = drill_settings(src_dir)
        if not drills:
            self.fault("src", "no drill settings found under %s" % src_dir)
        for name, rows in self.tables.items():
            book = name + ".xls"
            if book not in drills:
                self.fault(name, "no drill in %s reads %s" % (src_dir, book))
                continue
            where, load, clamp = drills[book]
            first_load = min(len(rows), load + 1)
            if clamp is not None and first_load > clamp:
                self.fault(name, "%d rows: %s loads %d, and its clamp at %d cuts them to a "
                           "random part" % (len(rows), where, first_load, clamp))

    # -- codes --------------------------------------------------------------

    def check_codes(self, t, imes):
        """`imes`: the input methods every item must be typeable in (the
        rime table at least)."""
        def need(where, text, code):
            if not t.has(text, code):
                self.fault(where, "the table has no code %s for %s" % (code, text))
                return False
            return True

        def full(where, text, code):
            if need(where, text, code) and t.full_code(text) != code.lower():
                self.fault(where, "%s is not the full code of %s (%s)"
                           % (code, text, t.full_code(text)))

        def first_everywhere(text, code):
            return all(ime.is_first(text, code) for ime in imes)

        def first_by_level_judges(text, code):
            return all(ime.is_first(text, code) for ime in imes if ime.judges_level)

        for r in self.tables.get("kj", []) + self.tables.get("zg", []):
            # A root that is a character of the table is coded from its key.
            for ch in r[3] if len(r) == 4 else r[0]:
                codes = t.codes(ch)
                if codes and max(codes, key=len)[0].upper() != r[1]:
                    self.fault("kj/zg", "root %s is on %s, the table codes it %s"
                               % (ch, r[1], max(codes, key=len)))
        for r in self.tables.get("jmz", []):
            if r[1] != r[1][0] * 4:
                self.fault("jmz", "%s: a key-name character is its key four times, not %s"
                           % (r[0], r[1]))
            full("jmz", r[0], r[1])
        for r in self.tables.get("czzg", []):
            full("czzg", r[0], r[1])
        for name, length in (("yjjm", 1), ("erjjm", 2)):
            want = {code.upper(): [x for x, _, _ in c if len(x) == 1]
                    for code, c in t.by_code.items() if len(code) == length}
            got = {r[1]: r[0] for r in self.tables.get(name, [])}
            for code, ch in got.items():
                if want.get(code) != [ch]:
                    self.fault(name, "%s %s: the table has %s" % (ch, code, want.get(code)))
            # A short code the input methods agree on belongs in the drill.
            for code in sorted(set(want) - set(got)):
                if len(want[code]) == 1 and first_everywhere(want[code][0], code):
                    self.fault(name, "short code %s (%s) missing" % (code, want[code]))
        for r in self.tables.get("sbm", []):
            full("sbm", r[0], r[1])
            if len(r[1]) != 3:
                self.fault("sbm", "%s %s: only three-letter full codes show the rule" % (r[0], r[1]))
        for r in self.tables.get("spz", []):
            full("spz", r[0], r[1])
        for name in ("cyz", "cyc"):
            for r in self.tables.get(name, []):
                if not need(name, r[0], r[1]):
                    continue
                shorter = [c for c in t.codes(r[0])
                           if len(c) < len(r[1]) and first_by_level_judges(r[0], c)]
                if name == "cyz" and shorter:
                    self.fault(name, "%s: %s is shorter than %s and gives it first"
                               % (r[0], min(shorter, key=len).upper(), r[1]))
                if name == "cyc" and r[1].lower() not in t.word_codes(r[0]):
                    self.fault(name, "%s: %s is not what the word rules give (%s)"
                               % (r[0], r[1], sorted(t.word_codes(r[0]))))
        self.not_first = {}
        for ime in imes:
            for name, column in IME_TABLES.items():
                c = self.col(name, column)
                bad = []
                for r in self.tables.get(name, []):
                    if name in ROOT_TABLES:
                        if not ime.offers(r[0], r[c]):
                            self.fault(name, "%s %s: not on the candidate list in %s"
                                       % (r[0], r[c], ime.name))
                            bad.append(r[0])
                    elif not ime.is_first(r[0], r[c]):
                        self.fault(name, "%s %s: not the first candidate in %s (it gives %s)"
                                   % (r[0], r[c], ime.name,
                                      " ".join(ime.candidates(r[c].lower())[:3]) or "nothing"))
                        bad.append(r[0])
                self.not_first[(ime.name, name)] = len(bad)

    # -- everyday simplified Chinese ----------------------------------------

    def check_simplified(self, t2s):
        items = sorted({r[0] for name in IME_TABLES for r in self.tables.get(name, [])})
        self.changed_by_t2s = 0
        for item, simple in zip(items, t2s(items)):
            if item != simple:
                self.fault("t2s", "%s is not simplified Chinese (t2s gives %s)" % (item, simple))
                self.changed_by_t2s += 1
            if not wubi86.in_gb2312(item):
                self.fault("gb2312", "%s is not in GB 2312" % item)

    def check_corpus(self, t, ranking):
        """The common characters and words are among the most frequent of
        every corpus, and the common sheets and the roots' sheet are in the
        order of the corpora's ranking (the worse of an item's ranks, then
        the better, then the table's weight)."""
        self.shares = {}
        for name, (share, top, limit) in CORPUS_TARGETS.items():
            rows = self.tables.get(name, [])
            for corpus in ranking.corpora:
                ranks = [corpus.rank(r[0]) for r in rows]
                among = sum(r <= top for r in ranks)
                self.shares[(name, corpus.name)] = (among, len(rows), top, max(ranks, default=0))
                if rows and among < share * len(rows):
                    self.fault(name, "%d of %d items among %s's %d most frequent, expected at "
                               "least %d%%" % (among, len(rows), corpus.name, top, share * 100))
                for r, rank in zip(rows, ranks):
                    if rank > limit:
                        self.fault(name, "%s is not among %s's %d most frequent (rank %d)"
                                   % (r[0], corpus.name, limit, rank))
        for name in RANKED_TABLES:
            last = None
            for r in self.tables.get(name, []):
                key = ranking.key(r[0]) + (-t.weight(r[0]),)
                if last is not None and key < last:
                    self.fault(name, "%s is out of frequency order" % r[0])
                last = key


def text_character(ch):
    """What a typing text is made of: Chinese characters, full-width
    punctuation and the ideographic space (no Latin letters, digits or
    other half-width signs)."""
    return (0x4E00 <= ord(ch) <= 0x9FFF or 0x3000 <= ord(ch) <= 0x303F
            or 0xFF01 <= ord(ch) <= 0xFF5E or ch in "“”‘’…—·")


def drill_settings(src_dir):
    """{workbook: (source file, L, M or None)} from the drills' sources: the
    workbook a drill's settings name, the L of its LoadItemPool and the
    smallest M of its ClampItemCount calls."""
    out = {}
    for root, _, files in os.walk(src_dir):
        for name in sorted(files):
            if not name.endswith(".cpp"):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8") as f:
                code = f.read()
            book = re.search(r'\.workbook\s*=\s*"([^"]+)"', code)
            loads = {int(n) for n in re.findall(r"\bLoadItemPool\((\d+)\)", code)}
            if not book or not loads:
                continue
            clamps = [int(n) for n in re.findall(r"\bClampItemCount\((\d+)\)", code)]
            out[book.group(1)] = (os.path.relpath(path, os.path.dirname(src_dir)),
                                  max(loads), min(clamps) if clamps else None)
    return out


class References:
    """The installed references, each read once (the data test runs many
    checks with one)."""

    def __init__(self, dict_path=wubi86.RIME_DICT, live_fcitx5=True):
        self.have = references.available()
        if not live_fcitx5:
            del self.have["fcitx5"]
        self.table = wubi86.Table(dict_path) if os.path.exists(dict_path) else None
        self.imes = []
        if self.table is not None:
            self.imes.append(references.RimeIme(self.table))
            if self.have["ibus"]:
                ibus = references.IbusIme()
                self.imes += [ibus, ibus.with_mode(references.IbusIme.SIMPLIFIED)]
            if self.have["fcitx"]:
                self.imes.append(references.FcitxIme(live=False))
            if self.have.get("fcitx5"):
                self.imes.append(references.FcitxIme(live=True))
        self.ranking = None
        if self.have["jieba"] and self.have["essay"] and self.have["opencc"]:
            self.ranking = references.Ranking([references.read_jieba(),
                                               references.read_essay()])
        self.t2s = references.t2s if self.have["opencc"] else None

    def missing(self):
        return sorted(k for k, v in self.have.items() if not v)


def run(data_dir, refs, src_dir=SRC_DIR, out=print):
    """Checks `data_dir`; writes its findings with `out`; returns the exit
    status."""
    c = Checker(data_dir)
    c.load()
    c.check_form()
    c.check_sizes(src_dir)
    c.check_font(c.texts())
    if refs.table is not None:
        codes = [r[c.col(name, column)] for name, column in IME_TABLES.items()
                 for r in c.tables.get(name, [])]
        for ime in refs.imes:
            ime.prefetch(codes)
        c.check_codes(refs.table, refs.imes)
        if refs.ranking is not None:
            c.check_corpus(refs.table, refs.ranking)
        if refs.t2s is not None:
            c.check_simplified(refs.t2s)
    for f in c.faults:
        out(f)
    if c.faults:
        out("%d faults" % len(c.faults))
        return 1
    if refs.table is None:
        out("%s not installed: codes not checked" % wubi86.RIME_DICT)
        return SKIP
    for (ime, name), n in sorted(c.not_first.items()):
        if n:
            out("%s: %d items of %s not typeable" % (ime, n, name))
    for (name, corpus), (among, n, top, worst) in sorted(getattr(c, "shares", {}).items()):
        out("%s: %d of %d among %s's %d most frequent (worst rank %d)"
            % (name, among, n, corpus, top, worst))
    if refs.missing():
        # A reference missing is a skipped part, which CI must not mistake
        # for a pass.
        out("not installed, not checked: %s" % ", ".join(refs.missing()))
        return SKIP
    out("data tables and texts agree with %s" % ", ".join(i.name for i in refs.imes))
    return 0


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("data_dir")
    ap.add_argument("--dict", default=wubi86.RIME_DICT)
    ap.add_argument("--src", default=SRC_DIR)
    args = ap.parse_args(argv[1:])
    return run(args.data_dir, References(args.dict), args.src)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
