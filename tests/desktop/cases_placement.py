"""Where windows come back over starts with one profile: the main window that started
maximized and is then restored by the user (a double click on its title bar) returns to the
frame it had, within a pixel, and a maximized document window keeps its normal rectangle.
Every frame is read from the X server: the window's own window grown by the frame extents
that the window manager announces on it."""

import os
import re

import desktop
from desktop import Program, expect, expect_clean_exit, near, settled_frame

# The stored place of the main window: its frame at 230,140, 1100 x 700.
PLACE = (230, 140, 1100, 700)
STORED = "%d %d %d %d" % (PLACE[0], PLACE[1], PLACE[0] + PLACE[2], PLACE[1] + PLACE[3])


def maximized(p, window):
    state = p.s.x("xprop", "-id", window, "_NET_WM_STATE")
    return ("_NET_WM_STATE_MAXIMIZED_VERT" in state) and ("_NET_WM_STATE_MAXIMIZED_HORZ" in state)


def title_bar_point(p, window):
    """A point in the middle of the window's title bar, left of the title's centre (the
    title bar's buttons sit at its ends)."""
    frame = desktop.frame_geometry(p, window)
    extents = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)",
                        p.s.x("xprop", "-id", window, "_NET_FRAME_EXTENTS"))
    expect(frame and extents, "window %s has no frame" % window)
    top = int(extents.group(3))
    expect(top > 4, "window %s has no title bar (frame extents %s)" % (window, extents.groups()))
    return frame[0] + frame[2] // 3, frame[1] + top // 2


def double_click_title(p, window, maximize, want=None):
    """A double click on the title bar, as a user maximizes or restores a window; waits until
    the window manager has done it, and for the frame (at want, where the case knows it)."""
    x, y = title_bar_point(p, window)
    p.s.x("xdotool", "mousemove", "--sync", str(x), str(y), "click", "--repeat", "2",
          "--delay", "60", "1")
    p.wait("window %s to be %s" % (window, "maximized" if maximize else "restored"),
           lambda: maximized(p, window) == maximize)
    return settled_frame(p, window, want)


def stored_main(s):
    main = s.settings().get("Main", {})
    return main.get("WindowRect"), main.get("CmdShow")


@desktop.case
def maximized_start_restores_to_its_place(s, program, demo_writer):
    """A normal start at the stored place; maximized by a double click, exit; the next start
    shows it maximized and a double click restores it where it was (not a title bar's height
    higher and that much taller); left normal, the start after that is at the same place."""
    s.seed_settings("[Main]\nWindowRect=%s\nCmdShow=1\n" % STORED)
    frames = []
    for start in range(3):
        p = Program(s, program, [])
        p.wait_main()
        p.settle()
        if start == 1:
            p.wait("the main window to start maximized", lambda: maximized(p, p.main))
            frames.append(double_click_title(p, p.main, False, PLACE))
            s.picture("placement_restored")
        else:
            frames.append(settled_frame(p, p.main, PLACE))
        expect(near(frames[-1], PLACE), "start %d: the main window shows at %s, not at %s"
               % (start + 1, frames[-1], PLACE))
        if start == 0:
            double_click_title(p, p.main, True)
        expect_clean_exit(s, p, p.exit_by_menu(), [])
        rect, show = stored_main(s)
        want = ("3" if start == 0 else "1")
        expect(rect == STORED and show == want, "start %d stored WindowRect %s, CmdShow %s "
               "(expected %s and %s)" % (start + 1, rect, show, STORED, want))
    print("main window frames over the starts: %s" % frames)


@desktop.case
def maximized_document_window_keeps_its_place(s, program, demo_writer):
    """A maximized start with a maximized time-axis window: the window's stored normal
    rectangle is the one it had, after one exit and after another, although its sub-window was
    made before the main window showed and was then sized to the main window's area."""
    demo = desktop.write_demo(s, demo_writer)[3]  # DEMO_SHORT.MEM
    wave = "0 0 640 420"
    s.seed_settings("[Main]\nWindowRect=%s\nCmdShow=3\n[Wave]\nWindowRect=%s\nCmdShow=3\n"
                    % (STORED, wave))
    for start in range(2):
        p = Program(s, program, [demo])
        p.wait_main(re.escape(os.path.basename(demo)))  # the maximized child's caption follows
        p.settle()
        p.wait("the main window to start maximized", lambda: maximized(p, p.main))
        expect_clean_exit(s, p, p.exit_by_menu(), [demo])
        stored = s.settings().get("Wave", {})
        expect(stored.get("WindowRect") == wave and stored.get("CmdShow") == "3",
               "start %d stored the time-axis window's WindowRect %s, CmdShow %s (expected %s "
               "and 3)" % (start + 1, stored.get("WindowRect"), stored.get("CmdShow"), wave))
        expect(stored_main(s) == (STORED, "3"), "start %d stored the main window's WindowRect "
               "%s, CmdShow %s" % ((start + 1,) + stored_main(s)))
