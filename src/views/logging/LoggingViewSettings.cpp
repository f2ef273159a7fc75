// CLoggingView: the view's keys of the profile section "Logging".
#include <algorithm>
#include <cstdio>

#include "platform/base/Profile.h"
#include "views/logging/LoggingModes.h"
#include "views/logging/LoggingSettings.h"
#include "views/logging/LoggingView.h"

namespace logging {
// Clamps a width into 5..2000, so a stored 0 becomes 5 and 99999 becomes 2000.
int ClampColumnWidth(int width) { return std::clamp(width, 5, 2000); }
} // namespace logging

using namespace logging;

namespace {
// Reads one key of the Logging section with def as its fallback, narrowed to int.
int ReadInt(const char* key, int def) { return static_cast<int>(GetProfileInt(kLoggingSection, key, def)); }

// Fills every slot already in widths from keys named by formatting pattern with the slot index.
// The vector's size decides how many keys are read, and an empty vector reads none. Each result is
// clamped.
void ReadWidths(const char* pattern, std::vector<int>& widths, int def) {
    char key[32];
    for (size_t i = 0; i < widths.size(); ++i) {
        std::snprintf(key, sizeof key, pattern, static_cast<int>(i));
        // width starts as def, and that value stands when the read leaves it untouched.
        int width = def;
        ReadProfileInt(kLoggingSection, key, width);
        widths[i] = ClampColumnWidth(width);
    }
}

// Writes one key per slot, named the same way ReadWidths names them. Both calls must see vectors
// of the same size for every column to round-trip.
void WriteWidths(const char* pattern, const std::vector<int>& widths) {
    char key[32];
    for (size_t i = 0; i < widths.size(); ++i) {
        std::snprintf(key, sizeof key, pattern, static_cast<int>(i));
        WriteProfileInt(kLoggingSection, key, widths[i]);
    }
}
} // namespace

void CLoggingView::LoadSettings() {
    // Odd values of a hand-edited profile fall back into their ranges.
    m_model.timeNotation = std::clamp(ReadInt(kKeyTimeAxis, 0), 0, 3);
    // -1 means no backup. A value outside -1..3 is reset to -1 rather than clamped, so 7 becomes
    // -1 and not 3.
    m_timeNotationBackup = ReadInt(kKeyTimeAxisBackup, -1);
    if (m_timeNotationBackup < -1 || m_timeNotationBackup > 3)
        m_timeNotationBackup = -1;
    m_trace = ReadInt(kKeyTrace, 0) != 0;
    // Like the keys around it, an out-of-range value is pulled to the nearer end: -4 becomes 0.
    m_model.thinFactor = std::clamp(ReadInt(kKeyLogging, 0), 0, kMaxSpecifiedFactor);
    m_model.displayMode = std::clamp(ReadInt(kKeyLoggingIndex, 0), 0, kModeCount - 1);
    m_model.iconShow = ReadInt(kKeyIconShow, 1) != 0;
    m_model.pairedChoice = std::clamp(ReadInt(kKeyRecState, 0), 0, 3);
    m_model.valueFormat = std::clamp(ReadInt(kKeyValFormat, 0), 0, 2);
    // A stored width other than its kind's default is the user's; the other columns are
    // fitted to their titles and texts whenever they are built.
    int timeWidth = kDefaultTimeWidth;
    ReadProfileInt(kLoggingSection, kKeyTimeCol, timeWidth);
    m_timeWidth = ClampColumnWidth(timeWidth);
    ReadWidths(kKeyAnaCol, m_analogWidths, kDefaultAnalogWidth);
    ReadWidths(kKeyPulCol, m_pulseWidths, kDefaultPulseWidth);
    ReadWidths(kKeyLogCol, m_logicWidths, kDefaultLogicWidth);
}

void CLoggingView::SaveSettings() {
    // ReadWidthsBack runs before any width is written, so the widths saved are the members as it
    // leaves them.
    ReadWidthsBack();
    // Nothing is clamped on the way out; LoadSettings clamps each value on the next read.
    WriteProfileInt(kLoggingSection, kKeyTimeCol, m_timeWidth);
    WriteWidths(kKeyAnaCol, m_analogWidths);
    WriteWidths(kKeyPulCol, m_pulseWidths);
    WriteWidths(kKeyLogCol, m_logicWidths);
    WriteProfileInt(kLoggingSection, kKeyTimeAxis, m_model.timeNotation);
    WriteProfileInt(kLoggingSection, kKeyTimeAxisBackup, m_timeNotationBackup);
    WriteProfileInt(kLoggingSection, kKeyTrace, m_trace ? 1 : 0);
    WriteProfileInt(kLoggingSection, kKeyLogging, m_model.thinFactor);
    WriteProfileInt(kLoggingSection, kKeyLoggingIndex, m_model.displayMode);
    WriteProfileInt(kLoggingSection, kKeyIconShow, m_model.iconShow ? 1 : 0);
    WriteProfileInt(kLoggingSection, kKeyRecState, m_model.pairedChoice);
    WriteProfileInt(kLoggingSection, kKeyValFormat, m_model.valueFormat);
}
