/*
 * Maps the logging view's display modes to thinning factors and labels, using one table row per
 * data kind. A mode's factor and labels are read from the same column of the parallel tables. For
 * example, data kind 1 in mode 4 gives factor 80, status label "1/80" and menu label "1/8&0".
 */
#include "views/logging/LoggingModes.h"

#include <algorithm>

namespace logging {
namespace {
constexpr int kThin[3][6] = {
    {0, 2, 5, 10, 100, 1000},
    {0, 2, 4, 8, 80, 800},
    {0, 2, 4, 8, 40, 400},
};
constexpr const char* kStatusLabels[3][6] = {
    {"OFF", "1/2", "1/5", "1/10", "1/100", "1/1000"},
    {"OFF", "1/2", "1/4", "1/8", "1/80", "1/800"},
    {"OFF", "1/2", "1/4", "1/8", "1/40", "1/400"},
};
constexpr const char* kMenuLabels[3][6] = {
    {"&OFF", "1/&2", "1/&5", "1/&10", "1/1&00", "1/1000(&L)"},
    {"&OFF", "1/&2", "1/&4", "1/&8", "1/8&0", "1/800(&L)"},
    {"&OFF", "1/&2", "1/&4", "1/&8", "1/4&0", "1/400(&L)"},
};
// Any data kind outside 0..2 falls back to kind 0, so the tables are never indexed out of range.
int ClampKind(int dataKind) { return dataKind >= 0 && dataKind < 3 ? dataKind : 0; }
} // namespace

int DataKindOfSamplesPerDiv(int samplesPerDiv) {
    if (samplesPerDiv == 40)
        return 2;
    if (samplesPerDiv == 80)
        return 1;
    return 0;
}

// Modes 0..5 read the table. Search and event-mark rows are single samples, so their factor is 1.
// Mode 6 and unknown modes give -1.
int ThinFactorOf(int dataKind, int mode) {
    if (mode >= 0 && mode < 6)
        return kThin[ClampKind(dataKind)][mode];
    if (mode == kModeSearch || mode == kModeEventMark)
        return 1;
    return -1;
}

CString ModeLabel(int dataKind, int mode, bool menuForm) {
    if (mode >= 0 && mode < 6)
        return (menuForm ? kMenuLabels : kStatusLabels)[ClampKind(dataKind)][mode];
    switch (mode) {
    case kModeSpecify: return menuForm ? "&Specify..." : "Specify";
    case kModeSearch: return menuForm ? "Sea&rch" : "Search";
    case kModeEventMark: return menuForm ? "&Event Mark" : "Event Mark";
    // Unknown modes give an empty label.
    default: return CString();
    }
}

// For example, mode 5 with +1 stays 5, and mode 0 with -1 stays 0.
int SteppedMode(int mode, int step) { return std::clamp(mode + step, 0, 5); }

} // namespace logging
