"""One settings file shared while the program runs: two sessions of one user running the
program at once (each start with a runtime folder of its own, as another session has, so that
neither hands its start over to the other), and a program that writes the file through
QSettings. The end of each run writes what that run changed and nothing else: whichever run
ends first, every change stands, and of two changes of one setting the later end's."""

import os
import subprocess

import desktop
from desktop import Program, expect, title_of

# The settings the Capture Settings dialog sets, in the section "Main", and the values of its
# choices: each group's choices count from 0 in the order the dialog lists them.
METHOD, DEVICE = "CaptureMethod", "CaptureDevice"
METAFILE, BITMAP = "0", "1"
CLIPBOARD, FILE = "0", "1"


def start_in_session(s, program, recording, name, runtime=None):
    """A start of the program; with runtime, the runtime folder of another session."""
    saved = s.env
    if runtime:
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        s.env = dict(saved, XDG_RUNTIME_DIR=runtime)
    try:
        p = Program(s, program, [recording], name=name)
    finally:
        s.env = saved
    p.wait_main(title_of(recording))
    p.settle()
    return p


def capture_settings(p, keys):
    """Edit > Capture Settings, the keys given to the dialog, then OK."""
    p.activate()
    p.popup(["alt+e"], "the Edit menu")
    mark = p.mark()
    p.key("Down", "Return")  # its second item: Capture Settings...
    dialog = p.wait_box("Capture Settings", since=mark)
    expect(dialog["title"] == "Capture Settings", "the Edit menu opened '%s'" % dialog["title"])
    # Alt with a choice's letter moves the focus there at once and clicks only after a moment:
    # the Space clicks it now, before the Return's OK.
    p.answer(dialog, list(keys) + ["Return"], "ok")


def exit_run(p):
    code = p.exit_by_menu()
    expect(code == 0, "%s ended with %s" % (p.name, code))


def main_settings(s):
    return s.settings().get("Main", {})


def expect_settings(s, expected, when):
    main = main_settings(s)
    got = {k: main.get(k) for k in expected}
    expect(got == expected, "%s the settings file holds %s, expected %s" % (when, got, expected))


def two_runs(s, program, demo, changer_keys, other_keys, changer_ends_first, round_name):
    """Two runs at once, each given its keys in Capture Settings (none: no change), ended by
    File > Exit, the changer first or last."""
    changer = start_in_session(s, program, demo, "changer-" + round_name)
    other = start_in_session(s, program, demo, "other-" + round_name,
                             os.path.join(s.root, "runtime-" + round_name))
    if changer_keys:
        capture_settings(changer, changer_keys)
    if other_keys:
        capture_settings(other, other_keys)
    first, last = (changer, other) if changer_ends_first else (other, changer)
    exit_run(first)
    exit_run(last)


@desktop.case
def two_sessions_keep_each_others_settings(s, program, demo_writer):
    """From a first run on: one run alone writes every setting at its end. Then two runs at
    once, one setting Bitmap saved to a file, the other changing nothing, ended in either
    order: the change stands. Then two runs change one setting each from what it read to the
    other's value, ended in either order: the later end's value stands."""
    demo = desktop.write_demo(s, demo_writer)[0]

    alone = start_in_session(s, program, demo, "alone")
    exit_run(alone)
    every = {section: set(keys) for section, keys in s.settings().items()}
    for section in ("Main", "Save", "Load"):
        expect(len(every.get(section, ())) >= 5,
               "a first run's end wrote %d settings of [%s]" % (len(every.get(section, ())),
                                                               section))

    for changer_ends_first in (True, False):
        name = "first" if changer_ends_first else "last"
        os.remove(s.settings_path())
        two_runs(s, program, demo, ["alt+f", "space", "alt+b", "space"], None,
                 changer_ends_first, name)
        expect_settings(s, {METHOD: BITMAP, DEVICE: FILE},
                        "with the changer ending %s," % name)
        now = s.settings()
        for section, keys in every.items():
            missing = keys - set(now.get(section, {}))
            expect(not missing, "the ends left out [%s] %s" % (section, sorted(missing)))

    # Both change one setting, each from what it read: one run read Metafile, then a third run
    # set Bitmap, then the other run started and read Bitmap; the first sets Bitmap, the other
    # Metafile.
    for first_ends_first in (True, False):
        name = "metafile-reader-" + ("first" if first_ends_first else "last")
        if main_settings(s).get(METHOD) != METAFILE:
            alone = start_in_session(s, program, demo, "metafile-" + name)
            capture_settings(alone, ["alt+m", "space"])
            exit_run(alone)
        expect_settings(s, {METHOD: METAFILE}, "before the round %s," % name)
        reads_metafile = start_in_session(s, program, demo, "a-" + name)
        third = start_in_session(s, program, demo, "c-" + name,
                                 os.path.join(s.root, "runtime-c-" + name))
        capture_settings(third, ["alt+b", "space"])
        exit_run(third)
        reads_bitmap = start_in_session(s, program, demo, "b-" + name,
                                        os.path.join(s.root, "runtime-b-" + name))
        capture_settings(reads_metafile, ["alt+b", "space"])
        capture_settings(reads_bitmap, ["alt+m", "space"])
        first, last = ((reads_metafile, reads_bitmap) if first_ends_first
                       else (reads_bitmap, reads_metafile))
        exit_run(first)
        exit_run(last)
        expect_settings(s, {METHOD: METAFILE if first_ends_first else BITMAP},
                        "with the run that read Metafile ending %s,"
                        % ("first" if first_ends_first else "last"))


@desktop.case
def another_programs_settings_stay_after_file_exit(s, program, demo_writer):
    """A program that writes three of the settings through QSettings while a run goes on: the
    run's File > Exit keeps them, and writes the run's own change."""
    demo = desktop.write_demo(s, demo_writer)[0]
    writer = os.environ.get("LM_SETTINGS_WRITER")
    if not writer:
        raise desktop.CaseSkipped("LM_SETTINGS_WRITER names no settings writer")
    first = start_in_session(s, program, demo, "first")
    exit_run(first)
    expect_settings(s, {METHOD: METAFILE, DEVICE: CLIPBOARD}, "after a first run,")

    p = start_in_session(s, program, demo, "run")
    subprocess.run([writer, s.settings_path(), "set", "Main/CaptureMethod=1",
                    "Main/ToolName1=Another tool", "Save/CsvSaveThinOut=7"],
                   check=True, timeout=desktop.WAIT, env=s.env)
    capture_settings(p, ["alt+f", "space"])
    exit_run(p)
    expect_settings(s, {METHOD: BITMAP, DEVICE: FILE, "ToolName1": "Another tool"},
                    "after the run's end,")
    thin_out = s.settings().get("Save", {}).get("CsvSaveThinOut")
    expect(thin_out == "7", "CsvSaveThinOut is %s, the other program wrote 7" % thin_out)
