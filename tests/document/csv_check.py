"""Independent reader of a text conversion: finds the column-title row, parses the data
block with Python's csv module and checks that every row has as many cells as the title
row and that every value cell is a number. Prints "titles N" and then one line per data
row with the value cells as Python floats (the time cell left out)."""
import csv
import sys

path, sep_name, notation = sys.argv[1], sys.argv[2], int(sys.argv[3])
sep = {"comma": ",", "tab": "\t", "space": " ", "semicolon": ";"}[sep_name]
with open(path, newline="", encoding="latin-1") as f:
    rows = list(csv.reader(f, delimiter=sep))
titles = None
for k, row in enumerate(rows):
    if row and row[0] in ("Time[s]", "Point"):
        titles = k
        break
if titles is None:
    sys.exit("no title row")
width = len(rows[titles])
print("titles", width)
for n, row in enumerate(rows[titles + 1:]):
    if len(row) != width:
        sys.exit("row %d has %d cells, titles %d" % (n, len(row), width))
    if notation in (0, 3):
        float(row[0]) if notation == 0 else int(row[0])
    values = [float(c) for c in row[1:]]
    print(" ".join(repr(v) for v in values))
