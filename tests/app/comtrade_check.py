#!/usr/bin/env python3
"""Opens a COMTRADE record as a reader of IEEE C37.111-1999 does, written from the standard's
text and nothing of the program: given the configuration file, it finds the data file by the
same name with the extension "dat" (in the configuration file's case, then the other), reads
every configuration line in the order the standard gives, and reads every data row against
it. Any departure is an error (exit code 1, the reason on stderr).

    comtrade_check.py CFG

Prints, on success:
    station STATION
    channels TOTAL ANALOG DIGITAL
    rates NRATES LAST_ENDSAMP
    rows N
    first ANALOG VALUES OF ROW 1 IN ENGINEERING UNITS (a * x + b)
"""

import datetime
import os
import sys


class Bad(Exception):
    pass


def fields(line, count, what):
    f = [x.strip() for x in line.split(",")]
    if len(f) != count:
        raise Bad("%s: %d fields, expected %d: %r" % (what, len(f), count, line))
    return f


def number(text, what, kind=float):
    try:
        return kind(text)
    except ValueError:
        raise Bad("%s: not a number: %r" % (what, text))


def stamp(line, what):
    date, time = fields(line, 2, what)
    try:
        datetime.datetime.strptime(date, "%d/%m/%Y")
        hms, _, frac = time.partition(".")
        datetime.datetime.strptime(hms, "%H:%M:%S")
    except ValueError:
        raise Bad("%s: not dd/mm/yyyy,hh:mm:ss.ssssss: %r" % (what, line))
    if not frac.isdigit():
        raise Bad("%s: no fraction of the second: %r" % (what, line))


def data_path(cfg):
    stem, ext = os.path.splitext(cfg)
    for candidate in (".DAT", ".dat") if ext.isupper() else (".dat", ".DAT"):
        if os.path.isfile(stem + candidate):
            return stem + candidate
    raise Bad("no data file beside %s" % cfg)


def lines_of(path):
    raw = open(path, "rb").read()
    text = raw.decode("latin-1")
    lines = text.replace("\r\n", "\n").split("\n")
    while lines and lines[-1] in ("", "\x1a"):  # the end: a newline, the old end-of-file mark
        lines.pop()
    return lines


def check(cfg):
    c = lines_of(cfg)
    at = 0

    def take(what):
        nonlocal at
        if at >= len(c):
            raise Bad("the configuration ends before %s" % what)
        at += 1
        return c[at - 1]

    station = fields(take("the station line"), 3, "station line")
    if station[2] != "1999":
        raise Bad("revision year %r, expected 1999" % station[2])
    tt, na, nd = fields(take("the channel counts"), 3, "channel counts")
    if not (na.endswith("A") and nd.endswith("D")):
        raise Bad("channel counts %r %r" % (na, nd))
    total = number(tt, "total channels", int)
    na, nd = number(na[:-1], "analog channels", int), number(nd[:-1], "digital channels", int)
    if total != na + nd:
        raise Bad("total %d is not %d + %d" % (total, na, nd))
    scale, ranges = [], []
    for k in range(na):
        f = fields(take("analog channel %d" % (k + 1)), 13, "analog channel %d" % (k + 1))
        if number(f[0], "An", int) != k + 1:
            raise Bad("analog channel %d numbered %r" % (k + 1, f[0]))
        a, b = number(f[5], "a"), number(f[6], "b")
        number(f[7], "skew")
        lo, hi = number(f[8], "min", int), number(f[9], "max", int)
        if lo > hi:
            raise Bad("analog channel %d: min %d above max %d" % (k + 1, lo, hi))
        number(f[10], "primary")
        number(f[11], "secondary")
        if f[12] not in ("P", "p", "S", "s"):
            raise Bad("analog channel %d: PS %r" % (k + 1, f[12]))
        scale.append((a, b))
        ranges.append((lo, hi))
    for k in range(nd):
        f = fields(take("digital channel %d" % (k + 1)), 5, "digital channel %d" % (k + 1))
        if number(f[0], "Dn", int) != k + 1:
            raise Bad("digital channel %d numbered %r" % (k + 1, f[0]))
        if f[4] not in ("0", "1"):
            raise Bad("digital channel %d: normal state %r" % (k + 1, f[4]))
    number(take("the line frequency"), "line frequency")
    nrates = number(take("the rate count"), "nrates", int)
    endsamp = 0
    for k in range(max(1, nrates)):
        samp, end = fields(take("rate %d" % (k + 1)), 2, "rate %d" % (k + 1))
        number(samp, "samp")
        endsamp = number(end, "endsamp", int)
    stamp(take("the first data point's time"), "start time")
    stamp(take("the trigger time"), "trigger time")
    ft = take("the file type").strip().upper()
    if ft != "ASCII":
        raise Bad("file type %r: this reader reads ASCII" % ft)
    number(take("the time multiplier"), "timemult")

    d = lines_of(data_path(cfg))
    if len(d) != endsamp:
        raise Bad("%d data rows, the configuration says %d" % (len(d), endsamp))
    first = None
    last_n, last_t = 0, None
    for r, line in enumerate(d):
        f = fields(line, 2 + na + nd, "data row %d" % (r + 1))
        n = number(f[0], "sample number", int)
        if n <= last_n:
            raise Bad("data row %d: sample number %d after %d" % (r + 1, n, last_n))
        last_n = n
        if f[1]:
            t = number(f[1], "timestamp", int)
            if last_t is not None and t < last_t:
                raise Bad("data row %d: time %d before %d" % (r + 1, t, last_t))
            last_t = t
        values = []
        for k in range(na):
            x = number(f[2 + k], "analog value", int)
            lo, hi = ranges[k]
            if x != 99999 and not lo <= x <= hi:
                raise Bad("data row %d: analog %d value %d outside %d..%d" % (r + 1, k + 1, x, lo, hi))
            values.append(scale[k][0] * x + scale[k][1])
        for k in range(nd):
            if f[2 + na + k] not in ("0", "1"):
                raise Bad("data row %d: digital %d value %r" % (r + 1, k + 1, f[2 + na + k]))
        if first is None:
            first = values
    print("station " + station[0])
    print("channels %d %d %d" % (total, na, nd))
    print("rates %d %d" % (nrates, endsamp))
    print("rows %d" % len(d))
    print("first " + " ".join("%.9g" % v for v in (first or [])))


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        check(sys.argv[1])
    except (Bad, OSError) as e:
        print("not a COMTRADE record: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
