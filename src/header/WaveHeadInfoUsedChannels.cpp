// Channel classes and used channels: which analog, logic, pulse, calculation,
// waveform-calculation and GPS channels a file holds, read from the used-channel texts of
// the first header block (one character per channel, per unit or a hexadecimal mask), the
// name blocks of the combined file, the data slots of code 15 and the 2048-byte header.
//
// A used text shorter than a channel's position answers "not stored"; every position is
// checked against its text, so a short or empty text never reads past it.
#include "header/WaveHeadInfo.h"

#include "common/NumberParse.h"
#include "header/HeaderTextAccess.h"

using namespace lm::header;

namespace {
bool IsCh(int ch) { return ch >= 0 && ch < kAnalogSlots; }
bool IsLogicCh(int ch) { return ch >= 0 && ch < kLogicSlots; }
// Capped clamps a stored count to a table size. A count above the cap gives the cap, so the loops
// below never index past their tables.
int Capped(DWORD count, int cap) { return count > static_cast<DWORD>(cap) ? cap : static_cast<int>(count); }
} // namespace

// ---------------------------------------------------------------------------------------
// Channel classes by number
// ---------------------------------------------------------------------------------------

bool CWaveHeadInfo::IsGpsChannel(int ch) const {
    // GPS numbers exist only in code 14: 240 to 255, with group A at 246 to 248 and group B at 249
    // to 252.
    return m_nDataFormat == 14 && InRange(ch, 240, 255);
}
bool CWaveHeadInfo::IsGpsGroupA(int ch) const {
    return m_nDataFormat == 14 && InRange(ch, 246, 248);
}
bool CWaveHeadInfo::IsGpsGroupB(int ch) const {
    return m_nDataFormat == 14 && InRange(ch, 249, 252);
}
// Code 14 has eight waveform-calculation numbers from 256 and code 15 has sixteen. No other code
// has any.
bool CWaveHeadInfo::IsWaveCalcChannel(int ch) const {
    if (m_nDataFormat == 14)
        return InRange(ch, 256, 263);
    if (m_nDataFormat == 15)
        return InRange(ch, 256, 271);
    return false;
}

bool CWaveHeadInfo::IsCalcChannel(int ch) const {
    // Code 0 and model family 1 never have calculation channels, whatever the channel number.
    if (m_nDataFormat == 0 || m_nModelFamily == 1)
        return false;
    switch (m_nDataFormat) {
    case 11:
        return ch >= 256;
    case 1: case 10: case 2: case 9:
        return IsCh(ch) && FieldTrim(ChBlock(ch), 32) == "CAL";
    case 8: {
        // Six bytes per channel from 1493; a channel beyond the header has none.
        const int pos = 1493 + 6 * ch;
        // For example, channel 3 reads byte 1511. A value of 2 there marks a calculation channel.
        return ch >= 0 && pos < kHeader2048Size && m_Header2048[pos] == 2;
    }
    case 14:
        return InRange(ch, 264, 271);
    case 15:
        return InRange(ch, 272, 287);
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------
// Used-channel texts
// ---------------------------------------------------------------------------------------

CString CWaveHeadInfo::GetUsedChannelString() const {
    // Unsupported codes give "-", which matches none of the used characters tested below.
    switch (m_nDataFormat) {
    case 0:
        return FieldTrim(m_HeaderBlock0, 28);
    case 1: case 10: case 2: case 3: case 9: case 11: case 13: case 15:
        return FieldTrim(m_HeaderBlock0, 34);
    case 14:
        // Code 14 keeps the raw field and cuts it to the analog channel count, so it lines up with
        // the channel numbers.
        return CStringFromField(m_HeaderBlock0.data(), 34).Left(GetAnalogChannelCount(1));
    default:
        return "-";
    }
}

// Field 39 of code 14 packs the non-analog flags: 2 pulse, 5 logic, 8 calculation,
// 8 waveform-calculation and 1 GPS flag, in that order.
static CString Code14Flags(const HeaderBlock& block, int first, int n) {
    // The field is not trimmed, so the offsets 0, 2, 7, 15 and 23 used by the getters below stay
    // aligned with the packed flags.
    return CStringFromField(block.data(), 39).Mid(first, n);
}

CString CWaveHeadInfo::GetUsedPulseString() const {
    switch (m_nDataFormat) {
    case 3:
        return FieldTrim(m_HeaderBlock0, 38);
    case 14:
        return Code14Flags(m_HeaderBlock0, 0, 2);
    default:
        return "-";
    }
}

// Code 0 shares field 28 with the analog text: '1' or '3' marks an analog channel, '2' or '3' a
// logic one. Code 15 shares field 34, where 'L' marks logic.
CString CWaveHeadInfo::GetUsedLogicString() const {
    switch (m_nDataFormat) {
    case 0:
        return FieldTrim(m_HeaderBlock0, 28);
    case 1: case 10: case 2: case 3: case 9: case 11: case 13:
        return FieldTrim(m_HeaderBlock0, 39);
    case 15:
        return FieldTrim(m_HeaderBlock0, 34);
    case 14:
        return Code14Flags(m_HeaderBlock0, 2, 5);
    default:
        return "-";
    }
}

// Codes 11 and 15 store a hexadecimal mask in field 41. IsChannelUsed decodes its bits for
// channels from 256.
CString CWaveHeadInfo::GetUsedCalcString() const {
    switch (m_nDataFormat) {
    case 9:
        return FieldTrim(m_HeaderBlock0, 38);
    case 11: case 15:
        return FieldTrim(m_HeaderBlock0, 41);
    case 14:
        return Code14Flags(m_HeaderBlock0, 7, 8);
    default:
        return CString();
    }
}

CString CWaveHeadInfo::GetUsedWaveCalcString() const {
    switch (m_nDataFormat) {
    case 14:
        return Code14Flags(m_HeaderBlock0, 15, 8);
    case 15:
        return FieldTrim(m_HeaderBlock0, 37);
    default:
        return CString();
    }
}

CString CWaveHeadInfo::GetUsedGpsString() const {
    return m_nDataFormat == 14 ? Code14Flags(m_HeaderBlock0, 23, 1) : CString();
}

// Combined file: character `index` of field `field` of source file `file`'s name block.
char CWaveHeadInfo::AppNameBlockChar(int file, int field, int index) const {
    // Files outside 0..7 give '\0', which never matches a used character.
    if (file < 0 || file >= 8)
        return '\0';
    return CharAt(FieldTrim(m_AppNameBlock[file], field), index);
}

// ---------------------------------------------------------------------------------------
// Membership tests
// ---------------------------------------------------------------------------------------

// Code 9: a channel found in the used text is checked against the data of the recording
// axis it lies in (the reader's per-channel axis word). The header's "slot present" and
// "odd-slot" flags are those axis words: a channel whose axis has no data sub-head in the
// file is not stored; the odd axes (the second recording) count only when their data
// exists, whatever the function. Before the layout is read (no axis words yet) the answer
// is the used text's alone, "stored".
bool CWaveHeadInfo::PassesLwbbAxisTest(DWORD axisWord) const {
    if (!m_bLwbbLayoutRead)
        return true;
    // The low two bits of the axis word choose one of the four axis flags. For example, word 5
    // checks entry 1.
    return m_bLwbbAxisData[axisWord & 3u] != 0;
}

bool CWaveHeadInfo::IsChannelUsed(int ch) const {
    // Any channel outside the analog table answers "not used" for every format.
    if (!IsCh(ch))
        return false;
    const int code = m_nDataFormat;
    switch (code) {
    case 1: case 10: case 3: case 13: {
        if (m_bAppFile) {
            // A per-unit count of 0 or less returns false before any division. With 16 per unit,
            // channel 37 reads character 5 of file 2's field 34.
            const int per = static_cast<int>(m_nAppChPerUnit);
            if (per <= 0)
                return false;
            return AppNameBlockChar(ch / per, 34, ch % per) == '1';
        }
        return CharAt(GetUsedChannelString(), ch) == '1';
    }
    case 14:
        // All code-14 GPS channels from 240 to 252 follow the single GPS flag. Channels 253 to 255
        // are never used. Waveform-calculation and calculation channels index their own flag
        // texts.
        if (InRange(ch, 240, 252))
            return CharAt(GetUsedGpsString(), 0) == '1';
        if (InRange(ch, 253, 255))
            return false;
        if (InRange(ch, 256, 263))
            return CharAt(GetUsedWaveCalcString(), ch - 256) == '1';
        if (InRange(ch, 264, 271))
            return CharAt(GetUsedCalcString(), ch - 264) == '1';
        {
            const char c = CharAt(GetUsedChannelString(), ch);
            // In the code-14 analog text, both '1' and '2' count as used. '2' also marks a
            // calculation result in IsCalcResultChannel.
            return c == '1' || c == '2';
        }
    case 2: {
        const char c = CharAt(GetUsedChannelString(), ch);
        // Code 2 also counts a 'P' pulse-slot character as a used analog channel.
        return c == '1' || c == 'P';
    }
    case 8: {
        // Code 8 channels beyond the stored analog count are never used, even if their byte is
        // set.
        if (ch >= Capped(m_nAnalogCount, kAnalogSlots))
            return false;
        const BYTE c = m_Header2048[116 + ch];
        return c == '1' || c == '2';
    }
    case 0: {
        const char c = CharAt(GetUsedChannelString(), ch);
        return c == '1' || c == '3';
    }
    case 9: {
        bool stored = false;
        if (ch < 256) {
            const CString s = GetUsedChannelString();
            // Each unit of 16 channels has two characters. For example, channel 33 gives u = 2 and
            // k = 1, and reads s[4] and s[5].
            const int u = ch / 16, k = ch % 16;
            // The pair is read whenever its second character exists (2u + 1 below the
            // length); testing 2u + 2 would lose the last unit of the text.
            if (2 * u + 1 < s.GetLength()) {
                const char c1 = s[2 * u], c2 = s[2 * u + 1];
                // An 'S' marks a whole half-unit as stored, the first for k 0..7 and the second
                // for k 8..15. Without it, only k 0..3 are decoded from the digits '1', '2' and
                // '3'.
                if ((c1 == 'S' && k < 8) || (c2 == 'S' && k >= 8))
                    stored = true;
                else if (k == 0)
                    stored = c1 == '1' || c1 == '3';
                else if (k == 1)
                    stored = c2 == '1' || c2 == '3';
                else if (k == 2)
                    stored = c1 == '2' || c1 == '3';
                else if (k == 3)
                    stored = c2 == '2' || c2 == '3';
            }
        } else {
            const int j = ch - 256;
            // For example, j = 0 tests bit 12, j = 3 bit 15, j = 4 bit 8 and j = 15 bit 3.
            stored = j < 16 && MaskBit(HexMask(GetUsedCalcString()), 12 + j % 4 - 4 * (j / 4));
        }
        // The axis test comes last, so only a channel the text marks as stored is looked up in
        // m_nLwbbChAxis.
        return stored && PassesLwbbAxisTest(m_nLwbbChAxis[ch]);
    }
    case 11:
        if (ch < 256)
            return CharAt(GetUsedChannelString(), ch) == '1';
        // Code 11 tests mask bit 15 - j. For example, channel 256 tests bit 15 and channel 271
        // tests bit 0.
        return ch - 256 < 16 && MaskBit(HexMask(GetUsedCalcString()), 15 - (ch - 256));
    case 15:
        // Every data slot is scanned, and a slot without info is skipped. Kinds 1 and 2 address a
        // channel by unit of 8 (channel 19 is unit 2, channel 3). Kind 4 counts calculation
        // channels from 272 and kind 5 waveform-calculation channels from 256.
        for (int slot = 0; slot < 160; ++slot) {
            int kind = 0, unit = 0, channel = 0, extra = 0;
            if (!GetDataSlotInfo(slot, kind, unit, channel, extra))
                continue;
            if ((kind == 1 || kind == 2) && unit == ch / 8 && channel == ch % 8)
                return true;
            if (kind == 4 && channel == ch - 272)
                return true;
            if (kind == 5 && channel == ch - 256)
                return true;
        }
        return false;
    default:
        return false;
    }
}

bool CWaveHeadInfo::IsLogicChannelUsed(int ch, bool withSlotTest) const {
    // Logic numbers outside the logic table answer false before any text is read.
    if (!IsLogicCh(ch))
        return false;
    switch (m_nDataFormat) {
    case 0: {
        const char c = CharAt(GetUsedLogicString(), ch);
        return c == '2' || c == '3';
    }
    case 1: case 10: case 2: case 3:
        if (m_bAppFile) {
            const int per = static_cast<int>(m_nAppLogicPerUnit);
            if (per <= 0)
                return false;
            return AppNameBlockChar(ch / per, 39, ch % per) == '1';
        }
        return CharAt(GetUsedLogicString(), ch) == '1';
    case 14:
        // Code 14 keeps one flag per four logic channels. For example, channel 9 reads flag 2.
        return CharAt(GetUsedLogicString(), ch / 4) == '1';
    case 13: {
        const CString s = GetUsedLogicString();
        // Code 13 needs all four characters of a channel. For example, channel 2 needs positions 8
        // to 11, and a shorter text answers false.
        if (4 * ch + 3 >= s.GetLength())
            return false;
        for (int i = 4 * ch; i <= 4 * ch + 3; ++i)
            if (s[i] == '1')
                return true;
        return false;
    }
    case 11: {
        const CString s = GetUsedLogicString();
        if (ch >= 4 * s.GetLength())
            return false;
        // Each hex digit covers four channels with the first channel at the top bit. For example,
        // channel 5 reads digit 1, bit 2.
        const int digit = HexDigitValue(s[ch / 4]);
        return ((digit >> (3 - ch % 4)) & 1) != 0;
    }
    case 15:
        return CharAt(GetUsedChannelString(), ch / 4) == 'L';
    case 9: {
        if (CharAt(GetUsedLogicString(), ch) != '1')
            return false;
        // Passing false skips the axis test and answers from the used text alone.
        return !withSlotTest || PassesLwbbAxisTest(m_nLwbbLogicAxis[ch]);
    }
    case 8:
        // Code 8 keeps one byte per four logic channels, starting at byte 132.
        return ch < Capped(m_nLogicCount, kLogicSlots) && m_Header2048[132 + ch / 4] == '1';
    default:
        return false;
    }
}

// Bit indexes outside the logic-bit table answer false.
bool CWaveHeadInfo::IsLogicBitUsed(int i) const {
    if (i < 0 || i >= kLogicBitSlots)
        return false;
    switch (m_nDataFormat) {
    case 0: {
        const char c = CharAt(GetUsedLogicString(), i / 4);
        return c == '2' || c == '3';
    }
    case 1: case 10: case 2: case 9:
        // A combined file (code 9 excepted) defers to its logic channel, bit i / 4, without the
        // axis test.
        if (m_bAppFile && m_nDataFormat != 9)
            return IsLogicChannelUsed(i / 4, false);
        return CharAt(GetUsedLogicString(), i / 4) == '1';
    case 11: {
        // For example, i = 37 reads digit 2 and tests bit 3 - 1 = 2.
        const int digit = HexDigitValue(CharAt(GetUsedLogicString(), i / 16));
        return ((digit >> (3 - (i / 4) % 4)) & 1) != 0;
    }
    case 15:
        return CharAt(GetUsedChannelString(), i / 16) == 'L';
    case 3:
        return CharAt(GetUsedLogicString(), i / 16) == '1';
    case 14: {
        // Channels 0 and 1 have every bit used, and channels 2 and 3 none. From channel 4 on,
        // character i % 4 of the logic block's field 6 decides. For example, i = 18 reads
        // character 2 of channel 4.
        const int c = i / 4;
        if (!IsLogicChannelUsed(c, true))
            return false;
        if (c < 2)
            return true;
        if (c < 4)
            return false;
        const char bit = CharAt(FieldTrim(LogicBlock(c), 6), i % 4);
        return bit != '\0' && bit != '2';
    }
    default:
        return false;
    }
}

bool CWaveHeadInfo::IsPulseChannelUsed(int ch) const {
    // Only codes 3 and 14 store pulse channels.
    if (m_nDataFormat != 3 && m_nDataFormat != 14)
        return false;
    return CharAt(GetUsedPulseString(), ch) == '1';
}

// The result is 1 or 0, not a count.
int CWaveHeadInfo::IsCalcResultChannel(int ch) const {
    switch (m_nDataFormat) {
    case 14:
        return !IsGpsChannel(ch) && !IsWaveCalcChannel(ch) &&
                       CharAt(GetUsedChannelString(), ch) == '2'
                   ? 1
                   : 0;
    case 11:
        // Code 11 marks a result channel by unit type 38, and only with function 0.
        return GetUnitType(ch) == 38 && m_nFunction == 0 ? 1 : 0;
    case 15: {
        const int t = GetUnitType(ch);
        return t == 38 || t == 43 ? 1 : 0;
    }
    default:
        return 0;
    }
}

bool CWaveHeadInfo::HasSpecialUnit() const {
    if (m_nDataFormat != 11)
        return false;
    // Every analog slot is checked, not only the stored count.
    for (int ch = 0; ch < kAnalogSlots; ++ch)
        if (GetUnitType(ch) == 38)
            return true;
    return false;
}

bool CWaveHeadInfo::IsUnitType36(int ch) const {
    return m_nDataFormat == 14 && GetUnitType(ch) == 36;
}
bool CWaveHeadInfo::IsUnitType36Plain(int ch) const {
    // Code 14 channels of unit type 36 split into plain channels and calculation results.
    return IsUnitType36(ch) && IsCalcResultChannel(ch) == 0;
}
bool CWaveHeadInfo::IsUnitType36Result(int ch) const {
    return IsUnitType36(ch) && IsCalcResultChannel(ch) != 0;
}

bool CWaveHeadInfo::IsClampInput(int ch) const {
    // Only model family 1 has clamp inputs.
    return m_nModelFamily == 1 && GetInputModeName(ch) == "CLAMP";
}
bool CWaveHeadInfo::IsCountInput(int ch) const {
    return GetUnitType(ch) == 4 && GetInputModeName(ch) == "COUNT";
}
bool CWaveHeadInfo::IsClampDisplayOn(int ch) const {
    return m_nModelFamily == 1 && m_nFunction == 2 && FieldTrim(ChBlock(ch), 39) == "ON";
}

bool CWaveHeadInfo::HasGpsData() const {
    // The GPS flag is read through channel 240, so IsChannelUsed answers for the whole GPS group.
    return m_nDataFormat == 14 && m_nGpsCount != 0 && IsChannelUsed(240);
}

// Field 41 must match the whole text exactly.
bool CWaveHeadInfo::IsRealMemFile() const { return FieldTrim(m_HeaderBlock0, 41) == "REAL_MEM"; }
bool CWaveHeadInfo::IsRealRecFile() const { return FieldTrim(m_HeaderBlock0, 41) == "REAL_REC"; }

bool CWaveHeadInfo::IsPulseSlotChannel(int ch) const {
    return m_nDataFormat == 2 && CharAt(GetUsedChannelString(), ch) == 'P';
}

int CWaveHeadInfo::CountPulseSlotChannels() const {
    int n = 0;
    // Only the stored analog count is scanned, clamped to the table.
    const int count = Capped(m_nAnalogCount, kAnalogSlots);
    for (int ch = 0; ch < count; ++ch)
        if (IsPulseSlotChannel(ch))
            ++n;
    return n;
}

// ---------------------------------------------------------------------------------------
// Counting and ordering over the counts stored at load (clamped to the tables)
// ---------------------------------------------------------------------------------------

bool CWaveHeadInfo::HasUsedChannel() const {
    const int count = Capped(m_nAnalogCount, kAnalogSlots);
    for (int ch = 0; ch < count; ++ch)
        if (IsChannelUsed(ch))
            return true;
    return false;
}

bool CWaveHeadInfo::HasUsedLogicChannel() const {
    const int count = Capped(m_nLogicCount, kLogicSlots);
    for (int ch = 0; ch < count; ++ch)
        if (IsLogicChannelUsed(ch, true))
            return true;
    return false;
}

int CWaveHeadInfo::GetNthUsedChannel(int n) const {
    const int count = Capped(m_nAnalogCount, kAnalogSlots);
    // The index n is zero-based. With channels 1, 4 and 6 used, n = 1 gives 4. An n past the last
    // used channel also gives 0, the same value as channel 0.
    for (int ch = 0; ch < count; ++ch)
        if (IsChannelUsed(ch) && n-- == 0)
            return ch;
    return 0;
}

int CWaveHeadInfo::GetNthUsedPulse(int n) const {
    const int count = Capped(m_nPulseCount, kPulseSlots);
    // This works the same way over pulse channels, limited to the stored pulse count.
    for (int ch = 0; ch < count; ++ch)
        if (IsPulseChannelUsed(ch) && n-- == 0)
            return ch;
    return 0;
}

int CWaveHeadInfo::GetNthUsedLogic(int n, bool withSlotTest) const {
    const int count = Capped(m_nLogicCount, kLogicSlots);
    for (int ch = 0; ch < count; ++ch)
        if (IsLogicChannelUsed(ch, withSlotTest) && n-- == 0)
            return ch;
    return 0;
}

// This counts the used logic channels below ch, with the axis test. With 0, 2 and 5 used, channel
// 5 gives 2. An unused channel gives 0.
int CWaveHeadInfo::GetLogicUsedPosition(int ch) const {
    if (!IsLogicChannelUsed(ch, true))
        return 0;
    int n = 0;
    for (int i = 0; i < ch; ++i)
        if (IsLogicChannelUsed(i, true))
            ++n;
    return n;
}
