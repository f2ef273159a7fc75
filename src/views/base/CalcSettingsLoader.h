#pragma once
// The time-axis view's automatic load of a calculation-settings file ("LMCALCSET", versions
// 0 to 3), on the one block table of src/formats/CalcSettingsLayout. All or nothing: the
// magic, the version and the size of every block the version has are checked first, and
// the settings change only when the whole file is valid; a shorter block of an older
// version lands at the start of its block and leaves the rest as it was.
// User-interface thread (it shows the failure messages).
#include "formats/CalcSettingsLayout.h"

// Message ids of the two failures.
inline constexpr unsigned kCalcFileMissingMsg = 15245; // "Cannot find the numeric ..."
inline constexpr unsigned kCalcFileBadMsg = 15126;     // "Failed to load calculation ..."

// True when the file was applied to `settings`. A file that cannot be opened shows 15245; a
// bad magic, a version above 3, or a file that ends inside its blocks shows 15126; both
// give false and leave `settings` unchanged.
bool LoadCalcSettings(const char* path, CalcSettings& settings);
