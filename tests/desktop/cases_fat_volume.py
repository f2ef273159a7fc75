"""An output onto a FAT volume mounted through FUSE, whose driver answers every mode change
with ENOSYS: a replace there changes nothing of the file, so it is made as anywhere else. The
volume is too small for the new rows: the failure is told and the earlier file stays byte for
byte (a write in place would have cut it). Needs root (the FUSE mount) and the FAT driver;
skipped with the reason elsewhere.
"""

import os
import shutil
import subprocess

import desktop
from cases_file_system import (convert_all, csv_settings, dismiss_message, earlier_lines,
                               exit_program, hidden_temporaries, require_root, start,
                               unmount_at_close)
from desktop import CaseSkipped, expect, expect_clean_exit


def fat_volume(s, megabytes):
    """A FAT volume of the given size mounted through FUSE on a new folder; unmounted at the
    session's end."""
    for tool in ("fusefat", "mkfs.vfat"):
        if not shutil.which(tool):
            raise CaseSkipped("%s is not installed" % tool)
    if not os.path.exists("/dev/fuse"):
        raise CaseSkipped("no /dev/fuse")
    image, path = os.path.join(s.root, "fat.img"), os.path.join(s.root, "fat")
    with open(image, "wb") as f:
        f.truncate(megabytes << 20)
    subprocess.run(["mkfs.vfat", image], capture_output=True, check=True)
    os.makedirs(path)
    r = subprocess.run(["fusefat", "-o", "rw+", image, path], capture_output=True, text=True)
    if r.returncode != 0:
        raise CaseSkipped("the FAT volume cannot be mounted here: " + r.stderr.strip())
    unmount_at_close(s, path)
    return path


@desktop.case
def full_fat_volume_keeps_the_earlier_csv(s, program, demo_writer):
    """Convert All of DEMO.MEM over an earlier out.csv of 1,000 lines on a FAT volume of 4 MB:
    the disk fills, the failure is told, out.csv stays byte for byte, no temporary is left."""
    require_root("a FUSE mount")
    demo = desktop.write_demo(s, demo_writer)[0]
    out = fat_volume(s, 4)
    target = os.path.join(out, "out.csv")
    earlier = earlier_lines(1000)
    with open(target, "wb") as f:
        f.write(earlier)
    s.seed_settings(csv_settings(out))
    p = start(s, program, demo, "fat-full")
    mark = convert_all(p, out, "out.csv", 1)
    # The FAT driver answers a full volume with EPERM: the box says what the driver says.
    dismiss_message(p, "out.csv", mark, "full_fat_volume")
    expect_clean_exit(s, p, exit_program(p), [demo])
    expect(open(target, "rb").read() == earlier,
           "out.csv is no longer the earlier file (%d bytes)" % os.path.getsize(target))
    expect(not hidden_temporaries(out), "a temporary is left: %s" % hidden_temporaries(out))
