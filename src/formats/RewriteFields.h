#pragma once
// Field encodings of the header rewriters: texts cut to a width and padded, the
// exponent texts of numbers ("5.0000E-01"), the scaling-mode names and big-endian
// IEEE numbers of the byte-coded blocks, and the channel and logic text blocks that
// every family with 512-byte blocks lays out alike. Every writer stays inside the area
// it is given.
#include <array>
#include <cstddef>
#include <cstdint>

#include "header/WaveHeadRecords.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CWaveHeadInfo;

namespace rewritefields {

enum class Pad { Spaces, Nuls };

// Clears `areaSize` bytes, writes the text cut to `width` bytes (never splitting a
// Shift-JIS pair) and pads it to the width with spaces or NULs. Everything after the
// width stays cleared, so the byte after it is the text's NUL when the area has room
// for one (an area exactly as wide as the text gets none).
void PutText(BYTE* area, int areaSize, const CString& text, int width, Pad pad);

// "d.ddddE+xx": four decimals, an upper-case E, the exponent's sign and at least two
// digits, a minus sign only for negative values; independent of the locale.
CString ExpText(double value);
// The exponent text and its NUL into a 12-byte field (cleared first). A value that is
// not finite keeps the field's old bytes: false.
bool PutExpField(BYTE* field, double value);

// "OFF", "ON(SCI)" or "ON(ENG)"; other modes give "OFF".
const char* ScalingModeName(DWORD mode);
// A short text (at most 11 characters) and NUL into a cleared 12-byte field.
void PutShortField(BYTE* field, const char* text);

// Big-endian IEEE single and double. A value that is not finite keeps the old bytes.
bool PutBESingle(BYTE* p, double value);
bool PutBEDouble(BYTE* p, double value);

// The 12-byte field k of a 512-byte block.
inline BYTE* FieldPtr(BYTE* block, int k) { return block + 12 * k; }

// The record of channel ch when the file stores that channel, else null (also for a
// number outside the table).
template <class Record, std::size_t N>
const Record* StoredRecord(const Record (&records)[N], std::int64_t ch) {
    return ch >= 0 && static_cast<std::uint64_t>(ch) < N && records[ch].m_bStored ? &records[ch] : nullptr;
}

// How a family writes its text blocks: the widths its comments and units may take, and
// what fills the rest of a width.
struct TextBlockStyle {
    int comment;
    int unit;
    Pad pad;
};

// A channel's text block ("HC", "HU", "HJ"): the comment in the 48 bytes from byte 204, then
// the scaling-mode name, unit, gain and offset in fields 21 to 24.
void PutChannelTexts(BYTE* block, const AnalogChannelRecord& c, const TextBlockStyle& style);
void PutChannelTexts(BYTE* block, const PulseChannelRecord& c, const TextBlockStyle& style);
// Fields 25 to 27 of a channel's text block: variable display "ON"/"OFF", upper and lower limit.
void PutVariableFields(BYTE* block, const AnalogChannelRecord& c);
// A logic text block ("HL", "HG"): the comments of the four bits, 48 bytes each from byte 144.
void PutBitComments(BYTE* block, const LogicChannelRecord& logic, const TextBlockStyle& style);

// Gain, offset, X1, X2, Y1, Y2: the order of the scaling arrays of the byte-coded rows.
std::array<double, 6> ScalingValues(const AnalogChannelRecord& c);

// The title ("HW"), channel ("HC", "HU": the channel number in field 1) and logic ("HL",
// "HG": the channel letter at byte 12) text blocks of codes 2 and 13, the title padded
// like the rest. False for any other block; a channel the record does not hold is left.
bool PutNumberedTextBlock(BYTE* block, const CWaveHeadInfo& r, int title, const TextBlockStyle& style);

} // namespace rewritefields
