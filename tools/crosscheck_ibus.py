#!/usr/bin/python3
"""Compare the shipped codes with the two Wubi 86 tables of ibus-table-wubi.

Usage: crosscheck_ibus.py [DATA_DIR]

wubi-jidian86.db is the table the rime one was converted from, so the two
should agree nearly everywhere; wubi-haifeng86.db was made separately.  For
each drill table this prints how many shipped codes each ibus table has for
the same character or word, how many full codes match its goucima (the code
it builds words from), and lists every difference.  A report, not a test:
differences are expected where the tables' authors chose differently.
"""
import os
import sqlite3
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wubi86  # noqa: E402

IBUS = "/usr/share/ibus-table/tables"
# Column holding the code, and whether that code is the character's full code.
TABLES = {"jmz": (1, True), "czzg": (1, True), "yjjm": (1, False), "erjjm": (1, False),
          "sbm": (1, True), "cyz": (1, False), "cyc": (1, False), "spz": (1, True)}


class Ibus:
    def __init__(self, name):
        db = sqlite3.connect(os.path.join(IBUS, name + ".db"))
        self.name = name
        self.codes = {}
        self.by_code = {}
        for code, text, freq in db.execute("select tabkeys, phrase, freq from phrases"):
            self.codes.setdefault(text, set()).add(code)
            self.by_code.setdefault(code, []).append((text, freq))
        self.goucima = dict(db.execute("select zi, goucima from goucima"))

    def is_first(self, text, code):
        cands = self.by_code.get(code, [])
        mine = [f for t, f in cands if t == text]
        return bool(mine) and all(f < max(mine) for t, f in cands if t != text)


def main(argv):
    data = argv[1] if len(argv) > 1 else os.path.join(
        os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "data")
    for name in ("wubi-jidian86", "wubi-haifeng86"):
        ib = Ibus(name)
        print("== %s" % name)
        for table, (col, is_full) in TABLES.items():
            rows = wubi86.read_tsv(os.path.join(data, table + ".tsv"))[1:]
            have = [r for r in rows if r[col].lower() in ib.codes.get(r[0], ())]
            diffs = ["%s %s (ibus: %s)" % (r[0], r[col], " ".join(sorted(ib.codes.get(r[0], ()))))
                     for r in rows if r not in have]
            line = "%-6s %4d rows, %4d codes also in ibus" % (table, len(rows), len(have))
            if is_full:
                same = [r for r in rows if ib.goucima.get(r[0]) == r[col].lower()]
                line += ", %4d equal to its goucima" % len(same)
                diffs += ["%s %s: goucima %s" % (r[0], r[col], ib.goucima.get(r[0]))
                          for r in rows if r not in same]
            if table in ("cyz", "cyc"):
                first = [r for r in have if ib.is_first(r[0], r[col].lower())]
                line += ", %4d first candidate there" % len(first)
                diffs += ["%s %s: not first in ibus (%s)" % (
                    r[0], r[col], " ".join("%s:%d" % c for c in ib.by_code.get(r[col].lower(), [])[:4]))
                    for r in have if r not in first]
            print(line)
            for d in diffs:
                print("    " + d)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
