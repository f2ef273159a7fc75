"""Outputs whose name is a pipe, through the running program: a reader that quits after a
few bytes, a reader that keeps the pipe open and never reads, another user's pipe in a shared
sticky folder. An output is a regular file: each is refused before a byte goes out, the user
is told (with no question about replacing it before), the program lives on and File > Exit
ends it with 0.

The program runs as the unprivileged user "nobody" where the tier runs as root; the case with
another user's pipe needs root (a third user) and is skipped elsewhere.
"""

import os
import re
import subprocess

import desktop
from cases_file_system import (DAEMON, NOBODY, convert_all, csv_settings, dismiss_message,
                               exit_program, hidden_temporaries, require_root, start)
from desktop import expect, expect_clean_exit

ROOT = os.geteuid() == 0


def user():
    """The program's user: nobody where the tier runs as root."""
    return NOBODY if ROOT else None


def output_folder(s, name, mode=0o755, owner=None):
    # The session's folder is open to the program's user and the pipe's reader.
    os.chmod(s.root, 0o755)
    folder = os.path.join(s.root, name)
    os.makedirs(folder)
    if ROOT:
        os.chown(folder, *(2 * [owner if owner is not None else NOBODY]))
    os.chmod(folder, mode)
    return folder


def refuse_into(s, program, demo_writer, folder, name, shot, reader):
    """Convert All of DEMO.MEM into the pipe folder/name, read by `reader` (a process that
    reads the pipe and prints what it got); the failure told, File > Exit with 0, and no byte
    read from the pipe."""
    try:
        demo = desktop.write_demo(s, demo_writer)[0]
        s.seed_settings(csv_settings(folder))
        p = start(s, program, demo, shot, user())
        expect(reader.poll() is None, "the pipe's reader ended before the output (code %s)"
               % reader.returncode)
        # No question about replacing it comes first: the refusal is the only box.
        mark = convert_all(p, folder, name, 0)
        dismiss_message(p, re.escape(os.path.join(folder, name)) +
                        r" is not a regular file \(a pipe\); nothing was written\.", mark, shot)
        expect(p.alive(), "the program ended (code %s)" % p.process.returncode)
        expect_clean_exit(s, p, exit_program(p), [demo])
    finally:
        reader.kill()
        got, _ = reader.communicate(timeout=desktop.WAIT)
    expect(got == b"", "the pipe's reader got %d bytes" % len(got))
    expect(not hidden_temporaries(folder), "a temporary is left: %s" % hidden_temporaries(folder))


def reader_of(path, command, uid=None):
    """A reader of the pipe at path, started before the program writes: `command` reads
    standard input."""
    return subprocess.Popen(["sh", "-c", command + ' < "$0"', path], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, user=uid, group=uid,
                            extra_groups=[] if uid is not None else None)


def own_pipe(s):
    """out.csv, a pipe of the program's user in a folder of its own: the folder and the pipe."""
    folder = output_folder(s, "out")
    fifo = os.path.join(folder, "out.csv")
    os.mkfifo(fifo, 0o666)
    if ROOT:
        os.chown(fifo, NOBODY, NOBODY)
    return folder, fifo


@desktop.case
def convert_all_into_a_pipe_whose_reader_quits(s, program, demo_writer):
    """The reader of out.csv takes 1,000 bytes and quits (head -c 1000): a writer would be
    killed by SIGPIPE after those. Nothing is written, the failure is told."""
    folder, fifo = own_pipe(s)
    refuse_into(s, program, demo_writer, folder, "out.csv", "pipe_reader_quits",
                reader_of(fifo, "head -c 1000"))


@desktop.case
def convert_all_into_a_pipe_that_is_never_read(s, program, demo_writer):
    """The reader keeps out.csv open and never reads: a writer would block once the pipe is
    full. Nothing is written, the failure is told."""
    folder, fifo = own_pipe(s)
    # Opened without waiting for a writer, held, never read.
    refuse_into(s, program, demo_writer, folder, "out.csv", "pipe_never_read",
                subprocess.Popen(["python3", "-c", "import os, signal, sys\n"
                                  "fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NONBLOCK)\n"
                                  "signal.signal(signal.SIGTERM, lambda *a: None)\n"
                                  "signal.pause()\n", fifo], stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL))


@desktop.case
def another_users_pipe_in_a_sticky_folder_gets_nothing(s, program, demo_writer):
    """A pipe of another user (mode 666) in a shared folder of mode 1777, read by that user:
    Convert All of the unprivileged user's recording into it is refused, and the other user
    reads nothing."""
    require_root("another user's pipe")
    folder = output_folder(s, "shared", 0o1777, owner=0)
    fifo = os.path.join(folder, "fifo.csv")
    os.mkfifo(fifo, 0o666)
    os.chown(fifo, DAEMON, DAEMON)
    os.chmod(fifo, 0o666)
    refuse_into(s, program, demo_writer, folder, "fifo.csv", "other_users_pipe",
                reader_of(fifo, "cat", DAEMON))
