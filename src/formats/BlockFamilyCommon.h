#pragma once
// Steps that the parsers of codes 2, 8, 11 and 13 share: the common text-parser steps
// (used counts, sample positions of the 2-and-8 layout, unit block, texts), the X-Y graph
// entries of a stored-channel pair, the rounding of stored singles and the common
// channel derivation that ends every byte-level parser of these families.
#include <cstdint>

#include "header/WaveHeadRecords.h"
#include "platform/base/Types.h"

class CWaveHeadInfo;

namespace blockfamily {

// Used analog, logic and (zero) calculation and pulse counts; frame words cleared.
void CountUsedChannelsOf(CWaveHeadInfo& r);
// Data index, group and width of every analog and logic channel of codes 2 and 8, with
// `headerSize` the bytes before the samples. Code 2 takes logic widths from "HBL".
void SetCode28Positions(CWaveHeadInfo& r, std::int64_t headerSize);
// Unit block 0 with the family's option bytes and unit width.
void SetUnitBlock(CWaveHeadInfo& r, const BYTE options[6], DWORD width);
// External sampling, the title, then comments, bit comments and units: of channels whose
// block is present, or (allBelowCount) of every channel below the file's counts.
void FillTexts(CWaveHeadInfo& r, bool allBelowCount);

// First and second stored analog channel (the first twice when one is stored, 0 none).
void FirstStoredPair(const CWaveHeadInfo& r, int& first, int& second);
// A channel that is not stored replaced by `fallback`.
int StoredOr(const CWaveHeadInfo& r, int ch, int fallback);
// Default colour of X-Y graph number 1 to 8 of codes 2 and 8 (other numbers wrap round).
DWORD Code28XyColour(int number);

// A stored IEEE single at p (big-endian) rounded to `digits` significant digits.
double RoundedSingle(const BYTE* p, int digits);
// Gain, offset, X1, X2, Y1 and Y2 of a channel from stored singles 32 bytes apart, the first
// at `first`, each rounded to 7 digits.
void ReadScalingSingles(AnalogChannelRecord& c, const BYTE* first);

// The channels that a unit-row block of codes 2 and 11 lists: its count at byte 12, at most 8.
int UnitRowChannels(const BYTE* row);
// The fourth unit-row block of codes 2 and 11: the resolutions of the row's channels.
void ReadRowResolutions(CWaveHeadInfo& r, int unitRow, const BYTE* row);
int SByte(const BYTE* b, int pos);

// Moves a valid date by whole seconds (either sign); an invalid date is left.
void AddSeconds(WaveDateTime& d, std::int64_t seconds);
// Six bytes of a date after a 16-bit year (code 11) or a two-digit year byte (code 13).
WaveDateTime DateWithYear(int year, const BYTE* monthToSecond);

// How a logic channel's graph for the current graph count is found.
enum class LogicGraph { FieldMinusOne, Field, OwnIndex };
// The common channel derivation: names, stored and shown flags, colours, display gain
// and position, resolution and offset of every analog channel, and the logic channels.
void DeriveChannels(CWaveHeadInfo& r, LogicGraph logicGraph);

} // namespace blockfamily
