// Writes the demo folder that `make run` opens: lm_write_demo FOLDER. A file that already
// holds the demo's bytes is left as it is; one of an older demo is written again. For the
// desktop tests it also writes, each under the path given:
//   TWO_TIMEBASE_FILE  a two-timebase recording (its timebase groups split up, so that
//                      opening it offers a copy in which each group is whole);
//   --gps FILE         a recording of a million GPS fixes (NMEA output);
//   --chunked FILE     a "5813" recording of four million samples of four channels (COMTRADE).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fixtures/DemoFolder.h"
#include "fixtures/GpsRecordingWriter.h"
#include "fixtures/TwoTimebaseWriter.h"

namespace {
int Usage() {
    std::fprintf(stderr, "usage: lm_write_demo FOLDER [TWO_TIMEBASE_FILE] [--gps FILE] [--chunked FILE]\n");
    return 2;
}

bool Write(const std::string& path, const wavefix::Bytes& bytes) {
    if (wavefix::WriteBytesToFile(path, bytes))
        return true;
    std::fprintf(stderr, "lm_write_demo: cannot write %s\n", path.c_str());
    return false;
}

// Long enough that its output is still being written a good while after it starts.
wavefix::Bytes LongChunkedRecording() {
    wavefix::Code9Options c;
    c.model = "5813";
    c.usedAnalog = "1111";
    c.dataCount = 4000000;
    c.title = "Long 5813";
    c.value16 = [](int ch, std::int64_t i) { return static_cast<std::uint16_t>(32768 + (i * (ch + 1)) % 8192); };
    return wavefix::WriteCode9File(c);
}
} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> positional;
    std::string gps, chunked;
    for (int i = 1; i < argc; ++i) {
        const bool flag = std::strcmp(argv[i], "--gps") == 0 || std::strcmp(argv[i], "--chunked") == 0;
        if (flag && i + 1 >= argc)
            return Usage();
        if (std::strcmp(argv[i], "--gps") == 0)
            gps = argv[++i];
        else if (std::strcmp(argv[i], "--chunked") == 0)
            chunked = argv[++i];
        else
            positional.emplace_back(argv[i]);
    }
    if (positional.empty() || positional.size() > 2)
        return Usage();
    const std::string folder = positional[0];
    const std::string main = folder + "/" + wavefix::kDemoMainFile;
    if (!wavefix::WriteDemoFolder(folder)) {
        std::fprintf(stderr, "lm_write_demo: cannot write %s\n", folder.c_str());
        return 1;
    }
    if (positional.size() == 2) {
        // Timebase 0 split in two around timebase 1: about 3 MB to copy.
        const std::vector<wavefix::TimebaseSection> sections = {
            {0, 0, 16, 100000, 0xA1}, {1, 0, 8, 50000, 0xB1}, {0, 0, 16, 50000, 0xA2}};
        if (!Write(positional[1], wavefix::WriteTwoTimebaseFile(sections)))
            return 1;
    }
    if (!gps.empty() && !Write(gps, wavefix::WriteGpsRecording(1000000, 2)))
        return 1;
    if (!chunked.empty() && !Write(chunked, LongChunkedRecording()))
        return 1;
    std::puts(main.c_str());
    return 0;
}
