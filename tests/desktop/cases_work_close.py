"""Closes that come while work runs: a conversion (Convert All, Convert Between Cursors, batch
conversion), a print to PDF (a waveform detail print, a logging print) and metafile output,
each with its wait or progress box open; and the work that shows no box and takes no input
until it is done (the print preview's page, Overwrite, the two-timebase copy).

While a box shows, the main window is disabled, and a disabled window refuses every close:
Ctrl+F4, the close button of the document window's caption, the mouse's forward button (the
slide's next file), the window manager's close of the main window (Alt+F4 in openbox, with the
exit question on and off) and a task bar's (_NET_CLOSE_WINDOW), Window > Close All and File >
Exit. A file handed over meanwhile opens once the work has ended. The program is stopped
(SIGSTOP) while the closes are given, so that it finds them all waiting at its next step of
the work, in the order given; the key that the box answers last (Esc) shows that they came
while the work ran. The work then completes, or the box's own Cancel ends it. The session's end
(SIGTERM) during the work ends it at its next step and the program with 0, and a conversion
under way leaves no file. No run may leave a sanitiser report; File > Exit afterwards ends the
program with 0 and writes the settings.

A conversion is done in a second or two: on a loaded machine it may end before the program is
stopped. The closes would then meet no work, so such a start is ended and made again (each
start says which way it went). While the program is stopped, the window manager's close of the
main window goes unanswered, and the window manager asks whether to kill the program; that
prompt is cancelled before the Esc meant for the box, which it would take.
"""

import os
import re
import signal
import subprocess

import cases_interrupted_output as interrupted
import desktop
from desktop import (CaseFailure, Program, expect, expect_clean_exit, folder_state, title_of,
                     wait_until)

# The demo recording's samples (tests/fixtures/DemoFolder): the rows of a whole conversion.
DEMO_SAMPLES = 1000000
# The hidden temporary of an output: ".name.XXXXXX.part" beside it.
TEMPORARY = re.compile(r"^\..+\.[A-Za-z0-9]{6}\.part$")
# Starts made for one run whose work ended before the program was stopped.
STARTS = 3
# What a print job cancelled while a page was under way tells, once its box went or just
# before: no other box may come of a cancel.
JOB_ENDS = (r"^Print processing has been interrupted\.$",)


def demo_files(s, demo_writer):
    """The demo folder, a two-timebase recording beside it and a folder for the outputs."""
    two = os.path.join(s.files, "TWO.MEM")
    main = subprocess.run([demo_writer, s.files, two], capture_output=True, text=True,
                          check=True, timeout=desktop.WAIT).stdout.strip()
    out = os.path.join(s.files, "out")
    os.makedirs(out)
    return dict(demo=main, short=os.path.join(os.path.dirname(main), "DEMO_SHORT.MEM"), two=two,
                out=out)


def csv_rows(path):
    """The data rows of a CSV conversion: the lines after the one that names the columns."""
    rows, data = 0, False
    with open(path, "rb") as f:
        for line in f:
            rows += data
            data = data or line.startswith(b'"Time')
    return rows


class Run:
    """One start of the program on the demo recording, and what the cases give it."""

    def __init__(self, s, program, files, name, settings):
        self.s, self.program, self.files = s, program, files
        for f in os.listdir(files["out"]):  # each run's output is its own
            os.remove(os.path.join(files["out"], f))
        s.seed_settings(settings)
        self.p = Program(s, program, [files["demo"]], name=name)
        self.p.wait_main(title_of(files["demo"]))
        self.p.settle()
        self.other = None

    def wait_box(self, title, since, ended=None):
        """The work's box, reported shown from the record since on; None when the work has
        ended (ended()) without it. Waited for while the output folder changes, as the work
        writes."""
        return self.p.wait_work(title, since, ended,
                                progress=lambda: folder_state(self.files["out"]))

    def in_main(self, *keys):
        """Keys typed into the main window, made the active one (also while disabled). The
        program is stopped: the window manager's word that the window is active is all there
        is to wait for."""
        self.p.activate_by_wm()
        self.p.key(*keys)

    def stop(self):
        self.p.process.send_signal(signal.SIGSTOP)

    def resume(self):
        self.p.process.send_signal(signal.SIGCONT)

    def click(self, at, button=1):
        self.p.click(at, button)

    def caption_close_button(self):
        """The close button of the active document window's caption: at the right end of the
        topmost rows of the main window that hold a long run of the active caption's blue
        (found while the main window is enabled; a disabled one draws its captions grey)."""
        x, y, w, h = desktop.geometry(self.p, self.p.main)
        point = desktop.caption_close_point(self.s.grab(x, y, w, h))
        self.p.note("caption close button %s in the main window at %d, %d (%d x %d)"
                    % (point, x, y, w, h))
        expect(point, "no document window's caption shows")
        return point

    def close_document_by_caption(self, title):
        """The active document window closed by its caption's close button, until the main
        window's title matches title. Right after a menu closed, the screen can still show the
        menu where the program has not drawn again yet (a highlighted item reads as a caption):
        a click that closed nothing is made again from a new picture."""
        tries = 3
        for attempt in range(tries):
            if attempt and re.search(title, self.p.title(self.p.main)):
                return  # the click before closed it after all
            try:
                self.click(self.caption_close_button())
                self.p.wait("the main window's title to match /%s/" % title,
                            lambda: re.search(title, self.p.title(self.p.main)),
                            desktop.WAIT if attempt == tries - 1 else desktop.WAIT / 4)
                return
            except CaseFailure:
                if attempt == tries - 1 or not self.p.alive():
                    raise

    def forward_button(self):
        """The mouse's forward button over the main window, left of where a box shows."""
        x, y, w, h = desktop.geometry(self.p, self.p.main)
        self.click((x + w // 6, y + h // 2), 9)

    def task_bar_close(self):
        """The close a task bar asks the window manager for (_NET_CLOSE_WINDOW)."""
        import random_input  # its X connection sends client messages
        x = random_input.X(self.s.env["DISPLAY"])
        try:
            x.message(int(self.p.main), "_NET_CLOSE_WINDOW", 0, 2)
        finally:
            x.close()

    def hand_over(self):
        """A second start with DEMO_SHORT.MEM: it hands the file over and ends."""
        self.other = Program(self.s, self.program, [self.files["short"]], name="hand-over")

    def handed_over(self):
        if self.other:
            expect(self.other.wait_end() == 0, "the second start did not end with 0")

    def escape_in(self, box):
        """Esc in the work's box of a stopped program (activated as the window manager has
        it)."""
        self.p.activate_by_wm(desktop.xid(box))
        self.p.key("Escape")

    def cancel_kill_prompt(self):
        """Cancel in the window manager's prompt to kill the stopped program, once it shows.
        openbox asks a window it was told to close for a sign of life (_NET_WM_PING); with none
        for some seconds it marks the window "Not Responding" and asks, in a window of its own
        that takes the focus, whether to kill the program. A window that asks for no sign of
        life gets no prompt."""
        if "_NET_WM_PING" not in self.s.x("xprop", "-id", self.p.main, "WM_PROTOCOLS"):
            return

        def prompt():
            active = self.p.active()
            return ("Not Responding" in self.s.x("xprop", "-id", self.p.main,
                                                   "_NET_WM_VISIBLE_NAME")
                    and active and active not in self.p.all_windows() and active)
        shown = self.p.wait("the window manager's prompt to kill the stopped program", prompt)
        self.p.key("Escape")
        self.p.wait("the prompt to go", lambda: self.p.active() != shown)


# ---- the work ------------------------------------------------------------------------------

class Conversion:
    """A conversion of the demo recording to CSV. Esc in its box asks "Interrupt
    processing?", which Esc answers: the rows go on."""
    box = "Please wait..."

    def __init__(self, keys, name):
        self.keys, self.name = keys, name

    def settings(self, files, confirm):
        return ("[Main]\nConfirmExit=%d\n[Save]\nCsvSaveFormat=0\nCsvSaveFolder=%s\n"
                "CsvExecute=0\n" % (confirm, files["out"]))

    def output(self, files):
        return os.path.join(files["out"], self.name)

    def start(self, r):
        mark = r.p.mark()
        r.p.give_name(self.keys, self.output(r.files))  # the save dialog
        return r.wait_box(self.box, mark, lambda: self.ended(r))

    def ended(self, r):
        """The conversion's file has its name: the folder, empty before, holds no temporary."""
        state = folder_state(r.files["out"])
        return state and not any(TEMPORARY.match(n) for n, _ in state)

    def under_way(self, r):
        """Rows are being written (looked at while the program is stopped)."""
        return any(TEMPORARY.match(n) for n in os.listdir(r.files["out"]))

    def probe(self, r, box):
        r.escape_in(box)

    def finish(self, r, box):
        question = r.p.wait_box("the question to interrupt", lambda w: w["kind"] == "message"
                                and "Interrupt processing" in w["text"], since=box["seq"])
        r.p.answer(question, ["Escape"], "cancel")
        r.p.wait_ended(box, "the conversion to end", progress=lambda: folder_state(r.files["out"]))
        path = wait_until("the conversion's file",
                          lambda: os.path.exists(self.output(r.files)) and self.output(r.files))
        rows = csv_rows(path)
        expect(rows == DEMO_SAMPLES, "%s holds %d rows of %d" % (path, rows, DEMO_SAMPLES))

    def after_signal(self, r):
        # The end of the run is no Cancel: the rows under way are dropped, and the output
        # folder, empty before the run, holds neither a file of the name nor a temporary.
        left = os.listdir(r.files["out"])
        expect(not left, "the session's end left %s" % sorted(left))


class Batch(Conversion):
    """Batch conversion of the demo recording into the output folder."""

    def output(self, files):
        written = os.listdir(files["out"])  # named by the program after the recording
        return os.path.join(files["out"], written[0]) if len(written) == 1 else ""

    def start(self, r):
        mark = r.p.mark()
        r.p.give_name(["ctrl+b"], r.files["demo"])  # the batch dialog: the file to convert
        return r.wait_box(self.box, mark, lambda: self.ended(r))


class Printing:
    """A print to a PDF file of every sample, over as many pages as that takes (minutes): Esc
    in the Printing box cancels the job."""
    box = "Printing"

    def __init__(self, frame, keys):
        self.frame, self.keys = frame, keys

    def settings(self, files, confirm):
        return ("[Main]\nConfirmExit=%d\nFrameType=%d\n[Print]\nPrtSection=1\nFit1Page=0\n"
                % (confirm, self.frame))

    def start(self, r):
        mark = r.p.mark()
        self.name_output(r)
        return r.wait_box(self.box, mark)

    def name_output(self, r):
        # The print dialog: the PDF file's name, two fields on.
        r.p.give_name(self.keys, os.path.join(r.files["out"], "print.pdf"), before=["Tab", "Tab"])

    def under_way(self, r):
        # Every sample over as many pages as it takes: minutes, under way while the box shows.
        return True

    def probe(self, r, box):
        r.escape_in(box)

    def finish(self, r, box):
        r.p.wait_dismissing("Esc to cancel the job", lambda: r.p.ended(box), JOB_ENDS, box["seq"])

    def after_signal(self, r):
        pass


class Metafiles(Printing):
    """Metafile output of every page (Meta files... in the detail print dialog); Esc in its box
    cancels it."""
    box = "Enhanced-Format Metafile"

    def name_output(self, r):
        mark = r.p.mark()
        r.p.activate()
        r.p.key(*self.keys)
        r.p.wait_box("the print dialog", since=mark)
        # Its save dialog, over the print dialog.
        r.p.give_name([None, "alt+m"], os.path.join(r.files["out"], "page.emf"))


BOXED = {
    "convert_all": Conversion(["ctrl+s"], "all.csv"),
    "convert_between_cursors": Conversion(["alt+f", "b"], "cursors.csv"),
    "batch_conversion": Batch(None, None),
    "detail_print_to_pdf": Printing(0, ["ctrl+shift+p"]),
    "logging_print_to_pdf": Printing(1, ["alt+f", "p"]),
    "metafile_output": Metafiles(0, ["ctrl+shift+p"]),
}


def boxed_closes(r, caption, confirm):
    """Every close a user has: (name, how). The window manager's come last: some seconds after
    the first, its prompt to kill the stopped program takes the focus from the keys of any
    close still to come."""
    return [("Ctrl+F4", lambda: r.in_main("ctrl+F4")),
            ("the caption's close button", lambda: r.click(caption)),
            ("the mouse's forward button", r.forward_button),
            ("Window > Close All", lambda: r.in_main("alt+w", "a", "Return")),
            ("File > Exit", lambda: r.in_main("alt+f", "x")),
            ("a hand-over", r.hand_over),
            ("Alt+F4 (exit question %s)" % ("on" if confirm else "off"),
             lambda: r.in_main("alt+F4")),
            ("a task bar's close", r.task_bar_close)]


def stopped_in_work(s, program, files, work, name, confirm):
    """A start of the program (its Run) stopped with the work under way, the work's box, and
    the close button of the document window's caption (found before the work disabled the
    main window). A start whose work ended before it was stopped is ended and made again."""
    for start in range(1, STARTS + 1):
        r = Run(s, program, files, "%s-%d" % (name, start), work.settings(files, confirm))
        caption = r.caption_close_button()
        box = work.start(r)
        if box:
            # Mapped, so that the window manager can give it the Esc while the program stands.
            r.p.wait("the box to show", lambda: r.p.ended(box) or desktop.xid(box) in r.p.windows())
            r.stop()
            if not r.p.ended(box) and desktop.xid(box) in r.p.windows() and work.under_way(r):
                print("%s, start %d: stopped with the work under way" % (name, start))
                return r, box, caption
            r.resume()
        print("%s, start %d: the work ended before the program was stopped; it starts again"
              % (name, start))
        r.p.process.send_signal(signal.SIGTERM)
        expect_clean_exit(s, r.p, r.p.wait_end(), [files["demo"]])
    raise CaseFailure("the work ended before the program was stopped in each of %d starts"
                      % STARTS)


def close_during_boxed_work(s, program, demo_writer, work):
    files = demo_files(s, demo_writer)
    # The exit question on: every close refused while the box shows and the hand-over opened
    # after the work; the caption's button closes that document then, File > Exit asks.
    r, box, caption = stopped_in_work(s, program, files, work, "question-on", 1)
    try:
        for name, give in boxed_closes(r, caption, True):
            give()
        r.cancel_kill_prompt()  # the window manager's closes went unanswered
        work.probe(r, box)
    finally:
        r.resume()
    r.handed_over()
    work.finish(r, box)
    r.p.wait_dismissing("the handed-over file to open",
                        lambda: re.search(title_of(files["short"]), r.p.title(r.p.main)),
                        JOB_ENDS, box["seq"])
    r.p.settle()
    r.close_document_by_caption(title_of(files["demo"]))
    expect_clean_exit(s, r.p, r.p.exit_by_menu(), [files["short"], files["demo"]])
    # The exit question off: Alt+F4 refused as well; the session's end ends the work and the
    # program.
    r, box, _ = stopped_in_work(s, program, files, work, "question-off", 0)
    try:
        r.in_main("alt+F4")
        r.p.process.send_signal(signal.SIGTERM)
    finally:
        r.resume()
    expect_clean_exit(s, r.p, r.p.wait_end(), [files["demo"]])
    work.after_signal(r)


# ---- the work without a box ------------------------------------------------------------------

class Followed:
    """Work that shows no box: the files recently opened once it has run and the handed-over
    file has opened."""

    def recent(self, r):
        return [r.files["short"], r.files["demo"]]

    def recent_after_signal(self, r):
        """The recent files a signal as the work starts may leave, newest first."""
        return [[r.files["demo"]]]


class Preview(Followed):
    """The detail print preview of one page of every sample: its page is drawn before the
    program takes the next input."""
    settings = staticmethod(lambda files, confirm: "[Main]\nConfirmExit=%d\n[Print]\n"
                            "PrtSection=1\nFit1Page=1\n" % confirm)

    def prepare(self, r):
        pass

    def begin(self, r):
        r.in_main("ctrl+shift+v")

    def after(self, r):
        pass


class Overwrite(Followed):
    """File > Overwrite..., its question answered: the header is rewritten in place."""
    settings = staticmethod(lambda files, confirm: "[Main]\nConfirmExit=%d\n" % confirm)

    def prepare(self, r):
        mark = r.p.mark()
        r.p.activate()
        r.p.key("alt+f", "v")
        r.p.wait_box("the question of Overwrite", since=mark)

    def begin(self, r):
        r.p.key("Return")  # to the question, which took the keys before the program stopped

    def after(self, r):
        pass


class TwoTimebaseCopy(Followed):
    """The two-timebase recording opened: the program says it must be copied, its save dialog
    takes the copy's name, and the copy is written and opened."""
    settings = staticmethod(lambda files, confirm: "[Main]\nConfirmExit=%d\n" % confirm)

    def prepare(self, r):
        copying = interrupted.open_two_timebase(r.p, r.files["two"])
        saving = r.p.wait_box("the copy's save dialog", since=copying)
        # The name without its Return, which comes while the program stands. The output
        # folder is empty: no completion list shows over the whole name to take the Return.
        r.p.type_name(saving, self.copy(r))

    def begin(self, r):
        r.p.key("Return")

    def copy(self, r):
        return os.path.join(r.files["out"], "COPY.MEM")

    def after(self, r):
        r.p.wait("the copy", lambda: os.path.exists(self.copy(r))
                 and os.path.getsize(self.copy(r)) > 0)
        # The copy opens once it is written; the program refuses the copy of the demo writer's
        # two-timebase recording ("This file is not a waveform file."), as a user then reads.
        r.p.dismiss_message("This file is not a waveform file.*COPY.MEM")

    def recent(self, r):
        return [r.files["short"], self.copy(r), r.files["demo"]]

    def recent_after_signal(self, r):
        # The copy runs without a loop that would take the signal: on a slow machine it may be
        # written whole and opened before the run ends.
        return [[r.files["demo"]], [self.copy(r), r.files["demo"]]]


FOLLOWED = {
    "print_preview": Preview(),
    "overwrite": Overwrite(),
    "two_timebase_copy": TwoTimebaseCopy(),
}


def close_after_unboxed_work(s, program, demo_writer, work):
    files = demo_files(s, demo_writer)
    # The caption's close button clicked and a file handed over as the work starts: the
    # document's window closes (a click needs no focus, which a dialog of the work may hold),
    # and the handed-over file opens. The window closes once the work is done; but a click
    # that reaches the program in the same batch of events as the key that answers the work's
    # question closes the document while the question's loop is still returning, and the
    # loop then ends as Cancel: no work is done. The window manager has given the main
    # window the focus for the click meanwhile (see Program.activate).
    r = Run(s, program, files, "question-on", work.settings(files, 1))
    caption = r.caption_close_button()
    work.prepare(r)
    r.stop()
    try:
        work.begin(r)
        r.click(caption)
        r.hand_over()
    finally:
        r.resume()
    r.handed_over()
    work.after(r)
    r.p.reported("the handed-over file to be the only one open",
                 lambda: r.p.title(r.p.main) == os.path.basename(files["short"])
                 + " - 5849 Lumetra" and not [w for w in r.p.open_windows()
                                              if desktop.xid(w) != r.p.main])
    r.p.settle()
    expect_clean_exit(s, r.p, r.p.exit_by_menu(), work.recent(r))
    # The session's end as the work starts: the program ends with 0 once it is done.
    r = Run(s, program, files, "question-off", work.settings(files, 0))
    work.prepare(r)
    r.stop()
    try:
        work.begin(r)
        r.p.process.send_signal(signal.SIGTERM)
    finally:
        r.resume()
    code = r.p.wait_end()
    first = s.settings().get("Recent File List", {}).get("File1")
    lists = work.recent_after_signal(r)
    expect_clean_exit(s, r.p, code, next((l for l in lists if l[0] == first), lists[0]))


def register(name, run, work, doc):
    def case(s, program, demo_writer):
        run(s, program, demo_writer, work)
    case.__name__ = "close_during_" + name
    case.__doc__ = doc
    desktop.case(case)


for _name, _work in BOXED.items():
    register(_name, close_during_boxed_work, _work, _work.__doc__)
for _name, _work in FOLLOWED.items():
    register(_name, close_after_unboxed_work, _work, _work.__doc__)
