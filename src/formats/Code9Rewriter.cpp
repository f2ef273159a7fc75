// Header rewriter of the chunked family (code 9): the title, channel and logic texts of
// the 512-byte text blocks, then the sections of the first listed "LWBBWINF" chunk.
// Every block and section keeps its length, so offsets, the contents directory and the
// samples stay valid. A section head, section or field that cannot be read or written
// whole (a file cut short, a section shorter than its fields) fails the whole rewrite, so
// no edit is dropped while the rest is reported saved.
#include <cmath>
#include <cstring>
#include <string>

#include "common/ByteOrder.h"
#include "formats/FileRecognition.h"
#include "formats/LwbbChunks.h"
#include "formats/RewriteFields.h"
#include "formats/RewriteImage.h"
#include "formats/UnitTextEncoding.h"
#include "header/HeaderFields.h"
#include "header/LwbbSections.h"
#include "header/WaveHeadInfo.h"

using namespace rewritefields;

namespace {
constexpr int kTextLimit = 40;        // texts of the 512-byte blocks
constexpr std::uint32_t kMaxChunk = 64u << 20;  // a larger information chunk is not ours

// Set when a field to be written does not lie wholly inside its section.
thread_local bool t_fieldMissing = false;

// n bytes at payload offset `offset` of the section, or null (and noted) when they leave it.
BYTE* Payload(BYTE* section, BYTE* sectionEnd, std::uint32_t offset, std::uint32_t n) {
    BYTE* p = const_cast<BYTE*>(LwbbPayloadField(section, sectionEnd, offset, n));
    if (!p) t_fieldMissing = true;
    return p;
}

void PutSectionText(BYTE* s, BYTE* end, std::uint32_t offset, std::uint32_t n, const CString& text) {
    if (BYTE* p = Payload(s, end, offset, n)) PutText(p, static_cast<int>(n), text, static_cast<int>(n), Pad::Nuls);
}

// The text as UTF-16LE with its symbols, `n` bytes of a cleared field.
void PutSectionWide(BYTE* s, BYTE* end, std::uint32_t offset, std::uint32_t n, const CString& text) {
    BYTE* p = Payload(s, end, offset, n);
    if (!p) return;
    std::memset(p, 0, n);
    const auto wide = unittext::ConvertUnitToWide(text, 159);
    for (std::size_t i = 0; i < wide.size() && 2 * i + 1 < n; ++i) {
        p[2 * i] = static_cast<BYTE>(wide[i]);
        p[2 * i + 1] = static_cast<BYTE>(wide[i] >> 8);
    }
}

void PutScaled(BYTE* s, BYTE* end, std::uint32_t offset, double value) {
    BYTE* p = Payload(s, end, offset, 5);
    std::int32_t m = 0;
    int e = 0;
    if (!p || !unittext::SplitDecimalExponent(value, 6, m, e)) return;
    PutLE32(p, static_cast<std::uint32_t>(m));
    p[4] = static_cast<BYTE>(static_cast<std::int8_t>(e));
}

void PutLEFloat(BYTE* s, BYTE* end, std::uint32_t offset, double value) {
    BYTE* p = Payload(s, end, offset, 4);
    if (!p || !std::isfinite(value)) return;
    const float f = static_cast<float>(value);
    if (!std::isfinite(f)) return;
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    PutLE32(p, u);
}

// Calls f(child, childEnd, i) for the children tagged `tag` from byte 16 of the section,
// while they carry that tag; stops at a zero length or the section's end. A child running
// past its section's end is noted as a field that cannot be written.
template <class F>
void ForEachChild(BYTE* s, BYTE* end, const char* tag, F&& f) {
    BYTE* c = s + 16;
    for (int i = 0; c + 16 <= end && std::memcmp(c, tag, 8) == 0; ++i) {
        const std::uint64_t step = LwbbSectionStep(c, end);
        if (step == 0) return;
        if (step > static_cast<std::uint64_t>(end - c)) {
            t_fieldMissing = true;
            return;
        }
        BYTE* cEnd = c + step;
        f(c, cEnd, i);
        c += step;
    }
}
} // namespace

bool CWaveHeadInfo::RewriteWaveFileHeader5813(CRewriteImage& image) {
    if (m_nDataFormat != 9) return false;
    const auto stored = [&](int ch) { return StoredRecord(m_AnalogCh, ch) != nullptr; };
    const TextBlockStyle style{kTextLimit, 10, Pad::Nuls};
    bool haveInfo = false;
    std::uint32_t infoOffset = 0;

    const bool ok = image.ForEachHeaderBlock(GetHeaderBlockCount(), [&](int, BYTE* b) {
        if (TagEquals(b, "HW")) {
            PutText(b + 348, 48, m_strTitleComment, kTextLimit, Pad::Nuls);
        } else if (TagEquals(b, "HC") || TagEquals(b, "HU")) {
            const int uu = (b[12] - '0') * 10 + (b[13] - '0');
            const int cc = (b[14] - '0') * 10 + (b[15] - '0');
            const int ch = cc == 99 ? 255 + uu : (uu - 1) * 16 + (cc - 1);
            const AnalogChannelRecord* c = StoredRecord(m_AnalogCh, ch);
            if (c) PutChannelTexts(b, *c, style);  // a channel not held is skipped; the walk goes on
        } else if (TagEquals(b, "HL") || TagEquals(b, "HG")) {
            const int l = b[12] - 'A';
            if (l < 0 || l >= lm::header::kLogicSlots) return;
            PutBitComments(b, m_LogicCh[l], style);
        } else if (TagStartsWith(b, "HM")) {
            const BYTE* pages[4] = {b, nullptr, nullptr, nullptr};
            for (int e = 0; e < 20; ++e) {
                char name[12];
                int index = 0, sub = 0, number = 0;
                std::uint32_t offset = 0;
                if (!ParseSectionDirectory(pages, e, name, sizeof name, index, sub, number, offset)) break;
                if (std::strcmp(name, "LWBBWINF") == 0) {
                    haveInfo = true;
                    infoOffset = offset;
                    break;
                }
            }
        }
    });
    if (!ok) return false;
    if (!haveInfo) return true;

    // The whole chunk is read first: a head or length that cannot be read fails the
    // rewrite before anything is written.
    const BYTE* head = image.Region(infoOffset, 32);
    char tag[12];
    int index = 0, sub = 0, status = 0;
    std::uint32_t length = 0, payload = 0;
    if (!head || !Retrieve5813ChunkInfo(true, head, tag, sizeof tag, index, sub, status, length, payload)) return false;
    if (length < 32 || length > kMaxChunk) return false;
    // A chunk running past the file's end cannot be read whole (Region refuses it).
    const std::uint64_t chunkSize = length;
    if (chunkSize == 32) return true;
    // The head was read as its own region; the sections follow it.
    BYTE* area = image.Region(infoOffset + 32, static_cast<std::size_t>(chunkSize - 32));
    if (!area) return false;
    BYTE* const areaEnd = area + (chunkSize - 32);
    t_fieldMissing = false;

    for (BYTE* s = area; s < areaEnd;) {
        if (s[0] == 0) break;  // the padding after the last section
        const bool longHead = s[0] == 'L';
        if (s + (longHead ? 32 : 16) > areaEnd) return false;  // a cut section head
        if (!Retrieve5813ChunkInfo(longHead, s, tag, sizeof tag, index, sub, status, length, payload)) return false;
        if (length == 0) return false;  // a zero length would never advance
        if (length > static_cast<std::uint64_t>(areaEnd - s)) return false;  // a cut section
        BYTE* const end = s + length;
        const std::string t(tag);
        if (t == "SXACAWMN") {
            const int ch = index * 16 + sub;
            if (stored(ch)) {
                const AnalogChannelRecord& c = m_AnalogCh[ch];
                PutSectionText(s, end, 107, 80, c.m_strComment);
                PutScaled(s, end, 61, c.m_dScalingGain);
                PutScaled(s, end, 66, c.m_dScalingOffset);
                PutSectionText(s, end, 71, 16, c.m_strScalingUnit);
            }
        } else if (t == "SXL_LWMN") {
            if (index < lm::header::kLogicSlots && IsLogicChannelUsed(index, false))
                for (int j = 0; j < 4; ++j)
                    PutSectionText(s, end, 15 + 80 * j, 80, m_LogicCh[index].m_Bits[j].m_strBitComment);
        } else if (t == "SX__WCMN") {
            ForEachChild(s, end, "SXEEWCST", [&](BYTE* c, BYTE* cEnd, int i) {
                if (!stored(256 + i)) return;
                PutSectionText(c, cEnd, 162, 80, m_AnalogCh[256 + i].m_strComment);
                PutSectionText(c, cEnd, 253, 16, m_AnalogCh[256 + i].m_strScalingUnit);
            });
        } else if (t == "SS__CMNT") {
            PutSectionWide(s, end, 0, 80, m_strTitleComment);
            for (int k = 1; k <= 256; ++k)
                if (stored(k - 1)) PutSectionWide(s, end, 82u * k, 80, m_AnalogCh[k - 1].m_strComment);
            for (int bit = 0; bit < lm::header::kLogicBitSlots; ++bit)
                if (IsLogicBitUsed(bit))
                    PutSectionWide(s, end, 82u * (257 + bit), 80, m_LogicCh[bit / 4].m_Bits[bit % 4].m_strBitComment);
        } else if (t == "SS__WCAL") {
            ForEachChild(s, end, "SSE_WSET", [&](BYTE* c, BYTE* cEnd, int i) {
                if (!stored(256 + i)) return;
                PutSectionWide(c, cEnd, 203, 80, m_AnalogCh[256 + i].m_strComment);
                PutSectionWide(c, cEnd, 187, 14, m_AnalogCh[256 + i].m_strScalingUnit);
            });
        } else if (t == "SSACSCAL") {
            const int ch = index * 16 + sub;
            if (stored(ch)) {
                const AnalogChannelRecord& c = m_AnalogCh[ch];
                if (BYTE* p = Payload(s, end, 0, 3)) {
                    p[0] = c.m_nScalingMode != 0 ? 1 : 0;
                    if (c.m_nScalingMode != 0) p[1] = static_cast<BYTE>(c.m_nScalingMode - 1);
                    p[2] = static_cast<BYTE>(c.m_nScalingKind);
                }
                const auto v = ScalingValues(c);
                for (int k = 0; k < 6; ++k) PutLEFloat(s, end, 3 + 4 * k, v[k]);
                PutSectionWide(s, end, 35, 14, c.m_strScalingUnit);
            }
        } else if (std::memcmp(s, "SX__SYS ", 8) == 0) {
            PutSectionText(s, end, 23, 80, m_strTitleComment);
        }
        if (t_fieldMissing) return false;
        s = end;
    }
    return true;
}
