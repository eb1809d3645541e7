#!/usr/bin/python3
"""check_data.py must pass the shipped data and fail each kind of damage.

Usage: test_check_data.py SOURCE_DIR

Copies data/ and src/ to a scratch directory, damages one thing at a time
and runs the checker on it, in this process with the references read once.
Exits 77 (skipped) without the Wubi 86 table or another reference, since
most damage is only visible against them.
"""
import os
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True
# The references, read once and shared with the damage that needs them.
REFS = None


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


def add_row(name, cells):
    return edit_tsv(name, lambda rows: rows.append(cells))


def copy_rows(name, source, first, count):
    """Rows first.. of `name` replaced by `count` rows of `source`."""
    def apply(d):
        with open(os.path.join(d, source + ".tsv"), encoding="utf-8") as f:
            donor = [l.split("\t") for l in f.read()[:-1].split("\n")][1:count + 1]

        def fn(rows):
            rows[first:first + count] = [[r[0], r[2], r[3]] for r in donor]
        edit_tsv(name, fn)(d)
    return apply


def swap_rows(name, a, b):
    def fn(rows):
        rows[a], rows[b] = rows[b], rows[a]
    return edit_tsv(name, fn)


def edit_src(path, old, new):
    """Damage to the drills' source rather than to the data."""
    def apply(d):
        src = os.path.join(d, "src", path)
        with open(src, encoding="utf-8") as f:
            code = f.read()
        assert old in code, (path, old)
        with open(src, "w", encoding="utf-8") as f:
            f.write(code.replace(old, new))
    apply.src = True
    return apply


def words_ranked_between(lo, hi):
    """Damage with `hi` - `lo` words of the rime table that both corpora rank
    between lo and hi: each stays within the rank no item may pass, but not
    among the most frequent."""
    def fn(rows):
        ranking = REFS.ranking
        ranked = [w for w in ranking.corpora[0].top_words(hi)[lo:] if REFS.table.codes(w)
                  and all(lo < c.rank(w) <= hi for c in ranking.corpora)]
        assert len(ranked) >= 100, len(ranked)
        rows[1:101] = [[w, "GGGG", "11"] for w in ranked[:100]]
    return edit_tsv("cyc", fn)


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
    ("text too short", edit_text(3, lambda b: b[:100]), "characters"),
    ("text ending in a line break", edit_text(4, lambda b: b + b"\r\n"), "final line break"),
    # 曈 is in GBK, not in GB 2312.
    ("text character outside GB 2312", edit_text(9, lambda b: "曈".encode("gbk") + b),
     "texts/9.txt: not in GB 2312: 曈 U+66C8"),
    ("Latin word in a text", edit_text(1, lambda b: b"Debian" + b),
     "texts/1.txt: not a Chinese character or full-width punctuation: D a b e i n"),
    ("text too long for the box", edit_text(5, lambda b: b + ("\r\n" + "天" * 40).encode("gbk")),
     "texts/5.txt: too long for the box: 11 lines"),
    # Sizes: one load of sub2 reads 1001 rows, and its clamp at 1000 cuts them.
    ("sheet one row longer than its drill's clamp", add_row("cyz", ["腼", "DMDL", "13"]),
     "cuts them"),
    ("drill clamping below its sheet",
     edit_src("drills/vocab/sub12.cpp", "ClampItemCount(501);\n        ShowRandomItem",
              "ClampItemCount(500);\n        ShowRandomItem"), "clamp at 500"),
    # Everyday simplified Chinese.
    ("traditional form", set_row("cyz", 5, ["後", "TXT", "31"]), "t2s gives 后"),
    ("Japanese-usage word", set_row("cyc", 5, ["株式会社", "SAWP", "14"]),
     "株式会社 is not among jieba's 3000 most frequent"),
    # Each corpus alone would keep these: encyclopedia words, forum words and
    # characters of one province's place names.
    ("word only the news corpus has", set_row("cyc", 5, ["词条", "YTTS", "41"]),
     "词条 is not among essay's 3000 most frequent"),
    ("word only the forum corpus has", set_row("cyc", 5, ["呵呵", "KSKS", "23"]),
     "呵呵 is not among jieba's 3000 most frequent"),
    ("character only the news corpus ranks high", set_row("cyz", 5, ["鄂", "KKFB", "23"]),
     "鄂 is not among essay's 1400 most frequent"),
    ("common characters that are not the most frequent", copy_rows("cyz", "spz", 850, 150),
     "expected at least 100%"),
    ("common words ranked 2001st to 3000th", words_ranked_between(2000, 3000),
     "900 of 1000 items among jieba's 2000 most frequent, expected at least 95%"),
    ("out of frequency order", swap_rows("cyz", 1, 2), "out of frequency order"),
    ("roots' sheet out of frequency order", swap_rows("czzg", 1, 30),
     "czzg: 了 is out of frequency order"),
    # Typeable with the code shown.
    ("short code ibus-table types otherwise", add_row("erjjm", ["须", "ED", "33", "ED"]),
     "须 ED: not the first candidate in ibus wubi-jidian86 (default mode)"),
    ("traditional form typed in simplified-only mode", set_row("cyz", 5, ["後", "TXT", "31"]),
     "後 TXT: not the first candidate in ibus wubi-jidian86 (simplified only)"),
    ("rare character after words on its full code", add_row("spz", ["觌", "FNUQ", "FNUQ", "12"]),
     "觌 FNUQ: not the first candidate in fcitx5 wbx (table order)"),
    ("root the simplified-only mode does not offer", add_row("czzg", ["幺", "XNNY", "55"]),
     "not on the candidate list in ibus wubi-jidian86 (simplified only)"),
]


def main(argv):
    src = argv[1]
    sys.path.insert(0, os.path.join(src, "tools"))
    import check_data  # noqa: E402
    # fcitx5 itself takes a minute's CPU for the shipped codes; the data
    # check asks it, and this test of the checker takes fcitx5's table order.
    refs = check_data.References(live_fcitx5=False)
    global REFS
    REFS = refs
    if refs.table is None or refs.missing():
        print("not installed: %s" % (", ".join(refs.missing()) or refs.table))
        return 77
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        clean = os.path.join(tmp, "clean")
        shutil.copytree(os.path.join(src, "data"), os.path.join(clean, "data"))
        shutil.copytree(os.path.join(src, "src"), os.path.join(clean, "src"))

        def run(d):
            out = []
            rc = check_data.run(os.path.join(d, "data"), refs, os.path.join(d, "src"),
                                out=out.append)
            return rc, "\n".join(out)

        rc, out = run(clean)
        if rc != 0:
            print("shipped data fails the check:\n" + out)
            failures += 1
        for i, (what, damage, expect) in enumerate(DAMAGE):
            d = os.path.join(tmp, "d%d" % i)
            shutil.copytree(clean, d)
            damage(d if getattr(damage, "src", False) else os.path.join(d, "data"))
            rc, out = run(d)
            if rc != 1 or expect not in out:
                print("FAIL %s: exit %d, expected exit 1 and %r in:\n%s" % (what, rc, expect, out))
                failures += 1
            else:
                print("ok   %s" % what)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
