"""Closes that come while the left mouse button holds a drag in a document window: the resize
trackers of the time-axis and the X-Y view, a cursor in each and a channel's CH marker. One case
per way of closing; in each, one tracker of each view (the cases go through them all), the
cursors and the CH marker in turn are held (pressed, moved a little), the close comes, then the
button is let go. A tracker's drag ends as cancelled when its window goes or another window
(the exit question, a menu) takes the input; a key that the drag holds back (Ctrl+F4) changes
nothing. After each: the program runs on and File > Exit ends it with code 0, or the close ended
it with code 0, the settings written either way, and no sanitiser report.

The child window's own close button cannot be pressed while the only pointer holds a drag; its
closes here are Ctrl+F4 and Window > Close All.
"""

import re
import signal
import time

import desktop
from desktop import (CaseFailure, PARKED, RESIZES, Program, case, expect, expect_clean_exit,
                     graph_rect, handle_squares, settled_frame, settled_picture, show_tracker,
                     title_of, write_demo)

HANDLE = desktop.HANDLE
FRAME_TYPES = {"Wave": 0, "Xy": 2}  # the kind of window a file opens in, by the view


# ---- the drags: each makes itself ready and answers the point to press and the keys held ----

def tracker_drag(row):
    section, name, at, handle = row[:4]

    def ready(p, area):
        rect = show_tracker(p, area, name, at)[0]
        x, y = handle_squares(rect)[handle]
        return (x + HANDLE // 2, y + HANDLE // 2), None
    return name + " tracker", section, ready, True


def cursor_drag(section):
    def ready(p, area):
        p.s.x("xdotool", "mousemove", *PARKED)
        graph = p.wait("the graph", lambda: graph_rect(settled_picture(p, area)))
        # The left Shift and a press in a graph: cursor A follows the mouse.
        return ((graph[0] + graph[2]) // 2, (graph[1] + graph[3]) // 2), "shift"
    return "cursor", section, ready, False


def ch_marker_point(p, area):
    """A channel's CH marker, found on the screen: the middle of the first row of a colour in
    the strip right of the graphs."""
    p.s.x("xdotool", "mousemove", *PARKED)
    pic = settled_picture(p, area)
    graph = p.wait("the graph", lambda: graph_rect(pic))
    background = pic.rgb(graph[2] + 30, graph[1] - 4)

    def coloured(x, y):
        colour = pic.rgb(x, y)
        return colour != background and max(colour) - min(colour) > 60
    for y in range(graph[1] + 2, graph[3] - 2):
        run = [x for x in range(graph[2] + 1, graph[2] + 50) if coloured(x, y)]
        if len(run) > 12:
            return (run[0] + run[-1]) // 2, y + 3
    raise CaseFailure("no CH marker right of the graph at %s" % (graph,))


def ch_marker_drag():
    def ready(p, area):
        return ch_marker_point(p, area), "ctrl"  # Ctrl and a press: the channel moves
    return "CH marker", "Wave", ready, False


WAVE_TRACKERS = [tracker_drag(row) for row in RESIZES if row[0] == "Wave"]
XY_TRACKERS = [tracker_drag(row) for row in RESIZES if row[0] == "Xy"]


def drags(n):
    """The drags of the n-th way of closing: one tracker of each view (the next one each time,
    so that the ways of closing go through them all), a cursor in each view and a CH marker.
    The trackers of a view share their press handler; what differs is the way of closing."""
    return [WAVE_TRACKERS[n % len(WAVE_TRACKERS)], cursor_drag("Wave"), ch_marker_drag(),
            XY_TRACKERS[n % len(XY_TRACKERS)], cursor_drag("Xy")]


# ---- the closes: each answers what is to come of it once the button is let go -------------
# "ends": the program; "closes": the recording's window; "stays": the window stays. Keys go
# without --clearmodifiers, which would let the held button go.

def close_child_by_key(p, tracker):
    """Ctrl+F4: a tracker's drag holds it back as it does every key but Esc; a cursor or a
    channel drag lets it close the window."""
    p.raw_key("ctrl+F4")
    return "stays" if tracker else "closes"


def close_all_by_menu(p, tracker):
    """Window > Close All, chosen with the arrow keys: the menu ends a tracker's drag first and
    has the keys from then on (the first item, Close, is current as the menu opens by key)."""
    menu = p.popup(["alt+w"], "the Window menu", raw=True)
    p.raw_key("Down", "Return")
    p.wait_ended(menu, "the Window menu to close")
    return "closes"


def close_main_window(asking):
    """The window manager's close of the main window (Alt+F4 in openbox), the exit question
    answered by Return."""
    def close(p, tracker):
        mark = p.mark()
        p.raw_key("alt+F4")
        if asking:
            p.answer_exit_question(mark, raw=True)
        return "ends"
    return close


def close_by_menu_exit(p, tracker):
    """File > Exit, the exit question answered by Return."""
    mark = p.mark()
    p.popup(["alt+f"], "the File menu", raw=True)
    p.raw_key("x")
    p.answer_exit_question(mark, raw=True)
    return "ends"


def close_by_signal(p, tracker):
    p.process.send_signal(signal.SIGTERM)
    return "ends"


# ---- the run ------------------------------------------------------------------------------

class Run:
    """The program of a case's session, started again as a close ends it."""

    def __init__(self, s, program, demo, asking):
        self.s, self.program, self.demo, self.asking = s, program, demo, asking
        self.p = None
        self.section = None
        self.starts = 0

    def ready(self, section):
        """The program running with the recording open in a window of that view, active;
        the main window's area."""
        if self.p and not self.p.alive():
            raise CaseFailure("the program ended (code %s)" % self.p.process.returncode)
        if self.p and (section != self.section
                       or not re.search(title_of(self.demo), self.p.title(self.p.main))):
            # Another view, or the window went: the recording comes again in the view's kind
            # of window.
            self.finish()
        if not self.p:
            self.s.seed_settings("[Main]\nFrameType=%d\nConfirmExit=%d\n"
                                 % (FRAME_TYPES[section], 1 if self.asking else 0))
            self.starts += 1
            self.p = Program(self.s, self.program, [self.demo], name="start-%d" % self.starts)
            self.p.wait_main(title_of(self.demo))
            self.section = section
        self.p.settle()
        return settled_frame(self.p, self.p.main)

    def finish(self):
        """File > Exit of a program that runs on: code 0, the settings written."""
        p, self.p = self.p, None
        if self.asking:
            code = p.exit_by_menu()
        else:
            p.menu("f", "x")
            code = p.wait_end()
        expect_clean_exit(self.s, p, code, [self.demo])

    def ended(self):
        p, self.p = self.p, None
        expect_clean_exit(self.s, p, p.wait_end(), [self.demo])


def drag_and_close(s, program, demo_writer, n, close, asking=True):
    # The short recording: its X-Y picture is drawn at once also on a slow machine, where the
    # long one's drawing is still running (and is aborted by the press) when the drag begins.
    demo = write_demo(s, demo_writer)[3]
    run = Run(s, program, demo, asking)
    for name, section, ready, tracker in drags(n):
        started = time.monotonic()
        area = run.ready(section)
        p = run.p
        (x, y), held = ready(p, area)
        p.s.x("xdotool", "mousemove", str(x), str(y))
        if held:
            p.s.x("xdotool", "keydown", held)
        p.s.x("xdotool", "mousedown", "1")
        if held:
            p.s.x("xdotool", "keyup", held)
        for step in range(1, 4):  # the drag shows
            p.s.x("xdotool", "mousemove", str(x + 3 * step), str(y + 2 * step))
        outcome = close(p, tracker)
        p.s.x("xdotool", "mouseup", "1", "mousemove", *PARKED)
        print("%s (%s): %s after %.1f s" % (name, section, outcome, time.monotonic() - started))
        if outcome == "ends":
            run.ended()
        elif outcome == "closes":
            p.wait_title(r"^5849 Lumetra$")
        else:
            p.settle()
            expect(re.search(title_of(demo), p.title(p.main)), "the recording's window went")
    if run.p:
        run.finish()


@case
def drags_held_through_ctrl_f4(s, program, demo_writer):
    drag_and_close(s, program, demo_writer, 0, close_child_by_key)


@case
def drags_held_through_close_all(s, program, demo_writer):
    drag_and_close(s, program, demo_writer, 1, close_all_by_menu)


@case
def drags_held_through_main_window_close_asking(s, program, demo_writer):
    drag_and_close(s, program, demo_writer, 2, close_main_window(True))


@case
def drags_held_through_main_window_close_not_asking(s, program, demo_writer):
    drag_and_close(s, program, demo_writer, 3, close_main_window(False), asking=False)


@case
def drags_held_through_file_exit(s, program, demo_writer):
    drag_and_close(s, program, demo_writer, 4, close_by_menu_exit)


@case
def drags_held_through_sigterm(s, program, demo_writer):
    drag_and_close(s, program, demo_writer, 5, close_by_signal)
