// Time base, sampling and file extent: the seconds between samples, samples and time per
// division, graphs per screen, the sample count and the header size.
#include "header/WaveHeadInfo.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "common/ByteOrder.h"
#include "common/NumberParse.h"
#include "common/RawFields.h"
#include "header/HeaderFields.h"
#include "header/LwbbSections.h"

using namespace lm::header;

namespace {
// Sixteen intervals picked by a stored index. LoggerInterval guards the bound, so nothing reads
// this table directly.
constexpr double kLoggerInterval[16] = {0.1, 0.2, 0.5, 1,   2,   5,    10,   20,
                                        30,  60,  120, 300, 600, 1200, 1800, 3600};

// Entry index = display format + 10 * row. Row = screen + 2 * family group.
constexpr BYTE kDivisionsPerScreen[80] = {
    1, 2, 4, 1, 1, 1, 1, 1, 1, 1, //
    1, 1, 1, 1, 2, 4, 8, 1, 1, 1, //
    1, 2, 4, 8, 16, 1, 1, 1, 1, 1, //
    1, 1, 1, 1, 1, 1, 2, 4, 8, 1, //
    1, 2, 4, 8, 1, 1, 1, 1, 1, 1, //
    1, 1, 1, 1, 1, 4, 4, 1, 1, 1, //
    1, 2, 4, 1, 1, 1, 1, 1, 1, 1, //
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
};

// An index of 16 or more gives 1.0 instead of reading past the table. For example, index 5 gives 5
// and index 16 gives 1.0.
double LoggerInterval(DWORD index) { return index < 16 ? kLoggerInterval[index] : 1.0; }

// These are the codes whose header stores time per division and points per division directly.
// GetSampleIntervalOf and GetStoredTimePerDiv use that pair for them, and treat codes 3 and 5 as
// logger codes.
bool IsBlockFamily(int code) {
    switch (code) {
    case 0: case 1: case 2: case 8: case 9: case 10: case 11: case 13: case 14: case 15:
        return true;
    default:
        return false;
    }
}
} // namespace

// For the block family the index argument is ignored, and the interval comes only from the stored
// time base.
double CWaveHeadInfo::GetSampleIntervalOf(int index) const {
    if (IsBlockFamily(m_nDataFormat)) {
        // A header that stores 0 points per division gives no interval; 0.0 keeps every
        // caller away from an infinite time.
        if (m_nPointsPerDiv == 0)
            return 0.0;
        // For example, 0.01 per division over 100 points gives 0.0001 between samples.
        return m_dTimePerDiv / static_cast<double>(m_nPointsPerDiv);
    }
    // A negative index gives 1.0 before the cast, so it never becomes a huge table index.
    if (m_nDataFormat == 3 || m_nDataFormat == 5)
        return index >= 0 ? LoggerInterval(static_cast<DWORD>(index)) : 1.0;
    return 1.0;
}

// The stored index is cast to int, so the logger codes take their interval from it through
// GetSampleIntervalOf.
double CWaveHeadInfo::GetSampleInterval() const {
    return GetSampleIntervalOf(static_cast<int>(m_nSampleIntervalIndex));
}

// This returns the same value as GetSampleInterval for every format.
double CWaveHeadInfo::GetSampleInterval2() const { return GetSampleInterval(); }

// For the logger codes the time per division is points per division times the interval at the
// first time-base index, not the sample-interval index. For example, 20 points at 0.5 give 10.
double CWaveHeadInfo::GetStoredTimePerDiv() const {
    if (IsBlockFamily(m_nDataFormat))
        return m_dTimePerDiv;
    if (m_nDataFormat == 3 || m_nDataFormat == 5)
        return m_nPointsPerDiv * LoggerInterval(m_nTimeBaseIndex[0]);
    return 1.0;
}

// Codes 3 and 5 fix 20 samples per division. The listed block codes read the stored points. Every
// other code, 8 and 9 included, answers 100.
int CWaveHeadInfo::GetSamplesPerDiv() const {
    switch (m_nDataFormat) {
    case 3: case 5:
        return 20;
    case 0: case 1: case 2: case 10: case 11: case 13: case 14: case 15:
        return static_cast<int>(GetPointsPerDiv());
    default:
        return 100;
    }
}

// Screens 4 and up always show one graph. A combined file divides only screen 0. Codes 9, 14 and
// 15 read a per-screen count clamped to 1..16, so 0 gives 1 and 20 gives 16. All other codes go
// through the table.
DWORD CWaveHeadInfo::GetWaveDivideNum(DWORD screen) const {
    if (screen >= 4)
        return 1;
    if (m_bAppFile)
        return screen == 0 ? m_nAppScreenDivide : 1;
    if (m_nDataFormat == 9 || m_nDataFormat == 14 || m_nDataFormat == 15) {
        DWORD n = m_nScreenDivideNum[screen];
        return n > 16 ? 16 : (n == 0 ? 1 : n);
    }
    // Display formats from 41 on are not looked up in the table.
    if (m_nDisplayFormat > 40)
        return 1;
    // The model family picks the pair of table rows: families 1, 2, 4, 12 and 15 use group 0,
    // family 16 uses group 2, family 17 uses group 3, and all others use group 1.
    int group = 1;
    switch (m_nModelFamily) {
    case 1: case 2: case 4: case 12: case 15: group = 0; break;
    case 16: group = 2; break;
    case 17: group = 3; break;
    default: group = 1; break;
    }
    // Family group 3 on screens 2 and 3, or a display format of 10 and more, can point
    // past the 80 entries: such a recording shows one graph.
    const DWORD index = m_nDisplayFormat + 10 * (screen + 2 * static_cast<DWORD>(group));
    // For example, display format 3 on screen 0 in group 1 gives 3 + 10 * (0 + 2) = 23, and entry
    // 23 is 8.
    return index < 80 ? kDivisionsPerScreen[index] : 1;
}

// Code 13 stores the fraction in millionths. Other codes store it in ten-thousandths and take the
// second field when its flag is set. For example, 2500 gives 0.25.
double CWaveHeadInfo::GetTriggerFraction() const {
    if (m_nDataFormat == 13)
        return m_nTriggerFraction / 1000000.0;
    return (m_bTriggerFraction2 ? m_nTriggerFraction2 : m_nTriggerFraction) / 10000.0;
}

namespace {
// The test needs both the REALTIME text in the first field and a big-endian 64-bit count at byte
// 22 of the first F block. A count of 2^31 or more makes GetDataCount return 0 and IsSizeLoadable
// return false.
bool IsRealtimeTooLong(const CWaveHeadInfo& h) {
    if (TrimString(CStringFromField(h.m_HeaderBlock0.data(), 4)) != "REALTIME")
        return false;
    const std::uint64_t count = GetBEUInt64(h.m_FBlock[0].data() + 22);
    return count >= (std::uint64_t{1} << 31);
}
} // namespace

// Each format reads its sample count from its own place. Unknown codes give 0.
std::int64_t CWaveHeadInfo::GetDataCount() const {
    const BYTE* b0 = m_HeaderBlock0.data();
    switch (m_nDataFormat) {
    case 0: {
        // The three factors are multiplied as unsigned 32-bit values and then divided by 100. For
        // example, 10 * 100 * 100 / 100 = 1000.
        std::uint32_t v = static_cast<std::uint32_t>(FieldAtoi(b0, 5)) *
                          static_cast<std::uint32_t>(GetPointsPerDiv()) *
                          static_cast<std::uint32_t>(FieldAtoi(b0, 15));
        return v / 100u;
    }
    case 1: case 2: case 10: {
        if (m_bAppFile) // the combined file keeps its count in field 8 of its first block
            return static_cast<std::uint32_t>(FieldAtoi(m_AppBlock0.data(), 8));
        // Functions 1 and 2 with CONT_ROUND in field 40 and a first F block present take the count
        // from a big-endian double at byte 384, but only for the listed models.
        if ((m_nFunction == 1 || m_nFunction == 2) &&
            TrimString(CStringFromField(b0, 40)) == "CONT_ROUND" && m_bFBlock[0]) {
            const CString model = GetModelNumber();
            if (model == "5269" || model == "5014" || model == "5575-01" || model == "5422" ||
                model == "5626") {
                const double v = GetBEDouble(m_FBlock[0].data() + 384);
                if (!(v >= 0.0) || v > 4294967295.0)
                    return 0; // NaN, negative or beyond the 32-bit count: no samples
                // Adding 0.5 and taking the floor rounds half up, so 1234.5 gives 1235.
                return static_cast<std::int64_t>(std::floor(v + 0.5));
            }
        }
        // All other cases read field 17 through an unsigned 32-bit cast.
        return static_cast<std::uint32_t>(FieldAtoi(b0, 17));
    }
    case 3: {
        // A stop below the start is no data, not four billion samples.
        const std::int64_t a = FieldAtoi(b0, 17), b = FieldAtoi(b0, 11);
        // For example, a stop of 500 and a start of 200 give 300 samples.
        return a > b ? a - b : 0;
    }
    case 8:
        // Code 8 counts only for function 0. The count is a big-endian int32 at byte 1910 of the
        // 2048-byte header, and anything not above 0 gives 0.
        if (m_nFunction != 0)
            return 0;
        {
            const std::int32_t v = GetBEInt32(m_Header2048 + 1910);
            return v > 0 ? v : 0;
        }
    case 9: {
        // The count is the 4-byte little-endian payload field 47 of the first SXIIWFMN section. A
        // missing section or field gives 0.
        const BYTE* s = FindSectionInFirstBlock("SXIIWFMN", 0, 0);
        if (!s)
            return 0;
        const BYTE* p = LwbbPayloadField(s, LwbbInfoEnd(s), 47, 4);
        return p ? GetLE32(p) : 0;
    }
    case 11:
        return static_cast<std::uint32_t>(FieldAtoi(b0, 17));
    case 13:
        // A too-long REALTIME recording reports no samples rather than the 32-bit field.
        if (IsRealtimeTooLong(*this))
            return 0;
        return static_cast<std::uint32_t>(FieldAtoi(b0, 17));
    case 14: {
        // Field 17 less the origin in field 16 of the W0 block, saturated and floored at 0. For
        // example, 1000 - 200 gives 800.
        const std::int64_t d = SubtractSaturating(FieldAtoi64(b0, 17), FieldAtoi64(m_HeaderBlockW0.data(), 16));
        return d > 0 ? d : 0;
    }
    case 15: {
        // Code 15 takes its origin from field 2 of the W0 block instead of field 16.
        const std::int64_t d = SubtractSaturating(FieldAtoi64(b0, 17), FieldAtoi64(m_HeaderBlockW0.data(), 2));
        return d > 0 ? d : 0;
    }
    default:
        return 0;
    }
}

// Only codes 14 and 15 have a difference. It is the gap between two W0 fields, floored at 0, and
// every other code gives 0.
std::int64_t CWaveHeadInfo::GetDataCountDifference() const {
    std::int64_t d = 0;
    if (m_nDataFormat == 14)
        d = SubtractSaturating(FieldAtoi64(m_HeaderBlockW0.data(), 15), FieldAtoi64(m_HeaderBlockW0.data(), 16));
    else if (m_nDataFormat == 15)
        d = SubtractSaturating(FieldAtoi64(m_HeaderBlockW0.data(), 14), FieldAtoi64(m_HeaderBlockW0.data(), 2));
    return d > 0 ? d : 0;
}

bool CWaveHeadInfo::IsSizeLoadable() const {
    // Only a code-13 REALTIME recording with 2^31 or more samples is refused.
    return m_nDataFormat != 13 || !IsRealtimeTooLong(*this);
}

DWORD CWaveHeadInfo::GetHeaderSize() const {
    switch (m_nDataFormat) {
    case 1: case 2: case 10: case 11: case 13: case 14: case 15: {
        // The header spans whole blocks. A combined file counts them in field 3 of its first
        // block, and other files use field 1. For example, 3 blocks give 3 * kBlockSize.
        const int blocks = m_bAppFile ? FieldAtoi(m_AppBlock0.data(), 3) : FieldAtoi(m_HeaderBlock0.data(), 1);
        if (blocks <= 0 || blocks > 0x7FFFFF)
            return 0; // a count that cannot be a header (negative or beyond 4 GiB)
        return static_cast<DWORD>(blocks) * kBlockSize;
    }
    case 8:
        return kHeader2048Size;
    case 9:
        // The axis data position must lie from 1 to 0xFFFFFFFF to fit the DWORD result; otherwise
        // the size is 0.
        return m_nLwbbAxisDataPos[0] > 0 && m_nLwbbAxisDataPos[0] <= 0xFFFFFFFF
                   ? static_cast<DWORD>(m_nLwbbAxisDataPos[0])
                   : 0;
    default:
        return 0;
    }
}

// Each category is chosen by format code and function number. For codes 1 and 10, the real-memory
// flag gives 4 whatever the function.
int CWaveHeadInfo::GetFileCategory() const {
    const DWORD f = m_nFunction;
    switch (m_nDataFormat) {
    case 1: case 10: return m_bRealMem ? 4 : (f == 0 ? 0 : 1);
    case 2: return (f == 0 || f == 7) ? 2 : 3;
    case 8: return f == 0 ? 5 : 6;
    case 9: return f == 0 ? 7 : 8;
    case 11: return (f == 0 || f == 3) ? 11 : 12;
    case 13: return f == 0 ? 9 : 10;
    case 14: return 9;
    case 15: return (f == 0 || f == 3) ? 9 : 12;
    default: return 0;
    }
}

bool CWaveHeadInfo::HasFlaggedChannel() const {
    // The per-channel words are the axis numbers the code-9 reader records per channel.
    if (m_nDataFormat != 9 || m_nFunction == 1)
        return false;
    // Any odd axis word, in either the analog or the logic array, answers true.
    for (DWORD w : m_nLwbbChAxis)
        if (w & 1)
            return true;
    for (DWORD w : m_nLwbbLogicAxis)
        if (w & 1)
            return true;
    return false;
}

// Code 14 reads field 15 as a number above 0. Code 15 needs field 11 to read exactly "ON".
// GetPostTriggerSample asks this before reading a position.
bool CWaveHeadInfo::IsHeaderSwitchOn() const {
    if (m_nDataFormat == 14)
        return FieldAtoi64(m_HeaderBlockW0.data(), 15) > 0;
    if (m_nDataFormat == 15)
        return CStringFromField(m_HeaderBlockW0.data(), 11) == "ON";
    return false;
}

// This is a fixed precision per format code; codes not listed give 6.
int CWaveHeadInfo::GetTimePrecision() const {
    switch (m_nDataFormat) {
    case 1: case 10: case 3: return 8;
    case 2: case 9: return 9;
    case 8: return 6;
    case 11: case 15: case 14: return 10;
    case 13: return 11;
    default: return 6;
    }
}

// The value precision depends on the format, and for some formats on the channel's block or
// section.
int CWaveHeadInfo::GetValuePrecision(int ch) const {
    switch (m_nDataFormat) {
    case 1: case 10: case 3: case 8:
        return 5;
    case 2: case 11: case 15:
        if (ch >= 256)
            return 6;
        // Channel block field 3 below 13 gives 5, and 13 or more gives 7. Channels 256 and up
        // answer 6 before any block is read.
        return FieldAtoi(ChBlock(ch), 3) < 13 ? 5 : 7;
    case 9: {
        if (FieldAtoi(ChBlock(ch), 3) >= 13)
            return 7;
        if (ch < 0 || ch >= 256)
            return 5;
        // The section is addressed by unit and index of 16. For example, channel 37 gives unit 2,
        // index 5.
        const BYTE* s = FindSectionInFirstBlock("SXACAWMN", ch >> 4, ch & 15);
        if (s && s[10] != 0 && s[11] != 0) {
            const BYTE* p = LwbbPayloadField(s, LwbbInfoEnd(s), 271, 3);
            // Bytes 10 and 11 must be nonzero, and payload field 271 must be anything but a
            // case-insensitive "OFF", for the answer to be 7.
            if (p && !(std::toupper(p[0]) == 'O' && std::toupper(p[1]) == 'F' && std::toupper(p[2]) == 'F'))
                return 7;
        }
        return 5;
    }
    case 13:
        return 8;
    case 14:
        // Code 14 gives 6 to calculation channels, 9 to calculation results and 7 to all others.
        if (IsCalcChannel(ch))
            return 6;
        return IsCalcResultChannel(ch) > 0 ? 9 : 7;
    default:
        return 5;
    }
}

// The argument is ignored: code 14 gives 6 and every other code gives 5.
int CWaveHeadInfo::GetPrecisionOfFormat(int) const { return m_nDataFormat == 14 ? 6 : 5; }
