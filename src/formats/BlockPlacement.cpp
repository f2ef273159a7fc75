/*
 * Routes each 512-byte header block to a slot of the record by its tag and, for most tags, by a
 * number read from inside the block. PutSlot guards the writes whose slot comes from block
 * contents: it rejects slots outside 0..N-1 and sets the present flag only when it copies. The
 * constructor lists the used analog, logic and pulse channels once. PlaceDefault then gives the
 * k-th block of a tag to the k-th listed channel through counters kept across calls, so one placer
 * must see a file's blocks in file order. PlaceCombined keeps its own source-file index and
 * restarts the per-file counters at each "HW".
 */
#include "formats/BlockPlacement.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/ByteOrder.h"
#include "formats/FileRecognition.h"
#include "formats/QjCommentBlocks.h"
#include "header/HeaderFields.h"
#include "header/WaveHeadInfo.h"

namespace {
constexpr int kBlock = 512;

// This copies a whole block, so the source must hold at least 512 bytes.
void Copy(HeaderBlock& dst, const BYTE* src) { std::memcpy(dst.data(), src, kBlock); }

template <std::size_t N>
bool PutSlot(HeaderBlock (&table)[N], BYTE (&flags)[N], std::int64_t slot, const BYTE* b) {
    // Because the slot is 64-bit, callers can pass arithmetic on block numbers unchecked. Any
    // value outside the table returns false and nothing is written.
    if (slot < 0 || slot >= static_cast<std::int64_t>(N)) return false;
    Copy(table[slot], b);
    flags[slot] = 1;
    return true;
}

// The number that starts at byte pos of the block (atoi rules, bounded by the block). In 64
// bits, so that the slot arithmetic on a hostile number cannot overflow: it names no slot.
std::int64_t NumberAt(const BYTE* b, int pos) { return AtoiAt(b, pos); }

// Marks the code-14 comment block just placed in "V" slot `slot`, when it is one.
void MarkCode14Comment(CWaveHeadInfo& r, const BYTE* b, int p, int q, int slot) {
    // The flag is set only when qjcomments places the decoded channel's or bit's comment in
    // exactly this "V" slot, so a block with a matching tag in another slot marks nothing.
    int want = -1, offset = 0;
    const char* tag = nullptr;
    if (TagEquals(b, "HOVA5915_01") && p >= 0 && q >= 0 && q < 15) {
        // "HOVA" blocks address analog channel p*15+q, e.g. p 2 and q 4 give channel 34.
        const int ch = p * 15 + q;
        if (qjcomments::AnalogCommentBlock(ch, want, tag, offset) && want == slot)
            r.m_QjComments.m_bAnalog[ch] = 1;
    } else if (TagEquals(b, "HOVW5915_01") && p >= 0 && q >= 0 && q < 2) {
        // "_01" addresses channels from 256, two per p, and "_03" addresses channels from 264 by
        // q.
        const int ch = 256 + 2 * p + q;
        if (qjcomments::AnalogCommentBlock(ch, want, tag, offset) && want == slot)
            r.m_QjComments.m_bAnalog[ch] = 1;
    } else if (TagEquals(b, "HOVW5915_03") && q >= 0) {
        const int ch = 264 + q;
        if (qjcomments::AnalogCommentBlock(ch, want, tag, offset) && want == slot)
            r.m_QjComments.m_bAnalog[ch] = 1;
    } else if (TagEquals(b, "HOVL5915_02") && p >= 0 && p < 4 && q >= 0 && q < 4) {
        const int bit = 4 * p + q;
        if (qjcomments::LogicCommentBlock(bit, want, tag, offset) && want == slot)
            r.m_QjComments.m_bLogicBit[bit] = 1;
    }
}

int HexDigit(BYTE c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // A character that is not a hex digit reads as 0, which makes the "HPE" slot -1, and PutSlot
    // rejects it.
    return 0;
}
} // namespace

CBlockPlacer::CBlockPlacer(CWaveHeadInfo& rec) : m_rec(rec) {
    const int code = rec.m_nDataFormat;
    // These codes place blocks by numbers held in the blocks themselves, so no used-channel lists
    // are built.
    if (code == 14 || code == 15 || code == 9) return;
    for (int ch = 0; ch < lm::header::kAnalogSlots; ++ch)
        if (rec.IsChannelUsed(ch)) m_usedAnalog.push_back(ch);
    for (int ch = 0; ch < lm::header::kLogicSlots; ++ch)
        if (rec.IsLogicChannelUsed(ch, true)) m_usedLogic.push_back(ch);
    const CString pulses = rec.GetUsedPulseString();
    // The pulse string has one character per pulse channel, and only '1' marks a used one;
    // characters past kPulseSlots are ignored.
    for (int ch = 0; ch < pulses.GetLength() && ch < lm::header::kPulseSlots; ++ch)
        if (pulses[ch] == '1') m_usedPulse.push_back(ch);
}

void CBlockPlacer::Place(const BYTE* b) {
    switch (m_rec.m_nDataFormat) {
    case 14: PlaceCode14(b); break;
    case 15: PlaceCode15(b); break;
    default: PlaceDefault(b); break;
    }
}

void CBlockPlacer::PlaceDefault(const BYTE* b) {
    CWaveHeadInfo& r = m_rec;
    const int code = r.m_nDataFormat;
    const DWORD family = r.m_nModelFamily;
    // The k-th block of a kind goes to the k-th stored channel (slot 0 when there is none).
    auto nth = [](const std::vector<int>& used, int k) {
        return k < static_cast<int>(used.size()) ? used[k] : 0;
    };
    if (TagEquals(b, "HC") || TagEquals(b, "HU")) {
        if (code == 9 && TagEquals(b, "HC")) {
            // Four ASCII digits at bytes 12-15 give unit and channel: unit 2 channel 3 gives slot
            // 16+2 = 18, and channel 99 of unit 1 gives slot 256. Bytes that are not digits give
            // some other number, which PutSlot drops when it falls outside the table.
            const int uu = 10 * (b[12] - '0') + (b[13] - '0');
            const int cc = 10 * (b[14] - '0') + (b[15] - '0');
            const int slot = cc == 99 ? 255 + uu : (uu - 1) * 16 + (cc - 1);
            PutSlot(r.m_ChBlock, r.m_bChStored, slot, b);
            return;
        }
        // Once kAnalogSlots blocks have been counted, later "HC"/"HU" blocks are dropped.
        if (m_nHc >= lm::header::kAnalogSlots) return;
        PutSlot(r.m_ChBlock, r.m_bChStored, nth(m_usedAnalog, m_nHc++), b);
    } else if (TagEquals(b, "HC_02")) {
        // Only code 13 stores the second channel block, and it uses its own counter.
        if (code == 13 && m_nHc02 < lm::header::kAnalogSlots)
            PutSlot(r.m_ChBlock2, r.m_bChBlock2, nth(m_usedAnalog, m_nHc02++), b);
    } else if (TagEquals(b, "HZ")) {
        const int n = FieldAtoi(b, 1);
        // Numbers 1 to 32 go to slots 256..287; other numbers are dropped.
        if (n >= 1 && n <= 32) PutSlot(r.m_ChBlock, r.m_bChStored, 255 + n, b);
    } else if (TagEquals(b, "HJ") || TagEquals(b, "HK")) {
        if (m_nHj >= lm::header::kPulseSlots) return;
        PutSlot(r.m_PulseBlock, r.m_bPulseStored, nth(m_usedPulse, m_nHj++), b);
    } else if (TagEquals(b, "HL") || TagEquals(b, "HG")) {
        if (family == 16) {
            // Family 16 addresses logic blocks by a digit at byte 13 and a letter at byte 14, so
            // '2' and 'C' give slot 10.
            PutSlot(r.m_LogicBlock, r.m_bLogicBlock, (b[13] - '0') * 4 + (b[14] - 'A'), b);
            return;
        }
        if (m_nHl >= lm::header::kLogicSlots) return;
        PutSlot(r.m_LogicBlock, r.m_bLogicBlock, nth(m_usedLogic, m_nHl++), b);
    } else if (TagEquals(b, "HT")) {
        Copy(r.m_HeaderBlockT, b);
        r.m_bHeaderBlockT = 1;
    } else if (TagEquals(b, "HS")) {
        Copy(r.m_HeaderBlockS, b);
        r.m_bHeaderBlockS = 1;
    } else if (TagStartsWith(b, "HPF") || TagStartsWith(b, "HOF")) {
        // Families 16 and 17 read a multi-digit number at byte 8. The others read the single digit
        // there, with '1' giving slot 0.
        const std::int64_t slot = (family == 16 || family == 17) ? NumberAt(b, 8) - 1 : b[8] - '1';
        PutSlot(r.m_FBlock, r.m_bFBlock, slot, b);
    } else if (TagStartsWith(b, "HPV") || TagStartsWith(b, "HOV")) {
        // The column comes from byte 8 (always 0 for family 17) and the row from byte 9, both
        // single digits from '1'. Column '3' and row '2' give slot 1*15+2 = 17.
        const int column = family == 17 ? 0 : b[8] - '1';
        const int row = b[9] - '1';
        if (column < 0 || column >= 15 || row < 0 || row >= 32) return;
        PutSlot(r.m_VBlock, r.m_bVBlock, row * 15 + column, b);
    } else if (TagEquals(b, "HBA")) {
        // This tag and the next two each fill up to four slots in order of arrival.
        if (m_nBa < 4) PutSlot(r.m_BaBlock, r.m_bBaBlock, m_nBa++, b);
    } else if (TagEquals(b, "HBL")) {
        if (m_nBl < 4) PutSlot(r.m_BlBlock, r.m_bBlBlock, m_nBl++, b);
    } else if (TagEquals(b, "HBP")) {
        if (m_nBp < 4) PutSlot(r.m_BpBlock, r.m_bBpBlock, m_nBp++, b);
    } else if (TagStartsWith(b, "HPE")) {
        PutSlot(r.m_EBlock, r.m_bEBlock, HexDigit(b[8]) - 1, b);
    } else if (TagStartsWith(b, "HE4946")) {
        // The slot comes from the digit at byte 7, with '1' giving slot 0.
        PutSlot(r.m_EBlock, r.m_bEBlock, b[7] - '1', b);
    } else if (TagEquals(b, "HP5252")) {
        Copy(r.m_PModelBlock, b);
        r.m_bPModelBlock = 1;
    } else if (TagStartsWith(b, "HM")) {
        if (m_nM < 4) PutSlot(r.m_MBlock, r.m_bMBlock, m_nM++, b);
    } else if (TagStartsWith(b, "HX")) {
        // Only the first two "HX" slots carry a present flag for these families.
        if (m_nX < 4) {
            Copy(r.m_XBlock[m_nX], b);
            if (m_nX < 2) r.m_bXBlock[m_nX] = 1;
            ++m_nX;
        }
    }
}

void CBlockPlacer::PlaceCode14Channel(const BYTE* b, bool second) {
    CWaveHeadInfo& r = m_rec;
    auto put = [&](std::int64_t slot) {
        if (second) PutSlot(r.m_ChBlock2, r.m_bChBlock2, slot, b);
        else PutSlot(r.m_ChBlock, r.m_bChStored, slot, b);
    };
    // "GPS" channel blocks: group 7 is copied to slots 246..248 and group 8 to 249..252, and other
    // groups 1..16 go to 239+g. Group numbers outside these are dropped.
    if (b[12] == 'G' && b[13] == 'P' && b[14] == 'S') {
        const std::int64_t g = NumberAt(b, 15);
        if (g == 7) {
            for (int s = 246; s <= 248; ++s) put(s);
        } else if (g == 8) {
            for (int s = 249; s <= 252; ++s) put(s);
        } else if (g >= 1 && g <= 16) {
            put(239 + g);
        }
    } else if (b[12] == 'W') {
        const std::int64_t a = NumberAt(b, 13);
        const std::int64_t bb = NumberAt(b, 15);
        // The number a is read at byte 13 and b at byte 15, giving slot 255+2*(a-1)+b; for example
        // a 2 and b 1 give 258.
        put(255 + 2 * (a - 1) + bb);
    } else {
        // Any other channel block names its channel in field 1, counted from 1.
        put(std::int64_t{FieldAtoi(b, 1)} - 1);
    }
}

void CBlockPlacer::PlaceCode14(const BYTE* b) {
    CWaveHeadInfo& r = m_rec;
    if (TagEquals(b, "HW-001")) {
        // The first "W" block has no present flag.
        Copy(r.m_HeaderBlockW0, b);
    } else if (TagEquals(b, "HW-002")) {
        if (m_nW1 < 4) PutSlot(r.m_HeaderBlockW1, r.m_bHeaderBlockW1, m_nW1++, b);
    } else if (TagEquals(b, "HC")) {
        PlaceCode14Channel(b, false);
    } else if (TagEquals(b, "HC_02") || TagEquals(b, "HC02")) {
        PlaceCode14Channel(b, true);
    } else if (TagEquals(b, "HJ")) {
        PutSlot(r.m_PulseBlock, r.m_bPulseStored, NumberAt(b, 13) - 1, b);
    } else if (TagEquals(b, "HJ02")) {
        PutSlot(r.m_PulseBlock2, r.m_bPulseBlock2, NumberAt(b, 13) - 1, b);
    } else if (TagEquals(b, "HL")) {
        // "INTL" blocks take slot n-1 from byte 20. The others use unit u at byte 17 and n at byte
        // 20, with four slots per group of 15 units after four leading slots: u 15 and n 2 give
        // 4+4+1 = 9.
        if (std::memcmp(b + 12, "INTL", 4) == 0) {
            PutSlot(r.m_LogicBlock, r.m_bLogicBlock, NumberAt(b, 20) - 1, b);
        } else {
            const std::int64_t u = NumberAt(b, 17);
            const std::int64_t n = NumberAt(b, 20);
            if (u < 0) return;
            PutSlot(r.m_LogicBlock, r.m_bLogicBlock, 4 + 4 * (u / 15) + (n - 1), b);
        }
    } else if (TagEquals(b, "HX01")) {
        PutSlot(r.m_XBlock, r.m_bXBlock, 0, b);
    } else if (TagEquals(b, "HX02")) {
        PutSlot(r.m_XBlock, r.m_bXBlock, 1, b);
    } else if (TagEquals(b, "HZ")) {
        const std::int64_t n = NumberAt(b, 13);
        if (n >= 1 && n <= 24) PutSlot(r.m_ChBlock, r.m_bChStored, 263 + n, b);
    } else if (TagEquals(b, "HT")) {
        Copy(r.m_HeaderBlockT, b);
        r.m_bHeaderBlockT = 1;
    } else if (TagEquals(b, "HQ")) {
        Copy(r.m_HeaderBlockQ, b);
        r.m_bHeaderBlockQ = 1;
    } else if (TagEquals(b, "HS")) {
        Copy(r.m_HeaderBlockS, b);
        r.m_bHeaderBlockS = 1;
    } else if (TagEquals(b, "HE-QJ5915")) {
        // The slot is the raw byte value at position 13, not a digit value.
        PutSlot(r.m_EBlock, r.m_bEBlock, b[13], b);
    } else if (TagStartsWith(b, "HOF")) {
        const std::int64_t slot = NumberAt(b, 8) - 1;
        // Only a block that lands in the title slot updates the title flag, which is set to
        // whether its tag is the title tag.
        if (PutSlot(r.m_FBlock, r.m_bFBlock, slot, b) && slot == qjcomments::kTitleSlot)
            r.m_QjComments.m_bTitleBlock = TagEquals(b, qjcomments::kTitleTag) ? 1 : 0;
    } else if (TagStartsWith(b, "HOV")) {
        const BYTE kind = b[3];
        // The block's number at byte 9 is counted from 1. The big-endian 16-bit values p and q at
        // bytes 18 and 20 then pick row and column by the kind letter at byte 3.
        const std::int64_t a = NumberAt(b, 9) - 1;
        const int p = GetBEInt16(b + 18);
        const int q = GetBEInt16(b + 20);
        std::int64_t row = -1, column = -1;
        switch (kind) {
        // For example kind 'A' with a 1, q 3 and p 2 gives row 19 and column 2, which is slot 287.
        case 'A': row = 16 * a + q; column = p; break;
        case 'G':
            if (a == 0 || a == 1) { row = q; column = 13 + a; }
            break;
        // For kind 'L', p 5, q 1 and a 0 give row 21 and column 6.
        case 'L': row = q + 4 * (p + 4 * a); column = p / 4 + 5; break;
        case 'P': row = 16 * a + q; column = p + 4; break;
        case 'W':
            if (a == 0) { row = q + 2 * p; column = 10; }
            else if (a == 2) { row = q; column = 11; }
            break;
        default: break;
        }
        // Row and column are checked separately, so a large column cannot spill into the next row.
        if (row < 0 || row >= 32 || column < 0 || column >= 15) return;
        // A comment is marked only after the block was placed.
        if (PutSlot(r.m_VBlock, r.m_bVBlock, row * 15 + column, b))
            MarkCode14Comment(r, b, p, q, static_cast<int>(row * 15 + column));
    }
}

void CBlockPlacer::PlaceCode15(const BYTE* b) {
    CWaveHeadInfo& r = m_rec;
    if (TagEquals(b, "HW00")) {
        Copy(r.m_HeaderBlockW0, b);
    } else if (TagEquals(b, "HW01")) {
        if (m_nW1 < 4) PutSlot(r.m_HeaderBlockW1, r.m_bHeaderBlockW1, m_nW1++, b);
    } else if (TagEquals(b, "HC") || TagEquals(b, "HC02")) {
        const std::int64_t u = NumberAt(b, 12);
        // The unit is read at byte 12 and the channel at byte 14 as a magnitude, so unit 2 and
        // channel 3 give slot 10.
        const std::int64_t c = std::abs(NumberAt(b, 14));
        const std::int64_t slot = 8 * (u - 1) + (c - 1);
        // A second block sets the comment flag of its slot only when it was placed; the same holds
        // for the "02" tags below.
        if (TagEquals(b, "HC")) PutSlot(r.m_ChBlock, r.m_bChStored, slot, b);
        else if (PutSlot(r.m_ChBlock2, r.m_bChBlock2, slot, b)) r.m_QjComments.m_bAnalog[slot] = 1;
    } else if (TagEquals(b, "HL") || TagEquals(b, "HL02")) {
        const std::int64_t n = NumberAt(b, 13);
        // A two-digit number moves the letter one byte on: n 12 reads byte 15, and letter 'B' then
        // gives slot 45.
        const int letter = n <= 9 ? b[14] : b[15];
        const std::int64_t slot = 4 * (n - 1) + (letter - 'A');
        // Letters outside A..D are rejected even when the slot itself would fit.
        if (letter < 'A' || letter > 'D') return;
        if (TagEquals(b, "HL")) PutSlot(r.m_LogicBlock, r.m_bLogicBlock, slot, b);
        else if (PutSlot(r.m_LogicBlock2, r.m_bLogicBlock2, slot, b)) r.m_QjComments.m_bLogic[slot] = 1;
    } else if (TagEquals(b, "HR") || TagEquals(b, "HR02")) {
        const std::int64_t n = NumberAt(b, 13);
        if (n < 1 || n > 32) return;
        // "HR" 1..32 go to slots 256..287, and "HZ" 1..16 go to slots 272..287.
        if (TagEquals(b, "HR")) PutSlot(r.m_ChBlock, r.m_bChStored, 255 + n, b);
        else if (PutSlot(r.m_ChBlock2, r.m_bChBlock2, 255 + n, b)) r.m_QjComments.m_bAnalog[255 + n] = 1;
    } else if (TagEquals(b, "HZ") || TagEquals(b, "HZ02")) {
        const std::int64_t n = NumberAt(b, 13);
        if (n < 1 || n > 16) return;
        if (TagEquals(b, "HZ")) PutSlot(r.m_ChBlock, r.m_bChStored, 271 + n, b);
        else if (PutSlot(r.m_ChBlock2, r.m_bChBlock2, 271 + n, b)) r.m_QjComments.m_bAnalog[271 + n] = 1;
    } else if (TagEquals(b, "HS")) {
        Copy(r.m_HeaderBlockS, b);
        r.m_bHeaderBlockS = 1;
    } else if (TagEquals(b, "HX01") || TagEquals(b, "HX02") || TagEquals(b, "HX03") ||
               TagEquals(b, "HX04")) {
        // The digit in the tag picks slot 0..3.
        PutSlot(r.m_XBlock, r.m_bXBlock, b[3] - '1', b);
    } else if (TagStartsWith(b, "HPF") || TagStartsWith(b, "HOF")) {
        const std::int64_t n = NumberAt(b, 8);
        // Numbers 1..40 are accepted. Number 10 marks a mark block, which is placed by order of
        // arrival instead of by number.
        if (n < 1 || n > 40) return;
        if (n == 10) {
            // Mark blocks are appended in file order; those past the table are counted
            // and dropped.
            if (r.m_nEBlockCount < 200) PutSlot(r.m_EBlock, r.m_bEBlock, static_cast<int>(r.m_nEBlockCount), b);
            ++r.m_nEBlockCount;
            return;
        }
        PutSlot(r.m_FBlock, r.m_bFBlock, n - 1, b);
    }
}

void CBlockPlacer::PlaceCombined(const BYTE* b) {
    CWaveHeadInfo& r = m_rec;
    const int f = m_nAppFile;
    if (TagEquals(b, "TPWFN")) {
        // Name blocks past the eighth are counted but not copied.
        if (m_nAppName < 8) Copy(r.m_AppNameBlock[m_nAppName], b);
        ++m_nAppName;
        return;
    }
    if (TagEquals(b, "HW")) {
        // The index starts at -1, so the first "HW" makes it 0. That block is copied into
        // AppFileBlock[0] and also becomes header block 0.
        ++m_nAppFile;
        if (m_nAppFile < 8) Copy(r.m_AppFileBlock[m_nAppFile], b);
        if (m_nAppFile == 0) Copy(r.m_HeaderBlock0, b);
        // The channel and logic counters restart for each source file.
        m_nHc = 0;
        m_nHl = 0;
        return;
    }
    // Blocks before the first "HW" and of a ninth or later source file have no slot.
    if (f < 0 || f >= 8) return;
    const int perUnit = static_cast<int>(r.m_nAppChPerUnit);
    if (TagEquals(b, "HC")) {
        // Each file owns perUnit consecutive slots; with perUnit 4, the second "HC" of file 2 goes
        // to slot 9. Extra blocks are counted but dropped.
        if (m_nHc < perUnit) PutSlot(r.m_ChBlock, r.m_bChStored, perUnit * f + m_nHc, b);
        ++m_nHc;
    } else if (TagEquals(b, "HL")) {
        // Only the first "HL" of each file is kept, in slot f.
        if (m_nHl < 1) PutSlot(r.m_LogicBlock, r.m_bLogicBlock, f + m_nHl, b);
        ++m_nHl;
    } else if (TagEquals(b, "HS")) {
        // Only the first "HS" across all files is kept.
        if (!r.m_bHeaderBlockS) {
            Copy(r.m_HeaderBlockS, b);
            r.m_bHeaderBlockS = 1;
        }
    } else if (TagStartsWith(b, "HPF") || TagStartsWith(b, "HOF")) {
        const int k = b[8] - '1';
        // Each file has four F slots, so digit '2' in file 1 gives slot 5.
        if (k >= 0 && k < 4) PutSlot(r.m_FBlock, r.m_bFBlock, 4 * f + k, b);
    } else if (TagStartsWith(b, "HPV") || TagStartsWith(b, "HOV")) {
        const int column = b[8] - '1';
        const int row = b[9] - '1';
        if (column < 0 || column >= 15 || row < 0 || row >= 4) return;
        // Each file has four V rows of 15 columns: column '3' and row '2' of file 1 give 2+15*5 =
        // 77.
        PutSlot(r.m_VBlock, r.m_bVBlock, column + 15 * (4 * f + row), b);
    }
}
