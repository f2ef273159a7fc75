"""Outputs where the file system says no, through the running program: a disk with no free
inode and a full one (a small tmpfs of the case's own), a folder without create rights, an
access list and an extended attribute on the earlier file, a link that another user planted in
a shared sticky folder, a bind-mounted target, and the display lost while an output is
written. Each keeps the earlier file byte for byte (or writes the target whole where that is
the sound result), leaves no hidden temporary, and tells a failure in a message box.

Mounts and other users need root: as any other user each case is skipped with a message. The
program runs as the unprivileged user "nobody" where a case is about what such a user may do.
"""

import os
import re
import shutil
import struct
import subprocess

import cases_interrupted_output as interrupted
import desktop
from cases_work_close import csv_rows
from desktop import CaseSkipped, Program, expect, expect_clean_exit, title_of

NOBODY = 65534
# A third user: the owner of a planted link, neither the program's user nor the folder's owner.
DAEMON = 1
# The hidden temporary of an output: ".name.XXXXXX.part" beside it.
TEMPORARY = re.compile(r"^\..+\.[A-Za-z0-9]{6}\.part$")
DEMO_SAMPLES = 1000000


def earlier_lines(count):
    """An earlier output whose lines differ from each other and from any conversion's."""
    return b"".join(b"earlier line %04d of an earlier output\r\n" % i for i in range(count))


def require_root(what):
    if os.geteuid() != 0:
        raise CaseSkipped("%s needs root (a mount of its own or another user)" % what)


class Tmpfs:
    """A tmpfs mounted on a new folder for the life of the case; unmounted by the session's
    end too."""

    def __init__(self, s, path, options):
        os.makedirs(path)
        r = subprocess.run(["mount", "-t", "tmpfs", "-o", options, "tmpfs", path],
                           capture_output=True, text=True)
        if r.returncode != 0:
            raise CaseSkipped("tmpfs cannot be mounted here: " + r.stderr.strip())
        self.path = path
        unmount_at_close(s, path)


def unmount_at_close(s, path):
    close = s.close

    def closing(keep=False):
        try:
            close(keep)
        finally:
            subprocess.run(["umount", "-l", path], capture_output=True)
    s.close = closing


def fill_inodes(folder):
    """Empty files until the file system has no free inode; how many were made."""
    made = 0
    while True:
        try:
            with open(os.path.join(folder, "filler%06d" % made), "wb"):
                pass
        except OSError:
            return made
        made += 1


def fill_space(folder, leave):
    """One file that takes all but about `leave` bytes of the file system's free space."""
    st = os.statvfs(folder)
    free = st.f_bavail * st.f_frsize
    with open(os.path.join(folder, "filler"), "wb") as f:
        f.write(b"\0" * max(0, free - leave))


def hidden_temporaries(folder):
    return [n for n in os.listdir(folder) if TEMPORARY.match(n)]


class ProgramAs(Program):
    """A start of the program as another user: its settings and runtime folders are made that
    user's, and the session's folder open to it."""

    def __init__(self, session, program, args, name, uid):
        os.chmod(session.root, 0o755)
        # The recordings' folder and the recordings are the user's, so that the documents'
        # settings files beside them can be written at the end; folders in it keep their owner.
        os.chown(session.files, uid, uid)
        for n in os.listdir(session.files):
            path = os.path.join(session.files, n)
            if os.path.isfile(path) and not os.path.islink(path):
                os.chown(path, uid, uid)
        home = os.path.join(session.root, "home-%d" % uid)
        os.makedirs(home, exist_ok=True)
        for top in (session.config, session.runtime, home):
            for folder, dirs, names in os.walk(top):
                for n in [folder] + [os.path.join(folder, x) for x in dirs + names]:
                    os.lchown(n, uid, uid)
        session.env["HOME"] = home
        Program.__init__(self, session, reachable_program(session, program, uid), args, name,
                         user=uid, group=uid, extra_groups=[])


def reachable_program(session, program, uid):
    """The program at a path that the user may run: a build below a home folder that others
    may not enter (root's clone in /root) is run as a copy in the session's folder."""
    if subprocess.run(["test", "-x", program], user=uid, group=uid, extra_groups=[]).returncode == 0:
        return program
    folder = os.path.join(session.root, "program")
    copy = os.path.join(folder, os.path.basename(program))
    if not os.path.exists(copy):
        os.makedirs(folder, exist_ok=True)
        shutil.copy2(program, copy)
        os.chmod(folder, 0o755)
        os.chmod(copy, 0o755)
    return copy


def convert_all(p, folder, name, questions):
    """Convert All (Ctrl+S) into folder/name through the save dialog, Yes to each of
    `questions` questions about an existing file; the report mark from before the work."""
    mark = p.mark()
    p.give_name(["ctrl+s"], os.path.join(folder, name), questions)
    return mark


def dismiss_message(p, text, since, what):
    """The message box that tells the failure, known by its text (never a question or the
    work's box), answered with Return once it takes the keys; a picture of it first. Waited
    for while the program reports on, as the work goes."""
    p.dismiss_message(text, since=since, picture=what, progress=p.mark)


def wait_conversion_end(p, since):
    """Waits until the conversion's box, reported shown from the record since on, has gone:
    the rows are then written."""
    box = p.wait_work("Please wait...", since)
    p.wait_ended(box, "the conversion to end", progress=lambda: folder_state_of(p))


def folder_state_of(p):
    """What changes while an output is written: the session's files and their sizes."""
    return [desktop.folder_state(folder) for folder, _, _ in os.walk(p.s.files)]


def exit_program(p):
    """File > Exit without the exit question (ConfirmExit=0)."""
    p.menu("f", "x")
    return p.wait_end()


def csv_settings(folder, fmt=0):
    return ("[Main]\nConfirmExit=0\n[Save]\nCsvSaveFormat=%d\nCsvSaveFolder=%s\nCsvExecute=0\n"
            % (fmt, folder))


def start(s, program, recording, name, uid=None):
    if uid is None:
        p = Program(s, program, [recording], name=name)
    else:
        p = ProgramAs(s, program, [recording], name, uid)
    p.wait_main(title_of(recording))
    p.settle()
    return p


@desktop.case
def no_free_inode_keeps_the_earlier_csv(s, program, demo_writer):
    """Convert All of DEMO.MEM over an earlier out.csv of 1,000 lines on a file system with no
    free inode: the failure is told, out.csv stays byte for byte, and nothing else is left."""
    require_root("a file system with no free inode")
    demo = desktop.write_demo(s, demo_writer)[0]
    out = Tmpfs(s, os.path.join(s.root, "full"), "size=64m,nr_inodes=64,mode=0755").path
    earlier = earlier_lines(1000)
    with open(os.path.join(out, "out.csv"), "wb") as f:
        f.write(earlier)
    fillers = fill_inodes(out)
    s.seed_settings(csv_settings(out))
    p = start(s, program, demo, "no-inode")
    mark = convert_all(p, out, "out.csv", 1)
    dismiss_message(p, "disk is full while writing .*out.csv", mark, "no_free_inode")
    expect_clean_exit(s, p, exit_program(p), [demo])
    expect(open(os.path.join(out, "out.csv"), "rb").read() == earlier,
           "out.csv is no longer the earlier file (%d bytes)" % os.path.getsize(os.path.join(out, "out.csv")))
    expect(len(os.listdir(out)) == fillers + 1, "the folder holds %s" % sorted(
        n for n in os.listdir(out) if not n.startswith("filler")))


def print_to_pdf(p, path, questions):
    """A waveform detail print to a PDF file (Ctrl+Shift+P, the file's name in its box), Yes
    to each of `questions` questions about an existing file; the report mark from before."""
    mark = p.mark()
    p.give_name(["ctrl+shift+p"], path, questions, before=["Tab", "Tab"])
    return mark


@desktop.case
def full_disk_keeps_the_earlier_pdf(s, program, demo_writer):
    """A detail print to PDF over an earlier print.pdf of 100,000 bytes on a file system with
    a few kilobytes free: the failure is told, print.pdf stays byte for byte."""
    require_root("a full file system")
    demo = desktop.write_demo(s, demo_writer)[0]
    out = Tmpfs(s, os.path.join(s.root, "full"), "size=2m,mode=0755").path
    earlier = bytes((i * 7 + 3) % 251 for i in range(100000))
    target = os.path.join(out, "print.pdf")
    with open(target, "wb") as f:
        f.write(earlier)
    fill_space(out, 16 << 10)
    s.seed_settings("[Main]\nConfirmExit=0\nFrameType=0\n")
    p = start(s, program, demo, "pdf-full")
    mark = print_to_pdf(p, target, 1)
    dismiss_message(p, "disk is full while writing .*print.pdf", mark, "full_disk_pdf")
    expect_clean_exit(s, p, exit_program(p), [demo])
    expect(open(target, "rb").read() == earlier,
           "print.pdf is no longer the earlier file (%d bytes)" % os.path.getsize(target))
    expect(not hidden_temporaries(out), "a temporary is left: %s" % hidden_temporaries(out))


@desktop.case
def comtrade_in_a_folder_without_create_rights_keeps_the_configuration(s, program, demo_writer):
    """As an unprivileged user, Convert All to COMTRADE into a folder where the user may not
    create files, holding only the user's own x.cfg: the data file cannot be made, which is
    told, and x.cfg stays byte for byte."""
    require_root("another user")
    files = interrupted.recordings(s, demo_writer, "chunked")
    out = files["out"]
    os.chmod(out, 0o755)  # root's: no create rights for the user
    cfg = os.path.join(out, "x.cfg")
    earlier = earlier_lines(40)
    with open(cfg, "wb") as f:
        f.write(earlier)
    os.chown(cfg, NOBODY, NOBODY)
    s.seed_settings(csv_settings(out, 3))
    p = start(s, program, files["chunked"], "comtrade-no-create", NOBODY)
    mark = convert_all(p, out, "x.cfg", 1)
    dismiss_message(p, "no permission to create files in the folder", mark,
                    "comtrade_no_create_rights")
    expect_clean_exit(s, p, exit_program(p), [files["chunked"]])
    expect(open(cfg, "rb").read() == earlier,
           "x.cfg is no longer the earlier file (%d bytes)" % os.path.getsize(cfg))
    expect(sorted(os.listdir(out)) == ["x.cfg"], "the folder holds %s" % sorted(os.listdir(out)))


def access_list(entries):
    """The kernel's form of a POSIX access list (system.posix_acl_access): version 2, then
    (tag, permissions, id) entries in the order of their tags."""
    return struct.pack("<I", 2) + b"".join(struct.pack("<HHI", *e) for e in entries)


def attribute(path, name):
    """An extended attribute's value; None when the file has none of that name."""
    try:
        return os.getxattr(path, name)
    except OSError:
        return None


@desktop.case
def convert_all_keeps_the_access_list_and_attributes(s, program, demo_writer):
    """Convert All of DEMO.MEM over an earlier out.csv (mode 644) that gives another user read
    and write in its access list and carries a user attribute: the new rows are whole, the
    access list and the attribute are those of the earlier file, and the other user may still
    append."""
    require_root("another user's access entry")
    demo = desktop.write_demo(s, demo_writer)[0]
    out = os.path.join(s.files, "out")
    os.makedirs(out)
    os.chmod(s.root, 0o755)
    os.chmod(s.files, 0o755)
    target = os.path.join(out, "out.csv")
    with open(target, "wb") as f:
        f.write(earlier_lines(10))
    undefined = 0xFFFFFFFF
    acl = access_list([(0x01, 6, undefined), (0x02, 6, NOBODY), (0x04, 4, undefined),
                       (0x10, 6, undefined), (0x20, 4, undefined)])
    try:
        os.setxattr(target, "system.posix_acl_access", acl)
        os.setxattr(target, "user.origin", b"an attribute of the earlier file")
    except OSError as e:
        raise CaseSkipped("the file system keeps no access list or user attribute: %s" % e)
    mode = os.stat(target).st_mode & 0o7777
    s.seed_settings(csv_settings(out))
    p = start(s, program, demo, "acl")
    wait_conversion_end(p, convert_all(p, out, "out.csv", 1))
    expect_clean_exit(s, p, exit_program(p), [demo])
    expect(csv_rows(target) == DEMO_SAMPLES, "out.csv holds %d rows" % csv_rows(target))
    expect(attribute(target, "system.posix_acl_access") == acl,
           "the access list is now %r" % attribute(target, "system.posix_acl_access"))
    expect(attribute(target, "user.origin") == b"an attribute of the earlier file",
           "the user attribute is gone")
    expect(os.stat(target).st_mode & 0o7777 == mode,
           "the mode is now %o (was %o)" % (os.stat(target).st_mode & 0o7777, mode))
    appended = subprocess.run(["sh", "-c", "echo appended >> '%s'" % target],
                              user=NOBODY, group=NOBODY, extra_groups=[], capture_output=True)
    expect(appended.returncode == 0, "the other user may no longer append: %s" % appended.stderr)


@desktop.case
def planted_link_in_a_sticky_folder_is_not_followed(s, program, demo_writer):
    """As an unprivileged user, Convert All into a shared sticky folder (mode 1777, root's)
    where a third user planted a link out.csv naming the user's own notes.txt: the link is not
    followed, whatever the machine's fs.protected_symlinks says; the refusal is told and
    notes.txt stays byte for byte."""
    require_root("other users")
    demo = desktop.write_demo(s, demo_writer)[0]
    shared = os.path.join(s.root, "shared")
    os.makedirs(shared)
    os.chmod(shared, 0o1777)
    own = os.path.join(s.root, "own")
    os.makedirs(own)
    notes = os.path.join(own, "notes.txt")
    earlier = earlier_lines(25)
    with open(notes, "wb") as f:
        f.write(earlier)
    for n in (own, notes):
        os.chown(n, NOBODY, NOBODY)
    link = os.path.join(shared, "out.csv")
    os.symlink(notes, link)
    os.lchown(link, DAEMON, DAEMON)
    s.seed_settings(csv_settings(shared))
    p = start(s, program, demo, "planted-link", NOBODY)
    mark = convert_all(p, shared, "out.csv", 1)
    dismiss_message(p, "link that another user placed in a shared folder", mark, "planted_link")
    expect_clean_exit(s, p, exit_program(p), [demo])
    expect(open(notes, "rb").read() == earlier,
           "notes.txt is no longer as it was (%d bytes)" % os.path.getsize(notes))
    expect(sorted(os.listdir(shared)) == ["out.csv"] and os.path.islink(link),
           "the shared folder holds %s" % sorted(os.listdir(shared)))


@desktop.case
def bind_mounted_target_is_written_in_place(s, program, demo_writer):
    """Convert All of DEMO.MEM over out.csv, a file bind-mounted from another folder: the rows
    are written whole into the mounted file, without a failure."""
    require_root("a bind mount")
    demo = desktop.write_demo(s, demo_writer)[0]
    out = os.path.join(s.files, "out")
    elsewhere = os.path.join(s.files, "elsewhere")
    os.makedirs(out)
    os.makedirs(elsewhere)
    source = os.path.join(elsewhere, "real.csv")
    target = os.path.join(out, "out.csv")
    for path in (source, target):
        with open(path, "wb") as f:
            f.write(earlier_lines(5))
    r = subprocess.run(["mount", "--bind", source, target], capture_output=True, text=True)
    if r.returncode != 0:
        raise CaseSkipped("a file cannot be bind-mounted here: " + r.stderr.strip())
    unmount_at_close(s, target)
    s.seed_settings(csv_settings(out))
    p = start(s, program, demo, "bind-mount")
    wait_conversion_end(p, convert_all(p, out, "out.csv", 1))
    expect(csv_rows(source) == DEMO_SAMPLES, "the mounted file holds %d rows" % csv_rows(source))
    expect_clean_exit(s, p, exit_program(p), [demo])
    expect(not hidden_temporaries(out), "a temporary is left: %s" % hidden_temporaries(out))


def restart_display(s):
    """A new X server and window manager for the session after its display was lost."""
    s.xlib = None
    s._start_x()
    s._start_wm()


def display_lost_during(s, program, demo_writer, output):
    """The X server ends while the output's box shows, over earlier files and with none: the
    earlier files stay (or no file takes their names), no temporary is left, and the settings
    are written."""
    files = interrupted.recordings(s, demo_writer, output.needs)
    for earlier in (True, False):
        for name in os.listdir(files["out"]):
            os.remove(os.path.join(files["out"], name))
        if earlier:
            for name in output.names:
                with open(os.path.join(files["out"], name), "wb") as f:
                    f.write(interrupted.EARLIER)
        s.seed_settings(output.settings(files))
        p = Program(s, program, [files[output.source]],
                    name="display-lost-%s" % ("earlier" if earlier else "none"))
        p.wait_main(title_of(files[output.source]))
        p.settle()
        output.start(p, files, earlier, interrupted.folder_state(files["out"]))
        s.xvfb.kill()
        s.xvfb.wait()
        code = p.wait_end()
        expect(code >= 0, "the program ended by signal %d" % -code)
        expect(s.settings().get("Recent File List", {}).get("File1") == files[output.source],
               "the settings were not written")
        interrupted.expect_outputs(output, files, earlier)
        restart_display(s)


def register_display_lost(name):
    output = interrupted.OUTPUTS[name]

    def case(s, program, demo_writer):
        display_lost_during(s, program, demo_writer, output)
    case.__name__ = "display_lost_during_" + name
    case.__doc__ = output.__doc__
    desktop.case(case)


for _name in ("csv", "comtrade", "nmea", "batch_conversion", "pdf_print"):
    register_display_lost(_name)
