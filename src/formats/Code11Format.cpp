// Data-format code 11 (the "5762" recorders and their group): main frames of the stored
// analog channels and logic units, a calculation block after them, the "HPF5762_" setting
// blocks, the per-unit "HPV" rows and the rewriter, the one besides codes 1 and 10 that
// can also write the variable display settings.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/ByteOrder.h"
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
// Analog slots 256 to 271 hold the calculation channels. The text-header layout keeps them out of
// the sample frame and places them after it, and the HPF5762_34 to _37 blocks hold their units,
// four per block.
constexpr int kCalcFirst = 256, kCalcCount = 16;

// Logic units the file stores: characters of the used-logic string that are not '0'.
int UsedLogicUnits(const CWaveHeadInfo& r) {
    const CString s = r.GetUsedLogicString();
    // Only as many characters count as there are logic units, four channels each. For example, 8
    // logic channels and the string "1010" give min(2, 4) = 2 characters; of those, "1" counts and
    // "0" does not, so the result is 1.
    const int units = std::min(r.GetLogicChannelCount() / 4, s.GetLength());
    int n = 0;
    for (int i = 0; i < units; ++i) n += s[i] != '0' ? 1 : 0;
    return n;
}

// Whether "HPF5762_<nn>" and every setting block of the unit chain before it were loaded.
bool UnitBlockLoaded(const CWaveHeadInfo& r, int nn) {
    // Each block from HPF5762_34 up to nn must be both loaded and correctly tagged at index k - 1.
    // For nn = 36 that means _34, _35 and _36. For nn below 34 the loop does not run and the
    // result is true.
    for (int k = 34; k <= nn; ++k) {
        char tag[16];
        // The tag "HPF5762_34" is 10 characters plus NUL, so it fits the 16-byte buffer.
        std::snprintf(tag, sizeof tag, "HPF5762_%02d", k);
        if (!r.m_bFBlock[k - 1] || !TagEquals(r.m_FBlock[k - 1].data(), tag)) return false;
    }
    return true;
}

// Maps an XY graph number to a colour from a fixed 17-entry table.
DWORD Code11XyColour(int number) {
    static const int rgb[17][3] = {{255, 255, 0},   {255, 0, 0},     {0, 255, 255},   {0, 255, 0},
                                   {255, 0, 255},   {255, 145, 0},   {145, 218, 0},   {0, 145, 145},
                                   {255, 255, 255}, {145, 145, 145}, {72, 109, 255},  {145, 255, 182},
                                   {255, 218, 145}, {255, 145, 182}, {182, 145, 255}, {145, 0, 145},
                                   {255, 136, 0}};
    // Numbers outside 0 to 16 fall back to entry 0.
    const int i = number >= 0 && number <= 16 ? number : 0;
    return parsercommon::RgbOf(rgb[i][0], rgb[i][1], rgb[i][2]);
}
} // namespace

bool CWaveHeadInfo::AnalyzeTextHeaderFormat11() {
    CountUsedChannelsOf(*this);
    // Counts the used calculation slots, 256 to 271. The frame size below subtracts this count in
    // the plain layout.
    DWORD calc = 0;
    for (int i = 0; i < kCalcCount; ++i) calc += IsChannelUsed(kCalcFirst + i) ? 1 : 0;
    m_nUsedCalcCount = calc;
    const int units = UsedLogicUnits(*this);
    // Functions 0 and 3 use 2 bytes per stored word. Other functions use 4 bytes per word and do
    // not subtract the calculation channels. For example, 10 used analog channels, 2 of them
    // calculation channels, and 1 logic unit give 2 * (10 - 2 + 1) = 18 bytes for a plain
    // function, or 4 * (10 + 1) = 44 otherwise.
    const bool plain = m_nFunction == 0 || m_nFunction == 3;
    const std::int64_t frame = plain ? 2 * (static_cast<std::int64_t>(m_nUsedAnalogCount) - calc + units)
                                     : 4 * (static_cast<std::int64_t>(m_nUsedAnalogCount) + units);
    m_nHeaderValue8 = m_nHeaderValue8b = static_cast<std::int32_t>(frame);
    m_nSampleRecordSize = m_nSampleRecordSize2 = static_cast<DWORD>(frame);  // bytes per sample record
    // Only the plain layout reserves 4 bytes per calculation channel after the frames.
    m_nCalcFrameBytes[0] = m_nCalcFrameBytes[1] = plain ? 4 * calc : 0;

    static const BYTE options[6] = {1, 0, 0, 0, 0, 1};
    SetUnitBlock(*this, options, 20);
    m_Unit.m_nUnitAnalogCount2 = 16;

    // A channel takes 2 * (e + 1) bytes: 2 normally, 4 with envelope. The second position starts 2
    // bytes into the channel's pair. So with envelope the first channels sit at (0, 2), (4, 6) and
    // so on; without it both positions are 0, 2, 4 and so on.
    const std::int64_t e = m_bEnvelope ? 1 : 0;
    std::int64_t p = 0, q = 2 * e;
    int order = 0, calcNo = 0;
    for (int ch = 0; ch < lm::header::kAnalogSlots; ++ch) {
        // Every slot is first reset to no position, stream kind 0 and data code 1. Slots that are
        // unused, or that the loops below skip, keep no earlier values.
        parsercommon::SetAnalogPos(*this, ch, -1, -1);
        m_AnalogExtra[ch].m_nStreamKind = 0;
        m_nChDataCode[ch] = 1;
        // Only used slots below 256 get frame positions and stream order, in slot order.
        if (ch < kCalcFirst && IsChannelUsed(ch)) {
            parsercommon::SetAnalogPos(*this, ch, p, q);
            m_nChDataCode[ch] = IsCalcResultChannel(ch) ? 3 : 1;
            m_nStreamOrder[order++] = ch;
            p += 2 * (e + 1);
            q += 2 * (e + 1);
        }
    }
    for (int i = 0; i < kCalcCount; ++i) {
        const int ch = kCalcFirst + i;
        if (!IsChannelUsed(ch)) continue;
        // Calculation channels follow all data-count frames, 4 bytes each, in slot order. For
        // example, with an 18-byte frame and 1000 samples, the second used calculation channel
        // sits at 18000 + 4 = 18004. Both of its positions are the same.
        const std::int64_t at = frame * static_cast<std::int64_t>(m_nDataCount) + 4 * calcNo++;
        parsercommon::SetAnalogPos(*this, ch, at, at);
        m_AnalogExtra[ch].m_nStreamKind = 2;
        m_nChDataCode[ch] = 4;
        // Calculation channels join the stream order after all the frame channels.
        m_nStreamOrder[order++] = ch;
    }
    m_nStreamOrderCount = order;

    // Logic channels follow the analog words; a unit's word is there when its character
    // of the used-logic string is not '0'.
    const CString used = GetUsedLogicString();
    // Logic words come after the a non-calculation analog words, and after the u unit words
    // already stored.
    const std::int64_t a = static_cast<std::int64_t>(m_nUsedAnalogCount) - calc;
    std::int64_t u = 0;
    int group = 0;
    // Reads at most four bits per character of the used-logic string, so the index used[k / 4]
    // below stays inside the string.
    const int bits = std::min(4 * used.GetLength(), lm::header::kLogicSlots);
    for (int k = 0; k < bits; ++k) {
        parsercommon::SetLogicPos(*this, k, -1, -1);
        if (IsLogicChannelUsed(k, true)) {
            // All four bits of a unit share one word. For example, with envelope (e = 1), a = 3
            // and u = 0, the positions are 12 and 14; without envelope, both are 6.
            parsercommon::SetLogicPos(*this, k, 2 * (e + 1) * (a + u), 2 * ((e + 1) * (a + u) + e));
            m_LogicExtra[k].m_nStreamGroup = group++;
        }
        // After a unit's last bit, u advances only when that unit is stored. A '0' unit therefore
        // takes no word, and later units move up.
        if (k % 4 == 3 && used[k / 4] != '0') ++u;
    }
    m_nSampleCount = GetDataCount();
    FillTexts(*this, false);
    return true;
}

bool CWaveHeadInfo::AnalyzeBinaryHeaderFormat11() {
    // Without a correctly tagged HPF5762_21 block, the method returns false before setting
    // anything.
    if (!m_bFBlock[20] || !TagEquals(m_FBlock[20].data(), "HPF5762_21")) return false;
    const BYTE* f21 = m_FBlock[20].data();
    // Functions of 5 and above use the slot for function 0 in the per-function tables.
    const int f = m_nFunction < 5 ? static_cast<int>(m_nFunction) : 0;
    m_nTimeBaseIndex[f] = static_cast<DWORD>(SByte(f21, 152));
    m_nPointsPerDiv = 100;
    m_nRecordingTable1[f] = static_cast<DWORD>(SByte(f21, 150));
    m_nRecordingTable2[f] = GetBEUInt32(f21 + 146);
    const int d = SByte(f21, 155);
    // The display format is an entry in a byte table at 156, chosen by the byte at 155. It is read
    // only when the entry lies inside the block; otherwise it is 0.
    m_nDisplayFormat = (d >= 0 && 156 + d < lm::header::kBlockSize) ? static_cast<DWORD>(SByte(f21, 156 + d)) : 0;
    // Both trigger stamps are a big-endian year followed by the date fields, with a 16-bit
    // fraction scaled by 10.
    m_dtTrigger = DateWithYear(GetBE16(f21 + 54), f21 + 56);
    m_nTriggerFraction = 10u * GetBE16(f21 + 61);
    m_dtTrigger2 = DateWithYear(GetBE16(f21 + 63), f21 + 65);
    m_nTriggerFraction2 = 10u * GetBE16(f21 + 70);

    if (m_nFunction == 1 && m_bFBlock[2]) {
        const std::int64_t n = GetBEInt64(m_FBlock[2].data() + 480);
        const CString variant = CStringFromField(m_HeaderBlock0.data(), 15);
        // The limit depends on the recorder variant in field 15 of header block 0. It applies only
        // when the byte at 150 is -2 and the 64-bit count at 480 of block index 2 lies above
        // 2147483647 minus the limit.
        std::int64_t limit = 2000001;
        if (variant == "QJ5762-02" || variant == "QJ5762-52") limit = 8000001;
        if (variant == "QJ5762-03" || variant == "QJ5762-53") limit = 16000001;
        if (SByte(f21, 150) == -2 && n > 2147483647LL - limit) {
            // Moves the trigger by the elapsed time of n points at 100 points per division. Only a
            // finite, non-negative value below 1e11 is applied, which keeps the int64 conversion
            // in range.
            const double s = GetTimePerDiv() * static_cast<double>(n) / 100.0;
            if (std::isfinite(s) && s >= 0 && s < 1e11) {
                const auto whole = static_cast<std::int64_t>(s);
                AddSeconds(m_dtTrigger, whole);
                // The fraction counts ten-thousandths of a second, as the carry at 10000 shows.
                // For example, with s = 12.34567, 12 s are added and the fraction grows by 3456;
                // if it was 7000, it becomes 10456, then 456 with 1 more second added.
                m_nTriggerFraction += static_cast<DWORD>((s - static_cast<double>(whole)) * 10000.0);
                if (m_nTriggerFraction >= 10000) {
                    m_nTriggerFraction -= 10000;
                    AddSeconds(m_dtTrigger, 1);
                }
            }
            // The sample count is zeroed whenever the count exceeds the limit, even when s is
            // rejected.
            m_nSampleCount = 0;
        }
    }
    m_Trigger.m_nFuncTrigger1[f] = static_cast<DWORD>(SByte(f21, 176));
    m_Trigger.m_nFuncTrigger2[f] = static_cast<DWORD>(SByte(f21, 153));
    for (int i = 0; i < 3; ++i) m_Trigger.m_nSettings[i] = static_cast<DWORD>(SByte(f21, 178 + i));
    m_Trigger.m_nSettings[3] = 0;
    m_bModel5541 = 0;

    const int wide = SByte(f21, 380);
    // Byte 0 gives 2, byte 1 gives 1, and any other value gives 0.
    m_bLogicWide = wide == 0 ? 2 : wide == 1 ? 1 : 0;
    const DWORD graphs = GetWaveDivideNum(0);
    for (int u = 0; u < 16; ++u) {
        LogicLoadExtra& x = m_LogicExtra[u];
        for (int b = 0; b < 4; ++b) {
            x.m_nBitDisplayValue[b] = SByte(f21, 300 + 4 * u + b);
            x.m_nBitLastWord[b] = SByte(f21, 433 + 4 * u + b);
        }
        // The graph entry is written only for a graph count from 1 to 16, at index count - 1.
        if (graphs >= 1 && graphs <= 16) m_LogicCh[u].m_nGraphOfDivide[graphs - 1] = static_cast<DWORD>(SByte(f21, 364 + u));
        x.m_nWord[0] = SByte(f21, 401 + u);
        x.m_nWord[1] = SByte(f21, 417 + u);
        // Four units share each byte from 397 onwards, and the stored value is one more than the
        // byte.
        x.m_nValue = SByte(f21, 397 + u / 4) + 1;
    }

    // Block 22 is optional. Without it, the XY graphs and the two-point scaling flag keep their
    // earlier values.
    if (m_bFBlock[21] && TagEquals(m_FBlock[21].data(), "HPF5762_22")) {
        const BYTE* f22 = m_FBlock[21].data();
        m_bTwoPointScaling = static_cast<DWORD>(SByte(f22, 65));
        m_Trigger.m_nHeaderSettings2[0] = static_cast<DWORD>(SByte(f22, 480));
        m_Trigger.m_nHeaderSettings2[1] = static_cast<DWORD>(SByte(f22, 481));
        int first = 0, second = 0;
        FirstStoredPair(*this, first, second);
        for (int k = 0; k < lm::header::kXyGraphCount; ++k) {
            XyGraphDisplay& xd = m_XyDisplay[k];
            // Only the first 8 graphs come from the block. The others take their own index as the
            // number, stay disabled and use the first stored pair.
            const int number = k < 8 ? SByte(f22, 20 + k) : k;
            xd.m_nNumber = static_cast<DWORD>(number);
            xd.m_crColor = Code11XyColour(number);
            xd.m_bEnabled = k < 8 && SByte(f22, 12 + k) != 0;
            int x = first, y = second;
            if (k < 8) {
                // A selector byte of 2 means the axis is a calculation channel, 256 plus the index
                // byte. Otherwise the byte is the analog channel itself. The first stored pair is
                // given to StoredOr as the alternative.
                x = SByte(f22, 274 + k) == 2 ? kCalcFirst + SByte(f22, 290 + k) : SByte(f22, 28 + k);
                y = SByte(f22, 282 + k) == 2 ? kCalcFirst + SByte(f22, 298 + k) : SByte(f22, 36 + k);
            }
            parsercommon::SetXyEntry(*this, k, StoredOr(*this, x, first), StoredOr(*this, y, second));
            // All graphs take the same line option, byte 47.
            xd.m_nLineOption = static_cast<DWORD>(SByte(f22, 47));
        }
    }
    if (m_bFBlock[2]) m_nHeaderNumber = GetBE32(m_FBlock[2].data() + 464);

    m_nHistoryCount = 0;
    m_nHistoryPos.clear();
    if (m_bFBlock[3] && TagEquals(m_FBlock[3].data(), "HPF5762_04") && m_bFBlock[19] &&
        TagEquals(m_FBlock[19].data(), "HPF5762_20")) {
        const auto ring = [&](int m) {
            // Ring entries 0 to 59 are at offset 32 of block 4. Each later group of 60 is at
            // offset 12 of the next block, so entry 130 comes from index 5, offset 92.
            return m < 60 ? GetBEInt64(m_FBlock[3].data() + 32 + 8 * (m % 60))
                          : GetBEInt64(m_FBlock[3 + m / 60].data() + 12 + 8 * (m % 60));
        };
        const int a = std::clamp<int>(GetBE16(m_FBlock[3].data() + 30), 0, 1000);
        const int b = std::clamp<int>(GetBE16(m_FBlock[3].data() + 28), 0, 1000);
        // When the word at 30 is non-zero, all 1000 entries are read in ring order starting at the
        // word at 28. Otherwise the word at 28 gives how many to read from entry 0. For example, 1
        // and 250 read 250 to 999, then 0 to 249. Each position is stored plus 1.
        const int count = a != 0 ? 1000 : b;
        const int start = a != 0 ? b : 0;
        for (int i = 0; i < count; ++i) m_nHistoryPos.push_back(1 + ring((start + i) % 1000));
        m_nHistoryCount = static_cast<DWORD>(count);
    }

    // Unit rows: a missing kind 1, 2 or 3 ends the walk, a missing kind 4 its row.
    for (int r = 0; r < 32; ++r) {
        // Each unit row takes 15 V slots; columns 0 to 3 are kinds 1 to 4. Row r covers channels
        // 8r to 8r + 7, and each kind has its own channel count.
        const int s = 15 * r;
        const auto count = [&](int col) { return UnitRowChannels(m_VBlock[s + col].data()); };
        if (!m_bVBlock[s]) break;
        const BYTE* k1 = m_VBlock[s].data();
        for (int j = 0; j < count(0); ++j) {
            const int ch = 8 * r + j;
            AnalogChannelRecord& c = m_AnalogCh[ch];
            AnalogLoadExtra& x = m_AnalogExtra[ch];
            const int type = SByte(k1, 16 + j);
            c.m_nInputType = static_cast<DWORD>(type);
            // Only input type 12 under function 0 gives channel type 6; every other case gives 1.
            c.m_nChType = (type == 12 && m_nFunction == 0) ? 6 : 1;
            const int sel = SByte(k1, 24 + j);
            c.m_nInputSel = static_cast<DWORD>(sel);
            // The input table is written only for selectors 0 to 9.
            if (sel >= 0 && sel <= 9) c.m_nInputTable[sel] = static_cast<DWORD>(SByte(k1, 32 + j));
            c.m_nFilterIndex = static_cast<DWORD>(SByte(k1, 40 + j));
            x.m_nAfterZeroWord = SByte(k1, 48 + j);
            x.m_nAfterFilterWord = SByte(k1, 64 + j);
            x.m_nSettingWord[1] = SByte(k1, 144 + j);
            x.m_nSettingWord[3] = SByte(k1, 152 + j);
            x.m_nSettingWord[7] = SByte(k1, 160 + j);
            x.m_nSettingWord[8] = SByte(k1, 168 + j);
            x.m_nSettingWord[2] = GetBEInt16(k1 + 176 + 2 * j);
            x.m_nSettingWord[4] = GetBEInt16(k1 + 192 + 2 * j);
            x.m_nSettingWord[5] = GetBEInt16(k1 + 208 + 2 * j);
            x.m_nSettingWord[9] = x.m_nSettingWord[13] = GetBEInt16(k1 + 256 + 2 * j);
            x.m_nSettingWord[14] = GetBEInt16(k1 + 272 + 2 * j);
        }
        if (!m_bVBlock[s + 1]) break;
        const BYTE* k2 = m_VBlock[s + 1].data();
        for (int j = 0; j < count(1); ++j) {
            const int ch = 8 * r + j;
            AnalogChannelRecord& c = m_AnalogCh[ch];
            m_AnalogExtra[ch].m_nDisplayWord = SByte(k2, 24 + j);
            const int z = k2[64 + j];
            // Bytes 0 and 1 map to zoom 8 and 9; the others shift down by 2, so 5 gives 3.
            c.m_nZoomIndex = static_cast<DWORD>(z < 2 ? z + 8 : z - 2);
            c.m_nGraphOfDivide[1] = static_cast<DWORD>(SByte(k2, 33 + 4 * j));
            c.m_nGraphOfDivide[3] = static_cast<DWORD>(SByte(k2, 34 + 4 * j));
            c.m_nGraphOfDivide[7] = static_cast<DWORD>(SByte(k2, 35 + 4 * j));
            const int sel = static_cast<int>(c.m_nInputSel);
            // Each channel has a 14-word zero-position table, 28 bytes long. The selector read
            // from kind 1 of the same row picks the entry, so kind 1 must be read first.
            if (sel >= 0 && sel <= 13) c.m_nZeroPositionPercent = static_cast<DWORD>(GetBEInt16(k2 + 80 + 28 * j + 2 * sel));
            c.m_bVariable = k2[328 + j];
            c.m_dVariableUpper = RoundedSingle(k2 + 336 + 4 * j, 6);
            c.m_dVariableLower = RoundedSingle(k2 + 368 + 4 * j, 6);
            c.m_bInverted = static_cast<DWORD>(SByte(k2, 72 + j));
            // The word is thousandths above 1. For example, 250 gives (250 + 1000) / 1000 = 1.25.
            // Channel type 2 always gives 1.0.
            c.m_dRangeValue = c.m_nChType == 2 ? 1.0 : (GetBEInt16(k2 + 304 + 2 * j) + 1000) / 1000.0;
        }
        if (!m_bVBlock[s + 2]) break;
        const BYTE* k3 = m_VBlock[s + 2].data();
        for (int j = 0; j < count(2); ++j) {
            AnalogChannelRecord& c = m_AnalogCh[8 * r + j];
            c.m_nScalingMode = c.m_nChType == 2 ? 0 : k3[48 + j];
            ReadScalingSingles(c, k3 + 120 + 4 * j);
        }
        if (m_bVBlock[s + 3]) ReadRowResolutions(*this, r, m_VBlock[s + 3].data());
    }

    // Calculation-channel units are read block by block, and the walk stops at the first block
    // whose chain is not loaded. For example, nn = 35 and k = 2 give channel 262, from offset 428.
    for (int nn = 34; nn <= 37 && UnitBlockLoaded(*this, nn); ++nn)
        for (int k = 0; k < 4; ++k)
            m_AnalogCh[kCalcFirst + 4 * (nn - 34) + k].m_strScalingUnit =
                CStringAt(m_FBlock[nn - 1].data(), 412 + 8 * k, 6);

    ClearEventMarks();
    m_nEventMarkNextId = 0;
    DeriveChannels(*this, LogicGraph::Field);
    return true;
}

bool CWaveHeadInfo::RewriteHeaderFormat11(CRewriteImage& image) {
    // Other format codes are rejected. For format 11, the result is that of ForEachHeaderBlock.
    if (m_nDataFormat != 11) return false;
    const int title = GetMaxCommentLen();
    const TextBlockStyle style{GetMaxChCommentLen(), GetMaxUnitLen(), Pad::Nuls};
    // Variable display fields are written only when m_bRewriteVariable is set.
    const bool v = m_bRewriteVariable != 0;
    return image.ForEachHeaderBlock(GetHeaderBlockCount(), [&](int, BYTE* b) {
        if (TagEquals(b, "HW")) {
            PutText(b + 348, 48, m_strTitleComment, title, Pad::Nuls);
        } else if (TagEquals(b, "HC") || TagEquals(b, "HU")) {
            // The block's channel field is 1-based, while the record index is 0-based.
            const AnalogChannelRecord* c = StoredRecord(m_AnalogCh, std::int64_t{FieldAtoi(b, 1)} - 1);
            if (!c) return;  // skipped; later blocks are still rewritten
            PutChannelTexts(b, *c, style);
            if (v) PutVariableFields(b, *c);
        } else if (TagEquals(b, "HL") || TagEquals(b, "HG")) {
            // Digit 13 and letter 14 give the logic index. For example, "2C" gives 4 * 2 + 2 = 10.
            const int l = 4 * (b[13] - '0') + (b[14] - 'A');
            if (l < 0 || l >= lm::header::kLogicSlots) return;
            PutBitComments(b, m_LogicCh[l], style);
        } else if (TagStartsWith(b, "HPF") || TagStartsWith(b, "HOF")) {
            const int nn = AtoiAt(b, 8);
            // Only a unit block whose units were loaded: the others' units are unknown.
            if (nn < 34 || nn > 37 || !UnitBlockLoaded(*this, nn)) return;
            // Writes the same four 8-byte fields that the loader read at 412 + 8k, each holding at
            // most 6 characters padded with NULs.
            for (int k = 0; k < 4; ++k)
                PutText(b + 412 + 8 * k, 8, m_AnalogCh[kCalcFirst + 4 * (nn - 34) + k].m_strScalingUnit, 6, Pad::Nuls);
        } else if (TagStartsWith(b, "HPV") || TagStartsWith(b, "HOV")) {
            // Character 9 gives the unit, with '1' as unit 0. Character 8 selects the kind of row.
            const int unit = b[9] - '1';
            if (unit < 0 || unit >= 32) return;
            for (int j = 0; j < 8; ++j) {
                const AnalogChannelRecord* stored = StoredRecord(m_AnalogCh, 8 * unit + j);
                if (!stored) continue;
                const AnalogChannelRecord& c = *stored;
                // Kind-2 rows are written only for a variable rewrite; kind-3 rows are always
                // written.
                if (b[8] == '2' && v) {
                    b[328 + j] = static_cast<BYTE>(c.m_bVariable);
                    PutBESingle(b + 336 + 4 * j, c.m_dVariableUpper);
                    PutBESingle(b + 368 + 4 * j, c.m_dVariableLower);
                    const bool raw = c.m_nScalingMode != 0;
                    // With a gain of 0 the raw values cannot be computed: the old bytes stay.
                    if (!raw || c.m_dScalingGain != 0.0) {
                        // The raw limits undo the scaling. For example, with gain 2 and offset 1,
                        // an upper limit of 9 is stored as 4. With scaling mode 0, the raw values
                        // are the displayed values.
                        const auto toRaw = [&](double x) { return raw ? (x - c.m_dScalingOffset) / c.m_dScalingGain : x; };
                        PutBESingle(b + 400 + 4 * j, toRaw(c.m_dVariableUpper));
                        PutBESingle(b + 432 + 4 * j, toRaw(c.m_dVariableLower));
                    }
                } else if (b[8] == '3') {
                    b[48 + j] = static_cast<BYTE>(c.m_nScalingMode);
                    const auto s = ScalingValues(c);
                    // The six scaling values are written at a stride of 32 bytes per value and 4
                    // bytes per channel. The unit field holds at most 7 characters.
                    for (int k = 0; k < 6; ++k) PutBESingle(b + 120 + 32 * k + 4 * j, s[k]);
                    PutText(b + 56 + 8 * j, 8, c.m_strScalingUnit, 7, Pad::Nuls);
                }
            }
        }
    });
}
