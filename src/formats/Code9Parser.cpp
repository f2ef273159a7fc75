// Header parser of the chunked family (code 9): the sample-record layout of up to four
// axes, the per-channel settings, trigger, display sheet and event marks, all read from
// the tagged sections of the first information chunk. A missing section leaves its
// members at their defaults; every payload read stays inside its section.
#include <algorithm>
#include <cstring>
#include <vector>

#include "common/ByteOrder.h"
#include "common/NumberFormat.h"
#include "common/RawFields.h"
#include "formats/ParserCommon.h"
#include "header/HeaderFields.h"
#include "header/LwbbSections.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/MbcsText.h"

using namespace parsercommon;

namespace {
// A view of one tagged section, bounded by its chunk end. When the section pointer is null, or a
// field does not fit, each reader returns 0 or its fallback instead of reading. This is why a
// missing section leaves defaults.
struct Section {
    const CWaveHeadInfo& r;
    const BYTE* s;
    const BYTE* end;
    // The end is only looked up for a real section, so a null section needs no valid chunk.
    Section(const CWaveHeadInfo& rec, const BYTE* sec) : r(rec), s(sec), end(sec ? rec.LwbbInfoEnd(sec) : nullptr) {}
    explicit operator bool() const { return s != nullptr; }
    const BYTE* At(std::uint32_t off, std::uint32_t n) const { return s ? LwbbPayloadField(s, end, off, n) : nullptr; }
    int I8(std::uint32_t off) const {
        const BYTE* p = At(off, 1);
        return p ? static_cast<std::int8_t>(*p) : 0;
    }
    int U8(std::uint32_t off) const {
        const BYTE* p = At(off, 1);
        return p ? *p : 0;
    }
    std::uint32_t U32(std::uint32_t off) const {
        const BYTE* p = At(off, 4);
        return p ? GetLE32(p) : 0;
    }
    std::int32_t I32(std::uint32_t off) const { return static_cast<std::int32_t>(U32(off)); }
    double F32(std::uint32_t off) const {
        const BYTE* p = At(off, 4);
        // Little-endian single, rounded to 6 digits.
        return p ? RoundToDigits(static_cast<float>(GetLEFloat(p)), 6) : 0.0;
    }
    double Scaled(std::uint32_t off, double fallback) const {
        return s ? LwbbScaledValue(s, end, off, fallback) : fallback;
    }
    // Three bytes taken in order as red, green and blue.
    DWORD Colour(std::uint32_t off) const {
        const BYTE* p = At(off, 3);
        return p ? RgbOf(p[0], p[1], p[2]) : 0;
    }
};

// Every analog and logic position is first reset to -1 and its axis to 0, so a channel named by no
// item keeps -1. Up to four axis sections are then walked. Axes 0 and 2 add to the parity-0
// counts, and axes 1 and 3 to the parity-1 counts.
void ReadAxisLayout(CWaveHeadInfo& r) {
    for (int i = 0; i < lm::header::kAnalogSlots; ++i) {
        SetAnalogPos(r, i, -1, -1);
        r.m_nLwbbChAxis[i] = 0;
    }
    for (int i = 0; i < lm::header::kLogicSlots; ++i) {
        SetLogicPos(r, i, -1, -1);
        r.m_nLwbbLogicAxis[i] = 0;
    }
    for (int p = 0; p < 2; ++p) r.m_nLwbbAxisAnalogCount[p] = r.m_nLwbbAxisLogicBits[p] = 0;
    // Axis positions are made relative to axis 0's data position; a non-positive position counts
    // as 0.
    const std::int64_t base0 = r.m_nLwbbAxisDataPos[0] > 0 ? r.m_nLwbbAxisDataPos[0] : 0;
    for (int axis = 0; axis < 4; ++axis) {
        const BYTE* child = r.GetWaveSectionC(axis % 2, axis >= 2 ? 0x62 : 0);
        if (!child) continue;
        Section edt(r, child);
        // The child's own bytes: A at 16, item count at 18, items from 20.
        const std::uint32_t length = LwbbSectionLength(child);
        // A byte past the section length or the chunk end reads as 0. A short section therefore
        // yields zero items rather than a read outside it.
        auto byteAt = [&](std::uint32_t off) -> int { return off < length && child + off < edt.end ? child[off] : 0; };
        auto u16At = [&](std::uint32_t off) -> int { return byteAt(off) | (byteAt(off + 1) << 8); };
        r.m_nLwbbAxisValueA[axis] = r.m_nLwbbAxisValueA2[axis] = static_cast<DWORD>(u16At(16));
        // The count is signed 16-bit, so a value such as 0xFFFF reads as -1 and no items are
        // walked.
        const int items = static_cast<std::int16_t>(u16At(18));
        r.m_nLwbbAxisItems[axis] = items;
        const std::int64_t base =
            r.m_nLwbbAxisDataPos[axis] > 0 ? r.m_nLwbbAxisDataPos[axis] - base0 : 0;
        std::int64_t offset = 0;
        const int parity = axis & 1;
        for (int k = 0; k < items; ++k) {
            const std::uint32_t at = 20 + 4 * static_cast<std::uint32_t>(k);
            if (at + 4 > length) break;  // items stay inside the section
            // Each item is 4 bytes: kind, size, unit and channel. The running offset is the item's
            // place in one sample record.
            const int kind = byteAt(at), size = byteAt(at + 1), unit = byteAt(at + 2), ch = byteAt(at + 3);
            // Word 0 sets only the first data position, word 1 only the second, and 2 sets both. A
            // channel out of range is skipped and is not counted.
            auto analog = [&](int c, int word, std::int64_t pos) {
                if (c < 0 || c >= lm::header::kAnalogSlots) return;
                if (word != 1) r.m_nDataPos[c][0] = base + pos;
                if (word != 0) r.m_nDataPos[c][1] = base + pos;
                r.m_nLwbbChAxis[c] = static_cast<DWORD>(axis);
                r.m_AnalogCh[c].m_nChannel = static_cast<DWORD>(c);
                ++r.m_nLwbbAxisAnalogCount[parity];
            };
            // One item covers four logic channels starting at `unit`. All four are put on this
            // axis, but only those whose bit is set in `ch` get positions. The bit count always
            // grows by 4.
            auto logic = [&](int word) {
                for (int j = 0; j < 4; ++j) {
                    const int l = unit + j;
                    if (l >= lm::header::kLogicSlots) break;
                    r.m_nLwbbLogicAxis[l] = static_cast<DWORD>(axis);
                    if (!(ch & (1 << j))) continue;
                    if (word != 1) r.m_nDataPos[kDataPosLogicBase + l][0] = base + offset;
                    if (word != 0) r.m_nDataPos[kDataPosLogicBase + l][1] = base + offset;
                }
                r.m_nLwbbAxisLogicBits[parity] += 4;
            };
            switch (kind) {
            // The analog channel is unit·16 + ch; for example, unit 2 with ch 5 is channel 37.
            // Kinds 1 and 2 advance by the item's size, and kinds 5 to 8 by 2 bytes.
            case 1: analog(unit * 16 + ch, 2, offset); offset += size; break;
            case 2: logic(2); offset += size; break;
            case 5: analog(unit * 16 + ch, 0, offset); offset += 2; break;
            case 6: analog(unit * 16 + ch, 1, offset); offset += 2; break;
            case 7: logic(0); offset += 2; break;
            case 8: logic(1); offset += 2; break;
            case 17:
                // One item places eight consecutive channels at 2-byte steps, then the offset
                // advances by the item's size. For example, from offset 10 the third channel lands
                // at 14.
                for (int j = 0; j < 8; ++j) analog(unit * 16 + ch + j, 2, offset + 2 * j);
                offset += size;
                break;
            case 21:
            case 22:
                for (int j = 0; j < 8; ++j) analog(unit * 16 + ch + j, kind == 21 ? 0 : 1, offset + 2 * j);
                offset += size;
                break;
            case 32:
            // Kinds 32 and 33 place calculated channel 256 + unit.
            case 33: analog(256 + unit, 2, offset); offset += 2; break;
            default: break;  // unknown items do not move the offset
            }
        }
    }
    // The flag is set even when no axis section was found.
    r.m_bLwbbLayoutRead = 1;
}

// The date is read at character 84 (day at 90) and the time at 96. The hundredths come from the
// two characters at 105 and are returned through `hundredths`.
WaveDateTime HeaderStartTime(const CWaveHeadInfo& r, int& hundredths) {
    const BYTE* b0 = r.m_HeaderBlock0.data();
    const int dateAt = 12 * 7, timeAt = 12 * 8;
    // Each part is its own two characters; digits that follow (a four-digit year, a
    // thousandth, a field that runs on) belong to the next part.
    auto two = [&](int pos) { return TextAtoi(CStringAt(b0, pos, 2)); };
    hundredths = two(timeAt + 9);
    return MakeDate(TwoDigitYear(two(dateAt)), two(dateAt + 3), two(dateAt + 6), two(timeAt), two(timeAt + 3),
                    two(timeAt + 6));
}
} // namespace

bool CWaveHeadInfo::AnalyzeBinaryHeaderFormat9() {
    ReadAxisLayout(*this);
    m_nSampleCount = GetDataCount();
    int ff = 0;
    m_dtTrigger = m_dtTrigger2 = HeaderStartTime(*this, ff);
    // Hundredths become the fraction by ×100, and a negative value becomes 0; for example, 25
    // gives 2500.
    m_nTriggerFraction = m_nTriggerFraction2 = static_cast<DWORD>(std::max(ff, 0) * 100);
    GetTriggerDateTime();
    m_bExternalSampling = IsExternalSampling() ? 1 : 0;
    m_strTitleComment = GetTitleComment();
    for (int ch = 0; ch < lm::header::kAnalogSlots; ++ch)
        m_AnalogCh[ch].m_strComment = IsChannelUsed(ch) ? GetAnalogCommentFromSection(ch) : CString();
    for (int l = 0; l < lm::header::kLogicSlots; ++l)
        for (int k = 0; k < 4; ++k)
            m_LogicCh[l].m_Bits[k].m_strBitComment =
                IsLogicChannelUsed(l, true) ? GetLogicCommentFromSection(4 * l + k) : CString();
    for (int ch = 0; ch < lm::header::kAnalogSlots; ++ch)
        m_AnalogCh[ch].m_strScalingUnit = IsChannelUsed(ch) ? GetScalingUnitFromHeader(ch) : CString();

    for (int ch = 0; ch < lm::header::kAnalogSlots; ++ch) {
        AnalogChannelRecord& c = m_AnalogCh[ch];
        AnalogLoadExtra& x = m_AnalogExtra[ch];
        const bool used = IsChannelUsed(ch);
        // Channel 37 is unit 2, index 5. Channels 0 to 255 read their own tagged sections, while
        // 256 and up are calculated channels.
        const int unit = ch >> 4, idx = ch & 15;
        if (ch < 256) {
            if (Section s{*this, FindSectionInFirstBlock("SSACSCAL", unit, idx)}) {
                // Mode 0 stays 0. Any other first byte is added to the second; for example, 1 and
                // 2 give mode 3.
                c.m_nScalingMode = s.I8(0) == 0 ? 0 : static_cast<DWORD>(s.I8(0) + s.I8(1));
                c.m_dScalingGain = s.F32(3);
                c.m_dScalingOffset = s.F32(7);
                c.m_dScalingX1 = s.F32(11);
                c.m_dScalingX2 = s.F32(15);
                c.m_dScalingY1 = s.F32(19);
                c.m_dScalingY2 = s.F32(23);
            }
            if (Section s{*this, FindSectionInFirstBlock("SSACVARI", unit, idx)}) {
                c.m_bVariable = s.I8(0) != 0;
                c.m_dVariableUpper = s.F32(10);
                c.m_dVariableLower = s.F32(14);
            }
            if (Section s{*this, FindSectionInFirstBlock("SSACDRWA", unit, idx)}) {
                c.m_bShown[0] = s.U8(0) != 0;
                c.m_bUsedCopy = used;
                x.m_nDisplaySetting = s.I8(1);
                const int z = s.U8(2);
                // Zoom codes are rotated: 0 becomes 8, 1 becomes 9, and codes from 2 shift down by
                // 2 (5 becomes 3).
                c.m_nZoomIndex = static_cast<DWORD>(z <= 1 ? z + 8 : z - 2);
                // A signed 32-bit value v gives (v + 1000) / 1000; for example, 250 gives 1.25.
                x.m_dDisplayFactor = (s.I32(3) + 1000) / 1000.0;
            }
            if (Section s{*this, FindSectionInFirstBlock("SSACUNIT", unit, idx)}) {
                const int at[5] = {24, 25, 27, 28, 33};
                for (int i = 0; i < 5; ++i) x.m_nUnitCodes[i] = s.I8(static_cast<std::uint32_t>(at[i]));
            }
            // Only a channel with this section is marked type 1; its zero position, scales, colour
            // and base code come from here.
            if (Section s{*this, FindSectionInFirstBlock("SXACAWMN", unit, idx)}) {
                c.m_nChType = 1;
                c.m_nZeroPositionPercent = s.U32(87);
                x.m_dScaleA = s.Scaled(49, 1.0);
                x.m_dScaleB = s.Scaled(54, 0.0);
                c.m_crColor = s.Colour(104);
                const BYTE* p = s.At(259, 2);
                c.m_nLwbbBaseCode = p ? GetLE16(p) : 0;
            }
        } else {
            // Calculated channels always start from neutral scaling and display values; their
            // section can then add type, texts, range, scales and colour.
            c.m_nScalingMode = 0;
            c.m_dScalingGain = 1.0;
            c.m_dScalingOffset = 0.0;
            c.m_dScalingX1 = -1.0;
            c.m_dScalingX2 = 1.0;
            c.m_dScalingY1 = -1.0;
            c.m_dScalingY2 = 1.0;
            c.m_bShown[0] = 1;
            x.m_nDisplaySetting = 0;
            c.m_nZoomIndex = 1;
            x.m_dDisplayFactor = 1.0;
            for (int& v : x.m_nUnitCodes) v = 0;
            if (Section s{*this, FindCalcSection(ch - 256)}) {
                c.m_nChType = 2;
                c.m_nZeroPositionPercent = static_cast<DWORD>(GetZeroPositionPercent(ch));
                // Tries lengths from 80 down and takes the longest prefix that fits inside the
                // section. If no length fits, the second comment is left unchanged.
                for (std::uint32_t n = 80; n > 0; --n)
                    if (const BYTE* p = s.At(0, n)) {
                        c.m_strComment2 = MakeStringFromBytes(p, static_cast<int>(n));
                        break;
                    }
                c.m_bVariable = 0;
                // The current limits are passed as fallbacks, so a missing field keeps the earlier
                // value.
                c.m_dVariableUpper = s.Scaled(274, c.m_dVariableUpper);
                c.m_dVariableLower = s.Scaled(269, c.m_dVariableLower);
                x.m_dScaleA = s.Scaled(289, 1.0);
                x.m_dScaleB = s.Scaled(294, 0.0);
                c.m_crColor = s.Colour(242);
                c.m_nLwbbBaseCode = 0;
            }
        }
        c.m_bStored = c.m_bUsed2 = used;
        c.m_strName = GetChannelName(0, ch, 0);
        c.m_strName2 = GetChannelName(0, ch, 1);
        // Only physical channels with variable display take gain and offset from their range. All
        // others use the zoom-index factor and the zero position.
        if (c.m_bVariable && ch < 256) {
            CalcDisplayGainOffset(0, ch, c.m_dVariableUpper, c.m_dVariableLower, c.m_dVarGain, c.m_dVarOffset);
            c.m_dZoom = c.m_dVarGain;
            c.m_dDisplayOffset = c.m_dVarOffset;
        } else {
            c.m_dVarGain = 1.0;
            c.m_dVarOffset = 0.0;
            c.m_dZoom = ZoomFactor(c.m_nZoomIndex);
            c.m_dDisplayOffset = GetZeroPosition(ch);
        }
        // A count reads scale A x count + scale B of the channel's own section: the counts are
        // offset-binary, and scale B is what brings the base code to 0.
        c.m_dResolution = CalcChannelResolution(ch);
        c.m_dZeroOffset = CalcZeroOffset(ch);
        if (used) {
            c.m_dCountsPerDiv = GetCountsPerDiv(ch);
            c.m_nBaseCode = static_cast<DWORD>(GetChannelBaseCode(ch));
        } else {
            // Unused channels get fixed counts per division and base code 0, without querying the
            // channel.
            c.m_dCountsPerDiv = 1600.0;
            c.m_nBaseCode = 0;
        }
    }

    for (int l = 0; l < lm::header::kLogicSlots; ++l) {
        LogicChannelRecord& lc = m_LogicCh[l];
        const bool used = IsLogicChannelUsed(l, true);
        lc.m_bStored = used;
        lc.m_strText = GetLogicChannelName(0, l, 0);
        for (int j = 0; j < 4; ++j) lc.m_Bits[j].m_strBitName = GetLogicBitName(0, l, j, 0);
        // Bytes 0 to 3 enable the bits and bytes 4 to 7 hold display values. Bits are marked used
        // only when this section exists.
        if (Section s{*this, FindSectionInFirstBlock("SSL_DRWL", l, 0)})
            for (int j = 0; j < 4; ++j) {
                lc.m_Bits[j].m_bEnabled = s.U8(static_cast<std::uint32_t>(j)) != 0;
                m_LogicExtra[l].m_nBitDisplayValue[j] = s.I8(static_cast<std::uint32_t>(4 + j));
                lc.m_Bits[j].m_bUsed = used;
            }
        if (Section s{*this, FindSectionInFirstBlock("SXL_LWMN", l, 0)}) {
            // Bit j's colour is three bytes at 2 + 3j, after which byte 14 holds the channel
            // value.
            for (int j = 0; j < 4; ++j) lc.m_Bits[j].m_crColor = s.Colour(static_cast<std::uint32_t>(2 + 3 * j));
            m_LogicExtra[l].m_nValue = s.I8(14);
        }
    }

    // Function codes above 4 share the last trigger slot.
    const int f = static_cast<int>(std::min<DWORD>(m_nFunction, 4));
    if (Section s{*this, FindSectionInFirstBlock("SSF_TRIG", 0, 0)}) {
        m_Trigger.m_nFuncTrigger1[f] = static_cast<DWORD>(s.I8(16));
        m_Trigger.m_nFuncTrigger2[f] = s.U32(1);
        m_Trigger.m_nSettings[0] = static_cast<DWORD>(s.I8(11));
        m_Trigger.m_nSettings[1] = static_cast<DWORD>(s.I8(12));
        m_Trigger.m_nSettings[2] = static_cast<DWORD>(s.I8(13));
        m_Trigger.m_nSettings[3] = static_cast<DWORD>(s.I8(18));
        const BYTE* first = LwbbFirstChild(s.s);
        // Children 0 and 1 hold date fields as 32-bit values at 0, 4, 8, 12 and 16, and their
        // seconds are always 0.
        for (int i = 0; i < 2; ++i)
            if (Section t{*this, FindSection(first, "SSE_TINF", i, 0)}) {
                m_Trigger.m_dtTriggerTime[i] = MakeDate(t.I32(0), t.I32(4), t.I32(8), t.I32(12), t.I32(16), 0);
            }
        if (Section t{*this, FindSection(first, "SSE_TINF", 2, 0)})
            m_Trigger.m_nTriggerSpanSeconds =
                ((static_cast<std::int64_t>(t.I32(8)) * 24 + t.I32(12)) * 60 + t.I32(16)) * 60 + t.I32(20);
        if (Section t{*this, FindSection(first, "SSE_TRGA", 0, 0)}) {
            // Two single bytes and six 32-bit fields fill the analog trigger table in this fixed
            // order.
            const std::int32_t v[8] = {t.I8(0), t.I8(8), t.I32(4), t.I32(9), t.I32(13), t.I32(17), t.I32(29), t.I32(33)};
            std::copy(v, v + 8, m_Trigger.m_nAnalogTrigger);
        }
        if (Section t{*this, FindSection(first, "SSL_TRGL", 0, 0)})
            for (int i = 0; i < 8; ++i) m_Trigger.m_nLogicTrigger[i] = t.I8(static_cast<std::uint32_t>(i));
    }

    // The sheet is looked up by the function code itself (FFT, POW and the others past the
    // trigger table have sheets of their own); only the trigger table is bounded.
    const int sheet = static_cast<int>(std::min<DWORD>(m_nFunction, 256));  // 256 matches nothing
    if (Section s{*this, FindSectionInFirstBlock("SXFSSHET", sheet, 0)}) {
        m_nScreenDivideNum[0] = static_cast<DWORD>(s.U8(18));
        m_nScreenDivideNum[1] = static_cast<DWORD>(s.U8(19));
        // Byte 20 goes to slot 3 and byte 21 to slot 2.
        m_nScreenDivideNum[3] = static_cast<DWORD>(s.U8(20));
        m_nScreenDivideNum[2] = static_cast<DWORD>(s.U8(21));
        // The display format is 1 when divide byte 19 is set, else 2 when byte 21 is set, else 0.
        m_nDisplayFormat = s.U8(19) ? 1 : s.U8(21) ? 2 : 0;
        m_nSheetValue = s.I8(25);
        const DWORD xyLine = static_cast<DWORD>(s.I8(26));
        // Graph numbers are taken modulo the divide count, and the slot written is clamped to at
        // most 15. For example, 4 divides write slot 3 and map graph 6 to 2.
        const int k0 = std::max<int>(static_cast<int>(m_nScreenDivideNum[0]) - 1, 0);
        const int k1 = std::max<int>(static_cast<int>(m_nScreenDivideNum[1]) - 1, 0);
        const BYTE* first = LwbbFirstChild(s.s);
        // A list section gives the entry count in byte 0 and the entry size in byte 1, with
        // entries from byte 16. An entry size of 0 is bounds-checked as 1 byte, and the walk stops
        // at the first entry past the section.
        auto entries = [&](const char* tag, auto&& fn) {
            Section t{*this, FindSection(first, tag, sheet, 0)};
            if (!t) return;
            const int n = t.U8(0), size = t.U8(1);
            for (int e = 0; e < n; ++e) {
                const std::uint32_t at = 16 + static_cast<std::uint32_t>(e * size);
                const BYTE* p = t.At(at, static_cast<std::uint32_t>(std::max(size, 1)));
                if (!p) break;  // entries stay inside the section
                fn(e, p, size);
            }
        };
        const int kk0 = std::min(k0, 15);
        entries("SXFSSHTA", [&](int, const BYTE* p, int size) {
            if (size < 3 || p[0] == 255 || p[1] == 255) return;
            // Byte 0 is the unit and byte 1 the index within it; 255 in either marks an unassigned
            // entry.
            const int ch = p[0] * 16 + p[1];
            if (ch < lm::header::kAnalogSlots) m_AnalogCh[ch].m_nGraphOfDivide[kk0] = p[2] % (k0 + 1);
        });
        entries("SXFSSHTL", [&](int, const BYTE* p, int size) {
            if (size < 3 || p[0] == 255 || p[0] >= lm::header::kLogicSlots) return;
            // A zero second byte disables all four bits of that logic channel.
            if (p[1] == 0)
                for (auto& bit : m_LogicCh[p[0]].m_Bits) bit.m_bEnabled = 0;
            m_LogicCh[p[0]].m_nGraphOfDivide[kk0] = p[2];
        });
        // The first two used channels are the XY fallback. With none, both are 0; with only one,
        // it serves as both X and Y.
        int firstUsed = -1, secondUsed = -1;
        for (int ch = 0; ch < lm::header::kAnalogSlots; ++ch)
            if (IsChannelUsed(ch)) {
                if (firstUsed < 0) firstUsed = ch;
                else if (secondUsed < 0) { secondUsed = ch; break; }
            }
        if (firstUsed < 0) firstUsed = 0;
        if (secondUsed < 0) secondUsed = firstUsed;
        static const DWORD kDefault[8] = {RgbOf(0, 255, 0),   RgbOf(255, 255, 0), RgbOf(255, 0, 0),
                                          RgbOf(0, 255, 255), RgbOf(255, 0, 255), RgbOf(0, 0, 255),
                                          RgbOf(255, 136, 0), RgbOf(0, 255, 136)};
        entries("SXFSSHTX", [&](int k, const BYTE* p, int size) {
            // Only the 16 XY graphs are filled. An entry shorter than 9 bytes, or with 255 in any
            // of its first four bytes, gets the default colour, is disabled and uses the fallback
            // pair.
            if (k >= 16) return;
            XyGraphDisplay& xd = m_XyDisplay[k];
            xd.m_nNumber = static_cast<DWORD>(k % 8 + 1);
            xd.m_nLineOption = xyLine;
            if (size >= 9 && p[0] != 255 && p[1] != 255 && p[2] != 255 && p[3] != 255) {
                xd.m_crColor = RgbOf(p[6], p[7], p[8]);
                xd.m_bEnabled = p[4] != 0;
                const int xc = p[0] * 16 + p[1], yc = p[2] * 16 + p[3];
                // A named channel that is out of range or unused is replaced by its fallback.
                SetXyEntry(*this, k, xc < lm::header::kAnalogSlots && IsChannelUsed(xc) ? xc : firstUsed,
                           yc < lm::header::kAnalogSlots && IsChannelUsed(yc) ? yc : secondUsed);
                m_XyGraph[k].m_nGraph = static_cast<DWORD>(p[5] % (k1 + 1));
            } else {
                xd.m_crColor = kDefault[k % 8];
                xd.m_bEnabled = 0;
                SetXyEntry(*this, k, firstUsed, secondUsed);
            }
        });
        entries("SXFSSHTW", [&](int, const BYTE* p, int size) {
            if (size < 3 || p[0] == 255 || p[1] == 255) return;
            // A waveform entry names calculated channel 256 + byte 0.
            const int ch = 256 + p[0];
            if (ch < lm::header::kAnalogSlots) m_AnalogCh[ch].m_nGraphOfDivide[kk0] = p[2] % (k0 + 1);
        });
    }

    ClearEventMarks();
    m_nEventMarkNextId = 0;
    if (Section s{*this, FindSectionInFirstBlock("LX__EVNT", 0, 0)}) {
        const BYTE* pn = s.At(2, 2);
        const BYTE* pb = s.At(6, 8);
        const int n = pn ? GetLE16(pn) : 0;
        // The count is little-endian 16-bit at payload 2, and the base is the 64-bit position at
        // payload 6 that mark positions are taken from.
        const std::uint64_t base = pb ? GetLE64(pb) : 0;
        // One walk over the children finds each mark's child (index i mod 256, sub-index
        // i div 256, the first one that matches); a search per mark would make a file with
        // many marks and many children quadratic.
        std::vector<const BYTE*> children(static_cast<size_t>(n), nullptr);
        const std::uint64_t extent = LwbbSectionLength(s.s);
        const BYTE* parentEnd = extent < static_cast<std::uint64_t>(s.end - s.s) ? s.s + extent : s.end;
        for (const BYTE* c = LwbbFirstChild(s.s); c && c + 16 <= parentEnd;) {
            if (std::memcmp(c, "SXEEEVTI", 8) == 0) {
                // The child's index is bytes 8 and 9 read low byte first. Only the first child
                // with each index in range is kept.
                const size_t i = c[8] + 256u * c[9];
                if (i < children.size() && !children[i]) children[i] = c;
            }
            const std::uint64_t step = LwbbSectionStep(c, parentEnd);
            // A zero step would repeat the same child forever, so it ends the walk.
            if (step == 0) break;
            c += step;
        }
        for (int i = 0; i < n; ++i) {
            Section e{*this, children[static_cast<size_t>(i)]};
            if (!e) continue;
            const std::uint32_t len = LwbbSectionLength(e.s);
            // Children too short to reach the 32-byte text start are skipped. The value is read at
            // 16 and the 64-bit position at 20.
            if (len < 32 || e.s + 32 > e.end) continue;
            const std::uint64_t pos = len >= 28 ? GetLE64(e.s + 20) : 0;
            const DWORD value = GetLE16(e.s + 16);
            // The mark's UTF-16 text runs to the end of its section, or of the chunk.
            const std::size_t textBytes = std::min<std::size_t>(len, static_cast<std::size_t>(e.end - e.s)) - 32;
            const CString text = Utf16LeToMbcs(e.s + 32, textBytes, 79);
            // Positions are stored relative to the base; for example, 1500 with base 1000 gives
            // 500.
            AddEventMark(static_cast<DWORD>(pos - base), value, text.GetString());
        }
    }
    // These summary values are read after the layout and sections above have been filled.
    m_nUnitBlocks = 1;
    m_dTimePerDiv = GetTimePerDiv();
    m_nSectionSampleCount = GetSampleCountFromSection();
    m_nRecordTimeRatio = GetRecordTimeRatio();
    return true;
}
