// Data-format code 8: the one 2048-byte header of the "TAVRO5286" recorders. The text
// and byte-level parsers and the in-place rewriter. Channel counts come from texts of the
// header, so every index into the image is bounded by its 16 analog and 8 logic channels.
#include <algorithm>
#include <cstring>

#include "common/ByteOrder.h"
#include "common/RawFields.h"
#include "formats/BlockFamilyCommon.h"
#include "formats/ParserCommon.h"
#include "formats/RewriteFields.h"
#include "formats/RewriteImage.h"
#include "header/HeaderFields.h"
#include "header/WaveHeadInfo.h"

using namespace blockfamily;
using namespace rewritefields;

namespace {
constexpr int kMaxAnalog8 = 16;  // the image has room for 16 analog channels
constexpr int kMaxLogic8 = 8;    // and for the comments of 8 logic channels
// All reads and writes in this file use offsets inside this one header image.
constexpr int kSize = lm::header::kHeader2048Size;

// The counts come from header texts, so they are clamped into the image's room. A negative count
// becomes 0, and any count above 16 (analog) or 8 (logic) is cut to that limit.
int AnalogCount8(const CWaveHeadInfo& r) { return std::clamp<int>(static_cast<int>(r.m_nAnalogCount), 0, kMaxAnalog8); }
int LogicCount8(const CWaveHeadInfo& r) { return std::clamp<int>(static_cast<int>(r.m_nLogicCount), 0, kMaxLogic8); }

// Reads the i-th number of a text laid out in three-character groups, starting at character 3i. An
// index whose start is past the text gives 0; for example, i = 3 on an 8-character text starts at
// 9 and yields 0.
int ThreeNumber(const CString& s, int i) {
    const int at = 3 * i;
    return at < s.GetLength() ? TextAtoi(s.Mid(at)) : 0;
}
} // namespace

bool CWaveHeadInfo::AnalyzeTextHeaderFormat8() {
    CountUsedChannelsOf(*this);
    SetCode28Positions(*this, kSize);
    static const BYTE options[6] = {1, 0, 1, 1, 0, 0};
    SetUnitBlock(*this, options, 20);
    m_nSampleCount = GetDataCount();
    // The date text gives year, month and day, and the second text gives hour, minute and second,
    // each as three groups.
    const CString d = GetTriggerDateText(), t = GetTriggerDateText2();
    m_dtTrigger = m_dtTrigger2 = parsercommon::MakeDate(parsercommon::TwoDigitYear(ThreeNumber(d, 0)), ThreeNumber(d, 1),
                                          ThreeNumber(d, 2), ThreeNumber(t, 0), ThreeNumber(t, 1), ThreeNumber(t, 2));
    // This format has no sub-second part, so both fractions are 0.
    m_nTriggerFraction = m_nTriggerFraction2 = 0;
    m_bExternalSampling = IsExternalSampling() ? 1 : 0;
    m_strTitleComment = GetTitleComment();
    // Texts of every channel below the counts.
    // One logic comment serves all four bits of its channel.
    for (int ch = 0; ch < lm::header::kAnalogSlots; ++ch) {
        const bool take = ch < AnalogCount8(*this);
        m_AnalogCh[ch].m_strComment = take ? GetAnalogCommentFromSection(ch) : CString();
        m_AnalogCh[ch].m_strScalingUnit = take ? GetScalingUnitFromHeader(ch) : CString();
    }
    for (int k = 0; k < lm::header::kLogicSlots; ++k) {
        // A logic channel's text is taken at index 4k, the first bit of that channel.
        const CString text = k < LogicCount8(*this) ? GetLogicCommentFromSection(4 * k) : CString();
        for (int b = 0; b < 4; ++b) m_LogicCh[k].m_Bits[b].m_strBitComment = text;
    }
    return true;
}

// Reads from the single 2048-byte header image. Members that have no field in this layout (time
// base, recording tables, display format, fourth trigger setting and two-point scaling) are set to
// fixed values.
bool CWaveHeadInfo::AnalyzeBinaryHeaderFormat8() {
    const BYTE* h = m_Header2048;
    const int f = m_nFunction < 5 ? static_cast<int>(m_nFunction) : 0;
    m_nTimeBaseIndex[f] = 0;
    m_nRecordingTable1[f] = m_nRecordingTable2[f] = 0;
    m_nPointsPerDiv = 100;
    m_nDisplayFormat = 0;
    m_Trigger.m_nFuncTrigger1[f] = static_cast<DWORD>(SByte(h, 835));
    m_Trigger.m_nFuncTrigger2[f] = static_cast<DWORD>(SByte(h, 836));
    m_Trigger.m_nSettings[0] = static_cast<DWORD>(SByte(h, 770));
    m_Trigger.m_nSettings[1] = static_cast<DWORD>(SByte(h, 837));
    m_Trigger.m_nSettings[2] = static_cast<DWORD>(SByte(h, 838));
    m_Trigger.m_nSettings[3] = 0;
    m_Trigger.m_nHeaderSettings2[0] = static_cast<DWORD>(SByte(h, 1146));
    m_Trigger.m_nHeaderSettings2[1] = static_cast<DWORD>(SByte(h, 1167));
    m_bTwoPointScaling = 0;

    int first = 0, second = 0;
    FirstStoredPair(*this, first, second);
    for (int k = 0; k < lm::header::kXyGraphCount; ++k) {
        XyGraphDisplay& xd = m_XyDisplay[k];
        // Graphs cycle the numbers 1 to 8, the first eight are enabled, and all use line option 1.
        const int number = k % 8 + 1;
        xd.m_nNumber = static_cast<DWORD>(number);
        xd.m_crColor = Code28XyColour(number);
        xd.m_bEnabled = k < 8;
        parsercommon::SetXyEntry(*this, k, StoredOr(*this, k < 8 ? SByte(h, 97 + k) : first, first),
                                 StoredOr(*this, k < 8 ? SByte(h, 105 + k) : second, second));
        xd.m_nLineOption = 1;
    }

    m_bLogicWide = 1;
    const DWORD graphs = GetWaveDivideNum(0);
    for (int u = 0; u < 4; ++u) {
        LogicLoadExtra& x = m_LogicExtra[u];
        // Each logic channel has one byte at 819+u whose low four bits mark its bits as used. For
        // example, 0x05 marks bits 0 and 2.
        for (int b = 0; b < 4; ++b) m_LogicCh[u].m_Bits[b].m_bUsed = (h[819 + u] >> b) & 1;
        x.m_nWord[0] = SByte(h, 827 + u);
        x.m_nWord[1] = 0;
        x.m_nWord[2] = SByte(h, 1829);
        // Within the current divide count, logic channel u is placed on graph u.
        if (graphs >= 1 && graphs <= 16) m_LogicCh[u].m_nGraphOfDivide[graphs - 1] = static_cast<DWORD>(u);
    }

    for (int ch = 0; ch < AnalogCount8(*this); ++ch) {
        AnalogChannelRecord& c = m_AnalogCh[ch];
        AnalogLoadExtra& x = m_AnalogExtra[ch];
        // Each channel has a 6-byte record at 1488: a big-endian 16-bit zero position, three
        // setting bytes, and the channel type at byte 5. For example, channel 3 starts at 1506.
        const BYTE* rec = h + 1488 + 6 * ch;
        c.m_nChType = static_cast<DWORD>(SByte(rec, 5));
        const bool calc = c.m_nChType == 2;
        const CString unitModel = GetUnitModelText(ch);
        // Non-calculated channels on unit models "6221" or "6136" get 727. Every other channel,
        // including all calculated ones, gets 2048.
        x.m_nChannelU16 = (!calc && (unitModel == "6221" || unitModel == "6136")) ? 727 : 2048;
        x.m_nInputWord[0] = GetUnitType(ch);
        c.m_nZeroPositionPercent = static_cast<DWORD>(GetBEInt16(rec));
        x.m_nSettingWord[1] = SByte(rec, 2);
        x.m_nSettingWord[3] = SByte(rec, 3);
        x.m_nSettingWord[7] = SByte(rec, 4);
        c.m_nChannel = static_cast<DWORD>(ch);
        c.m_nZoomIndex = 1;
        // Channels are spread over the graphs in turn: ch 5 goes to graph 1 of 2, 1 of 4 and 5 of
        // 8.
        c.m_nGraphOfDivide[1] = static_cast<DWORD>(ch % 2);
        c.m_nGraphOfDivide[3] = static_cast<DWORD>(ch % 4);
        c.m_nGraphOfDivide[7] = static_cast<DWORD>(ch % 8);
        // Five rows of 8 bytes from 771 are indexed by ch mod 8, so channels 8 to 15 read the same
        // bytes as channels 0 to 7.
        for (int row = 0; row < 5; ++row) x.m_nSettingWord[8 + row] = SByte(h, 771 + 8 * row + ch % 8);
        x.m_nSettingWord[13] = SByte(h, 1930 + ch);
        c.m_bVariable = 0;
        c.m_dVariableUpper = 1.0;
        c.m_dVariableLower = -1.0;
        // Scaling is a gain and an offset, written as the two points (0, offset) and (1, gain +
        // offset). For example, gain 2 and offset 0.5 give Y1 = 0.5 and Y2 = 2.5.
        c.m_nScalingMode = calc ? 0 : h[890 + ch];
        c.m_dScalingGain = RoundedSingle(h + 1018 + 4 * ch, 5);
        c.m_dScalingOffset = RoundedSingle(h + 1082 + 4 * ch, 5);
        c.m_dScalingX1 = 0.0;
        c.m_dScalingX2 = 1.0;
        c.m_dScalingY1 = c.m_dScalingOffset;
        c.m_dScalingY2 = c.m_dScalingGain + c.m_dScalingOffset;
        c.m_dRangeValue = 1.0;
        // Each channel has 8 bytes here: the resolution single at +0 and the pulse resolution
        // single at +4.
        c.m_dResolutionEx = RoundedSingle(h + 1584 + 8 * ch, 7);
        c.m_dPulseResolutionEx = RoundedSingle(h + 1588 + 8 * ch, 7);
    }
    ClearEventMarks();
    m_nEventMarkNextId = 0;
    DeriveChannels(*this, LogicGraph::OwnIndex);
    return true;
}

// Returns false unless this is code 8 and the image begins with the "TAVRO5286" tag. After that it
// writes straight into the header in place.
bool CWaveHeadInfo::RewriteHeaderFormat8(CRewriteImage& image) {
    if (m_nDataFormat != 8) return false;
    BYTE* h = image.Region(0, kSize);
    if (!h || std::memcmp(h, "TAVRO5286", 9) != 0) return false;
    // Texts exactly as wide as their fields: space-padded, no NUL.
    PutText(h + 47, 20, m_strTitleComment, 20, Pad::Spaces);
    // The title is stored twice, and both copies are written so they agree.
    PutText(h + 1147, 20, m_strTitleComment, 20, Pad::Spaces);
    for (int ch = 0; ch < AnalogCount8(*this); ++ch) {
        const AnalogChannelRecord& c = m_AnalogCh[ch];
        PutText(h + 1168 + 20 * ch, 20, c.m_strComment, 20, Pad::Spaces);
        // These are the same offsets the binary parser reads: mode at 890, gain at 1018, offset at
        // 1082. Unit texts use 7-byte fields from 906.
        h[890 + ch] = static_cast<BYTE>(c.m_nScalingMode);
        PutBESingle(h + 1018 + 4 * ch, c.m_dScalingGain);
        PutBESingle(h + 1082 + 4 * ch, c.m_dScalingOffset);
        PutText(h + 906 + 7 * ch, 7, c.m_strScalingUnit, 7, Pad::Spaces);
    }
    // Only the file's own logic channels: past them the area holds other settings.
    const int logic = std::min(LogicCount8(*this), m_nModelFamily == 10 ? 4 : kMaxLogic8);
    for (int u = 0; u < logic; ++u) PutText(h + 1712 + 20 * u, 20, m_LogicCh[u].m_Bits[0].m_strBitComment, 20, Pad::Spaces);
    return true;
}
