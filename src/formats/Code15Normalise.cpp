// Normalisation of a code-15 header (the QJ4929 series), the sibling of the code-14
// step: data slots with byte positions, power inputs, judge-area event marks.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/ByteOrder.h"
#include "common/NumberParse.h"
#include "common/RawFields.h"
#include "formats/ParserCommon.h"
#include "formats/QjCommon.h"
#include "header/HeaderFields.h"
#include "header/WaveHeadInfo.h"

using namespace parsercommon;
using namespace qjcommon;

namespace {
// Indexed by the 4-bit judge code; JudgeMarkText gives an empty text for codes past 6.
const char* const kJudgeText[7] = {"OUT", "IN", "OUT IN", "IN OUT", "OUT IN OUT", "IN OUT IN", "---"};

// Default colours of the 16 X-Y graphs, indexed by graph number.
const DWORD kXyColours15[16] = {
    RgbOf(255, 255, 0),   RgbOf(255, 0, 0),     RgbOf(0, 255, 255),   RgbOf(0, 255, 0),
    RgbOf(255, 0, 255),   RgbOf(255, 145, 0),   RgbOf(145, 218, 0),   RgbOf(0, 145, 145),
    RgbOf(255, 255, 255), RgbOf(145, 145, 145), RgbOf(72, 109, 255),  RgbOf(145, 255, 182),
    RgbOf(255, 218, 145), RgbOf(255, 145, 182), RgbOf(182, 145, 255), RgbOf(145, 0, 145)};

WaveDateTime DateText(const CString& t, DWORD& fraction) {
    // The fraction digits at 21 are multiplied by 10. For example, "045" gives 450. Year, month
    // and day are at 0, 3 and 6; hour, minute and second at 12, 15 and 18.
    fraction = static_cast<DWORD>(10 * Digits3(t, 21));
    return MakeDate(2000 + Digits2(t, 0), Digits2(t, 3), Digits2(t, 6), Digits2(t, 12), Digits2(t, 15),
                    Digits2(t, 18));
}
} // namespace

// Unit and channel are shown counting from 1. For example, unit 0, channel 2, judge 1 gives "1-3
// IN".
static CString JudgeMarkText(int unit, int channel, int judge) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d-%d %s", unit + 1, channel + 1,
                  judge >= 0 && judge < 7 ? kJudgeText[judge] : "");
    return buf;
}

// Every path ends in return true.
bool CWaveHeadInfo::AnalyzeTextHeaderFormat15() {
    const BYTE* w0 = m_HeaderBlockW0.data();
    // 1. Counts
    CountUsedAnalogAndLogic(*this);
    m_nUsedCalcCount = m_nUsedPulseCount = 0;
    // Here the header value is W0 field 4, not field 8 as in code 14.
    m_nHeaderValue8 = m_nHeaderValue8b = FieldAtoi(w0, 4);

    // 2. Unit block; 3. sample layout over the 160 data slots (positions in bytes)
    ResetUnitAndLayout(*this);
    std::vector<int> inputs, calcs;
    int logicSlot = 0;
    for (int s = 0; s < 160; ++s) {
        int kind = 0, unit = 0, ch = 0, pos = 0;
        if (!GetDataSlotInfo(s, kind, unit, ch, pos)) continue;
        // With function 0 both positions are equal. Otherwise, kinds 1 and 3 add 2 bytes and the
        // rest add 4. For example, kind 2 at byte 100 gives 104.
        const std::int64_t second =
            m_nFunction == 0 ? pos : pos + ((kind == 1 || kind == 3) ? 2 : 4);
        int c = -1, stream = 0;
        switch (kind) {
        // Units hold 8 channels here. For example, unit 1, channel 2 is channel 10.
        case 1: c = ch + 8 * unit; stream = 1; break;
        case 2: c = ch + 8 * unit; stream = 3; break;
        case 3:
            for (int j = 0; j < 4; ++j) {
                // For example, unit 2 covers logic 8 to 11.
                const int l = 4 * unit + j;
                if (l < 0 || l >= lm::header::kLogicSlots) continue;
                SetLogicPos(*this, l, pos, second);
                m_LogicExtra[l].m_nStreamGroup = logicSlot;
            }
            ++logicSlot;
            // Skips the analog handling below.
            continue;
        // Kind 4 names channel 272 + ch and kind 5 names channel 256 + ch, both with stream kind
        // 4; they join the calcs group.
        case 4: c = 272 + ch; stream = 4; break;
        case 5: c = 256 + ch; stream = 4; break;
        default: continue;
        }
        // Data slots that name no channel of the record are ignored.
        if (c < 0 || c >= lm::header::kAnalogSlots) continue;
        SetAnalogPos(*this, c, pos, second);
        m_AnalogExtra[c].m_nStreamKind = stream;
        m_nLwbbChAxis[c] = 0;
        (kind <= 2 ? inputs : calcs).push_back(c);
    }
    m_nStreamOrderCount = 0;
    for (const auto* grp : {&inputs, &calcs})
        for (int c : *grp)
            if (m_nStreamOrderCount < lm::header::kAnalogSlots) m_nStreamOrder[m_nStreamOrderCount++] = c;
    m_nUnitBlocks = 1;

    // 4. Time base
    m_dTimePerDiv = GetTimePerDiv();
    m_nSampleCount = GetDataCount();
    m_bExternalSampling = IsExternalSampling() ? 1 : 0;
    m_strTitleComment = GetTitleComment();
    // Field 2 is both the trigger origin and the event-mark origin in step 12.
    const std::int64_t origin = FieldAtoi64(w0, 2);
    m_nTriggerSample = SubtractSaturating(FieldAtoi64(w0, 14), origin);
    m_nHeaderNumber = 0;

    // 5. Display format; 6. dates
    ApplyDisplayFormat(*this, TrimString(CStringFromField(m_HeaderBlockS.data(), 4)), true);
    // The second date comes from W0 field 12.
    m_dtTrigger = DateText(CStringFromField(w0, 9), m_nTriggerFraction);
    m_dtTrigger2 = DateText(CStringFromField(w0, 12), m_nTriggerFraction2);

    // 7. Analog channels
    for (int c = 0; c < lm::header::kAnalogSlots; ++c) {
        AnalogChannelRecord& a = m_AnalogCh[c];
        const bool used = IsChannelUsed(c);
        a.m_strComment = GetAnalogCommentFromSection(c);
        DWORD type = 1;
        if (!used) type = 0;
        else if (c >= 256 && c < 272) type = 3;
        else if (IsCalcChannel(c)) type = 2;
        else if (IsCalcResultChannel(c)) type = 6;
        a.m_nChType = type;
        // Only the ranges 60Hz and 400Hz set table entry 2, to 1 and 2; other ranges leave it as
        // it was.
        if (GetUnitType(c) == 29) {
            a.m_nInputType = 7;
            a.m_nInputSel = GetInputModeName(c) == "POWER" ? 2 : 0;
            const CString range = GetRangeName(c, false);
            if (range == "60Hz") a.m_nInputTable[2] = 1;
            else if (range == "400Hz") a.m_nInputTable[2] = 2;
        } else {
            a.m_nInputType = 0;
            a.m_nInputSel = 0;
        }
        ReadAnalogSettings(*this, c, used);
        // This family divides the screen up to 16 ways.
        const int n = GetChannelNumberField(c);
        // For example, n = 13 gives 5 at index 7 and 13 at index 15.
        for (int k : {7, 15}) a.m_nGraphOfDivide[k] = static_cast<DWORD>(n & k);
        if (type == 2 || type == 3) {
            a.m_nScalingMode = a.m_nScalingKind = 0;
            a.m_dScalingX1 = 0.0;
            a.m_dScalingX2 = 1.0;
            a.m_dScalingY1 = 0.0;
            a.m_dScalingY2 = 1.0;
        } else {
            a.m_nScalingMode = IsScalingOnFromHeader(c) ? 1 : 0;
            a.m_nScalingKind = 0;
            a.m_dScalingX1 = 0.0;
            a.m_dScalingX2 = 1.0;
            a.m_dScalingY1 = 0.0;
            // The points map 0 to 0 and 1 to the current scaling gain.
            a.m_dScalingY2 = a.m_dScalingGain;
        }
        a.m_dResolutionEx = CalcChannelResolutionEx(c);
        a.m_dPulseResolutionEx = CalcChannelOffsetEx(c);
        a.m_strComment2 = GetChannelRangeLabel(c);
        a.m_nLwbbBaseCode = 0;
        // Code 14 uses mask -1 for non-GPS channels; here every channel gets 0.
        a.m_nGpsMask = 0;
        a.m_nGpsShift = 0;
        if (!used) continue;
        a.m_strName = GetChannelName(0, c, 0);
        a.m_strName2 = GetChannelName(0, c, 1);
        a.m_crColor = GetChannelColor(c);
        if (a.m_nScalingMode != 0) {
            // With scaling on, the bounds pass through gain and offset before
            // ReadAnalogVariableGain. For example, upper 10, gain 2, offset 1 gives 21.
            a.m_dVariableUpper = a.m_dVariableUpper * a.m_dScalingGain + a.m_dScalingOffset;
            a.m_dVariableLower = a.m_dVariableLower * a.m_dScalingGain + a.m_dScalingOffset;
        }
        ReadAnalogVariableGain(*this, c);
        a.m_nZoomIndex = 1;
        a.m_dZoom = a.m_bVariable ? a.m_dVarGain : 1.0;
        a.m_dDisplayOffset = a.m_bVariable ? a.m_dVarOffset : GetZeroPosition(c);
        ReadAnalogResolution(*this, c);
    }

    // 10. Logic channels
    const CString width = TrimString(CStringFromField(m_HeaderBlockS.data(), 28));
    // STANDARD gives 1, WIDE gives 2 and anything else gives 0, unlike code 14, where STANDARD
    // gives 0.
    m_nLogicWidth = width == "STANDARD" ? 1 : width == "WIDE" ? 2 : 0;
    const DWORD d = std::clamp<DWORD>(GetWaveDivideNum(0), 1, 16);
    for (int l = 0; l < lm::header::kLogicSlots; ++l) {
        LogicChannelRecord& lc = m_LogicCh[l];
        const bool used = IsLogicChannelUsed(l, true);
        lc.m_bStored = used;
        // Field 5 is reduced to 0..99 even when negative. For example, -3 gives 97 and 250 gives
        // 50.
        const int pos = (FieldAtoi(m_LogicBlock[l].data(), 5) % 100 + 100) % 100;
        for (int j = 0; j < 16; ++j) {
            lc.m_nGraphOfDivide2[j] = static_cast<DWORD>(pos);
            // Channels 0 to 3 belong to the first group; the graph stays within 0..j.
            const int group = l < 4 ? 0 : (l - 4) / 4;
            // For example, logic 9 is in group 1 and gets graph 0 for j = 0 and 1 for j = 3.
            lc.m_nGraphOfDivide[j] = static_cast<DWORD>(group % (j + 1));
        }
        lc.m_nGraphOfDivide2[d - 1] = static_cast<DWORD>(pos);
        lc.m_strText = GetLogicChannelName(0, l, 0);
        ReadLogicBits(*this, l, used);
    }

    // 11. X-Y graphs
    int first = 0, second = 0;
    FirstUsedChannels(*this, first, second);
    for (int g = 0; g < lm::header::kXyGraphCount; ++g) {
        XyGraphEntry& e = m_XyGraph[g];
        XyGraphDisplay& xd = m_XyDisplay[g];
        e.m_nIndex = static_cast<DWORD>(g);
        xd.m_crColor = kXyColours15[g];
        xd.m_bEnabled = g < 8;
        e.m_nXKind = e.m_nYKind = 0;
        e.m_nXChannel = first;
        e.m_nYChannel = second;
        e.m_nXUnit = e.m_nYUnit = 0;
        xd.m_nLineStyle[0] = xd.m_nLineStyle[1] = 0;
        xd.m_nWord1 = 0;
        xd.m_nWord2 = 1;
    }

    // 12. Event marks: 50 per mark block, 200 blocks at most.
    ClearEventMarks();
    m_nEventMarkNextId = 0;
    // The mark count is W0 field 17, capped at 10000 by the loop.
    const int n = FieldAtoi(w0, 17);
    const bool judge = GetModelName(false) == "QJ5184T";
    for (int i = 0; i < n && i < 200 * 50; ++i) {
        // Mark i is entry i % 50 of block i / 50. For example, i = 123 is entry 23 of block 2, at
        // byte 208. An absent block still uses up its indices.
        const int b = i / 50;
        if (!m_bEBlock[b]) continue;
        // Little-endian here, where code 14 reads big-endian.
        const std::int64_t value = static_cast<std::int64_t>(GetLE64(m_EBlock[b].data() + 24 + 8 * (i % 50)));
        const std::uint64_t dpos = static_cast<std::uint64_t>(WrappingDifference(value, origin));
        CString text;
        if (judge) {
            // Only for the judge model. The high 32 bits of the difference hold the judge code in
            // bits 8 to 11, the unit in bits 16 to 23 and the channel in bits 24 to 30.
            const auto h = static_cast<std::uint32_t>(dpos >> 32);
            text = JudgeMarkText(static_cast<int>((h >> 16) & 255), static_cast<int>((h >> 24) & 127),
                                 static_cast<int>((h >> 8) & 15));
        }
        // The cast keeps the low 32 bits of the difference as the position.
        AddEventMark(static_cast<DWORD>(dpos), 0, text);
    }
    return true;
}
