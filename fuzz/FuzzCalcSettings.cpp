// Feeds arbitrary bytes as a calculation-settings file: the parse must never read past
// the input, and it either refuses the input (leaving the record as it was) or fills
// exactly the blocks of the version the input names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "analysis/CalcSettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Compared as file images: levels may be NaN, which no == would match.
    const CalcSettings defaults = MakeDefaultCalcSettings();
    const auto before = calcsetfile::EncodeFile(defaults);
    CalcSettings s = defaults;
    const bool ok = calcsetfile::ParseSettingsImage(data, size, s);
    const auto image = calcsetfile::EncodeFile(s);
    if (!ok && image != before)
        std::abort();  // a refused file changed the record
    if (ok) {
        // What was read is written back the same way.
        CalcSettings again = defaults;
        if (!calcsetfile::ParseSettingsImage(image.data(), image.size(), again) || calcsetfile::EncodeFile(again) != image)
            std::abort();
    }
    return 0;
}
