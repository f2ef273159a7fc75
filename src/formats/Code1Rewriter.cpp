// Header rewriter of data-format codes 1 and 10: the title, the channel texts and
// scaling of the "HC"/"HU" blocks, the logic comments, the title and bit comments of
// "HPF5881_1" and the scaling arrays of the unit rows ("HPV5575", "HPV5269", "HPV5881").
#include <cstring>

#include "formats/FileRecognition.h"
#include "formats/RewriteFields.h"
#include "formats/RewriteImage.h"
#include "header/HeaderFields.h"
#include "header/WaveHeadInfo.h"

using namespace rewritefields;

namespace {
void PutUnitText(BYTE* p, const CString& unit, int width) { PutText(p, width + 1, unit, width, Pad::Spaces); }

struct HpvLayout {
    int channels, modeAt, gainAt[6], unitAt, commentAt;
    bool modeAsThree;  // "HPV5881": 3 for any scaling on, else 0
};
// Byte positions of the channel arrays of the three unit-row kinds (index j added).
const HpvLayout k5575 = {8, 96, {104, 136, 168, 200, 232, 264}, 296, -1, false};
const HpvLayout k5269 = {4, 212, {216, 232, 248, 264, 280, 296}, 312, -1, false};
const HpvLayout k5881 = {2, 30, {36, 44, 52, 60, 68, 76}, 84, 124, true};
} // namespace

bool CWaveHeadInfo::RewriteWaveFileHeader5575(CRewriteImage& image) {
    if (m_nDataFormat != 1 && m_nDataFormat != 10) return false;
    const int title = GetMaxCommentLen(), comment = GetMaxChCommentLen(), unitLen = GetMaxUnitLen();
    const TextBlockStyle style{comment, unitLen, Pad::Spaces};
    const bool withVariable = m_bRewriteVariable != 0;

    auto writeHpv = [&](BYTE* b, const HpvLayout& L, int unitRow) {
        for (int j = 0; j < L.channels; ++j) {
            const AnalogChannelRecord* stored = StoredRecord(m_AnalogCh, 8 * unitRow + j);
            if (!stored) continue;
            const AnalogChannelRecord& c = *stored;
            b[L.modeAt + j] = L.modeAsThree ? (c.m_nScalingMode != 0 ? 3 : 0) : static_cast<BYTE>(c.m_nScalingMode);
            const auto v = ScalingValues(c);
            for (int k = 0; k < 6; ++k) PutBESingle(b + L.gainAt[k] + 4 * j, v[k]);
            PutUnitText(b + L.unitAt + 8 * j, c.m_strScalingUnit, unitLen);
            if (L.commentAt >= 0) PutText(b + L.commentAt + 41 * j, comment + 1, c.m_strComment, comment, Pad::Spaces);
            if (&L == &k5575 && withVariable) {
                b[24 + j] = static_cast<BYTE>(c.m_bVariable);
                PutBESingle(b + 32 + 4 * j, c.m_dVariableUpper);
                PutBESingle(b + 64 + 4 * j, c.m_dVariableLower);
            }
        }
    };

    return image.ForEachHeaderBlock(GetHeaderBlockCount(), [&](int, BYTE* b) {
        if (TagEquals(b, "HW")) {
            PutText(b + 348, 48, m_strTitleComment, title, Pad::Spaces);
        } else if (TagEquals(b, "HC") || TagEquals(b, "HU")) {
            // A block of a channel we do not hold is left as it is; the walk goes on.
            const AnalogChannelRecord* c = StoredRecord(m_AnalogCh, std::int64_t{FieldAtoi(b, 1)} - 1);
            if (!c) return;
            PutChannelTexts(b, *c, style);
            if (withVariable) PutVariableFields(b, *c);
        } else if (TagEquals(b, "HL") || TagEquals(b, "HG")) {
            const std::int64_t l = std::int64_t{FieldAtoi(b, 1)} - 1;
            if (l < 0 || l >= lm::header::kLogicSlots) return;
            PutBitComments(b, m_LogicCh[l], style);
        } else if (TagStartsWith(b, "HPF") || TagStartsWith(b, "HOF")) {
            if (b[8] != '1' || std::strncmp(reinterpret_cast<const char*>(b), "HPF5881_1", 9) != 0) return;
            PutText(b + 77, title + 1, m_strTitleComment, title, Pad::Spaces);
            for (int k = 0; k < 4; ++k)
                PutText(b + 344 + 41 * k, comment + 1, m_LogicCh[0].m_Bits[k].m_strBitComment, comment, Pad::Spaces);
        } else if (TagStartsWith(b, "HPV") || TagStartsWith(b, "HOV")) {
            const int row = b[9] - '1';
            if (row < 0 || row >= 32) return;  // no unit row of the record
            const char* tag = reinterpret_cast<const char*>(b);
            if (b[8] == '2' && std::strncmp(tag, "HPV5575", 7) == 0) writeHpv(b, k5575, row);
            else if (b[8] == '1' && std::strncmp(tag, "HPV5269", 7) == 0) writeHpv(b, k5269, row);
            else if (b[8] == '1' && std::strncmp(tag, "HPV5881", 7) == 0) writeHpv(b, k5881, row);
        }
    });
}
