// The header values the time-axis view opens with: the display ratio from the file's
// magnification text and the measurement item switches of a settings record.
#include <gtest/gtest.h>
#include <memory>

#include "fixtures/HeaderBlockBuilder.h"
#include "fixtures/HeadRecord.h"
#include "header/WaveHeadInfo.h"

namespace {

TEST(WaveHeadInfoViewFields, DisplayRatioIsSamplesOverPixelsOfTheMagnification) {
    struct Case {
        int format;
        const char* text;  // field 13 of the first block
        const char* pointsPerDiv;
        std::int64_t samples, pixels;
    } cases[] = {
        {1, "x1/100", "", 100, 1}, {1, "x1/100000", "", 100000, 1}, {1, "x10", "", 1, 10},
        {1, "x1", "", 1, 1},       {1, "x1/0", "", 1, 1},           {13, "", "2", 1, 50},
    };
    for (const Case& c : cases) {
        auto h = NewHeadRecord(c.format);
        CHeaderBlockBuilder::Tagged("HW").Field(13, c.text).Field(10, c.pointsPerDiv).CopyTo(h->m_HeaderBlock0);
        h->ParseMagnification(h->m_nMagnification, h->m_nMagnificationDivisor);
        std::int64_t samples = -1, pixels = -1;
        h->GetDisplayRatio(samples, pixels);
        EXPECT_EQ(samples, c.samples) << c.text;
        EXPECT_EQ(pixels, c.pixels) << c.text;
    }
}

TEST(WaveHeadInfoViewFields, CalcItemBytesOnlyFromASettingsRecord) {
    auto h = NewHeadRecord(1);
    BYTE items[25];
    std::fill(std::begin(items), std::end(items), BYTE{7});
    EXPECT_FALSE(h->GetCalcItemBytes(items, 25));
    EXPECT_EQ(items[0], 7);  // untouched without a record
    h->m_pSettings = std::make_unique<WaveSettingValues>();
    h->m_pSettings->measureItems[0] = 1;
    h->m_pSettings->measureItems[24] = 1;
    h->m_pSettings->measureItems[25] = 9;  // past the asked count
    BYTE more[40] = {};
    ASSERT_TRUE(h->GetCalcItemBytes(more, 40));  // no more than the record holds
    EXPECT_EQ(more[0], 1);
    EXPECT_EQ(more[1], 0);
    EXPECT_EQ(more[24], 1);
    EXPECT_EQ(more[25], 9);
    EXPECT_EQ(more[30], 0);
    ASSERT_TRUE(h->GetCalcItemBytes(items, 25));
    EXPECT_EQ(items[24], 1);
}

}  // namespace
