// The title comment, an analog channel's comment and a logic bit's comment as the file
// stores them, for every family: fixed text fields of the raw blocks, or sections of
// the first information chunk for the chunked family.
#include <algorithm>
#include <cstring>

#include "common/RawFields.h"
#include "formats/FileRecognition.h"
#include "formats/QjCommentBlocks.h"
#include "header/HeaderFields.h"
#include "header/LwbbSections.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/MbcsText.h"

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

// A UTF-16 (little-endian) text from byte pos up to byte end of a block, as a multibyte
// text of at most maxBytes bytes.
CString WideText(const BYTE* block, int pos, int maxBytes, int end = lm::header::kBlockSize) {
    end = std::min(end, lm::header::kBlockSize);
    if (pos < 0 || pos >= end) return CString();
    return Utf16LeToMbcs(block + pos, static_cast<std::size_t>(end - pos), maxBytes);
}

CString Field(const BYTE* block, int k) { return CStringFromField(block, k); }

// The code-14 comment block in "V" slot `slot`, when the block there still carries the
// expected tag (a later block of another kind may have taken the slot).
const BYTE* Code14CommentBlock(const CWaveHeadInfo& r, int slot, const char* tag) {
    if (slot < 0 || slot >= 480 || !r.m_bVBlock[slot]) return nullptr;
    const BYTE* b = r.m_VBlock[slot].data();
    return TagEquals(b, tag) ? b : nullptr;
}

CString Code14AnalogOwnComment(const CWaveHeadInfo& r, int ch, bool& found) {
    found = false;
    int slot = -1, offset = 0;
    const char* tag = nullptr;
    if (!r.m_QjComments.m_bAnalog[ch] || !qjcomments::AnalogCommentBlock(ch, slot, tag, offset)) return CString();
    const BYTE* b = Code14CommentBlock(r, slot, tag);
    if (!b) return CString();
    found = true;
    return MakeStringFromBytes(b + offset, qjcomments::kTextWidth);
}

CString Code14LogicOwnComment(const CWaveHeadInfo& r, int bit, bool& found) {
    found = false;
    int slot = -1, offset = 0;
    const char* tag = nullptr;
    if (!r.m_QjComments.m_bLogicBit[bit] || !qjcomments::LogicCommentBlock(bit, slot, tag, offset))
        return CString();
    const BYTE* b = Code14CommentBlock(r, slot, tag);
    if (!b) return CString();
    found = true;
    return MakeStringFromBytes(b + offset, qjcomments::kTextWidth);
}
} // namespace

void CWaveHeadInfo::SetTitleComment(const CString& text) {
    m_strTitleComment = text;
    m_bTitleCommentSet = true;
}

CString CWaveHeadInfo::GetTitleComment() const {
    if (m_bTitleCommentSet) return m_strTitleComment;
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
        if (m_QjComments.m_bTitleBlock && m_bFBlock[qjcomments::kTitleSlot] &&
            TagEquals(m_FBlock[qjcomments::kTitleSlot].data(), qjcomments::kTitleTag))
            return ExpandUnitSymbols(
                MakeStringFromBytes(m_FBlock[qjcomments::kTitleSlot].data() + qjcomments::kTitleOffset,
                                    qjcomments::kTextWidth));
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
    case 14: {
        bool own = false;
        const CString text = Code14AnalogOwnComment(*this, ch, own);
        if (own) return ExpandUnitSymbols(text);
        return ExpandUnitSymbols(TrimString(Field(ChBlock(ch), 17)));
    }
    case 15:
        if (m_QjComments.m_bAnalog[ch] && IsChBlock2Present(ch))
            return ExpandUnitSymbols(
                TrimString(WideText(ChBlock2(ch), qjcomments::kWideChannelOffset, qjcomments::kWideMaxBytes,
                                    qjcomments::kWideChannelEnd)));
        if ((ch >= 256 && ch < 272) || IsCalcChannel(ch)) return ExpandUnitSymbols(TrimString(Field(ChBlock(ch), 22)));
        return ExpandUnitSymbols(TrimString(Field(ChBlock(ch), 17)));
    case 11:
        return (ch < 256 && IsChannelUsed(ch)) ? ExpandUnitSymbols(TrimString(Field(ChBlock(ch), 17))) : CString();
    case 8:
        // The 2048-byte header has room for the comments of 16 analog channels.
        if (ch >= 16) return CString();
        return ExpandUnitSymbols(TrimString(MakeStringFromBytes(m_Header2048 + 1168 + 20 * ch, 20)));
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
        return ExpandUnitSymbols(TrimString(Field(LogicBlock(l), 12 + 4 * k)));
    case 14: {
        bool own = false;
        const CString text = Code14LogicOwnComment(*this, bit, own);
        if (own) return ExpandUnitSymbols(text);
        return ExpandUnitSymbols(TrimString(Field(LogicBlock(l), 12 + 4 * k)));
    }
    case 15:
        if (m_QjComments.m_bLogic[l] && m_bLogicBlock2[l]) {
            // Each bit's text stays within its own 96 bytes.
            const int at = qjcomments::kWideLogicOffset + qjcomments::kWideLogicStride * k;
            return ExpandUnitSymbols(TrimString(WideText(m_LogicBlock2[l].data(), at, qjcomments::kWideMaxBytes,
                                                         at + qjcomments::kWideLogicStride)));
        }
        return IsLogicChannelUsed(l, true) ? ExpandUnitSymbols(TrimString(Field(LogicBlock(l), 12 + 4 * k)))
                                           : CString();
    case 8:
        // One 20-character comment per logic channel (room for 8) serves its four bits.
        if (l >= 8) return CString();
        return TrimString(MakeStringFromBytes(m_Header2048 + 1712 + 20 * l, 20));
    case 3:
        // The logger names bits 0 to 15 only; each comment holds 20 characters.
        if (bit >= 16) return CString();
        return ExpandUnitSymbols(TrimString(MakeStringFromBytes(LogicBlock(l) + 12 * (12 + 4 * k), 20)));
    case 9:
        return SectionText(*this, FindSectionInFirstBlock("SXL_LWMN", l, 0), 15 + 80 * static_cast<std::uint32_t>(k),
                           false);
    default:
        return CString();
    }
}
