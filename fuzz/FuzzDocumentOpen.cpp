// Arbitrary bytes opened as a recording the way a user opens one (classification, mapping,
// header, sample layout), then every channel's values read at the first, middle and last
// sample the file holds and one past them; then the same file converted to text by the batch
// conversion, every stored channel; then copied as a two-timebase file is copied before it
// opens. A hostile file must open or be refused, and no value may be read from outside the
// mapping; a copy that is made is no larger than its file (padding aside) and is never a
// two-timebase file again. Seeded with the fixture files of every family.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <string>

#include "FuzzScratch.h"
#include "document/ConvertDrivers.h"
#include "document/ConvertOptions.h"
#include "document/LmtrDoc.h"
#include "document/SampleReader.h"

namespace {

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
    InstallQuietDocumentHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzScratchFile recording("open", ".MEM", data, size);
    if (!recording.ok())
        return 0;
    const char* scratch = recording.path().c_str();
    {
        CLmtrDoc doc;
        if (doc.OnOpenDocument(scratch))
            ReadEverywhere(doc.GetReader(0));
    }
    const std::string text = recording.path() + ".csv";
    {
        CLmtrDoc doc;
        static ConvertOptions options;  // large: kept out of the stack
        options = ConvertOptions();
        options.sourcePath = scratch;
        options.outputPath = text.c_str();
        options.CheckAll(false);
        BatchConvertFile(doc, options, true);
    }
    std::remove(text.c_str());
    const std::string copy = recording.path() + ".copy";
    if (CLmtrDoc::ConvertTwoTimebaseFile(scratch, copy.c_str()) == 0) {
        struct stat st {};
        if (::stat(copy.c_str(), &st) != 0 || static_cast<std::size_t>(st.st_size) > size + 4 * 15)
            std::abort();
        if (CLmtrDoc::GetTimebaseCount(copy.c_str()) != 1)
            std::abort();
    }
    std::remove(copy.c_str());
    return 0;
}
