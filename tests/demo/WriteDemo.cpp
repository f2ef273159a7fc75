// Writes the demo folder that `make run` opens: lm_write_demo FOLDER. A folder already
// written (its main recording exists) is left as it is, so the files are written once.
#include <cstdio>
#include <filesystem>
#include <string>

#include "fixtures/DemoFolder.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lm_write_demo FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string main = folder + "/" + wavefix::kDemoMainFile;
    if (std::filesystem::exists(main)) {
        std::puts(main.c_str());
        return 0;
    }
    if (!wavefix::WriteDemoFolder(folder)) {
        std::fprintf(stderr, "lm_write_demo: cannot write %s\n", folder.c_str());
        return 1;
    }
    std::puts(main.c_str());
    return 0;
}
