// The title comment, an analog channel's comment and a logic bit's comment as the file
// stores them, for every family: fixed text fields of the raw blocks, or sections of
// the first information chunk for the chunked family.
#include <cstring>

#include "common/RawFields.h"
#include "header/HeaderFields.h"
#include "header/LwbbSections.h"
#include "header/WaveHeadInfo.h"

namespace {
// An 8-bit text of at most 80 characters at a section's payload offset (not trimmed).
CString SectionText(const CWaveHeadInfo& r, const BYTE* section, std::uint32_t offset, bool needStatus) {
    if (!section) return CString();
    if (needStatus && (section[10] == 0 || section[11] == 0)) return CString();
    const BYTE* end = r.LwbbInfoEnd(section);
    // The field may be cut by the end of a short section: take what lies inside.
    for (std::uint32_t n = 80; n > 0; --n)
        if (const BYTE* p = LwbbPayloadField(section, end, offset, n))
            return MakeStringFromBytes(p, static_cast<int>(n));
    return CString();
}

// A UTF-16 (little-endian) text at byte pos of a block, as at most maxBytes 8-bit
// characters; characters outside ASCII become '?'.
CString WideText(const BYTE* block, int pos, int maxBytes) {
    CString s;
    for (int i = pos; i + 1 < lm::header::kBlockSize && s.GetLength() < maxBytes; i += 2) {
        const unsigned c = block[i] | (block[i + 1] << 8);
        if (c == 0) break;
        s += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return s;
}

CString Field(const BYTE* block, int k) { return CStringFromField(block, k); }
} // namespace

CString CWaveHeadInfo::GetTitleComment() const {
    if (GetTriggerSettingText() == "OFF") return CString();
    const BYTE* b0 = m_HeaderBlock0.data();
    switch (m_nDataFormat) {
    case 0:
        return TrimString(Field(b0, 24));
    case 1:
    case 2:
    case 10:
    case 11:
    case 13:
        return ExpandUnitSymbols(TrimString(Field(b0, 29)));
    case 14:
        if (m_bHeaderBlockT) return ExpandUnitSymbols(TrimString(Field(m_HeaderBlockT.data(), 1)));
        return ExpandUnitSymbols(TrimString(Field(b0, 29)));
    case 15:
        return ExpandUnitSymbols(TrimString(WideText(m_HeaderBlockW0.data(), 240, 159)));
    case 8:
        return TrimString(MakeStringFromBytes(m_Header2048 + 47, 20));
    case 9:
        return SectionText(*this, FindSectionInFirstBlock("SX__SYS", 0, 0), 23, false);
    default:
        return CString();
    }
}

CString CWaveHeadInfo::GetAnalogCommentFromSection(int ch) const {
    if (ch < 0 || ch >= lm::header::kAnalogSlots) return CString();
    switch (m_nDataFormat) {
    case 0:
        return TrimString(MakeStringFromBytes(ChBlock(ch) + 12, 12));
    case 1:
    case 2:
    case 3:
    case 10:
    case 13:
        return IsChannelUsed(ch) ? ExpandUnitSymbols(TrimString(Field(ChBlock(ch), 17))) : CString();
    case 14:
    case 15:
        if (ch >= 256 && m_nDataFormat == 15) return ExpandUnitSymbols(TrimString(Field(ChBlock(ch), 22)));
        return ExpandUnitSymbols(TrimString(Field(ChBlock(ch), 17)));
    case 11:
        return (ch < 256 && IsChannelUsed(ch)) ? ExpandUnitSymbols(TrimString(Field(ChBlock(ch), 17))) : CString();
    case 9:
        if (ch >= 256) return SectionText(*this, FindCalcSection(ch - 256), 162, true);
        return SectionText(*this, FindSectionInFirstBlock("SXACAWMN", ch >> 4, ch & 15), 107, true);
    default:
        return CString();
    }
}

CString CWaveHeadInfo::GetLogicCommentFromSection(int bit) const {
    if (bit < 0 || bit >= lm::header::kLogicBitSlots) return CString();
    const int l = bit >> 2, k = bit & 3;
    switch (m_nDataFormat) {
    case 0:
        return TrimString(MakeStringFromBytes(LogicBlock(l) + 12, 12));
    case 1:
    case 2:
    case 10:
    case 11:
    case 13:
    case 14:
        return ExpandUnitSymbols(TrimString(Field(LogicBlock(l), 12 + 4 * k)));
    case 15:
        return IsLogicChannelUsed(l, true) ? ExpandUnitSymbols(TrimString(Field(LogicBlock(l), 12 + 4 * k)))
                                           : CString();
    case 9:
        return SectionText(*this, FindSectionInFirstBlock("SXL_LWMN", l, 0), 15 + 80 * static_cast<std::uint32_t>(k),
                           false);
    default:
        return CString();
    }
}
