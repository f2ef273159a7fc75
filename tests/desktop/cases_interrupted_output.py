"""The session's end while an output is written: SIGTERM and SIGHUP, each over an earlier file
of each output's name and with no file of that name. The end of the run is no Cancel: the
program ends with 0 and writes its settings, and no temporary is left. An output the signal
broke off leaves the earlier file byte for byte (or no file of its name); one that was whole
before the program took the signal is whole, every row and record of it, beside the earlier
files it does not replace; nothing in between is ever left.

The outputs whose writing shows its box (a conversion's rows, a batch, a print to PDF,
metafile pages) get the signal while the box shows: the program is stopped as the box is seen,
given the signal and let go on, so that its next step of the work takes the signal. A
conversion is done in a second or two, so on a loaded machine it may end between the box's
showing and the stop, or before its box could be seen at all: the signal then ends a program
whose output is whole. The two-timebase copy is written in one go without taking input, and
the binary extract of the section's samples is done before its box can be seen: they get the
signal as the work is started, and the program takes it before the work begins, at a step of
the extract (which is then dropped) or once the output is whole. Metafile pages are written
one file a page, each under a name of its own: a page broken off is not written, the pages
before it are whole.

Each run says which way it went. A case none of whose four runs the signal broke off runs
again, up to four more times, and fails when none is broken off: the interruption would go
untested.

KML has no case: the conversion dialog offers GPS recordings the text types and NMEA only.
"""

import os
import re
import signal
import struct
import subprocess

import desktop
from desktop import Program, expect, expect_clean_exit, folder_state, title_of

EARLIER = b"an earlier output of this name\r\n"
# The hidden temporary of an output: ".name.XXXXXX.part" beside it.
TEMPORARY = re.compile(r"^\..+\.[A-Za-z0-9]{6}\.part$")
# The demo recording's samples (tests/fixtures/DemoFolder).
DEMO_SAMPLES = 1000000
# The chunked recording's samples and analog channels (tests/demo: "--chunked").
CHUNKED_SAMPLES, CHUNKED_CHANNELS = 4000000, 4
# The GPS recording's fixes (tests/demo: "--gps", a million samples, a new fix every second
# one); NMEA gives each fix a GGA, an RMC and a VTG sentence.
GPS_FIXES, SENTENCES_A_FIX = 500000, 3


def recordings(s, demo_writer, needed):
    """The demo folder with the recording an output needs beside it ("demo": none), and a
    folder for the outputs."""
    extra = {"two": os.path.join(s.files, "TWO.MEM"), "gps": os.path.join(s.files, "GPS.MEM"),
             "chunked": os.path.join(s.files, "LONG.MEM")}
    args = [demo_writer, s.files]
    if needed == "two":
        args.append(extra["two"])
    elif needed in ("gps", "chunked"):
        args += ["--" + needed, extra[needed]]
    main = subprocess.run(args, capture_output=True, text=True, check=True,
                          timeout=desktop.WAIT).stdout.strip()
    out = os.path.join(s.files, "out")
    os.makedirs(out)
    return dict(extra, demo=main, out=out)


def answer_until_box(p, title, since, out, before):
    """Yes to each question about an existing file until the work's box shows (the program
    reports it from the record since on): the box. None when the work ended without it: the
    output folder, as it was before (before), holds new files and no temporary. Waited for
    while the folder changes, as the work writes."""
    def probe():
        p.reports.poll()
        box = next((w for w in p.reports.windows.values() if w["seq"] >= since
                    and w["kind"] == "work" and w["title"] == title), None)
        if box:
            return box
        state = folder_state(out)
        if state != before and not any(TEMPORARY.match(n) for n, _ in state):
            return "ended"
        t = p.taker()
        if (t is not None and t["seq"] >= since and t["kind"] == "message"
                and "yes" in t.get("buttons", ()) and desktop.REPLACE in t["text"]):
            p.answer(t, ["alt+y"], "yes")
        return None
    box = p.reported("the '%s' box" % title, probe, since, progress=lambda: folder_state(out))
    return None if box == "ended" else box


def le32(data, at):
    return struct.unpack_from("<I", data, at)[0]


# ---- whole outputs, judged from their bytes -------------------------------------------------

def line_at(data, at):
    """The line that starts at byte at (without its end)."""
    return data[at:data.index(b"\r\n", at)]


def last_line(data):
    """The last line of data that ends with a line end (without its end)."""
    return data[data.rfind(b"\r\n", 0, len(data) - 2) + 2:-2]


def whole_csv(path, files):
    """A conversion of the demo recording to CSV: after its column line ("Time[s]", ...) a row
    for each of the recording's samples, each with a field for each column and ended, the
    times one sample interval apart from 0 on (the first two rows give the interval)."""
    data = open(path, "rb").read()
    at = data.find(b'\r\n"Time') + 2
    if at < 2 or not data.endswith(b"\r\n"):
        return False
    columns = line_at(data, at)
    first = line_at(data, at + len(columns) + 2)
    rows = [first, line_at(data, at + len(columns) + len(first) + 4), last_line(data)]
    if (data.count(b"\r\n", at) - 1 != DEMO_SAMPLES
            or any(r.count(b",") != columns.count(b",") for r in rows)):
        return False
    t0, t1, last = (float(r.split(b",")[0]) for r in rows)
    return t0 == 0 and abs(last - (DEMO_SAMPLES - 1) * t1) < t1 / 2


def whole_comtrade(path, files):
    """A COMTRADE pair of the chunked recording, both files new and agreeing: its
    configuration names the recording's analog channels and no digital one, ASCII data and
    the recording's samples as its last sample number; its data file holds one line for each
    sample, numbered from 1 to that one, each with the sample number, a time stamp and a
    value for each channel, and then at most an end mark (Ctrl+Z)."""
    folder = os.path.dirname(path)
    cfg = open(os.path.join(folder, "long.cfg"), "rb").read().split(b"\r\n")
    total, analog, digital = cfg[1].split(b",")
    channels = int(total)
    if (int(analog.rstrip(b"A")), int(digital.rstrip(b"D"))) != (CHUNKED_CHANNELS, 0) \
            or channels != CHUNKED_CHANNELS:
        return False
    rates = 3 + channels  # after the line frequency: the number of rates, then each rate
    last_sample = int(cfg[rates + int(cfg[rates])].split(b",")[1])
    if last_sample != CHUNKED_SAMPLES or cfg[rates + int(cfg[rates]) + 3] != b"ASCII":
        return False
    data = open(os.path.join(folder, "long.dat"), "rb").read()
    if data.endswith(b"\x1a\r\n"):
        data = data[:-3]
    if not data.endswith(b"\r\n"):
        return False
    ends = [line_at(data, 0), last_line(data)]
    return (data.count(b"\r\n") == last_sample
            and [e.split(b",")[0] for e in ends] == [b"1", str(last_sample).encode()]
            and all(e.count(b",") == 1 + channels for e in ends))


def nmea_sentence_sound(line):
    """An NMEA sentence: $, its body, * and the XOR of the body's bytes in hex."""
    if not line.startswith(b"$") or b"*" not in line:
        return False
    body, check = line[1:].rsplit(b"*", 1)
    x = 0
    for b in body:
        x ^= b
    return check == b"%02X" % x


def whole_nmea(path, files):
    """NMEA of the GPS recording: the sentences of every fix, each on a line of its own and
    each line ended, the first and the last fix's sentences with their checksums."""
    data = open(path, "rb").read()
    sentences = GPS_FIXES * SENTENCES_A_FIX
    if (not data.startswith(b"$GP") or not data.endswith(b"\r\n")
            or data.count(b"\r\n") != sentences or data.count(b"\r\n$GP") != sentences - 1):
        return False
    head = data[:data.index(b"\r\n", 1000)].split(b"\r\n")[:SENTENCES_A_FIX]
    tail = data[data.rfind(b"\r\n", 0, len(data) - 1000):-2].split(b"\r\n")[-SENTENCES_A_FIX:]
    return all(nmea_sentence_sound(line) for line in head + tail)


def whole_pdf(path, files):
    """A PDF file ends with its end-of-file comment."""
    data = open(path, "rb").read()
    return data.startswith(b"%PDF-") and data.rstrip().endswith(b"%%EOF")


# ---- the outputs -----------------------------------------------------------------------------

class Converted:
    """A conversion chosen in the conversion dialog by its type (the one it opens with, seeded
    as the last chosen), of the whole recording (Ctrl+S) or the section between the cursors."""
    box = "Please wait..."
    keys = ["ctrl+s"]

    def __init__(self, source, fmt, names, whole, doc):
        self.source, self.fmt, self.names, self.is_whole, self.__doc__ = (source, fmt, names,
                                                                          whole, doc)
        self.needs = source

    def settings(self, files):
        return ("[Main]\nConfirmExit=0\n[Save]\nCsvSaveFormat=%d\nCsvSaveFolder=%s\n"
                "CsvExecute=0\n" % (self.fmt, files["out"]))

    def recent(self, files):
        return [files[self.source]]

    def start(self, p, files, earlier, before):
        """Starts the work; its box once it shows, or None when the work ended before."""
        mark = p.mark()
        p.give_name(self.keys, os.path.join(files["out"], self.names[0]))
        # COMTRADE asks about its data file after the dialog asked about the configuration.
        return answer_until_box(p, self.box, mark, files["out"], before)

    def whole(self, path, files):
        return self.is_whole(path, files)

    def completed(self, new):
        """Whether the work ran to its end, given the whole new files it left."""
        return bool(new)


class OneGo(Converted):
    """A conversion done before its box can be seen: the signal comes as it starts."""
    box = None

    def __init__(self, source, fmt, names, keys, whole, doc):
        Converted.__init__(self, source, fmt, names, whole, doc)
        self.keys = keys

    def start(self, p, files, earlier, before):
        mark = p.mark()
        p.activate()
        p.key(*self.keys)
        dialog = p.wait_box("the save dialog", since=mark)
        start_in_one_go(p, dialog, os.path.join(files["out"], self.names[0]), earlier)


def start_in_one_go(p, dialog, path, earlier):
    """The name for work done in one go, given to its save dialog: the last answer (the
    name's Return, or Yes to the question about the earlier file) is given once the window
    takes the keys, but its end is not waited for: the signal comes as the work starts."""
    if earlier:
        how, question = p.enter_name(dialog, path)
        expect(how == "box" and desktop.REPLACE in question.get("text", ""),
               "no question about the earlier %s came" % path)
        p.give(question, ["alt+y"])
    else:
        p.type_name(dialog, path)
        p.give(dialog, ["Return"])


def whole_extract(path, files):
    """The extract holds as many records as its first block states (at byte 72, as text) behind
    as many header blocks as the demo recording has: those and its record size follow from the
    recording's length and its sample count."""
    size = os.path.getsize(files["demo"])
    blocks = next(b for b in range(1, 200) if (size - 512 * b) % DEMO_SAMPLES == 0)
    record = (size - 512 * blocks) // DEMO_SAMPLES
    data = open(path, "rb").read()
    count = int(data[72:84].split(b"\0")[0])
    return len(data) == 512 * blocks + count * record


class Batch(Converted):
    """Batch conversion of the demo recording into the output folder as CSV: over an earlier
    DEMO.CSV the new file takes another name (DEMO-000.CSV), and DEMO.CSV stays as it was."""

    def __init__(self):
        Converted.__init__(self, "demo", 0, ["DEMO.CSV"], whole_csv, Batch.__doc__)

    def start(self, p, files, earlier, before):
        mark = p.mark()
        p.give_name(["ctrl+b"], files["demo"])
        return answer_until_box(p, self.box, mark, files["out"], before)


class Printed:
    """A detail print of every sample (many pages, minutes) to a PDF file, over an earlier one
    after the question."""
    box = "Printing"
    source = needs = "demo"
    names = ["print.pdf"]

    def settings(self, files):
        return "[Main]\nConfirmExit=0\nFrameType=0\n[Print]\nPrtSection=1\nFit1Page=0\n"

    def recent(self, files):
        return [files["demo"]]

    def start(self, p, files, earlier, before):
        mark = p.mark()
        # The print dialog: the PDF file's name, two fields on.
        p.give_name(["ctrl+shift+p"], os.path.join(files["out"], self.names[0]),
                  before=["Tab", "Tab"])
        return answer_until_box(p, self.box, mark, files["out"], before)

    def whole(self, path, files):
        return whole_pdf(path, files)

    def completed(self, new):
        return bool(new)


class Metafiles(Printed):
    """Metafile output of every page (Meta files... in the detail print dialog), one file a
    page: page(1).emf, page(2).emf, ...; over an earlier page(1).emf the first page takes
    another name."""
    box = "Enhanced-Format Metafile"
    names = ["page(1).emf"]

    def start(self, p, files, earlier, before):
        mark = p.mark()
        open_print_dialog(p)
        # Its save dialog, over the print dialog.
        p.give_name([None, "alt+m"], os.path.join(files["out"], "page.emf"))
        return answer_until_box(p, self.box, mark, files["out"], before)

    def whole(self, path, files):
        """A page's file is whole: its header record (type 1) states the file's length (at
        byte 48) and its last record is the end record (type 14)."""
        data = open(path, "rb").read()
        return (len(data) >= 88 and le32(data, 0) == 1 and le32(data, 48) == len(data)
                and le32(data, len(data) - 20) == 14)

    def completed(self, new):
        # Every page of a million samples is hundreds of pages, minutes of work: the signal,
        # which comes while the box shows, always breaks the job off; the pages before are
        # whole (checked above).
        return False


def open_print_dialog(p):
    """The detail print dialog (Ctrl+Shift+P), once it takes the keys."""
    mark = p.mark()
    p.activate()
    p.key("ctrl+shift+p")
    return p.wait_box("the print dialog", since=mark)


def open_two_timebase(p, path):
    """File > Open of a two-timebase recording: the box that says it must be copied is
    answered, after which the copy's save dialog comes: the report mark from before it."""
    mark = p.mark()
    p.give_name(["ctrl+o"], path)
    box = p.dismiss_message("You must convert this file", since=mark)
    return box["end"]["seq"]


class TwoTimebaseCopy:
    """The two-timebase recording opened: the program says it must be copied, its save dialog
    takes the copy's name, and the copy is written in one go and opened."""
    box = None
    source, needs = "demo", "two"
    names = ["COPY.MEM"]

    def settings(self, files):
        return "[Main]\nConfirmExit=0\n"

    def recent(self, files):
        # Opened when the copy was whole before the program took the signal.
        copy = os.path.join(files["out"], self.names[0])
        if os.path.exists(copy) and open(copy, "rb").read() != EARLIER:
            return [copy, files["demo"]]
        return [files["demo"]]

    def start(self, p, files, earlier, before):
        # The copy's save dialog, which the program opens once the box is answered.
        copying = open_two_timebase(p, files["two"])
        dialog = p.wait_box("the copy's save dialog", since=copying)
        start_in_one_go(p, dialog, os.path.join(files["out"], self.names[0]), earlier)

    def whole(self, path, files):
        """The copy's data chunk (at 1024) states its length at byte 12 of its head; the file
        ends where the chunk does."""
        data = open(path, "rb").read()
        return len(data) > 1040 and 1024 + le32(data, 1024 + 12) == len(data)

    def completed(self, new):
        return bool(new)


OUTPUTS = {
    "csv": Converted("demo", 0, ["all.csv"], whole_csv,
                     "Convert All of the demo recording to CSV."),
    "comtrade": Converted("chunked", 3, ["long.cfg", "long.dat"], whole_comtrade,
                          "Convert All of a long chunked recording to COMTRADE: the data file "
                          "is written first, the configuration after it."),
    "nmea": Converted("gps", 3, ["gps.nmea"], whole_nmea,
                      "Convert All of a long GPS recording to NMEA."),
    "binary_extract": OneGo("demo", 3, ["cut.MEM"], ["alt+f", "b"], whole_extract,
                            "Convert Between Cursors of the demo recording as a binary extract "
                            "(a copy of the section's records behind the patched header)."),
    "batch_conversion": Batch(),
    "pdf_print": Printed(),
    "metafile_pages": Metafiles(),
    "two_timebase_copy": TwoTimebaseCopy(),
}


def expect_outputs(output, files, earlier):
    """The earlier files as they were (or no file of their names) or whole new outputs in
    their place, no temporary, and beside them only whole outputs. Whether the work ran to its
    end before the signal was taken."""
    out = files["out"]
    left = sorted(os.listdir(out))
    print("%s the program left %s" % ("over earlier files" if earlier else "without earlier files",
                                      ["%s (%d bytes)" % (n, os.path.getsize(os.path.join(out, n)))
                                       for n in left]))
    expect(not [n for n in left if TEMPORARY.match(n)], "a temporary is left: %s" % left)
    new = []
    for name in left:
        path = os.path.join(out, name)
        if earlier and name in output.names and open(path, "rb").read() == EARLIER:
            continue
        try:
            whole = output.whole(path, files)
        except (OSError, ValueError, IndexError):  # a file of a pair missing, a field unread
            whole = False
        expect(whole, "%s is %s" % (name, "neither the earlier file nor a whole output"
                                    if earlier and name in output.names
                                    else "cut short or was not to be written"))
        new.append(name)
    if earlier:
        for name in output.names:
            expect(name in left, "%s is gone" % name)
    return output.completed(new)


def end_while_written(s, program, output, files, sig, earlier, run):
    """One start of the program, ended by sig while the output is written; whether the signal
    broke the work off (False: it was whole first)."""
    out = files["out"]
    for name in os.listdir(out):  # each start's outputs are its own
        os.remove(os.path.join(out, name))
    if earlier:
        for name in output.names:
            with open(os.path.join(out, name), "wb") as f:
                f.write(EARLIER)
    s.seed_settings(output.settings(files))
    p = Program(s, program, [files[output.source]], name="%d-%s-%s" % (
        run, signal.Signals(sig).name, "earlier" if earlier else "none"))
    p.wait_main(title_of(files[output.source]))
    p.settle()
    box = output.start(p, files, earlier, folder_state(out))
    if box:
        p.process.send_signal(signal.SIGSTOP)
        try:
            under_way = sorted(n for n in os.listdir(out) if TEMPORARY.match(n))
            p.process.send_signal(sig)
        finally:
            p.process.send_signal(signal.SIGCONT)
        when = "while its box showed (under way: %s)" % (", ".join(under_way) or "nothing")
    else:
        p.process.send_signal(sig)
        when = "after the work had ended, before its box was seen" if output.box \
            else "as the work started"
    code = p.wait_end(progress=lambda: folder_state(out))
    expect_clean_exit(s, p, code, output.recent(files))
    completed = expect_outputs(output, files, earlier)
    print("run %d, %s %s: the signal came %s; %s" % (
        run, signal.Signals(sig).name, "over earlier files" if earlier else "without earlier files",
        when, "the output was whole before it was taken" if completed
        else "it broke the work off"))
    return not completed


# Each signal over earlier files and without; the same again while no run was broken off.
RUNS = [(signal.SIGTERM, True), (signal.SIGTERM, False), (signal.SIGHUP, True),
        (signal.SIGHUP, False)]
EXTRA_RUNS = 4


def register(name, output):
    def case(s, program, demo_writer):
        files = recordings(s, demo_writer, output.needs)
        broken = runs = 0
        for sig, earlier in RUNS + RUNS[:EXTRA_RUNS]:
            if runs >= len(RUNS):
                if broken:
                    break
                print("the work ended before the signal in every run so far: once more")
            runs += 1
            broken += end_while_written(s, program, output, files, sig, earlier, runs)
        print("the signal broke the work off in %d of %d runs" % (broken, runs))
        expect(broken, "the signal broke none of %d runs off: the work ended first every time, "
               "and the end of the run during it went untested" % runs)
    case.__name__ = "end_of_run_during_" + name
    case.__doc__ = output.__doc__
    desktop.case(case)


for _name, _output in OUTPUTS.items():
    register(_name, _output)
