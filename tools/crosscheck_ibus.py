#!/usr/bin/python3
"""How typeable the shipped items are in each Wubi 86 input method at hand.

Usage: crosscheck_ibus.py [DATA_DIR]

For the input methods the material is checked against (check_data.py) and
for ibus-table's wubi-haifeng86, which it is not, this prints per drill table
how many items are not the first candidate of the code shown (roots: not on
the candidate list), and lists them.  A report, not a test: it is what
decides which input methods the README recommends.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_data  # noqa: E402
import references  # noqa: E402

HAIFENG = "/usr/share/ibus-table/tables/wubi-haifeng86.db"


def main(argv):
    data = argv[1] if len(argv) > 1 else os.path.join(
        os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "data")
    refs = check_data.References()
    imes = list(refs.imes)
    if os.path.exists(HAIFENG):
        haifeng = references.IbusIme(path=HAIFENG)
        imes += [haifeng, haifeng.with_mode(references.IbusIme.SIMPLIFIED)]
    for ime in imes:
        c = check_data.Checker(data)
        c.load()
        ime.prefetch(r[c.col(name, column)] for name, column in check_data.IME_TABLES.items()
                     for r in c.tables.get(name, []))
        c.check_codes(refs.table, [ime])
        print("== %s" % ime.name)
        for name in check_data.IME_TABLES:
            n = c.not_first.get((ime.name, name), 0)
            print("%-6s %4d rows, %4d not typeable" % (name, len(c.tables.get(name, [])), n))
        for f in c.faults:
            if ime.name in f:
                print("    " + f)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
