// Header numbers at the ends of their range: the accessors that do arithmetic on a parsed
// number answer the sound value, never the wrapped result of an overflow (the sanitiser
// build stops at any overflow).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "common/NumberParse.h"
#include "fixtures/HeaderBlockBuilder.h"
#include "fixtures/HeadRecord.h"
#include "header/HeaderFields.h"
#include "header/WaveHeadInfo.h"

namespace {

// A record of `format` whose channel 0 block holds `text` in field `field`.
std::unique_ptr<CWaveHeadInfo> ChannelField(int format, int field, const char* text) {
    auto h = NewHeadRecord(format);
    CHeaderBlockBuilder::Tagged("HC").Field(field, text).PlaceIn(h->m_ChBlock[0], h->m_bChStored[0]);
    return h;
}

std::unique_ptr<CWaveHeadInfo> LogicField(int format, int field, const char* text) {
    auto h = NewHeadRecord(format);
    CHeaderBlockBuilder::Tagged("HL").Field(6, "1111").Field(field, text).PlaceIn(h->m_LogicBlock[0],
                                                                                 h->m_bLogicBlock[0]);
    return h;
}

// A code-14 record whose X-Y item 0 has `x` as its X axis text and `colour` as its colour.
std::unique_ptr<CWaveHeadInfo> XyItem(const char* x, const char* colour) {
    auto h = NewHeadRecord(14);
    CHeaderBlockBuilder::Tagged("HX01").Field(6, x).Field(8, colour).PlaceIn(h->m_XBlock[0], h->m_bXBlock[0]);
    return h;
}

// A code-14 or 15 record whose first block's field 17 and second block's origin field hold
// the texts given (a text longer than 12 characters runs on into the next field).
std::unique_ptr<CWaveHeadInfo> CountFields(int format, const std::string& end, int originField,
                                           const std::string& origin) {
    auto h = NewHeadRecord(format, CHeaderBlockBuilder::Tagged("HW").Field(17, end));
    CHeaderBlockBuilder::Tagged(format == 14 ? "HW-001" : "HW00").Field(originField, origin).CopyTo(h->m_HeaderBlockW0);
    return h;
}

constexpr std::int64_t kInt64Max = INT64_MAX;

} // namespace

TEST(HostileNumbers, AccessorsOfParsedNumbers) {
    struct Case {
        const char* what;
        std::function<std::int64_t()> answer;
        std::int64_t expected;
    };
    const Case cases[] = {
        // A colour component outside 0..255 is held at its end, never spilling into the next.
        {"colour 0 9 99999", [] { return ChannelField(1, 30, "0 9 99999")->GetChannelColor(0); }, RGB(0, 9, 255)},
        {"colour -5 300 7", [] { return ChannelField(1, 30, "-5 300 7")->GetChannelColor(0); }, RGB(0, 255, 7)},
        {"colour past 64 bits", [] { return ChannelField(11, 30, "99999999999999999999 1 2")->GetChannelColor(0); },
         RGB(255, 1, 2)},
        {"colour of two numbers", [] { return ChannelField(1, 30, "7 8")->GetChannelColor(0); }, 255},
        {"code-14 logic colour", [] { return LogicField(14, 7, "1 2 3000")->GetLogicColor(0); }, RGB(1, 2, 255)},
        {"code-14 X-Y colour", [] { return XyItem("", "-1 256 104")->GetXyColor(0); }, RGB(0, 255, 104)},
        // 1-based numbers less one at the ends of int.
        {"code-2 channel number", [] { return ChannelField(2, 31, "-2147483648")->GetChannelNumberField(0); }, INT_MIN},
        {"code-14 channel number", [] { return ChannelField(14, 31, "G -2147483648")->GetChannelNumberField(0); },
         INT_MIN},
        {"code-1 logic number", [] { return LogicField(1, 5, "-2147483648")->GetLogicNumberField(0); }, INT_MIN},
        {"code-14 pulse axis", [] { return XyItem("P2147483647", "")->GetXyAxisChannel(0, false); }, INT_MAX},
        {"code-14 unit-channel axis", [] { return XyItem("2147483647-5", "")->GetXyAxisChannel(0, false); }, INT_MAX},
        {"code-14 unit-channel axis, low", [] { return XyItem("-2147483648-1", "")->GetXyAxisChannel(0, false); },
         INT_MIN},
        // 64-bit counts from two fields: the difference is held at the end of the range.
        {"code-14 count", [] { return CountFields(14, "5", 16, "-92233720368" "54775808")->GetDataCount(); },
         kInt64Max},
        {"code-15 count", [] { return CountFields(15, "9223372036" "854775807", 2, "-1")->GetDataCount(); }, kInt64Max},
        {"code-15 count, below", [] { return CountFields(15, "-92233720368" "54775808", 2, "1")->GetDataCount(); }, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.answer(), c.expected) << c.what;
}

TEST(HostileNumbers, FieldHelpers) {
    EXPECT_EQ(SaturateInt(std::int64_t{INT_MIN} - 1), INT_MIN);
    EXPECT_EQ(SaturateInt(std::int64_t{INT_MAX} + 1), INT_MAX);
    EXPECT_EQ(SubtractSaturating(INT64_MIN, 1), INT64_MIN);
    EXPECT_EQ(SubtractSaturating(INT64_MAX, -1), INT64_MAX);
    EXPECT_EQ(SubtractSaturating(-3, 4), -7);
    // Device coordinates from scales a hostile layout makes huge, infinite or undefined.
    EXPECT_EQ(TruncateToIntSaturating(1e308), INT_MAX);
    EXPECT_EQ(TruncateToIntSaturating(-HUGE_VAL), INT_MIN);
    EXPECT_EQ(TruncateToIntSaturating(std::nan("")), 0);
    EXPECT_EQ(TruncateToIntSaturating(-2.7), -2);
    EXPECT_EQ(TruncateToIntSaturating(2147483646.9), 2147483646);
    // Only the low 32 bits of a wrapped difference are kept by its readers: they are the true ones.
    EXPECT_EQ(static_cast<std::uint32_t>(WrappingDifference(INT64_MIN + 7, 2)), 5u);
    EXPECT_EQ(TextAtoi("-99999999999"), INT_MIN);
}
