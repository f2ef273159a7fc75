#!/usr/bin/env python3
"""Random input as users give it, in a session of the desktop tier (desktop.py): keys of the
accelerator table, menu letters, clicks, drags and wheel turns anywhere in the program's
windows (frames and their decorations included), window commands, files handed over by a
second start, dialogs opened and dismissed, now and then the session's end (a signal). Work is
started now and then (a conversion, a print, metafile output, a preview, a calculation, a
search) and the mouse button held across other input; within two seconds of such a start a
close of one kind or another comes (the kind given least so far), so that closes land while the
work runs. The
program is started again whenever it ends. Any sanitiser report, end by a signal, non-zero exit
code, hang (the window thread neither back in its event loop nor blocking and waking again
within the deadline) or runaway memory is a fault: it is recorded with the number of the input
that came before it, the program is started again, and the run fails at its end.

    random_input.py run --program P --demo-writer W [--seed N] [--seconds S] [--out DIR]
    random_input.py replay LOG --program P --demo-writer W [--from M] [--upto N] [--out DIR]
    random_input.py replay --seed N [--seconds S] --program P --demo-writer W [--out DIR]

Every input is written, as it is given, to DIR/input.jsonl (one JSON object a line; DIR is
test-output/random-input of the build tree that holds the program by default): replay of the
log gives the same inputs again (timing aside), from input M to input N with --from and
--upto. Replay of a seed is a run of it: the same choices as long as the program shows the
same windows. LM_RANDOM_SEED and LM_RANDOM_SECONDS set the seed and the duration when the
options are not given; LM_RANDOM_MEMORY_MB the resident size that counts as runaway (default
6000); LM_DESKTOP_WAIT the deadline of each wait; LM_RANDOM_SANDBOX=0 leaves out the sandbox
below (a release build's crash leaves a core only outside it, and the fault's stack is taken
from that core).

What a user would not do is left out, so that nothing outside the session's folder is touched:
the program's home, working and temporary folders are in the session, printing has no printer
but PDF files (no print server is reachable), typed text holds no path separator, and a window
that is not known to be safe (a file or folder dialog, anything unknown) gets only Esc, Return
or the path of a file in the session typed into it: never a click that could reach another
folder or a file's context menu. Where user namespaces allow it, the program also sees every
folder but the session's read-only (SANDBOX below).
"""

import argparse
import ctypes
import json
import os
import random
import re
import resource
import shutil
import signal
import subprocess
import sys
import time

# desktop.py is imported from the source tree, which stays free of compiled files.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
from desktop import CaseFailure, Program, Session, set_setting, wait_until, write_demo  # noqa: E402

WAIT = desktop.WAIT
MEMORY_MB = int(os.environ.get("LM_RANDOM_MEMORY_MB", "6000"))
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
APP = "5849 Lumetra"
# Dialogs whose every control is safe to click and type into: the program's own dialogs
# (resources/dialogs; Set Tools runs only an executable file that a path names, and typed
# text names none), Qt's print dialog (no printer but PDF files), colour and font choosers,
# and every window titled with the program's name (the main window, previews, message boxes).
# The file and folder dialogs have other titles.
SAFE_TITLES = {
    "About 5849 Lumetra", "Advanced Settings", "Calculation Settings", "Capture Settings",
    "Channel settings", "DATE/TIME", "Density Settings for Dialogs", "Edit Comment",
    "Edit Title Comment", "Enhanced-Format Metafile", "Input Box", "Input Number", "LEVEL",
    "Load calculation settings", "Logging Print Settings", "MAX/MIN", "Parameter Calculation",
    "Please wait...", "Print Setup", "Printing", "Properties", "Screen Print Settings",
    "Screen Print", "Search", "Section Cursor", "Select CH", "Select Window",
    "Set Waveform Display Range", "Time-Axis Cursor", "Volt Cursor", "Waveform Control",
    "Waveform Detail Print Settings", "Waveform Detail Print", "Waveform Graph Settings",
    "Waveform Information", "Waveform Info.", "Set Tools", "XY Cursor", "XY Synthesis Range Settings", "XY Graph Settings",
    "Specify a File Number", "Print", "Printer Properties", "Select Color", "Select Font"}
# Typed text: letters, digits and what numbers hold; no separator of folders.
TEXT = "abcdefghijklmnopqrstuvwxyz0123456789 .,-"
MENU_LETTERS = "fevdstwh"
KEYS = ["Escape", "Return", "Tab", "shift+Tab", "space", "Up", "Down", "Left", "Right", "Home",
        "End", "Prior", "Next", "Delete", "BackSpace", "F1", "F2", "F3", "F4", "F6", "shift+F6",
        "F10", "F12", "ctrl+F12", "ctrl+Tab", "ctrl+F4", "ctrl+F6", "alt+F4", "Menu",
        "shift+F10", "plus", "minus", "ctrl+a", "ctrl+z", "ctrl+x", "ctrl+v", "ctrl+Home",
        "ctrl+End", "shift+Right", "shift+Down"]
# View > Waveform, Logging, X-Y (shared letter: Return chooses it), FFT; Window > Close, Close
# All, Cascade, Tile, Arrange Icons, Split Window, Sync Mode (a repeated letter goes to the
# next item that has it).
VIEW_KEYS = [["w"], ["l"], ["x", "Return"], ["f"]]
WINDOW_KEYS = [["Return"], ["a", "Return"], ["c", "c", "Return"], ["t"], ["a", "a", "Return"],
               ["p"], ["s"]]
TOOL_KEYS = ["ctrl+t", "ctrl+u", "ctrl+r", "ctrl+i", "ctrl+f", "ctrl+m", "ctrl+n", "ctrl+y"]
# Work that shows a box while it runs (the titles), and how it starts: keys to the main window,
# then what its dialog takes (a file of the session's home typed into a file dialog, or keys and
# a file of the session's home in one of the program's own dialogs).
WORK_TITLES = ("Please wait...", "Printing", "Enhanced-Format Metafile")
WORK = {
    "convert": dict(keys=["ctrl+s"], file="out%d.csv"),
    "convert between cursors": dict(keys=["alt+f", "b"], file="out%d.csv"),
    "batch": dict(keys=["ctrl+b"], file="recording"),
    "detail print": dict(keys=["ctrl+shift+p"], then=["Tab", "Tab", "ctrl+a"], name="print%d.pdf"),
    "metafile": dict(keys=["ctrl+shift+p"], then=["alt+m"], file="page%d.emf"),
    "preview": dict(keys=["ctrl+shift+v"]),
    "calculation": dict(keys=["ctrl+m"], then=["alt+c"]),
    "search": dict(keys=["ctrl+f"], then=["Return"]),
}
# The closes given while work runs or the mouse button is held.
# The caption's close button is clicked where it was before the work started (a disabled
# window draws its captions grey); a held button gives every other kind.
CLOSES = ["ctrl+F4", "caption close button", "alt+F4", "task bar", "Window > Close All",
          "File > Exit", "forward button", "hand-over", "signal"]
# poll, ppoll, epoll_wait, epoll_pwait (x86-64): where an event loop waits.
POLL_CALLS = {"7", "271", "232", "281"}
SIGNALS = {"TERM": signal.SIGTERM, "HUP": signal.SIGHUP, "INT": signal.SIGINT}
# The program's view of the file system where user namespaces allow it: everything read-only
# but the session's folder (and /dev, /proc, /sys), so that no input, whatever it types or
# clicks, can write elsewhere. The program sees itself as the namespace's root.
SANDBOX = r"""
root="$1"; shift
mount --bind "$root" "$root" || exit 97
while read -r _ m _; do
  case "$m" in /proc|/proc/*|/sys|/sys/*|/dev|/dev/*|"$root") continue;; esac
  mount -o remount,bind,ro "$m" 2>/dev/null
done < /proc/self/mounts
if touch /.lm-write-probe 2>/dev/null; then rm -f /.lm-write-probe; exit 98; fi
exec "$@"
"""
REPORTS = ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer",
           "SUMMARY: UndefinedBehaviorSanitizer", "terminate called", "malloc(): ",
           "free(): ", "double free", "corrupted")


def accelerators():
    """The accelerator table's keys (resources/menus/app.menu) as xdotool names them."""
    keys = []
    text = open(os.path.join(SOURCE, "resources", "menus", "app.menu")).read()
    for block in re.findall(r"^accelerators \d+\n(.*?)^endaccelerators", text, re.M | re.S):
        for name in re.findall(r'^\s*"([^"]+)"', block, re.M):
            parts = name.split("+")
            key = parts[-1]
            key = "KP_" + key[3:] if key.startswith("Num") else key.lower() if len(key) == 1 else key
            keys.append("+".join([m.lower() for m in parts[:-1]] + [key]))
    return keys


class X(desktop.Xlib):
    """The session's X server as the driver sees it, in-process (an X client per query costs
    a tenth of a second on a loaded machine): the program's windows, their titles and
    frames, the focus, and input made with the XTEST extension as a keyboard and a mouse
    make it."""

    class Attributes(ctypes.Structure):
        _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                    ("height", ctypes.c_int), ("border_width", ctypes.c_int),
                    ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                    ("root", ctypes.c_ulong), ("c_class", ctypes.c_int),
                    ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                    ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                    ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                    ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                    ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                    ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                    ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]

    MODIFIERS = {"ctrl": "Control_L", "alt": "Alt_L", "shift": "Shift_L"}
    CHARACTERS = {" ": "space", ".": "period", ",": "comma", "-": "minus", "_": "minus",
                  "/": "slash"}

    def __init__(self, display):
        super().__init__(display)  # the display, its root, and errors answered as nulls
        x = self.x
        self.t = ctypes.CDLL("libXtst.so.6")
        P, U, I, L = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long
        ptr = ctypes.POINTER
        for name, res, args in [
                ("XFree", I, [P]),
                ("XGetWindowProperty", I, [P, U, U, L, L, I, U, ptr(U), ptr(I), ptr(U), ptr(U),
                                           ptr(P)]),
                ("XQueryTree", I, [P, U, ptr(U), ptr(U), ptr(P), ptr(ctypes.c_uint)]),
                ("XGetWindowAttributes", I, [P, U, P]),
                ("XTranslateCoordinates", I, [P, U, U, I, I, ptr(I), ptr(I), ptr(U)]),
                ("XQueryPointer", I, [P, U, ptr(U), ptr(U), ptr(I), ptr(I), ptr(I), ptr(I),
                                      ptr(ctypes.c_uint)]),
                ("XIconifyWindow", I, [P, U, I]), ("XStringToKeysym", U, [ctypes.c_char_p]),
                ("XKeysymToKeycode", ctypes.c_ubyte, [P, U])]:
            getattr(x, name).restype, getattr(x, name).argtypes = res, args
        self.t.XTestFakeKeyEvent.argtypes = [P, ctypes.c_uint, I, U]
        self.t.XTestFakeButtonEvent.argtypes = [P, ctypes.c_uint, I, U]
        self.t.XTestFakeMotionEvent.argtypes = [P, I, I, I, U]
        self.atoms = {}

    def atom(self, name):
        if name not in self.atoms:
            self.atoms[name] = self.x.XInternAtom(self.d, name.encode(), 0)
        return self.atoms[name]

    def prop(self, w, name):
        """A property's format and bytes (None when it is not there)."""
        kind, fmt, n, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        if self.x.XGetWindowProperty(self.d, w, self.atom(name), 0, 65536, 0, 0, ctypes.byref(kind),
                                     ctypes.byref(fmt), ctypes.byref(n), ctypes.byref(after),
                                     ctypes.byref(data)) != 0 or not data.value:
            return None
        try:
            if fmt.value == 32:  # Xlib gives 32-bit items as longs
                return list((ctypes.c_ulong * n.value).from_address(data.value))
            return ctypes.string_at(data.value, n.value * fmt.value // 8)
        finally:
            self.x.XFree(data)

    def cardinals(self, w, name):
        value = self.prop(w, name)
        return value if isinstance(value, list) else []

    def title(self, w):
        value = self.prop(w, "_NET_WM_NAME") or self.prop(w, "WM_NAME")
        return value.decode("utf-8", "replace") if isinstance(value, bytes) else ""

    def attributes(self, w):
        a = self.Attributes()
        return a if self.x.XGetWindowAttributes(self.d, w, ctypes.byref(a)) else None

    def children(self, w):
        root, parent, kids, n = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p(), ctypes.c_uint()
        if not self.x.XQueryTree(self.d, w, ctypes.byref(root), ctypes.byref(parent),
                                 ctypes.byref(kids), ctypes.byref(n)):
            return 0, []
        out = list((ctypes.c_ulong * n.value).from_address(kids.value)) if kids.value else []
        if kids.value:
            self.x.XFree(kids)
        return parent.value, out

    def top(self, w):
        """The child of the root that holds w (its frame, for a managed window)."""
        while True:
            parent, _ = self.children(w)
            if not parent or parent == self.root:
                return w
            w = parent

    def windows(self, pid):
        """The program's visible windows, bottom to top: [(id, title, popup)]."""
        out = []
        for w in self.cardinals(self.root, "_NET_CLIENT_LIST_STACKING"):
            a = self.attributes(w)
            if a and a.map_state == 2 and self.cardinals(w, "_NET_WM_PID")[:1] == [pid]:
                out.append((w, self.title(w), False))
        for w in self.children(self.root)[1]:
            a = self.attributes(w)
            if a and a.map_state == 2 and a.override_redirect \
                    and self.cardinals(w, "_NET_WM_PID")[:1] == [pid]:
                out.append((w, "", True))
        return out

    def active(self):
        return (self.cardinals(self.root, "_NET_ACTIVE_WINDOW") or [0])[0]

    def frame(self, w, popup):
        """A window's rectangle with its decorations, in screen coordinates."""
        a = self.attributes(w)
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        if not a or not self.x.XTranslateCoordinates(self.d, w, self.root, 0, 0, ctypes.byref(x),
                                                     ctypes.byref(y), ctypes.byref(child)):
            return None
        left, right, top, bottom = (self.cardinals(w, "_NET_FRAME_EXTENTS") + [0] * 4)[:4] \
            if not popup else (0, 0, 0, 0)
        return x.value - left, y.value - top, a.width + left + right, a.height + top + bottom

    def under_pointer(self):
        root, child = ctypes.c_ulong(), ctypes.c_ulong()
        i, mask = ctypes.c_int(), ctypes.c_uint()
        self.x.XQueryPointer(self.d, self.root, ctypes.byref(root), ctypes.byref(child),
                             ctypes.byref(i), ctypes.byref(i), ctypes.byref(i), ctypes.byref(i),
                             ctypes.byref(mask))
        return child.value

    def move(self, x, y):
        self.t.XTestFakeMotionEvent(self.d, -1, x, y, 0)
        self.x.XSync(self.d, 0)

    def button(self, b, press):
        self.t.XTestFakeButtonEvent(self.d, b, 1 if press else 0, 0)
        self.x.XSync(self.d, 0)

    def keycode(self, name):
        return self.x.XKeysymToKeycode(self.d, self.x.XStringToKeysym(name.encode()))

    def key(self, combo):
        """A key with its modifiers, as xdotool names it ("ctrl+shift+j")."""
        parts = combo.split("+")
        codes = [self.keycode(self.MODIFIERS.get(m, m)) for m in parts[:-1]]
        codes.append(self.keycode(self.CHARACTERS.get(parts[-1], parts[-1])))
        codes = [c for c in codes if c]
        for c in codes:
            self.t.XTestFakeKeyEvent(self.d, c, 1, 0)
        for c in reversed(codes):
            self.t.XTestFakeKeyEvent(self.d, c, 0, 0)
        self.x.XSync(self.d, 0)

    def type(self, text):
        for c in text:
            shifted = c.isupper() or c == "_"
            self.key(("shift+" if shifted else "") + self.CHARACTERS.get(c, c.lower()))

    def message(self, w, name, *data):
        """A client message to the window manager about w."""
        self.ask_window_manager(w, self.atom(name), *data)
        self.x.XSync(self.d, 0)

    def activate(self, w):
        self.message(w, "_NET_ACTIVE_WINDOW", 2, 0, 0)  # 2: a pager asks, as xdotool does

    def minimise(self, w):
        self.x.XIconifyWindow(self.d, w, 0)
        self.x.XSync(self.d, 0)



class Fault(Exception):
    pass


class Driver:
    """The program of a session, its restarts, and the inputs given to it."""

    def __init__(self, session, program, demo_writer, out, log_path):
        self.s, self.program, self.out = session, program, out
        # Home, working and temporary folders in the session: every default path is there.
        self.home = os.path.join(session.root, "home")
        os.makedirs(os.path.join(self.home, "tmp"))
        session.env.update(HOME=self.home, TMPDIR=os.path.join(self.home, "tmp"),
                           CUPS_SERVER=os.path.join(session.runtime, "no-print-server"))
        self.files = write_demo(session, demo_writer)
        self.names = [os.path.basename(f) for f in self.files]
        self.folder = os.path.dirname(self.files[0])
        self.x = X(session.env["DISPLAY"])
        self.sandbox = ["unshare", "--mount", "--map-root-user", "sh", "-c", SANDBOX, "sandbox",
                        session.root]
        if os.environ.get("LM_RANDOM_SANDBOX") == "0":
            self.sandbox = []
        elif subprocess.run(self.sandbox + ["true"], stdin=subprocess.DEVNULL,
                            capture_output=True).returncode != 0:
            print("no read-only sandbox here (unshare failed): the input rules alone keep the "
                  "run in the session's folder", flush=True)
            self.sandbox = []
        self.accels = accelerators()
        # Conversions write into the session's home, batch conversions too (which have no
        # folder of their own to write into before one is chosen).
        set_setting(session, "Save", "CsvSaveFolder", self.home)
        self.p = self.other = None
        self.main = 0
        self.starts = self.events = self.handovers = 0
        self.held = False  # the mouse button, held across other input
        self.caption = None  # the active document window's caption close button, last seen
        self.closes = {kind: 0 for kind in CLOSES}  # given while work ran
        self.runs = {what: 0 for what in WORK}  # work seen running, per kind
        self.holds = 0  # the mouse button pressed and held, with a drag begun
        self.faults = []
        self.unknown = set()
        self.log = open(log_path, "w")
        self.started_at = time.monotonic()

    # ---- what the program shows ------------------------------------------------------------

    def windows(self):
        """The visible windows of the program, bottom to top: [(id, title, popup)]."""
        if not self.p or not self.p.alive():
            return []
        shown = self.x.windows(self.p.process.pid)
        if not self.main or not self.x.attributes(self.main):  # the first one stays while it lives
            self.main = self.main_window(shown) or self.main
        return shown

    @staticmethod
    def main_window(shown):
        # "5849 Lumetra", "DEMO.MEM - 5849 Lumetra", "... - [XY Screen <DEMO.MEM>]" (a child
        # maximised)
        return next((w for w, title, popup in shown
                     if not popup and re.search(r"(^| - )5849 Lumetra($| - \[)", title)), 0)

    @staticmethod
    def safe(title):
        # Tool dialogs name their recording after the caption: "Search <DEMO.MEM>".
        return re.sub(r" <[^<>]*>$", "", title) in SAFE_TITLES or APP in title

    def unsafe(self, shown):
        found = [(w, title) for w, title, popup in shown if not popup and not self.safe(title)]
        self.unknown.update(title for _, title in found)
        return found

    # ---- the inputs ---------------------------------------------------------------------------

    def record(self, event):
        self.events += 1
        event = dict(n=self.events, t=round(time.monotonic() - self.started_at, 2), **event)
        self.log.write(json.dumps(event) + "\n")
        self.log.flush()
        return event

    def choose(self, rng):
        """The next input for what the program shows now."""
        if not self.p or not self.p.alive():
            files = rng.sample(self.names, rng.choice([0, 1, 1, 1, 2]))
            return dict(do="start", files=files, frame=rng.choice([None, None, 0, 1, 2, 3]))
        shown = self.windows()
        unsafe = self.unsafe(shown)
        if self.held and rng.random() < 0.3:
            return dict(do="release")
        if unsafe:
            how = rng.choices(["escape", "return", "path"], [6, 1, 3])[0]
            name = rng.choice(self.names + ["out%d.csv" % rng.randrange(10),
                                            "out%d.pdf" % rng.randrange(10)])
            return dict(do="answer", how=how, path=name, title=unsafe[-1][1])
        kinds = ["accel", "menu", "click", "drag", "wheel", "type", "key", "view", "window",
                 "tool", "wm", "handover", "signal", "work", "press"]
        weights = [18, 16, 22, 4, 4, 4, 10, 5, 5, 5, 3, 1, 0.2, 5, 2]
        if self.held:  # the button stays down: no other button meanwhile
            weights = [w if k not in ("click", "drag", "wheel", "press") else 0
                       for k, w in zip(kinds, weights)]
        kind = rng.choices(kinds, weights)[0]
        if any(p for _, _, p in shown) and rng.random() < 0.5:
            kind = rng.choice(["click", "key", "key"])  # a menu is open: mostly at it
        fx, fy = round(rng.random(), 4), round(rng.random(), 4)
        where = rng.choices(["active", "main", "popup", "any"], [6, 2, 2, 1])[0]
        if kind == "accel":
            return dict(do="key", keys=[rng.choice(self.accels)])
        if kind == "menu":
            follow = [rng.choice(list("abcdefghijklmnopqrstuvwxyz") + ["Down", "Up", "Right",
                                 "Left", "Return", "Escape"]) for _ in range(rng.randint(1, 3))]
            return dict(do="key", keys=["alt+" + rng.choice(MENU_LETTERS)] + follow)
        if kind == "click":
            return dict(do="click", where=where, x=fx, y=fy,
                        button=rng.choices([1, 3, 2], [8, 3, 1])[0],
                        count=rng.choices([1, 2], [5, 1])[0])
        if kind == "drag":
            return dict(do="drag", where=where, x=fx, y=fy,
                        x2=round(min(1, max(0, fx + rng.uniform(-0.3, 0.3))), 4),
                        y2=round(min(1, max(0, fy + rng.uniform(-0.3, 0.3))), 4))
        if kind == "wheel":
            return dict(do="click", where=where, x=fx, y=fy, button=rng.choice([4, 5, 6, 7]),
                        count=rng.randint(1, 5))
        if kind == "type":
            return dict(do="key", keys=list(rng.choice(TEXT) for _ in range(rng.randint(1, 8))))
        if kind == "key":
            return dict(do="key", keys=[rng.choice(KEYS) for _ in range(rng.randint(1, 2))])
        if kind == "view":
            return dict(do="key", keys=["alt+v"] + rng.choice(VIEW_KEYS))
        if kind == "window":
            return dict(do="key", keys=["alt+w"] + rng.choice(WINDOW_KEYS))
        if kind == "tool":
            return dict(do="key", keys=[rng.choice(TOOL_KEYS)])
        if kind == "wm":
            return dict(do="wm", what=rng.choice(["minimise", "restore", "maximise", "close"]),
                        x=fx)
        if kind == "handover":
            return dict(do="handover", files=rng.sample(self.names, rng.randint(1, 2)))
        # Work, and the mouse button held now and then, with a close of the kind given least
        # so far while it runs (for a hold: mostly).
        def least(kinds):
            fewest = min(self.closes[k] for k in kinds)
            return rng.choice([k for k in kinds if self.closes[k] == fewest])
        if kind == "work":
            return dict(do="work", what=rng.choice(sorted(WORK)), number=rng.randrange(10),
                        file=rng.choice(self.names), close=least(CLOSES))
        if kind == "press":
            close = least([k for k in CLOSES if k != "caption close button"])
            return dict(do="press", where=where, x=fx, y=fy,
                        x2=round(min(1, max(0, fx + rng.uniform(-0.1, 0.1))), 4),
                        y2=round(min(1, max(0, fy + rng.uniform(-0.1, 0.1))), 4),
                        close=close if rng.random() < 0.7 else None)
        return dict(do="signal", signal=rng.choice(sorted(SIGNALS)))

    def perform(self, e):
        do = e["do"]
        if do == "start":
            return self.start(e["files"], e.get("frame"))
        if not self.p or not self.p.alive():
            self.start([], None)
        shown = self.windows()
        unsafe = self.unsafe(shown)
        if do == "signal":
            # The session ends: the program closes as on File > Exit, without its question.
            self.p.process.send_signal(SIGNALS[e["signal"]])
            try:
                self.p.process.wait(timeout=WAIT)
            except subprocess.TimeoutExpired:
                raise Fault("%s did not end after SIG%s" % (self.p.name, e["signal"]))
            return
        if do == "handover":
            return self.handover(e["files"])
        if do == "release":
            return self.release()
        if unsafe:  # such a window gets nothing more than an answer
            return self.answer(unsafe[-1][0], e if do == "answer" else dict(how="escape"))
        if do == "answer":
            return
        if do == "wm":
            return self.wm(e, shown)
        if do == "key":
            self.focus(shown)
            for i, k in enumerate(e["keys"]):
                self.x.key(k)
                time.sleep(0.08 if i == 0 and k.startswith("alt+") else 0.02)
            return
        if do == "work":
            self.caption = None
            if e["close"] == "caption close button":
                self.caption = self.caption_close_button(shown)
            started = time.monotonic()
            self.work(e)
            # The close within two seconds of the start, once the work shows that it runs.
            while time.monotonic() < started + 2 and self.p.alive():
                shown = self.windows()
                if self.working(shown):
                    self.runs[e["what"]] += 1
                    return self.close(e["close"], shown)
                time.sleep(0.02)
            return
        target = self.target(e["where"], shown)
        rect = target and self.x.frame(*target)
        if not rect:
            return
        x, y, width, height = rect
        px, py = int(x + e["x"] * (width - 1)), int(y + e["y"] * (height - 1))
        if not self.ours(px, py, shown):
            return
        if do == "press":  # a drag begun and held, the close within a second
            self.x.button(1, True)
            self.held = True
            self.holds += 1
            qx, qy = int(x + e["x2"] * (width - 1)), int(y + e["y2"] * (height - 1))
            for i in range(1, 4):
                self.x.move(px + (qx - px) * i // 3, py + (qy - py) * i // 3)
                time.sleep(0.02)
            if e.get("close"):
                self.close(e["close"], self.windows())
            return
        if do == "click":
            for _ in range(e["count"]):
                self.x.button(e["button"], True)
                self.x.button(e["button"], False)
                time.sleep(0.03)
        else:
            qx, qy = int(x + e["x2"] * (width - 1)), int(y + e["y2"] * (height - 1))
            self.x.button(1, True)
            for i in range(1, 6):
                self.x.move(px + (qx - px) * i // 5, py + (qy - py) * i // 5)
                time.sleep(0.02)
            self.x.button(1, False)

    def ours(self, px, py, shown):
        """Moves the pointer to (px, py): whether a window of the program is there (a click
        on the desktop would open the window manager's own menu)."""
        if min(px, py) < 0:
            return False
        self.x.move(px, py)
        under = self.x.under_pointer()
        return any(under == (w if popup else self.x.top(w)) for w, _, popup in shown)

    def focus(self, shown):
        """Keys go to a window of the program: the main one when none of them has the focus."""
        active = self.x.active()
        if any(w == active or popup for w, _, popup in shown):
            return
        if self.main:
            self.activate(self.main)

    def activate(self, w):
        self.x.activate(w)
        deadline = time.monotonic() + 2
        while self.x.active() != w and time.monotonic() < deadline:
            time.sleep(0.02)

    def target(self, where, shown):
        popups = [(w, True) for w, _, p in shown if p]
        framed = [(w, False) for w, _, p in shown if not p]
        active = self.x.active()
        if where == "popup" and popups:
            return popups[-1]
        if where == "main" and self.main_window(shown):
            return self.main_window(shown), False
        if where == "active" and any(w == active for w, _ in framed):
            return active, False
        if where == "any" and framed:
            return framed[0]  # the bottom one: often partly covered
        return popups[-1] if popups else framed[-1] if framed else None

    def answer(self, w, e):
        """A window not known to be safe: Esc, Return, or a file of the session typed in."""
        self.activate(w)
        if e["how"] == "path" and e.get("path"):
            path = os.path.join(self.folder if e["path"] in self.names else self.home, e["path"])
            self.x.key("ctrl+a")
            self.x.type(path)
            self.x.key("Return")
        else:
            self.x.key("Return" if e["how"] == "return" else "Escape")

    def wm(self, e, shown):
        what = e["what"]
        if not self.main:
            return
        if what == "minimise":
            self.x.minimise(self.main)
        elif what == "restore":
            self.activate(self.main)
        elif what == "maximise":  # a double click on the title bar
            rect = self.x.frame(self.main, False)
            if rect and self.ours(int(rect[0] + rect[2] * (0.3 + 0.4 * e["x"])), rect[1] + 8, shown):
                for _ in range(2):
                    self.x.button(1, True)
                    self.x.button(1, False)
                    time.sleep(0.03)
        elif what == "close":  # the window manager's close of the active window
            self.focus(shown)
            self.x.key("alt+F4")

    # ---- work and the closes that come while it runs ----------------------------------------

    def working(self, shown):
        """Work runs with its box, a preview page draws, or the mouse button is held."""
        return self.held or any(not popup and (title in WORK_TITLES or "Press Esc key" in title)
                                for _, title, popup in shown)

    def work(self, e):
        """Starts work from the main window: its keys, then its dialog's answer (a file of the
        session typed into a file dialog, keys and a file of the session in the program's own)."""
        work = WORK[e["what"]]
        self.clear(6)  # what a user closes before starting work
        shown = self.windows()
        if not self.keys_to_main(work["keys"]):
            return

        def dialog():
            """A window of the program that was not there before the keys, once active."""
            known = {w for w, _, _ in shown}
            deadline = time.monotonic() + 3
            while time.monotonic() < deadline and self.p.alive():
                active = self.x.active()
                if active not in known and any(w == active and not popup
                                               for w, _, popup in self.windows()):
                    return True
                time.sleep(0.02)
            return False
        if ("then" in work or "file" in work) and not dialog():
            return
        if "then" in work:
            shown = self.windows()
            self.keys(work["then"])
        if "name" in work:  # the print dialog's output file, in the session's home
            self.x.type(os.path.join(self.home, work["name"] % e["number"]))
            self.x.key("Return")
        elif "file" in work:
            if "then" in work and not dialog():
                return
            unsafe = self.unsafe(self.windows())
            if unsafe:
                name = e["file"] if work["file"] == "recording" else work["file"] % e["number"]
                self.answer(unsafe[-1][0], dict(how="path", path=name))

    def keys(self, keys):
        for k in keys:
            self.x.key(k)
            time.sleep(0.08 if k.startswith("alt+") else 0.02)

    def keys_to_main(self, keys):
        """Keys to the main window once it is the active one; none when another window keeps
        the focus (a dialog of the program's that is modal, which such keys must not reach)."""
        if not self.main:
            return False
        self.activate(self.main)
        if self.x.active() != self.main:
            return False
        self.keys(keys)
        return True

    def close(self, how, shown):
        """A close of one kind; counted when it is given while work runs or the button is
        held."""
        if self.give_close(how, shown) and self.working(shown):
            self.closes[how] += 1

    def give_close(self, how, shown):
        """Gives a close; whether it could be given."""
        if how == "signal":
            self.p.process.send_signal(signal.SIGTERM)
            try:
                self.p.process.wait(timeout=WAIT)
            except subprocess.TimeoutExpired:
                raise Fault("%s did not end after SIGTERM during work" % self.p.name)
            return True
        if how == "hand-over":
            self.handover([self.names[-1]])
            return True
        if not self.main:
            return False
        if how == "task bar":
            self.x.message(self.main, "_NET_CLOSE_WINDOW", 0, 2)
            return True
        if how in ("forward button", "caption close button"):
            rect = self.x.frame(self.main, False)
            at = self.caption if how == "caption close button" else \
                rect and (rect[0] + rect[2] // 6, rect[1] + rect[3] // 2)
            if not at or not self.ours(at[0], at[1], shown) \
                    or self.x.under_pointer() != self.x.top(self.main):
                return False
            button = 9 if how == "forward button" else 1
            self.x.button(button, True)
            self.x.button(button, False)
            return True
        # Typed into the main window, which may be made the active one while work runs.
        return self.keys_to_main({"ctrl+F4": ["ctrl+F4"], "alt+F4": ["alt+F4"],
                                  "Window > Close All": ["alt+w", "a", "Return"],
                                  "File > Exit": ["alt+f", "x"]}[how])

    def caption_close_button(self, shown):
        """The close button of the active document window's caption, while the main window
        is enabled: the right end of the topmost rows of the main window that hold a long run
        of the active caption's blue (None when no such caption shows, e.g. a maximised
        document window)."""
        rect = self.main and self.x.frame(self.main, False)
        if not rect or self.unsafe(shown):
            return None
        x, y, width, height = rect
        x, y = max(0, x), max(0, y)
        width, height = min(width, desktop.SCREEN_SIZE[0] - x), min(height, desktop.SCREEN_SIZE[1] - y)
        if width < 200 or height < 50:
            return None
        return desktop.caption_close_point(self.x.grab(x, y, width, height))

    def release(self):
        if self.held:
            self.x.button(1, False)
            self.held = False

    def wait_main(self, p):
        def probe():
            if p.process.poll() is not None:
                raise CaseFailure("%s ended (code %s) before its main window showed"
                                  % (p.name, p.process.returncode))
            return self.main_window(self.x.windows(p.process.pid))
        self.main = wait_until("the main window of " + p.name, probe, WAIT)

    def start(self, files, frame):
        if self.p and self.p.alive():
            return
        self.release()
        if frame is not None:
            set_setting(self.s, "Main", "FrameType", frame)
        self.starts += 1
        self.p = self.spawn(files, "lumetra-%d" % self.starts)
        self.wait_main(self.p)

    def spawn(self, files, name):
        p = Program.__new__(Program)
        p.s, p.name, p.main, p.start_event = self.s, name, None, self.events
        # Its reports, which the exit at the end waits on.
        p.reports = desktop.Reports(os.path.join(self.s.root, name + ".reports"))
        fd = p.reports.descriptor()
        try:
            p.process = self.s._spawn(self.sandbox + desktop.WRAPPER + [self.program]
                                      + [os.path.join(self.folder, f) for f in files],
                                      name + ".log", extra_env={desktop.REPORT_VARIABLE: str(fd)},
                                      pass_fds=(fd,), cwd=self.home)
        finally:
            os.close(fd)
        return p

    def handover(self, files):
        self.handovers += 1
        other = self.other = self.spawn(files, "handover-%d" % self.handovers)
        try:
            code = other.process.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            if self.p.alive():
                raise Fault("the second start (handover-%d) did not end" % self.handovers)
            self.p, self.main = other, 0  # the first had ended meanwhile: the second is the program now
            self.p.start_event = self.events
            return
        self.check_end(other, code)

    # ---- faults ------------------------------------------------------------------------------

    def log_text(self, p):
        try:
            return open(os.path.join(self.s.root, p.name + ".log"), errors="replace").read()
        except OSError:
            return ""

    def check_end(self, p, code):
        text = self.log_text(p)
        report = next((r for r in REPORTS if r in text), None)
        if code != 0 or report:
            why = "ended by signal %d" % -code if code < 0 else "ended with %d" % code
            raise Fault("%s %s%s" % (p.name, why, ", its output holds '%s'" % report if report else ""))

    def wakeups(self):
        """How often the window thread has blocked and woken again."""
        pid = self.p.process.pid
        try:
            with open("/proc/%d/task/%d/status" % (pid, pid)) as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        return int(line.split()[1])
        except OSError:
            pass
        return 0

    def rss_mb(self):
        try:
            with open("/proc/%d/status" % self.p.process.pid) as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        return int(line.split()[1]) // 1024
        except OSError:
            pass
        return 0

    def check(self):
        """After each input: the program has ended cleanly, or is back in its event loop
        within the deadline with its memory bounded."""
        if not self.p:
            return
        code = self.p.process.poll()
        if code is not None:
            return self.check_end(self.p, code)
        # The window thread waits in poll whenever it has handled what came. One that is busy
        # but turning (a view that repaints while it scrolls waits for the X server at each
        # picture) blocks and wakes again and again. One seen doing neither for the whole
        # deadline is spinning or stuck.
        time.sleep(0.03)
        start, woken = time.monotonic(), self.wakeups()
        pid = self.p.process.pid
        while time.monotonic() < start + WAIT:
            try:
                call = open("/proc/%d/task/%d/syscall" % (pid, pid)).read().split()
            except OSError:
                call = []
            if call and call[0] in POLL_CALLS:
                return
            if time.monotonic() > start + 1 and self.wakeups() > woken + 10:
                return
            if self.rss_mb() > MEMORY_MB:
                raise Fault("%s holds %d MB (runaway memory)" % (self.p.name, self.rss_mb()))
            if self.p.process.poll() is not None:
                return self.check()
            time.sleep(0.01)
        raise Fault("%s neither waited for events nor made progress for %d s (hang)"
                    % (self.p.name, WAIT))

    def fault(self, why):
        """Records a fault with what is needed to see it again, and clears the way."""
        n = len(self.faults) + 1
        base = os.path.join(self.out, "fault-%d" % n)
        for p in (self.p, self.other):
            if p and p.alive():
                if shutil.which("gdb"):
                    stack = subprocess.run(["gdb", "-p", str(p.process.pid), "-batch", "-ex",
                                            "thread apply all bt"], capture_output=True,
                                           text=True, timeout=300).stdout
                    open(base + "-" + p.name + "-stack.txt", "w").write(stack)
                p.process.kill()
                p.process.wait()
            text = self.log_text(p) if p else ""
            if text:
                open(base + "-" + p.name + ".log", "w").write(text)
            # A release build's crash: its stack from the core, in the program's working
            # folder of the moment (which its file dialogs change).
            core = next((os.path.join(d, "core") for d, _, names in os.walk(self.s.root)
                         if "core" in names), None)
            if p and core:
                if shutil.which("gdb"):
                    stack = subprocess.run(["gdb", "-batch", "-ex", "thread apply all bt",
                                            self.program, core], capture_output=True,
                                           text=True, timeout=300).stdout
                    open(base + "-" + p.name + "-stack.txt", "w").write(stack)
                os.remove(core)
        self.release()
        first = self.p.start_event if self.p else 0
        self.faults.append(dict(n=n, why=why, event=self.events, start=first))
        self.log.write(json.dumps(dict(fault=n, why=why, after=self.events)) + "\n")
        self.log.flush()
        print("FAULT %d after input %d (this start began at input %d): %s"
              % (n, self.events, first, why), flush=True)
        self.p = self.other = None

    def clear(self, rounds):
        """Closes menus and dialogs with Esc until the main window is the active one."""
        for _ in range(rounds):
            shown = self.windows()
            unsafe = self.unsafe(shown)
            if unsafe:
                self.answer(unsafe[-1][0], dict(how="escape"))
            elif any(p for _, _, p in shown) or self.x.active() != self.main:
                self.focus(shown)
                if self.x.active() == self.main and not any(p for _, _, p in shown):
                    break
                self.x.key("Escape")
            else:
                break
            self.check()

    def finish(self):
        """Ends the program as a user does: menus and dialogs closed with Esc, then File >
        Exit and Return to its question (SIGTERM where that does not come through)."""
        self.release()
        if not self.p or not self.p.alive():
            return
        self.clear(20)
        try:
            self.p.main = str(self.main)
            self.p.exit_by_menu()
        except CaseFailure:
            if self.p.alive():
                self.p.process.send_signal(signal.SIGTERM)
                self.p.wait_end()
        self.check_end(self.p, self.p.process.returncode)


def drive(a, events):
    """Runs the inputs (a generator of events, given the driver) and returns the exit code."""
    os.makedirs(a.out, exist_ok=True)
    # A crash leaves a core in the program's working folder, the session's home (the sanitiser
    # build prints its stack and leaves none).
    hard = resource.getrlimit(resource.RLIMIT_CORE)[1]
    resource.setrlimit(resource.RLIMIT_CORE, (hard, hard))
    s = Session()
    driver = None
    try:
        driver = Driver(s, a.program, a.demo_writer, a.out, os.path.join(a.out, "input.jsonl"))
        for e in events(driver):
            e = driver.record(e)
            try:
                driver.perform(e)
                driver.check()
            except (Fault, CaseFailure, subprocess.SubprocessError) as f:
                driver.fault(str(f))
        try:
            driver.finish()
        except (Fault, CaseFailure, subprocess.SubprocessError) as f:
            driver.fault(str(f))
    finally:
        if driver:
            driver.log.close()
            driver.x.close()
        s.close()
    print("inputs %d, starts %d (restarts %d), hand-overs %d, faults %d; input log %s"
          % (driver.events, driver.starts, max(0, driver.starts - 1), driver.handovers,
             len(driver.faults), os.path.join(a.out, "input.jsonl")))
    print("work seen running %d (%s); button held with a drag begun %d"
          % (sum(driver.runs.values()), ", ".join("%s %d" % kv for kv in driver.runs.items()),
             driver.holds))
    print("closes during work %d (%s)"
          % (sum(driver.closes.values()),
             ", ".join("%s %d" % kv for kv in driver.closes.items())))
    if driver.unknown:
        print("windows answered with keys only: %s" % sorted(driver.unknown))
    for f in driver.faults:
        print("fault %d after input %d: %s\n  replay: %s replay %s --from %d --upto %d "
              "--program %s --demo-writer %s --out %s-replay"
              % (f["n"], f["event"], f["why"], sys.argv[0], os.path.join(a.out, "input.jsonl"),
                 f["start"], f["event"], a.program, a.demo_writer, a.out))
    return 1 if driver.faults else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="what", required=True)
    r = sub.add_parser("run")
    r.add_argument("--seed", type=int, default=int(os.environ.get("LM_RANDOM_SEED", "53")))
    r.add_argument("--seconds", type=float,
                   default=float(os.environ.get("LM_RANDOM_SECONDS", "60")))
    p = sub.add_parser("replay")
    p.add_argument("log", nargs="?")
    p.add_argument("--upto", type=int, default=0, help="the last input to give (0: all)")
    p.add_argument("--from", dest="first", type=int, default=1,
                   help="the first input to give (the start of the program that failed)")
    p.add_argument("--seed", type=int)
    p.add_argument("--seconds", type=float,
                   default=float(os.environ.get("LM_RANDOM_SECONDS", "60")))
    for c in (r, p):
        c.add_argument("--program", required=True)
        c.add_argument("--demo-writer", required=True)
        c.add_argument("--out", help="the input log and the faults' output (default: "
                       "test-output/random-input of the program's build tree)")
    a = parser.parse_args()
    if a.out is None:
        shots = desktop.build_output(a.program)
        if shots is None:
            parser.error("the program lies in no build tree: --out names where the log goes")
        a.out = os.path.join(shots, "random-input")
    a.out = os.path.abspath(a.out)
    # The program runs in a folder of the session.
    a.program, a.demo_writer = os.path.abspath(a.program), os.path.abspath(a.demo_writer)

    if a.what == "replay" and (a.log is None) == (a.seed is None):
        parser.error("replay takes a log or a seed")
    if a.seed is not None:
        print("seed %d, %g s" % (a.seed, a.seconds), flush=True)

        def events(driver):
            rng = random.Random(a.seed)
            end = time.monotonic() + a.seconds
            while time.monotonic() < end:
                yield driver.choose(rng)
    else:
        recorded = [json.loads(line) for line in open(a.log) if line.strip()]
        recorded = [e for e in recorded if "do" in e and e["n"] >= a.first
                    and (not a.upto or e["n"] <= a.upto)]
        if os.path.abspath(a.log) == os.path.join(a.out, "input.jsonl"):
            parser.error("--out must differ from the folder of the log replayed")

        def events(driver):
            for e in recorded:
                yield {k: v for k, v in e.items() if k not in ("n", "t")}
    try:
        return drive(a, events)
    except CaseFailure as e:
        print("FAILED: %s" % e)
        return 1


if __name__ == "__main__":
    sys.exit(main())
