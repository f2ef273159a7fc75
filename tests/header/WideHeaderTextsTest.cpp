// The UTF-16 texts that the header record reads itself (code 15): Japanese characters
// come back as the system's code-932 bytes, cut only between whole characters.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixtures/HeaderBlockBuilder.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/GccFalsePositive.h"

namespace {

void Wide(CHeaderBlockBuilder& b, int pos, const std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        b.LE16(pos + 2 * static_cast<int>(i), static_cast<std::uint16_t>(text[i]));
}

TEST(WideHeaderTexts, Code15ScalingUnitKeepsJapanese) {
    auto h = std::make_unique<CWaveHeadInfo>();
    h->m_nDataFormat = 15;
    CHeaderBlockBuilder::Tagged("HC").Field(21, "ON").PlaceIn(h->m_ChBlock[0], h->m_bChStored[0]);
    auto second = CHeaderBlockBuilder::Tagged("HC02");
    // GCC 12 sees an overlap or overflow in std::string's copy of a literal that cannot be.
    LM_GCC_STRING_COPY_FALSE_POSITIVE
    Wide(second, 156, u"\u56DE/\u5206 "); // "revolutions per minute", a blank to trim
    LM_GCC_FALSE_POSITIVE_END
    second.PlaceIn(h->m_ChBlock2[0], h->m_bChBlock2[0]);
    EXPECT_EQ(h->GetScalingUnitFromHeader(0), CString("\x89\xF1/\x95\xAA"));
}

TEST(WideHeaderTexts, Code15ScalingUnitSymbolsBecomeEscapes) {
    auto h = std::make_unique<CWaveHeadInfo>();
    h->m_nDataFormat = 15;
    CHeaderBlockBuilder::Tagged("HC").Field(21, "ON").PlaceIn(h->m_ChBlock[0], h->m_bChStored[0]);
    auto second = CHeaderBlockBuilder::Tagged("HC02");
    Wide(second, 156, u"m/s\u00B2 \u00B5\u03B5");
    second.PlaceIn(h->m_ChBlock2[0], h->m_bChBlock2[0]);
    EXPECT_EQ(h->GetScalingUnitFromHeader(0), CString("m/s^2 ~u~e"));
}

TEST(WideHeaderTexts, Code15MachineSubTextKeepsWholeCharacters) {
    struct Case {
        const char* name;
        std::u16string text;
        std::string expected;
    } cases[] = {
        {"kanji and ascii", u"\u672C\u4F53 A", "\x96{\x91\xCC A"},
        // 20 double-byte characters fill 40 bytes; the 39-byte field keeps 19 of them.
        {"cut before a character that would not fit", std::u16string(20, u'\u672C'),
         [] {
             std::string s;
             for (int i = 0; i < 19; ++i)
                 s += "\x96{";
             return s;
         }()},
        {"no code-932 form", u"\u00E9t\u00E9", "?t?"},
    };
    for (const Case& c : cases) {
        auto h = std::make_unique<CWaveHeadInfo>();
        h->m_nDataFormat = 15;
        auto block = CHeaderBlockBuilder::Tagged("HOF4929_20");
        Wide(block, 24, c.text);
        block.PlaceIn(h->m_FBlock[19], h->m_bFBlock[19]);
        EXPECT_EQ(h->GetMachineSubText(), CString(c.expected)) << c.name;
    }
}

} // namespace
