// Header parsers of data-format codes 1 and 10 (models 5575, 5269, 5881 and their
// group): the text parser lays out one sample record and the channel positions; the
// binary parser reads the "HPF" recording block and the "HPV" unit rows into the
// record and sets the display defaults of every channel.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/ByteOrder.h"
#include "common/NumberFormat.h"
#include "formats/FileRecognition.h"
#include "formats/ParserCommon.h"
#include "header/HeaderFields.h"
#include "header/WaveHeadInfo.h"

using namespace parsercommon;

namespace {
// Stored analog channels (over the family's slots) and logic channels.
int CountStoredAnalog(const CWaveHeadInfo& r) {
    // Counts only slots that are marked used, over at most the family's reported analog count. The
    // count is capped at kAnalogSlots so the loop stays inside the channel arrays even when the
    // header reports more.
    int n = 0;
    const int count = std::min<int>(r.GetAnalogChannelCount(0), lm::header::kAnalogSlots);
    for (int ch = 0; ch < count; ++ch)
        if (r.IsChannelUsed(ch)) ++n;
    return n;
}
int CountStoredLogic(const CWaveHeadInfo& r) {
    int n = 0;
    // Same cap for logic channels, against kLogicSlots. The second argument of IsLogicChannelUsed
    // is passed as true here as in every other call in this file.
    const int count = std::min<int>(r.GetLogicChannelCount(), lm::header::kLogicSlots);
    for (int ch = 0; ch < count; ++ch)
        if (r.IsLogicChannelUsed(ch, true)) ++n;
    return n;
}
} // namespace

void parsercommon::SetAnalogPos(CWaveHeadInfo& r, int ch, std::int64_t a, std::int64_t b) {
    // An out-of-range channel is ignored without any error, so callers may pass values such as -1
    // without checking them first.
    if (ch < 0 || ch >= lm::header::kAnalogSlots) return;
    r.m_nDataPos[ch][0] = a;
    r.m_nDataPos[ch][1] = b;
}

void parsercommon::SetLogicPos(CWaveHeadInfo& r, int l, std::int64_t a, std::int64_t b) {
    if (l < 0 || l >= lm::header::kLogicSlots) return;
    // Logic positions share the m_nDataPos array with the analog ones, starting at
    // kDataPosLogicBase. Logic channel l therefore lands at row kDataPosLogicBase + l.
    r.m_nDataPos[kDataPosLogicBase + l][0] = a;
    r.m_nDataPos[kDataPosLogicBase + l][1] = b;
}

void parsercommon::FillTextComments(CWaveHeadInfo& r) {
    // Unused analog slots get empty comment and unit strings, so text left from an earlier header
    // does not survive.
    for (int ch = 0; ch < lm::header::kAnalogSlots; ++ch)
        r.m_AnalogCh[ch].m_strComment = r.IsChannelUsed(ch) ? r.GetAnalogCommentFromSection(ch) : CString();
    // Each logic block carries four bit comments, numbered 4*l+k in the section. For example,
    // logic 2, bit 1 reads comment 9.
    for (int l = 0; l < lm::header::kLogicSlots; ++l)
        for (int k = 0; k < 4; ++k)
            r.m_LogicCh[l].m_Bits[k].m_strBitComment =
                r.m_bLogicBlock[l] ? r.GetLogicCommentFromSection(4 * l + k) : CString();
    for (int ch = 0; ch < lm::header::kAnalogSlots; ++ch)
        r.m_AnalogCh[ch].m_strScalingUnit = r.IsChannelUsed(ch) ? r.GetScalingUnitFromHeader(ch) : CString();
}

bool CWaveHeadInfo::AnalyzeTextHeaderFormat1() {
    // The stored counts are needed first: the record size and the logic positions below are both
    // derived from them.
    const int a = CountStoredAnalog(*this);
    const int l = CountStoredLogic(*this);
    m_nStoredAnalog = static_cast<DWORD>(a);
    m_nStoredLogic = static_cast<DWORD>(l);
    m_nStoredAnalog2 = static_cast<DWORD>(a);

    int size = 0;
    if (m_bRealMem) {
        // In real-memory mode each index up to the larger of the analog and logic counts (capped
        // at kAnalogSlots) takes two record units if that analog slot or that logic slot is used.
        // For example, analog {0,1} plus logic {2} gives 3 indices and a size of 6.
        const int count = std::min(std::max<int>(GetAnalogChannelCount(0), GetLogicChannelCount()),
                                   lm::header::kAnalogSlots);
        int n = 0;
        for (int i = 0; i < count; ++i)
            if (IsChannelUsed(i) || (i < lm::header::kLogicSlots && IsLogicChannelUsed(i, true))) ++n;
        size = 2 * n;
    } else if (m_nFunction == 0 || m_nFunction == 6 || m_nFunction == 7) {
        // Two units per analog channel and half a unit per logic channel, rounded up. For example,
        // a=3 and l=3 gives 6 + 2 = 8.
        size = 2 * a + (l + 1) / 2;
    } else {
        // Any other function takes four units per analog channel and one per logic channel. For
        // example, a=3 and l=3 gives 15.
        size = 4 * a + l;
    }
    m_nSampleRecordSize = m_nSampleRecordSize2 = static_cast<DWORD>(size);

    SetUnitBlockDefaults(*this, 1u << 23);
    const DWORD f = m_nModelFamily;
    // Families 1, 4, 12 and 15 use 10 vertical divisions, and every other family uses 20.
    m_Unit.m_nVertDivisions = m_Unit.m_nVertDivisions2 = (f == 1 || f == 4 || f == 12 || f == 15) ? 10 : 20;

    // Every position is first reset to -1, so a slot that is not assigned below stays marked as
    // absent.
    for (int i = 0; i < lm::header::kAnalogSlots; ++i) SetAnalogPos(*this, i, -1, -1);
    for (int i = 0; i < lm::header::kLogicSlots; ++i) SetLogicPos(*this, i, -1, -1);
    if (m_bRealMem) {
        for (int i = 0; i < lm::header::kAnalogSlots; ++i) {
            // Record index i holds the channel that FindUsedChannel returns for i. Both ends of
            // its position are i, and the order table maps i back to that channel.
            const int p = FindUsedChannel(i);
            if (p >= 0 && p < lm::header::kAnalogSlots) {
                SetAnalogPos(*this, p, i, i);
                m_nAnalogOrder[i] = static_cast<DWORD>(p);
            }
        }
        for (int i = 0; i < lm::header::kLogicSlots; ++i) {
            const int p = FindUsedLogicChannel(i);
            if (p >= 0 && p < lm::header::kLogicSlots) {
                SetLogicPos(*this, p, i, i);
                m_nLogicOrder[p] = static_cast<DWORD>(p);
            }
        }
    } else {
        // Used analog channels are packed in slot order. For example, if slots 0, 2 and 5 are
        // used, they get positions 0, 1 and 2, and m_nAnalogOrder becomes [0, 2, 5].
        int k = 0;
        for (int i = 0; i < lm::header::kAnalogSlots; ++i)
            if (IsChannelUsed(i)) {
                SetAnalogPos(*this, i, k, k);
                m_nAnalogOrder[k] = static_cast<DWORD>(i);
                ++k;
            }
        int ord = 0;
        for (int i = 0; i < lm::header::kLogicSlots; ++i)
            if (IsLogicChannelUsed(i, true)) {
                // All logic channels share position a, the first unit after the analog values, and
                // are ordered by how many used logic channels precede them.
                SetLogicPos(*this, i, a, a);
                m_nLogicOrder[i] = static_cast<DWORD>(ord++);
            }
    }
    // The sample count, external-sampling flag and comments are filled after the layout, at the
    // end of the text analysis.
    m_nSampleCount = GetDataCount();
    m_bExternalSampling = IsExternalSampling() ? 1 : 0;
    m_strTitleComment = GetTitleComment();
    FillTextComments(*this);
    return true;
}

namespace {
WaveDateTime TextDate(const BYTE* b, const int pos[6]) {
    int v[6];
    // The six fields are decimal text at the given byte offsets. The first is a two-digit year,
    // widened by TwoDigitYear.
    for (int i = 0; i < 6; ++i) v[i] = AtoiAt(b, pos[i]);
    return MakeDate(TwoDigitYear(v[0]), v[1], v[2], v[3], v[4], v[5]);
}

WaveDateTime TimerDate(const BYTE* b) {
    // The year is fixed at 2000, the four bytes fill the next four date fields in order, and the
    // last field is 0.
    return MakeDate(2000, b[0], b[1], b[2], b[3], 0);
}

std::int64_t TimerSpan(const BYTE* b) {
    // The four bytes are combined as days, hours, minutes and seconds into a total in seconds. For
    // example, {1,2,3,4} gives ((24+2)*60+3)*60+4 = 93784.
    return ((static_cast<std::int64_t>(b[0]) * 24 + b[1]) * 60 + b[2]) * 60 + b[3];
}

// Sign-extends one byte, so 0xFF reads as -1. The callers then cast it to DWORD, where it becomes
// 0xFFFFFFFF.
int SByte(const BYTE* b, int pos) { return static_cast<std::int8_t>(b[pos]); }

// An RGB triple per entry, indexed by graph number. XyColour never reads row 0.
const double kXyColours[17][3] = {{0, 0, 0},       {0, 255, 0},     {255, 255, 0},   {255, 0, 0},
                                  {0, 255, 255},   {255, 0, 255},   {0, 0, 255},     {0, 255, 207},
                                  {255, 207, 207}, {255, 192, 0},   {175, 175, 255}, {175, 175, 175},
                                  {207, 255, 207}, {192, 220, 192}, {192, 192, 192}, {255, 251, 240},
                                  {0, 0, 128}};
DWORD XyColour(int n) {
    // A number outside 1..16 gives colour 0 rather than reading past the table.
    if (n < 1 || n > 16) return 0;
    return RgbOf(static_cast<int>(kXyColours[n][0]), static_cast<int>(kXyColours[n][1]),
                 static_cast<int>(kXyColours[n][2]));
}
} // namespace

DWORD parsercommon::XyTableColour(int n) { return XyColour(n); }

const DWORD parsercommon::kFamily15Colours[16] = {
    RgbOf(255, 0, 0),   RgbOf(0, 255, 0),   RgbOf(0, 0, 255),     RgbOf(255, 255, 0),
    RgbOf(255, 0, 255), RgbOf(0, 255, 255), RgbOf(255, 255, 0),   RgbOf(255, 0, 0),
    RgbOf(0, 255, 255), RgbOf(0, 255, 0),   RgbOf(255, 0, 255),   RgbOf(255, 145, 0),
    RgbOf(145, 218, 0), RgbOf(0, 145, 145), RgbOf(255, 255, 255), RgbOf(145, 145, 145)};

// The double modulo keeps negative channels in range. For example, -1 maps to 15 and 17 maps to 1.
DWORD parsercommon::Family15Colour(int ch) { return kFamily15Colours[((ch % 16) + 16) % 16]; }

// Reads the "HPF" block of the three accepted tags; false for any other.
static bool ReadRecordingBlock(CWaveHeadInfo& r, const BYTE* b, int& hpfKind) {
    TriggerSettings& t = r.m_Trigger;
    // hpfKind records which of the three layouts matched. The logic, X-Y and unit-row steps in
    // AnalyzeBinaryHeaderFormat1 branch on it.
    if (TagEquals(b, "HPF5575_1")) {
        hpfKind = 0;
        r.m_nDisplayFormat = static_cast<DWORD>(SByte(b, 16));
        r.m_nTimeBaseIndex[1] = static_cast<DWORD>(SByte(b, 19));
        r.m_nTimeBaseIndex[2] = static_cast<DWORD>(SByte(b, 20));
        r.m_nRecordingTable1[1] = static_cast<DWORD>(SByte(b, 22));
        r.m_nRecordingTable1[2] = static_cast<DWORD>(SByte(b, 23));
        r.m_nRecordingTable2[1] = GetBEUInt32(b + 24);
        r.m_nRecordingTable2[2] = GetBEUInt32(b + 28);
        t.m_nHeaderSetting = static_cast<DWORD>(SByte(b, 39));
        t.m_nFuncTrigger1[0] = static_cast<DWORD>(SByte(b, 40));
        // Entries 1 and 2 of the first function trigger both come from byte 41.
        t.m_nFuncTrigger1[1] = t.m_nFuncTrigger1[2] = static_cast<DWORD>(SByte(b, 41));
        t.m_nFuncTrigger2[2] = static_cast<DWORD>(SByte(b, 42));
        t.m_nFuncTrigger2[1] = static_cast<DWORD>(SByte(b, 43));
        r.m_nRecordingTable2[0] = GetBEUInt32(b + 64);
        r.m_nRecordingTable1[0] = static_cast<DWORD>(SByte(b, 68));
        r.m_nTimeBaseIndex[0] = static_cast<DWORD>(SByte(b, 69));
        t.m_nFuncTrigger2[0] = static_cast<DWORD>(SByte(b, 71));
        t.m_nSettings[0] = static_cast<DWORD>(SByte(b, 72));
        // Settings 1 and 2 are read from bytes 74 and 73, in that crossed order.
        t.m_nSettings[1] = static_cast<DWORD>(SByte(b, 74));
        t.m_nSettings[2] = static_cast<DWORD>(SByte(b, 73));
        t.m_nSettings[3] = static_cast<DWORD>(SByte(b, 75));
        t.m_dtTimerStart = TimerDate(b + 76);
        t.m_dtTimerStop = TimerDate(b + 80);
        t.m_nTimerIntervalSeconds = TimerSpan(b + 84);
        static const int d1[6] = {201, 204, 207, 210, 213, 216};
        static const int d2[6] = {221, 224, 227, 230, 233, 236};
        r.m_dtTrigger = TextDate(b, d1);
        r.m_dtTrigger2 = TextDate(b, d2);
        r.m_bTwoPointScaling = static_cast<DWORD>(SByte(b, 250));
        // Only the "HPF5575_1" and "HPF5269_1" branches set points per division, to 100 and 80
        // respectively.
        r.m_nPointsPerDiv = 100;
        // Logic width is 0 for families 4 and 12 and 1 for every other family.
        r.m_nLogicWidth = (r.m_nModelFamily == 4 || r.m_nModelFamily == 12) ? 0 : 1;
        // The 24-division flag is read only for family 3. The final step of
        // AnalyzeBinaryHeaderFormat1 uses it to switch to 24 vertical divisions.
        r.m_bDivision24 = r.m_nModelFamily == 3 ? static_cast<DWORD>(SByte(b, 489)) : 0;
        t.m_nHeaderSettings2[0] = static_cast<DWORD>(SByte(b, 491));
        t.m_nHeaderSettings2[1] = static_cast<DWORD>(SByte(b, 492));
        return true;
    }
    if (TagEquals(b, "HPF5269_1")) {
        hpfKind = 1;
        r.m_nDisplayFormat = static_cast<DWORD>(SByte(b, 18));
        r.m_nTimeBaseIndex[1] = static_cast<DWORD>(SByte(b, 22));
        r.m_nTimeBaseIndex[2] = static_cast<DWORD>(SByte(b, 23));
        r.m_nRecordingTable1[1] = static_cast<DWORD>(SByte(b, 25));
        r.m_nRecordingTable1[2] = static_cast<DWORD>(SByte(b, 26));
        r.m_nRecordingTable2[1] = GetBEUInt32(b + 27);
        r.m_nRecordingTable2[2] = GetBEUInt32(b + 31);
        t.m_nHeaderSetting = static_cast<DWORD>(SByte(b, 44));
        r.m_nRecordingTable2[0] = GetBEUInt32(b + 58);
        r.m_nRecordingTable1[0] = static_cast<DWORD>(SByte(b, 62));
        r.m_nTimeBaseIndex[0] = static_cast<DWORD>(SByte(b, 63));
        // In this layout all three first function triggers share byte 65, and the second trigger's
        // entries 1 and 2 are set to 0.
        t.m_nFuncTrigger1[0] = t.m_nFuncTrigger1[1] = t.m_nFuncTrigger1[2] = static_cast<DWORD>(SByte(b, 65));
        t.m_nFuncTrigger2[0] = static_cast<DWORD>(SByte(b, 66));
        t.m_nFuncTrigger2[1] = t.m_nFuncTrigger2[2] = 0;
        t.m_nSettings[0] = static_cast<DWORD>(SByte(b, 67));
        t.m_nSettings[1] = static_cast<DWORD>(SByte(b, 69));
        t.m_nSettings[2] = static_cast<DWORD>(SByte(b, 68));
        t.m_nSettings[3] = static_cast<DWORD>(SByte(b, 70));
        t.m_dtTimerStart = TimerDate(b + 71);
        t.m_dtTimerStop = TimerDate(b + 75);
        t.m_nTimerIntervalSeconds = TimerSpan(b + 79);
        t.m_nHeaderSettings2[0] = static_cast<DWORD>(SByte(b, 91));
        t.m_nHeaderSettings2[1] = static_cast<DWORD>(SByte(b, 92));
        static const int d1[6] = {94, 97, 100, 103, 106, 109};
        static const int d2[6] = {114, 116, 119, 122, 125, 128};
        r.m_dtTrigger = TextDate(b, d1);
        r.m_dtTrigger2 = TextDate(b, d2);
        r.m_bTwoPointScaling = static_cast<DWORD>(SByte(b, 133));
        r.m_nPointsPerDiv = 80;
        r.m_nLogicWidth = 0;
        return true;
    }
    if (TagEquals(b, "HPF5881_1")) {
        hpfKind = 2;
        r.m_nTimeBaseIndex[0] = static_cast<DWORD>(SByte(b, 60));
        r.m_nRecordingTable1[0] = static_cast<DWORD>(SByte(b, 61));
        t.m_nFuncTrigger1[0] = static_cast<DWORD>(SByte(b, 63));
        t.m_nSettings[0] = static_cast<DWORD>(SByte(b, 64));
        t.m_nFuncTrigger2[0] = static_cast<DWORD>(SByte(b, 65));
        // This layout stores its trigger dates in binary form at bytes 156 and 164 rather than as
        // text fields.
        r.m_dtTrigger = BinaryDate(b + 156);
        r.m_dtTrigger2 = BinaryDate(b + 164);
        r.m_nDisplayFormat = 0;
        r.m_bTwoPointScaling = 1;
        // Only this branch clears both trigger fractions. The other two leave them as they were.
        r.m_nTriggerFraction = r.m_nTriggerFraction2 = 0;
        r.m_nLogicWidth = 1;
        return true;
    }
    return false;
}

void parsercommon::ReadHpv5881Channel(CWaveHeadInfo& r, const BYTE* b, int ch, int j) {
    // An "HPV5881" row holds two channels, so j may only be 0 or 1. Out-of-range input writes
    // nothing.
    if (ch < 0 || ch >= lm::header::kAnalogSlots || j < 0 || j > 1) return;
    AnalogChannelRecord& c = r.m_AnalogCh[ch];
    AnalogLoadExtra& x = r.m_AnalogExtra[ch];
    // Every field is a two-entry array: byte fields step by j, 16-bit fields by 2*j and floats by
    // 4*j from their base offset.
    x.m_nInputWord[0] = SByte(b, 16 + j);
    c.m_nFilterIndex = static_cast<DWORD>(SByte(b, 18 + j));
    x.m_nAfterZeroWord = SByte(b, 20 + j);
    x.m_nDisplayWord = SByte(b, 22 + j);
    static const int zoom[11] = {4, 3, 2, 1, 0, 9, 1, 1, 1, 1, 1};
    const int z = b[24 + j];
    // The zoom code is translated through the table. For example, code 3 gives zoom 1 and code 5
    // gives 9.
    c.m_nZoomIndex = static_cast<DWORD>(z <= 10 ? zoom[z] : 1);  // codes past the table: zoom 1
    c.m_nZeroPositionPercent = static_cast<DWORD>(GetBEInt16(b + 26 + 2 * j));
    c.m_nScalingMode = b[30 + j] ? 1 : 0;
    // Each big-endian float is rounded to six digits when it is widened to double.
    c.m_dScalingGain = RoundToDigits(static_cast<float>(GetBEFloat(b + 36 + 4 * j)), 6);
    c.m_dScalingOffset = RoundToDigits(static_cast<float>(GetBEFloat(b + 44 + 4 * j)), 6);
    c.m_dScalingX1 = RoundToDigits(static_cast<float>(GetBEFloat(b + 52 + 4 * j)), 6);
    c.m_dScalingX2 = RoundToDigits(static_cast<float>(GetBEFloat(b + 60 + 4 * j)), 6);
    c.m_dScalingY1 = RoundToDigits(static_cast<float>(GetBEFloat(b + 68 + 4 * j)), 6);
    c.m_dScalingY2 = RoundToDigits(static_cast<float>(GetBEFloat(b + 76 + 4 * j)), 6);
    x.m_nSettingWord[1] = SByte(b, 100 + j);
    x.m_nSettingWord[2] = GetBEInt16(b + 102 + 2 * j);
    x.m_nSettingWord[4] = GetBEInt16(b + 106 + 2 * j);
    x.m_nSettingWord[5] = GetBEInt16(b + 110 + 2 * j);
    x.m_nSettingWord[3] = SByte(b, 114 + j);
    x.m_nSettingWord[7] = SByte(b, 116 + j);
    x.m_nSettingWord[9] = GetBEInt16(b + 118 + 2 * j);
    x.m_nSettingWord[8] = SByte(b, 122 + j);
    // These four values are fixed for every "HPV5881" channel rather than read from the block.
    c.m_nChType = 1;
    c.m_nInputType = 0;
    c.m_nScalingKind = 1;
    c.m_dRangeValue = 1.0;
}

namespace {
double Single(const BYTE* b, int pos) { return RoundToDigits(static_cast<float>(GetBEFloat(b + pos)), 6); }

void ReadHpv5575Column0(CWaveHeadInfo& r, const BYTE* b, int ch, int j) {
    AnalogChannelRecord& c = r.m_AnalogCh[ch];
    AnalogLoadExtra& x = r.m_AnalogExtra[ch];
    // Fields of the "HPV5575" first column are eight-entry arrays at the offsets shown, indexed by
    // column j.
    c.m_nZeroPositionPercent = static_cast<DWORD>(GetBEInt16(b + 16 + 2 * j));
    x.m_nDisplayWord = SByte(b, 72 + j);
    c.m_nGraphOfDivide[1] = static_cast<DWORD>(SByte(b, 80 + j));
    c.m_nGraphOfDivide[3] = static_cast<DWORD>(SByte(b, 88 + j));
    c.m_nZoomIndex = static_cast<DWORD>(SByte(b, 96 + j));
    c.m_nInputType = static_cast<DWORD>(SByte(b, 104 + j));
    x.m_nInputWord[0] = SByte(b, 112 + j);
    c.m_nThermocoupleType = static_cast<DWORD>(SByte(b, 120 + j));
    x.m_nAfterZeroWord = SByte(b, 128 + j);
    c.m_nFilterIndex = static_cast<DWORD>(SByte(b, 136 + j));
    x.m_nInputWord[1] = SByte(b, 144 + j);
    x.m_nAfterFilterWord = SByte(b, 152 + j);
    x.m_nChannelU16 = GetBEUInt16(b + 160 + 2 * j);
    x.m_nSettingWord[1] = SByte(b, 176 + j);
    x.m_nSettingWord[3] = SByte(b, 184 + j);
    x.m_nSettingWord[11] = SByte(b, 192 + j);
    x.m_nSettingWord[7] = SByte(b, 200 + j);
    x.m_nSettingWord[8] = SByte(b, 208 + j);
    x.m_nSettingWord[2] = GetBEInt16(b + 216 + 2 * j);
    x.m_nSettingWord[4] = GetBEInt16(b + 232 + 2 * j);
    x.m_nSettingWord[5] = GetBEInt16(b + 248 + 2 * j);
    x.m_nSettingWord[9] = GetBEInt16(b + 264 + 2 * j);
    x.m_nSettingWord[12] = GetBEInt16(b + 280 + 2 * j);
    x.m_nSettingWord[10] = GetBEInt16(b + 296 + 2 * j);
    x.m_nSettingWord[13] = GetBEInt16(b + 312 + 2 * j);
    x.m_nSettingWord[14] = GetBEInt16(b + 328 + 2 * j);
    c.m_nGraphOfDivide[7] = static_cast<DWORD>(SByte(b, 496 + j));
}

void ReadHpv5269Column0(CWaveHeadInfo& r, const BYTE* b, int ch, int j) {
    AnalogChannelRecord& c = r.m_AnalogCh[ch];
    AnalogLoadExtra& x = r.m_AnalogExtra[ch];
    c.m_nZeroPositionPercent = static_cast<DWORD>(GetBEInt16(b + 16 + 2 * j));
    // The channel type is read from byte 16 + j.
    c.m_nChType = static_cast<DWORD>(SByte(b, 16 + j));
    x.m_nDisplayWord = SByte(b, 28 + j);
    c.m_nGraphOfDivide[1] = static_cast<DWORD>(SByte(b, 32 + j));
    c.m_nGraphOfDivide[3] = static_cast<DWORD>(SByte(b, 36 + j));
    c.m_nZoomIndex = static_cast<DWORD>(SByte(b, 44 + j));
    c.m_nInputType = static_cast<DWORD>(SByte(b, 116 + j));
    x.m_nInputWord[0] = SByte(b, 120 + j);
    x.m_nAfterZeroWord = SByte(b, 124 + j);
    c.m_nFilterIndex = static_cast<DWORD>(SByte(b, 128 + j));
    x.m_nSettingWord[1] = SByte(b, 140 + j);
    x.m_nSettingWord[3] = SByte(b, 144 + j);
    x.m_nSettingWord[7] = SByte(b, 148 + j);
    x.m_nSettingWord[8] = SByte(b, 152 + j);
    x.m_nSettingWord[2] = GetBEInt16(b + 160 + 2 * j);
    x.m_nSettingWord[4] = GetBEInt16(b + 168 + 2 * j);
    x.m_nSettingWord[5] = GetBEInt16(b + 176 + 2 * j);
    x.m_nSettingWord[9] = GetBEInt16(b + 184 + 2 * j);
    c.m_nScalingMode = static_cast<DWORD>(SByte(b, 212 + j));
    c.m_dScalingGain = Single(b, 216 + 4 * j);
    c.m_dScalingOffset = Single(b, 232 + 4 * j);
    c.m_dScalingX1 = Single(b, 248 + 4 * j);
    c.m_dScalingX2 = Single(b, 264 + 4 * j);
    c.m_dScalingY1 = Single(b, 280 + 4 * j);
    c.m_dScalingY2 = Single(b, 296 + 4 * j);
    c.m_dRangeValue = 1.0;
}

void ReadHpv5575Column1(CWaveHeadInfo& r, const BYTE* b, int ch, int j) {
    AnalogChannelRecord& c = r.m_AnalogCh[ch];
    c.m_nChType = static_cast<DWORD>(SByte(b, 16 + j));
    c.m_bVariable = static_cast<DWORD>(SByte(b, 24 + j));
    c.m_dVariableUpper = Single(b, 32 + 4 * j);
    c.m_dVariableLower = Single(b, 64 + 4 * j);
    // Channel type 2 forces scaling mode 0 and range 1.0. Every other type reads both from the
    // block.
    c.m_nScalingMode = c.m_nChType == 2 ? 0 : static_cast<DWORD>(SByte(b, 96 + j));
    c.m_dScalingGain = Single(b, 104 + 4 * j);
    c.m_dScalingOffset = Single(b, 136 + 4 * j);
    c.m_dScalingX1 = Single(b, 168 + 4 * j);
    c.m_dScalingX2 = Single(b, 200 + 4 * j);
    c.m_dScalingY1 = Single(b, 232 + 4 * j);
    c.m_dScalingY2 = Single(b, 264 + 4 * j);
    c.m_dResolutionEx = Single(b, 408 + 4 * j);
    c.m_dPulseResolutionEx = Single(b, 440 + 4 * j);
    // The stored 16-bit value is a percentage offset from 100. For example, 50 gives 1.5 and 0
    // gives 1.0.
    c.m_dRangeValue = c.m_nChType == 2 ? 1.0 : (GetBEInt16(b + 472 + 2 * j) + 100) / 100.0;
}

// A count of channels from byte 12 of an "HPV" block, kept within the layout's arrays.
int LayoutCount(const BYTE* b, int arraySize) {
    const std::int32_t c = GetBEInt32(b + 12);
    // A negative count becomes 0, and a count above the layout's array size is cut to that size.
    // For example, 9 with an array of 8 gives 8.
    return std::clamp<std::int32_t>(c, 0, arraySize);
}
} // namespace

void parsercommon::SetXyEntry(CWaveHeadInfo& r, int g, int x, int y) {
    // Units, kinds and graph are reset to 0, and only the two channel numbers are kept.
    XyGraphEntry& e = r.m_XyGraph[g];
    e.m_nXUnit = e.m_nYUnit = 0;
    e.m_nGraph = 0;
    e.m_nXKind = e.m_nYKind = 0;
    e.m_nXChannel = x;
    e.m_nYChannel = y;
}

bool CWaveHeadInfo::AnalyzeBinaryHeaderFormat1() {
    // Without the first "F" block there is nothing to read, so the analysis fails before touching
    // the record.
    if (!m_bFBlock[0]) return false;
    const BYTE* hpf = m_FBlock[0].data();
    int kind = -1;
    // An unknown tag returns false before any field is written, leaving the record unchanged.
    if (!ReadRecordingBlock(*this, hpf, kind)) return false;
    // With a "CONT_ROUND" field in header block 0 of the "HPF5881_1" layout, the second trigger
    // date and fraction replace the first.
    if (kind == 2 && GetFieldString(m_HeaderBlock0.data(), 40) == "CONT_ROUND") {
        m_dtTrigger = m_dtTrigger2;
        m_nTriggerFraction = m_nTriggerFraction2;
        m_bTriggerFraction2 = 1;
    }
    // Logic channels: "HPF5575_1" describes n of them (at most the 8 its arrays hold).
    const DWORD d = std::clamp<DWORD>(GetWaveDivideNum(0), 1, lm::header::kGraphCount);
    auto setLogic = [&](int u, int graphValue, int w1, int w2, int w5, const int* colourFlags,
                        const int* lastWords) {
        LogicChannelRecord& lc = m_LogicCh[u];
        LogicLoadExtra& x = m_LogicExtra[u];
        // INT32_MIN marks "no packed graph value". The "HPF5269_1" and "HPF5881_1" branches then
        // set m_nGraphOfDivide2 themselves after the call.
        if (graphValue != INT32_MIN) {
            const DWORD v = static_cast<DWORD>(graphValue);
            // The packed value splits into a remainder and a quotient by d. For example, v = 7
            // with d = 3 stores 1 and 2.
            lc.m_nGraphOfDivide[d - 1] = v % d;
            lc.m_nGraphOfDivide2[d - 1] = v / d;
        }
        x.m_nWord[1] = w1;
        x.m_nWord[2] = w2;
        x.m_nWord[5] = w5;
        for (int k = 0; k < 4; ++k) {
            x.m_nBitColorFlag[k] = colourFlags[k];
            x.m_nBitLastWord[k] = lastWords[k];
        }
    };
    if (kind == 0) {
        // The logic count comes from byte 252 and is clamped to 0..8.
        const int n = std::clamp<std::int32_t>(GetBEInt32(hpf + 252), 0, 8);
        for (int u = 0; u < n; ++u) {
            int cf[4], lw[4];
            for (int k = 0; k < 4; ++k) {
                cf[k] = SByte(hpf, 256 + 4 * u + k);
                lw[k] = SByte(hpf, 312 + 4 * u + k);
            }
            setLogic(u, SByte(hpf, 288 + u), SByte(hpf, 296 + u), SByte(hpf, 304 + u), SByte(hpf, 344 + u), cf, lw);
        }
    } else if (kind == 1) {
        for (int u = 0; u < 2; ++u) {
            int cf[4], lw[4];
            for (int k = 0; k < 4; ++k) {
                cf[k] = SByte(hpf, 256 + 4 * u + k);
                lw[k] = SByte(hpf, 270 + 4 * u + k);
            }
            setLogic(u, INT32_MIN, SByte(hpf, 266 + u), SByte(hpf, 268 + u), SByte(hpf, 278 + u), cf, lw);
            // The graph value is doubled when byte 135 is nonzero. For example, a stored 3 becomes
            // 6.
            const int v = SByte(hpf, 264 + u) * (hpf[135] ? 2 : 1);
            m_LogicCh[u].m_nGraphOfDivide2[d - 1] = static_cast<DWORD>(v);
        }
    } else {
        int cf[4], lw[4];
        for (int k = 0; k < 4; ++k) {
            // In this layout all four colour flags are read from byte 336.
            cf[k] = SByte(hpf, 336);
            lw[k] = SByte(hpf, 340 + k);
        }
        setLogic(0, INT32_MIN, SByte(hpf, 338), SByte(hpf, 339), 0, cf, lw);
        m_LogicCh[0].m_nGraphOfDivide2[d - 1] = static_cast<DWORD>(SByte(hpf, 337));
    }

    // X-Y graphs
    int first = -1, second = -1;
    // The first two used analog channels become the default X and Y. With no used channel both
    // default to 0, and with only one used channel Y equals X.
    for (int ch = 0; ch < static_cast<int>(m_nAnalogCount); ++ch)
        if (IsChannelUsed(ch)) {
            if (first < 0) first = ch;
            else if (second < 0) { second = ch; break; }
        }
    if (first < 0) first = 0;
    if (second < 0) second = first;
    auto storedOr = [&](int ch, int fallback) {
        // A stored channel number is kept only if it is in range and used; otherwise the default
        // is substituted.
        return (ch >= 0 && ch < lm::header::kAnalogSlots && IsChannelUsed(ch)) ? ch : fallback;
    };
    for (int g = 0; g < lm::header::kXyGraphCount; ++g) {
        XyGraphDisplay& xd = m_XyDisplay[g];
        if (kind == 0) {
            // Graphs 0-7 take their numbers from bytes 464 onward. Later graphs get g%8+1 and are
            // always disabled.
            const int number = g < 8 ? SByte(hpf, 464 + g) : g % 8 + 1;
            xd.m_nNumber = static_cast<DWORD>(number);
            // A number outside 1..16 falls back to the cyclic colour g%8+1, so every graph gets a
            // table colour.
            xd.m_crColor = XyTableColour(number >= 1 && number <= 16 ? number : g % 8 + 1);
            xd.m_bEnabled = number != 0 && g < 8;
            SetXyEntry(*this, g, storedOr(g < 8 ? SByte(hpf, 472 + g) : first, first),
                       storedOr(g < 8 ? SByte(hpf, 480 + g) : second, second));
            xd.m_nLineOption = static_cast<DWORD>(SByte(hpf, 488));
        } else if (kind == 1) {
            // Every graph uses byte 20 as its X channel. Y is the graph index itself for the first
            // four graphs and the default Y beyond them.
            SetXyEntry(*this, g, storedOr(g < 8 ? SByte(hpf, 20) : first, first), storedOr(g < 4 ? g : second, second));
            xd.m_nLineOption = static_cast<DWORD>(SByte(hpf, 21));
        } else {
            // All graphs get the default pair, and only graph 0 is enabled.
            SetXyEntry(*this, g, first, second);
            xd.m_nLineOption = 1;
            xd.m_nNumber = static_cast<DWORD>(g + 1);
            xd.m_crColor = XyTableColour(g + 1);
            xd.m_bEnabled = g == 0;
        }
    }

    // Unit walk over the "HPV" rows
    for (int row = 0; row < 32; ++row) {
        // Each unit row owns 15 "V" slots, of which the first two are read. For example, row 2
        // uses slots 30 and 31.
        const int s0 = row * 15, s1 = row * 15 + 1;
        // The walk ends at the first missing or unrecognised first slot, so later rows are never
        // read.
        if (!m_bVBlock[s0]) break;
        const BYTE* c0 = m_VBlock[s0].data();
        int layout;
        if (TagStartsWith(c0, "HPV5575")) layout = 0;
        else if (TagStartsWith(c0, "HPV5269")) layout = 1;
        else if (TagStartsWith(c0, "HPV5881")) layout = 2;
        else break;
        // Channel capacity of one row per layout: 8, 4 or 2.
        static const int kArray[3] = {8, 4, 2};
        const int c = LayoutCount(c0, kArray[layout]);
        for (int j = 0; j < c; ++j) {
            // Row r covers channels 8r onward. For example, row 1, column 3 is channel 11.
            const int ch = 8 * row + j;
            if (layout == 0) ReadHpv5575Column0(*this, c0, ch, j);
            else if (layout == 1) ReadHpv5269Column0(*this, c0, ch, j);
            else ReadHpv5881Channel(*this, c0, ch, j);
            if (layout == 2) {
                // For "HPV5881" rows both graph assignments are set to the channel number itself.
                m_AnalogCh[ch].m_nGraphOfDivide[1] = m_AnalogCh[ch].m_nGraphOfDivide[3] = static_cast<DWORD>(ch);
            }
            // For the "HPF5269_1" recording block, each graph's number is recomputed from the
            // display word of its Y channel after every channel is read. The first four graphs can
            // be enabled; later ones cycle g%8+1 and stay disabled.
            if (layout == 1 && kind == 1) {
                for (int g = 0; g < lm::header::kXyGraphCount; ++g) {
                    XyGraphDisplay& xd = m_XyDisplay[g];
                    int number = g % 8 + 1;
                    if (g < 4) {
                        const int y = m_XyGraph[g].m_nYChannel;
                        number = (y >= 0 && y < lm::header::kAnalogSlots) ? m_AnalogExtra[y].m_nDisplayWord : 0;
                    }
                    xd.m_nNumber = static_cast<DWORD>(number);
                    xd.m_crColor = XyTableColour(number >= 1 && number <= 16 ? number : g % 8 + 1);
                    xd.m_bEnabled = number != 0 && g < 4;
                    m_XyGraph[g].m_nGraph = 0;
                }
            }
        }
        // The second slot adds the "HPV5575" second column. An "HPV5269" second slot is accepted
        // with nothing read, and anything else or a missing slot ends the walk.
        if (!m_bVBlock[s1]) break;
        const BYTE* c1 = m_VBlock[s1].data();
        if (TagStartsWith(c1, "HPV5575")) {
            const int n1 = LayoutCount(c1, 8);
            for (int j = 0; j < n1; ++j) ReadHpv5575Column1(*this, c1, 8 * row + j, j);
        } else if (!TagStartsWith(c1, "HPV5269")) {
            break;
        }
    }

    // Event marks: the count in the first "HPE" slot, 125 positions per further slot.
    ClearEventMarks();
    m_nEventMarkNextId = 0;
    if (m_bEBlock[0]) {
        // A negative count at offset 16 is treated as 0.
        const int n = std::max<int>(GetBEInt16(m_EBlock[0].data() + 16), 0);
        const DWORD base = static_cast<DWORD>(m_nSampleCount);
        for (int i = 0; i < n; ++i) {
            // Each further slot holds 125 positions. For example, mark 130 is in slot 2 at offset
            // 12 + 4*5 = 32.
            const int slot = i / 125 + 1;
            // The walk stops at slot 200 or at the first missing slot, keeping the marks read so
            // far.
            if (slot >= 200 || !m_bEBlock[slot]) break;
            const std::int32_t pos = GetBEInt32(m_EBlock[slot].data() + 12 + 4 * (i % 125));
            // Positions are offset by the sample count held at this point. A negative position
            // wraps when it is converted to DWORD.
            AddEventMark(static_cast<DWORD>(pos) + base, 0, "");
        }
    }
    m_nUnitBlocks = 1;
    // The time per division and the trigger-date recovery run only after the recording block and
    // unit rows are read.
    m_dTimePerDiv = GetTimePerDiv();
    RecoverTriggerDates(*this);
    // This overrides the vertical division count for family 3 when the 24-division flag is set.
    if (m_nModelFamily == 3 && m_bDivision24) m_Unit.m_nVertDivisions = 24;
    // The display defaults are applied last, once every channel has been filled in.
    SetAnalogDisplayDefaults(*this);
    SetLogicDisplayDefaults(*this);
    return true;
}
