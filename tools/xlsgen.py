#!/usr/bin/python3
"""Write an Excel 97 workbook (.xls) from a UTF-8 text table.

Usage: xlsgen.py TABLE.tsv OUT.xls

The table is tab-separated, one row a line, cells taken verbatim (trailing
blanks and U+3000 stay).  A line "#sheet NAME" starts a new worksheet; rows
before the first such line go to a worksheet named Sheet1.  A cell written
as "#num:VALUE" becomes a number cell; an empty cell is left out.  Lines
starting with "##" are comments.
"""
import sys

import xlwt


def parse(path):
    sheets = []
    current = None
    with open(path, encoding="utf-8", newline="") as f:
        for raw in f:
            line = raw.rstrip("\r\n")
            if line.startswith("##"):
                continue
            if line.startswith("#sheet "):
                current = (line[len("#sheet "):], [])
                sheets.append(current)
                continue
            if current is None:
                current = ("Sheet1", [])
                sheets.append(current)
            current[1].append(line.split("\t"))
    return sheets


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    book = xlwt.Workbook(encoding="utf-8")
    for name, rows in parse(argv[1]):
        sheet = book.add_sheet(name)
        for r, cells in enumerate(rows):
            for c, cell in enumerate(cells):
                if cell == "":
                    continue
                if cell.startswith("#num:"):
                    sheet.write(r, c, float(cell[len("#num:"):]))
                else:
                    sheet.write(r, c, cell)
    book.save(argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
