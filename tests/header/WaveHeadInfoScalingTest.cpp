#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "fixtures/HeaderBlockBuilder.h"
#include "header/WaveHeadInfo.h"

namespace {

TEST(WaveHeadInfoScaling, ResetChannelConvertsCountsUnchanged) {
    auto h = std::make_unique<CWaveHeadInfo>();
    EXPECT_DOUBLE_EQ(h->ToPhysical(0, 3, 1234.0), 1234.0);
    h->m_bTwoPointScaling = 1;
    h->SetScalingMode(0, 3, 1);
    h->SetPulseScalingMode(0, 1, 1);
    // The reset points (1, 1) and (0, 0) give gain 1 and offset 0.
    EXPECT_DOUBLE_EQ(h->GetScalingGain(0, 3), 1.0);
    EXPECT_DOUBLE_EQ(h->GetScalingOffset(0, 3), 0.0);
    h->m_PulseCh[1].m_bTwoPoint0 = 1;
    EXPECT_DOUBLE_EQ(h->GetPulseScalingGain(0, 1), 1.0);
    EXPECT_DOUBLE_EQ(h->GetPulseScalingOffset(0, 1), 0.0);
}

TEST(WaveHeadInfoScaling, TwoPointScaling) {
    struct Case { double x1, y1, x2, y2, gain, offset; };
    const Case cases[] = {
        {0, 0, 10, 100, 10, 0},
        {1, 5, 3, 9, 2, 3},
        {2, 5, 2, 9, 1, 0}, // X1 = X2: neutral gain and offset, never inf or NaN
    };
    for (const Case& c : cases) {
        auto h = std::make_unique<CWaveHeadInfo>();
        h->m_bTwoPointScaling = 1;
        h->SetScalingMode(0, 0, 2);
        h->SetScalingX1(0, 0, c.x1);
        h->SetScalingY1(0, 0, c.y1);
        h->SetScalingX2(0, 0, c.x2);
        h->SetScalingY2(0, 0, c.y2);
        EXPECT_DOUBLE_EQ(h->GetScalingGain(0, 0), c.gain);
        EXPECT_DOUBLE_EQ(h->GetScalingOffset(0, 0), c.offset);
    }
}

TEST(WaveHeadInfoScaling, PhysicalValueWithInversionAndScaling) {
    auto h = std::make_unique<CWaveHeadInfo>();
    auto& r = h->m_AnalogCh[5];
    r.m_dResolution = 0.001;
    r.m_dZeroOffset = 0.5;
    r.m_bInverted = 1;
    h->SetScalingMode(0, 5, 1);
    h->SetScalingGain(0, 5, 2.0);
    h->SetScalingOffset(0, 5, 1.0);
    EXPECT_DOUBLE_EQ(h->ToPhysical(0, 5, 1000), -2.0);
    EXPECT_DOUBLE_EQ(h->GetPolaritySign(0, 5), -1.0);
    // Scaling off: gain 1 and offset 0 whatever is stored.
    h->SetScalingMode(0, 5, 0);
    EXPECT_DOUBLE_EQ(h->ToPhysical(0, 5, 1000), -1.5);
}

TEST(WaveHeadInfoScaling, DisplayGainAndPosition) {
    auto h = std::make_unique<CWaveHeadInfo>();
    h->m_nDataFormat = 6; // value per division 1.0
    double gain = 0, pos = 0;
    h->CalcDisplayGainOffset(0, 0, 5, -5, gain, pos);
    EXPECT_DOUBLE_EQ(gain, 1.0);
    EXPECT_DOUBLE_EQ(pos, 0.0);
    h->CalcDisplayGainOffset(0, 0, 10, 0, gain, pos);
    EXPECT_DOUBLE_EQ(gain, 1.0);
    EXPECT_DOUBLE_EQ(pos, -1.0);
    // Upper = lower and a scaling gain of 0 give the neutral answer, not inf or NaN.
    h->CalcDisplayGainOffset(0, 0, 3, 3, gain, pos);
    EXPECT_DOUBLE_EQ(gain, 1.0);
    EXPECT_DOUBLE_EQ(pos, 0.0);
    h->SetScalingMode(0, 0, 1);
    h->SetScalingGain(0, 0, 0.0);
    h->CalcDisplayGainOffset(0, 0, 10, 0, gain, pos);
    EXPECT_TRUE(std::isfinite(gain) && std::isfinite(pos));
    h->CalcPulseDisplayGainOffset(0, 0, 1, 1, gain, pos);
    EXPECT_TRUE(std::isfinite(gain) && std::isfinite(pos));
}

TEST(WaveHeadInfoScaling, PulseResolutionGuardsItsDivisors) {
    auto h = std::make_unique<CWaveHeadInfo>();
    h->m_nDataFormat = 3;
    h->m_PulseCh[0].m_nPulseMode = 1;
    h->m_PulseCh[0].m_nPulsesPerRev = 0; // 5000 / 0
    EXPECT_EQ(h->GetPulseBaseResolution(0, 0), 0.0);
    h->m_PulseCh[0].m_nPulsesPerRev = 10;
    EXPECT_DOUBLE_EQ(h->GetPulseResolution(0, 0), 500.0 / 500.0);
    h->m_PulseCh[0].m_nPulseMode = 0;
    h->m_PulseCh[0].m_nPulseRangeIndex[0] = 99; // past the base table
    EXPECT_EQ(h->GetPulseBaseResolution(0, 0), 0.0);

    auto q = std::make_unique<CWaveHeadInfo>();
    q->m_nDataFormat = 14;
    CHeaderBlockBuilder::Tagged("HJ").FieldInt(41, 0).Field(33, "0.5").PlaceIn(q->m_PulseBlock[0], q->m_bPulseStored[0]);
    EXPECT_EQ(q->GetPulseDivisor(0, 0), 1.0);
    EXPECT_TRUE(std::isfinite(q->GetPulseResolution(0, 0)));
    CHeaderBlockBuilder::Tagged("HJ").FieldInt(41, 4).Field(33, "0.5").PlaceIn(q->m_PulseBlock[0], q->m_bPulseStored[0]);
    EXPECT_DOUBLE_EQ(q->GetPulseResolution(0, 0), 4 * 0.5 / 4);
}

TEST(WaveHeadInfoScaling, ValuePerCountOfTheNewerFormats) {
    // Code 14: hexadecimal doubles in the second channel block; GPS channels fixed.
    auto q = std::make_unique<CWaveHeadInfo>();
    q->m_nDataFormat = 14;
    CHeaderBlockBuilder::Tagged("HC02").HexDouble(169, 0.25).HexDouble(193, -1.5).PlaceIn(q->m_ChBlock2[3], q->m_bChBlock2[3]);
    EXPECT_DOUBLE_EQ(q->CalcChannelResolutionEx(3), 0.25);
    EXPECT_DOUBLE_EQ(q->CalcChannelOffsetEx(3), -1.5);
    EXPECT_DOUBLE_EQ(q->CalcChannelResolutionEx(4), 0.0); // second block absent
    EXPECT_DOUBLE_EQ(q->CalcChannelResolutionEx(251), 0.1);
    EXPECT_DOUBLE_EQ(q->CalcChannelOffsetEx(251), -13107.2);

    // Code 1: the decimal text of field 33 and 34, read with the locale's decimal char.
    auto h = std::make_unique<CWaveHeadInfo>();
    h->m_cDecimalChar = ',';
    CHeaderBlockBuilder::Tagged("HC").Field(33, "1.5E-03").Field(34, "-2.5").PlaceIn(h->m_ChBlock[0], h->m_bChStored[0]);
    EXPECT_DOUBLE_EQ(h->CalcChannelResolutionEx(0), 0.0015);
    EXPECT_DOUBLE_EQ(h->CalcChannelOffsetEx(0), -2.5);
    EXPECT_DOUBLE_EQ(h->CalcChannelResolutionEx(1), 1.0); // empty text

    // Code 8: offsets 1584 + 8 ch in the 2048-byte header; a channel past it is neutral.
    auto e = std::make_unique<CWaveHeadInfo>();
    e->m_nDataFormat = 8;
    EXPECT_DOUBLE_EQ(e->CalcChannelResolutionEx(100), 1.0);
    EXPECT_DOUBLE_EQ(e->CalcChannelOffsetEx(100), 0.0);
    EXPECT_DOUBLE_EQ(e->CalcChannelResolutionEx(-1), 1.0);
}

TEST(WaveHeadInfoScaling, Code14GpsOffsets) {
    // GPS channels with a fixed value per count (246 to 248) still take their offset from
    // the second channel block; only 249 to 252 have fixed offsets.
    struct Case { int ch; double resolution, offset; };
    const Case cases[] = {
        {240, 0.25, -1.5}, {246, 0.1, -1.5}, {248, 0.1, -1.5}, {249, 1.0, 0.0},
        {250, 1.0, 0.0},   {251, 0.1, -13107.2}, {252, 1.0, 0.0}, {253, 0.25, -1.5},
    };
    for (const Case& c : cases) {
        auto q = std::make_unique<CWaveHeadInfo>();
        q->m_nDataFormat = 14;
        CHeaderBlockBuilder::Tagged("HC02").HexDouble(169, 0.25).HexDouble(193, -1.5).PlaceIn(q->m_ChBlock2[c.ch], q->m_bChBlock2[c.ch]);
        EXPECT_DOUBLE_EQ(q->CalcChannelResolutionEx(c.ch), c.resolution) << c.ch;
        EXPECT_DOUBLE_EQ(q->CalcChannelOffsetEx(c.ch), c.offset) << c.ch;
    }
}

TEST(WaveHeadInfoScaling, Code13ValuePerDivisionStaysInsideItsBlock) {
    auto h = std::make_unique<CWaveHeadInfo>();
    h->m_nDataFormat = 13;
    CHeaderBlockBuilder b = CHeaderBlockBuilder::Tagged("HPV");
    b.BEDouble(322 + 8 * 2, 0.5);
    b.PlaceIn(h->m_VBlock[0], h->m_bVBlock[0]);
    EXPECT_DOUBLE_EQ(h->GetValuePerDiv(0, 2) / h->GetCountsPerDiv(2), 0.5);
    // Channel 30 would read at byte 562: past the block, so the channel's own resolution.
    EXPECT_TRUE(std::isfinite(h->GetValuePerDiv(0, 30)));
}

TEST(WaveHeadInfoScaling, BadChannelAddressesAreNeutral) {
    auto h = std::make_unique<CWaveHeadInfo>();
    for (int ch : {-1, 288, 100000}) {
        EXPECT_EQ(h->GetResolution(0, ch), 1.0);
        EXPECT_EQ(h->GetZeroOffset(0, ch), 0.0);
        h->SetScalingGain(0, ch, 5.0); // goes nowhere
        EXPECT_EQ(h->GetScalingGain(0, ch), 1.0);
    }
    EXPECT_EQ(h->GetResolution(1, 0), 1.0); // unit block 1 does not exist
}

} // namespace
