// Normalisation of a code-14 header (the QJ5915 series): the kept blocks become the
// record's counts, sample layout, time base, display format, channel records, X-Y graphs
// and event marks. This is the family's whole parse; it never fails.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/ByteOrder.h"
#include "common/NumberParse.h"
#include "common/RawFields.h"
#include "formats/FileRecognition.h"
#include "formats/ParserCommon.h"
#include "formats/QjCommon.h"
#include "header/HeaderFields.h"
#include "header/WaveHeadInfo.h"

using namespace parsercommon;
using namespace qjcommon;

namespace {
// Zoom code of an "HOV" block to the zoom index; codes past the table give index 1.
DWORD ZoomIndexOfCode(int code) {
    // Codes 0 to 7 run backwards to indices 7 to 0, and codes 8 and 9 swap to indices 9 and 8.
    // Codes 10, 11, negative codes and codes past the table give index 1, as does kNoZoomCode (6).
    static const DWORD t[12] = {7, 6, 5, 4, 3, 2, 1, 0, 9, 8, 1, 1};
    return code >= 0 && code < 12 ? t[code] : 1;
}

// "HOV" slots (row * 15 + column) of a channel's settings. The placement files an 'A'
// block of unit u and channel i at row i, column u, so analog channel c (unit c / 15,
// channel c % 15) is at row c % 15, column c / 15; units past column 14 have no slot. The
// 'W' block of calculation pair w is at row w, column 10; the 'G' block of GPS item g at
// row g, column 13; the 'P' block of pulse channel p (unit p / 15, channel p % 15) at row
// p % 15, column p / 15 + 4.
int HovAnalogSlot(int c) { return c >= 0 && c < 15 * 15 ? (c % 15) * 15 + c / 15 : -1; }
// Only channels 256 to 287 get a slot. For example, channel 258 is at row 2, column 10, which is
// slot 2 * 15 + 10 = 40.
int HovWaveSlot(int c) { return c >= 256 && c < 288 ? (c - 256) * 15 + 10 : -1; }
// Only channels 240 to 255 get a slot. For example, channel 246 is at row 6, column 13, which is
// slot 6 * 15 + 13 = 103.
int HovGpsSlot(int c) { return c >= 240 && c < 256 ? (c - 240) * 15 + 13 : -1; }
// Pulse 0 gets slot 4 and pulse 1 gets slot 19.
int HovPulseSlot(int p) { return p >= 0 && p < lm::header::kPulseSlots ? (p % 15) * 15 + p / 15 + 4 : -1; }

// The zoom code a channel without its "HOV" block gets: zoom 1.
constexpr int kNoZoomCode = 6;

// Channels outside the analog slots are ignored. Both stored positions get the same byte position,
// the axis is reset to 0 and the stream kind is recorded.
void StreamEntry(CWaveHeadInfo& r, int c, std::int64_t pos, int streamKind) {
    if (c < 0 || c >= lm::header::kAnalogSlots) return;
    SetAnalogPos(r, c, pos, pos);
    r.m_nLwbbChAxis[c] = 0;
    r.m_AnalogExtra[c].m_nStreamKind = streamKind;
}
} // namespace

// Every path ends in return true. The used-pulse string read in step 1 is read again in steps 9
// and 11.
bool CWaveHeadInfo::AnalyzeTextHeaderFormat14() {
    // W0 fields used below: 8 (header value), 12 (trigger time), 15 and 16 (trigger sample and
    // event-mark origin), and 24 (header number).
    const BYTE* w0 = m_HeaderBlockW0.data();
    // 1. Counts
    CountUsedAnalogAndLogic(*this);
    m_nUsedCalcCount = 0;
    // Only the first two characters of the used-pulse string count, and '1' marks a used channel.
    // For example, "10" gives one used pulse.
    const CString pulses = GetUsedPulseString();
    m_nUsedPulseCount = 0;
    for (int i = 0; i < 2 && i < pulses.GetLength(); ++i)
        if (pulses[i] == '1') ++m_nUsedPulseCount;
    m_nHeaderValue8 = m_nHeaderValue8b = FieldAtoi(w0, 8);

    // 2. Unit block; 3. sample layout from the data slots
    ResetUnitAndLayout(*this);
    // A pulse channel that no data slot names is not stored, even when the used string
    // marks it: position 0 would read the first analog word as its counts.
    for (int p = 0; p < lm::header::kPulseSlots; ++p)
        m_nDataPos[kDataPosPulseBase + p][0] = m_nDataPos[kDataPosPulseBase + p][1] = -1;
    // Channels are collected per slot kind, so the stream order lists kinds 1 and 2 first, then
    // kinds 6, 7 and 8, each in slot order.
    std::vector<int> group1, group6, group7, group8;
    // Counts the logic data slots (kinds 3 and 4). Each one becomes the stream group of up to four
    // logic channels.
    int logicSlot = 0;
    // A slot for which GetDataSlot reports nothing is skipped.
    for (int s = 0; s < 120; ++s) {
        int kind = 0, unit = 0, ch = 0, word = 0;
        if (!GetDataSlot(s, kind, unit, ch, word)) continue;
        // The slot gives a word index, and 2 * word is the byte position. For example, word 5 is
        // byte 10. The 64-bit type keeps the product from overflowing.
        const std::int64_t pos = 2 * static_cast<std::int64_t>(word);
        switch (kind) {
        case 1:
        case 2: {
            // For example, unit 2, channel 3 is analog channel 33. Kind 1 gets stream kind 1 and
            // kind 2 gets stream kind 3.
            const int c = ch + 15 * unit;
            StreamEntry(*this, c, pos, kind == 1 ? 1 : 3);
            // The same range check as StreamEntry keeps out-of-range channels out of the stream
            // order.
            if (c >= 0 && c < lm::header::kAnalogSlots) group1.push_back(c);
            break;
        }
        case 3:
        case 4:
            for (int j = 0; j < 4; ++j) {
                // Kind 3 covers logic channels unit to unit + 3. Kind 4 covers 4 * unit + 4 to 4 *
                // unit + 7; for example, unit 1 gives logic 8 to 11.
                const int l = kind == 3 ? unit + j : 4 * unit + j + 4;
                if (l < 0 || l >= lm::header::kLogicSlots) continue;
                SetLogicPos(*this, l, pos, pos);
                m_LogicExtra[l].m_nStreamGroup = logicSlot;
            }
            // The counter advances even when all four logic channels fell outside the slots.
            ++logicSlot;
            break;
        case 5:
            // Here ch is the pulse index. A repeated slot for the same pulse appends it to the
            // order again, up to kPulseSlots entries.
            if (ch >= 0 && ch < lm::header::kPulseSlots) {
                m_nDataPos[kDataPosPulseBase + ch][0] = m_nDataPos[kDataPosPulseBase + ch][1] = pos;
                if (m_nPulseStreamOrderCount < lm::header::kPulseSlots)
                    m_nPulseStreamOrder[m_nPulseStreamOrderCount++] = ch;
            }
            break;
        case 6:
            // Kind 6 names channel 264 + ch, with stream kind 4.
            StreamEntry(*this, 264 + ch, pos, 4);
            if (264 + ch < lm::header::kAnalogSlots && ch >= 0) group6.push_back(264 + ch);
            break;
        case 7:
            // Kind 7 names channel 256 + 2 * unit + ch. For example, unit 1, channel 1 is channel
            // 259, with stream kind 3.
            StreamEntry(*this, 256 + 2 * unit + ch, pos, 3);
            if (256 + 2 * unit + ch < lm::header::kAnalogSlots && 2 * unit + ch >= 0) group7.push_back(256 + 2 * unit + ch);
            break;
        case 8: {
            // Item 6 (for example, unit 3, channel 0) fills channels 246 to 248, and item 7 fills
            // 249 to 252. All of them share one word with stream kind 6, and the bit masks of step
            // 7 split it. Items 6 and 7 are tested before the general 0 to 15 range.
            const int g = ch + 2 * unit;
            if (g == 6 || g == 7) {
                const int from = g == 6 ? 246 : 249, to = g == 6 ? 248 : 252;
                for (int c = from; c <= to; ++c) {
                    StreamEntry(*this, c, pos, 6);
                    group8.push_back(c);
                }
            } else if (g >= 0 && g < 16) {
                StreamEntry(*this, 240 + g, pos, 3);
                group8.push_back(240 + g);
            }
            break;
        }
        default:
            break;
        }
    }
    // The groups are joined into one stream order, capped at kAnalogSlots entries.
    m_nStreamOrderCount = 0;
    for (const auto* grp : {&group1, &group6, &group7, &group8})
        for (int c : *grp)
            if (m_nStreamOrderCount < lm::header::kAnalogSlots) m_nStreamOrder[m_nStreamOrderCount++] = c;
    m_nUnitBlocks = 1;

    // 4. Time base
    m_dTimePerDiv = GetTimePerDiv();
    m_nSampleCount = GetDataCount();
    // Field 16 minus field 15 is clamped by SubtractSaturating rather than wrapped. Field 16 is
    // also the origin of the event marks in step 12.
    m_nTriggerSample = SubtractSaturating(FieldAtoi64(w0, 16), FieldAtoi64(w0, 15));
    m_bExternalSampling = IsExternalSampling() ? 1 : 0;
    m_strTitleComment = GetTitleComment();
    m_nHeaderNumber = FieldAtoi(w0, 24);

    // 5. Display format
    ApplyDisplayFormat(*this, TrimString(CStringFromField(m_HeaderBlockS.data(), 4)), false);

    // 6. Trigger time: a four-digit year is skipped to its last two digits.
    const CString t = CStringFromField(w0, 12);
    // After the offset s, the two-digit year, month and day are at s, s + 2 and s + 4. Hour,
    // minute and second are at s + 9, s + 11 and s + 13.
    const int s = t.GetLength() > 22 ? 2 : 0;
    m_dtTrigger = m_dtTrigger2 = MakeDate(2000 + Digits2(t, s), Digits2(t, s + 2), Digits2(t, s + 4),
                                          Digits2(t, s + 9), Digits2(t, s + 11), Digits2(t, s + 13));
    // The three digits at s + 16 are multiplied by 10. For example, "123" gives 1230.
    m_nTriggerFraction = m_nTriggerFraction2 = static_cast<DWORD>(10 * Digits3(t, s + 16));

    // 7. Analog channels
    for (int c = 0; c < lm::header::kAnalogSlots; ++c) {
        AnalogChannelRecord& a = m_AnalogCh[c];
        // The type tests run in order, so GPS channels 240 to 255 get type 7 even when their unit
        // type is 36. Unit type 36 gives 5 for a calculation result and 4 otherwise.
        const bool used = IsChannelUsed(c);
        a.m_strComment = GetAnalogCommentFromSection(c);
        DWORD type = 1;
        if (!used) type = 0;
        else if (c >= 240 && c < 256) type = 7;
        else if (GetUnitType(c) == 36) type = IsCalcResultChannel(c) ? 5 : 4;
        else if (c >= 256 && c < 264) type = 3;
        else if (IsCalcChannel(c)) type = 2;
        a.m_nChType = type;
        // This runs for unused channels too; only names, colour, gain, zoom, offset and resolution
        // wait for the used check.
        ReadAnalogSettings(*this, c, used);
        // Scaling settings and zoom code from the channel's "HOV" blocks.
        const bool gps = c >= 240 && c < 256;
        // Every channel from 256 counts as wave, but HovWaveSlot gives -1 past 287, so those
        // channels find no block.
        const bool wave = c >= 256;
        // Returns null for a negative slot, a slot of 480 or more, or a slot whose block is
        // absent.
        auto vblock = [&](int slot) -> const BYTE* {
            return slot >= 0 && slot < 480 && m_bVBlock[slot] ? m_VBlock[slot].data() : nullptr;
        };
        // Scaling comes from the GPS slot for GPS channels. The zoom block never does:
        // HovAnalogSlot gives -1 from channel 225 up, so GPS channels end with kNoZoomCode. For
        // example, analog channel 17 is at row 2, column 1, which is slot 31.
        const BYTE* hov = vblock(gps ? HovGpsSlot(c) : wave ? HovWaveSlot(c) : HovAnalogSlot(c));
        const BYTE* zoomBlock = vblock(wave ? HovWaveSlot(c) : HovAnalogSlot(c));
        // The zoom byte is at 83 in a wave block and 84 in an analog block. With no block, code 6
        // gives zoom index 1.
        const int zoomCode = zoomBlock ? zoomBlock[wave ? 83 : 84] : kNoZoomCode;
        // Calculation channels get the identity points (0,0) and (1,1), whatever their block
        // holds. A channel of another type with no block keeps the scaling values it already had.
        if (type == 2) {
            a.m_nScalingMode = a.m_nScalingKind = 0;
            a.m_dScalingX1 = 0.0;
            a.m_dScalingX2 = 1.0;
            a.m_dScalingY1 = 0.0;
            a.m_dScalingY2 = 1.0;
        } else if (hov) {
            // The analog and wave offsets match the ones RewriteWaveFileHeader5915 writes back:
            // mode at 192, kind at 193, points at 224 or 232. X1, X2, Y1 and Y2 are consecutive
            // big-endian doubles.
            const int mode = gps ? 128 : 192;
            const int at = gps ? 168 : wave ? 232 : 224;
            // The mode byte is sign-extended, so 0xFF is stored as 0xFFFFFFFF.
            a.m_nScalingMode = static_cast<DWORD>(static_cast<std::int8_t>(hov[mode]));
            // A kind byte of 2 or more is stored as 1.
            a.m_nScalingKind = hov[mode + 1] < 2 ? hov[mode + 1] : 1;
            a.m_dScalingX1 = GetBEDouble(hov + at);
            a.m_dScalingX2 = GetBEDouble(hov + at + 8);
            a.m_dScalingY1 = GetBEDouble(hov + at + 16);
            a.m_dScalingY2 = GetBEDouble(hov + at + 24);
        }
        a.m_dResolutionEx = CalcChannelResolutionEx(c);
        a.m_dPulseResolutionEx = CalcChannelOffsetEx(c);
        a.m_strComment2 = GetChannelRangeLabel(c);
        a.m_nLwbbBaseCode = 0;
        struct GpsBits { int ch, lo, hi; };
        static const GpsBits kGps[7] = {{246, 10, 19}, {247, 0, 9},  {248, 20, 29}, {249, 18, 23},
                                        {250, 25, 26}, {251, 0, 17}, {252, 31, 31}};
        // Every channel not in the table keeps mask -1 (all bits) and shift 0.
        a.m_nGpsMask = -1;
        a.m_nGpsShift = 0;
        for (const GpsBits& g : kGps)
            if (g.ch == c) {
                // The wider type keeps the shift defined. For example, channel 246 (bits 10 to 19)
                // gives span 1023, mask 0x000FFC00 and shift 10. Channel 252 (bit 31) gives a mask
                // whose int32 value is negative.
                const std::uint64_t span = (std::uint64_t{1} << (g.hi - g.lo + 1)) - 1;
                a.m_nGpsMask = static_cast<std::int32_t>(static_cast<std::uint32_t>(span << g.lo));
                a.m_nGpsShift = static_cast<DWORD>(g.lo);
            }
        if (!used) continue;
        a.m_strName = GetChannelName(0, c, 0);
        a.m_strName2 = GetChannelName(0, c, 1);
        a.m_crColor = GetChannelColor(c);
        ReadAnalogVariableGain(*this, c);
        a.m_nZoomIndex = ZoomIndexOfCode(zoomCode);
        // Read after ReadAnalogVariableGain. A variable gain wins, calculation channels get 1.0,
        // and the rest use ZoomFactor of the index.
        a.m_dZoom = a.m_bVariable ? a.m_dVarGain : type == 2 ? 1.0 : ZoomFactor(a.m_nZoomIndex);
        if (a.m_bVariable) {
            a.m_dDisplayOffset = a.m_dVarOffset;
        } else if (type == 2) {
            const double span = a.m_dVariableUpper - a.m_dVariableLower;
            // The offset is -(upper + lower) / (upper - lower). For example, upper 10, lower 0
            // gives -1, and upper 5, lower -5 gives 0. A zero span gives 0 instead of dividing.
            a.m_dDisplayOffset = span != 0.0 ? -(a.m_dVariableUpper + a.m_dVariableLower) / span : 0.0;
        } else {
            a.m_dDisplayOffset = GetZeroPosition(c);
        }
        ReadAnalogResolution(*this, c);
    }

    // 8. Packed GPS items are hidden unless the hack mode shows them.
    if (!m_bHackMode) {
        // Index 0 hides all of 246 to 252. Index 1 leaves 246 shown, and index 2 leaves 246 and
        // 250 shown.
        for (int c = 246; c <= 252; ++c) m_AnalogCh[c].m_bShown[0] = 0;
        for (int c = 247; c <= 252; ++c) m_AnalogCh[c].m_bShown[1] = 0;
        for (int c : {247, 248, 249, 251, 252}) m_AnalogCh[c].m_bShown[2] = 0;
    }

    // 9. Pulse channels
    for (int p = 0; p < 2; ++p) {
        PulseChannelRecord& pc = m_PulseCh[p];
        const BYTE* hj = m_PulseBlock[p].data();
        const bool hasHj2 = m_bPulseBlock2[p] != 0;
        const BYTE* hj2 = m_PulseBlock2[p].data();
        // The stored flag follows the used string alone. Step 3 may still have given this pulse no
        // data position.
        const bool used = p < pulses.GetLength() && pulses[p] == '1';
        pc.m_nPulseMode = static_cast<DWORD>(GetPulseModeCode(p));
        pc.m_strComment = GetPulseUnitTextFromHeader(p);
        pc.m_bStored = pc.m_bUsed2 = used;
        // Field 28 of the pulse block reading "OFF" clears the colour flag.
        pc.m_bColorSet = TrimString(CStringFromField(hj, 28)) == "OFF" ? 0 : 1;
        pc.m_bUsedCopy = used;
        pc.m_nGraph = 0;
        pc.m_nReserved8[0] = 1;
        pc.m_nReserved8[1] = 0;
        const int n = GetPulseNumberField(p);
        pc.m_nGraphOfDivide[0] = 0;
        // Only indices 1 and 3 are derived from the number field. For example, n = 6 gives 0 and
        // 2; index 2 is left as it was.
        pc.m_nGraphOfDivide[1] = static_cast<DWORD>(n & 1);
        pc.m_nGraphOfDivide[3] = static_cast<DWORD>(n & 3);
        const CString variableText = GetPulseVariableText(p);
        const bool variable = variableText.GetLength() >= 2 && variableText.Left(2) == "ON";
        // With an HJ02 block the bounds are hex doubles at bytes 216 and 240. Otherwise they come
        // from decimal fields 26 and 27 of the HJ block.
        pc.m_dVariableUpper = hasHj2 ? HexDoubleAt(hj2, 12 * 18) : DecimalField(*this, hj, 26);
        pc.m_dVariableLower = hasHj2 ? HexDoubleAt(hj2, 12 * 20) : DecimalField(*this, hj, 27);
        pc.m_bVariable = variable ? 1 : 0;
        const int hovSlot = HovPulseSlot(p);
        const BYTE* hov = hovSlot >= 0 && m_bVBlock[hovSlot] ? m_VBlock[hovSlot].data() : nullptr;
        if (hov) {
            // The same offsets RewriteWaveFileHeader5915 writes for a pulse block: mode 128,
            // two-point flag 129 (copied to both flags here), points from 168.
            pc.m_nScalingMode = static_cast<DWORD>(static_cast<std::int8_t>(hov[128]));
            pc.m_bTwoPoint0 = pc.m_bTwoPoint1 = hov[129] < 2 ? hov[129] : 1;
            pc.m_dScalingX1 = GetBEDouble(hov + 168);
            pc.m_dScalingX2 = GetBEDouble(hov + 176);
            pc.m_dScalingY1 = GetBEDouble(hov + 184);
            pc.m_dScalingY2 = GetBEDouble(hov + 192);
        }
        const bool scaling = GetPulseScalingText(p).Left(2) == "ON";
        // Without "ON", the gain is 1.0 and the offset is 0.0, and fields 23 and 24 are not read.
        pc.m_dScalingGain = scaling ? DecimalField(*this, hj, 23) : 1.0;
        pc.m_dScalingOffset = scaling ? DecimalField(*this, hj, 24) : 0.0;
        pc.m_strScalingUnit = GetPulseScalingUnit(p);
        if (!used) continue;
        pc.m_strName = GetPulseChannelName(0, p, 0);
        pc.m_crColor = GetPulseColor(p);
        if (variable) {
            CalcPulseDisplayGainOffset(0, p, pc.m_dVariableUpper, pc.m_dVariableLower, pc.m_dVarGain, pc.m_dVarOffset);
        } else {
            pc.m_dVarGain = 1.0;
            pc.m_dVarOffset = 0.0;
        }
        // The pulse zoom byte is at 83. With no block, code 6 gives index 1.
        pc.m_nZoomIndex = ZoomIndexOfCode(hov ? hov[83] : kNoZoomCode);
        pc.m_dZoom = variable ? pc.m_dVarGain : ZoomFactor(pc.m_nZoomIndex);
        const int position = FieldAtoi(hj, 5);
        // Position is a percent. For example, 75 gives 0.5, 0 gives -1 and 100 gives 1. A variable
        // channel stores 50 percent.
        pc.m_dDisplayOffset = variable ? pc.m_dVarOffset : (position - 50.0) / 50.0;
        pc.m_nZeroPositionPercent = static_cast<DWORD>(variable ? 50 : position);
        if (hasHj2) {
            // HJ02 holds the range resolution and offset as hex doubles at bytes 168 and 192.
            pc.m_dRangeResolution = HexDoubleAt(hj2, 12 * 14);
            pc.m_dRangeOffset = HexDoubleAt(hj2, 12 * 16);
        } else {
            const CString resolution = GetPulseResolutionText(p), offset = GetPulseOffsetText(p);
            // An empty resolution text gives 1.0 and an empty offset text gives 0.0.
            pc.m_dRangeResolution = resolution.IsEmpty() ? 1.0 : ParseDecimal(resolution);
            pc.m_dRangeOffset = offset.IsEmpty() ? 0.0 : ParseDecimal(offset);
        }
        // This follows m_bPulseStored, not the pc.m_bStored set above. An unstored pulse gets 250.
        m_nPulseSetting[p] = m_bPulseStored[p] ? FieldAtoi(hj, 41) : 250;
    }

    // 10. Logic channels
    m_nLogicWidth = TrimString(CStringFromField(m_HeaderBlockS.data(), 28)) == "STANDARD" ? 0 : 1;
    // The clamp to 1..16 keeps divs - 1 a valid index into the 16-entry arrays at the end of the
    // loop.
    const DWORD divs = std::clamp<DWORD>(GetWaveDivideNum(0), 1, 16);
    for (int l = 0; l < lm::header::kLogicSlots; ++l) {
        LogicChannelRecord& lc = m_LogicCh[l];
        const bool used = IsLogicChannelUsed(l, true);
        lc.m_bStored = used;
        std::int64_t pos = 0;
        // The "INTL" logic block numbered l + 1 was placed in slot l.
        if (m_bLogicBlock[l] && std::memcmp(m_LogicBlock[l].data() + 12, "INTL", 4) == 0)
            pos = std::max<std::int64_t>(std::int64_t{FieldAtoi(m_LogicBlock[l].data(), 5)} - 1, 0);
        // Width 1 doubles the position. For example, block number 3 gives position 2, and 4 when
        // doubled.
        if (m_nLogicWidth == 1) pos *= 2;
        for (int j = 0; j < 16; ++j) {
            if (l < 4) {
                lc.m_nGraphOfDivide[j] = 0;
                lc.m_nGraphOfDivide2[j] = static_cast<DWORD>(m_nLogicWidth == 1 ? j % 4 : j % 8);
            } else {
                // For example, logic 9 lies in group 1, so it gets graph 0 for j = 0 and graph 1
                // for j = 3.
                lc.m_nGraphOfDivide[j] = static_cast<DWORD>(((l - 4) / 4) % (j + 1));
                lc.m_nGraphOfDivide2[j] = 0;
            }
        }
        // Whatever the loop set, the entry for the current divide count takes the block position.
        lc.m_nGraphOfDivide2[divs - 1] = static_cast<DWORD>(pos);
        lc.m_strText = GetLogicChannelName(0, l, 0);
        ReadLogicBits(*this, l, used);
    }

    // 11. X-Y graphs
    static const DWORD kDefault[16] = {
        RgbOf(255, 0, 0),   RgbOf(0, 255, 0),   RgbOf(0, 0, 255),   RgbOf(0, 255, 255),
        RgbOf(255, 0, 255), RgbOf(255, 255, 0), RgbOf(200, 0, 0),   RgbOf(0, 200, 0),
        RgbOf(0, 0, 200),   RgbOf(0, 200, 200), RgbOf(200, 0, 200), RgbOf(200, 200, 0),
        RgbOf(160, 0, 0),   RgbOf(0, 160, 0),   RgbOf(0, 0, 160),   RgbOf(0, 160, 160)};
    // Stops at the second used analog channel.
    int first = -1, second = -1;
    for (int ch = 0; ch < lm::header::kAnalogSlots; ++ch)
        if (IsChannelUsed(ch)) {
            if (first < 0) first = ch;
            else if (second < 0) { second = ch; break; }
        }
    int defKind = 0, defX = 0, defY = 0;
    if (first >= 0) {
        defX = first;
        defY = second >= 0 ? second : first;
    } else {
        int p0 = -1, p1 = -1;
        for (int i = 0; i < 2 && i < pulses.GetLength(); ++i)
            if (pulses[i] == '1') (p0 < 0 ? p0 : p1) = i;
        if (p0 >= 0) {
            defKind = 1;
            defX = p0;
            defY = p1 >= 0 ? p1 : p0;
        }
    }
    // The kind is in the high 16 bits and the channel in the low 16. Only a used analog channel or
    // a used pulse is kept; any other kind, including a negative packed value, falls back to the
    // default.
    auto keep = [&](int packed) {
        const int kind = packed >> 16, ch = packed & 0xFFFF;
        if (kind == 0) return ch < lm::header::kAnalogSlots && IsChannelUsed(ch);
        if (kind == 1) return ch < pulses.GetLength() && pulses[ch] == '1';
        return false;
    };
    for (int g = 0; g < lm::header::kXyGraphCount; ++g) {
        XyGraphEntry& e = m_XyGraph[g];
        XyGraphDisplay& xd = m_XyDisplay[g];
        e.m_nIndex = static_cast<DWORD>(g);
        xd.m_crColor = kDefault[g];
        if (g < 8) {
            // Graphs 0 to 3 read X block 0 and graphs 4 to 7 read X block 1. For example, graph 5
            // uses fields 16 (colour) and 18 (line).
            const BYTE* hx = m_XBlock[g < 4 ? 0 : 1].data();
            const CString text = TrimString(CStringFromField(hx, 8 + 8 * (g % 4)));
            // Starts as red; the unset grey 104,104,104 becomes the graph's default colour.
            COLORREF colour = RgbOf(255, 0, 0);
            if (ParseColorText(text, colour) && colour == RgbOf(104, 104, 104))
                colour = kDefault[g]; // the unset grey
            xd.m_crColor = colour;
            const CString line = CStringFromField(hx, 10 + 8 * (g % 4));
            // (n - 1) AND 1 is the parity of n turned over: no subtraction to overflow.
            const long long n = line.GetLength() > 2 ? std::strtoll(line.Mid(2).c_str(), nullptr, 10) : 0;
            // Text after the first two characters is the number. For example, 2 gives style 1 and
            // 3 gives 0; a text of two characters or fewer gives 0.
            xd.m_nLineStyle[0] = xd.m_nLineStyle[1] = line.GetLength() > 2 ? static_cast<DWORD>((n & 1) ^ 1) : 0;
        }
        // Graphs 8 to 15 keep their default colours and are disabled.
        xd.m_bEnabled = g < 8;
        const int x = GetXyAxisChannel(g, false), y = GetXyAxisChannel(g, true);
        const int xs = keep(x) ? x : (defKind << 16) | defX;
        const int ys = keep(y) ? y : (defKind << 16) | defY;
        e.m_nXKind = static_cast<DWORD>(xs >> 16);
        e.m_nXChannel = xs & 0xFFFF;
        e.m_nYKind = static_cast<DWORD>(ys >> 16);
        e.m_nYChannel = ys & 0xFFFF;
        e.m_nXUnit = e.m_nYUnit = 0;
        xd.m_nWord1 = 0;
        xd.m_nWord2 = 1;
    }

    // 12. Event marks: the mark blocks' counts are bounded by what a block can hold.
    ClearEventMarks();
    m_nEventMarkNextId = 0;
    // The same W0 field 16 from which the trigger sample was derived.
    const std::int64_t origin = FieldAtoi64(w0, 16);
    for (int b = 0; b < 200; ++b) {
        if (!m_bEBlock[b]) continue;
        const BYTE* e = m_EBlock[b].data();
        // The count is the big-endian 16-bit value at byte 14. A negative count adds no marks.
        const int n = std::min<int>(GetBEInt16(e + 14), kMarksPerBlock);
        for (int i = 0; i < n; ++i) {
            // Positions are big-endian 64-bit values from byte 24, eight bytes apart. For example,
            // mark 1500 with origin 1000 gives 500; the cast keeps the low 32 bits.
            const std::int64_t pos = WrappingDifference(GetBEInt64(e + 24 + 8 * i), origin);
            AddEventMark(static_cast<DWORD>(pos), 0, "");
        }
    }
    return true;
}
