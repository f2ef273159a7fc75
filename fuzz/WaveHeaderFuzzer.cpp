// Feeds arbitrary bytes to the header load (every family's recognition, block placement,
// chunk walk and parsers) and to the settings-file reader. Seeded with the fixture files
// of every family (fuzz_seed_writer).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "formats/WaveFileLoader.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/MessageBox.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto rec = std::make_unique<CWaveHeadInfo>();
    LoadWaveHeaderFromMemory(*rec, data, size, "fuzz.MEM");
    if (size >= 4 && (data[0] == 'T') && data[1] == 'P' && (data[2] == 'S' || data[2] == 'T'))
        rec->ExtractFileBuffer(data, static_cast<int>(size), data[2] == 'T');
    return 0;
}
