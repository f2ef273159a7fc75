/*
 * Checks how CWaveHeadInfo turns per-channel header fields into display values and texts: probe
 * ratios, scaling values and switches, filter, coupling and inversion texts, logger column texts,
 * setting lines, the variable display range, zero position and magnification. Each test makes a
 * record with NewHeadRecord for one data format code, fills tagged header blocks with
 * CHeaderBlockBuilder and compares the getters' results. PlaceIn is given a block's present flag
 * as well as its storage; CopyTo is given only the storage.
 */
#include <gtest/gtest.h>

#include <memory>

#include "fixtures/HeaderBlockBuilder.h"
#include "fixtures/HeadRecord.h"
#include "header/WaveHeadInfo.h"

namespace {

TEST(WaveHeadInfoSettingTexts, ProbeRatiosAndTexts) {
    auto u = NewHeadRecord(11);
    CHeaderBlockBuilder::Tagged("HC").Field(2, "6935").CopyTo(u->m_ChBlock[1]); // unit type 28: no probe
    CHeaderBlockBuilder::Tagged("HC").Field(2, "U7037").CopyTo(u->m_ChBlock[2]); // unit type 40
    // The two bytes written into group block 1 are what channels 2 and 3 look up below; 4 is the
    // value the later expectation calls outside the table.
    auto group = CHeaderBlockBuilder::Tagged("HPV").Byte(832 - 512 + 2, 2).Byte(832 - 512 + 3, 4);
    group.PlaceIn(u->m_VBlock[1], u->m_bVBlock[1]);
    CHeaderBlockBuilder::Tagged("HPV").PlaceIn(u->m_VBlock[0], u->m_bVBlock[0]);
    CHeaderBlockBuilder::Tagged("HC").Field(2, "U7037").CopyTo(u->m_ChBlock[3]);
    EXPECT_EQ(u->GetProbeRatio(2), 100.0);
    EXPECT_EQ(u->GetProbeText(2), "100:1");
    EXPECT_EQ(u->GetProbeRatio(3), 1.0); // byte 4: outside the table
    EXPECT_EQ(u->GetProbeText(3), "-");
    EXPECT_EQ(u->GetProbeText(1), "-");

    // Format 15 reads the probe from text field 38: a ratio written as "1:100" and a bare number
    // both give that number, and an empty field gives the neutral 1.
    auto q = NewHeadRecord(15);
    const std::pair<const char*, double> cases[] = {{"1:100", 100.0}, {"50", 50.0}, {"", 1.0}};
    for (const auto& [text, ratio] : cases) {
        // Each case builds a fresh HC block for channel 0, so the expected ratio depends only on
        // that case's text.
        CHeaderBlockBuilder::Tagged("HC").Field(38, text).CopyTo(q->m_ChBlock[0]);
        EXPECT_EQ(q->GetProbeRatio(0), ratio) << text;
    }
}

// Format 14 takes scaling values from HC fields 23 and 24 until an HC02 block is placed; from then
// on the hexadecimal doubles at bytes 264 and 288 are returned, and "OFF" in field 21 still leaves
// IsScalingOnFromHeader false.
TEST(WaveHeadInfoSettingTexts, Code14ScalingValuesFromHexOrFields) {
    auto h = NewHeadRecord(14);
    CHeaderBlockBuilder::Tagged("HC").Field(21, "OFF").Field(23, "3.5").Field(24, "-1")
        .CopyTo(h->m_ChBlock[0]);
    EXPECT_DOUBLE_EQ(h->GetScalingValue1FromHeader(0), 3.5); // fields whatever the text says
    EXPECT_DOUBLE_EQ(h->GetScalingValue2FromHeader(0), -1.0);
    CHeaderBlockBuilder::Tagged("HC02").HexDouble(264, 0.125).HexDouble(288, 7.0)
        .PlaceIn(h->m_ChBlock2[0], h->m_bChBlock2[0]);
    EXPECT_DOUBLE_EQ(h->GetScalingValue1FromHeader(0), 0.125);
    EXPECT_DOUBLE_EQ(h->GetScalingValue2FromHeader(0), 7.0);
    EXPECT_FALSE(h->IsScalingOnFromHeader(0));
    // Code 1: scaling off gives the neutral values.
    auto c = NewHeadRecord(1);
    CHeaderBlockBuilder::Tagged("HC").Field(21, "OFF").Field(23, "3.5").CopyTo(c->m_ChBlock[0]);
    // Scaling off gives the value 1 even though field 23 holds 3.5; "ON(SCI)" in field 21 makes
    // the same field count.
    EXPECT_EQ(c->GetScalingValue1FromHeader(0), 1.0);
    CHeaderBlockBuilder::Tagged("HC").Field(21, "ON(SCI)").Field(23, "3.5").CopyTo(c->m_ChBlock[0]);
    EXPECT_EQ(c->GetScalingValue1FromHeader(0), 3.5);
    // Code 8: scaling byte 3 has no text but is on.
    auto e = NewHeadRecord(8);
    // Format 8 keeps its header as a 2048-byte image, and the expectations read bytes 890 and 891
    // as the scaling settings of channels 0 and 1.
    CHeaderBlockBuilder img(2048);
    img.Byte(890, 3).Byte(891, 1);
    img.CopyTo(e->m_Header2048, 2048);
    EXPECT_EQ(e->GetScalingTextFromHeader(0), "");
    EXPECT_TRUE(e->IsScalingOnFromHeader(0));
    EXPECT_EQ(e->GetScalingTextFromHeader(1), "ON(SCI)");
    EXPECT_FALSE(e->IsScalingOnFromHeader(40)); // no such channel in the header
}

TEST(WaveHeadInfoSettingTexts, FiltersCouplingAndInversion) {
    auto h = NewHeadRecord(9);
    CHeaderBlockBuilder::Tagged("HC").Field(2, "6357 strain").Field(6, "F6").CopyTo(h->m_ChBlock[0]);
    h->m_AnalogCh[0].m_nFilterIndex = 2;
    EXPECT_EQ(h->GetLpfText(0), "30Hz");
    h->m_AnalogCh[0].m_nFilterIndex = 9;
    EXPECT_EQ(h->GetLpfText(0), "F6"); // index beyond the table: the field
    auto q = NewHeadRecord(14);
    CHeaderBlockBuilder::Tagged("HC").Field(37, "ON").Field(8, "AC").Field(2, "QJ6017")
        .CopyTo(q->m_ChBlock[0]);
    EXPECT_EQ(q->GetInvertSign(0), -1.0);
    EXPECT_EQ(q->GetInvertText(0), "ON");
    EXPECT_EQ(q->GetInvertText(245), "-"); // GPS channel
    EXPECT_EQ(q->GetCouplingText(0), "AC");  // unit type 33
    EXPECT_EQ(q->GetLpfText(0), "-");        // empty field
}

// Format 13 reads scaling mode and gain from the analog channel table, not from header text; mode
// 3 reads as "OFF", and with scaling off the gain column is "-" or empty depending on the last
// argument.
TEST(WaveHeadInfoColumnTexts, ScalingModeAndNumbers) {
    auto h = NewHeadRecord(13);
    h->m_AnalogCh[0].m_nScalingMode = 3; // read as off
    EXPECT_EQ(h->GetScalingModeText(0, 0, false), "OFF");
    EXPECT_EQ(h->GetScalingGainText(0, 0, true), "-");
    EXPECT_EQ(h->GetScalingGainText(0, 0, false), "");
    h->m_AnalogCh[0].m_nScalingMode = 2;
    h->m_AnalogCh[0].m_dScalingGain = 0.5;
    EXPECT_EQ(h->GetScalingModeText(0, 0, true), "ENG");
    // A gain of 0.5 is shown in scientific form with four decimals.
    EXPECT_EQ(h->GetScalingGainText(0, 0, false), "5.0000e-01");
    // With format 4 the mode column is "-" whatever the channel index.
    h->m_nDataFormat = 4;
    EXPECT_EQ(h->GetScalingModeText(0, 0, false), "-");
    EXPECT_EQ(h->GetScalingModeText(0, 1000, false), "-");
}

// Format 3 builds logger column texts from the pulse, analog and unit tables; an out-of-table
// value such as range index 200 or thermocouple type 77 yields "-".
TEST(WaveHeadInfoColumnTexts, LoggerColumnsCheckTheirIndices) {
    auto h = NewHeadRecord(3);
    h->m_PulseCh[0].m_nPulseMode = 1;
    EXPECT_EQ(h->GetPulseRangeColumnText(0, 0, false), "5000r/s"); // 0 pulses a revolution
    // 50 pulses a revolution divides the 5000 r/s shown for 0 down to 100 r/s.
    h->m_PulseCh[0].m_nPulsesPerRev = 50;
    EXPECT_EQ(h->GetPulseRangeColumnText(0, 0, false), "100r/s");
    h->m_PulseCh[0].m_nPulseMode = 0;
    h->m_PulseCh[0].m_nPulseRangeIndex[0] = 2;
    EXPECT_EQ(h->GetPulseRangeColumnText(0, 0, false), "5Mc");
    h->m_PulseCh[0].m_nPulseRangeIndex[0] = 200;
    EXPECT_EQ(h->GetPulseRangeColumnText(0, 0, false), "-");
    h->m_AnalogCh[0].m_nInputType = 1;
    h->m_AnalogCh[0].m_nThermocoupleType = 1;
    h->m_AnalogCh[0].m_nInputTable[1] = 2;
    EXPECT_EQ(h->GetInputModeText(0, 0, false), "J");
    EXPECT_EQ(h->GetRangeText(0, 0, false), "2000C");
    EXPECT_EQ(h->GetCalcOrInputText(0, 0, false), "TC");
    h->m_AnalogCh[0].m_nThermocoupleType = 77;
    h->m_AnalogCh[0].m_nInputTable[1] = 77;
    EXPECT_EQ(h->GetInputModeText(0, 0, false), "-");
    EXPECT_EQ(h->GetRangeText(0, 0, false), "-");
    h->m_Unit.m_nFilterSetting = 1;
    EXPECT_EQ(h->GetFilterText(0, 0), "Average");
}

// Format 1 joins HC fields 2, 16 and 4 with single spaces into the setting line, and shows field
// 28 as a percentage with one decimal.
TEST(WaveHeadInfoColumnTexts, SettingLineAndVernier) {
    auto h = NewHeadRecord(1);
    CHeaderBlockBuilder::Tagged("HC").Field(2, "6289 analog").Field(16, "DC").Field(4, "5V")
        .Field(28, "50").CopyTo(h->m_ChBlock[0]);
    EXPECT_EQ(h->GetChannelSettingLine(0, 0), "6289 analog DC 5V");
    EXPECT_EQ(h->GetPercentText(0, 0), "50.0 %");
    CHeaderBlockBuilder::Tagged("HC").Field(28, "100").CopyTo(h->m_ChBlock[1]);
    EXPECT_EQ(h->GetPercentText(0, 1), "-"); // exactly 100 %
    // Format 14 appends "(No.n)" from HC02 field 30 to the input text; a fresh HC02 block without
    // field 30 and with 0xFF at byte 360 gives the bare input text.
    auto q = NewHeadRecord(14);
    CHeaderBlockBuilder::Tagged("HC").Field(2, "QJ6017").CopyTo(q->m_ChBlock[0]);
    CHeaderBlockBuilder::Tagged("HC02").Field(30, "7").PlaceIn(q->m_ChBlock2[0], q->m_bChBlock2[0]);
    EXPECT_EQ(q->GetCalcOrInputText(0, 0, true), "QJ6017(No.7)");
    CHeaderBlockBuilder::Tagged("HC02").Byte(360, 0xFF).PlaceIn(q->m_ChBlock2[0], q->m_bChBlock2[0]);
    EXPECT_EQ(q->GetCalcOrInputText(0, 0, true), "QJ6017");
}

// With field 25 "ON", the limits come from fields 26 and 27, and channel 0's zero position reads
// 0.0 and 50 % although field 5 holds 30.
TEST(WaveHeadInfoDisplayRange, VariableRangeAndZeroPosition) {
    auto h = NewHeadRecord(1);
    CHeaderBlockBuilder::Tagged("HC").Field(25, "ON").Field(26, "2.5").Field(27, "-2.5").Field(5, "30")
        .CopyTo(h->m_ChBlock[0]);
    EXPECT_TRUE(h->IsVariableOn(0));
    EXPECT_EQ(h->GetZeroPosition(0), 0.0);
    EXPECT_EQ(h->GetZeroPositionPercent(0), 50);
    EXPECT_DOUBLE_EQ(h->GetVariableUpper(0), 2.5);
    EXPECT_DOUBLE_EQ(h->GetVariableLower(0), -2.5);
    h->m_nDataFormat = 2; // code 2 keeps no limits
    EXPECT_EQ(h->GetVariableUpper(0), 0.0);
    CHeaderBlockBuilder::Tagged("HC").Field(5, "30").CopyTo(h->m_ChBlock[1]);
    // Without the variable setting, 30 % in field 5 maps to a zero position of -0.4.
    EXPECT_DOUBLE_EQ(h->GetZeroPosition(1), -0.4);
    EXPECT_EQ(h->GetZeroPositionText(1), "30%");
    // Format 14 gives channel 251 fixed limits of 100 and -100 with no block written.
    auto q = NewHeadRecord(14);
    EXPECT_EQ(q->GetVariableUpper(251), 100.0);
    EXPECT_EQ(q->GetVariableLower(251), -100.0);
}

// For format 1, field 13 "x10" or "x1/2" gives the magnification or the divisor, and a divisor of
// 0 becomes 1. For format 13, field 10 gives 100 divided by its value for 2, 4, 20 and 100. Field
// 10 "101" gives 5, as does format 1's field 10 when field 13 is empty.
TEST(WaveHeadInfoDisplayRange, Magnification) {
    struct Case {
        int format;
        const char* f13;
        const char* f10;
        int mag, div;
    };
    const Case cases[] = {
        {1, "x1/2", "", 1, 2}, {1, "x10", "", 10, 1}, {1, "x1/0", "", 1, 1},
        {13, "", "20", 5, 1},  {13, "", "100", 1, 1}, {13, "", "2", 50, 1},
        {13, "", "101", 5, 1}, {13, "", "4", 25, 1},  {1, "", "2", 5, 1},
    };
    for (const Case& c : cases) {
        auto h = NewHeadRecord(c.format);
        CHeaderBlockBuilder::Tagged("HW").Field(13, c.f13).Field(10, c.f10).CopyTo(h->m_HeaderBlock0);
        // Both outputs start at -1, so a case that left them unwritten would fail.
        int mag = -1, div = -1;
        h->ParseMagnification(mag, div);
        EXPECT_EQ(mag, c.mag) << c.f13 << " " << c.f10;
        EXPECT_EQ(div, c.div) << c.f13 << " " << c.f10;
    }
}

} // namespace
