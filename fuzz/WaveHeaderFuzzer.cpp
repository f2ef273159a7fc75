// Feeds arbitrary bytes to the header load (every family's recognition, block placement,
// chunk walk and parsers) and to the settings-file reader. Seeded with the fixture files
// of every family (fuzz_seed_writer). A header that loads is also rewritten in place in a
// scratch file, so the rewriters meet the same hostile headers.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzScratch.h"
#include "formats/WaveFileLoader.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/MessageBox.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto rec = std::make_unique<CWaveHeadInfo>();
    if (LoadWaveHeaderFromMemory(*rec, data, size, "fuzz.MEM")) {
        const FuzzScratchFile copy("rewrite", "", data, size);
        if (copy.ok()) {
            rec->m_strTitleComment = "Fuzz title";
            rec->RewriteWaveFileHeader(copy.path().c_str(), 1);
        }
    }
    if (size >= 4 && (data[0] == 'T') && data[1] == 'P' && (data[2] == 'S' || data[2] == 'T'))
        rec->ExtractFileBuffer(data, static_cast<int>(size), data[2] == 'T');
    return 0;
}
