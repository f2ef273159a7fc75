#!/usr/bin/env python3
"""The desktop tier: the real program on the X platform, under an X server of its own (Xvfb)
with a window manager (openbox), driven from outside with xdotool as a user drives it.

Each case runs in a session of its own: its own X server and window manager, a fresh
settings folder (XDG_CONFIG_HOME) and a private runtime folder (XDG_RUNTIME_DIR, which also
keeps the single-instance hand-over to the session's own program), and a hard time-out.
Every wait is a wait for a condition (a window, a title, the program's end, what the screen
shows) with a deadline; nothing sleeps a fixed time. A wait for work (an output written, the
end of a program that works on) follows the work: its deadline counts from the last progress
seen (the output's files grow, the program uses CPU time), so a loaded machine is waited for
as long as it gets on. The screen's pixels are read through the X library itself.

    desktop.py case NAME --program LUMETRA --demo-writer LM_WRITE_DEMO [--shots DIR]
    desktop.py session [--no-window-manager] [--second-display] -- COMMAND [ARGS...]
                                              runs COMMAND in a fresh session (in-process tests):
                                              without openbox, or beside a second X server
                                              (no window manager there) named in
                                              LM_SECOND_DISPLAY
    desktop.py list                           the case names

LM_DESKTOP_EVENTS=1 prints the reports and keys of a case that passed as well.
LM_DESKTOP_WAIT sets the seconds of each wait (default 60; for a wait for work, the seconds
without progress, ten times that in all), LM_DESKTOP_CASE_SECONDS those of
the whole case (its CTest time-out: a wait then ends in time to say what it waited for and save
the screen), LM_DESKTOP_WRAPPER a command that
runs the program, e.g. "valgrind --error-exitcode=99 --suppressions=tests/desktop/valgrind.supp"
with LM_DESKTOP_WAIT=400: any error then fails the case.

The program reports what a case waits for (Reports, below): a dialog, message box, menu or
window that takes the keys, its end with the button or key that ended it, a work's box shown
and gone. A key goes to a window only once the program said that window takes the keys, and
an answer is confirmed by the end it brings. The window list is polled only for what the
window manager alone knows (frames, placements, activation of a stopped program). A failed case
leaves beside its picture (desktop_NAME.png) the program's reports and the keys the case sent,
in the order they came (desktop_NAME.events.txt). They go to the shots folder: by default
test-output/ of the build tree that holds the program (build/test-output/), never the source
tree.

A case is a function registered with @case, below or in a module cases_*.py beside this file
(which imports desktop and uses desktop.case); tests/desktop/CMakeLists.txt makes one CTest
test of each name in its list.
"""

import argparse
import ctypes
import json
import os
import re
import select
import shlex
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SCREEN = "1600x1000x24"
SCREEN_SIZE = tuple(int(v) for v in SCREEN.split("x")[:2])
# Generous for a loaded two-core machine and for the sanitiser build; a wait that ends early
# costs nothing.
WAIT = float(os.environ.get("LM_DESKTOP_WAIT", "60"))
# A command put before the program (valgrind, see above).
WRAPPER = shlex.split(os.environ.get("LM_DESKTOP_WRAPPER", ""))
TOOLS = ("Xvfb", "openbox", "xdotool", "xprop", "xwininfo")


class CaseFailure(Exception):
    pass


class BoxTookTheKeys(CaseFailure):
    """A dialog or message box took the keys where another window was to take them (the box
    keeps them until it is answered): the box, as the program reported it, in box."""

    def __init__(self, box, message):
        CaseFailure.__init__(self, message)
        self.box = box


class CaseSkipped(Exception):
    """A case that cannot run here (it needs root, or a kernel feature): its reason is printed
    and CTest counts it skipped (exit code 77)."""


def _die_with_parent():
    # A killed harness (CTest's time-out) takes its X server, window manager and programs along.
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


# The longest wait of the case so far (seconds, what), printed at its end: how close a run
# came to the deadline.
longest_wait = [0.0, ""]


# When the case as a whole must have ended (time.monotonic()), or None: a wait ends there
# at the latest, so that a case that runs out of time says what it waited for and saves the
# screen before CTest's time-out kills it without a word.
case_deadline = [None]


def wait_until(what, probe, timeout=WAIT, interval=0.05, progress=None, bound=None):
    """Polls probe until it answers something true; returns that answer.

    With progress, a function whose answer changes while the awaited work goes on (an
    output's files and sizes, the program's CPU time), the wait follows that work rather than
    the clock: its timeout counts from the last change seen, so a loaded machine that does the
    work slowly is waited for, and one that stands still is not. bound (seconds, default ten
    timeouts) ends it in any case."""
    start = last = time.monotonic()
    limit = start + (timeout if progress is None else bound or 10 * timeout)
    if case_deadline[0] is not None:
        limit = min(limit, case_deadline[0])
    seen = progress() if progress else None
    while True:
        answer = probe()
        now = time.monotonic()
        if answer:
            if now - start > longest_wait[0]:
                longest_wait[:] = [now - start, what]
            return answer
        if progress is not None:
            state = progress()
            if state != seen:
                seen, last = state, now
        if now > min(last + timeout, limit):
            if case_deadline[0] is not None and limit == case_deadline[0] and now > limit:
                why = " (the case's time ran out)"
            elif progress is None:
                why = ""
            elif now > limit:
                why = " (the work went on for all of it)"
            else:
                why = " (the work stood still for the last %.0f s)" % (now - last)
            raise CaseFailure("timed out after %.0f s waiting for %s%s" % (now - start, what, why))
        time.sleep(interval)


def folder_state(folder):
    """The names and sizes of a folder's files: it changes while an output is written."""
    state = []
    for name in sorted(os.listdir(folder)):
        try:
            state.append((name, os.path.getsize(os.path.join(folder, name))))
        except OSError:  # gone meanwhile
            pass
    return state


class Picture:
    """Pixels grabbed from the screen: rows of 4 bytes a pixel (blue, green, red, unused)."""

    def __init__(self, x, y, width, height, data, stride):
        self.x, self.y, self.width, self.height = x, y, width, height
        self.data, self.stride = data, stride

    def rgb(self, x, y):
        """The colour at screen point (x, y)."""
        i = (y - self.y) * self.stride + (x - self.x) * 4
        return self.data[i + 2], self.data[i + 1], self.data[i]

    def save(self, path):
        """As a PNG file (zlib is all it takes)."""
        raw = bytearray()
        for row in range(self.height):
            line = self.data[row * self.stride:row * self.stride + self.width * 4]
            rgb = bytearray(self.width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
            raw += b"\0" + rgb

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body
                    + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff))
        with open(path, "wb") as f:
            header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                    + chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b""))


class XClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class XPropertyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("atom", ctypes.c_ulong)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("message", XClientMessage), ("property", XPropertyEvent),
                ("pad", ctypes.c_long * 24)]


class Xlib:
    """A connection of the X library to the session's display, with the few calls that reading
    the screen's pixels takes (the random-input driver adds its own)."""

    class Image(ctypes.Structure):
        _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                    ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                    ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                    ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                    ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                    ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                    ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                    ("obdata", ctypes.c_void_p), ("create_image", ctypes.c_void_p),
                    ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p))]

    ON_ERROR = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)

    def __init__(self, display):
        x = self.x = ctypes.CDLL("libX11.so.6")
        # A refused request comes back as a null answer (Xlib's own handler ends the process).
        self.on_error = self.ON_ERROR(lambda d, e: 0)
        x.XSetErrorHandler(self.on_error)
        x.XOpenDisplay.restype, x.XOpenDisplay.argtypes = ctypes.c_void_p, [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XGetImage.restype = ctypes.POINTER(self.Image)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                 ctypes.POINTER(XEvent)]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        for f in (x.XPending, x.XFlush, x.XConnectionNumber):
            f.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
        x.XCreateSimpleWindow.restype = ctypes.c_ulong
        x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                          ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
        x.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.d = x.XOpenDisplay(display.encode())
        if not self.d:
            raise CaseFailure("cannot open the display " + display)
        self.root = x.XDefaultRootWindow(self.d)

    def close(self):
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x.XCloseDisplay(self.d)

    def ask_window_manager(self, window, message_type, *data):
        """A client message about window to the window manager, as a program or a pager
        sends one (_NET_WM_STATE, _NET_ACTIVE_WINDOW)."""
        event = XEvent()
        m = event.message
        m.type, m.send_event, m.window, m.message_type, m.format = 33, 1, window, message_type, 32
        for i, v in enumerate(data):
            m.data[i] = v
        # SubstructureRedirectMask | SubstructureNotifyMask
        self.x.XSendEvent(self.d, self.root, 0, (1 << 20) | (1 << 19), ctypes.byref(event))

    def property_changed(self, window, atom, timeout):
        """Whether a property change of atom on window (whose changes are selected) comes
        within timeout seconds."""
        x, d, event = self.x, self.d, XEvent()
        end = time.monotonic() + timeout
        while True:
            while x.XPending(d):
                x.XNextEvent(d, ctypes.byref(event))
                if event.type == 28 and event.property.window == window and event.property.atom == atom:
                    return True  # PropertyNotify
            left = end - time.monotonic()
            if left <= 0:
                return False
            select.select([x.XConnectionNumber(d)], [], [], left)

    def window_manager_ready(self, timeout):
        """Whether the window manager deals with requests within timeout seconds: it answers
        a question about the frame it would give a window not mapped (_NET_REQUEST_FRAME_EXTENTS)
        by setting the window's _NET_FRAME_EXTENTS. A manager that has only just announced
        itself throws away what came meanwhile (a program's first window then never showed), so
        a question that got no answer is asked again."""
        x, d = self.x, self.d
        window = x.XCreateSimpleWindow(d, self.root, 0, 0, 100, 100, 0, 0, 0)
        x.XSelectInput(d, window, 1 << 22)  # PropertyChangeMask
        ask = x.XInternAtom(d, b"_NET_REQUEST_FRAME_EXTENTS", 0)
        extents = x.XInternAtom(d, b"_NET_FRAME_EXTENTS", 0)
        end = time.monotonic() + timeout
        try:
            while time.monotonic() < end:
                self.ask_window_manager(window, ask)
                x.XFlush(d)
                if self.property_changed(window, extents, min(0.5, max(0.0, end - time.monotonic()))):
                    return True
            return False
        finally:
            x.XDestroyWindow(d, window)
            x.XSync(d, 0)

    def window_manager_answered(self, window, timeout):
        """A round trip through the window manager: it answers a request that changes nothing
        (to remove a state the window does not have) by writing the window's state anew, after
        it has dealt with every request made of it before, the program's included. Whether the
        answer came within timeout seconds."""
        x, d = self.x, self.d
        state = x.XInternAtom(d, b"_NET_WM_STATE", 0)
        x.XSelectInput(d, window, 1 << 22)  # PropertyChangeMask
        x.XSync(d, 0)
        event = XEvent()
        while x.XPending(d):  # answers to earlier questions are not this one's
            x.XNextEvent(d, ctypes.byref(event))
        self.ask_window_manager(window, state, 0, x.XInternAtom(d, b"_NET_WM_STATE_SHADED", 0), 0, 1)
        x.XFlush(d)
        return self.property_changed(window, state, timeout)

    def grab(self, x, y, width, height):
        image = self.x.XGetImage(self.d, self.root, x, y, width, height, 0xffffffff, 2)  # ZPixmap
        if not image:
            raise CaseFailure("cannot read the screen at %s" % ((x, y, width, height),))
        try:
            i = image.contents
            if i.bits_per_pixel != 32 or i.byte_order != 0:
                raise CaseFailure("a screen of %d bits a pixel" % i.bits_per_pixel)
            data = ctypes.string_at(i.data, i.bytes_per_line * height)
            return Picture(x, y, width, height, data, i.bytes_per_line)
        finally:
            image.contents.destroy_image(image)


class Session:
    """An X server with a window manager, and the folders of one run of the program. Without
    window_manager the server has none; with second_display a second X server, without a
    window manager, runs beside it, named in LM_SECOND_DISPLAY."""

    def __init__(self, window_manager=True, second_display=False):
        missing = [t for t in TOOLS if not shutil.which(t)]
        if missing:
            raise CaseFailure("missing " + " ".join(missing) + ": run scripts/install-deps.sh")
        self.root = tempfile.mkdtemp(prefix="lm-desktop-")
        self.config = os.path.join(self.root, "config")
        self.runtime = os.path.join(self.root, "runtime")
        self.files = os.path.join(self.root, "files")
        for d in (self.config, self.runtime, self.files):
            os.makedirs(d, mode=0o700)
        self.processes = []
        self.programs = []  # every start of the program, for the report of a failure
        self.sent = []  # (time.monotonic(), program, what): the keys the case sent, in order
        self.logs = []
        self.shots = None  # where the case's screens go (run_case sets it)
        self.env = dict(os.environ)
        self.env.update(XDG_CONFIG_HOME=self.config, XDG_RUNTIME_DIR=self.runtime,
                        QT_QPA_PLATFORM="xcb")
        self.display_pipes = []
        try:
            self._start_x()
            if second_display:
                self._start_x("xvfb-second.log", "LM_SECOND_DISPLAY")
            if window_manager:
                self._start_wm()
        except BaseException:
            self.print_logs()
            self.close()
            raise

    def _spawn(self, args, log_name=None, extra_env=None, **kw):
        log = None
        if log_name:
            log = open(os.path.join(self.root, log_name), "w+b")
            self.logs.append((log_name, log))
        env = dict(self.env, **extra_env) if extra_env else self.env
        p = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL,
                             stdout=log or subprocess.DEVNULL, stderr=log or subprocess.DEVNULL,
                             preexec_fn=_die_with_parent, **kw)
        self.processes.append(p)
        return p

    def _start_x(self, log_name="xvfb.log", variable="DISPLAY"):
        """An X server of the session, its display's name in the environment's variable (the
        session's own, self.xvfb, for DISPLAY)."""
        read_end, write_end = os.pipe()
        # Without the server's auto-repeat (-r): a key that xdotool presses and releases is one
        # key however late the release comes. A loaded machine can hold xdotool between the
        # two for longer than the repeat delay (660 ms), and the server then repeated the key
        # (a path typed into a file dialog got a letter twice).
        server = self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN,
                              "-nolisten", "tcp", "-noreset", "-r"], log_name,
                             pass_fds=(write_end,))
        os.close(write_end)
        # The server writes its display number once it accepts connections. The pipe stays
        # open while the server lives: a server that writes again into a closed pipe ends.
        self.display_pipes.append(read_end)
        ready, _, _ = select.select([read_end], [], [], WAIT)
        number = os.read(read_end, 64).decode().strip() if ready else ""
        if not number.isdigit():
            raise CaseFailure("the X server did not start")
        self.env[variable] = ":" + number
        if variable == "DISPLAY":
            self.xvfb = server

    def _start_wm(self):
        self._spawn(["openbox", "--sm-disable"], "openbox.log")
        wait_until("the window manager", lambda: "window id" in self.x(
            "xprop", "-root", "_NET_SUPPORTING_WM_CHECK"))
        self.xlib = Xlib(self.env["DISPLAY"])
        if not self.xlib.window_manager_ready(WAIT):
            raise CaseFailure("the window manager answers no request")

    def root_window(self):
        """The root window's number, as the X server gives it."""
        return re.search(r"Window id: (0x[0-9a-f]+)", self.x("xwininfo", "-root")).group(1)

    def run_x(self, *args):
        """Runs an X client of the session: its completed process (code, output, errors)."""
        return subprocess.run(args, env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, timeout=WAIT)

    def x(self, *args):
        """Runs an X client of the session; its output (empty when it fails)."""
        r = self.run_x(*args)
        return r.stdout if r.returncode == 0 else ""

    def close(self, keep=False):
        if getattr(self, "xlib", None) is not None and self.xvfb.poll() is None:
            self.xlib.close()
        self.xlib = None
        for p in reversed(self.processes):
            if p.poll() is None:
                p.kill()
                p.wait()
        for p in self.programs:
            if getattr(p, "reports", None) is not None:
                p.reports.close()
        for _, log in self.logs:
            log.close()
        for pipe in getattr(self, "display_pipes", []):
            os.close(pipe)
        self.display_pipes = []
        if not keep:
            shutil.rmtree(self.root, ignore_errors=True)

    def print_state(self):
        """What a failed case left: each running start's windows (the active one marked) and
        the session's files with their sizes."""
        active = self.x("xdotool", "getactivewindow").strip() if self.xvfb.poll() is None else ""
        for p in self.programs:
            if not p.alive():
                print("%s: ended with %s" % (p.name, p.process.returncode))
                continue
            print("%s: running, windows %s" % (p.name, ", ".join(
                "%s%s '%s'" % ("*" if w == active else "", w, p.title(w)) for w in p.windows())))
        for folder, _, names in sorted(os.walk(self.files)):
            sizes = []
            for n in sorted(names):
                try:
                    sizes.append("%s (%d)" % (n, os.path.getsize(os.path.join(folder, n))))
                except OSError:
                    sizes.append(n + " (gone)")
            print("%s: %s" % (os.path.relpath(folder, self.root), ", ".join(sizes) or "empty"))

    def events(self):
        """The programs' reports and the keys sent, merged in the order they came: lines of
        the seconds since the session began, the program and what happened."""
        entries = [(t, name, what) for t, name, what in self.sent]
        for p in self.programs:
            reports = getattr(p, "reports", None)
            if reports is not None:
                entries += [(r.get("t", 0.0), p.name, reports.describe(r)) for r in reports.poll()]
        entries.sort(key=lambda e: e[0])
        start = entries[0][0] if entries else 0.0
        return ["%9.3f  %-18s %s" % (t - start, name, what) for t, name, what in entries]

    def save_events(self, path):
        """The programs' reports and the keys sent (events()) into a text file."""
        lines = self.events()
        try:
            with open(path, "w") as f:
                f.write("\n".join(lines) + "\n")
            print("reports and keys saved as " + path)
        except OSError as e:
            print("cannot save the reports and keys as %s: %s" % (path, e))
        return lines

    def print_logs(self):
        for name, log in self.logs:
            log.flush()
            log.seek(0)
            text = log.read().decode(errors="replace").strip()
            if text:
                print("---- " + name + "\n" + text)

    def answered_by_window_manager(self, window):
        """Returns once the window manager has dealt with every request made of it so far."""
        if getattr(self, "xlib", None) is None:
            self.xlib = Xlib(self.env["DISPLAY"])
        limit = WAIT if case_deadline[0] is None else max(0.0, min(WAIT, case_deadline[0] - time.monotonic()))
        if not self.xlib.window_manager_answered(int(str(window), 0), limit):
            raise CaseFailure("the window manager did not answer a request about window %s" % window)

    def grab(self, x=0, y=0, width=None, height=None):
        """A rectangle of the screen as the X server shows it (the whole screen by default)."""
        if width is None:
            width, height = SCREEN_SIZE
        # Only what lies on the screen.
        right, bottom = min(x + width, SCREEN_SIZE[0]), min(y + height, SCREEN_SIZE[1])
        x, y = max(0, x), max(0, y)
        width, height = right - x, bottom - y
        if getattr(self, "xlib", None) is None:
            self.xlib = Xlib(self.env["DISPLAY"])
        return self.xlib.grab(x, y, width, height)

    def save_screen(self, path):
        """The whole screen as a PNG (a look at a failure, or at what a case shows)."""
        try:
            self.grab().save(path)
            print("screen saved as " + path)
            return
        except Exception:  # noqa: BLE001 - the picture is a help, never a failure of its own
            pass
        if shutil.which("import"):
            if os.path.exists(path):
                os.remove(path)
            self.x("import", "-window", "root", path)
            if os.path.exists(path):
                print("screen saved as " + path)

    def picture(self, name):
        """The screen into the shots folder as desktop_NAME.png: what a step showed."""
        if self.shots:
            os.makedirs(self.shots, exist_ok=True)
            self.save_screen(os.path.join(self.shots, "desktop_" + name + ".png"))

    def settings_path(self):
        return os.path.join(self.config, "Tavro Corporation", "5849 Lumetra English.conf")

    def seed_settings(self, text):
        os.makedirs(os.path.dirname(self.settings_path()), exist_ok=True)
        with open(self.settings_path(), "w") as f:
            f.write(text)

    def settings(self):
        """The settings file as {section: {key: value}} (section names unescaped)."""
        out, section = {}, None
        try:
            lines = open(self.settings_path(), encoding="utf-8", errors="replace").read().splitlines()
        except OSError:
            return out
        for line in lines:
            m = re.match(r"^\[(.*)\]$", line)
            if m:
                section = out.setdefault(m.group(1).replace("%20", " "), {})
            elif "=" in line and section is not None:
                k, v = line.split("=", 1)
                section[k.strip()] = v.strip().strip('"')
        return out


# The environment variable that names where the program writes its reports (ReportChannel.h).
REPORT_VARIABLE = "LM_TEST_REPORT"
# The kinds of windows that the program reports as modal: a dialog and a message box.
BOXES = ("dialog", "message")
# What a question about replacing an existing file says.
REPLACE = "already exists"


class Reports:
    """What one start of the program reported (src/platform/ui/ReportChannel.h): one JSON
    object a line, read as the program writes them. windows holds every window reported
    opened, by its id, in the order they opened, each with its open record's fields, its
    place among the records ("seq") and its end record once that came ("end"); taker is the id
    of the window that takes the keys now (None while none does)."""

    def __init__(self, path):
        self.path = path
        self.records = []
        self.windows = {}
        self.taker = None
        self._pending = b""
        self._file = None

    def descriptor(self):
        """The report file made afresh and opened for the program to write to: a descriptor
        that the program is started with (its number in REPORT_VARIABLE)."""
        return os.open(self.path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC | os.O_APPEND, 0o600)

    def poll(self):
        """Every record so far, with the lines the program has written since taken in."""
        if self._file is None:
            try:
                self._file = open(self.path, "rb")
            except OSError:
                return self.records
        data = self._file.read()
        if data:
            *lines, self._pending = (self._pending + data).split(b"\n")
            for line in lines:
                self._take(line)
        return self.records

    def _take(self, line):
        try:
            r = json.loads(line.decode("utf-8", "replace"))
        except ValueError:
            r = None
        if not isinstance(r, dict):
            r = {"event": "unreadable", "line": line.decode("utf-8", "replace")}
        r["seq"] = len(self.records)
        self.records.append(r)
        event, wid = r.get("event"), r.get("id")
        if event == "open":
            self.windows[wid] = dict(r, end=None)
        elif event == "ready":
            self.taker = wid
        elif event in ("away", "end"):
            if self.taker == wid:
                self.taker = None
            if event == "end" and wid in self.windows:
                self.windows[wid]["end"] = r

    def close(self):
        if self._file is not None:
            self._file.close()
            self._file = None

    @staticmethod
    def label(w):
        """A window as the events name it: its kind, id and title (a message box's text)."""
        text = ' "%s"' % w["text"].replace("\n", " / ") if w.get("text") else ""
        return '%s #%s "%s"%s' % (w.get("kind", "?"), w.get("id"), w.get("title", ""), text)

    def describe(self, r):
        """A record as a line of the events."""
        event = r.get("event")
        w = self.windows.get(r.get("id"), {"id": r.get("id")})
        if event == "open":
            buttons = " [%s]" % ", ".join(r["buttons"]) if "buttons" in r else ""
            return "opens %s%s (window %s)" % (self.label(w), buttons, r.get("window"))
        if event == "end":
            how = r.get("button") or (r.get("key") and "key " + r["key"])
            return "ends %s%s" % (self.label(w), " with " + how if how else "")
        if event == "ready":
            return "takes the keys: %s" % self.label(w)
        if event == "away":
            return "no longer takes the keys: %s" % self.label(w)
        return json.dumps(r)

    def summary(self, since=0):
        """The dialogs, boxes and windows opened from the record since on, each with its state,
        and what takes the keys now: what a failed wait saw."""
        self.poll()
        seen = []
        for w in self.windows.values():
            if w["seq"] < since or w.get("kind") == "popup":
                continue
            end = w["end"]
            state = ("ended with %s" % (end.get("button") or end.get("key") or "its close")
                     if end else "taking the keys" if w["id"] == self.taker else "open")
            seen.append("%s (%s)" % (self.label(w), state))
        taker = self.windows.get(self.taker)
        return "%s; the keys go to %s" % ("; ".join(seen) or "no new window",
                                          self.label(taker) if taker else "no window of it")


class Program:
    """One start of the program in a session, and what a user does to it."""

    def __init__(self, session, program, args, name="lumetra", **spawn):
        self.s = session
        self.name = name
        self.main = None
        self.reports = Reports(os.path.join(session.root,
                                            "%s-%d.reports" % (name, len(session.programs))))
        fd = self.reports.descriptor()
        try:
            self.process = session._spawn(WRAPPER + [program] + list(args), name + ".log",
                                          extra_env={REPORT_VARIABLE: str(fd)}, pass_fds=(fd,),
                                          **spawn)
        finally:
            os.close(fd)
        session.programs.append(self)

    def search(self, *options):
        """The program's windows that xdotool's search finds with options. A window that goes
        while the search walks the tree ends the search with an X error and no list, which
        would read as no window at all: the search is made again."""
        for _ in range(20):
            r = self.s.run_x("xdotool", "search", "--pid", str(self.process.pid), *options)
            if r.returncode == 0 or not r.stderr.strip():  # found, or none there
                return r.stdout.split()
            time.sleep(0.05)
        raise CaseFailure("xdotool search %s keeps failing: %s" % (" ".join(options), r.stderr))

    def windows(self):
        return self.search("--onlyvisible")

    def all_windows(self):
        """The program's top-level windows, also those not shown (yet): a window the program
        has mapped shows only once the window manager has framed it."""
        return self.search()

    def title(self, window):
        return self.s.x("xdotool", "getwindowname", window).strip()

    def alive(self):
        return self.process.poll() is None

    def cpu_seconds(self):
        """The CPU time the program has used so far; it grows while the program works (None
        once it has gone)."""
        try:
            with open("/proc/%d/stat" % self.process.pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            return None
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def wait(self, what, probe, timeout=WAIT, progress=None):
        """wait_until, failing at once when the program has ended meanwhile."""
        def checked():
            answer = probe()
            if not answer and not self.alive():
                # Asked once more: the program may have ended between the probe and this
                # look, and a probe may wait for just that.
                answer = probe()
            if not answer and not self.alive():
                raise CaseFailure("the program ended (code %s) while waiting for %s"
                                  % (self.process.returncode, what))
            return answer
        return wait_until(what, checked, timeout, progress=progress)

    def wait_main(self, pattern=r"5849 Lumetra$"):
        """The main window: the window the program reports open whose title (as the program
        sets it now) matches, once the X server shows it (the window manager can activate
        it then)."""
        def probe():
            self.reports.poll()
            return next((xid(w) for w in self.reports.windows.values()
                         if w["kind"] == "window" and not w["end"]
                         and re.search(pattern, self.title(xid(w)))
                         and "IsViewable" in self.s.x("xwininfo", "-id", xid(w))), None)
        self.main = self.reported("a main window titled /%s/" % pattern, probe)
        return self.main

    def wait_title(self, pattern):
        """Waits until the main window's title matches (the active document changed)."""
        self.wait("the main window's title to match /%s/" % pattern,
                   lambda: re.search(pattern, self.title(self.main)))

    # ---- what the program reports ------------------------------------------------------------

    def mark(self):
        """The number of reports so far: a wait for what comes after it starts from there."""
        return len(self.reports.poll())

    def taker(self):
        """The window that takes the keys now, as the program reported it (None: none)."""
        self.reports.poll()
        return self.reports.windows.get(self.reports.taker)

    def takes_keys(self, window):
        """Whether the program says that its window (an X window's number) takes the keys."""
        t = self.taker()
        return t is not None and str(t["window"]) == str(window)

    def reported(self, what, probe, since=0, timeout=WAIT, progress=None):
        """wait(), naming in its failure what the program reported from the record since on."""
        try:
            return self.wait(what, probe, timeout, progress)
        except BoxTookTheKeys:
            raise
        except CaseFailure as e:
            raise CaseFailure("%s; the program reported: %s" % (e, self.reports.summary(since)))

    def wait_box(self, what, match=None, kinds=BOXES, since=0, timeout=WAIT, progress=None):
        """The dialog or message box (kinds) opened from the record since on that match
        accepts, once it takes the keys (its loop runs and the focus is in it). Another box is
        never taken for it, however long it stays; a failure names what came."""
        def probe():
            w = self.taker()
            return w if (w is not None and w["kind"] in kinds and w["seq"] >= since
                         and (match is None or match(w))) else None
        return self.reported(what, probe, since, timeout, progress)

    def wait_opened(self, what, kinds, since, match=None, timeout=WAIT, progress=None):
        """The first window of one of kinds reported opened from the record since on (and that
        match accepts), whether or not it has ended since."""
        def probe():
            self.reports.poll()
            return next((w for w in self.reports.windows.values()
                         if w["seq"] >= since and w["kind"] in kinds
                         and (match is None or match(w))), None)
        return self.reported(what, probe, since, timeout, progress)

    def wait_ended(self, w, what=None, timeout=WAIT, progress=None):
        """The end record of a reported window, once it came."""
        return self.reported(what or "%s to end" % Reports.label(w),
                             lambda: self.reports.poll() and w["end"], w["seq"], timeout, progress)

    def ended(self, w):
        self.reports.poll()
        return w["end"] is not None

    def wait_taking(self, w):
        """Until the window takes the keys (or has ended). A window that the window manager has
        not given the focus to a quarter of the wait after it opened is activated: the program
        cannot take the focus itself."""
        def probe():
            return self.taker() is w or w["end"] is not None
        try:
            self.reported("%s to take the keys" % Reports.label(w), probe, w["seq"], WAIT / 4)
        except CaseFailure:
            if not self.alive():
                raise
            self.note("activate %s (it did not get the focus)" % w["window"])
            self.s.x("xdotool", "windowactivate", str(w["window"]))
            self.reported("%s to take the keys" % Reports.label(w), probe, w["seq"])

    def answer(self, box, keys, button=None, raw=False):
        """Gives keys to box (a dialog or message box) once it takes them, and waits for its
        end; its end record, the button checked when one is given. When the box still takes
        the keys a quarter of the wait later without an end, the keys went astray: they are
        given again. raw: the keys go as raw_key sends them (a held button stays held)."""
        tries = 3
        for attempt in range(tries):
            if box["end"] is None:
                self.wait_taking(box)
            if box["end"] is not None:
                expect(attempt > 0, "%s ended before it was answered" % Reports.label(box))
                end = box["end"]
                break
            (self.raw_key if raw else self.key)(*keys)
            try:
                end = self.wait_ended(box, "%s to end %s" % (" ".join(keys), Reports.label(box)),
                                      WAIT if attempt == tries - 1 else WAIT / 4)
                break
            except CaseFailure:
                if attempt == tries - 1 or not self.alive() or self.taker() is not box:
                    raise
                print("%s: %s took no %s; it is given again" % (self.name, Reports.label(box),
                                                                " ".join(keys)))
        else:
            raise CaseFailure("%s did not end" % Reports.label(box))
        expect(button is None or end.get("button") == button, "%s ended with %s, not %s"
               % (Reports.label(box), end.get("button"), button))
        return end

    def give(self, box, keys):
        """Gives keys to box once it takes them, and does not wait for what they bring: for
        the last answer before a signal that is to meet the work it starts."""
        self.wait_taking(box)
        self.key(*keys)

    def answer_question(self, text, keys=("alt+y",), button="yes", since=0):
        """The question (a message box with Yes and No) whose text matches, answered once it
        takes the keys (Alt+Y: Yes) and confirmed by its end with that button."""
        question = self.wait_box("the question /%s/" % text, lambda w: w["kind"] == "message"
                                 and "yes" in w.get("buttons", ())
                                 and re.search(text, w["text"], re.S), since=since)
        self.answer(question, list(keys), button)
        return question

    def dismiss_message(self, text, since=0, picture=None, timeout=WAIT, progress=None):
        """The message box whose text matches, known by it and never a question (a message
        has OK alone), once it takes the keys: a picture of the screen first when named, then
        Return, confirmed by its end with OK."""
        box = self.wait_box("the message /%s/" % text, lambda w: w["kind"] == "message"
                            and w.get("buttons") == ["ok"] and re.search(text, w["text"], re.S),
                            since=since, timeout=timeout,
                            progress=progress)
        if picture:
            self.s.picture(picture)
        self.answer(box, ["Return"], "ok")
        return box

    def enter_name(self, box, text):
        """Types text into the focused name field of box (a file or print dialog) once it takes
        the keys, and presses Return. What followed: ("end", the box's end record), or ("box",
        the dialog or message box that opened over it and takes the keys, as a question about
        the name does). A completion list of the folder's names that begin as the text ends
        takes a Return for itself and only closes, and says so as it ends: the Return is then
        given again, as a user gives it."""
        self.type_name(box, text)
        tries = 4
        for attempt in range(tries):
            mark = self.mark()
            self.key("Return")

            def outcome():
                t = self.taker()
                if box["end"] is not None:
                    return "end", box["end"]
                if t is not None and t["kind"] in BOXES and t["seq"] > box["seq"]:
                    return "box", t
                taken = [r for r in self.reports.records[mark:] if r.get("event") == "end"
                         and r.get("key") in ("Return", "Enter")
                         and self.reports.windows.get(r.get("id"), {}).get("kind") == "popup"]
                return ("again", None) if taken and t is box else None
            try:
                got = self.reported("%s to take the name %s" % (Reports.label(box), text), outcome,
                                    mark, WAIT if attempt == tries - 1 else WAIT / 4)
            except CaseFailure:
                t = self.taker()
                if (attempt == tries - 1 or not self.alive()
                        or not (t is box or (t is not None and t["kind"] == "popup"))):
                    raise
                print("%s: %s took no Return; it is given again" % (self.name,
                                                                    Reports.label(box)))
                continue
            if got[0] != "again":
                return got
            print("%s: a completion list took the Return; it is given again" % self.name)
        raise CaseFailure("%s did not take %s" % (Reports.label(box), text))

    def type_name(self, box, text):
        """Types text into the focused name field of box (a file or print dialog), in place of
        what it held, once box takes the keys."""
        self.wait_taking(box)
        self.key("ctrl+a")
        self.type(text)

    def name_in_dialog(self, keys, text, title=None, before=(), since=None):
        """A dialog opened by keys (sent to the main window, or to whatever takes them when
        keys start with None) or reported opened from the record since on, its name field
        given text (enter_name) after the keys before (to reach the field): the dialog and
        what followed the name."""
        mark = self.mark() if since is None else since
        if keys and keys[0] is None:
            self.key(*keys[1:])
        elif keys:
            self.activate()
            self.key(*keys)
        dialog = self.wait_box("a dialog%s" % (" titled /%s/" % title if title else ""),
                               lambda w: w["kind"] == "dialog"
                               and (title is None or re.search(title, w["title"])), since=mark)
        if before:
            self.wait_taking(dialog)
            self.key(*before)
        return dialog, self.enter_name(dialog, text)

    def give_name(self, keys, path, questions=0, before=(), since=None):
        """The save, open or print dialog that keys open (given to the main window; None
        first: to whatever takes them), or that opened from the report since on, takes path in
        its name box, reached by the keys before, and Yes answers each of `questions` questions
        about an existing file, over the dialog or after it: the dialog, as reported."""
        mark = self.mark() if since is None else since
        dialog, (how, got) = self.name_in_dialog(keys, path, before=before, since=mark)
        expect(how == "box" or got.get("button") == "ok", "%s ended with %s after the name %s"
               % (Reports.label(dialog), got.get("button"), path))
        for _ in range(questions):
            self.answer_question(REPLACE, since=mark)
        return dialog

    def open_windows(self):
        """The windows the program reported opened that have not ended."""
        self.reports.poll()
        return [w for w in self.reports.windows.values() if not w["end"]]

    def wait_dismissing(self, what, done, texts, since=0, progress=None):
        """Waits for done(), answering with Return each message (OK alone) that opened from the
        record since on and whose text matches one of texts, once it takes the keys; a box
        that none matches is left as it is (and named when the wait fails)."""
        def probe():
            t = self.taker()
            if (t is not None and t["kind"] == "message" and t["seq"] >= since
                    and t.get("buttons") == ["ok"]
                    and any(re.search(x, t["text"], re.S) for x in texts)):
                self.answer(t, ["Return"], "ok")
            return done()
        return self.reported(what, probe, since, progress=progress)

    def wait_work(self, title, since, ended=None, progress=None):
        """The work's box titled title, reported shown from the record since on (it may have
        gone again meanwhile); None when ended() answers true first (the work was done before
        its box showed, or without one). Waited for while progress changes."""
        def probe():
            self.reports.poll()
            box = next((w for w in self.reports.windows.values()
                        if w["seq"] >= since and w["kind"] == "work" and w["title"] == title),
                       None)
            return box or (ended is not None and ended() and "ended")
        box = self.reported("the '%s' box" % title, probe, since, progress=progress)
        return None if box == "ended" else box

    # ---- keys ----------------------------------------------------------------------------------

    def note(self, what):
        """What the case gives the program, for the events of a failure."""
        self.s.sent.append((time.monotonic(), self.name, what))

    def key(self, *keys):
        for k in keys:
            self.note("key " + k)
            self.s.x("xdotool", "key", "--clearmodifiers", k)

    def raw_key(self, *keys):
        """Keys sent as they are, the modifiers and buttons held left held (a drag goes on)."""
        self.note("key (held modifiers kept) " + " ".join(keys))
        self.s.x("xdotool", "key", *keys)

    def click(self, at, button=1):
        """A click of the mouse's button at the screen point at."""
        self.note("click %d at %d, %d" % (button, at[0], at[1]))
        self.s.x("xdotool", "mousemove", str(at[0]), str(at[1]), "click", str(button))

    def type(self, text):
        self.note("type %r" % text)
        self.s.x("xdotool", "type", "--clearmodifiers", "--delay", "5", text)

    def active(self):
        return self.s.x("xdotool", "getactivewindow").strip()

    def activate_by_wm(self, window=None):
        """Activates window (the main window by default) as the window manager has it: for a
        program that cannot say so itself (it is stopped)."""
        window = window or self.main
        self.note("activate %s (the window manager's word)" % window)
        self.s.x("xdotool", "windowactivate", "--sync", window)
        self.wait("window %s to be active" % window, lambda: self.active() == window)

    def focused(self):
        """The window that the X server has the input focus in."""
        return self.s.x("xdotool", "getwindowfocus").strip()

    def activate(self, window=None, popup_since=None):
        """Makes window (the main window by default) take the keys: the window manager is
        asked to activate it, and the program's report that it takes the keys is awaited. A
        request that the program does not answer is made again (a window manager that was
        busy with another window's focus). A dialog or message box that takes the keys instead
        keeps them: BoxTookTheKeys. A popup opened from the record popup_since on that takes
        the keys ends the wait too (a menu that keys sent before opened late); it is returned.
        A window that the X server has the focus in already, while the program does not say
        that it takes the keys, gets no focus event from the window manager's activation (a
        request that changes nothing). The program can be left so: when the focus came into
        its window while a box over it was still open and that box ended in the same batch of
        events, the toolkit passed the focus on to the box and, with no focus event after it,
        holds none of the program's windows active. The focus then goes to the root window
        first, and the activation gives the program a focus event of its own."""
        window = window or self.main
        if getattr(self, "reports", None) is None:
            return self.activate_by_wm(window)
        popup = []

        def taking():
            t = self.taker()
            if t is not None and str(t["window"]) == str(window):
                return True
            if (t is not None and popup_since is not None and t["kind"] == "popup"
                    and t["seq"] >= popup_since):
                popup[:] = [t]
                return True
            if t is not None and t["kind"] in BOXES:
                raise BoxTookTheKeys(t, "%s takes the keys, not window %s"
                                     % (Reports.label(t), window))
            return False
        tries = 4
        for attempt in range(tries):
            # A window the X server does not show yet cannot be activated: asked once it shows.
            if self.wait("window %s to show" % window, lambda: "taking" if taking() else
                         "IsViewable" in self.s.x("xwininfo", "-id", window)) == "taking":
                return popup[0] if popup else None
            refocus = self.focused() == str(window)
            if refocus:
                self.note("focus to the root window (window %s has the focus and does not take "
                          "the keys)" % window)
                self.s.x("xdotool", "windowfocus", self.s.root_window())
            self.note("activate %s" % window)
            self.s.x("xdotool", "windowactivate", window)
            try:
                if refocus:
                    # A report made before the focus left counts only once the X server has
                    # the focus in the window again: a key sent earlier would go astray.
                    self.wait("window %s to have the focus again" % window,
                              lambda: self.focused() == str(window))
                self.reported("window %s to take the keys" % window, taking, self.mark(),
                              WAIT if attempt == tries - 1 else WAIT / 4)
                return popup[0] if popup else None
            except BoxTookTheKeys:
                raise
            except CaseFailure:
                if attempt == tries - 1 or not self.alive():
                    raise

    def open_window(self, keys, kinds=("window",), what="the new window"):
        """Keys given to the main window; the window of one of kinds that the program reports
        opened by them (its record: "window" is its X window), once it has taken the keys: the
        window manager gives a new window the focus a while after it shows, and a key meant
        for the main window that is sent before then goes to the new one."""
        mark = self.mark()
        self.activate()
        self.key(*keys)
        window = self.wait_opened(what, kinds, mark)
        self.wait_taking(window)
        return window

    def popup(self, keys, what="the menu", raw=False):
        """Keys given to whatever takes them; the popup (a menu) the program reports opened by
        them, once it takes the keys."""
        mark = self.mark()
        (self.raw_key if raw else self.key)(*keys)
        return self.wait_box(what, kinds=("popup",), since=mark)

    def settle(self):
        """Waits until the program has handled the keys sent so far: the main window's File
        menu opens only after them, and Alt closes it again (not Esc, which a drawing under way
        would take for itself and break off). A window that showed meanwhile and took the keys
        from the main window took the Alt+F too: it is sent again once the main window takes
        the keys.
        The File menu's window, as the program reported it."""
        tries = 4
        first = self.mark()
        for attempt in range(tries):
            # The Alt+F of a try that seemed swallowed may have reached the main window all the
            # same, its menu opening late: that menu is the one awaited.
            late = self.activate(popup_since=first)
            if late is not None:
                if self.closed_by_alt(late):
                    return late
                continue
            self.key("alt+f")

            def menu_or_taken():
                t = self.taker()
                if t is not None and t["kind"] == "popup" and t["seq"] >= first:
                    return t
                if t is not None and str(t["window"]) != str(self.main):
                    return "taken"
                return None
            # A key that a window showing meanwhile swallowed is sent again, well before the
            # wait's own time runs out; the last try has all of it.
            try:
                menu = self.reported("the File menu", menu_or_taken, first,
                                     WAIT if attempt == tries - 1 else min(WAIT, 15))
            except CaseFailure:
                if attempt == tries - 1 or not self.alive():
                    raise
                continue
            if menu == "taken":
                continue
            if self.closed_by_alt(menu):
                return menu
        raise CaseFailure("the File menu did not open")

    def closed_by_alt(self, menu):
        """Alt given to a menu that took the keys; whether it was the Alt that closed it. A
        menu that a key sent before closed (one the case's own keys opened, which chose an
        item) is not the one awaited: the keys' work is still coming."""
        self.key("alt")
        end = self.wait_ended(menu, "the File menu to close")
        return (end.get("key") or "").lower() == "alt"

    def menu(self, menu_key, item_key):
        """Chooses a menu bar item by its mnemonics, as alt+F X chooses File > Exit (Return
        chooses the popup's first item)."""
        self.activate()
        self.popup(["alt+" + menu_key])
        self.key(item_key)

    def answer_exit_question(self, since, keys=("Return",), button="ok", raw=False):
        """The exit question ("Quit 5849 Lumetra?") asked from the record since on, answered
        with keys (Return: OK) and confirmed by its end."""
        question = self.wait_box("the exit question", lambda w: w["kind"] == "message"
                                 and re.search(r"^Quit ", w["text"]), since=since)
        self.answer(question, list(keys), button, raw)

    def exit_by_menu(self):
        """File > Exit, with Return for the exit question; the program's exit code."""
        mark = self.mark()
        self.menu("f", "x")
        self.answer_exit_question(mark)
        return self.wait_end()

    def open_by_dialog(self, path):
        """File > Open (Ctrl+O): the path typed into the dialog's name box, then Return."""
        self.answer_file_dialog(path, ["ctrl+o"])

    def answer_file_dialog(self, path, keys=(), since=None):
        """The file dialog that keys open (sent to the main window; none: it opened from the
        record since on, by what was sent before) takes path in its name box, then Return: the
        dialog ends with OK."""
        mark = self.mark()
        if keys:
            self.activate()
            self.key(*keys)
        dialog = self.wait_box("the file dialog", lambda w: w["kind"] == "dialog",
                               since=mark if since is None else since)
        how, got = self.enter_name(dialog, path)
        expect(how == "end" and got.get("button") == "ok", "%s took %s with %s"
               % (Reports.label(dialog), path, Reports.label(got) if how == "box"
                  else "its end by " + str(got.get("button"))))
        return dialog

    def wait_end(self, progress=None):
        """The program's exit code once it has ended. Waited for while it works (its CPU time
        grows, or what progress answers changes): the end of a long work under way comes at
        its next step, which a loaded machine reaches late."""
        def working():
            return self.cpu_seconds(), progress() if progress else None
        try:
            wait_until("the program to end", lambda: self.process.poll() is not None,
                       progress=working)
        except CaseFailure as e:
            raise CaseFailure("the program did not end: %s" % e)
        return self.process.returncode


# ---- cases ---------------------------------------------------------------------------------

CASES = {}


def case(fn):
    CASES[fn.__name__] = fn
    return fn


def write_demo(s, demo_writer):
    """The demo folder in the session's files; the paths of its four recordings."""
    main = subprocess.run([demo_writer, s.files], capture_output=True, text=True, check=True,
                          timeout=WAIT).stdout.strip()
    folder = os.path.dirname(main)
    others = [os.path.join(folder, n) for n in ("DEMO_QJ.MEM", "DEMO_5813.MEM", "DEMO_SHORT.MEM")]
    return [main] + others


def expect(condition, message):
    if not condition:
        raise CaseFailure(message)


def expect_clean_exit(s, p, code, recent):
    """Exit code 0, and the settings hold the recent files newest first."""
    expect(code == 0, "the program ended with %s" % code)
    log = open(os.path.join(s.root, p.name + ".log"), errors="replace").read()
    for report in ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer"):
        expect(report not in log, "the program's output holds a sanitiser report")
    listed = s.settings().get("Recent File List", {})
    got = [listed.get("File%d" % (i + 1)) for i in range(len(recent))]
    expect(got == recent, "recent files %s, expected %s" % (got, recent))


def title_of(path):
    return re.escape(os.path.basename(path)) + r" - 5849 Lumetra$"


def xid(w):
    """The X window of a window the program reported, as xdotool names windows."""
    return str(w["window"])


@case
def exit_after_open_handover_and_close(s, program, demo_writer):
    """Start with a file, open a second by Open and a third by a hand-over, close one, Exit."""
    first, second, third, _ = write_demo(s, demo_writer)
    p = Program(s, program, [first])
    p.wait_main(title_of(first))
    p.open_by_dialog(second)
    p.wait_title(title_of(second))
    # A second start hands its file over to this one and ends.
    other = Program(s, program, [third], name="second-start")
    expect(other.wait_end() == 0, "the second start did not end with 0")
    p.wait_title(title_of(third))
    p.menu("w", "Return")  # Window > Close: the third file's window
    p.wait_title(title_of(second))
    expect_clean_exit(s, p, p.exit_by_menu(), [third, second, first])


def exit_from_frame_kind(s, program, demo_writer, kind):
    first = write_demo(s, demo_writer)[0]
    s.seed_settings("[Main]\nFrameType=%d\n" % kind)
    p = Program(s, program, [first])
    p.wait_main(title_of(first))
    expect_clean_exit(s, p, p.exit_by_menu(), [first])
    stored = s.settings().get("Main", {}).get("FrameType")
    expect(stored == str(kind), "FrameType %s after an exit from kind %d" % (stored, kind))


@case
def exit_from_wave_frame(s, program, demo_writer):
    exit_from_frame_kind(s, program, demo_writer, 0)


@case
def exit_from_logging_frame(s, program, demo_writer):
    exit_from_frame_kind(s, program, demo_writer, 1)


@case
def exit_from_xy_frame(s, program, demo_writer):
    exit_from_frame_kind(s, program, demo_writer, 2)


@case
def exit_from_fft_frame(s, program, demo_writer):
    exit_from_frame_kind(s, program, demo_writer, 3)


@case
def exit_with_search_and_waveform_control_open(s, program, demo_writer):
    first = write_demo(s, demo_writer)[0]
    p = Program(s, program, [first])
    p.wait_main(title_of(first))
    for keys in ("ctrl+f", "ctrl+n"):  # Search, Waveform Control
        p.open_window([keys], what="the dialog of %s" % keys)
    expect_clean_exit(s, p, p.exit_by_menu(), [first])
    main = s.settings().get("Main", {})
    expect(main.get("ShowSearchDlg") == "1" and main.get("ShowChSetDlg") == "1",
           "the open dialogs were not recorded: %s" % main)


@case
def exit_after_last_window_closed(s, program, demo_writer):
    first = write_demo(s, demo_writer)[0]
    p = Program(s, program, [first])
    p.wait_main(title_of(first))
    p.menu("w", "Return")  # Window > Close
    p.wait_title(r"^5849 Lumetra$")
    expect_clean_exit(s, p, p.exit_by_menu(), [first])


@case
def exit_by_window_close(s, program, demo_writer):
    """The window manager's close (Alt+F4 in openbox), with the exit question."""
    first = write_demo(s, demo_writer)[0]
    p = Program(s, program, [first])
    p.wait_main(title_of(first))
    p.settle()
    mark = p.mark()
    p.activate()
    p.key("alt+F4")
    p.answer_exit_question(mark)
    expect_clean_exit(s, p, p.wait_end(), [first])


@case
def exit_by_terminate(s, program, demo_writer):
    """The session ends (SIGTERM): no question, the settings written as on any close."""
    first, second = write_demo(s, demo_writer)[:2]
    p = Program(s, program, [first, second])
    p.wait_main(title_of(second))
    p.process.send_signal(signal.SIGTERM)
    expect_clean_exit(s, p, p.wait_end(), [second, first])


def open_page_settings(p):
    """File > Waveform Detail Print > Page Settings...: the settings window (a dialog that
    holds its owner disabled rather than running a loop of its own), once it takes the
    keys."""
    mark = p.mark()
    p.menu("f", "d")
    p.key("s")
    return p.wait_box("Page Settings", lambda w: re.search("Print Settings", w["title"]),
                      kinds=("window", "dialog"), since=mark)


def end_by_signal_with_page_settings_open(s, program, demo_writer, sig):
    """A signal of the session's end while Page Settings is open: every window, dialog and
    document goes before the program's end, which writes the settings and exits 0."""
    first = write_demo(s, demo_writer)[0]
    p = Program(s, program, [first])
    p.wait_main(title_of(first))
    open_page_settings(p)
    p.process.send_signal(sig)
    expect_clean_exit(s, p, p.wait_end(), [first])


@case
def sigterm_with_page_settings_open(s, program, demo_writer):
    end_by_signal_with_page_settings_open(s, program, demo_writer, signal.SIGTERM)


@case
def sigint_with_page_settings_open(s, program, demo_writer):
    end_by_signal_with_page_settings_open(s, program, demo_writer, signal.SIGINT)


@case
def sighup_with_page_settings_open(s, program, demo_writer):
    end_by_signal_with_page_settings_open(s, program, demo_writer, signal.SIGHUP)


@case
def sigterm_with_the_open_dialog_open(s, program, demo_writer):
    """SIGTERM while a modal dialog (File > Open) runs its loop: the dialog ends as Cancel,
    then the program ends as on any session end."""
    first = write_demo(s, demo_writer)[0]
    p = Program(s, program, [first])
    p.wait_main(title_of(first))
    mark = p.mark()
    p.activate()
    p.key("ctrl+o")
    p.wait_box("the Open dialog", lambda w: w["kind"] == "dialog", since=mark)
    p.process.send_signal(signal.SIGTERM)
    expect_clean_exit(s, p, p.wait_end(), [first])


@case
def sigterm_with_a_start_up_message_box(s, program, demo_writer):
    """SIGTERM while the start tells that a file argument cannot be opened (it does not
    exist): the box ends, the start completes and the program ends at once with 0."""
    first = write_demo(s, demo_writer)[0]
    missing = os.path.join(s.files, "no such recording.MEM")
    p = Program(s, program, [missing, first])
    p.wait_box("the start-up message box", lambda w: w["kind"] == "message"
               and "Failed to open the file" in w["text"] and missing in w["text"])
    p.process.send_signal(signal.SIGTERM)
    expect_clean_exit(s, p, p.wait_end(), [first])


@case
def lost_display_with_a_file_open(s, program, demo_writer):
    """The X server ends under the program with a file open: the program ends without a
    signal and without a heap or sanitiser report, its settings written."""
    first = write_demo(s, demo_writer)[0]
    p = Program(s, program, [first])
    p.wait_main(title_of(first))
    s.xvfb.kill()
    s.xvfb.wait()
    code = p.wait_end()
    expect(code >= 0, "the program ended by signal %d" % -code)
    log = open(os.path.join(s.root, p.name + ".log"), errors="replace").read()
    for report in ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer", "malloc",
                   "free()", "double free", "corrupted"):
        expect(report not in log, "the program's output holds '%s'" % report)
    listed = s.settings().get("Recent File List", {})
    expect(listed.get("File1") == first, "the recent files were not written: %s" % listed)


def rss_kb(p):
    """The program's resident memory in KB."""
    with open("/proc/%d/status" % p.process.pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise CaseFailure("no VmRSS for the program")


@case
def windows_opened_and_closed_give_back_memory_and_keep_settings(s, program, demo_writer):
    """Twenty rounds of a time-axis, an X-Y and a logging window opened on the recording (View >
    Waveform, X-Y, Logging in its window) and closed (Window > Close). The memory after the last
    round is within 5 MB of that after the second (not measured under a sanitiser or a wrapper,
    whose own bookkeeping grows). The views write their sections as they close: the X-Y and
    logging sections are there, and the time notation set in the first window just before it
    closes (Display > Time Notation > Trigger Time) is in the settings after File > Exit."""
    first = write_demo(s, demo_writer)[0]
    p = Program(s, program, [first])
    p.wait_main(title_of(first))
    rss = []
    for _ in range(20):
        # View > Waveform, X-Y (its mnemonic is shared with XY Cursor: Return chooses it),
        # Logging.
        for keys in (["w"], ["x", "Return"], ["l"]):
            # The child windows are no windows of the X server: settle waits until each
            # command has been handled.
            p.menu("v", keys[0])
            p.key(*keys[1:])
            p.settle()
            p.menu("w", "Return")  # Window > Close
            p.settle()
        rss.append(rss_kb(p))
    print("RSS after each round (KB): %s" % rss)
    if not WRAPPER and "ASAN_OPTIONS" not in os.environ:
        expect(rss[-1] - rss[1] <= 5 * 1024,
               "RSS grew from %d KB after the second round to %d KB after the last"
               % (rss[1], rss[-1]))
    # Display > Time Notation > Trigger Time (Alt+D is an accelerator: the View menu, then
    # the next one).
    p.menu("v", "Right")
    p.key("n", "t")
    p.settle()
    p.menu("w", "Return")  # Window > Close: the recording's last window
    p.wait_title(r"^5849 Lumetra$")
    expect_clean_exit(s, p, p.exit_by_menu(), [first])
    settings = s.settings()
    notation = settings.get("Wave", {}).get("TimeNotation")
    expect(notation == "1", "Wave/TimeNotation is %s after Trigger Time was set" % notation)
    for section in ("Xy", "Logging"):
        expect(settings.get(section), "no %s section after its windows closed" % section)


def close_by_escape(p, preview):
    """Esc, once the preview takes the keys, until its end comes: an Esc that meets its page
    still rendering (a slow or busy machine) only breaks the page off, and the next one closes
    it."""
    for _ in range(5):
        if p.ended(preview):
            return
        p.activate(xid(preview))
        p.key("Escape")
        try:
            p.wait_ended(preview, "Esc to close the preview", WAIT / 5)
            return
        except CaseFailure:
            if not p.alive():
                raise
    raise CaseFailure("the preview stayed open after five Esc presses")


def preview_escape(s, program, demo_writer, portrait):
    """Ten waveform print previews of the demo recording, fit to one page. Right after each is
    asked for, a key goes to it while its page renders: every other one Esc, which breaks the
    page off (the preview stays) or, once the page is done, closes the preview; a plain key
    leaves it open. Esc then closes every preview still open. The program stays alive
    throughout and never paints a window inside its own paint."""
    demo = write_demo(s, demo_writer)[0]
    s.seed_settings("[Print]\nPortrait=%d\nFit1Page=1\n" % portrait)
    p = Program(s, program, [demo])
    p.wait_main(title_of(demo))
    stayed = 0
    for i in range(10):
        escape = i % 2 == 1
        p.activate()
        mark = p.mark()
        p.key("ctrl+shift+v", "Escape" if escape else "a")  # Print > Preview, then the key
        if not escape:
            preview = p.wait_opened("the preview", ("window",), mark)
            expect(re.search(title_of(demo), p.title(xid(preview))),
                   "the preview is titled '%s'" % p.title(xid(preview)))
        else:
            # Once the keys are handled, the preview has shown, and has gone or stays.
            p.settle()
            preview = next((w for w in p.reports.windows.values()
                            if w["seq"] >= mark and w["kind"] == "window"), None)
            preview = preview if preview and not p.ended(preview) else None
            stayed += preview is not None
        if preview:
            close_by_escape(p, preview)
    print("the preview stayed open after %d of 5 Esc presses" % stayed)
    log = open(os.path.join(s.root, p.name + ".log"), errors="replace").read()
    expect("Recursive repaint" not in log, "a window painted inside its own paint")
    for report in ("bad_alloc", "terminate called"):
        expect(report not in log, "the program's output holds " + report)
    expect_clean_exit(s, p, p.exit_by_menu(), [demo])


@case
def preview_escape_portrait(s, program, demo_writer):
    preview_escape(s, program, demo_writer, 1)


@case
def preview_escape_landscape(s, program, demo_writer):
    preview_escape(s, program, demo_writer, 0)


@case
def calculation_settings_keys(s, program, demo_writer):
    """Parameter Calculation (Ctrl+M) and its Set (Alt+E): Enter closes Calculation Settings
    with its default button, Esc with Cancel. Its Load with no saved settings says so once:
    the Enter that answers the box does not press Load again, and Esc then closes the dialog."""
    first = write_demo(s, demo_writer)[0]
    p = Program(s, program, [first])
    p.wait_main(title_of(first))
    calc = p.open_window(["ctrl+m"], what="Parameter Calculation")

    def open_settings():
        p.activate(xid(calc))
        mark = p.mark()
        p.key("alt+e")
        dialog = p.wait_box("Calculation Settings", since=mark)
        expect(dialog["title"] == "Calculation Settings", "Set opened '%s'" % dialog["title"])
        return dialog

    for close_key, button in (("Return", "ok"), ("Escape", "cancel")):
        p.answer(open_settings(), [close_key], button)

    dialog = open_settings()
    mark = p.mark()
    p.key("alt+l")
    p.dismiss_message("Saved settings cannot be found", since=mark)
    p.answer(dialog, ["Escape"], "cancel")
    p.settle()
    extra = [w for w in p.reports.windows.values()
             if w["seq"] >= mark and w["kind"] != "popup" and not w["end"]]
    expect(not extra, "a window came back: %s" % [Reports.label(w) for w in extra])
    expect_clean_exit(s, p, p.exit_by_menu(), [first])


def geometry(p, window):
    """A window's (x, y, width, height) as the X server has it (its own window, no frame)."""
    out = p.s.x("xdotool", "getwindowgeometry", "--shell", window)
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return tuple(int(values.get(k, -1)) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def caption_close_point(pic):
    """The close button of the active document window's caption in a picture of the main
    window: the right end of its topmost rows that hold a long run of the active caption's
    blue (None when no such caption shows, e.g. a maximised document window or a disabled
    main window, which draws its captions grey)."""
    def blue(px, py):
        r, _, b = pic.rgb(px, py)
        return b > 150 and b - r > 60

    x, y, width, height = pic.x, pic.y, pic.width, pic.height
    rows = []
    for py in range(y, y + height):
        run = best = 0
        for px in range(x, x + width, 2):
            run = run + 2 if blue(px, py) else 0
            best = max(best, run)
        if best >= 150:
            rows.append(py)
        elif rows:
            break
    if not rows:
        return None
    right = max(px for px in range(x, x + width) if blue(px, rows[0]))
    return right - 10, (rows[0] + rows[-1]) // 2


def set_setting(session, section, key, value):
    """Sets one key of the settings file while the program is not running, keeping the rest."""
    path = session.settings_path()
    try:
        lines = open(path, encoding="utf-8", errors="replace").read().splitlines()
    except OSError:
        lines = []
    out, inside, done = [], False, False
    for line in lines:
        if re.match(r"^\[.*\]$", line):
            if inside and not done:
                out.append("%s=%s" % (key, value))
                done = True
            inside = line == "[%s]" % section
        elif inside and line.split("=", 1)[0].strip() == key:
            line, done = "%s=%s" % (key, value), True
        out.append(line)
    if not done:
        if not inside:
            out.append("[%s]" % section)
        out.append("%s=%s" % (key, value))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def open_tool_dialog(p, keys):
    """Opens a tool dialog from the main window by its View key: the window the program
    reports opened (xid() names its X window)."""
    return p.open_window([keys], what="the tool dialog of " + keys)


@case
def focus_moves_with_f6_and_f12(s, program, demo_writer):
    """F6 and Shift+F6 go from one open tool dialog to the other, F12 in a dialog to the main
    window and F12 there back to the dialog active last: each time that window becomes the
    active one, so the next key goes there."""
    first = write_demo(s, demo_writer)[0]
    p = Program(s, program, [first])
    p.wait_main(title_of(first))
    search = open_tool_dialog(p, "ctrl+f")
    control = open_tool_dialog(p, "ctrl+n")  # Waveform Control
    p.activate(xid(control))
    for keys, window, name in (("F6", xid(search), "Search"),
                               ("F6", xid(control), "Waveform Control"),
                               ("shift+F6", xid(search), "Search"),
                               ("F12", p.main, "the main window"), ("F12", xid(search), "Search")):
        p.key(keys)
        p.wait("%s to make %s take the keys" % (keys, name), lambda: p.takes_keys(window))
    # The keys go to the active window: Ctrl+F12 from the main window closes both dialogs.
    p.key("F12")
    p.wait("F12 to make the main window take the keys", lambda: p.takes_keys(p.main))
    p.key("ctrl+F12")
    p.wait("Ctrl+F12 to close the dialogs", lambda: p.ended(search) and p.ended(control))
    expect_clean_exit(s, p, p.exit_by_menu(), [first])


@case
def tile_keeps_the_main_window_size(s, program, demo_writer):
    """Window > Tile with four children arranges them inside the main window, whose size
    stays as it was, however often it is chosen."""
    files = write_demo(s, demo_writer)
    s.seed_settings("[Main]\nWindowRect=100 100 1300 850\n")
    p = Program(s, program, files)
    p.wait_main(title_of(files[-1]))
    p.settle()
    # The stored rectangle is the window's frame, title bar and borders included.
    before = settled_frame(p, p.main, (100, 100, 1200, 750))
    expect(before == (100, 100, 1200, 750), "the main window opened at %s" % (before,))
    for i in range(2):
        p.menu("w", "t")  # Window > Tile
        p.settle()
        # No change is awaited: the frame once the window manager has answered all that the
        # Tile asked of it.
        after = settled_frame(p, p.main)
        expect(after[2:] == before[2:], "Tile %d made the main window %dx%d (was %dx%d)"
               % (i + 1, after[2], after[3], before[2], before[3]))
    expect_clean_exit(s, p, p.exit_by_menu(), list(reversed(files)))


def settings_file_of(path):
    """The settings file that a recording's views are kept in (DEMO.MEM: DEMO_MEM.TPS)."""
    stem, ext = os.path.splitext(path)
    return stem + "_" + ext[1:] + ".TPS"


def read_bytes(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


@case
def exit_keeps_the_zoom_of_every_document(s, program, demo_writer):
    """Two recordings open; Ctrl+E twice in each (Window > 1 reaches the first one's window),
    then File > Exit: each one's settings file takes its zoom. A new start shows both at that
    zoom again: its File > Exit leaves both files as they were."""
    files = write_demo(s, demo_writer)
    first, second = files[3], files[0]  # DEMO_SHORT.MEM, DEMO.MEM
    tps = [settings_file_of(f) for f in (first, second)]

    def run(zoom):
        p = Program(s, program, [first, second])
        p.wait_main(title_of(second))
        if zoom:
            for title, choose in ((second, None), (first, "1")):
                if choose:
                    p.menu("w", choose)  # Window > 1: the first file's window
                    p.wait_title(title_of(title))
                p.activate()
                p.key("ctrl+e", "ctrl+e")
                p.settle()
        expect_clean_exit(s, p, p.exit_by_menu(), [second, first])
        return [read_bytes(t) for t in tps]

    plain = run(False)
    expect(all(plain), "no settings files after the first exit: %s" % tps)
    zoomed = run(True)
    for name, before, after in zip(tps, plain, zoomed):
        expect(after != before, "%s is as it was after a zoom and File > Exit" % os.path.basename(name))
    again = run(False)
    for name, before, after in zip(tps, zoomed, again):
        expect(after == before, "%s changed in a start that changed nothing: the zoom did not come back"
               % os.path.basename(name))


def wave_view_settings(path):
    """What a settings file (TPS) or a template (TPT) keeps of a time-axis view, read from its
    bytes (little-endian blocks after the 4-byte identifier; the wave-view block, type 5 of
    layout 6): the time zoom (the head's u32 at 3) and, for analog channels 1 and 2 (the
    83-byte entries after the 25-byte head, 48 cursors of 9 bytes, 12 bytes and the count),
    the colour (None when the entry was never stored), the zoom factor and the position."""
    data = read_bytes(path) or b""
    expect(data[:3] in (b"TPS", b"TPT"), "%s is no settings file" % os.path.basename(path))
    at = 4
    while at + 10 <= len(data):
        kind, layout, length = data[at], data[at + 1], struct.unpack_from("<I", data, at + 2)[0]
        if kind in (0, 255) or length < 10:
            break
        if kind == 5 and layout == 6 and at + length <= len(data):
            view = data[at + 10:at + length]
            channels = []
            for key in (0, 1):
                entry = 25 + 48 * 9 + 12 + 4 + 83 * key
                colour = struct.unpack_from("<I", view, entry + 2)[0]
                # An entry never stored is zero apart from its graph bytes (16 at 16).
                stored = any(view[entry:entry + 16] + view[entry + 32:entry + 83])
                channels.append((tuple(colour >> shift & 0xFF for shift in (0, 8, 16))
                                 if stored else None,
                                 struct.unpack_from("<d", view, entry + 42)[0],
                                 struct.unpack_from("<i", view, entry + 32)[0]))
            return {"time zoom": struct.unpack_from("<I", view, 3)[0], "CH1": channels[0],
                    "CH2": channels[1]}
        at += length
    raise CaseFailure("%s holds no wave-view block" % os.path.basename(path))


@case
def channel_settings_come_back_after_exit_and_template(s, program, demo_writer):
    """CH1 of DEMO_SHORT.MEM set as a user sets it: zoom x2 and position 30 % in Waveform
    Control (Ctrl+N), a colour of its own in Graph Settings (Ctrl+G, the colour dialog's HTML
    box), the time zoomed in twice (Ctrl+E); File > Exit. The settings file keeps them in CH1's
    entry, CH2's stays as the recording gave it. A new start shows them: its File > Exit
    writes them as they were. There Settings > Template > Save, a fresh copy of the recording
    opened (its own defaults) and Settings > Template > Load: the template and the copy's
    settings file hold them too. The screen of each step goes to the shots folder (the view's
    scale and Waveform Control's CH1 row, a second reading of what came back)."""
    short = write_demo(s, demo_writer)[3]
    fresh = os.path.join(s.files, "FRESH.MEM")
    shutil.copyfile(short, fresh)
    kept = os.path.join(s.files, "kept.TPT")
    colour = (32, 192, 160)

    p = Program(s, program, [short], name="first-start")
    p.wait_main(title_of(short))
    expect_clean_exit(s, p, p.exit_by_menu(), [short])
    plain = wave_view_settings(settings_file_of(short))
    # The recording's own looks: CH1 red, CH2 green, both at x1 and 50 %.
    expect(plain["CH1"] == ((255, 64, 64), 1.0, 50) and plain["CH2"] == ((64, 224, 64), 1.0, 50),
           "the untouched recording's settings file holds %s" % plain)

    p = Program(s, program, [short], name="set")
    p.wait_main(title_of(short))
    control = open_tool_dialog(p, "ctrl+n")
    p.wait("Waveform Control to take the keys", lambda: p.takes_keys(xid(control)))
    s.x("xdotool", "windowmove", "--sync", xid(control), "900", "600")  # off the waveform
    # From the list (CH1's row selected) past the caption button and the two mode buttons
    # to the zoom list: x1 -> x2; on past the slider to the position.
    p.key("Tab", "Tab", "Tab", "Tab", "Down", "Tab", "Tab", "ctrl+a")
    p.type("30")
    p.key("Return")
    mark = p.mark()
    p.activate()
    p.key("ctrl+g")
    graphs = p.wait_box("Graph Settings", since=mark)
    mark = p.mark()
    # Past the graph count, the gauge kind and the tabs, CH1's shown box, to CH1's colour.
    p.key("Tab", "Tab", "Tab", "Tab", "space")
    chooser = p.wait_box("the colour dialog", since=mark)
    p.key("alt+h", "ctrl+a")
    p.type("#%02x%02x%02x" % colour)
    p.answer(chooser, ["Return"], "ok")
    p.answer(graphs, ["Tab", "Return"], "ok")  # off the colour button; Return is OK
    p.activate()
    p.key("ctrl+e", "ctrl+e")
    p.settle()
    s.picture("channels_set")
    expect_clean_exit(s, p, p.exit_by_menu(), [short])
    stored = wave_view_settings(settings_file_of(short))
    expect(stored["CH1"] == (colour, 2.0, 30) and stored["CH2"] == plain["CH2"],
           "after the changes the settings file holds %s" % stored)
    expect(stored["time zoom"] != plain["time zoom"], "the time zoom was not stored: %s" % stored)

    p = Program(s, program, [short], name="again")
    p.wait_main(title_of(short))
    # Waveform Control again (where it was left): CH1's row as the view has it, for the
    # pictures of this start.
    open_tool_dialog(p, "ctrl+n")
    p.settle()
    s.picture("channels_again")
    mark = p.mark()
    p.menu("s", "t")  # Settings > Template > Save...
    p.key("s")
    p.answer_file_dialog(kept, since=mark)
    p.wait("the template to be written", lambda: os.path.exists(kept))
    p.open_by_dialog(fresh)
    p.wait_title(title_of(fresh))
    p.settle()
    s.picture("channels_fresh")
    mark = p.mark()
    p.menu("s", "t")  # Settings > Template > Load...
    p.key("l")
    p.answer_file_dialog(kept, since=mark)
    p.settle()
    s.picture("channels_loaded")
    expect_clean_exit(s, p, p.exit_by_menu(), [fresh, short])
    for path in (settings_file_of(short), kept, settings_file_of(fresh)):
        got = wave_view_settings(path)
        expect(got == stored, "%s holds %s, the first exit stored %s"
               % (os.path.basename(path), got, stored))


@case
def waveform_control_row_menu_at_the_pointer(s, program, demo_writer):
    """A right click on a row of Waveform Control's channel list opens the row menu where the
    pointer is, and so does the next one on another row; Esc closes each, and no other menu
    (the number-format menu) follows."""
    first = write_demo(s, demo_writer)[0]
    p = Program(s, program, [first])
    p.wait_main(title_of(first))
    dialog = open_tool_dialog(p, "ctrl+n")
    p.wait("Waveform Control to take the keys", lambda: p.takes_keys(xid(dialog)))
    x, y = geometry(p, xid(dialog))[:2]
    for row in range(2):
        # Rows of the list, left in the dialog: the second and the third one.
        at = (x + 60, y + 60 + 18 * row)
        mark = p.mark()
        p.click(at, 3)
        menu = p.wait_opened("the row menu", ("popup", "window", "dialog", "message"), mark)
        expect(menu["kind"] == "popup", "the right click opened %s" % Reports.label(menu))
        p.wait_taking(menu)
        mx, my = geometry(p, xid(menu))[:2]
        expect(abs(mx - at[0]) <= 3 and abs(my - at[1]) <= 3,
               "right click %d at %s opened its menu at %s" % (row + 1, at, (mx, my)))
        p.key("Escape")
        p.wait_ended(menu, "the menu to close")
        file_menu = p.settle()
        # Whatever opened after the row menu before the File menu of the settle, or stays.
        extra = [w for w in p.reports.windows.values() if w["seq"] >= mark and w is not menu
                 and (w["seq"] < file_menu["seq"] or not w["end"])]
        expect(not extra, "another window showed after the row menu: %s"
               % [Reports.label(w) for w in extra])
    expect_clean_exit(s, p, p.exit_by_menu(), [first])


@case
def conversion_names_take_the_type(s, program, demo_writer):
    """Convert All (Ctrl+S) of the demo's COMTRADE-capable recording with a name typed
    without an extension into the real file dialog: under "Comtrade file" "x" writes x.cfg
    and x.dat, which an independent reader of the 1999 format opens; under "Text(TAB
    separated)" "tab2" writes tab2.txt. The type is the one the dialog opens with (the last
    one chosen, seeded)."""
    source = write_demo(s, demo_writer)[2]  # DEMO_5813.MEM
    out = os.path.join(s.files, "converted")
    os.makedirs(out)
    for fmt, typed, written in ((3, "x", ("x.cfg", "x.dat")), (2, "tab2", ("tab2.txt",))):
        s.seed_settings("[Save]\nCsvSaveFormat=%d\nCsvSaveFolder=%s\nCsvExecute=0\n" % (fmt, out))
        p = Program(s, program, [source], name="convert-%d" % fmt)
        p.wait_main(title_of(source))
        dialog, (how, got) = p.name_in_dialog(["ctrl+s"], typed)
        expect(how == "end" and got.get("button") == "ok", "the conversion dialog took %r with %s"
               % (typed, Reports.label(got) if how == "box" else got.get("button")))
        paths = [os.path.join(out, n) for n in written]
        p.wait("the conversion to write %s" % ", ".join(written),
               lambda: all(os.path.exists(x) for x in paths))
        got = sorted(os.listdir(out))
        expect(all(n in got for n in written), "typed %r, the folder holds %s" % (typed, got))
        expect_clean_exit(s, p, p.exit_by_menu(), [source])
    got = sorted(os.listdir(out))
    expect(got == ["tab2.txt", "x.cfg", "x.dat"], "the conversions wrote %s" % got)
    check = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "comtrade_check.py")
    r = subprocess.run([sys.executable, check, os.path.join(out, "x.cfg")], capture_output=True,
                       text=True, timeout=WAIT)
    expect(r.returncode == 0, "the COMTRADE reader refused x.cfg: %s" % r.stderr.strip())
    print(r.stdout.strip())


# ---- window placements and the document windows --------------------------------------------

def frame_geometry(p, window):
    """A top-level window's frame rectangle (x, y, width, height): its own window grown by the
    frame the window manager put around it. None while the window manager has not framed it."""
    info = p.s.x("xwininfo", "-id", window)
    extents = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)",
                        p.s.x("xprop", "-id", window, "_NET_FRAME_EXTENTS"))
    values = dict(re.findall(r"(Absolute upper-left [XY]|Width|Height):\s*(-?\d+)", info))
    if not extents or len(values) < 4 or "Map State: IsViewable" not in info:
        return None
    left, right, top, bottom = (int(v) for v in extents.groups())
    return (int(values["Absolute upper-left X"]) - left, int(values["Absolute upper-left Y"]) - top,
            int(values["Width"]) + left + right, int(values["Height"]) + top + bottom)


def answered_frames(p, window):
    """The frame rectangle after a round trip through the window manager (it has dealt with
    every request made of it so far), and again after the program's handling of all it
    answered (the File menu opens after it; what the program asked in turn included) and a
    second round trip."""
    p.s.answered_by_window_manager(window)
    first = frame_geometry(p, window)
    p.settle()
    p.s.answered_by_window_manager(window)
    return first, frame_geometry(p, window)


def own_rect(p, window):
    """A top-level window's own window (inside the frame) on the screen: (x, y, width,
    height)."""
    values = dict(re.findall(r"(Absolute upper-left [XY]|Width|Height):\s*(-?\d+)",
                             p.s.x("xwininfo", "-id", window)))
    return tuple(int(values.get(k, -1)) for k in ("Absolute upper-left X", "Absolute upper-left Y",
                                                   "Width", "Height"))


def settled_frame(p, window, want=None):
    """The frame rectangle once the window manager has answered what was asked of it.

    With want, where the case knows the window belongs, the wait is for the frame there
    (within a pixel), and the frame returned is read after it, across the round trips of
    answered_frames: a window that showed there and was moved or sized an instant later is
    returned where it went, and the case's check of it fails. Without want, until the round
    trips find the same frame before the program's handling and after it."""
    if want is not None:
        seen = [None]

        def there():
            seen[0] = frame_geometry(p, window)
            return near(seen[0], want)
        try:
            p.wait("window %s at %s" % (window, want), there)
        except CaseFailure as e:
            raise CaseFailure("%s; it stands at %s" % (e, seen[0]))
        return answered_frames(p, window)[1]
    while True:
        p.wait("window %s to be framed" % window, lambda: frame_geometry(p, window))
        first, frame = answered_frames(p, window)
        if frame is not None and frame == first:
            return frame


def near(a, b):
    """Rectangles equal within a pixel on every side."""
    return a is not None and b is not None and all(abs(x - y) <= 1 for x, y in zip(a, b))


# The tool dialogs of a time-axis window: their View keys, and whether their size is the
# user's (the others keep the size of their contents).
WAVE_TOOL_DIALOGS = (("ctrl+t", "Time-Axis Cursor", True), ("ctrl+u", "Volt Cursor", False),
                     ("ctrl+r", "Section Cursor", False), ("ctrl+i", "Waveform Information", True),
                     ("ctrl+f", "Search", False), ("ctrl+m", "Parameter Calculation", True),
                     ("ctrl+n", "Waveform Control", True))


def toggle_tool_dialog(p, keys, want=None):
    """Opens a tool dialog by its View key from the main window: its window (as reported)
    and its frame once settled (at want, where the case knows it)."""
    window = open_tool_dialog(p, keys)
    return window, settled_frame(p, xid(window), want)


def close_tool_dialog(p, keys, window):
    p.activate()
    p.key(keys)
    p.wait_ended(window, "%s to close its dialog" % keys)


def placement_round(p, keys, name, sizable, places, start):
    """Five openings of one tool dialog: each comes back where and as large as the first
    start left it. In the first start the first opening moves it (and sizes a sizable one)
    somewhere of its own, where no default would put it."""
    for opening in range(5):
        window, frame = toggle_tool_dialog(p, keys, places.get(name))
        if start == 0 and opening == 0:
            index = len(places)
            # Where and how large the user makes the dialog's own window, inside the frame.
            put = (60 + 90 * index, 70 + 45 * index, frame[2] + 37 + 3 * index,
                   frame[3] + 29 + 2 * index)
            p.s.x("xdotool", "windowmove", "--sync", xid(window), str(put[0]), str(put[1]))
            if sizable:
                p.s.x("xdotool", "windowsize", "--sync", xid(window), str(put[2]), str(put[3]))
            places[name] = settled_frame(p, xid(window))
            # The program leaves it there.
            at = own_rect(p, xid(window))
            expect(at[:4 if sizable else 2] == put[:4 if sizable else 2],
                   "%s put at %s stands at %s (its frame at %s)" % (name, put, at, places[name]))
        else:
            expect(near(frame, places[name]), "%s opening %d of start %d: %s, first left at %s"
                   % (name, opening + 1, start + 1, frame, places[name]))
        close_tool_dialog(p, keys, window)


@case
def tool_dialog_placements_hold_over_starts(s, program, demo_writer):
    """One profile over three starts: every tool dialog, opened and closed five times in each,
    comes back where and as large as it was left, within a pixel; the main window and the
    time-axis window keep theirs too."""
    demo = write_demo(s, demo_writer)[0]
    places = {}
    main_frames, stored = [], []
    for start in range(3):
        p = Program(s, program, [demo])
        p.wait_main(title_of(demo))
        p.settle()
        if start == 0:
            p.s.x("xdotool", "windowmove", "--sync", p.main, "130", "90")
            p.s.x("xdotool", "windowsize", "--sync", p.main, "1210", "790")
        main_frames.append(settled_frame(p, p.main, main_frames[0] if main_frames else None))
        for keys, name, sizable in WAVE_TOOL_DIALOGS:
            placement_round(p, keys, name, sizable, places, start)
        # The X-Y cursor dialog belongs to an X-Y window (View > X-Y), closed again before the
        # exit so that the next start opens a time-axis window.
        p.menu("v", "x")
        p.key("Return")
        p.settle()
        placement_round(p, "ctrl+y", "X-Y Cursor", False, places, start)
        p.menu("w", "Return")  # Window > Close: the X-Y window
        p.settle()
        expect_clean_exit(s, p, p.exit_by_menu(), [demo])
        settings = s.settings()
        stored.append((settings.get("Main", {}).get("WindowRect"),
                       settings.get("Wave", {}).get("WindowRect")))
    print("main window: %s; stored main and time-axis windows: %s" % (main_frames, stored))
    for start in (1, 2):
        expect(near(main_frames[start], main_frames[0]),
               "the main window opened at %s in start %d, at %s in the first"
               % (main_frames[start], start + 1, main_frames[0]))
    expect(len(set(stored)) == 1, "the stored windows changed from start to start: %s" % stored)


def names_document(title, path):
    """A tool dialog's caption names the document: its name or its path, in angle brackets."""
    return re.search(r"[</]" + re.escape(os.path.basename(path)) + ">$", title)


@case
def tool_dialogs_follow_a_maximized_switch(s, program, demo_writer):
    """Four recordings in maximized time-axis windows, the Time-Axis Cursor and Waveform
    Information dialogs open: Window > 1 .. 4 makes each window active in turn, and at every
    switch, the first visit of each window too, both dialogs name its document."""
    files = write_demo(s, demo_writer)
    s.seed_settings("[Wave]\nCmdShow=3\n")

    def maximized_title(path):  # the maximized window's caption follows in brackets
        return title_of(path)[:-1] + r"( - \[.*\])?$"
    p = Program(s, program, files)
    p.wait_main(maximized_title(files[-1]))
    p.settle()
    dialogs = [xid(open_tool_dialog(p, keys)) for keys in ("ctrl+t", "ctrl+i")]
    for round_ in range(2):
        for n, path in enumerate(files):
            p.menu("w", str(n + 1))
            p.wait_title(maximized_title(path))
            p.settle()
            for d in dialogs:
                p.wait("'%s' to name %s (visit %d)" % (p.title(d), os.path.basename(path),
                                                       round_ + 1),
                       lambda: names_document(p.title(d), path), WAIT / 4)
    expect_clean_exit(s, p, p.exit_by_menu(), list(reversed(files)))


@case
def document_window_keys(s, program, demo_writer):
    """Ctrl+F6 and Ctrl+Tab make the next document window active, Ctrl+Shift+F6 and
    Ctrl+Shift+Tab the previous one, each time round all four; Ctrl+F4 closes the active one."""
    files = write_demo(s, demo_writer)
    p = Program(s, program, files)
    p.wait_main(title_of(files[-1]))
    p.settle()

    def active_file():
        return next(f for f in files if re.search(title_of(f), p.title(p.main)))

    for keys, step in (("ctrl+F6", 1), ("ctrl+Tab", 1), ("ctrl+shift+F6", -1),
                       ("ctrl+shift+Tab", -1)):
        seen = [active_file()]
        for _ in range(4):
            before = seen[-1]
            p.activate()
            p.key(keys)
            p.wait("%s to change the active window" % keys,
                   lambda: not re.search(title_of(before), p.title(p.main)))
            seen.append(active_file())
        expect(seen[0] == seen[-1] and len(set(seen)) == 4,
               "%s went through %s" % (keys, [os.path.basename(f) for f in seen]))
        if step == 1:
            forward = seen
        else:  # the same round the other way
            expect(seen == list(reversed(forward)),
                   "%s went through %s" % (keys, [os.path.basename(f) for f in seen]))
    for _ in files:
        before = active_file()
        p.activate()
        p.key("ctrl+F4")
        p.wait("Ctrl+F4 to close %s" % os.path.basename(before),
               lambda: not re.search(title_of(before), p.title(p.main)))
        p.settle()
    p.wait_title(r"^5849 Lumetra$")
    expect_clean_exit(s, p, p.exit_by_menu(), list(reversed(files)))


# ---- the views' resize trackers ------------------------------------------------------------

HANDLE = 6  # the side of a tracker's square handles, in pixels


def black_pixels(pic):
    """Rows of flags: which pixels of a picture are black."""
    rows = []
    for y in range(pic.height):
        line = pic.data[y * pic.stride:y * pic.stride + pic.width * 4]
        rows.append([not (line[i] or line[i + 1] or line[i + 2]) for i in range(0, len(line), 4)])
    return rows


def longest_run(flags, gap=3):
    """The first and last index of the longest run of true flags (gaps of a few allowed)."""
    best, start, last = None, None, None
    for i, flag in enumerate(flags):
        if not flag:
            continue
        if start is None or i - last > gap + 1:
            start = i
        last = i
        if best is None or last - start > best[1] - best[0]:
            best = (start, last)
    return best


def graph_rect(pic):
    """The largest black area of a picture, a graph's background: (left, top, right, bottom)
    on the screen, right and bottom outside it; None while there is none of some size."""
    black = black_pixels(pic)
    columns = [sum(c) for c in zip(*black)]
    if max(columns) < 40:
        return None
    left, right = longest_run([c >= max(columns) / 2 for c in columns])
    rows = [sum(r[left:right + 1]) for r in black]
    top, bottom = longest_run([n >= (right - left) / 2 for n in rows])
    if right - left < 40 or bottom - top < 40:
        return None
    return pic.x + left, pic.y + top, pic.x + right + 1, pic.y + bottom + 1


def handle_squares(rect):
    """The top-left corners of a tracker's eight handles, by name ("left", "bottom right")."""
    left, top, right, bottom = rect
    xs = {"left": left, "": (left + right - HANDLE) // 2, "right": right - HANDLE}
    ys = {"top": top, "": (top + bottom - HANDLE) // 2, "bottom": bottom - HANDLE}
    return {(v + " " + h).strip(): (xs[h], ys[v]) for h in xs for v in ys if h or v}


def tracker_rect(before, after):
    """The rectangle of a resize tracker drawn between two pictures of one area, from its
    handles: black squares at the corners and the middles of the sides, on the rectangle.
    None while those eight are not all there (and nothing else like them came)."""
    w, st = after.width, after.stride
    black = black_pixels(after)
    came = []
    for y in range(after.height):
        a, b = after.data[y * st:y * st + w * 4], before.data[y * st:y * st + w * 4]
        if a != b:
            came += [(x, y) for x in range(w)
                     if black[y][x] and a[4 * x:4 * x + 3] != b[4 * x:4 * x + 3]]
    changed = set(came)

    def square(x, y):  # a black square with its top-left corner at (x, y): its changed pixels
        if x < 0 or y < 0 or x + HANDLE > w or y + HANDLE > after.height:
            return 0
        if not all(black[j][i] for j in range(y, y + HANDLE) for i in range(x, x + HANDLE)):
            return 0
        return sum((i, j) in changed for j in range(y, y + HANDLE) for i in range(x, x + HANDLE))
    candidates = {(x - i, y - j) for x, y in came for i in range(HANDLE) for j in range(HANDLE)}
    squares = sorted(((square(x, y), x, y) for x, y in candidates), reverse=True)
    handles = []
    # Of overlapping squares the one that changed most; a square that did not mostly change
    # lay there before (a graph's background under the hatching).
    for n, x, y in squares:
        if n >= HANDLE * HANDLE // 2 and all(abs(x - hx) >= HANDLE or abs(y - hy) >= HANDLE
                                             for hx, hy in handles):
            handles.append((x, y))
    if len(handles) != 8:
        return None
    left, top = min(x for x, _ in handles), min(y for _, y in handles)
    right, bottom = max(x for x, _ in handles) + HANDLE, max(y for _, y in handles) + HANDLE
    if any(min(abs(x - ex) + abs(y - ey) for x, y in handles) > 1
           for ex, ey in handle_squares((left, top, right, bottom)).values()):
        return None
    return after.x + left, after.y + top, after.x + right, after.y + bottom


# Where the pointer rests between the steps: off the program, so that no tooltip shows.
PARKED = [str(SCREEN_SIZE[0] - 10), str(SCREEN_SIZE[1] - 10)]


def settled_picture(p, area):
    """The area of the screen once two pictures in a row are the same (the program has drawn)."""
    last = [None]

    def probe():
        pic, last[0] = last[0], p.s.grab(*area)
        return pic is not None and pic.data == last[0].data and pic
    return p.wait("the program to draw", probe)


def handles_shown(pic, rect):
    """Whether all eight handles of a tracker at rect show in a picture."""
    return all(pic.rgb(x + i, y + j) == (0, 0, 0) for x, y in handle_squares(rect).values()
               for i in range(HANDLE) for j in range(HANDLE))


def show_tracker(p, area, name, at):
    """The part's Resize... from its context menu (a right click on the part at a point
    relative to the graph, then R): the tracker's rectangle on the screen, and the graph's
    rectangle before it showed."""
    p.s.x("xdotool", "mousemove", *PARKED)
    # Grabbed again until it shows a graph: a view that has yet to draw can look settled.
    before = p.wait("the graph", lambda: (lambda pic: graph_rect(pic) and pic)(
        settled_picture(p, area)))
    graph = graph_rect(before)
    x, y = at(graph)
    mark = p.mark()
    p.click((x, y), 3)
    menu = p.wait_box("the %s menu" % name, kinds=("popup",), since=mark)
    p.key("r")
    p.wait_ended(menu, "the %s menu to close" % name)
    p.s.x("xdotool", "mousemove", *PARKED)
    rect = p.wait("the %s tracker" % name, lambda: tracker_rect(before, p.s.grab(*area)))
    expect(rect[0] <= x < rect[2] and rect[1] <= y < rect[3],
           "Resize... of the %s at %s showed a tracker at %s" % (name, (x, y), rect))
    return rect, graph


# The Resize... commands of the time-axis view (section "Wave") and the X-Y view's gauges
# ("Xy"): the part, a point on it from the graph's rectangle (left, top, right, bottom), the
# handle dragged and how far, the key that stores the size, and whether that is a width.
RESIZES = (
    ("Wave", "remark list", lambda g: (g[2] + 95, (g[1] + g[3]) // 2), "left", (-40, 0),
     "RemarkRegionWidth", True),
    ("Wave", "CH-marker strip", lambda g: (g[2] + 20, g[1] + 5), "right", (30, 0),
     "ChMarkerRegionWidth", True),
    ("Wave", "time-axis strip", lambda g: ((g[0] + g[2]) // 2, g[3] + 26), "bottom right",
     (25, 20), "TimeHeight", False),
    ("Wave", "gauge strip", lambda g: (g[0] - 40, g[1] + (g[3] - g[1]) // 3), "right", (30, 0),
     "GageRegionWidth", True),
    ("Wave", "title", lambda g: ((g[0] + g[2]) // 2, g[1] - 30), "bottom", (0, 16),
     "TitleHeight", False),
    ("Xy", "Y gauge", lambda g: (g[0] - 30, (g[1] + g[3]) // 2), "right", (30, 0),
     "GageRegionWidth", True),
    ("Xy", "X gauge", lambda g: ((g[0] + g[2]) // 2, g[3] + 20), "bottom left", (-20, 20),
     "GageRegionHeight", False))


def drag_resize_handle(p, area, row):
    """Shows the part's tracker and drags its handle with the mouse (press, moves, release,
    which ends the tracker). The view is drawn again without the tracker and with the graphs
    where the part's new size leaves them; the part's tracker, shown again, has that size
    (Esc takes it away), and the settings file holds it. The size the drag made."""
    section, name, at, handle, delta, key, width = row
    rect, graph = show_tracker(p, area, name, at)
    x, y = (v + HANDLE // 2 for v in handle_squares(rect)[handle])
    p.s.x("xdotool", "mousemove", str(x), str(y), "mousedown", "1")
    for step in range(1, 5):
        p.s.x("xdotool", "mousemove", str(x + delta[0] * step // 4), str(y + delta[1] * step // 4))
    p.s.x("xdotool", "mouseup", "1", "mousemove", *PARKED)

    def redrawn():
        pic = settled_picture(p, area)
        return graph_rect(pic) not in (None, graph) and not handles_shown(pic, rect)
    p.wait("the view to be drawn again after the %s drag" % name, redrawn)
    again = show_tracker(p, area, name, at)[0]
    p.key("Escape")
    p.wait("Esc to take the %s tracker away" % name,
           lambda: not handles_shown(settled_picture(p, area), again))
    size = (lambda r: r[2] - r[0]) if width else (lambda r: r[3] - r[1])
    # A left or top handle grows the part as it goes left or up.
    grown = delta[0] * (-1 if "left" in handle else 1) if width else \
        delta[1] * (-1 if "top" in handle else 1)
    print("%s: %d, its %s handle dragged by %s: %d"
          % (name, size(rect), handle, delta, size(again)))
    expect(size(again) == size(rect) + grown, "the %s was %d, dragged by %d it is %d"
           % (name, size(rect), grown, size(again)))
    # Stored at once, not only when the program ends.
    p.wait("[%s] %s to be stored as %d" % (section, key, size(again)),
           lambda: p.s.settings().get(section, {}).get(key) == str(size(again)))
    return size(again)


@case
def resize_handles_drag_and_store(s, program, demo_writer):
    """Each Resize... of the time-axis view (remark list, CH-marker strip, time-axis strip,
    gauge strip, title) and of the X-Y view's gauges, from its part's context menu: a drag of
    a handle of its tracker (the handles lie on the part) resizes the part by the drag, the
    view is drawn again with it at that size, and File > Exit leaves that size stored."""
    demo = write_demo(s, demo_writer)[0]
    p = Program(s, program, [demo])
    p.wait_main(title_of(demo))
    p.settle()
    area = settled_frame(p, p.main)
    sizes, view = {}, "Wave"
    for row in RESIZES:
        if row[0] != view:  # the X-Y view's rows: View > X-Y (Return chooses it of two)
            view = row[0]
            shown = graph_rect(settled_picture(p, area))
            p.menu("v", "x")
            p.key("Return")
            p.settle()
            p.wait("the X-Y view's graph", lambda: graph_rect(settled_picture(p, area))
                   not in (None, shown))
        sizes[row[1]] = drag_resize_handle(p, area, row)
    expect_clean_exit(s, p, p.exit_by_menu(), [demo])
    settings = s.settings()
    for section, name, _, _, _, key, _ in RESIZES:
        stored = settings.get(section, {}).get(key)
        expect(stored == str(sizes[name]), "[%s] %s is %s after the %s was made %d"
               % (section, key, stored, name, sizes[name]))


# ---- entry ---------------------------------------------------------------------------------

def load_case_modules():
    """Registers the cases of the modules cases_*.py beside this file. They import this module
    by its name, so the script run as __main__ is made known under that name first."""
    sys.modules.setdefault("desktop", sys.modules[__name__])
    here = os.path.dirname(os.path.abspath(__file__))
    sys.dont_write_bytecode = True  # the source tree stays free of compiled files
    if here not in sys.path:
        sys.path.insert(0, here)
    for name in sorted(os.listdir(here)):
        if name.startswith("cases_") and name.endswith(".py"):
            __import__(name[:-3])


def run_case(name, program, demo_writer, shots):
    # The case's time (CTest's time-out, given in LM_DESKTOP_CASE_SECONDS) less what saving
    # the screen and ending the session take.
    limit = float(os.environ.get("LM_DESKTOP_CASE_SECONDS", "0"))
    if limit > 0:
        case_deadline[0] = time.monotonic() + limit - min(20.0, limit / 4)
    s = Session()
    s.shots = shots
    ok = False
    try:
        CASES[name](s, program, demo_writer)
        ok = True
        if os.environ.get("LM_DESKTOP_EVENTS"):
            print("---- the reports and keys\n" + "\n".join(s.events()))
    except CaseSkipped as e:
        print("skipped %s: %s" % (name, e))
        return 77
    except (CaseFailure, subprocess.SubprocessError) as e:
        print("FAILED %s: %s" % (name, e))
        os.makedirs(shots, exist_ok=True)
        s.save_screen(os.path.join(shots, "desktop_" + name + ".png"))
        events = s.save_events(os.path.join(shots, "desktop_" + name + ".events.txt"))
        print("---- the last reports and keys\n" + "\n".join(events[-60:]))
        s.print_state()
        s.print_logs()
    finally:
        s.close()
    print("longest wait %.1f s of %.0f (%s)" % (longest_wait[0], WAIT, longest_wait[1]))
    print(("passed " if ok else "failed ") + name)
    return 0 if ok else 1


def build_output(program):
    """The test-output folder of the build tree that holds program (the nearest folder above it
    with a CMakeCache.txt), where what a failure leaves goes; None outside a build tree."""
    folder = os.path.dirname(os.path.abspath(program))
    while True:
        if os.path.isfile(os.path.join(folder, "CMakeCache.txt")):
            return os.path.join(folder, "test-output")
        parent = os.path.dirname(folder)
        if parent == folder:
            return None
        folder = parent


def run_session(command, window_manager=True, second_display=False):
    s = Session(window_manager, second_display)
    try:
        return subprocess.run(command, env=s.env, timeout=None).returncode
    finally:
        s.close()


def main():
    load_case_modules()
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="what", required=True)
    c = sub.add_parser("case")
    c.add_argument("name", choices=sorted(CASES))
    c.add_argument("--program", required=True)
    c.add_argument("--demo-writer", required=True)
    c.add_argument("--shots", help="where a case saves the screen, its reports and keys "
                   "(default: test-output of the program's build tree)")
    r = sub.add_parser("session")
    r.add_argument("--no-window-manager", action="store_true",
                   help="no window manager on the session's X server")
    r.add_argument("--second-display", action="store_true",
                   help="a second X server beside it, named in LM_SECOND_DISPLAY")
    r.add_argument("command", nargs=argparse.REMAINDER)
    sub.add_parser("list")
    a = parser.parse_args()
    if a.what == "case" and a.shots is None:
        a.shots = build_output(a.program)
        if a.shots is None:
            parser.error("the program lies in no build tree: --shots names where its screens go")
    if a.what == "list":
        print("\n".join(sorted(CASES)))
        return 0
    try:
        if a.what == "case":
            return run_case(a.name, a.program, a.demo_writer, a.shots)
        command = a.command[1:] if a.command[:1] == ["--"] else a.command
        return run_session(command, not a.no_window_manager, a.second_display)
    except CaseFailure as e:
        print("FAILED: %s" % e)
        return 1


if __name__ == "__main__":
    sys.exit(main())
