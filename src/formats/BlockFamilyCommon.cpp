/*
 * Fills derived fields of a CWaveHeadInfo record from what its header accessors report, for the
 * parsers of several block-header families. Every count read from the record is clamped to the
 * slot tables before it drives a loop, so the channel loops stay inside m_AnalogCh, m_LogicCh and
 * the per-channel arrays. DeriveChannels runs the shared display defaults and then lays the
 * family's own graph numbers, counts per division and base codes over them. The date helpers go
 * through a day count, so a shift by seconds carries over into days, months and years.
 */
#include "formats/BlockFamilyCommon.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/ByteOrder.h"
#include "common/NumberFormat.h"
#include "formats/ParserCommon.h"
#include "header/HeaderFields.h"
#include "header/WaveHeadInfo.h"

using lm::header::kAnalogSlots;
using lm::header::kLogicSlots;

namespace blockfamily {

void CountUsedChannelsOf(CWaveHeadInfo& r) {
    // Clamping keeps a header count outside 0..kAnalogSlots from indexing past the channel tables;
    // the logic count below is clamped the same way.
    const int analog = std::clamp(r.GetAnalogChannelCount(0), 0, kAnalogSlots);
    const int logic = std::clamp(r.GetLogicChannelCount(), 0, kLogicSlots);
    DWORD a = 0, l = 0;
    for (int ch = 0; ch < analog; ++ch) a += r.IsChannelUsed(ch) ? 1 : 0;
    for (int k = 0; k < logic; ++k) l += r.IsLogicChannelUsed(k, true) ? 1 : 0;
    // The analog used count goes into both copies, while the calc and pulse counts are set to zero
    // rather than counted.
    r.m_nUsedAnalogCount = r.m_nUsedAnalogCount2 = a;
    r.m_nUsedCalcCount = r.m_nUsedPulseCount = 0;
    r.m_nUsedLogicCount = l;
    r.m_nHeaderValue8 = r.m_nHeaderValue8b = 0;
}

namespace {
// Code 2: the logic width that the "HBL" listing gives channel k (1 when none does).
DWORD HblLogicWidth(const CWaveHeadInfo& r, int k) {
    // The "HBL" entry of logic channel k (numbered from 1 in the entry); field 3 is its width.
    const BYTE* e = r.FindCode2LogicEntry(k);
    // A missing entry, or a width field that reads zero or negative, falls back to 1, so a logic
    // channel never gets width 0.
    const int w = e ? AtoiAt(e, 36, 48) : 0;
    return w > 0 ? static_cast<DWORD>(w) : 1u;
}
} // namespace

void SetCode28Positions(CWaveHeadInfo& r, std::int64_t headerSize) {
    // Every slot is cleared first, so slots at or above the clamped counts end with 0 rather than
    // values left from an earlier parse.
    for (auto& p : r.m_nDataPos28) p = 0;
    for (auto& p : r.m_nDataPosLogic28) p = 0;
    std::fill(std::begin(r.m_nChDataGroup), std::end(r.m_nChDataGroup), 0u);
    std::fill(std::begin(r.m_nChDataWidth), std::end(r.m_nChDataWidth), 0u);
    std::fill(std::begin(r.m_nLogicDataGroup), std::end(r.m_nLogicDataGroup), 0u);
    std::fill(std::begin(r.m_nLogicDataWidth), std::end(r.m_nLogicDataWidth), 0u);
    const int analog = std::clamp(r.GetAnalogChannelCount(0), 0, kAnalogSlots);
    for (int ch = 0; ch < analog; ++ch) {
        const std::int64_t at = r.ChannelToDataIndex(ch);
        // An index of 0 stays 0. Otherwise the header size is subtracted and the rest halved, e.g.
        // index 1024 with headerSize 512 gives 256.
        r.m_nDataPos28[ch] = at == 0 ? 0 : (at - headerSize) / 2;
        r.m_nChDataGroup[ch] = r.GetChannelDataCount(ch);
        r.m_nChDataWidth[ch] = static_cast<DWORD>(r.GetChannelDataWidth(ch));
    }
    const int logic = std::clamp(r.GetLogicChannelCount(), 0, kLogicSlots);
    for (int k = 0; k < logic; ++k) {
        const std::int64_t at = r.LogicToDataIndex(k);
        r.m_nDataPosLogic28[k] = at == 0 ? 0 : (at - headerSize) / 2;
        r.m_nLogicDataGroup[k] = r.GetLogicDataCount(k);
        // Only code 2 looks its width up in the "HBL" entry; every other format stores width 1 for
        // each logic channel.
        r.m_nLogicDataWidth[k] = r.m_nDataFormat == 2 ? HblLogicWidth(r, k) : 1u;
    }
}

void SetUnitBlock(CWaveHeadInfo& r, const BYTE options[6], DWORD width) {
    // The defaults go in first, so the six option bytes and the width written next overwrite them.
    parsercommon::SetUnitBlockDefaults(r, 8388608);
    for (int i = 0; i < 6; ++i) r.m_Unit.m_bUnitOptions[i] = options[i];
    r.m_Unit.m_nVertDivisions = r.m_Unit.m_nVertDivisions2 = width;
}

void FillTexts(CWaveHeadInfo& r, bool allBelowCount) {
    r.m_bExternalSampling = r.IsExternalSampling() ? 1 : 0;
    r.m_strTitleComment = r.GetTitleComment();
    // The counts are clamped, but the loops still run over all slots, so channels outside the
    // taken set get empty strings and lose any earlier text.
    const int analog = std::clamp<int>(static_cast<int>(r.m_nAnalogCount), 0, kAnalogSlots);
    const int logic = std::clamp<int>(static_cast<int>(r.m_nLogicCount), 0, kLogicSlots);
    for (int ch = 0; ch < kAnalogSlots; ++ch) {
        AnalogChannelRecord& c = r.m_AnalogCh[ch];
        // With allBelowCount the index against the count decides; otherwise the block-present flag
        // does. A channel whose block was stored is then taken even when it lies past the count.
        const bool take = allBelowCount ? ch < analog : r.m_bChStored[ch] != 0;
        c.m_strComment = take ? r.GetAnalogCommentFromSection(ch) : CString();
        c.m_strScalingUnit = take ? r.GetScalingUnitFromHeader(ch) : CString();
    }
    for (int k = 0; k < kLogicSlots; ++k) {
        const bool take = allBelowCount ? k < logic : r.m_bLogicBlock[k] != 0;
        for (int b = 0; b < 4; ++b)
            r.m_LogicCh[k].m_Bits[b].m_strBitComment = take ? r.GetLogicCommentFromSection(4 * k + b) : CString();
    }
}

void FirstStoredPair(const CWaveHeadInfo& r, int& first, int& second) {
    first = second = -1;
    // The loop stops as soon as a second used channel is found. Used channels 2 and 5 give first 2
    // and second 5; only 3 used gives 3 and 3; none gives 0 and 0.
    for (int ch = 0; ch < kAnalogSlots && second < 0; ++ch) {
        if (!r.IsChannelUsed(ch)) continue;
        if (first < 0) first = ch;
        else second = ch;
    }
    if (first < 0) first = 0;
    if (second < 0) second = first;
}

int StoredOr(const CWaveHeadInfo& r, int ch, int fallback) { return r.IsChannelUsed(ch) ? ch : fallback; }

DWORD Code28XyColour(int number) {
    static constexpr int kRgb[8][3] = {{0, 255, 0},   {255, 255, 0}, {255, 0, 0},   {0, 255, 255},
                                       {255, 0, 255}, {0, 0, 255},   {255, 136, 0}, {0, 255, 136}};
    // The double modulo maps any int, including zero and negatives, onto 0..7: number 9 gives
    // index 0, as 1 does, and number 0 gives index 7.
    const int i = ((number - 1) % 8 + 8) % 8;
    return parsercommon::RgbOf(kRgb[i][0], kRgb[i][1], kRgb[i][2]);
}

// The single is read big-endian and RoundToDigits is given digits - 1, so callers pass the digit
// count itself.
double RoundedSingle(const BYTE* p, int digits) { return RoundToDigits(GetBEFloat(p), digits - 1); }

void ReadScalingSingles(AnalogChannelRecord& c, const BYTE* first) {
    double* v[6] = {&c.m_dScalingGain, &c.m_dScalingOffset, &c.m_dScalingX1,
                    &c.m_dScalingX2,   &c.m_dScalingY1,     &c.m_dScalingY2};
    // The six singles sit at first, first+32 and so on up to first+160, in the order of the v
    // table.
    for (int k = 0; k < 6; ++k) *v[k] = RoundedSingle(first + 32 * k, 7);
}

// The count is a big-endian 32-bit word at byte 12; a negative value gives 0 and anything above 8
// gives 8.
int UnitRowChannels(const BYTE* row) { return std::clamp(static_cast<int>(GetBEInt32(row + 12)), 0, 8); }

void ReadRowResolutions(CWaveHeadInfo& r, int unitRow, const BYTE* row) {
    for (int j = 0; j < UnitRowChannels(row); ++j) {
        // Row unitRow covers analog slots 8*unitRow to 8*unitRow+7, so the caller's unitRow must
        // keep those inside m_AnalogCh; it is not checked here.
        AnalogChannelRecord& c = r.m_AnalogCh[8 * unitRow + j];
        // Resolutions are 4-byte singles from byte 80 and pulse resolutions from byte 112, so
        // channel 3 of the row reads bytes 92 and 124.
        c.m_dResolutionEx = RoundedSingle(row + 80 + 4 * j, 7);
        c.m_dPulseResolutionEx = RoundedSingle(row + 112 + 4 * j, 7);
    }
}

// The byte is reinterpreted as signed, so 0xFF gives -1 and 0x7F gives 127.
int SByte(const BYTE* b, int pos) { return static_cast<std::int8_t>(b[pos]); }

namespace {
// Days since 1970-01-01 of a civil date, and back.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, so the leap day is the last day of the year and January and
    // February belong to the year before.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 this gives y 1969, era 4, yoe 369, doy 306 and doe 135080, and
    // 4*146097+135080-719468 is 0.
    return era * 146097 + doe - 719468;
}
void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    // This is the inverse of DaysFromCivil: day 0 gives back year 1970, month 1, day 1.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}
} // namespace

void AddSeconds(WaveDateTime& d, std::int64_t seconds) {
    if (!d.valid) return;
    constexpr std::int64_t kLimit = 400LL * 366 * 86400;  // beyond this the date is meaningless
    if (seconds > kLimit || seconds < -kLimit) return;
    std::int64_t t = DaysFromCivil(d.year, d.month, d.day) * 86400 + d.hour * 3600 + d.minute * 60 + d.second + seconds;
    // This is floor division, so a negative total lands on the day before: t = -1 gives days -1
    // and rest 86399, which is 23:59:59.
    std::int64_t days = t >= 0 ? t / 86400 : -((-t + 86399) / 86400);
    std::int64_t rest = t - days * 86400;
    CivilFromDays(days, d.year, d.month, d.day);
    d.hour = static_cast<int>(rest / 3600);
    d.minute = static_cast<int>(rest / 60 % 60);
    d.second = static_cast<int>(rest % 60);
    // Validity is recomputed from the moved fields.
    d.valid = parsercommon::IsValidDateTime(d);
}

// The year and p[0] to p[4] go to MakeDate in that order.
WaveDateTime DateWithYear(int year, const BYTE* p) { return parsercommon::MakeDate(year, p[0], p[1], p[2], p[3], p[4]); }

void DeriveChannels(CWaveHeadInfo& r, LogicGraph logicGraph) {
    r.m_nUnitBlocks = 1;
    r.m_dTimePerDiv = r.GetTimePerDiv();
    const DWORD graphs = r.GetWaveDivideNum(0);
    // The shared defaults take a channel's graph for the current graph count from its
    // channel block; only code 13 keeps that, the others keep what their settings gave.
    const bool keepGraph = r.m_nDataFormat != 13 && graphs > 1 && graphs <= 16;
    // The graph numbers are saved before SetAnalogDisplayDefaults rewrites them and put back
    // afterwards; with 2..16 graphs the index graphs-1 is 1..15.
    std::vector<DWORD> graphOf;
    if (keepGraph)
        for (const AnalogChannelRecord& c : r.m_AnalogCh) graphOf.push_back(c.m_nGraphOfDivide[graphs - 1]);
    parsercommon::SetAnalogDisplayDefaults(r);
    for (int ch = 0; ch < kAnalogSlots; ++ch) {
        AnalogChannelRecord& c = r.m_AnalogCh[ch];
        if (keepGraph) c.m_nGraphOfDivide[graphs - 1] = graphOf[static_cast<std::size_t>(ch)];
        // Every channel counts as the header model says (code 8 has no channel blocks at
        // all), but a code-2 channel without its block, which counts 1600 from 0.
        if (r.m_nDataFormat == 2 && !r.m_bChStored[ch]) {
            c.m_dCountsPerDiv = 1600.0;
            c.m_nBaseCode = 0;
        } else {
            c.m_dCountsPerDiv = r.GetCountsPerDiv(ch);
            c.m_nBaseCode = static_cast<DWORD>(r.GetChannelBaseCode(ch));
        }
    }
    parsercommon::SetLogicDisplayDefaults(r);
    for (int k = 0; k < kLogicSlots; ++k) {
        LogicChannelRecord& lc = r.m_LogicCh[k];
        int g = k;
        if (logicGraph != LogicGraph::OwnIndex) {
            // Field 5 of the logic block gives the graph, and FieldMinusOne subtracts one with
            // saturation. Any negative result is stored as 0 below.
            g = FieldAtoi(r.m_LogicBlock[k].data(), 5);
            if (logicGraph == LogicGraph::FieldMinusOne) g = SaturateInt(std::int64_t{g} - 1);
        }
        // A graph count outside 1..16 has no m_nGraphOfDivide entry, so no logic graph is written
        // for it.
        if (graphs >= 1 && graphs <= 16) lc.m_nGraphOfDivide[graphs - 1] = static_cast<DWORD>(g < 0 ? 0 : g);
        r.m_LogicExtra[k].m_nWord[1] = 0;
    }
}

} // namespace blockfamily
