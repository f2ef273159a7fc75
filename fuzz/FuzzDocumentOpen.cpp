// Arbitrary bytes opened as a recording the way a user opens one (classification, mapping,
// header, sample layout), then every channel's values read at the first, middle and last
// sample the file holds and one past them; then the same file converted to text by the batch
// conversion, every stored channel. A hostile file must open or be refused, and no value may
// be read from outside the mapping. Seeded with the fixture files of every family.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "document/ConvertDrivers.h"
#include "document/ConvertOptions.h"
#include "document/DocumentHost.h"
#include "document/LmtrDoc.h"
#include "document/SampleReader.h"
#include "platform/base/MessageBox.h"

namespace {

struct FuzzHost : IDocumentHost {
    bool GetAutoLoadSetting() const override { return false; }
    bool GetAutoSaveSetting() const override { return false; }
    int GetLogicWaveNotation() const override { return 0; }
    bool IsShiftKeyDown() const override { return false; }
    void PostOpenPendingFile(const CString&) override {}
};

// Summed so that the reads cannot be dropped by the optimiser.
volatile std::uint64_t g_sum = 0;

void ReadEverywhere(const CSampleReader& reader) {
    const std::int64_t count = reader.GetSampleCount();
    const std::int64_t at[] = {0, count / 2, count - 1, count};
    std::uint64_t sum = 0;
    for (const std::int64_t i : at) {
        if (i < 0)
            continue;
        for (int ch = 0; ch < CSampleReader::kAnalog; ++ch)
            for (int word = 0; word < 2; ++word) {
                sum += reader.AnalogRaw(ch, i, word, false, false);
                sum += reader.Raw32(ch, i, word);
                sum += static_cast<std::uint64_t>(reader.FloatRaw(ch, i, word) == 0.0);
            }
        for (int ch = 0; ch < CSampleReader::kPulse; ++ch)
            sum += reader.PulseRaw(ch, i);
        for (int ch = 0; ch < CSampleReader::kLogic; ++ch)
            for (int bit = 0; bit < 4; ++bit)
                sum += static_cast<std::uint64_t>(reader.LogicBit(ch, bit, i, 0));
    }
    g_sum = g_sum + sum;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static FuzzHost host;
    SetDocumentHost(&host);
    SetMessageBoxHandler([](const MessageBoxRequest&) { return IDCANCEL; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string scratch = "/tmp/lm_fuzz_open_" + std::to_string(::getpid()) + ".MEM";
    std::FILE* f = std::fopen(scratch.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    {
        CLmtrDoc doc;
        if (doc.OnOpenDocument(scratch.c_str()))
            ReadEverywhere(doc.GetReader(0));
    }
    static const std::string text = scratch + ".csv";
    {
        CLmtrDoc doc;
        static ConvertOptions options;  // large: kept out of the stack
        options = ConvertOptions();
        options.sourcePath = scratch.c_str();
        options.outputPath = text.c_str();
        options.CheckAll(false);
        BatchConvertFile(doc, options, true);
    }
    std::remove(text.c_str());
    std::remove(scratch.c_str());
    return 0;
}
