"""Independent check of logging-view copies.

make <dir> <paired 0|1>: draws the sample arrays and the channel scaling with numpy and
writes them to <dir>/arrays.txt for the test's fixture to wrap into a waveform file.

check <dir>: parses every copy <dir>/copy_*.tsv (tab separated, csv module) and checks the
titles, the row samples, the time cells, the values against numpy's physical values (and
group means) within the printed precision, and the logic cells. Prints one line per
failure and "checked N files" at the end; exits 1 on any failure."""
import csv
import datetime
import glob
import os
import re
import sys

import numpy as np

COUNT, TRIGGER, DT = 47, 9, 1e-4
ANALOG, LOGIC = 2, 1
SI = {"": 1.0, "k": 1e3, "M": 1e6, "G": 1e9, "T": 1e12, "P": 1e15, "E": 1e18,
      "m": 1e-3, "u": 1e-6, "n": 1e-9, "p": 1e-12, "f": 1e-15, "a": 1e-18}
LOGIC_TEXT = [("0", "1"), ("L", "H"), ("OFF", "ON"), ("-", "1")]


def make(folder, paired):
    rng = np.random.default_rng(20 + paired)
    words = 2 if paired else 1
    raw = rng.integers(-30000, 30000, size=(COUNT, ANALOG, words))
    if paired:  # the first word of a pair is the maximum
        raw.sort(axis=2)
        raw = raw[:, :, ::-1]
    nib = rng.integers(0, 16, size=(COUNT, LOGIC, words))
    with open(os.path.join(folder, "arrays.txt"), "w") as f:
        f.write("count %d trigger %d dt %r analog %d logic %d paired %d\n"
                % (COUNT, TRIGGER, DT, ANALOG, LOGIC, paired))
        for ch in range(ANALOG):
            res = float(rng.choice([1e-4, 2.5e-3, 0.01]))
            zero = float(rng.uniform(-1, 1))
            inverted = int(ch == 1)
            gain, offset = float(rng.uniform(0.5, 3)), float(rng.uniform(-5, 5))
            f.write("scale %d %r %r %d 1 %r %r\n" % (ch, res, zero, inverted, gain, offset))
        for i in range(COUNT):
            cells = [str(v) for v in raw[i].reshape(-1)] + [str(v) for v in nib[i].reshape(-1)]
            f.write(" ".join(cells) + "\n")


def load(folder):
    with open(os.path.join(folder, "arrays.txt")) as f:
        head = f.readline().split()
        meta = {head[k]: head[k + 1] for k in range(0, len(head), 2)}
        paired = int(meta["paired"])
        words = 2 if paired else 1
        scales = [f.readline().split() for _ in range(ANALOG)]
        data = np.array([[int(v) for v in line.split()] for line in f])
    raw = data[:, :ANALOG * words].reshape(COUNT, ANALOG, words).astype(np.float64)
    nib = data[:, ANALOG * words:].reshape(COUNT, LOGIC, words)
    phys = np.empty_like(raw)
    for ch, s in enumerate(scales):
        res, zero, inv, gain, off = float(s[2]), float(s[3]), int(s[4]), float(s[6]), float(s[7])
        sign = -1.0 if inv else 1.0
        phys[:, ch, :] = (res * raw[:, ch, :] + zero) * sign * gain + off
    return paired, phys, nib


def parse_value(text, fmt):
    if fmt == 0:
        m = re.fullmatch(r"([+-]?\d+(?:\.\d+)?)([kMGTPEmunpfa]?)", text)
        if not m:
            raise ValueError("not an SI text: %r" % text)
        mult = SI[m.group(2)]
        return float(m.group(1)) * mult, 0.5e-5 * mult
    if fmt == 1:
        m = re.fullmatch(r"([+-]?\d\.\d{6})E([+-]\d+)", text)
        if not m:
            raise ValueError("not an exponent text: %r" % text)
        return float(m.group(1)) * 10.0 ** int(m.group(2)), 0.5e-6 * 10.0 ** int(m.group(2))
    if not re.fullmatch(r"[+-]\d+\.\d{8}", text):
        raise ValueError("not a fixed text: %r" % text)
    return float(text), 0.5e-8


def parse_time(text, notation):
    if notation == 3:
        return float(int(text)), 0.0
    if notation == 2:
        return float(text), 0.5e-9
    if notation == 0:
        date, clock = text.split(" ")
        d = datetime.datetime.strptime(date, "%m/%d/%y")
        h, mi, s = clock.split(":")
        t = d + datetime.timedelta(hours=int(h), minutes=int(mi))
        base = datetime.datetime(2024, 3, 15, 12, 34, 56)
        return (t - base).total_seconds() + float(s), 0.5e-9
    m = re.fullmatch(r"([ -])(\d+)d(\d+)h\s*(\d+)m\s*(\d+(?:\.\d+)?)s", text)
    if not m:
        raise ValueError("not a span text: %r" % text)
    v = int(m.group(2)) * 86400 + int(m.group(3)) * 3600 + int(m.group(4)) * 60 + float(m.group(5))
    return (-v if m.group(1) == "-" else v), 0.5e-9


TITLE_RE = {3: r".+\[.*\]:.*", 0: r".+ MAX\[.*\]:.*", 1: r".+ MIN\[.*\]:.*", 2: r".+ AVERAGE\[.*\]:.*"}
LOGIC_TITLE_RE = {3: r".+:.*", 0: r".+ MAX:.*", 1: r".+ MIN:.*", 2: r".+ MAX:.*"}
TIME_TITLES = ["Date", "Trigger Time", "Second", "Point"]


def check_file(path, paired, phys, nib, fails):
    name = os.path.basename(path)
    p = dict(re.findall(r"([a-z]+)(-?\d+)", name[len("copy_"):-len(".tsv")]))
    t, fmt, n, mean, choice = int(p["t"]), int(p["f"]), int(p["n"]), int(p["mean"]), int(p["c"])
    first, last, lnot = int(p["first"]), int(p["last"]), int(p["l"])
    with open(path, newline="", encoding="latin-1") as f:
        text = f.read()
    if not text.endswith("\r\n"):
        fails.append("%s: no final line break" % name)
    rows = list(csv.reader(text.split("\r\n")[:-1], delimiter="\t"))
    titles, body = rows[0], rows[1:]
    if titles[0] != TIME_TITLES[t]:
        fails.append("%s: time title %r" % (name, titles[0]))
    # Column plan: analog channels then logic bits; variants by the paired choice.
    variants = [3] if not paired else ([0, 1] if choice == 0 else [{1: 2, 2: 0, 3: 1}[choice]])
    plan = [("a", ch, v) for ch in range(ANALOG) for v in variants]
    plan += [("l", b, v) for b in range(LOGIC * 4) for v in variants]
    if len(titles) != 1 + len(plan):
        fails.append("%s: %d titles for %d columns" % (name, len(titles), 1 + len(plan)))
        return
    for (kind, _, v), title in zip(plan, titles[1:]):
        if not re.fullmatch((TITLE_RE if kind == "a" else LOGIC_TITLE_RE)[v], title):
            fails.append("%s: title %r for variant %d" % (name, title, v))
    step = n if n > 0 else 1
    samples = list(range(first, last + 1, step))
    if len(body) != len(samples):
        fails.append("%s: %d rows, expected %d" % (name, len(body), len(samples)))
        return
    for r, (s, row) in enumerate(zip(samples, body)):
        if len(row) != len(titles):
            fails.append("%s row %d: %d cells for %d titles" % (name, r, len(row), len(titles)))
            continue
        tv, ttol = parse_time(row[0], t)
        want = (s - TRIGGER) * (1 if t == 3 else DT)
        if abs(tv - want) > ttol + 1e-12:
            fails.append("%s row %d: time %r, expected %r" % (name, r, row[0], want))
        for (kind, idx, v), cell in zip(plan, row[1:]):
            if kind == "a":
                group = slice(s, min(s + n, last + 1)) if (mean and n > 0) else slice(s, s + 1)
                w = phys[group, idx, :]
                per_sample = w[:, 0] if v in (0, 3) else (w[:, 1] if v == 1 else w.mean(axis=1))
                expected = float(np.mean(per_sample))
                try:
                    got, tol = parse_value(cell, fmt)
                except ValueError as e:
                    fails.append("%s row %d: %s" % (name, r, e))
                    continue
                if abs(got - expected) > tol * (1 + 1e-9) + 1e-12 * abs(expected):
                    fails.append("%s row %d: %r, expected %r" % (name, r, cell, expected))
            else:
                ch, bit = idx // 4, idx % 4
                word = 1 if (paired and v == 1) else 0
                level = (int(nib[s, ch, word]) >> (3 - bit)) & 1
                if cell != LOGIC_TEXT[lnot][level]:
                    fails.append("%s row %d: logic %r, expected %r" % (name, r, cell, LOGIC_TEXT[lnot][level]))


def check(folder):
    paired, phys, nib = load(folder)
    fails = []
    files = sorted(glob.glob(os.path.join(folder, "copy_*.tsv")))
    for path in files:
        check_file(path, paired, phys, nib, fails)
    for f in fails[:40]:
        print(f)
    print("checked %d files, %d failures" % (len(files), len(fails)))
    return 1 if fails or not files else 0


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], int(sys.argv[3]))
    else:
        sys.exit(check(sys.argv[2]))
