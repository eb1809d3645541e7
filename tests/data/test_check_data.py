#!/usr/bin/python3
"""check_data.py must pass the shipped data and fail each kind of damage.

Usage: test_check_data.py SOURCE_DIR

Copies data/ to a scratch directory, damages one thing at a time and runs
the checker on it.  Exits 77 (skipped) without the Wubi 86 table, since most
damage is only visible against it.
"""
import os
import shutil
import subprocess
import sys
import tempfile

RIME_DICT = "/usr/share/rime-data/wubi86.dict.yaml"


def edit_tsv(name, fn):
    def apply(d):
        path = os.path.join(d, name + ".tsv")
        with open(path, encoding="utf-8", newline="") as f:
            rows = [l.split("\t") for l in f.read()[:-1].split("\n")]
        fn(rows)
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write("".join("\t".join(r) + "\n" for r in rows))
    return apply


def set_cell(name, row, col, value):
    def fn(rows):
        rows[row][col] = value
    return edit_tsv(name, fn)


def set_row(name, row, cells):
    def fn(rows):
        rows[row] = cells
    return edit_tsv(name, fn)


def find_row(name, pred, col, value):
    def fn(rows):
        for r in rows[1:]:
            if pred(r):
                r[col] = value
                return
        raise AssertionError("no row in %s to damage" % name)
    return edit_tsv(name, fn)


def edit_text(n, fn):
    def apply(d):
        path = os.path.join(d, "texts", "%d.txt" % n)
        with open(path, "rb") as f:
            raw = f.read()
        with open(path, "wb") as f:
            f.write(fn(raw))
    return apply


# (what is wrong, how to make it so, what the checker should say)
DAMAGE = [
    ("header without its trailing blank", set_cell("cyz", 0, 2, "代码"), "header"),
    ("header without U+3000", set_cell("yjjm", 0, 0, "一级简码"), "header"),
    ("wrong full code", find_row("spz", lambda r: True, 1, "AAAA"), "no code"),
    ("code column and hint column differ", set_cell("spz", 1, 2, "GGGG"), "五笔码"),
    ("zone-position code off", set_cell("erjjm", 1, 2, "12"), "zone-position"),
    ("lower-case code", set_cell("jmz", 1, 1, "gggg"), "bad code"),
    # 的 is typed by R alone; its three-letter code also gives it first.
    ("first candidate, not the shortest", find_row("cyz", lambda r: r[0] == "的", 1, "RQY"),
     "shorter"),
    # 君 comes after 群 on VTKD.
    ("not the first candidate", set_row("cyz", 1, ["君", "VTKD", "53"]), "first candidate"),
    ("second-level code of another character",
     find_row("erjjm", lambda r: r[1] == "GG", 0, "王"), "the table has"),
    ("second-level code dropped", edit_tsv("erjjm", lambda rows: rows.pop()), "missing"),
    ("identification letter not the last letter", set_cell("sbm", 1, 2, "Z"), "identification"),
    ("rows missing", edit_tsv("cyc", lambda rows: rows.pop()), "rows"),
    ("root on the wrong key", find_row("zg", lambda r: r[0] == "石", 1, "F"), "root"),
    ("character the drill font lacks", set_cell("spz", 1, 0, "\U00020000"), "not in"),
    ("text with LF line ends", edit_text(1, lambda b: b.replace(b"\r\n", b"\n")), "CR LF"),
    ("text in UTF-8", edit_text(2, lambda b: b.decode("gbk").encode("utf-8")), "GBK"),
    ("text too short", edit_text(3, lambda b: b[:100] + b"\r\n"), "characters"),
]


def run(check, d):
    p = subprocess.run([sys.executable, check, d], capture_output=True, text=True)
    return p.returncode, p.stdout + p.stderr


def main(argv):
    src = argv[1]
    if not os.path.exists(RIME_DICT):
        print("%s not installed" % RIME_DICT)
        return 77
    check = os.path.join(src, "tools", "check_data.py")
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        clean = os.path.join(tmp, "clean")
        shutil.copytree(os.path.join(src, "data"), clean)
        rc, out = run(check, clean)
        if rc != 0:
            print("shipped data fails the check:\n" + out)
            failures += 1
        for i, (what, damage, expect) in enumerate(DAMAGE):
            d = os.path.join(tmp, "d%d" % i)
            shutil.copytree(clean, d)
            damage(d)
            rc, out = run(check, d)
            if rc != 1 or expect not in out:
                print("FAIL %s: exit %d, expected exit 1 and %r in:\n%s" % (what, rc, expect, out))
                failures += 1
            else:
                print("ok   %s" % what)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
