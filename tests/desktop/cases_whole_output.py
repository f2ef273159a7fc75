"""Cases of outputs cut short: a conversion of the demo recording written over an earlier
file of the same name, and the program ended under it (SIGKILL, the X server gone). The
earlier file stays byte for byte, and nothing else in the folder could be taken for an
output: the conversion writes beside its target under a hidden temporary name, which is all
that a killed run can leave."""
import os
import re
import signal

import desktop
from desktop import Program, expect, title_of, write_demo

EARLIER = b"Time,CH1\r\n0,an earlier conversion of this name\r\n"
# The hidden temporary of an output: ".name.XXXXXX.part" beside it.
TEMPORARY = re.compile(r"^\.DEMO\.csv\.[A-Za-z0-9]{6}\.part$")


def converting(s, program, demo_writer, name):
    """DEMO.MEM converted to CSV (Convert All, Ctrl+S) as converted/DEMO.csv, which holds an
    earlier conversion: the name typed into the real file dialog, the question about the
    existing file answered Yes. Returns once the rows under way reach 4 MB (DEMO.MEM's CSV
    takes about 136 MB)."""
    demo = write_demo(s, demo_writer)[0]
    out = os.path.join(s.files, "converted")
    os.makedirs(out)
    target = os.path.join(out, "DEMO.csv")
    with open(target, "wb") as f:
        f.write(EARLIER)
    s.seed_settings("[Save]\nCsvSaveFormat=0\nCsvSaveFolder=%s\nCsvExecute=0\n" % out)
    p = Program(s, program, [demo], name=name)
    p.wait_main(title_of(demo))
    p.give_name(["ctrl+s"], "DEMO.csv", 1)  # Yes to the question about the existing file

    def rows_under_way():  # wherever they are written
        for n in os.listdir(out):
            try:
                if os.path.getsize(os.path.join(out, n)) > 4 << 20:
                    return n
            except OSError:  # gone meanwhile
                pass
        return None
    p.wait("the rows to reach 4 MB", rows_under_way)
    return p, out, target


def expect_earlier_kept(out, target):
    expect(open(target, "rb").read() == EARLIER, "DEMO.csv is no longer the earlier conversion")
    others = [n for n in os.listdir(out) if n != "DEMO.csv"]
    expect(all(TEMPORARY.match(n) for n in others),
           "the folder holds more than the earlier file and a hidden temporary: %s" % sorted(others))


@desktop.case
def conversion_killed_keeps_the_earlier_file(s, program, demo_writer):
    """SIGKILL in the middle of Convert All of DEMO.MEM over an earlier DEMO.csv: the earlier
    file is as it was, and no file cut short lies beside it."""
    p, out, target = converting(s, program, demo_writer, "killed")
    p.process.send_signal(signal.SIGKILL)
    code = p.wait_end()
    expect(code == -signal.SIGKILL or code != 0, "the program was not ended by the kill (%s)" % code)
    expect_earlier_kept(out, target)


@desktop.case
def conversion_with_the_display_lost_keeps_the_earlier_file(s, program, demo_writer):
    """The X server ends in the middle of Convert All of DEMO.MEM over an earlier DEMO.csv:
    the program ends without a signal, and the earlier file is as it was with no file cut
    short beside it."""
    p, out, target = converting(s, program, demo_writer, "display-lost")
    s.xvfb.kill()
    s.xvfb.wait()
    code = p.wait_end()
    expect(code >= 0, "the program ended by signal %d" % -code)
    expect_earlier_kept(out, target)
