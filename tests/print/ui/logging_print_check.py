"""Independent check of the logging print.

make <dir> <paired>: the arrays of the logging view's check (numpy draws them).
check <dir> <text> <step>: reads the printed table (pdftotext -layout) and compares every
printed row with numpy's physical values within the printed precision: one row per
step-th sample of the whole file, Data Number times relative to the trigger, analog
columns then logic bits, maximum and minimum of each for paired files. Exits 1 on any
failure."""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "views", "logging"))
import logging_check as lc  # noqa: E402

NUMBER = re.compile(r"[+-]?\d+(?:\.\d+)?")


def check(folder, text_path, step):
    paired, phys, nib = lc.load(folder)
    variants = [0, 1] if paired else [3]
    plan = [("a", ch, v) for ch in range(lc.ANALOG) for v in variants]
    plan += [("l", b, v) for b in range(lc.LOGIC * 4) for v in variants]
    with open(text_path, encoding="utf-8", errors="replace") as f:
        lines = f.read().split("\n")
    rows = []
    for line in lines:
        cells = line.split()
        if len(cells) == 1 + len(plan) and all(NUMBER.fullmatch(c) for c in cells):
            rows.append(cells)
    fails = []
    samples = list(range(0, lc.COUNT, step))
    if len(rows) != len(samples):
        fails.append("%d rows printed, expected %d" % (len(rows), len(samples)))
    for s, row in zip(samples, rows):
        if int(row[0]) != s - lc.TRIGGER:
            fails.append("sample %d: time %r" % (s, row[0]))
        for (kind, idx, v), cell in zip(plan, row[1:]):
            if kind == "a":
                expected = float(phys[s, idx, 1 if v == 1 else 0])
                got, tol = lc.parse_value(cell, 2)
                if abs(got - expected) > tol * (1 + 1e-9) + 1e-12 * abs(expected):
                    fails.append("sample %d: %r, expected %r" % (s, cell, expected))
            else:
                word = 1 if (paired and v == 1) else 0
                level = (int(nib[s, idx // 4, word]) >> (3 - idx % 4)) & 1
                if cell != str(level):
                    fails.append("sample %d: logic %r, expected %d" % (s, cell, level))
    for f in fails[:40]:
        print(f)
    print("checked %d rows, %d failures" % (len(rows), len(fails)))
    return 1 if fails else 0


if __name__ == "__main__":
    if sys.argv[1] == "make":
        lc.make(sys.argv[2], int(sys.argv[3]))
    else:
        sys.exit(check(sys.argv[2], sys.argv[3], int(sys.argv[4])))
