/*
 * Tests the CWaveHeadInfo readers for colours, display switches, GPS bit fields, ratios and X-Y
 * items. Each test starts from a NewHeadRecord of one format code and uses CHeaderBlockBuilder to
 * write tagged text fields into a block slot, with PlaceIn setting that slot's present flag. The
 * readers parse those fields and return a default instead when the text is empty, malformed, out
 * of range or switched off. The default is pure red (255) or a colour table indexed by slot.
 */
#include <gtest/gtest.h>

#include <memory>

#include "fixtures/HeaderBlockBuilder.h"
#include "fixtures/HeadRecord.h"
#include "header/WaveHeadInfo.h"

namespace {

TEST(WaveHeadInfoColours, ChannelColours) {
    auto h = NewHeadRecord(1);
    // Field 30 holds the three colour components as space-separated decimal text.
    CHeaderBlockBuilder::Tagged("HC").Field(30, "0 128 255").PlaceIn(h->m_ChBlock[0], h->m_bChStored[0]);
    EXPECT_EQ(h->GetChannelColor(0), RGB(0, 128, 255));
    EXPECT_EQ(h->GetChannelColor(1), 255u);   // empty field: pure red
    EXPECT_EQ(h->GetChannelColor(-7), 255u);  // no slot: pure red
    CHeaderBlockBuilder::Tagged("HC").Field(30, "1 2").PlaceIn(h->m_ChBlock[2], h->m_bChStored[2]);
    EXPECT_EQ(h->GetChannelColor(2), 255u);   // not three numbers

    auto q = NewHeadRecord(14);
    // Field 28 "OFF" makes the reader ignore the stored "1 2 3" and use table B instead.
    CHeaderBlockBuilder::Tagged("HC").Field(28, "OFF").Field(30, "1 2 3").PlaceIn(q->m_ChBlock[16], q->m_bChStored[16]);
    EXPECT_EQ(q->GetChannelColor(16), RGB(0, 255, 0)); // switched off: table B [16 mod 15]
    EXPECT_FALSE(q->IsChannelDisplayOn(247));          // GPS HDOP is never drawn

    auto e = NewHeadRecord(8);
    // This code-8 record has no channel blocks, so colours come from table A; channel 17 lands on
    // the same entry as channel 1.
    EXPECT_EQ(e->GetChannelColor(1), RGB(0, 255, 0));
    EXPECT_EQ(e->GetChannelColor(17), RGB(0, 255, 0)); // table A wraps
    // A code-0 record with no blocks gives pure red for channel 0 and pure blue for channel 3.
    auto z = NewHeadRecord(0);
    EXPECT_EQ(z->GetChannelColor(0), 255u);
    EXPECT_EQ(z->GetChannelColor(3), RGB(0, 0, 255));
}

TEST(WaveHeadInfoColours, LogicColoursAndSwitches) {
    auto h = NewHeadRecord(1);
    // Logic block 1 covers bits 4 to 7. Field 6 gives one on/off digit per bit, and field 7 onward
    // gives one colour per bit. So bit 4 reads digit '1' and field 7, while bit 5 reads digit '0'
    // and is off.
    CHeaderBlockBuilder::Tagged("HL").Field(6, "1010").Field(7, "10 20 30").Field(8, "40 50 60")
        .PlaceIn(h->m_LogicBlock[1], h->m_bLogicBlock[1]);
    EXPECT_TRUE(h->IsLogicBitDisplayOn(4));
    EXPECT_EQ(h->GetLogicColor(4), RGB(10, 20, 30));
    EXPECT_FALSE(h->IsLogicBitDisplayOn(5));
    EXPECT_EQ(h->GetLogicColor(5), 255u); // switched off
    // Bit numbers outside the logic tables give pure red rather than reading another slot.
    EXPECT_EQ(h->GetLogicColor(-1), 255u);
    EXPECT_EQ(h->GetLogicColor(100000), 255u);
}

TEST(WaveHeadInfoColours, StepColours) {
    // Exact colours for a few step counts and step indices; a step count of zero or less, or a
    // negative index, gives black.
    EXPECT_EQ(GetColorOfStep(17, 0), RGB(95, 0, 0));
    EXPECT_EQ(GetColorOfStep(1, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetColorOfStep(4, 3), RGB(5, 0, 0));
    for (int steps : {0, -3}) // no division by zero
        EXPECT_EQ(GetColorOfStep(steps, 2), RGB(0, 0, 0));
    EXPECT_EQ(GetColorOfStep(17, -5), RGB(0, 0, 0));
}

TEST(WaveHeadInfoColours, GpsFields) {
    auto q = NewHeadRecord(14);
    // Raw packs 632 in its low bits and 1 at bit 25. The mask and shift for channel 247 recover
    // 632, and those for channel 250 recover 1.
    const DWORD raw = 632u | (1u << 25);
    EXPECT_EQ((raw & q->GetGpsFieldMask(247)) >> q->GetGpsFieldShift(247), 632u);
    EXPECT_EQ((raw & q->GetGpsFieldMask(250)) >> q->GetGpsFieldShift(250), 1u);
    // A channel with no GPS packing, or a record of another code, gets the full mask, so the raw
    // word passes whole.
    EXPECT_EQ(q->GetGpsFieldMask(240), 0xFFFFFFFFu);
    EXPECT_EQ(NewHeadRecord(1)->GetGpsFieldMask(247), 0xFFFFFFFFu);
}

TEST(WaveHeadInfoColours, RatioFields) {
    struct Case { const char* text; double ratio; };
    // Field 29 takes "a/b" or a decimal. Empty text, zero, a zero divisor and a value that
    // overflows to infinity all fall back to 1.0.
    for (Case c : {Case{"10/1", 10.0}, Case{"2.5", 2.5}, Case{"", 1.0}, Case{"0", 1.0}, Case{"5/0", 1.0},
                   Case{"1e999", 1.0}}) {
        auto h = NewHeadRecord(2);
        CHeaderBlockBuilder::Tagged("HC").Field(29, c.text).PlaceIn(h->m_ChBlock[0], h->m_bChStored[0]);
        EXPECT_DOUBLE_EQ(h->GetChannelRatio(0), c.ratio) << c.text;
    }
}

TEST(WaveHeadInfoColours, XyDescriptorsOfCode14) {
    auto q = NewHeadRecord(14);
    // Each X-Y item takes 8 fields, with item n starting at field 6 + 8n. Within an item come X
    // axis, Y axis, colour, sub-graph and graph number, in that order.
    auto hx = CHeaderBlockBuilder::Tagged("HX01");
    // Item 1 (fields 14 to 21): X "2-3", Y "P1", colour unset grey, sub "S2", graph "G 4".
    hx.Field(14, "2-3").Field(15, "P1").Field(16, "104 104 104").Field(17, "S2").Field(18, "G 4");
    hx.PlaceIn(q->m_XBlock[0], q->m_bXBlock[0]);
    // "2-3" is unit 2, channel 3: (2 − 1) × 15 + (3 − 1) = 17.
    EXPECT_EQ(q->GetXyAxisChannel(1, false), 1 * 15 + 2);
    // Pulse axis "P1" gives 65536 plus the 0-based pulse number.
    EXPECT_EQ(q->GetXyAxisChannel(1, true), 65536 + 0);
    EXPECT_EQ(q->GetXyColor(1), RGB(0, 255, 0)); // unset: table B [1]
    EXPECT_EQ(q->GetXyGraphSub(1), 2);
    // "S2" keeps its number, while "G 4" is 1-based and gives 3.
    EXPECT_EQ(q->GetXyGraphNumber(1), 3);
    // An item with no fields gives axis 0 and sub-graph 1.
    EXPECT_EQ(q->GetXyAxisChannel(9, false), 0);
    EXPECT_EQ(q->GetXyGraphSub(9), 1);
}

} // namespace
