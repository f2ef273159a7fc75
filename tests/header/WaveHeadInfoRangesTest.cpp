/*
 * Checks how CWaveHeadInfo turns range texts and stored numbers into per-division values, table
 * names, base codes, counts per division and resolutions. Each case writes fields into a channel,
 * V or header block, sets the data format where needed and reads the derived value. Several cases
 * check that zero divisors, missing blocks and out-of-range indexes give neutral or finite results
 * rather than infinities.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "fixtures/HeaderBlockBuilder.h"
#include "fixtures/HeadRecord.h"
#include "header/WaveHeadInfo.h"

namespace {

TEST(WaveHeadInfoRanges, RangeTextsParseToValuesPerDivision) {
    struct Case {
        const char* range;
        double value;
    };
    // Only a V or A after the m, k or u prefix scales the number, so 200uA gives 0.0002 while
    // 5m/s, 100uE and a bare 1u or 5m keep the plain number. An empty text gives 0.
    const Case cases[] = {
        {"500mV", 0.5}, {"2kV", 2000.0}, {"200uA", 0.0002}, {"5m/s", 5.0}, {"100uE", 100.0},
        {"1u", 1.0},    {"5m", 5.0},     {"", 0.0},         {"10V", 10.0}, {"2.5mA", 0.0025},
    };
    auto h = NewHeadRecord(2);
    for (const Case& c : cases) {
        CHeaderBlockBuilder::Tagged("HC").Field(4, c.range).CopyTo(h->m_ChBlock[0]);
        EXPECT_DOUBLE_EQ(h->GetRangePerDiv(0), c.value) << c.range;
    }
    // Code 8 also refuses a lower-case 'e' after 'u' (microstrain).
    auto e = NewHeadRecord(8);
    CHeaderBlockBuilder img(2048);
    // Code 8 reads the range text at byte 138 of the 2048-byte header.
    img.Text(138, "100ue");
    img.CopyTo(e->m_Header2048, 2048);
    EXPECT_DOUBLE_EQ(e->GetRangePerDiv(0), 100.0);
    EXPECT_EQ(e->GetRangeName(40, false), "-"); // only 16 unit slots
    // With the format switched to 14, the same record returns 1.0 for channel 0 whatever field 4
    // holds.
    h->m_nDataFormat = 14;
    EXPECT_EQ(h->GetRangePerDiv(0), 1.0);
}

TEST(WaveHeadInfoRanges, NumberTextsReadWithTheRecordsDecimalCharacter) {
    // Under a decimal comma a text spelt with either character reads the same, as every
    // other header number does.
    for (const char* range : {"2.5V", "2,5V"}) {
        auto h = NewHeadRecord(2);
        h->m_cDecimalChar = ',';
        // Under a decimal comma, field 28 reads 50.5, which divided by 100 gives a vernier factor
        // of 0.505.
        CHeaderBlockBuilder::Tagged("HC").Field(4, range).Field(28, "50,5").CopyTo(h->m_ChBlock[0]);
        EXPECT_DOUBLE_EQ(h->GetRangePerDiv(0), 2.5) << range;
        h->m_nDataFormat = 1;
        EXPECT_DOUBLE_EQ(h->GetVernierFactor(0), 0.505) << range;
    }
    auto q = NewHeadRecord(14);
    q->m_cDecimalChar = ',';
    CHeaderBlockBuilder::Tagged("HC02").Field(12, "-500,5").CopyTo(q->m_ChBlock2[0]);
    // Code 14 works from field 12 of the second channel block as (1000 + value) / 1000, so -500.5
    // gives 0.4995.
    EXPECT_DOUBLE_EQ(q->GetVernierFactor(0), 0.4995);
}

TEST(WaveHeadInfoRanges, Code0TablesCheckTheirIndexByte) {
    auto h = NewHeadRecord(0);
    // Bytes 12 onward hold one table index per channel. 0xFF is read as -1, and 100 falls outside
    // the table.
    auto block = CHeaderBlockBuilder::Tagged("HP5252").Byte(12, 1).Byte(13, 11).Byte(14, 100)
                     .Byte(15, 0xFF);
    block.PlaceIn(h->m_PModelBlock, h->m_bPModelBlock);
    EXPECT_EQ(h->GetRangeName(0, false), "50mV)");
    EXPECT_DOUBLE_EQ(h->GetRangePerDiv(0), 0.05);
    EXPECT_EQ(h->GetRangeName(1, false), "100V");
    EXPECT_EQ(h->GetRangeName(2, false), "-");   // byte 100: outside the table
    // When the index misses the table, the per-division value falls back to 1.0.
    EXPECT_EQ(h->GetRangePerDiv(2), 1.0);
    EXPECT_EQ(h->GetRangeName(3, false), "-");   // -1
    EXPECT_EQ(h->GetRangeName(600, false), "-"); // beyond the block
    // The low-pass filter index for channel 0 is also read from byte 14, which here holds 100, so
    // the result is "-".
    EXPECT_EQ(h->GetLpfText(0), "-");            // byte 14 + 0 is 100
}

TEST(WaveHeadInfoRanges, BaseCodesPerFamily) {
    auto q = NewHeadRecord(14);
    // Code 14 base codes depend on the channel number alone, and calculation channels give 0.
    EXPECT_EQ(q->GetChannelBaseCode(251), 131072);
    EXPECT_EQ(q->GetChannelBaseCode(240), INT32_MIN);
    EXPECT_EQ(q->GetChannelBaseCode(245), 0);
    EXPECT_EQ(q->GetChannelBaseCode(258), INT32_MIN);
    EXPECT_EQ(q->GetChannelBaseCode(0), 32768);
    EXPECT_EQ(q->GetChannelBaseCode(266), 0); // calculation channel

    auto r = NewHeadRecord(15);
    CHeaderBlockBuilder::Tagged("HC").Field(3, "24").CopyTo(r->m_ChBlock[0]);
    // Field 3 gives the bit width, so 24 bits give 1 << 23. Field 12, when present, overrides it
    // with its own value.
    CHeaderBlockBuilder::Tagged("HC").Field(3, "16").Field(12, "100").CopyTo(r->m_ChBlock[1]);
    CHeaderBlockBuilder::Tagged("HC").Field(2, "6986").CopyTo(r->m_ChBlock[2]); // unit type 30
    EXPECT_EQ(r->GetChannelBaseCode(0), 1 << 23);
    EXPECT_EQ(r->GetChannelBaseCode(1), 100);
    EXPECT_EQ(r->GetChannelBaseCode(2), 2048);
    EXPECT_EQ(r->GetChannelBaseCode(260), 0);

    auto u = NewHeadRecord(11);
    // With no V blocks stored, code 11 falls back to -32768.
    EXPECT_EQ(u->GetChannelBaseCode(3), -32768); // unit values absent
    auto group = CHeaderBlockBuilder::Tagged("HPV5762_11");
    // 1680 / 512 puts the group in block 3 at byte 1680 % 512 = 144, and channel 3 adds 12, so the
    // big-endian value sits at byte 156.
    group.BE32(1680 % 512 + 4 * 3, 12345); // group offset 1680 lies in its fourth block
    group.PlaceIn(u->m_VBlock[3], u->m_bVBlock[3]);
    // Block 0 of the group is also placed, carrying only the tag.
    CHeaderBlockBuilder::Tagged("HPV5762_11").PlaceIn(u->m_VBlock[0], u->m_bVBlock[0]);
    EXPECT_EQ(u->GetChannelBaseCode(3), 12345);
    EXPECT_EQ(u->GetChannelBaseCode(256), 0);
}

TEST(WaveHeadInfoRanges, ChargeUnitSensitivityBands) {
    // Code 1, unit type 6 in charge mode: f x range x vernier / sensitivity / divisor.
    auto h = NewHeadRecord(1);
    CHeaderBlockBuilder::Tagged("HW").Field(14, "1000").CopyTo(h->m_HeaderBlock0);
    CHeaderBlockBuilder::Tagged("HC").Field(2, "6493 charge").Field(4, "1V").CopyTo(h->m_ChBlock[0]);
    struct Case {
        int sensitivity; // pC/unit x 1000
        double expected;
    };
    // Sensitivity 200 picks f 0.25 and s 0.2, giving 0.25 / 0.2 / 1000 = 0.00125. 255 matches no
    // band and 0 gives f 1 and s 1, both giving 0.001.
    const Case cases[] = {{255, 1.0 * 1.0 / 1.0 / 1000.0},   // between bands: s 1, f 1
                          {200, 0.25 * 1.0 / 0.2 / 1000.0},
                          {2000, 2.5 * 1.0 / 2.0 / 1000.0},
                          {0, 1.0 / 1000.0}};
    for (const Case& c : cases) {
        auto g = CHeaderBlockBuilder::Tagged("HPV");
        // The sensitivity sits 104 bytes into the third V block, which covers group bytes 1024 to
        // 1535.
        g.BE16(1128 - 1024, static_cast<std::uint16_t>(c.sensitivity));
        g.PlaceIn(h->m_VBlock[2], h->m_bVBlock[2]);
        EXPECT_NEAR(h->CalcChannelResolution(0), c.expected, 1e-12) << c.sensitivity;
    }
    EXPECT_EQ(h->GetInputModeName(0), "CHARGE");
}

TEST(WaveHeadInfoRanges, DivisionsByZeroGiveNeutralValues) {
    // Code 8 with counts per division 0: no infinity.
    auto h = NewHeadRecord(8);
    CHeaderBlockBuilder img(2048);
    // Byte 102 holds the counts per division. Zero makes the resolution 1.0 instead of a division
    // by zero.
    img.Text(102, "0").Text(138, "5V");
    img.CopyTo(h->m_Header2048, 2048);
    EXPECT_EQ(h->CalcChannelResolution(0), 1.0);
    // Code 1 with range divisor 0.
    auto c = NewHeadRecord(1);
    CHeaderBlockBuilder::Tagged("HW").Field(14, "0").CopyTo(c->m_HeaderBlock0);
    CHeaderBlockBuilder::Tagged("HC").Field(4, "5V").CopyTo(c->m_ChBlock[0]);
    EXPECT_TRUE(std::isfinite(c->CalcChannelResolution(0)));
    // Code 9 calculation channel with scale A of 0 (no section at all).
    auto s = NewHeadRecord(9);
    CHeaderBlockBuilder::Tagged("HC").Field(32, "CAL").CopyTo(s->m_ChBlock[3]);
    EXPECT_TRUE(std::isfinite(s->GetSectionResolution(3)));
    // A huge charge-mode quotient keeps the header's count instead of overflowing.
    auto g = NewHeadRecord(1);
    CHeaderBlockBuilder::Tagged("HW").Field(14, "800").CopyTo(g->m_HeaderBlock0);
    // Field 33 as 1e-300 would make the charge quotient overflow, so the count from field 14 is
    // kept.
    CHeaderBlockBuilder::Tagged("HC").Field(2, "6493 charge").Field(4, "1V").Field(33, "1e-300")
        .CopyTo(g->m_ChBlock[0]);
    EXPECT_EQ(g->GetCountsPerDiv(0), 800.0);
}

TEST(WaveHeadInfoRanges, CountsPerDivisionOfCode2Units) {
    auto h = NewHeadRecord(2);
    struct Case {
        const char* unit;
        const char* mode;
        double counts;
    };
    // Code 2 counts per division depend on the unit text and the mode in field 16. TMP_K gives
    // 1000 and other modes of that unit give 1600, while F_V gives 2000 for COUNT and 3200 for
    // FREQ.
    const Case cases[] = {{"6646 TEMP", "TMP_K", 1000.0}, {"6646 TEMP", "VOLT", 1600.0},
                          {"6663 F_V", "COUNT", 2000.0},  {"6663 F_V", "FREQ", 3200.0},
                          {"6527 analog", "", 1600.0}};
    for (const Case& c : cases) {
        CHeaderBlockBuilder::Tagged("HC").Field(2, c.unit).Field(16, c.mode).CopyTo(h->m_ChBlock[0]);
        EXPECT_EQ(h->GetCountsPerDiv(0), c.counts) << c.unit << " " << c.mode;
    }
    CHeaderBlockBuilder::Tagged("HC").Field(2, "6561 CURR").CopyTo(h->m_ChBlock[0]);
    // For this current unit, the counts come from the input table entry selected by m_nInputSel: 4
    // gives 1280 and 6 gives 1600.
    h->m_AnalogCh[0].m_nInputSel = 9;
    h->m_AnalogCh[0].m_nInputTable[9] = 4;
    EXPECT_EQ(h->GetCountsPerDiv(0), 1280.0);
    h->m_AnalogCh[0].m_nInputTable[9] = 6;
    EXPECT_EQ(h->GetCountsPerDiv(0), 1600.0);
}

TEST(WaveHeadInfoRanges, VernierAndZeroOffset) {
    auto h = NewHeadRecord(14);
    CHeaderBlockBuilder::Tagged("HC02").Field(12, "-500").CopyTo(h->m_ChBlock2[0]);
    EXPECT_DOUBLE_EQ(h->GetVernierFactor(0), 0.5);
    CHeaderBlockBuilder::Tagged("HC02").Field(12, "-1000").CopyTo(h->m_ChBlock2[0]);
    EXPECT_DOUBLE_EQ(h->GetVernierFactor(0), 1.0); // a factor of 0 reads as 1
    auto f = NewHeadRecord(1);
    // An F_V channel in FREQUENCY mode takes its zero offset from the number in the range text, so
    // P50Hz gives 50.
    CHeaderBlockBuilder::Tagged("HC").Field(2, "6425 F_V").Field(16, "FREQUENCY").Field(4, "P50Hz")
        .CopyTo(f->m_ChBlock[0]);
    EXPECT_EQ(f->CalcZeroOffset(0), 50.0);
    EXPECT_NEAR(f->CalcChannelResolution(0), 0.01, 1e-15);
}

} // namespace
