// Writes the demo folder that `make run` opens: lm_write_demo FOLDER. A file that already
// holds the demo's bytes is left as it is; one of an older demo is written again.
#include <cstdio>
#include <string>

#include "fixtures/DemoFolder.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lm_write_demo FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string main = folder + "/" + wavefix::kDemoMainFile;
    if (!wavefix::WriteDemoFolder(folder)) {
        std::fprintf(stderr, "lm_write_demo: cannot write %s\n", folder.c_str());
        return 1;
    }
    std::puts(main.c_str());
    return 0;
}
