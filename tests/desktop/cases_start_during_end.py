"""Starts with a recording while another run of the program ends. Once the end has begun (File >
Exit, the main window's close, the session's end, a lost display) the ending run takes no
hand-over: a start from then on runs on its own and shows its recording in a window of its own.

The end is held at its last settings write: another program holds the settings file's lock as
QSettings takes it (QLockFile on "<settings file>.lock", held by lm_settings_lock_holder of
the build tree), and the write waits for it up to 10 seconds. The start comes once the end has
begun, and its window shows while the ending run still runs; that run then ends as before: it
tells that the settings were not written (a message box, or stderr where no box can be
answered) and ends with 0 (at a lost display, without a signal).

Then starts at random moments within the second after File > Exit, one after another, the lock
held until another random moment of it: each shows its recording in a window.
"""

import os
import random
import re
import select
import signal
import subprocess
import time

import desktop
from desktop import CaseFailure, Program, expect, expect_clean_exit, title_of

# The ending run's message when the lock stayed held (in a box, or on stderr).
LOCKED = "Failed to save settings.*stays locked by another program"
# The single-instance socket's name in the runtime folder.
SOCKET = "LmtrMainFrameWndClass-%d" % os.getuid()


def lock_holder(program):
    """lm_settings_lock_holder of the build tree that holds the program."""
    out = desktop.build_output(program)
    path = out and os.path.join(os.path.dirname(out), "tests", "desktop", "lm_settings_lock_holder")
    if not path or not os.access(path, os.X_OK):
        raise CaseFailure("no lm_settings_lock_holder in the program's build tree")
    return path


class SettingsLock:
    """Another program holding the settings file's lock until it is released."""

    def __init__(self, s, program):
        os.makedirs(os.path.dirname(s.settings_path()), exist_ok=True)
        self.process = subprocess.Popen([lock_holder(program), s.settings_path()], env=s.env,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL,
                                        preexec_fn=desktop._die_with_parent)
        s.processes.append(self.process)
        ready, _, _ = select.select([self.process.stdout], [], [], desktop.WAIT)
        line = self.process.stdout.readline() if ready else b""
        expect(line == b"held\n", "the settings file's lock was not taken (%r)" % line)

    def release(self):
        self.process.stdin.close()
        expect(self.process.wait(timeout=desktop.WAIT) == 0, "the lock's holder failed")


def told_on_stderr(s, p):
    log = open(os.path.join(s.root, p.name + ".log"), errors="replace").read()
    return log.count("stays locked by another program")


def maps(p, path):
    """Whether the program holds a mapping of the file (an open recording is mapped whole)."""
    try:
        with open("/proc/%d/maps" % p.process.pid) as f:
            return any(line.rstrip("\n").endswith(path) for line in f)
    except OSError:
        return False


def main_window_ended(p):
    """Waits for the report of the main window's end: the end has begun before it."""
    w = next(w for w in p.reports.windows.values() if desktop.xid(w) == p.main)
    p.wait_ended(w, "the main window to go")


class ByWindow:
    """An end that the main window's close begins; the run tells the failure in a box."""

    def __init__(self, keys):
        self.keys = keys

    def begin(self, s, p):
        p.activate()
        if self.keys[0] == "menu":
            p.popup(["alt+f"])
            p.key("x")
        else:
            p.key(*self.keys)
        main_window_ended(p)

    def shown(self, s, q, path):
        q.wait_main(title_of(path))

    def ended(self, s, p, since, lock):
        # The box shows once the write has given up: the lock goes before it is answered.
        box = p.wait_opened("the message /%s/" % LOCKED, ("message",), since,
                            lambda w: w.get("buttons") == ["ok"]
                            and re.search(LOCKED, w["text"], re.S))
        lock.release()
        p.answer(box, ["Return"], "ok")
        code = p.wait_end()
        expect(code == 0, "the ending run ended with %s" % code)
        expect(told_on_stderr(s, p) == 0, "the box's message went to stderr too")

    def end_started(self, s, q):
        q.menu("f", "x")
        return q.wait_end()


class BySignal(ByWindow):
    """The session's end: no box can be answered, the failure goes to stderr. The ending run
    is stopped once its main window has gone, so that the start surely comes during its end."""

    def __init__(self, sig):
        self.sig = sig

    def begin(self, s, p):
        p.process.send_signal(self.sig)
        main_window_ended(p)
        p.process.send_signal(signal.SIGSTOP)

    def ended(self, s, p, since, lock):
        p.process.send_signal(signal.SIGCONT)
        code = p.wait_end()
        lock.release()
        expect(code == 0, "the ending run ended with %s" % code)
        told = told_on_stderr(s, p)
        expect(told == 1, "the failure was told %d times on stderr" % told)


class ByLostDisplay(BySignal):
    """The X server ends under the run: it touches no window, so its end is seen by its socket's
    name, which goes as the end begins. The start runs without a display then (offscreen): it
    opens the recording, which it maps, and keeps running."""

    def __init__(self):
        BySignal.__init__(self, None)

    def begin(self, s, p):
        socket = os.path.join(s.runtime, SOCKET)
        expect(os.path.exists(socket), "the running program has no socket")
        s.xvfb.kill()
        s.xvfb.wait()
        p.wait("the ending run's socket to go", lambda: not os.path.exists(socket))
        p.process.send_signal(signal.SIGSTOP)
        s.env["QT_QPA_PLATFORM"] = "offscreen"

    def shown(self, s, q, path):
        q.wait("the start to open " + path, lambda: maps(q, path))

    def ended(self, s, p, since, lock):
        p.process.send_signal(signal.SIGCONT)
        code = p.wait_end()
        lock.release()
        expect(code >= 0, "the ending run ended by signal %d" % -code)
        told = told_on_stderr(s, p)
        expect(told == 1, "the failure was told %d times on stderr" % told)

    def end_started(self, s, q):
        q.process.send_signal(signal.SIGTERM)
        return q.wait_end()


WAYS = {
    "file_exit": ByWindow(["menu"]),
    "main_window_close": ByWindow(["alt+F4"]),  # openbox's close
    "sigterm": BySignal(signal.SIGTERM),
    "lost_display": ByLostDisplay(),
}


def start_during_an_end(s, program, demo_writer, way):
    demo, short = desktop.write_demo(s, demo_writer)[0::3]
    s.seed_settings("[Main]\nConfirmExit=0\n")
    p = Program(s, program, [demo], name="ending")
    p.wait_main(title_of(demo))
    lock = SettingsLock(s, program)
    way.begin(s, p)
    since = p.mark()
    expect(p.alive(), "the run ended before its last settings write")
    q = Program(s, program, [short], name="starting")
    way.shown(s, q, short)
    expect(p.alive(), "the ending run had ended when the start's recording showed")
    way.ended(s, p, since, lock)
    expect_clean_exit(s, q, way.end_started(s, q), [short])


def register(name, way):
    def case(s, program, demo_writer):
        start_during_an_end(s, program, demo_writer, way)
    case.__name__ = "start_during_an_end_by_" + name
    case.__doc__ = way.__doc__
    desktop.case(case)


for _name, _way in WAYS.items():
    register(_name, _way)


@desktop.case
def starts_at_random_moments_after_file_exit(s, program, demo_writer):
    """Ten runs, each ended by File > Exit and followed by a start with a recording at a random
    moment within the second after the File menu's end (the command follows it at once). The
    settings file's lock is held from before the Exit until another random moment of that
    second, so that some starts come while the end waits for it and some after. Each start
    shows the recording in a window of its own and becomes the next run; each run ends with 0.
    LM_DESKTOP_SEED repeats the moments of a run."""
    demo, short = desktop.write_demo(s, demo_writer)[0::3]
    s.seed_settings("[Main]\nConfirmExit=0\n")
    seed = int(os.environ.get("LM_DESKTOP_SEED", random.randrange(1 << 30)))
    rng = random.Random(seed)
    print("seed %d" % seed)
    p = Program(s, program, [demo], name="run-0")
    p.wait_main(title_of(demo))
    for i in range(1, 11):
        lock = SettingsLock(s, program)
        p.activate()
        menu = p.popup(["alt+f"])
        p.key("x")
        p.wait_ended(menu, "the File menu to end with Exit")
        exited = time.monotonic()
        moments = {"start": rng.uniform(0.0, 1.0), "release": rng.uniform(0.0, 1.0)}
        print("try %d: the start %.3f s after File > Exit, the lock released %.3f s after it"
              % (i, moments["start"], moments["release"]))
        q = None
        for what, moment in sorted(moments.items(), key=lambda m: m[1]):
            # The moments are the case's input, not a wait for the program.
            time.sleep(max(0.0, exited + moment - time.monotonic()))
            if what == "start":
                q = Program(s, program, [short], name="run-%d" % i)
            else:
                lock.release()
        q.wait_main(title_of(short))
        code = p.wait_end()
        expect(code == 0, "%s ended with %s" % (p.name, code))
        p = q
    p.menu("f", "x")
    code = p.wait_end()
    expect(code == 0, "%s ended with %s" % (p.name, code))
