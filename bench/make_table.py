#!/usr/bin/python3
"""Writes a drill-sized table for the benchmarks: a header and N rows of a
CJK character, a four-letter code, a count and a level.

Usage: make_table.py N OUT.tsv
"""
import sys

KEYS = "abcdefghijklmnopqrstuvwxy"


def main(argv):
    rows, out = int(argv[1]), argv[2]
    with open(out, "w", encoding="utf-8", newline="") as f:
        f.write("汉字\t代码 \t次数\t一级简码　\n")
        for i in range(rows):
            code = "".join(KEYS[(i // 25 ** k) % 25] for k in range(4))
            f.write(f"{chr(0x4E00 + i * 7 % 20000)}\t{code}\t#num:{i * 1.5}\t{'是' if i % 3 else '否'}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
