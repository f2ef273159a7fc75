#!/usr/bin/python3
"""Independent check of the calculation and search workers.

Makes the signals with numpy, has the probe program wrap them in waveform files and run
the calculation and the searches, and compares every answer with values computed here
from the arrays themselves. Usage: calc_check.py PROBE WORKDIR. Exit 0 when all agree.
"""
import json
import math
import os
import struct
import subprocess
import sys

import numpy as np
from numpy.lib.stride_tricks import sliding_window_view

PROBE, WORK = sys.argv[1], sys.argv[2]
os.makedirs(WORK, exist_ok=True)
RNG = np.random.default_rng(20240315)
FAILS = []
CHECKS = [0]


def check(cond, what):
    CHECKS[0] += 1
    if not cond:
        FAILS.append(what)


def close(a, b, rel, what):
    if a is None or b is None:
        check(a is None and b is None, f"{what}: {a} != {b}")
        return
    check(abs(a - b) <= rel * max(abs(a), abs(b), 1e-300) or a == b, f"{what}: {a!r} != {b!r}")


def equal(a, b, what):
    check(a == b, f"{what}: {a!r} != {b!r}")


class Waves:
    """Signals written for the probe: int16 side 0 (and side 1) and logic nibbles."""

    def __init__(self):
        self.waves = {}

    def add(self, name, a0, a1=None, nib=None):
        a0 = np.asarray(a0, dtype=np.int16)
        n = len(a0)
        if nib is None:
            nib = np.zeros(n, dtype=np.uint8)
        a0.astype(">i2").tofile(os.path.join(WORK, name + ".a0"))
        if a1 is not None:
            a1 = np.asarray(a1, dtype=np.int16)
            a1.astype(">i2").tofile(os.path.join(WORK, name + ".a1"))
        np.asarray(nib, dtype=np.uint8).tofile(os.path.join(WORK, name + ".l"))
        self.waves[name] = (a0, a1, np.asarray(nib, dtype=np.uint8))

    def lines(self):
        out = []
        for name, (a0, a1, _) in self.waves.items():
            out.append(f"wave {name} {'env' if a1 is not None else 'single'} {len(a0)} {WORK}")
        return out


def run_probe(lines):
    path = os.path.join(WORK, "commands.txt")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    out = subprocess.run([PROBE, path], capture_output=True, text=True, check=True).stdout
    return [json.loads(l) for l in out.splitlines() if l.strip()]


# ----------------------------------------------------------------------------- signals
W = Waves()
N = 20000
t = np.arange(N)
W.add("sine", np.round(1200 * np.sin(2 * np.pi * t / 777) + RNG.normal(0, 40, N) + 300))
W.add("offset", np.round(30000 + RNG.normal(0, 3, N)))  # large offset, small spread
P, D = 200, 60
square = np.where((t % P) < D, 1500, -1500)
W.add("square", square)
R = 100


def trapezoid(n, r, low, high, flat):
    seg = np.concatenate([np.full(flat, low), np.linspace(low, high, r + 1)[1:], np.full(flat, high),
                          np.linspace(high, low, r + 1)[1:]])
    return np.resize(seg, n)


W.add("trap", np.round(trapezoid(N, R, -1500, 1500, 300)))
W.add("ramp", (t % 3000) - 1500)
W.add("const", np.where(t < N // 2, 700, -700))
W.add("busy", RNG.integers(-2000, 2000, N))
# paired: the first value above the second
mid = np.round(1000 * np.sin(2 * np.pi * t / 501))
W.add("pair", mid + RNG.integers(0, 300, N), mid - RNG.integers(0, 300, N))
# logic: bit patterns with known runs
W.add("logic", np.zeros(N), nib=((t // 37) % 2) | (((t // 11) % 3 == 0) << 1) | (RNG.integers(0, 2, N) << 2))
# plateaus for the peak rules
plat = np.array([0, 1, 3, 3, 3, 2, 5, 5, 7, 7, 6, 6, 9, 4, 4, 8, 8, 8, 8, 1, 2, 2, 3, 0, 0] * 40)
W.add("plat", plat)
W.add("small", np.round(500 * np.sin(np.arange(300) / 7.0) + RNG.normal(0, 60, 300)))

scale = run_probe(W.lines() + [f"scale {n}" for n in W.waves])
S = {n: s for n, s in zip(W.waves, scale)}
MUL, ADD, DT = S["sine"]["mul"], S["sine"]["add"], S["sine"]["interval"]
check(S["pair"]["paired"] and not S["sine"]["paired"], "pair file is paired")


def phys(raw):
    return MUL * raw.astype(np.float64) + ADD


def bit(name, b):
    """Logic bit b of logic channel 0: the nibble holds bit 0 in its highest place."""
    return ((W.waves[name][2] >> (3 - b)) & 1).astype(np.int64)


# ----------------------------------------------------------------------------- calculation
def state_machine(v, level, minrun):
    """The level state machine of the basic pass, literally."""
    cand = conf = 1 if v[0] >= level else 0
    run = high = low = rises = falls = 0
    for i, x in enumerate(v):
        if x == level:
            run += 1
        else:
            s = 1 if x > level else 0
            if s == cand:
                run += 1
            else:
                cand, run = s, 0
        if run >= minrun:
            if cand != conf:
                if cand == 1:
                    rises += 1
                    high += run
                    low -= run
                else:
                    falls += 1
                    high -= run
                    low += run
            conf, run = cand, 0
        if i:
            if conf:
                high += 1
            else:
                low += 1
    return rises, falls, high, low


def logic_state_machine(b, minrun):
    conf = prev = b[0]
    run = high = low = rises = falls = 0
    for i, x in enumerate(b):
        run = run + 1 if x == prev else 0
        prev = x
        if run >= minrun:
            if x != conf:
                if x == 1:
                    rises += 1
                    high += run
                    low -= run
                else:
                    falls += 1
                    high -= run
                    low += run
            conf, run = x, 0
        if i:
            if conf:
                high += 1
            else:
                low += 1
    return rises, falls, high, low


def run_search(v, frm, to, mode, level, minrun):
    count = 0
    for p in range(max(frm, 0), to):
        q = v[p] > level if mode == 0 else v[p] < level
        if q:
            count += 1
            if count > minrun:
                return p - minrun
        else:
            count = 0
    return None


def level_times(v, level, minrun, slope):
    mode, other = (1, 0) if slope else (0, 1)
    last = len(v) - 1
    e0 = run_search(v, 0, last, other, level, minrun)
    e1 = None if e0 is None else run_search(v, e0 + 1, last, mode, level, minrun)
    e2 = None if e1 is None else run_search(v, e1 + 1, last, other, level, minrun)
    e3 = None if e2 is None else run_search(v, e2 + 1, last, mode, level, minrun)
    return (e1, None if e2 is None else e2 - e1, None if e3 is None else e3 - e1)


calc_cases = [
    # name, level (raw), minrun, slope
    ("sine", 300, 0, 0), ("sine", 300, 25, 0), ("sine", -200, 5, 1),
    ("offset", 30000, 3, 0),
    ("square", 0, 0, 0), ("square", 0, 7, 0), ("square", 0, 0, 1),
    ("trap", 0, 0, 0), ("ramp", 10, 0, 0), ("const", 700, 0, 0), ("const", 0, 4, 1),
    ("busy", 17, 0, 0), ("busy", 17, 3, 0), ("pair", 0, 2, 0), ("pair", 0, 2, 1),
]
lines = W.lines()
for name, lvl, mr, sl in calc_cases:
    lines.append(f"calc {name} 0 0 0 {N - 1} {MUL * lvl + ADD!r} {mr} {sl} 10")
for b in range(3):
    for mr, sl in ((0, 0), (5, 0), (3, 1)):
        lines.append(f"calc logic 1 {b} 0 {N - 1} 0 {mr} {sl} 10")
for pct in (10, 20, 30):
    lines.append(f"calc trap 0 0 0 {N - 1} 0 0 0 {pct}")
lines.append("calc sine 0 0 500 500 0 0 0 10")  # one sample
lines.append(f"calc sine 0 0 {N - 1} 0 0 0 0 10")  # swapped range
res = run_probe(lines)
k = 0
for name, lvl, mr, sl in calc_cases:
    r = res[k]
    k += 1
    a0, a1, _ = W.waves[name]
    v0 = phys(a0)
    v1 = phys(a1) if a1 is not None else v0
    v = (v0 + v1) / 2.0 if a1 is not None else v0
    tag = f"calc {name} lvl {lvl} run {mr} slope {sl}"
    close(r["average"], float(np.mean(v)), 1e-9, tag + " average")
    close(r["rms"], float(np.sqrt(np.mean(v ** 2))), 1e-9, tag + " rms")
    close(r["max"], float(v0.max()), 0, tag + " max")
    equal(r["maxpos"], int(np.argmax(v0)), tag + " maxpos")
    close(r["min"], float(v1.min()), 0, tag + " min")
    equal(r["minpos"], int(np.argmin(v1)), tag + " minpos")
    close(r["pp"], float(v0.max() - v1.min()), 1e-12, tag + " pp")
    close(r["std"], float(np.std(v, ddof=0)), 1e-9, tag + " std")
    close(r["area"], DT * math.fsum(np.abs(v)), 1e-9, tag + " area")
    close(r["area_integral"], DT * math.fsum(v), 1e-9, tag + " area integral")
    close(r["area_plus"], DT * math.fsum(v[v > 0]), 1e-9, tag + " area+")
    close(r["area_minus"], DT * math.fsum(v[v <= 0]), 1e-9, tag + " area-")
    close(r["integral"], DT * math.fsum(v), 1e-9, tag + " integral")
    close(r["sum"], math.fsum(v), 1e-9, tag + " sum")
    level = MUL * lvl + ADD
    rises, falls, high, low = state_machine(v, level, mr)
    equal((r["on_count"], r["off_count"], r["on_time"], r["off_time"]), (rises, falls, high, low), tag + " on/off")
    equal(r["on_time"] + r["off_time"], N - 1, tag + " on+off time")
    if mr == 0 and not np.any(v == level):
        above = (v > level).astype(int)
        d = np.diff(above)
        equal((r["on_count"], r["off_count"]), (int(np.sum(d == 1)), int(np.sum(d == -1))), tag + " diff counts")
        equal(r["on_time"], int(np.sum(above[1:])), tag + " diff on time")
    lv = v1 if (a1 is not None and sl == 1) else v0
    lt, pw, per = level_times(lv, level, mr, sl)
    equal((r["level_time"], r["pulse_width"], r["period"]), (lt, pw, per), tag + " level times")
    if per:
        close(r["duty"], pw / per * 100.0, 1e-12, tag + " duty")
        close(r["frequency"], 1.0 / (DT * per), 1e-12, tag + " frequency")
    if name == "square":
        if sl == 0:
            equal((r["level_time"], r["pulse_width"], r["period"]), (P, D, P), tag + " square exact")
        else:
            equal((r["level_time"], r["pulse_width"], r["period"]), (D, P - D, P), tag + " square exact down")
for b in range(3):
    for mr, sl in ((0, 0), (5, 0), (3, 1)):
        r = res[k]
        k += 1
        bits = bit("logic", b)
        tag = f"logic bit {b} run {mr}"
        equal((r["on_count"], r["off_count"], r["on_time"], r["off_time"]), logic_state_machine(bits, mr),
              tag + " on/off")
        equal(r["average"], None, tag + " no average")
        lt, pw, per = level_times(bits.astype(float), 0.5, mr, sl)
        equal((r["level_time"], r["pulse_width"], r["period"]), (lt, pw, per), tag + " level times")
for pct in (10, 20, 30):
    r = res[k]
    k += 1
    expect = (1 - 2 * pct / 100) * R
    check(r["rise"] is not None and abs(r["rise"] - expect) <= 1, f"rise {pct}%: {r['rise']} vs {expect}")
    check(r["fall"] is not None and abs(r["fall"] - expect) <= 1, f"fall {pct}%: {r['fall']} vs {expect}")
r = res[k]
k += 1
v = phys(W.waves["sine"][0])
close(r["average"], float(v[500]), 0, "one sample average")
equal((r["on_time"], r["off_time"], r["level_time"]), (0, 0, None), "one sample counts")
r = res[k]
k += 1
close(r["average"], float(np.mean(v)), 1e-9, "swapped range average")

# ----------------------------------------------------------------------------- searches
def run_starts(v):
    """Starts of runs of equal values and the run that follows each."""
    starts = np.flatnonzero(np.concatenate([[True], v[1:] != v[:-1]]))
    return starts


def peaks_numpy(v, start, end, valley=False):
    """Strict local extrema with the plateau rule: a plateau entered rising is a peak
    when the next different value is lower or the range ends."""
    s = v[start:end + 1].astype(np.float64)
    if valley:
        s = -s
    st = run_starts(s)
    nxt = np.append(st[1:], len(s))
    out = []
    for a, b in zip(st, nxt):
        if a == 0 or a >= len(s) - 1:
            continue
        if s[a] > s[a - 1] and (b >= len(s) or s[b] < s[a]):
            out.append(start + a)
    return out


def filt(v, start, end, w, i):
    h = w // 2
    lo, hi = max(start, i - h), min(end, i + h)
    seg = v[lo:hi + 1].astype(np.int64)
    return math.trunc(int(seg.sum()) / len(seg))


def peak_literal(v, start, end, w, i, valley):
    def g(j):
        x = filt(v, start, end, w, j) if w else int(v[j])
        return -x if valley else x

    if not g(i) > g(i - 1):
        return False
    for j in range(i + 1, end + 1):
        if g(j) > g(i):
            return False
        if g(j) < g(i):
            break
    if w == 0:
        return True
    h = w // 2
    return all(g(j) <= g(i) for j in range(max(start, i - h), min(end, i + h) + 1))


def next_peak(v, start, end, w, method):
    for i in range(start + 1, end):
        if method in (2, 5) and peak_literal(v, start, end, w, i, False):
            return i
        if method in (3, 5) and peak_literal(v, start, end, w, i, True):
            return i
    return None


lines = W.lines()
expect = []
for name in ("sine", "busy", "pair", "plat", "square", "const"):
    a0, a1, _ = W.waves[name]
    a1 = a0 if a1 is None else a1
    n = len(a0)
    for (s, e) in ((0, n - 1), (n // 3, n // 2), (100, 100), (100, 101)):
        lines.append(f"search {name} 0 0 {s} {e} 0 -1")
        expect.append(("max", name, s, e, s + int(np.argmax(a0[s:e + 1].astype(">i2")))))
        lines.append(f"search {name} 1 0 {s} {e} 0 -1")
        expect.append(("min", name, s, e, s + int(np.argmin(a1[s:e + 1].astype(">i2")))))
for name in ("sine", "busy", "plat", "square", "small"):
    a0 = W.waves[name][0]
    n = len(a0)
    for s in (0, 7, n // 2):
        for m in (2, 3, 5):
            lines.append(f"search {name} {m} 0 {s} {n - 1} 0 -1")
            pk = peaks_numpy(a0, s, n - 1, False)
            vl = peaks_numpy(a0, s, n - 1, True)
            cand = (pk if m in (2, 5) else []) + (vl if m in (3, 5) else [])
            expect.append((f"peak{m}", name, s, n - 1, min(cand) if cand else None))
small_cases = []
for name in ("small", "plat"):
    a0 = W.waves[name][0][:300]
    for w in (3, 10, 25):
        for m in (2, 3, 5):
            for s in (0, 40):
                lines.append(f"search {name} {m} 0 {s} 299 {w} -1")
                expect.append((f"wpeak{m} w{w}", name, s, 299, next_peak(a0, s, 299, w, m)))
# backward: the last hit before a mark, by repeated forward scans
for name, w in (("small", 0), ("small", 10), ("plat", 0), ("plat", 4)):
    a0 = W.waves[name][0][:300]
    for m in (2, 3, 5):
        for mark in (150, 299, 3):
            lines.append(f"search {name} {m} 0 0 299 {w} {mark}")
            best, s = None, 0
            while True:
                h = next_peak(a0, s, 299, w, m)
                if h is None or h >= mark:
                    break
                best, s = h, h
            expect.append((f"back{m} w{w} mark {mark}", name, 0, 299, best))
res = run_probe(lines)
for r, (kind, name, s, e, want) in zip(res, expect):
    tag = f"search {kind} {name} [{s},{e}]"
    if want is None:
        equal(r["found"], False, tag + " not found")
    else:
        equal((r["found"], r["pos"]), (True, want), tag)

# ----------------------------------------------------------------------------- conditions
def cond_pass(name, c):
    a0, a1, _ = W.waves[name]
    v0 = phys(a0)
    v1 = phys(a1) if a1 is not None else v0
    kind, ch, method, level, upper, lower, flt, pattern = c
    if kind == 1:
        b = bit(name, ch)
        return b == 1 if pattern == 1 else b == 0
    return {0: v0 > level, 1: v1 < level, 2: (v0 > lower) & (v1 < upper), 3: (v0 < lower) | (v1 > upper)}[method]


def holds_numpy(p, d):
    """holds[i] = every sample from i to min(i + d, n - 1) passes."""
    padded = np.concatenate([p, np.ones(d, dtype=bool)])
    return sliding_window_view(padded, d + 1).all(-1)


def or_hit(name, conds, start, end):
    best = None
    for c in conds:
        h = holds_numpy(cond_pass(name, c), c[6])
        f = np.flatnonzero(~h[start:end + 1])
        if len(f) == 0:
            continue
        first_false = start + f[0]
        t = np.flatnonzero(h[first_false + 1:end + 1])
        if len(t):
            hit = first_false + 1 + t[0]
            best = hit if best is None else min(best, hit)
    return best


def and_hit(name, conds, start, end):
    ps = [cond_pass(name, c) for c in conds]
    n = len(ps[0]) if ps else 0
    armed = [False] * len(conds)
    held = [False] * len(conds)
    for i in range(start, end + 1):
        ok = True
        for k, c in enumerate(conds):
            d = 0 if held[k] else c[6]
            h = bool(ps[k][i:min(i + d, n - 1) + 1].all())
            failed = not h
            if not armed[k]:
                if not h:
                    armed[k] = True
                failed = True
            held[k] = h
            if failed:
                ok = False
        if ok:
            return i
    return None


lines = W.lines()
expect = []


def cond_cmd(name, andf, start, end, back, conds):
    lines.append(f"cond {name} {andf} {start} {end} {back} {len(conds)}")
    for c in conds:
        lines.append(" ".join(repr(x) for x in c))


def P(raw):
    return MUL * raw + ADD


for name in ("sine", "busy", "square", "const", "pair"):
    n = len(W.waves[name][0])
    for conds in ([(0, 0, 0, P(300), 0.0, 0.0, 0, 1)], [(0, 0, 0, P(300), 0.0, 0.0, 40, 1)],
                  [(0, 0, 1, P(-500), 0.0, 0.0, 3, 1)], [(0, 0, 2, 0.0, P(900), P(100), 5, 1)],
                  [(0, 0, 3, 0.0, P(1400), P(-1400), 0, 1)]):
        for start in (0, 1234):
            cond_cmd(name, 0, start, n - 1, -1, conds)
            expect.append((f"or {name} {conds}", or_hit(name, conds, start, n - 1)))
# AND on random busy signals, with logic bits
lines_and = []
for k in range(200):
    n = 200
    name = f"rb{k}"
    a = RNG.integers(-1000, 1000, n)
    a = np.where(RNG.random(n) < 0.5, a, np.roll(a, 1))
    nib = RNG.integers(0, 16, n)
    W.add(name, a, nib=nib)
    lines.append(f"wave {name} single {n} {WORK}")
    bits = RNG.permutation(4)  # one record per logic bit: no bit twice
    conds = [(0, 0, int(RNG.integers(0, 4)), P(int(RNG.integers(-300, 300))), P(600), P(-600), int(RNG.integers(0, 4)), 1),
             (1, int(bits[0]), 0, 0.0, 0.0, 0.0, int(RNG.integers(0, 3)), int(RNG.integers(0, 2)))]
    if k % 3 == 0:
        conds.append((1, int(bits[1]), 0, 0.0, 0.0, 0.0, 0, int(RNG.integers(0, 2))))
    start = int(RNG.integers(0, 50))
    cond_cmd(name, 1, start, n - 1, -1, conds)
    expect.append((f"and {name} {conds} from {start}", and_hit(name, conds, start, n - 1)))
    cond_cmd(name, 0, start, n - 1, -1, conds)
    expect.append((f"or {name} {conds} from {start}", or_hit(name, conds, start, n - 1)))
    # backward from a mark: repeated forward scans
    mark = int(RNG.integers(20, n))
    for andf, fn in ((0, or_hit), (1, and_hit)):
        cond_cmd(name, andf, 0, n - 1, mark, conds)
        best, s = None, 0
        while True:
            h = fn(name, conds, s, n - 1)
            if h is None or h >= mark or (best is not None and h <= best):
                break
            best, s = h, h
        expect.append((f"back {'and' if andf else 'or'} {name} mark {mark}", best))
res = run_probe(lines)
for r, (tag, want) in zip(res, expect):
    if want is None:
        equal(r["found"], False, tag + " not found")
    else:
        equal((r["found"], r["pos"]), (True, int(want)), tag)

# ----------------------------------------------------------------------------- settings files
def chan_block(records):
    return b"".join(struct.pack("<I4xdIIdI4x", *r) for r in records)


def logic_block(records):
    return b"".join(struct.pack("<IIII", *r) for r in records)


def default_record():
    items = [1] * 25
    analog = [[i, 0.0, 0, 0, 10.0, 1] for i in range(288)]
    pulse = [[i, 0.0, 0, 0, 10.0, 1] for i in range(16)]
    logic = [[i, 0, 0, 1] for i in range(512)]
    return items, analog, pulse, logic


SIZES = {0: (32, 32, False), 1: (272, 64, False), 2: (272, 64, True)}
lines = []
expect = []
for version, (na, nl, with_pulse) in SIZES.items():
    items = [int(x) for x in RNG.integers(0, 2, 19)]
    analog = [[int(RNG.integers(0, 500)), float(RNG.normal()), int(RNG.integers(0, 2)), int(RNG.integers(0, 900)),
               float(RNG.integers(5, 31)), int(RNG.integers(0, 2))] for _ in range(na)]
    logic = [[int(RNG.integers(0, 512)), int(RNG.integers(0, 2)), int(RNG.integers(0, 99)), int(RNG.integers(0, 2))]
             for _ in range(nl)]
    pulse = [[i, float(RNG.normal()), 1, 7, 20.0, 0] for i in range(16)]
    data = b"LMCALCSET" + struct.pack("<I", version) + struct.pack("<19I", *items)
    data += chan_block(analog) + logic_block(logic) + (chan_block(pulse) if with_pulse else b"")
    path = os.path.join(WORK, f"settings-v{version}")
    with open(path, "wb") as f:
        f.write(data)
    lines.append(f"loadset - {path}")
    ei, ea, ep, el = default_record()
    ei[:19] = items
    ea[:na] = analog
    el[:nl] = logic
    if with_pulse:
        ep = pulse
    expect.append((f"version {version}", True, ei, ea, ep, el))
    # the same file cut short, with a wrong magic, or as version 4: nothing changes
    for label, bad in (("short", data[:-1]), ("magic", b"LMCALCSEX" + data[9:]),
                       ("v4", data[:9] + struct.pack("<I", 4) + data[13:])):
        bp = path + "-" + label
        with open(bp, "wb") as f:
            f.write(bad)
        lines.append(f"loadset - {bp}")
        expect.append((f"version {version} {label}", False) + default_record())
res = run_probe(lines)
for r, (tag, ok, items, analog, pulse, logic) in zip(res, expect):
    equal(r["ok"], ok, tag + " ok")
    equal(r["items"], items, tag + " items")
    equal(r["analog"], analog, tag + " analog")
    equal(r["pulse"], pulse, tag + " pulse")
    equal(r["logic"], logic, tag + " logic")

print(f"{CHECKS[0] - len(FAILS)} passed, {len(FAILS)} failed")
for f in FAILS[:40]:
    print("FAIL:", f)
sys.exit(1 if FAILS else 0)
