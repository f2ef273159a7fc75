// Channel colours and display switches recorded by the instruments, the GPS bit fields of
// code 14, ratio and number fields of the channel blocks, and the code-14 X-Y descriptors.
#include "header/WaveHeadInfo.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/RawFields.h"
#include "header/HeaderFields.h"
#include "platform/base/MbcsText.h"

using namespace lm::header;

namespace {
// Turns the instrument header into display colours, on/off switches, ratios, numbers and labels
// for analog, pulse, logic and X-Y items, keyed on the family code in m_nDataFormat. Most getters
// read a text field from a raw block (channel, pulse, logic or "HX" block) and parse it as a
// colour, flag, ratio or number. Families that store nothing usable fall back to the fixed tables
// here, to section records or to plain red and blue. Colour getters often check the matching
// display switch first, so a switched-off item takes a table colour rather than its stored one.
constexpr COLORREF kTableA[16] = {
    RGB(255, 0, 0),     RGB(0, 255, 0),     RGB(0, 0, 255),     RGB(0, 255, 255),
    RGB(255, 0, 255),   RGB(255, 255, 0),   RGB(166, 202, 240), RGB(192, 220, 192),
    RGB(255, 251, 240), RGB(0, 0, 128),     RGB(0, 128, 0),     RGB(0, 128, 128),
    RGB(128, 0, 0),     RGB(128, 0, 128),   RGB(128, 128, 0),   RGB(128, 128, 128)};
constexpr COLORREF kTableB[16] = {
    RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(0, 255, 255), RGB(255, 0, 255), RGB(255, 255, 0),
    RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(0, 200, 200), RGB(200, 0, 200), RGB(200, 200, 0),
    RGB(160, 0, 0), RGB(0, 160, 0), RGB(0, 0, 160), RGB(0, 160, 160)};
// Indexed by GetColorOfStep; the last entry, 0, is the result for every out-of-range case.
constexpr int kStepRed[17] = {95, 89, 83, 77, 71, 65, 59, 53, 47, 41, 35, 29, 23, 17, 11, 5, 0};
// A COLORREF holds red in its low byte, so 255 equals RGB(255, 0, 0).
constexpr COLORREF kRed = 255;
constexpr COLORREF kBlue = RGB(0, 0, 255);
// The colour the code-14 X-Y descriptors treat as "no colour chosen".
constexpr COLORREF kUnsetGrey = RGB(104, 104, 104);

// Always returns 0..m-1, even for negative v: Mod(-1, 16) is 15, where plain -1 % 16 would be -1.
int Mod(int v, int m) { return ((v % m) + m) % m; }
COLORREF TableA(int i) { return kTableA[Mod(i, 16)]; }
// Wraps by 15, so the sixteenth entry of kTableB is never chosen here: channel 15 gets entry 0,
// channel 16 entry 1.
COLORREF TableB15(int i) { return kTableB[Mod(i, 15)]; }
bool IsOff(const CString& s) { return s == "OFF"; }

struct GpsField {
    DWORD mask;
    int shift;
};
// Describes code-14 GPS channels 246..252 as bit fields of one 32-bit word: the mask selects the
// bits, and the shift is the position of its lowest set bit (0x000FFC00 starts at bit 10). Any
// other channel gets the whole word with no shift.
GpsField GpsFieldOf(int ch) {
    switch (ch) {
    case 246: return {0x000FFC00u, 10};
    case 247: return {0x000003FFu, 0};
    case 248: return {0x3FF00000u, 20};
    case 249: return {0x00FC0000u, 18};
    case 250: return {0x06000000u, 25};
    case 251: return {0x0003FFFFu, 0};
    case 252: return {0x80000000u, 31};
    default: return {0xFFFFFFFFu, 0};
    }
}
} // namespace

COLORREF GetColorOfStep(int steps, int i) {
    // steps <= 0 would divide by zero: black, the last entry.
    if (steps <= 0)
        return RGB(kStepRed[16], 0, 0);
    // Spreads the steps evenly over the 17 entries. With steps 4 and i 0, 17 / 4 is 4 and index is
    // 3. Above 17 steps the quotient is 0 and index is -1, so every step gets the last entry.
    const int index = (i + 1) * (17 / steps) - 1;
    if (index < 0 || index >= 16)
        return RGB(kStepRed[16], 0, 0);
    return RGB(kStepRed[index], 0, 0);
}

// Chooses which channel-block field holds the colour. Code 11 channels from 256 and code-14
// calculation channels use field 3, code-15 channels 256..271 and calculation channels use field
// 4, and all others use field 30.
int CWaveHeadInfo::ChannelColourField(int ch) const {
    if (m_nDataFormat == 11 && ch >= 256)
        return 3;
    if (m_nDataFormat == 14 && IsCalcChannel(ch))
        return 3;
    if (m_nDataFormat == 15 && ((ch >= 256 && ch <= 271) || IsCalcChannel(ch)))
        return 4;
    return 30;
}

namespace {
// A section states black when it states no colour: black would vanish on the graph.
COLORREF SectionColourOr(COLORREF section, COLORREF fallback) { return section ? section : fallback; }
}  // namespace

COLORREF CWaveHeadInfo::GetChannelColor(int ch) const {
    const COLORREF parsed = ParseColorTriple(ChBlock(ch), ChannelColourField(ch));
    switch (m_nDataFormat) {
    case 9:
        // A chunked file keeps no channel blocks: its colours are those of its sections.
        return IsChBlockPresent(ch) ? parsed : SectionColourOr(AnalogCh(0, ch).m_crColor, parsed);
    case 1: case 2: case 3: case 10: case 13: case 11: case 15:
        return parsed;
    case 14:
        // A code-14 channel switched off keeps no colour of its own and takes its table colour by
        // channel number.
        return IsChannelDisplayOn(ch) ? parsed : TableB15(ch);
    case 8:
        // Table A has 16 entries; channels beyond it wrap as the other families do.
        return TableA(ch);
    case 0:
        return ch == 0 ? kRed : kBlue;
    default:
        return TableA(ch);
    }
}

// Only codes 3 and 14 store pulse colours, in field 30; code 14 uses the table when field 28 reads
// "OFF", and every other code shows pulses in red.
COLORREF CWaveHeadInfo::GetPulseColor(int ch) const {
    const COLORREF parsed = ParseColorTriple(PulseBlock(ch), 30);
    if (m_nDataFormat == 3)
        return parsed;
    if (m_nDataFormat == 14)
        return IsOff(CStringFromField(PulseBlock(ch), 28)) ? TableB15(ch) : parsed;
    return kRed;
}

COLORREF CWaveHeadInfo::GetLogicColor(int idx) const {
    if (idx < 0)
        return kRed;
    // Each logic block holds four bits: idx 6 is block 1, bit 2, whose colour is field 9.
    const int channel = idx / 4, bit = idx % 4;
    const BYTE* block = LogicBlock(channel);
    const CString field = CStringFromField(block, 7 + bit);
    switch (m_nDataFormat) {
    // Red unless the bit has colour text and its display switch is on.
    case 1: case 2: case 10:
        if (field.IsEmpty() || !IsLogicBitDisplayOn(idx))
            return kRed;
        return ParseColorTriple(block, 7 + bit);
    case 9:
        // A chunked file takes the colour from the first section's logic record when the block is
        // absent, still red if that record holds black.
        if (idx < 4 * kLogicSlots && !IsLogicBlockPresent(channel))
            return SectionColourOr(LogicCh(0, channel).m_Bits[bit].m_crColor, kRed);
        return ParseColorTriple(block, 7 + bit);
    case 11: case 13: case 15:
        return ParseColorTriple(block, 7 + bit);
    case 14: {
        // The field must parse as a colour before anything else; the parsed value itself is not
        // used, because the triple parse below decides the result.
        COLORREF unused = kRed;
        if (!ParseColorText(field, unused))
            return kRed;
        return IsLogicBitDisplayOn(idx) ? ParseColorTriple(block, 7 + bit) : TableB15(idx);
    }
    // Code 3 keeps all 16 bits in block 0, at fields 7..22, so idx selects the field directly and
    // any idx from 16 is red.
    case 3: {
        if (idx >= 16)
            return kRed;
        const CString f = CStringFromField(LogicBlock(0), 7 + idx);
        if (f.IsEmpty() || !IsLogicBitDisplayOn(idx))
            return kRed;
        return ParseColorTriple(LogicBlock(0), 7 + idx);
    }
    case 8:
        return TableA(channel);
    case 0:
        return idx < 4 ? kRed : kBlue;
    default:
        return kRed;
    }
}

bool CWaveHeadInfo::IsChannelDisplayOn(int ch) const {
    switch (m_nDataFormat) {
    case 0: case 8: case 13:
        return IsChannelUsed(ch);
    case 1: case 2: case 3: case 10: {
        // Field 42 is the block's 8 trailing bytes.
        const CString f = CStringFromField(ChBlock(ch), 42);
        return !f.IsEmpty() && f[0] != ' ';
    }
    // Channels 246..252 are the GPS bit fields and never show as lines of their own.
    case 14:
        if (ch >= 246 && ch <= 252)
            return false;
        // A calculation channel keeps its switch in field 2, others in field 28; only the exact
        // text "OFF" switches off.
        return !IsOff(CStringFromField(ChBlock(ch), IsCalcChannel(ch) ? 2 : 28));
    case 15:
        if ((ch >= 256 && ch <= 271) || IsCalcChannel(ch))
            return !IsOff(CStringFromField(ChBlock(ch), 2));
        // Other code-15 channels keep the switch in their second block.
        return !IsOff(CStringFromField(ChBlock2(ch), 2));
    default:
        return true;
    }
}

bool CWaveHeadInfo::IsPulseDisplayOn(int ch) const {
    if (m_nDataFormat == 3)
        return true;
    if (m_nDataFormat == 14)
        return !IsOff(CStringFromField(PulseBlock(ch), 28));
    return false;
}

bool CWaveHeadInfo::IsLogicBitDisplayOn(int idx) const {
    if (idx < 0)
        return false;
    const int channel = idx / 4, bit = idx % 4;
    switch (m_nDataFormat) {
    case 0:
        return true;
    case 1: case 2: case 9: case 10: case 11: case 13: case 14: case 15: {
        // Field 6 is one character per bit, '1' meaning shown: with "1011", bit 1 is off. A bit
        // past the end of the text counts as off.
        const CString f = TrimString(CStringFromField(LogicBlock(channel), 6));
        return !f.IsEmpty() && bit < f.GetLength() && f[bit] == '1';
    }
    case 3:
        if (idx < 16) {
            // Field 23 must carry all 16 flags; a shorter text falls back to whether the bit is
            // used.
            const CString f = TrimString(CStringFromField(LogicBlock(0), 23));
            if (f.GetLength() >= 16)
                return f[idx] == '1';
        }
        return IsLogicBitUsed(idx);
    case 8:
        return IsLogicBitUsed(idx);
    default:
        return false;
    }
}

DWORD CWaveHeadInfo::GetGpsFieldMask(int ch) const {
    // Families other than 14 have no GPS packing, so the whole word is the value.
    return m_nDataFormat == 14 ? GpsFieldOf(ch).mask : 0xFFFFFFFFu;
}

int CWaveHeadInfo::GetGpsFieldShift(int ch) const { return m_nDataFormat == 14 ? GpsFieldOf(ch).shift : 0; }

namespace {
// "a/b" gives a / b, another text its value; empty, 0, a zero divisor or a non-finite
// result give 1.0.
double ParseRatio(const CString& text, const CWaveHeadInfo& h) {
    if (text.IsEmpty())
        return 1.0;
    // "3/2" gives 1.5, "5/0" gives 1.0 before dividing, and "0" gives 1.0 at the end.
    double v;
    const int slash = text.Find('/');
    if (slash >= 0) {
        const double a = h.ParseDecimal(text.Left(slash));
        const double b = h.ParseDecimal(text.Mid(slash + 1));
        if (b == 0.0)
            return 1.0;
        v = a / b;
    } else {
        v = h.ParseDecimal(text);
    }
    return (v == 0.0 || !std::isfinite(v)) ? 1.0 : v;
}
} // namespace

double CWaveHeadInfo::GetChannelRatio(int ch) const {
    switch (m_nDataFormat) {
    case 1: case 2: case 3: case 9: case 10: case 11: case 13: case 14: case 15:
        // A channel with its variable setting on always reads 1.0, whatever field 29 holds.
        if (IsVariableOn(ch))
            return 1.0;
        return ParseRatio(TrimString(CStringFromField(ChBlock(ch), 29)), *this);
    default:
        return 1.0;
    }
}

double CWaveHeadInfo::GetPulseRatio(int ch) const {
    if (m_nDataFormat != 3 && m_nDataFormat != 14)
        return 1.0;
    // Code 14: a pulse whose option text (field 29) begins "ON" has no ratio of its own.
    const CString text = TrimString(CStringFromField(PulseBlock(ch), 29));
    if (m_nDataFormat == 14 && text.Left(2) == "ON")
        return 1.0;
    return ParseRatio(text, *this);
}

CString CWaveHeadInfo::GetMachineSubText() const {
    CString text;
    // The checks run in order and each later match overwrites the text, so a family-15 model text
    // survives only when no format-specific text replaces it. The model text is read only when its
    // first byte is printable ASCII.
    if (m_nModelFamily == 15 && m_bFBlock[0]) {
        const BYTE c = m_FBlock[0][118];
        if (c >= 0x20 && c < 0x7F)
            text = CStringAt(m_FBlock[0].data(), 118, 16);
    }
    if (m_nDataFormat == 11 && m_bFBlock[21])
        text = CStringAt(m_FBlock[21].data(), 88, 32);
    if (m_nDataFormat == 13 && m_bFBlock[7])
        text = CStringAt(m_FBlock[7].data(), 14, 16);
    // Code 14 returns at once from the main header block, ignoring anything found above.
    if (m_nDataFormat == 14)
        return CStringFromField(m_HeaderBlockW0.data(), 20);
    if (m_nDataFormat == 15 && m_bFBlock[19]) {
        // A UTF-16 (little-endian) text, at most 39 bytes.
        text = Utf16LeToMbcs(m_FBlock[19].data() + 24, kBlockSize - 24, 39);
    }
    return text;
}

namespace {
// The value of the text from character `from` on, minus 1; 0 when the text is too short.
int NumberFrom(const CString& t, int from) {
    if (t.GetLength() <= from)
        return 0;
    // "CH12" read from character 2 gives 12 - 1 = 11. The subtraction is done in 64 bits so
    // INT_MIN - 1 saturates rather than overflowing.
    return SaturateInt(std::int64_t{TextAtoi(t.Mid(from))} - 1);
}
} // namespace

int CWaveHeadInfo::GetChannelNumberField(int ch) const {
    switch (m_nDataFormat) {
    // Codes 1 and 10 keep field 31 as stored, while the codes below subtract one.
    case 1: case 10: return FieldAtoi(ChBlock(ch), 31);
    case 2: case 3: case 9: case 11: case 13: return SaturateInt(std::int64_t{FieldAtoi(ChBlock(ch), 31)} - 1);
    case 14: return NumberFrom(CStringFromField(ChBlock(ch), 31), 2);
    case 15: {
        // Code-15 channels 256..271 and calculation channels keep the number in field 5, others in
        // field 31.
        const int field = ((ch >= 256 && ch <= 271) || IsCalcChannel(ch)) ? 5 : 31;
        return NumberFrom(CStringFromField(ChBlock(ch), field), 2);
    }
    default: return 0;
    }
}

int CWaveHeadInfo::GetPulseNumberField(int ch) const {
    return m_nDataFormat == 14 ? NumberFrom(CStringFromField(PulseBlock(ch), 31), 2) : 0;
}

int CWaveHeadInfo::GetLogicNumberField(int ch) const {
    switch (m_nDataFormat) {
    case 1: case 2: case 9: case 10: case 13: case 14:
        // These codes subtract one from field 5; codes 11 and 15 keep it as stored.
        return SaturateInt(std::int64_t{FieldAtoi(LogicBlock(ch), 5)} - 1);
    case 11: case 15: return FieldAtoi(LogicBlock(ch), 5);
    case 8: return ch;
    default: return 0;
    }
}

CString CWaveHeadInfo::GetLogicLabelText(int ch) const {
    switch (m_nDataFormat) {
    case 1: case 2: case 9: case 10: case 13: case 14: return TrimString(CStringFromField(LogicBlock(ch), 5));
    case 11: case 15: return TrimString(CStringFromField(LogicBlock(ch), 5)) + "%%";
    // Code 8 stores no label, so the label is the one-based channel number.
    case 8: return CString::Formatted("%d", ch + 1);
    default: return "-";
    }
}

namespace {
// Field f of X-Y item i (items of four per "HX" block, 8 fields each from field 6).
CString XyItemField(const CWaveHeadInfo& h, int i, int f) {
    if (i < 0 || i >= 8)
        return CString();
    // Item 5, field 1 is block 1, field 6 + 8 + 1 = 15.
    return CStringFromField(h.XBlock(i / 4), 6 + 8 * (i % 4) + f);
}
} // namespace

int CWaveHeadInfo::GetXyAxisChannel(int i, bool y) const {
    if (m_nDataFormat != 14 || i < 0 || i >= 8)
        return 0;
    const CString t = XyItemField(*this, i, y ? 1 : 0);
    if (t.IsEmpty())
        return 0;
    // A 'P', 'W' or 'Z' prefix puts the channel above 65535: "P3" gives 2 + 65536 = 65538.
    if (t[0] == 'P' || t[0] == 'W' || t[0] == 'Z')
        return SaturateInt(std::int64_t{TextAtoi(t.Mid(1))} - 1 + 65536);
    // "u-c", each number as "%d" reads it (cut to int), the arithmetic in 64 bits.
    char* end = nullptr;
    const std::int64_t u = SaturateInt(std::strtoll(t.c_str(), &end, 10));
    if (end == t.c_str() || *end != '-')
        return 0;
    const char* second = end + 1;
    const std::int64_t c = SaturateInt(std::strtoll(second, &end, 10));
    if (end == second)
        return 0;
    // Units carry 15 channels each: "2-3" gives 1 * 15 + 2 = 17. A text with no '-' after the
    // first number, or no number after it, gives 0.
    return SaturateInt((u - 1) * 15 + (c - 1));
}

COLORREF CWaveHeadInfo::GetXyColor(int i) const {
    if (m_nDataFormat != 14)
        return kRed;
    // The double modulo keeps the field offset non-negative for negative i.
    const COLORREF c = ParseColorTriple(XBlock(i / 4), 6 + 8 * (((i % 4) + 4) % 4) + 2);
    if (i >= 0 && i < 8 && c != kUnsetGrey)
        return c;
    // This fallback wraps by 16 and so uses all 16 table entries, unlike TableB15.
    return kTableB[Mod(i, 16)];
}

bool CWaveHeadInfo::IsXyColorSet(int i) const {
    if (m_nDataFormat != 14)
        return true;
    // An index outside 0..7 counts as unset grey before the table colour is checked.
    const COLORREF c = (i >= 0 && i < 8) ? ParseColorTriple(XBlock(i / 4), 6 + 8 * (i % 4) + 2) : kUnsetGrey;
    return c != kUnsetGrey || kTableB[Mod(i, 16)] != kUnsetGrey;
}

// Field 4 read from character 2, minus one, as in NumberFrom.
int CWaveHeadInfo::GetXyGraphNumber(int i) const { return NumberFrom(XyItemField(*this, i, 4), 2); }

int CWaveHeadInfo::GetXyGraphSub(int i) const {
    // Indexes from 8 have no descriptor and take their position within a group of four.
    if (i >= 8)
        return i % 4;
    const CString t = XyItemField(*this, i, 3);
    // The text after its first character is the number: "G2" gives 2, and a text of one character
    // or less gives 0.
    return t.GetLength() <= 1 ? 0 : TextAtoi(t.Mid(1));
}
