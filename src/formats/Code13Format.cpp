// Data-format code 13 ("QJ5983" recorders): four analog channels and logic channels,
// recorded at high speed or in real time. The text parser lays out the sample frame; the
// byte-level parser reads "HPF5983_01", the second setting block, the event-mark blocks
// and the three "HPV5983" rows; the rewriter writes texts and the scaling doubles.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/ByteOrder.h"
#include "common/RawFields.h"
#include "formats/BlockFamilyCommon.h"
#include "formats/FileRecognition.h"
#include "formats/ParserCommon.h"
#include "formats/RewriteFields.h"
#include "formats/RewriteImage.h"
#include "header/HeaderFields.h"
#include "header/WaveHeadInfo.h"

using namespace blockfamily;
using namespace rewritefields;

namespace {
// Row 1 is V slot 0. Rows 2 and 3 sit at 15 and 30, the column-0 slot of each 15-slot row.
constexpr int kRow2Slot = 15, kRow3Slot = 30;  // "HPV5983" rows 2 and 3 (column 0)

DWORD Code13XyColour(int number) {
    static const int rgb[16][3] = {{255, 0, 0},     {0, 255, 0},     {255, 255, 0},   {255, 0, 255},
                                   {0, 255, 255},   {255, 131, 0},   {0, 255, 131},   {0, 131, 255},
                                   {135, 0, 255},   {255, 0, 135},   {255, 171, 175}, {255, 255, 175},
                                   {175, 255, 175}, {175, 215, 255}, {215, 171, 255}, {0, 0, 255}};
    // The index is number - 1 wrapped into 0 to 15, even for negative numbers. So 1 gives entry 0,
    // 16 gives 15, 17 gives 0, and 0 gives 15.
    const int i = ((number - 1) % 16 + 16) % 16;
    return parsercommon::RgbOf(rgb[i][0], rgb[i][1], rgb[i][2]);
}
} // namespace

bool CWaveHeadInfo::AnalyzeTextHeaderFormat13() {
    CountUsedChannelsOf(*this);
    // One word per used analog channel, plus a single shared word when any logic channel is used.
    const std::int64_t w = m_nUsedAnalogCount + (m_nUsedLogicCount > 0 ? 1 : 0);
    const bool envelope = m_nFunction == 1;
    // Function 1 doubles the frame. For example, 3 analog channels plus logic give w = 4, and so 8
    // bytes, or 16 under function 1.
    m_nHeaderValue8 = m_nHeaderValue8b = static_cast<std::int32_t>(envelope ? 4 * w : 2 * w);
    m_nSampleRecordSize = m_nSampleRecordSize2 = static_cast<DWORD>(m_nHeaderValue8);  // per sample, both frames
    static const BYTE options[6] = {1, 0, 0, 0, 0, 1};
    SetUnitBlock(*this, options, 10);
    std::int64_t p = 0;
    int order = 0;
    for (int ch = 0; ch < lm::header::kAnalogSlots; ++ch) {
        parsercommon::SetAnalogPos(*this, ch, -1, -1);
        if (!IsChannelUsed(ch)) continue;
        // Under function 1 the second position lies in the second half of the frame, at p + 2w.
        parsercommon::SetAnalogPos(*this, ch, p, envelope ? p + 2 * w : p);
        m_nChDataCode[ch] = 1;
        m_nStreamOrder[order++] = ch;
        p += 2;
    }
    m_nStreamOrderCount = order;
    int group = 0;
    // All used logic bits share the one word after the analog words.
    const std::int64_t logicAt = 2 * static_cast<std::int64_t>(m_nUsedAnalogCount);
    for (int k = 0; k < lm::header::kLogicSlots; ++k) {
        parsercommon::SetLogicPos(*this, k, -1, -1);
        if (!IsLogicChannelUsed(k, true)) continue;
        parsercommon::SetLogicPos(*this, k, logicAt, envelope ? logicAt + 2 * w : logicAt);
        m_LogicExtra[k].m_nStreamGroup = group++;
    }
    m_nSampleCount = GetDataCount();
    FillTexts(*this, false);
    return true;
}

bool CWaveHeadInfo::AnalyzeBinaryHeaderFormat13() {
    // Without a correctly tagged HPF5983_01 block, the method returns false before setting
    // anything.
    if (!m_bFBlock[0] || !TagEquals(m_FBlock[0].data(), "HPF5983_01")) return false;
    const BYTE* f1 = m_FBlock[0].data();
    const BYTE* b0 = m_HeaderBlock0.data();
    m_dtTrigger = parsercommon::BinaryDate(f1 + 127);
    m_dtTrigger2 = parsercommon::BinaryDate(f1 + 134);

    if (TrimString(CStringFromField(b0, 4).c_str()) == "REALTIME") {
        const std::int64_t n = GetBEInt64(f1 + 22);
        const std::int64_t a = FieldAtoi64(b0, 35);
        // Only when the 64-bit count at 22 exceeds the 32-bit range, and points per division is
        // non-zero, is the trigger moved back by header field 35 times the time per point. The
        // value must be finite and below 1e11 in magnitude.
        if (n > 2147483647LL && GetPointsPerDiv() != 0) {
            const double back = static_cast<double>(a) * GetTimePerDiv() / GetPointsPerDiv();
            if (std::isfinite(back) && std::fabs(back) < 1e11) {
                const auto whole = static_cast<std::int64_t>(back);
                AddSeconds(m_dtTrigger, -whole);
                const auto micro = static_cast<std::int32_t>(-(back - static_cast<double>(whole)) * 1e6);
                // The whole seconds move the date. The remainder, scaled by 1e6, goes into both
                // fraction fields.
                m_nTriggerFraction = m_nTriggerFraction2 = static_cast<DWORD>(micro);
                m_bTriggerTimeSet = 1;
            }
        }
    }

    const BYTE* f2 = m_FBlock[1].data();  // the second setting block, read without a tag test
    const int d = SByte(f2, 54);
    m_nTimeBaseIndex[0] = static_cast<DWORD>(SByte(f2, 57));
    // Points per division come from GetPointsPerDiv(); format 11 fixes them at 100 instead.
    m_nPointsPerDiv = GetPointsPerDiv();
    m_nRecordingTable2[0] = static_cast<DWORD>(GetBEInt16(f2 + 62));
    // The display-format byte is taken only from inside the block.
    m_nDisplayFormat = (d >= 0 && 77 + d < lm::header::kBlockSize) ? static_cast<DWORD>(SByte(f2, 77 + d)) : 0;
    // The four trigger settings come from scattered bytes, and their order in the array differs
    // from their order in the block.
    m_Trigger.m_nSettings[0] = static_cast<DWORD>(SByte(f2, 82));
    m_Trigger.m_nSettings[1] = static_cast<DWORD>(SByte(f2, 102));
    m_Trigger.m_nSettings[2] = static_cast<DWORD>(SByte(f2, 95));
    m_Trigger.m_nSettings[3] = static_cast<DWORD>(SByte(f2, 87));
    m_Trigger.m_nHeaderSetting = static_cast<DWORD>(SByte(f2, 75));

    ClearEventMarks();
    m_nEventMarkNextId = 0;
    if (m_bFBlock[5] && TagEquals(m_FBlock[5].data(), "HPF5983_06") && m_bFBlock[6] &&
        TagEquals(m_FBlock[6].data(), "HPF5983_07")) {
        // Marks are read only when HPF5983_06 and _07 are both present and tagged. The count is
        // clamped to 0 to 100.
        const int count = std::clamp<int>(GetBEInt16(m_FBlock[5].data() + 14), 0, 100);
        const std::int64_t trigger = FieldAtoi64(b0, 18);
        for (int i = 0; i < count; ++i) {
            // Marks 0 to 59 are at offset 16 of block 6, and later marks at offset 14 of block 7.
            // For example, mark 75 is at offset 134. Each mark is placed at its wrapping
            // difference from header field 18.
            const std::int64_t at = i < 60 ? GetBEInt64(m_FBlock[5].data() + 16 + 8 * i)
                                           : GetBEInt64(m_FBlock[6].data() + 14 + 8 * (i - 60));
            AddEventMark(static_cast<DWORD>(WrappingDifference(at, trigger)), 0, "");
        }
    }

    // Defaults to 1, so that without row 1 every channel stays shown and keeps its colour.
    int channelNumber[4] = {1, 1, 1, 1};
    if (m_bVBlock[0] && std::strncmp(reinterpret_cast<const char*>(m_VBlock[0].data()), "HPV5983", 7) == 0) {
        const BYTE* r1 = m_VBlock[0].data();
        for (int j = 0; j < 4; ++j) {
            AnalogChannelRecord& c = m_AnalogCh[j];
            AnalogLoadExtra& x = m_AnalogExtra[j];
            x.m_nSettingWord[1] = SByte(r1, 14 + j);
            x.m_nSettingWord[3] = SByte(r1, 22 + j);
            x.m_nSettingWord[7] = SByte(r1, 26 + j);
            const int z = r1[30 + j];
            // Same zoom mapping as format 11: bytes 0 and 1 give 8 and 9, and the rest shift down
            // by 2.
            c.m_nZoomIndex = static_cast<DWORD>(z < 2 ? z + 8 : z - 2);
            c.m_nZeroPositionPercent = static_cast<DWORD>(GetBEInt16(r1 + 34 + 2 * j));
            c.m_nChType = static_cast<DWORD>(SByte(r1, 42 + j));
            x.m_nSettingWord[8] = SByte(r1, 88 + j);
            x.m_nSettingWord[9] = SByte(r1, 136 + j);
            x.m_nSettingWord[10] = SByte(r1, 172 + j);
            x.m_nSettingWord[2] = GetBEInt16(r1 + 104 + 2 * j);
            x.m_nSettingWord[4] = GetBEInt16(r1 + 112 + 2 * j);
            x.m_nSettingWord[5] = GetBEInt16(r1 + 140 + 2 * j);
            x.m_nSettingWord[6] = GetBEInt16(r1 + 156 + 2 * j);
            // The channel number byte also becomes the display word. A 0 here hides the channel
            // after DeriveChannels.
            channelNumber[j] = SByte(r1, 50 + j);
            x.m_nDisplayWord = channelNumber[j];
            c.m_nGraphOfDivide[1] = static_cast<DWORD>(SByte(r1, 59 + j));
            c.m_nGraphOfDivide[3] = static_cast<DWORD>(SByte(r1, 64 + j));
        }
        int first = 0, second = 0;
        FirstStoredPair(*this, first, second);
        for (int k = 0; k < lm::header::kXyGraphCount; ++k) {
            XyGraphDisplay& xd = m_XyDisplay[k];
            // Only the first four graphs come from row 1. The others are numbered k + 1 and
            // disabled. A number of 0 disables a graph, but its colour is taken from k + 1.
            const int number = k < 4 ? SByte(r1, 75 + k) : k + 1;
            xd.m_nNumber = static_cast<DWORD>(number);
            xd.m_crColor = Code13XyColour(number != 0 ? number : k + 1);
            xd.m_bEnabled = number != 0 && k < 4;
            parsercommon::SetXyEntry(*this, k, StoredOr(*this, k < 4 ? SByte(r1, 79 + k) : first, first),
                                     StoredOr(*this, k < 4 ? SByte(r1, 83 + k) : second, second));
            // The line option is 0 for display format 4 and 1 otherwise.
            xd.m_nLineOption = m_nDisplayFormat == 4 ? 0 : 1;
        }
    }
    if (m_bVBlock[kRow2Slot]) {
        const BYTE* r2 = m_VBlock[kRow2Slot].data();
        m_bLogicWide = static_cast<BYTE>(SByte(r2, 26));
        // The graph count is taken as at least 1, so the division below cannot be by zero.
        const DWORD graphs = std::max<DWORD>(1, GetWaveDivideNum(0));
        // q slots per graph: for example, 8 slots in 2 graphs give q = 4. Slot 6 is then graph 1,
        // position 2. More than 8 graphs give q = 0, and the graph entries are left unchanged.
        const int q = static_cast<int>((m_bLogicWide ? 4 : 8) / graphs);
        for (int u = 0; u < 2; ++u) {
            LogicLoadExtra& x = m_LogicExtra[u];
            for (int b = 0; b < 4; ++b) {
                x.m_nBitDisplayValue[b] = SByte(r2, 14 + 4 * u + b);
                x.m_nBitLastWord[b] = SByte(r2, 32 + 4 * u + b);
            }
            // The slot byte sits at 24 + u in wide mode and 22 + u otherwise. Only two logic units
            // are read.
            const int slot = SByte(r2, (m_bLogicWide ? 24 : 22) + u);
            if (q > 0 && graphs <= 16) {
                m_LogicCh[u].m_nGraphOfDivide[graphs - 1] = static_cast<DWORD>(slot / q);
                m_LogicCh[u].m_nGraphOfDivide2[graphs - 1] = static_cast<DWORD>(slot % q);
            }
            x.m_nWord[0] = SByte(r2, 30 + u);
            x.m_nWord[1] = SByte(r2, 40 + u);
        }
    }
    if (m_bVBlock[kRow3Slot]) {
        const BYTE* r3 = m_VBlock[kRow3Slot].data();
        for (int j = 0; j < 4; ++j) {
            AnalogChannelRecord& c = m_AnalogCh[j];
            c.m_bVariable = r3[14 + j];
            c.m_dVariableUpper = GetBEDouble(r3 + 18 + 8 * j);
            c.m_dVariableLower = GetBEDouble(r3 + 50 + 8 * j);
            c.m_nScalingMode = r3[83 + j];
            // Kind bytes above 1 become 1.
            c.m_nScalingKind = r3[87 + j] > 1 ? 1 : r3[87 + j];
            double* v[6] = {&c.m_dScalingGain, &c.m_dScalingOffset, &c.m_dScalingX1,
                            &c.m_dScalingX2,   &c.m_dScalingY1,     &c.m_dScalingY2};
            // The six scaling doubles sit at a stride of 32 bytes per value and 8 bytes per
            // channel.
            for (int k = 0; k < 6; ++k) *v[k] = GetBEDouble(r3 + 91 + 32 * k + 8 * j);
        }
    }
    parsercommon::RecoverTriggerDates(*this);
    // Variable limits are stored in raw units while scaling is on.
    for (int j = 0; j < 4; ++j) {
        AnalogChannelRecord& c = m_AnalogCh[j];
        if (c.m_nScalingMode == 0) continue;
        // Converts the raw limits to display units: raw 4, with gain 2 and offset 1, gives 9. This
        // needs row 3 to have been read first. Channels with mode 0 keep their values.
        c.m_dVariableUpper = c.m_dVariableUpper * c.m_dScalingGain + c.m_dScalingOffset;
        c.m_dVariableLower = c.m_dVariableLower * c.m_dScalingGain + c.m_dScalingOffset;
    }
    DeriveChannels(*this, LogicGraph::FieldMinusOne);
    for (int j = 0; j < 4; ++j) {
        AnalogChannelRecord& c = m_AnalogCh[j];
        // These values are set after DeriveChannels, so they are the ones the records keep.
        c.m_bShown[2] = channelNumber[j] != 0 ? 1 : 0;
        if (channelNumber[j] == 0) c.m_crColor = Code13XyColour(j + 1);
    }
    return true;
}

bool CWaveHeadInfo::RewriteHeaderFormat13(CRewriteImage& image) {
    if (m_nDataFormat != 13) return false;
    const int title = GetMaxCommentLen();
    const TextBlockStyle style{GetMaxChCommentLen(), GetMaxUnitLen(), Pad::Nuls};
    return image.ForEachHeaderBlock(GetHeaderBlockCount(), [&](int, BYTE* b) {
        // Numbered text blocks are fully handled by PutNumberedTextBlock. Of the rest, only kind-3
        // rows are written. The variable limits are not written back.
        if (PutNumberedTextBlock(b, *this, title, style)) return;
        if ((TagStartsWith(b, "HPV") || TagStartsWith(b, "HOV")) && b[9] == '3') {
            for (int j = 0; j < 4; ++j) {
                const AnalogChannelRecord* stored = StoredRecord(m_AnalogCh, j);
                if (!stored) continue;
                const AnalogChannelRecord& c = *stored;
                b[83 + j] = static_cast<BYTE>(c.m_nScalingMode);
                b[87 + j] = static_cast<BYTE>(c.m_nScalingKind);
                const auto v = ScalingValues(c);
                // Scaling values are written at the same offsets the loader read. The unit field
                // at 283 holds at most 7 characters padded with NULs.
                for (int k = 0; k < 6; ++k) PutBEDouble(b + 91 + 32 * k + 8 * j, v[k]);
                PutText(b + 283 + 8 * j, 8, c.m_strScalingUnit, 7, Pad::Nuls);
            }
        }
    });
}
