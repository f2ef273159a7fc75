"""Closes that come while Parameter Calculation or a search runs its worker thread.

Each close is made while the "Please wait..." box shows: Ctrl+F4, a click on the close button of
the document window's title bar, Window > Close All, the window manager's close of the main
window (with the exit question and without it), File > Exit and SIGTERM. Right after it the
box's Cancel is clicked: a close that was refused (the main window is disabled while the box
shows) leaves the box up, and the click ends the work; a close that went ahead has ended the
work itself and the click lands beside the gone box. Either way the box goes, nothing is
reported under the sanitisers, and the run ends with code 0 and its settings written, by the
close itself or by File > Exit afterwards.

The work runs over a recording of two hundred million samples (the demo's samples, then zeros
in a sparse file), so it is still running when the close comes however fast the machine is.
The date-time search has no worker and no box: its close comes right after its start, while
what it brings up (the mark, the cursor dialog, a message) comes.
"""

import os
import re
import signal

import desktop
from desktop import CaseFailure, Program, case, expect, set_setting, title_of, write_demo

WAIT_BOX = "Please wait..."
LONG_SAMPLES = 200_000_000
# Never reached by the demo's channel 1 (50 V full scale): the level search runs to its end.
# Quoted: the settings file reads a bare text with commas as a list.
LEVEL_CONDITION = '"1,0,0,1000.000000,0.000000.0.000000"'


def long_recording(demo):
    """DEMO.MEM with its sample count raised to LONG_SAMPLES and the file grown to hold them,
    as the fixture writer makes its sparse files: the count is the text of header fields 6 and
    17 (twelve bytes each), and the samples run to the end of the file."""
    path = os.path.join(os.path.dirname(demo), "LONG.MEM")
    data = bytearray(open(demo, "rb").read())
    count = int(bytes(data[12 * 6:12 * 7]).split(b"\0")[0])
    record = len(data) // count  # the header is far smaller than the samples
    header = len(data) - record * count
    text = str(LONG_SAMPLES).encode()
    for field in (6, 17):
        data[12 * field:12 * field + 12] = text + bytes(12 - len(text))
    with open(path, "wb") as f:
        f.write(data)
        f.truncate(header + record * LONG_SAMPLES)
    return path


def client_rect(p, window):
    """A window's own rectangle on the screen (x, y, width, height), without the frame."""
    info = p.s.x("xwininfo", "-id", window)
    v = dict(re.findall(r"(Absolute upper-left [XY]|Width|Height):\s*(-?\d+)", info))
    if len(v) < 4:
        raise CaseFailure("window %s has gone" % window)
    return (int(v["Absolute upper-left X"]), int(v["Absolute upper-left Y"]), int(v["Width"]),
            int(v["Height"]))


def window_titled(p, pattern):
    """The program's open window (as it reported it) whose title matches, or None."""
    p.reports.poll()
    return next((w for w in p.reports.windows.values()
                 if not w["end"] and re.search(pattern, w["title"])), None)


def title_bar_close_point(p):
    """The close button on the title bar of the active document window. The document windows
    are drawn inside the main window, where the window manager does not see them."""
    point = desktop.caption_close_point(p.s.grab(*client_rect(p, p.main)))
    if not point:
        raise CaseFailure("no active document window in the main window")
    return point


def click(p, point):
    p.click(point)


def into_main(p, *keys):
    """Keys the user gives the main window while the box shows: a click into it first, which
    the window manager answers by activating it; the program, whose main window is disabled,
    takes no input there and has nothing to report."""
    p.note("activate %s (a click into it)" % p.main)
    p.s.x("xdotool", "windowactivate", p.main)
    p.key(*keys)


# ---- the closes: each is made while the box shows -----------------------------------------

def ctrl_f4(p):
    into_main(p, "ctrl+F4")


def title_bar_close(p):
    click(p, p.close_point)


def close_all(p):
    into_main(p, "alt+w", "a", "Return")


def main_close(p):
    into_main(p, "alt+F4")


def file_exit(p):
    into_main(p, "alt+f", "x")


def terminate(p):
    p.process.send_signal(signal.SIGTERM)


def hand_over(p):
    """A second start with the recording: it hands the file to the running program and ends.
    The program opens the file once no box of its own is modal, as a window of its own."""
    p.hand_over()


# (what, close, the exit question on)
# A close of the main window ends the start: the next one starts again with its own setting.
CLOSES = [
    ("Ctrl+F4", ctrl_f4, True),
    ("the close button of the document window", title_bar_close, True),
    ("Window > Close All", close_all, True),
    ("a hand-over", hand_over, True),
    ("the window manager's close of the main window", main_close, True),
    ("the close button of the document window, no exit question", title_bar_close, False),
    ("the window manager's close of the main window, no exit question", main_close, False),
    ("File > Exit", file_exit, True),
    ("SIGTERM", terminate, True),
]


# ---- the run around them --------------------------------------------------------------------

# The boxes that the end of the work may bring, known by their texts, with the button that
# Return gives each: the exit question of a close that waited for the work (the close goes
# on), and the message of a search that was cancelled.
AFTER_WORK = ((r"^Quit ", "ok"), (r"^No search results were found", "ok"))


def settle_after(p, what, since):
    """Until the program has ended, or runs on with its main window taking the keys and every
    key handled: each box the end of the work brought (reported from the record since on) is
    answered with Return, known by its text (AFTER_WORK); any other box fails the case. True
    while the program runs on."""
    for _ in range(5):
        if not p.alive():
            return False
        try:
            p.settle()
            return True
        except desktop.BoxTookTheKeys as e:
            box = e.box
        except CaseFailure:
            if not p.alive():
                return False
            raise
        button = next((b for text, b in AFTER_WORK if re.search(text, box.get("text", ""))),
                      None)
        expect(box["kind"] == "message" and button and box["seq"] >= since,
               "after %s came %s" % (what, desktop.Reports.label(box)))
        # Another may come right after it (the exit question that waited for a search's
        # message), answered in the next round.
        p.answer(box, ["Return"], button)
    raise CaseFailure("boxes kept coming after " + what)


def exit_now(p):
    """File > Exit, answering the exit question when one comes; the exit code."""
    mark = p.mark()
    p.menu("f", "x")

    def asked():
        t = p.taker()
        return not p.alive() or (t is not None and t["seq"] >= mark and t["kind"] == "message")
    p.reported("the program to end or ask", asked, mark)
    if p.alive():
        p.answer_exit_question(mark)
    return p.wait_end()


def expect_ended_clean(s, p, code, path):
    expect(code == 0, "%s ended with %s" % (p.name, code))
    log = open(os.path.join(s.root, p.name + ".log"), errors="replace").read()
    for report in ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer"):
        expect(report not in log, "%s: the program's output holds a sanitiser report" % p.name)
    listed = s.settings().get("Recent File List", {})
    expect(listed.get("File1") == path, "%s: the settings hold the recent file %s, expected %s"
           % (p.name, listed.get("File1"), path))


def run_closes(s, program, demo_writer, open_work):
    """Every close of CLOSES while the work of open_work runs, in one session. open_work(p)
    opens the work's dialog and answers the point that starts the work. The program starts
    again after a close that ended it; the recording opens again (a hand-over) after a close
    that closed it."""
    path = long_recording(write_demo(s, demo_writer)[0])
    set_setting(s, "SrchDlg", "AnalogSetting1", LEVEL_CONDITION)
    p, starts, handovers = None, 0, [0]

    def handing_over():
        handovers[0] += 1
        other = Program(s, program, [path], name="handover-%d" % handovers[0])
        expect(other.wait_end() == 0, "the hand-over did not end with 0")

    for what, close, question in CLOSES:
        if p is None or not p.alive():
            set_setting(s, "Main", "ConfirmExit", 1 if question else 0)
            starts += 1
            p = Program(s, program, [path], name="lumetra-%d" % starts)
            p.hand_over = handing_over
            p.wait_main(title_of(path))
            p.settle()
        elif not re.search(title_of(path), p.title(p.main)):
            handing_over()
            p.wait_title(title_of(path))
            p.settle()
        p.activate()
        p.close_point = title_bar_close_point(p)
        start = open_work(p)
        mark = p.mark()
        start()
        if getattr(start, "box", True):
            box = p.wait_work(WAIT_BOX, mark)
            # Its place, to click its Cancel: once the window manager shows it.
            p.wait("the box to show", lambda: desktop.xid(box) in p.windows())
            x, y, width, height = client_rect(p, desktop.xid(box))
            cancel = (x + width - 52, y + height - 23)  # the box's Cancel, at its lower right
            close(p)
            if close is not terminate:
                click(p, cancel)
            p.wait("the box to go after " + what, lambda: not p.alive() or p.ended(box))
        else:
            close(p)  # at once: what the work brings up (a box, a dialog) may be up or coming
        print("%s: %s" % (what, "the program ended" if not p.alive() else
                          "the recording stays open" if re.search(title_of(path), p.title(p.main))
                          else "the recording closed"))
        if settle_after(p, what, mark) and close in (main_close, file_exit):
            # A close of the run that was refused: the run ends here.
            expect_ended_clean(s, p, exit_now(p), path)
        elif not p.alive():
            expect_ended_clean(s, p, p.wait_end(), path)
    if p.alive():
        expect_ended_clean(s, p, exit_now(p), path)


def calculation(p):
    """Parameter Calculation (Ctrl+M) opened; what presses its Calc button."""
    calc = window_titled(p, r"^Parameter Calculation")
    if not calc:
        calc = p.open_window(["ctrl+m"], what="Parameter Calculation")

    def start():
        p.activate(desktop.xid(calc))
        p.key("alt+c")
    return start


def search(tab_x, box=True):
    """The Search dialog (Ctrl+F) opened on the tab whose header is tab_x from its left; what
    presses its Next button (it has no key). box: the search shows the wait box."""
    def opened(p):
        dialog = window_titled(p, r"^Search")
        if not dialog:
            dialog = p.open_window(["ctrl+f"], what="the Search dialog")
        p.activate(desktop.xid(dialog))
        x, y, _, _ = client_rect(p, desktop.xid(dialog))
        click(p, (x + tab_x, y + 90))

        def start():
            click(p, (x + 50, y + 40))
        start.box = box
        return start
    return opened


@case
def closes_during_the_calculation(s, program, demo_writer):
    run_closes(s, program, demo_writer, calculation)


@case
def closes_during_the_maximum_search(s, program, demo_writer):
    run_closes(s, program, demo_writer, search(138))  # MAX/MIN, "Max Value" of CH1


@case
def closes_during_the_level_search(s, program, demo_writer):
    run_closes(s, program, demo_writer, search(207))  # LEVEL, CH1 above 1000 V


@case
def closes_right_after_the_date_time_search(s, program, demo_writer):
    # DATE/TIME at the recording's start: found at once, without a worker or a wait box.
    run_closes(s, program, demo_writer, search(55, box=False))
