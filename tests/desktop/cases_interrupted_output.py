"""The session's end while an output is written: SIGTERM and SIGHUP, each over an earlier file
of each output's name and with no file of that name. The end of the run is no Cancel: the program ends with
0 and writes its settings, the earlier file stays byte for byte (or no file takes the name),
and no temporary is left beside it.

The outputs whose writing shows its box long enough (a conversion's rows, a batch, a print to
PDF, metafile pages) get the signal while the box shows: the program is stopped as the box is
seen, given the signal and let go on, so that its next step of the work takes the signal. The
two-timebase copy is written in one go without taking input, and the binary extract of the
section's samples is done before its box can be seen: they get the signal as the work is
started, and the program takes it before the work begins, at a step of the extract (which is
then dropped) or once the output is whole. The name then holds the earlier file or the whole
new one, never a cut one. Metafile pages are written one file a page, each under a name of its
own: a page broken off is not written, the pages before it are whole.

KML has no case: the conversion dialog offers GPS recordings the text types and NMEA only.
"""

import os
import re
import signal
import struct
import subprocess

import desktop
from desktop import CaseFailure, Program, expect, expect_clean_exit, title_of, wait_until

EARLIER = b"an earlier output of this name\r\n"
# The hidden temporary of an output: ".name.XXXXXX.part" beside it.
TEMPORARY = re.compile(r"^\..+\.[A-Za-z0-9]{6}\.part$")
# The demo recording's samples (tests/fixtures/DemoFolder).
DEMO_SAMPLES = 1000000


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


def box_of(p, title):
    return next((w for w in p.windows() if p.title(w) == title), None)


def give_name(p, path):
    """Types path into the save or print dialog that has just opened, then Return. Keys typed
    while the dialog still sets itself up can go astray: typed again while it stays open and
    nothing new shows."""
    dialog = p.wait_active_other_than(p.main)
    for _ in range(3):
        known = p.windows()
        p.key("ctrl+a")
        p.type(path)
        p.key("Return")
        try:
            wait_until("the dialog to take the name", lambda: dialog not in p.windows()
                       or [w for w in p.windows() if w not in known], desktop.WAIT / 4)
            return dialog
        except CaseFailure:
            if dialog not in p.windows() or not p.alive():
                raise
    raise CaseFailure("the dialog did not take " + path)


def answer_until_box(p, title, known):
    """Yes to each question about an existing file until the work's box shows; the box."""
    answered = set(known)

    def probe():
        box = box_of(p, title)
        if box:
            return box
        active = p.active()
        if (active and active not in answered and active in p.windows() and p.is_framed(active)
                and p.title(active) != title):
            answered.add(active)
            p.key("alt+y")
        return None
    return p.wait("the '%s' box" % title, probe)


def answer_questions(p, count, known):
    """Yes to `count` questions about existing files, each once it is the active window."""
    for _ in range(count):
        question = p.wait_dialog(known)
        known = known + [question]
        p.key("alt+y")


def le32(data, at):
    return struct.unpack_from("<I", data, at)[0]


# ---- the outputs -----------------------------------------------------------------------------

class Converted:
    """A conversion chosen in the conversion dialog by its type (the one it opens with, seeded
    as the last chosen), of the whole recording (Ctrl+S) or the section between the cursors."""
    box = "Please wait..."
    keys = ["ctrl+s"]

    def __init__(self, source, fmt, names, doc):
        self.source, self.fmt, self.names, self.__doc__ = source, fmt, names, doc
        self.needs = source

    def settings(self, files):
        return ("[Main]\nConfirmExit=0\n[Save]\nCsvSaveFormat=%d\nCsvSaveFolder=%s\n"
                "CsvExecute=0\n" % (self.fmt, files["out"]))

    def recent(self, files):
        return [files[self.source]]

    def start(self, p, files, earlier):
        p.activate()
        p.key(*self.keys)
        give_name(p, os.path.join(files["out"], self.names[0]))
        # COMTRADE asks about its data file after the dialog asked about the configuration.
        return answer_until_box(p, self.box, [p.main])

    def whole(self, path, files):
        return False  # long enough that the signal always breaks it off


class OneGo(Converted):
    """A conversion done before its box can be seen: the signal comes as it starts."""
    box = None

    def __init__(self, source, fmt, names, keys, whole, doc):
        Converted.__init__(self, source, fmt, names, doc)
        self.keys, self.is_whole = keys, whole

    def start(self, p, files, earlier):
        p.activate()
        p.key(*self.keys)
        dialog = give_name(p, os.path.join(files["out"], self.names[0]))
        answer_questions(p, 1 if earlier else 0, [p.main, dialog])

    def whole(self, path, files):
        return self.is_whole(path, files)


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
    DEMO.CSV the new file takes another name (DEMO-000.CSV), which the end of the run leaves
    unwritten."""

    def __init__(self):
        Converted.__init__(self, "demo", 0, ["DEMO.CSV"], Batch.__doc__)

    def start(self, p, files, earlier):
        p.activate()
        p.key("ctrl+b")
        give_name(p, files["demo"])
        return answer_until_box(p, self.box, [p.main])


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

    def start(self, p, files, earlier):
        p.activate()
        p.key("ctrl+shift+p")
        p.wait_active_other_than(p.main)  # the print dialog: the PDF file's name
        p.key("Tab", "Tab")
        give_name(p, os.path.join(files["out"], self.names[0]))
        return answer_until_box(p, self.box, [p.main])

    def whole(self, path, files):
        return False


class Metafiles(Printed):
    """Metafile output of every page (Meta files... in the detail print dialog), one file a
    page: page(1).emf, page(2).emf, ...; over an earlier page(1).emf the first page takes
    another name."""
    box = "Enhanced-Format Metafile"
    names = ["page(1).emf"]

    def start(self, p, files, earlier):
        p.activate()
        p.key("ctrl+shift+p")
        printing = p.wait_active_other_than(p.main)
        known = p.windows()
        p.key("alt+m")
        p.wait_dialog(known)  # its save dialog, over the print dialog
        give_name(p, os.path.join(files["out"], "page.emf"))
        return answer_until_box(p, self.box, [p.main, printing])

    def whole(self, path, files):
        """A page's file is whole: its header record (type 1) states the file's length (at
        byte 48) and its last record is the end record (type 14)."""
        data = open(path, "rb").read()
        return (len(data) >= 88 and le32(data, 0) == 1 and le32(data, 48) == len(data)
                and le32(data, len(data) - 20) == 14)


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

    def start(self, p, files, earlier):
        p.activate()
        p.key("ctrl+o")
        give_name(p, files["two"])
        box = p.wait_dialog([p.main])  # "... You must convert this file."
        p.key("Return")
        p.wait("the box to close", lambda: box not in p.windows())
        dialog = give_name(p, os.path.join(files["out"], self.names[0]))
        answer_questions(p, 1 if earlier else 0, [p.main, dialog])

    def whole(self, path, files):
        """The copy's data chunk (at 1024) states its length at byte 12 of its head; the file
        ends where the chunk does."""
        data = open(path, "rb").read()
        return len(data) > 1040 and 1024 + le32(data, 1024 + 12) == len(data)


OUTPUTS = {
    "csv": Converted("demo", 0, ["all.csv"], "Convert All of the demo recording to CSV."),
    "comtrade": Converted("chunked", 3, ["long.cfg", "long.dat"],
                          "Convert All of a long chunked recording to COMTRADE: the data file "
                          "is written first, the configuration after it."),
    "nmea": Converted("gps", 3, ["gps.nmea"], "Convert All of a long GPS recording to NMEA."),
    "binary_extract": OneGo("demo", 3, ["cut.MEM"], ["alt+f", "b"], whole_extract,
                            "Convert Between Cursors of the demo recording as a binary extract "
                            "(a copy of the section's records behind the patched header)."),
    "batch_conversion": Batch(),
    "pdf_print": Printed(),
    "metafile_pages": Metafiles(),
    "two_timebase_copy": TwoTimebaseCopy(),
}


def expect_outputs(output, files, earlier):
    """The earlier files as they were (or no file of their names), no temporary, and beside
    them only whole outputs of the ones written in one go."""
    out = files["out"]
    left = sorted(os.listdir(out))
    print("%s the program left %s" % ("over earlier files" if earlier else "without earlier files",
                                      ["%s (%d bytes)" % (n, os.path.getsize(os.path.join(out, n)))
                                       for n in left]))
    expect(not [n for n in left if TEMPORARY.match(n)], "a temporary is left: %s" % left)
    for name in left:
        path = os.path.join(out, name)
        if earlier and name in output.names and open(path, "rb").read() == EARLIER:
            continue
        expect(output.whole(path, files),
               "%s is %s" % (name, "no longer the earlier file" if earlier and name in
                             output.names else "cut short or was not to be written"))
    if earlier:
        for name in output.names:
            expect(name in left, "%s is gone" % name)


def end_while_written(s, program, output, files, sig, earlier):
    for name in os.listdir(files["out"]):  # each start's outputs are its own
        os.remove(os.path.join(files["out"], name))
    if earlier:
        for name in output.names:
            with open(os.path.join(files["out"], name), "wb") as f:
                f.write(EARLIER)
    s.seed_settings(output.settings(files))
    p = Program(s, program, [files[output.source]], name="%s-%s" % (
        signal.Signals(sig).name, "earlier" if earlier else "none"))
    p.wait_main(title_of(files[output.source]))
    p.settle()
    if output.box:
        output.start(p, files, earlier)
        p.process.send_signal(signal.SIGSTOP)
        try:
            p.process.send_signal(sig)
        finally:
            p.process.send_signal(signal.SIGCONT)
    else:
        output.start(p, files, earlier)
        p.process.send_signal(sig)
    code = p.wait_end()
    expect_clean_exit(s, p, code, output.recent(files))
    expect_outputs(output, files, earlier)


def register(name, output):
    def case(s, program, demo_writer):
        files = recordings(s, demo_writer, output.needs)
        for sig in (signal.SIGTERM, signal.SIGHUP):
            for earlier in (True, False):
                end_while_written(s, program, output, files, sig, earlier)
    case.__name__ = "end_of_run_during_" + name
    case.__doc__ = output.__doc__
    desktop.case(case)


for _name, _output in OUTPUTS.items():
    register(_name, _output)
