/*
 * Writes record values back into raw header blocks as fixed-width text, exponent texts and
 * big-endian IEEE numbers. The text writers clear their area before writing, so no old bytes show
 * through a shorter value. PutTexts builds a channel's text block from these field writers.
 * PutNumberedTextBlock dispatches on a block's tag to fill the title, channel or logic texts from
 * the record.
 */
#include "formats/RewriteFields.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdint>

#include "common/RawFields.h"
#include "formats/FileRecognition.h"
#include "header/HeaderFields.h"
#include "header/WaveHeadInfo.h"

namespace rewritefields {

void PutText(BYTE* area, int areaSize, const CString& text, int width, Pad pad) {
    if (!area || areaSize <= 0) return;
    // Cleared before the width checks, so a width of zero or less leaves the whole area zeroed.
    std::memset(area, 0, static_cast<std::size_t>(areaSize));
    if (width > areaSize) width = areaSize;
    if (width <= 0) return;
    const CString cut = text.GetLength() > width ? TruncateMbcs(text.c_str(), width) : text;
    // Taken again after the cut, since TruncateMbcs may return fewer bytes than the width.
    const int n = cut.GetLength() < width ? cut.GetLength() : width;
    std::memcpy(area, cut.c_str(), static_cast<std::size_t>(n));
    // Example: area 12, width 8, "ABC" gives "ABC" and five spaces, then four NULs.
    if (pad == Pad::Spaces)
        for (int i = n; i < width; ++i) area[i] = ' ';
}

CString ExpText(double value) {
    if (!std::isfinite(value)) return CString();
    char buf[40];
    // One byte is kept back for the terminator; 0.5 becomes "5.0000e-01" and then "5.0000E-01".
    auto res = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific, 4);
    *res.ptr = 0;
    for (char* p = buf; *p; ++p)
        if (*p == 'e') *p = 'E';
    return CString(buf);
}

bool PutExpField(BYTE* field, double value) {
    const CString t = ExpText(value);
    // An 11-character limit keeps the field's last byte as the NUL. "-1.2345E+100" has 12
    // characters and is refused, leaving the field untouched.
    if (t.IsEmpty() || t.GetLength() > 11) return false;
    std::memset(field, 0, 12);
    std::memcpy(field, t.c_str(), static_cast<std::size_t>(t.GetLength()));
    return true;
}

const char* ScalingModeName(DWORD mode) {
    switch (mode) {
    case 1: return "ON(SCI)";
    case 2: return "ON(ENG)";
    default: return "OFF";
    }
}

void PutShortField(BYTE* field, const char* text) {
    std::memset(field, 0, 12);
    const std::size_t n = std::strlen(text);
    // At most 11 characters, so byte 11 is always the NUL.
    std::memcpy(field, text, n < 11 ? n : 11);
}

bool PutBESingle(BYTE* p, double value) {
    if (!std::isfinite(value)) return false;
    const float f = static_cast<float>(value);
    // A finite double can still overflow a float, e.g. 1e300; then nothing is written.
    if (!std::isfinite(f)) return false;
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    // Most significant byte first: 1.0 gives 3F 80 00 00.
    for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(u >> (24 - 8 * i));
    return true;
}

bool PutBEDouble(BYTE* p, double value) {
    if (!std::isfinite(value)) return false;
    std::uint64_t u;
    std::memcpy(&u, &value, 8);
    for (int i = 0; i < 8; ++i) p[i] = static_cast<BYTE>(u >> (56 - 8 * i));
    return true;
}

namespace {
template <class Channel>
void PutTexts(BYTE* b, const Channel& c, const TextBlockStyle& style) {
    // The 48 comment bytes end at 204 + 48 = 252, the start of field 21.
    PutText(b + 204, 48, c.m_strComment, style.comment, style.pad);
    PutShortField(FieldPtr(b, 21), ScalingModeName(c.m_nScalingMode));
    PutText(FieldPtr(b, 22), 12, c.m_strScalingUnit, style.unit, style.pad);
    // The results are not checked, so a value that is not finite keeps the field's old bytes.
    PutExpField(FieldPtr(b, 23), c.m_dScalingGain);
    PutExpField(FieldPtr(b, 24), c.m_dScalingOffset);
}
} // namespace

void PutChannelTexts(BYTE* block, const AnalogChannelRecord& c, const TextBlockStyle& style) {
    PutTexts(block, c, style);
}

void PutChannelTexts(BYTE* block, const PulseChannelRecord& c, const TextBlockStyle& style) {
    PutTexts(block, c, style);
}

void PutVariableFields(BYTE* block, const AnalogChannelRecord& c) {
    PutShortField(FieldPtr(block, 25), c.m_bVariable ? "ON" : "OFF");
    PutExpField(FieldPtr(block, 26), c.m_dVariableUpper);
    PutExpField(FieldPtr(block, 27), c.m_dVariableLower);
}

void PutBitComments(BYTE* block, const LogicChannelRecord& logic, const TextBlockStyle& style) {
    // Bit k starts at field 12 + 4k, byte 144 + 48k: bit 3 takes bytes 288 to 335.
    for (int k = 0; k < 4; ++k)
        PutText(FieldPtr(block, 12 + 4 * k), 48, logic.m_Bits[k].m_strBitComment, style.comment, style.pad);
}

std::array<double, 6> ScalingValues(const AnalogChannelRecord& c) {
    return {c.m_dScalingGain, c.m_dScalingOffset, c.m_dScalingX1, c.m_dScalingX2, c.m_dScalingY1, c.m_dScalingY2};
}

bool PutNumberedTextBlock(BYTE* b, const CWaveHeadInfo& r, int title, const TextBlockStyle& style) {
    if (TagEquals(b, "HW")) {
        PutText(b + 348, 48, r.m_strTitleComment, title, style.pad);
    } else if (TagEquals(b, "HC") || TagEquals(b, "HU")) {
        // Field 1 holds a one-based number: "1" selects index 0, and "0" gives -1 and no record.
        // The 64-bit sum cannot overflow even at the lowest int.
        const AnalogChannelRecord* c = StoredRecord(r.m_AnalogCh, std::int64_t{FieldAtoi(b, 1)} - 1);
        if (c) PutChannelTexts(b, *c, style);
    } else if (TagEquals(b, "HL") || TagEquals(b, "HG")) {
        // The letter picks the logic channel: 'A' is 0 and 'C' is 2; a letter outside the table
        // writes nothing.
        const int l = b[12] - 'A';
        if (l >= 0 && l < lm::header::kLogicSlots) PutBitComments(b, r.m_LogicCh[l], style);
    } else {
        return false;
    }
    return true;
}

} // namespace rewritefields
