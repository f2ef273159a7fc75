"""The program's own settings at the end of a run on a full disk: XDG_CONFIG_HOME on a small
tmpfs of the case's own with about 8 KB free, holding an earlier settings file larger than
that. The main window is moved and the capture format changed, then the run ends: by File >
Exit, which tells the failure in a message box (as root and as the unprivileged user
"nobody"), or by SIGTERM or a lost display, where no box can be answered and the failure goes
to stderr. Each way the run ends by itself (with 0, but at the lost display), the earlier
settings file stays byte for byte and no temporary is left beside it.

Mounting needs root: as any other user each case is skipped with a message.
"""

import os
import signal

from cases_file_system import (NOBODY, Tmpfs, dismiss_message, fill_space, hidden_temporaries,
                               require_root, start)
from cases_shared_settings import capture_settings
import desktop
from desktop import expect

# Larger than the space left free: the settings file cannot be written again there.
NOTES = "".join("Note%03d=an earlier note that makes the settings file larger, %03d\n" % (i, i)
                for i in range(160))
EARLIER = ("[Main]\nConfirmExit=0\nCaptureMethod=0\n\n[Notes]\n" + NOTES).encode()


def settings_on_a_full_disk(s, demo_writer):
    """The demo recording, and the settings folder on a tmpfs with about 8 KB free that holds
    the earlier settings file; the recording's path."""
    require_root("a full file system")
    demo = desktop.write_demo(s, demo_writer)[0]
    s.config = Tmpfs(s, os.path.join(s.root, "config-full"), "size=1m,mode=0700").path
    s.env["XDG_CONFIG_HOME"] = s.config
    s.seed_settings("")
    with open(s.settings_path(), "wb") as f:
        f.write(EARLIER)
    fill_space(s.config, 8 << 10)
    return demo


def move_and_change_capture_format(p):
    """Moves the main window and sets the capture format to Bitmap (Edit > Capture Settings)."""
    p.s.x("xdotool", "windowmove", "--sync", p.main, "150", "110")
    capture_settings(p, ["alt+b", "space"])


def expect_earlier_settings(s):
    expect(open(s.settings_path(), "rb").read() == EARLIER,
           "the settings file is no longer the earlier one (%d bytes)" % os.path.getsize(s.settings_path()))
    left = hidden_temporaries(os.path.dirname(s.settings_path()))
    expect(not left, "a temporary is left: %s" % left)


def told_on_stderr(s, p):
    log = open(os.path.join(s.root, p.name + ".log"), errors="replace").read()
    return log.count("The disk is full while writing %s." % s.settings_path())


def file_exit(s, program, demo_writer, uid=None):
    demo = settings_on_a_full_disk(s, demo_writer)
    p = start(s, program, demo, "settings-exit", uid)
    move_and_change_capture_format(p)
    mark = p.mark()
    p.menu("f", "x")
    dismiss_message(p, "Failed to save settings.*The disk is full while writing .*conf", mark,
                    "settings_on_a_full_disk_at_file_exit" + ("_as_nobody" if uid else ""))
    code = p.wait_end()
    expect(code == 0, "the program ended with %s" % code)
    expect_earlier_settings(s)
    expect(told_on_stderr(s, p) == 0, "the box's message went to stderr too")


@desktop.case
def settings_on_a_full_disk_at_file_exit(s, program, demo_writer):
    """File > Exit: the failure is told in a box, exit 0, the earlier settings file kept."""
    file_exit(s, program, demo_writer)


@desktop.case
def settings_on_a_full_disk_at_file_exit_as_nobody(s, program, demo_writer):
    """The same as the unprivileged user "nobody", whose settings folder it is."""
    file_exit(s, program, demo_writer, NOBODY)


@desktop.case
def settings_on_a_full_disk_at_sigterm(s, program, demo_writer):
    """SIGTERM: no box can be answered, the failure is told once on stderr, exit 0, the
    earlier settings file kept."""
    demo = settings_on_a_full_disk(s, demo_writer)
    p = start(s, program, demo, "settings-sigterm")
    move_and_change_capture_format(p)
    p.process.send_signal(signal.SIGTERM)
    code = p.wait_end()
    expect(code == 0, "the program ended with %s" % code)
    expect_earlier_settings(s)
    told = told_on_stderr(s, p)
    expect(told == 1, "the failure was told %d times on stderr" % told)


@desktop.case
def settings_on_a_full_disk_at_a_lost_display(s, program, demo_writer):
    """The X server ends under the program: no box can be shown, the failure is told once on
    stderr, the program ends without a signal, the earlier settings file kept."""
    demo = settings_on_a_full_disk(s, demo_writer)
    p = start(s, program, demo, "settings-display")
    move_and_change_capture_format(p)
    s.xvfb.kill()
    s.xvfb.wait()
    code = p.wait_end()
    expect(code >= 0, "the program ended by signal %d" % -code)
    expect_earlier_settings(s)
    told = told_on_stderr(s, p)
    expect(told == 1, "the failure was told %d times on stderr" % told)
