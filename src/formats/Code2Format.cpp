// Data-format code 2 (model "5779" recorders): the text parser, the byte-level parser of
// the "HPF5779_1/2/4" setting blocks and the per-unit "HPV" rows, and the rewriter.
#include <algorithm>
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

// Fills the channel counts, data positions, unit block and sample count from shared helpers, then
// reads the trigger date from fixed character positions of header block 0. The same date and
// fraction go into both the first and second trigger members. It always returns true.
bool CWaveHeadInfo::AnalyzeTextHeaderFormat2() {
    CountUsedChannelsOf(*this);
    SetCode28Positions(*this, static_cast<std::int64_t>(GetHeaderSize()));
    static const BYTE options[6] = {1, 0, 1, 1, 1, 1};
    SetUnitBlock(*this, options, 20);
    m_nSampleCount = GetDataCount();
    // Trigger: two-digit year at byte 84, then month, day, hour, minute, second; the
    // digits after the seconds are hundredths.
    const BYTE* b0 = m_HeaderBlock0.data();
    m_dtTrigger = m_dtTrigger2 = parsercommon::MakeDate(parsercommon::TwoDigitYear(AtoiAt(b0, 84)), AtoiAt(b0, 87), AtoiAt(b0, 90),
                                          AtoiAt(b0, 96), AtoiAt(b0, 99), AtoiAt(b0, 102));
    // A negative parse becomes 0 and anything above 99 becomes 99 before scaling by 100. For
    // example, a parsed 37 stores 3700, 150 stores 9900 and -4 stores 0.
    const int fraction = std::max(0, AtoiAt(b0, 105));
    m_nTriggerFraction = m_nTriggerFraction2 = static_cast<DWORD>(100 * std::min(fraction, 99));
    FillTexts(*this, false);
    return true;
}

// Returns false before changing any member unless the first two F blocks are present and carry the
// "HPF5779_1" and "HPF5779_2" tags. The fourth F block and the V and E blocks are optional, and
// each missing one only skips its part.
bool CWaveHeadInfo::AnalyzeBinaryHeaderFormat2() {
    if (!m_bFBlock[0] || !TagEquals(m_FBlock[0].data(), "HPF5779_1")) return false;
    if (!m_bFBlock[1] || !TagEquals(m_FBlock[1].data(), "HPF5779_2")) return false;
    const BYTE* f1 = m_FBlock[0].data();
    const BYTE* f2 = m_FBlock[1].data();
    // Only function codes 0 to 4 get their own slot in the per-function tables; any larger code is
    // written to slot 0.
    const int f = m_nFunction < 5 ? static_cast<int>(m_nFunction) : 0;
    m_nTimeBaseIndex[f] = static_cast<DWORD>(SByte(f1, 69));
    m_nPointsPerDiv = 100;
    m_nRecordingTable1[f] = static_cast<DWORD>(SByte(f1, 67));
    m_nRecordingTable2[f] = GetBEUInt32(f1 + 63);
    m_nDisplayFormat = static_cast<DWORD>(SByte(f1, 91));
    m_Trigger.m_nFuncTrigger1[f] = static_cast<DWORD>(SByte(f1, 71));
    m_Trigger.m_nFuncTrigger2[f] = static_cast<DWORD>(SByte(f1, 70));
    for (int i = 0; i < 3; ++i) m_Trigger.m_nSettings[i] = static_cast<DWORD>(SByte(f1, 72 + i));
    m_Trigger.m_nSettings[3] = 0;
    m_bTwoPointScaling = static_cast<DWORD>(SByte(f2, 114));

    // When a graph has no usable stored channel of its own, the first two stored channels are the
    // fallback X and Y.
    int first = 0, second = 0;
    FirstStoredPair(*this, first, second);
    for (int k = 0; k < lm::header::kXyGraphCount; ++k) {
        XyGraphDisplay& xd = m_XyDisplay[k];
        // Only graphs 0 to 7 have a number byte in F2, and they are enabled only when that byte is
        // non-zero. Graphs from 8 on cycle the numbers 1 to 8 and stay disabled. For example, k =
        // 10 gets number 3, and a zero byte for k = 2 still picks colour 3.
        const int number = k < 8 ? SByte(f2, 89 + k) : k % 8 + 1;
        xd.m_nNumber = static_cast<DWORD>(number);
        xd.m_crColor = Code28XyColour(number != 0 ? number : k % 8 + 1);
        xd.m_bEnabled = number != 0 && k < 8;
        // The X and Y channel bytes at 97+k and 105+k apply only to the first 8 graphs. StoredOr
        // is given the fallback pair member as its second argument.
        parsercommon::SetXyEntry(*this, k, StoredOr(*this, k < 8 ? SByte(f2, 97 + k) : first, first),
                                 StoredOr(*this, k < 8 ? SByte(f2, 105 + k) : second, second));
        // Every graph gets the same line option from F2 byte 84.
        xd.m_nLineOption = static_cast<DWORD>(SByte(f2, 84));
    }

    m_bLogicWide = 1;
    // Only a divide count from 1 to 16 names a slot of m_nGraphOfDivide, and the graph byte goes
    // to slot count-1. Any other count leaves the logic graph slots untouched.
    const DWORD graphs = GetWaveDivideNum(0);
    for (int u = 0; u < 4; ++u) {
        LogicLoadExtra& x = m_LogicExtra[u];
        for (int b = 0; b < 4; ++b) {
            x.m_nBitDisplayValue[b] = SByte(f2, 264 + 4 * u + b);
            x.m_nBitLastWord[b] = SByte(f2, 268 + 4 * u + b);
        }
        if (graphs >= 1 && graphs <= 16) m_LogicCh[u].m_nGraphOfDivide[graphs - 1] = static_cast<DWORD>(SByte(f2, 284 + u));
        x.m_nWord[0] = SByte(f2, 256 + u);
        x.m_nWord[1] = SByte(f2, 260 + u);
        // Word 2 has no source in this format and is cleared.
        x.m_nWord[2] = 0;
    }

    // The fourth F block only describes analog channels 8 to 15.
    if (m_bFBlock[3] && TagEquals(m_FBlock[3].data(), "HPF5779_4")) {
        const BYTE* f4 = m_FBlock[3].data();
        const double rom = GetRomVersionNumber();
        for (int i = 0; i < 8; ++i) {
            const int ch = 8 + i;
            AnalogChannelRecord& c = m_AnalogCh[ch];
            // ROM versions from 5.51 to 5.99 take the variable range from fields 26 and 27 of the
            // channel's own block when it is stored. Otherwise they use a fixed ±200 and turn
            // variable display off. All other versions read the flag and the two single-precision
            // limits from the fourth F block.
            if (rom < 5.51 || rom > 5.99) {
                c.m_bVariable = static_cast<DWORD>(SByte(f4, 112 + i));
                c.m_dVariableUpper = RoundedSingle(f4 + 128 + 4 * i, 7);
                c.m_dVariableLower = RoundedSingle(f4 + 160 + 4 * i, 7);
            } else if (!m_bChStored[ch]) {
                c.m_bVariable = 0;
                c.m_dVariableUpper = 200.0;
                c.m_dVariableLower = -200.0;
            } else {
                c.m_bVariable = 1;
                c.m_dVariableUpper = GetFieldDouble(m_ChBlock[ch].data(), 26);
                c.m_dVariableLower = GetFieldDouble(m_ChBlock[ch].data(), 27);
            }
            c.m_nZoomIndex = static_cast<DWORD>(SByte(f4, 120 + i));
            c.m_nZeroPositionPercent = GetBEUInt32(f4 + 192 + 4 * i);
            c.m_nGraphOfDivide[1] = static_cast<DWORD>(SByte(f4, 80 + i));
            c.m_nGraphOfDivide[3] = static_cast<DWORD>(SByte(f4, 88 + i));
            c.m_nGraphOfDivide[7] = static_cast<DWORD>(SByte(f4, 96 + i));
        }
    }

    // Unit rows: a missing column 0, 1 or 2 ends the walk; a missing column 3 its row.
    for (int r = 0; r < 32; ++r) {
        // Unit row r owns V blocks 15r to 15r+3 and channels 8r to 8r+7, so 32 rows reach channel
        // 255.
        const int s = 15 * r;
        if (!m_bVBlock[s]) break;
        const BYTE* k1 = m_VBlock[s].data();
        for (int j = 0; j < UnitRowChannels(k1); ++j) {
            const int ch = 8 * r + j;
            AnalogChannelRecord& c = m_AnalogCh[ch];
            AnalogLoadExtra& x = m_AnalogExtra[ch];
            c.m_nInputType = static_cast<DWORD>(SByte(k1, 32 + j));
            const int sel = SByte(k1, 40 + j);
            c.m_nInputSel = static_cast<DWORD>(sel);
            // Any selector is stored, but only 0 to 9 index the input table. A selector outside
            // that range leaves the table as it was.
            if (sel >= 0 && sel <= 9) c.m_nInputTable[sel] = static_cast<DWORD>(SByte(k1, 48 + j));
            c.m_nFilterIndex = static_cast<DWORD>(SByte(k1, 56 + j));
            x.m_nAfterZeroWord = SByte(k1, 128 + j);
            x.m_nAfterFilterWord = SByte(k1, 136 + j);
            x.m_nSettingWord[1] = SByte(k1, 152 + j);
            x.m_nSettingWord[3] = SByte(k1, 160 + j);
            x.m_nSettingWord[7] = SByte(k1, 168 + j);
            x.m_nSettingWord[2] = GetBEInt16(k1 + 176 + 2 * j);
            x.m_nSettingWord[4] = GetBEInt16(k1 + 192 + 2 * j);
            x.m_nSettingWord[5] = GetBEInt16(k1 + 208 + 2 * j);
            c.m_nZeroPositionPercent = GetBEUInt32(k1 + 256 + 4 * j);
            c.m_nZoomIndex = static_cast<DWORD>(SByte(k1, 288 + j));
            c.m_nChType = static_cast<DWORD>(SByte(k1, 296 + j));
            x.m_nDisplayWord = SByte(k1, 320 + j);
            c.m_nGraphOfDivide[1] = static_cast<DWORD>(SByte(k1, 336 + j));
            c.m_nGraphOfDivide[3] = static_cast<DWORD>(SByte(k1, 344 + j));
            c.m_nGraphOfDivide[7] = static_cast<DWORD>(SByte(k1, 352 + j));
        }
        if (!m_bVBlock[s + 1]) break;
        const BYTE* k2 = m_VBlock[s + 1].data();
        for (int j = 0; j < UnitRowChannels(k2); ++j) {
            const int sel = static_cast<int>(m_AnalogCh[8 * r + j].m_nInputSel);
            // This overrides the zero position read from column 0. It uses a 16-bit field chosen
            // by the selector from that column, in a table of 16 entries per selector. For
            // example, sel = 2 and j = 3 gives 280 + 2·35 = 350. A negative selector, or a field
            // past the block end, keeps the column-0 value.
            const int at = 280 + 2 * (16 * sel + j);
            if (sel >= 0 && at + 2 <= lm::header::kBlockSize)
                m_AnalogCh[8 * r + j].m_nZeroPositionPercent = static_cast<DWORD>(GetBEInt16(k2 + at));
        }
        if (!m_bVBlock[s + 2]) break;
        const BYTE* k3 = m_VBlock[s + 2].data();
        for (int j = 0; j < UnitRowChannels(k3); ++j) {
            AnalogChannelRecord& c = m_AnalogCh[8 * r + j];
            // m_nChType was set by the column-0 loop above, so that loop must run first.
            // Calculated channels (type 2) get scaling mode 0 and range 1.0.
            const bool calc = c.m_nChType == 2;
            c.m_bVariable = static_cast<DWORD>(SByte(k3, 80 + j));
            c.m_dVariableUpper = RoundedSingle(k3 + 88 + 4 * j, 7);
            c.m_dVariableLower = RoundedSingle(k3 + 120 + 4 * j, 7);
            c.m_nScalingMode = calc ? 0 : k3[280 + j];
            ReadScalingSingles(c, k3 + 288 + 4 * j);
            // The range comes from setting word 2 read in column 0. For example, a word of 500
            // gives (500 + 1000) / 1000 = 1.5.
            c.m_dRangeValue = calc ? 1.0 : (m_AnalogExtra[8 * r + j].m_nSettingWord[2] + 1000) / 1000.0;
        }
        if (m_bVBlock[s + 3]) ReadRowResolutions(*this, r, m_VBlock[s + 3].data());
    }

    ClearEventMarks();
    m_nEventMarkNextId = 0;
    if (m_bEBlock[0]) {
        // The mark count is a big-endian 16-bit value at offset 16 of E block 0; a negative count
        // reads as 0. E blocks 1 to 199 hold 125 four-byte positions each from offset 12. For
        // example, mark 130 lies in block 2 at offset 12 + 4·5 = 32. The walk stops at the first
        // missing block.
        const int n = std::max<int>(0, GetBEInt16(m_EBlock[0].data() + 16));
        for (int i = 0; i < n; ++i) {
            const int slot = i / 125 + 1;
            if (slot >= 200 || !m_bEBlock[slot]) break;
            AddEventMark(GetBEUInt32(m_EBlock[slot].data() + 12 + 4 * (i % 125)), 0, "");
        }
    }
    DeriveChannels(*this, LogicGraph::FieldMinusOne);
    return true;
}

// Patches only blocks this format owns. Numbered text blocks are written by PutNumberedTextBlock.
// Among "HPV"/"HOV" blocks, only those with '3' or '4' at byte 8 are changed. The return value is
// whatever ForEachHeaderBlock reports.
bool CWaveHeadInfo::RewriteHeaderFormat2(CRewriteImage& image) {
    if (m_nDataFormat != 2) return false;
    const int title = GetMaxCommentLen();
    const TextBlockStyle style{GetMaxChCommentLen(), GetMaxUnitLen(), Pad::Spaces};
    return image.ForEachHeaderBlock(GetHeaderBlockCount(), [&](int, BYTE* b) {
        if (PutNumberedTextBlock(b, *this, title, style)) return;
        if (TagStartsWith(b, "HPV") || TagStartsWith(b, "HOV")) {
            // The unit is the character at byte 9 counted from '1'. For example, '3' gives unit 2,
            // which covers channels 16 to 23. Values outside 0 to 31 leave the block untouched.
            const int unit = b[9] - '1';
            if (unit < 0 || unit >= 32 || (b[8] != '3' && b[8] != '4')) return;
            for (int j = 0; j < 8; ++j) {
                // Channels that StoredRecord does not return keep their bytes in the image
                // unchanged.
                const AnalogChannelRecord* stored = StoredRecord(m_AnalogCh, 8 * unit + j);
                if (!stored) continue;
                const AnalogChannelRecord& c = *stored;
                if (b[8] == '3') {
                    b[280 + j] = static_cast<BYTE>(c.m_nScalingMode);
                    const auto v = ScalingValues(c);
                    // Each of the six scaling values has a 32-byte table with one 4-byte
                    // big-endian single per channel. Value k of channel j is at 288 + 32k + 4j.
                    for (int k = 0; k < 6; ++k) PutBESingle(b + 288 + 32 * k + 4 * j, v[k]);
                } else {
                    // The unit text fills an 8-byte field per channel. At most 7 characters are
                    // written, and the rest is padded with spaces.
                    PutText(b + 16 + 8 * j, 8, c.m_strScalingUnit, 7, Pad::Spaces);
                }
            }
        }
    });
}
