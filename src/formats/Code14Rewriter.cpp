// Header rewriter of data-format code 14 ("QJ5915" series): the text blocks ("HW", "HC",
// "HC02", "HJ", "HJ02", "HL", "HZ") and the byte-coded "HOF"/"HOV"/"HPV" blocks, whose
// texts carry the instrument's one-byte unit codes and whose numbers are big-endian
// doubles.
#include <cmath>
#include <cstring>

#include "common/RawFields.h"
#include "formats/FileRecognition.h"
#include "formats/RewriteFields.h"
#include "formats/RewriteImage.h"
#include "header/HeaderFields.h"
#include "header/WaveHeadInfo.h"

using namespace rewritefields;

namespace {
constexpr int kBlockTextLimit = 47;  // texts of the 48-byte areas of the text blocks

int BE16At(const BYTE* b, int pos) { return (b[pos] << 8) | b[pos + 1]; }

// 16 hexadecimal digits of the double and a NUL over 17 bytes (16 cleared first).
void PutHexDouble(BYTE* p, double value) {
    if (!std::isfinite(value)) return;
    std::uint64_t u;
    std::memcpy(&u, &value, 8);
    char text[17];
    FormatHex64(text, u);
    std::memcpy(p, text, 17);
}

// The scaling numbers of a byte-coded block: gain, 1 / gain, offset, then the two points.
// With a gain of 0 the reciprocal keeps its old bytes instead of becoming infinite.
void PutScalingDoubles(BYTE* b, int gainAt, int pointsAt, double gain, double offset, const double points[4]) {
    PutBEDouble(b + gainAt, gain);
    if (gain != 0.0) PutBEDouble(b + gainAt + 8, 1.0 / gain);
    PutBEDouble(b + gainAt + 16, offset);
    for (int k = 0; k < 4; ++k) PutBEDouble(b + pointsAt + 8 * k, points[k]);
}
} // namespace

bool CWaveHeadInfo::RewriteWaveFileHeader5915(CRewriteImage& image) {
    if (m_nDataFormat != 14) return false;
    const int title = GetMaxCommentLen();
    const int comment = (m_nModelFamily == 1 || m_nModelFamily == 2) ? 24 : 40;
    const TextBlockStyle style{kBlockTextLimit, 11, Pad::Nuls};
    // An encoded text: the target cleared, the text's codes cut to the width, then a NUL.
    const auto putEncoded = [&](BYTE* target, const CString& text, int width) {
        BYTE buf[80] = {};
        EncodeUnitChars(text, buf, 79);
        std::memset(target, 0, static_cast<std::size_t>(width) + 1);
        std::memcpy(target, buf, static_cast<std::size_t>(width));
    };
    // "HC"/"HC02": a W pair "Wa-b" names channel 256 + 2a + b - 3, else field 1 counts from 1.
    const auto channelOf = [&](const BYTE* b) -> std::int64_t {
        if (b[12] == 'W') {
            const std::int64_t ch = 256 + 2 * std::int64_t{AtoiAt(b, 13)} + AtoiAt(b, 15) - 3;
            return ch >= 256 && ch <= 263 ? ch : -1;
        }
        return std::int64_t{FieldAtoi(b, 1)} - 1;
    };

    return image.ForEachHeaderBlock(GetHeaderBlockCount(), [&](int, BYTE* b) {
        if (TagEquals(b, "HW")) {
            PutText(b + 348, 48, m_strTitleComment, title, Pad::Nuls);
        } else if (TagEquals(b, "HC")) {
            // A channel not held is skipped (a GPS block has no number); the walk goes on.
            if (const AnalogChannelRecord* c = StoredRecord(m_AnalogCh, channelOf(b))) PutChannelTexts(b, *c, style);
        } else if (TagEquals(b, "HC02")) {
            const AnalogChannelRecord* c = StoredRecord(m_AnalogCh, channelOf(b));
            if (!c) return;
            PutHexDouble(FieldPtr(b, 22), c->m_dScalingGain);
            PutHexDouble(FieldPtr(b, 24), c->m_dScalingOffset);
            // A unit of up to 23 characters uses fields 34 and 35: both are cleared.
            PutText(FieldPtr(b, 34), 24, c->m_strScalingUnit, 23, Pad::Nuls);
        } else if (TagEquals(b, "HJ") || TagEquals(b, "HJ02")) {
            const PulseChannelRecord* c = StoredRecord(m_PulseCh, std::int64_t{AtoiAt(b, 13)} - 1);
            if (!c) return;
            if (TagEquals(b, "HJ02")) {
                PutHexDouble(FieldPtr(b, 22), c->m_dScalingGain);
                PutHexDouble(FieldPtr(b, 24), c->m_dScalingOffset);
                return;
            }
            PutChannelTexts(b, *c, style);
        } else if (TagEquals(b, "HL")) {
            if (std::memcmp(b + 12, "INTL", 4) != 0) return;  // "CANL" and others are not ours to edit
            const std::int64_t l = std::int64_t{AtoiAt(b, 20)} - 1;
            if (l < 0 || l > 1) return;
            PutBitComments(b, m_LogicCh[l], style);
        } else if (TagEquals(b, "HZ")) {
            const std::int64_t ch = 263 + std::int64_t{AtoiAt(b, 13)};
            const AnalogChannelRecord* c = ch >= 264 && ch <= 271 ? StoredRecord(m_AnalogCh, ch) : nullptr;
            if (!c) return;
            PutText(b + 204, 48, c->m_strComment, kBlockTextLimit, Pad::Nuls);
            PutText(FieldPtr(b, 7), 12, c->m_strScalingUnit, 11, Pad::Nuls);
        } else if (TagEquals(b, "HOF5915_03")) {
            std::memset(b + 16, 0, 41);
            putEncoded(b + 16, m_strTitleComment, title);
        } else if (TagEquals(b, "HOVA5915_01") || TagEquals(b, "HOVW5915_01")) {
            const bool w = b[3] == 'W';
            const int ch = w ? 256 + 2 * BE16At(b, 18) + BE16At(b, 20) : BE16At(b, 18) * 15 + BE16At(b, 20);
            const AnalogChannelRecord* stored = w && ch > 263 ? nullptr : StoredRecord(m_AnalogCh, ch);
            if (!stored) return;
            const AnalogChannelRecord& c = *stored;
            if (w || GetUnitType(ch) != 36) putEncoded(b + 32, c.m_strComment, comment);
            b[192] = static_cast<BYTE>(c.m_nScalingMode);
            b[193] = static_cast<BYTE>(c.m_nScalingKind);
            const double pts[4] = {c.m_dScalingX1, c.m_dScalingX2, c.m_dScalingY1, c.m_dScalingY2};
            PutScalingDoubles(b, w ? 208 : 200, w ? 232 : 224, c.m_dScalingGain, c.m_dScalingOffset, pts);
            putEncoded(b + 304, c.m_strScalingUnit, 7);
        } else if (TagEquals(b, "HOVP5915_01")) {
            const PulseChannelRecord* stored = StoredRecord(m_PulseCh, BE16At(b, 18) * 15 + BE16At(b, 20));
            if (!stored) return;
            const PulseChannelRecord& c = *stored;
            putEncoded(b + 32, c.m_strComment, 40);
            b[128] = static_cast<BYTE>(c.m_nScalingMode);
            b[129] = static_cast<BYTE>(c.m_bTwoPoint0);
            const double pts[4] = {c.m_dScalingX1, c.m_dScalingX2, c.m_dScalingY1, c.m_dScalingY2};
            PutScalingDoubles(b, 144, 168, c.m_dScalingGain, c.m_dScalingOffset, pts);
            putEncoded(b + 240, c.m_strScalingUnit, 7);
        } else if (TagEquals(b, "HOVW5915_03") || TagEquals(b, "HPVW5915_02")) {
            const int ch = 264 + BE16At(b, 20);
            if (ch > 271) return;
            if (b[1] == 'O') {
                putEncoded(b + 128, m_AnalogCh[ch].m_strComment, 40);
                putEncoded(b + 192, m_AnalogCh[ch].m_strScalingUnit, 7);
            } else {
                putEncoded(b + 128, m_AnalogCh[ch].m_strScalingUnit, 7);
            }
        } else if (TagEquals(b, "HOVL5915_02")) {
            const int l = BE16At(b, 18), bit = BE16At(b, 20);
            if (l >= 4 || bit >= 4 || !m_LogicCh[l].m_bStored) return;
            putEncoded(b + 32, m_LogicCh[l].m_Bits[bit].m_strBitComment, 40);
        }
    });
}
