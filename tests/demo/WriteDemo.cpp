// Writes the demo folder that `make run` opens: lm_write_demo FOLDER. A file that already
// holds the demo's bytes is left as it is; one of an older demo is written again. A second
// argument also writes a two-timebase recording (its timebase groups split up, so that
// opening it offers a copy in which each group is whole) under that path, for the desktop
// tests.
#include <cstdio>
#include <string>

#include "fixtures/DemoFolder.h"
#include "fixtures/TwoTimebaseWriter.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: lm_write_demo FOLDER [TWO_TIMEBASE_FILE]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string main = folder + "/" + wavefix::kDemoMainFile;
    if (!wavefix::WriteDemoFolder(folder)) {
        std::fprintf(stderr, "lm_write_demo: cannot write %s\n", folder.c_str());
        return 1;
    }
    if (argc == 3) {
        // Timebase 0 split in two around timebase 1: about 3 MB to copy.
        const std::vector<wavefix::TimebaseSection> sections = {
            {0, 0, 16, 100000, 0xA1}, {1, 0, 8, 50000, 0xB1}, {0, 0, 16, 50000, 0xA2}};
        if (!wavefix::WriteBytesToFile(argv[2], wavefix::WriteTwoTimebaseFile(sections))) {
            std::fprintf(stderr, "lm_write_demo: cannot write %s\n", argv[2]);
            return 1;
        }
    }
    std::puts(main.c_str());
    return 0;
}
