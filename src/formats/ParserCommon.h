#pragma once
// Steps that several family parsers share: the channel position tables, the unit
// block defaults, date helpers, the X-Y colour tables and the per-channel display
// defaults of the block-header families.
#include <cstdint>

#include "header/WaveHeadRecords.h"
#include "platform/base/Types.h"

class CWaveHeadInfo;

namespace parsercommon {

constexpr DWORD RgbOf(int r, int g, int b) {
    return static_cast<DWORD>(r) | (static_cast<DWORD>(g) << 8) | (static_cast<DWORD>(b) << 16);
}
// Two-digit years below 81 are 20yy, the others 19yy.
// (A year past 9999 is no date; the bound only keeps a hostile number from overflowing.)
inline int TwoDigitYear(int yy) { return yy < 81 ? 2000 + yy : 1900 + (yy < 1000000 ? yy : 1000000); }
bool IsValidDateTime(const WaveDateTime& d);
// A date from its parts, valid when they form one.
WaveDateTime MakeDate(int year, int month, int day, int hour, int minute, int second);
// Six bytes: year offset, month, day, hour, minute, second.
WaveDateTime BinaryDate(const BYTE* b);

// Zoom factor by zoom index; index outside the table gives 1.
double ZoomFactor(DWORD index);

void SetAnalogPos(CWaveHeadInfo& r, int ch, std::int64_t a, std::int64_t b);
void SetLogicPos(CWaveHeadInfo& r, int l, std::int64_t a, std::int64_t b);
// Unit block 0 of the text parsers: slot counts from the record, memory words, options.
void SetUnitBlockDefaults(CWaveHeadInfo& r, DWORD memoryWords);
// Comments, bit comments and unit texts of the stored channels.
void FillTextComments(CWaveHeadInfo& r);

DWORD XyTableColour(int n);
extern const DWORD kFamily15Colours[16];
DWORD Family15Colour(int ch);
void SetXyEntry(CWaveHeadInfo& r, int g, int x, int y);
void ReadHpv5881Channel(CWaveHeadInfo& r, const BYTE* b, int ch, int j);

// Re-reads invalid trigger dates from the trigger date and time texts.
void RecoverTriggerDates(CWaveHeadInfo& r);
// Display defaults of every analog and logic channel (block-header families).
void SetAnalogDisplayDefaults(CWaveHeadInfo& r);
void SetLogicDisplayDefaults(CWaveHeadInfo& r);

} // namespace parsercommon
