#!/usr/bin/python3
"""Check the drill tables and typing texts against the Wubi 86 code table.

Usage: check_data.py DATA_DIR [--dict PATH]

Prints one line for each fault and exits 1 if there is any.  The checks of
form (headers, row counts, zone-position codes, line ends, text encoding,
font coverage) always run; the checks of codes need
/usr/share/rime-data/wubi86.dict.yaml, and without it the script exits 77
(a skipped test) once the form checks have passed.  Standard library only;
font coverage is read with fc-query and left out, with a note, when
fontconfig or the font is missing.
"""
import argparse
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wubi86  # noqa: E402
from wubi86 import KEY_ORDER, ZONE, IDENT_LETTERS  # noqa: E402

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
    "cyz": (1001, 1001), "cyc": (1001, 1001), "spz": (502, 502),
}
KEY_NAME = dict(zip(KEY_ORDER, "王土大木工目日口田山禾白月人金言立水火之已子女又纟"))
CODE_RE = re.compile(r"[A-Y]{1,4}$")
TEXT_MIN, TEXT_MAX = 100, 600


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
            if not text.endswith("\r\n"):
                self.fault(where, "no final CR LF")
            if text.replace("\r\n", "").count("\r") or text.replace("\r\n", "").count("\n"):
                self.fault(where, "line break other than CR LF")
            body = text.replace("\r", "").replace("\n", "")
            if not TEXT_MIN <= len(body) <= TEXT_MAX:
                self.fault(where, "%d characters, expected %d..%d" % (len(body), TEXT_MIN, TEXT_MAX))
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

    def check_codes(self, t):
        def need(where, text, code):
            if not t.has(text, code):
                self.fault(where, "the table has no code %s for %s" % (code, text))
                return False
            return True

        def full(where, text, code):
            if need(where, text, code) and t.full_code(text) != code.lower():
                self.fault(where, "%s is not the full code of %s (%s)"
                           % (code, text, t.full_code(text)))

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
            for code in sorted(set(want) - set(got)):
                self.fault(name, "short code %s (%s) missing" % (code, want[code]))
        for r in self.tables.get("sbm", []):
            full("sbm", r[0], r[1])
            if len(r[1]) != 3:
                self.fault("sbm", "%s %s: only three-letter full codes show the rule" % (r[0], r[1]))
        for r in self.tables.get("spz", []):
            full("spz", r[0], r[1])
        for name in ("cyz", "cyc"):
            last = None
            for r in self.tables.get(name, []):
                if not need(name, r[0], r[1]):
                    continue
                first = t.first_codes(r[0])
                if r[1].lower() not in first:
                    self.fault(name, "%s is not the first candidate for %s" % (r[0], r[1]))
                elif len(first[0]) < len(r[1]) and name == "cyz":
                    self.fault(name, "%s: %s is shorter than %s and gives it first"
                               % (r[0], first[0].upper(), r[1]))
                if name == "cyc" and r[1].lower() not in t.word_codes(r[0]):
                    self.fault(name, "%s: %s is not what the word rules give (%s)"
                               % (r[0], r[1], sorted(t.word_codes(r[0]))))
                w = t.weight(r[0])
                if last is not None and w > last:
                    self.fault(name, "%s is out of frequency order" % r[0])
                last = w


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("data_dir")
    ap.add_argument("--dict", default=wubi86.RIME_DICT)
    args = ap.parse_args(argv[1:])
    c = Checker(args.data_dir)
    c.load()
    c.check_form()
    c.check_font(c.texts())
    have_table = os.path.exists(args.dict)
    if have_table:
        c.check_codes(wubi86.Table(args.dict))
    for f in c.faults:
        print(f)
    if c.faults:
        print("%d faults" % len(c.faults))
        return 1
    if not have_table:
        print("%s not installed: codes not checked" % args.dict)
        return SKIP
    print("data tables and texts agree with %s" % args.dict)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
