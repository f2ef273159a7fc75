// Whole loads of the fixtures of codes 2, 8, 11 and 13 and of hostile variants of them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "common/ByteOrder.h"
#include "fixtures/BlockFamilyWriters.h"
#include "formats/WaveFileLoader.h"
#include "header/WaveHeadInfo.h"

namespace {
using wavefix::Bytes;

std::unique_ptr<CWaveHeadInfo> Load(const Bytes& b, bool* ok = nullptr) {
    auto rec = std::make_unique<CWaveHeadInfo>();
    const bool r = LoadWaveHeaderFromMemory(*rec, b.data(), b.size(), "/data/W0001.MEM");
    if (ok) *ok = r;
    return rec;
}

BYTE* BlockWithTag(Bytes& b, const char* tag) {
    for (size_t at = 0; at + 512 <= b.size(); at += 512)
        if (std::strcmp(reinterpret_cast<const char*>(b.data() + at), tag) == 0) return b.data() + at;
    return nullptr;
}

wavefix::Code2Options Code2() {
    wavefix::Code2Options o;
    o.channels = {{0, "Pressure", "kPa"}, {2, "Flow", "l/min"}};
    o.logic = {{0, {"Valve", "Pump", "", "Alarm"}}};
    o.scaling = {{2, 1, 2.5, -1.0}};
    o.eventMarks = {3, 9};
    return o;
}
} // namespace

TEST(BlockFamilyLoad, Code2AnswersFromItsBlocks) {
    bool ok = false;
    auto r = Load(wavefix::WriteCode2File(Code2()), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(r->m_nDataFormat, 2);
    EXPECT_EQ(r->m_nDataCount, 32u);
    EXPECT_EQ(r->m_nUsedAnalogCount, 2u);
    EXPECT_EQ(r->m_nUsedLogicCount, 1u);
    EXPECT_EQ(r->m_strTitleComment, CString("Code2 title"));
    EXPECT_EQ(r->m_AnalogCh[0].m_strComment, CString("Pressure"));
    EXPECT_EQ(r->m_AnalogCh[2].m_strScalingUnit, CString("l/min"));
    EXPECT_EQ(r->m_LogicCh[0].m_Bits[3].m_strBitComment, CString("Alarm"));
    EXPECT_TRUE(r->m_AnalogCh[0].m_bStored);
    EXPECT_FALSE(r->m_AnalogCh[1].m_bStored);
    EXPECT_EQ(r->m_AnalogCh[2].m_nScalingMode, 1u);
    EXPECT_DOUBLE_EQ(r->m_AnalogCh[2].m_dScalingGain, 2.5);
    EXPECT_DOUBLE_EQ(r->m_AnalogCh[2].m_dScalingOffset, -1.0);
    // Trigger from the texts of the first block; the two digits after the seconds are 1/100 s.
    EXPECT_EQ(r->m_dtTrigger.year, 2024);
    EXPECT_EQ(r->m_dtTrigger.day, 15);
    EXPECT_EQ(r->m_dtTrigger.second, 56);
    EXPECT_EQ(r->m_nTriggerFraction, 7800u);
    EXPECT_EQ(r->m_nTimeBaseIndex[0], 5u);
    EXPECT_EQ(r->GetEventMarkCount(), 2);
    // X-Y graph 0: its channels are the two stored ones.
    EXPECT_TRUE(r->m_XyDisplay[0].m_bEnabled);
    EXPECT_EQ(r->m_XyGraph[0].m_nXChannel, 0);
    EXPECT_EQ(r->m_XyGraph[0].m_nYChannel, 2);
    // Channels without a block keep the code-2 defaults of counts per division.
    EXPECT_DOUBLE_EQ(r->m_AnalogCh[1].m_dCountsPerDiv, 1600.0);
}

TEST(BlockFamilyLoad, Code2RefusesMissingSettingsAndBoundsItsTables) {
    auto o = Code2();
    o.withSettings2 = false;
    bool ok = true;
    Load(wavefix::WriteCode2File(o), &ok);
    EXPECT_FALSE(ok);

    // Hostile unit row: a count of 1000 channels and a selector far outside the table.
    Bytes b = wavefix::WriteCode2File(Code2());
    BYTE* k1 = BlockWithTag(b, "HPV5779_11");
    BYTE* k2 = BlockWithTag(b, "HPV5779_21");
    ASSERT_TRUE(k1 && k2);
    PutBE32(k1 + 12, 1000);
    k1[40] = 100;
    PutBE32(k2 + 12, 0x7FFFFFFF);
    auto r = Load(b, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(r->m_AnalogCh[0].m_nInputSel, 100u);
    EXPECT_EQ(r->m_AnalogCh[8].m_nInputType, 0u);             // no channel of another unit
}

TEST(BlockFamilyLoad, Code8ReadsTheImageWithinItsBounds) {
    wavefix::Code8Options o;
    o.channels = {{0, "Volts", "V"}, {1, "Area m\x12", "V"}, {3, "Amps", "A"}};
    o.logicComments = {"Door"};
    o.scaling = {{1, 2, 1.23456789, 0.5}};
    bool ok = false;
    auto r = Load(wavefix::WriteCode8File(o), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(r->m_nDataFormat, 8);
    EXPECT_EQ(r->m_nAnalogCount, 4u);
    EXPECT_EQ(r->m_nLogicCount, 4u);
    EXPECT_EQ(r->m_strTitleComment, CString("Code8 title"));
    EXPECT_EQ(r->m_AnalogCh[3].m_strComment, CString("Amps"));
    EXPECT_EQ(r->m_AnalogCh[1].m_strComment, CString("Area m^2")); // symbol bytes expanded
    EXPECT_EQ(r->GetLogicCommentFromSection(3), CString("Door"));  // one text for four bits
    EXPECT_EQ(r->m_AnalogCh[0].m_strScalingUnit, CString("V"));
    EXPECT_EQ(r->m_LogicCh[0].m_Bits[2].m_strBitComment, CString("Door"));
    EXPECT_TRUE(r->m_AnalogCh[3].m_bStored);
    EXPECT_FALSE(r->m_AnalogCh[2].m_bStored);
    // Gains are kept to 5 significant digits and give the two-point form.
    EXPECT_DOUBLE_EQ(r->m_AnalogCh[1].m_dScalingGain, 1.2346);
    EXPECT_EQ(r->m_AnalogCh[1].m_nScalingMode, 2u);
    EXPECT_DOUBLE_EQ(r->m_AnalogCh[1].m_dScalingY2, 1.2346 + 0.5);
    EXPECT_EQ(r->m_dtTrigger.year, 2024);
    EXPECT_EQ(r->m_dtTrigger.minute, 34);

    // Counts far beyond the image: the parsers never index past its 16 channels.
    o.countText = "9999999";
    auto big = Load(wavefix::WriteCode8File(o), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(big->m_AnalogCh[20].m_strComment, CString());
    EXPECT_EQ(big->m_LogicCh[20].m_Bits[0].m_strBitComment, CString());
}

TEST(BlockFamilyLoad, Code11PlacesFramesCalculationsAndLogic) {
    wavefix::Code11Options o;
    o.channels = {{0, "Temp", "~cC"}, {1, "Hum", "%"}, {256, "Sum", ""}};
    o.calcUnits = {"kWh"};
    o.scaling = {{1, 1, 4.0, 2.0}};
    o.logic = {{0, {"Run", "", "", ""}}};
    bool ok = false;
    auto r = Load(wavefix::WriteCode11File(o), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(r->m_nDataFormat, 11);
    EXPECT_EQ(r->m_nUsedCalcCount, 1u);
    // Frame: two analog words and one logic unit word; the calculation values follow
    // all frames.
    EXPECT_EQ(r->m_nHeaderValue8, 6);
    EXPECT_EQ(r->m_nDataPos[0][0], 0);
    EXPECT_EQ(r->m_nDataPos[1][0], 2);
    EXPECT_EQ(r->m_nDataPos[256][0], 6 * 24);
    EXPECT_EQ(r->m_nDataPos[kDataPosLogicBase + 0][0], 4);
    EXPECT_EQ(r->m_AnalogCh[0].m_strComment, CString("Temp"));
    EXPECT_EQ(r->m_AnalogCh[256].m_strScalingUnit, CString("kWh"));
    EXPECT_EQ(r->m_LogicCh[0].m_Bits[0].m_strBitComment, CString("Run"));
    EXPECT_DOUBLE_EQ(r->m_AnalogCh[1].m_dScalingGain, 4.0);
    // Zoom code 3 gives index 1.
    EXPECT_EQ(r->m_AnalogCh[0].m_nZoomIndex, 1u);
    EXPECT_EQ(r->m_AnalogCh[0].m_nInputSel, 2u);
    EXPECT_DOUBLE_EQ(r->m_AnalogCh[0].m_dVariableUpper, 5.0);
    EXPECT_EQ(r->m_dtTrigger.second, 56);
    EXPECT_EQ(r->m_nTriggerFraction, 250u);
    // Value per count and zero offset come from the unit row's fourth block: count 20000
    // of channel 0 is 0.00125 * 20000 - 20.48 = 4.52. A calculation channel has 1 and 0.
    EXPECT_DOUBLE_EQ(r->m_AnalogCh[0].m_dResolution, 0.00125);
    EXPECT_DOUBLE_EQ(r->m_AnalogCh[0].m_dZeroOffset, -20.48);
    EXPECT_NEAR(r->m_AnalogCh[0].m_dResolution * 20000 + r->m_AnalogCh[0].m_dZeroOffset, 4.52, 1e-12);
    EXPECT_DOUBLE_EQ(r->m_AnalogCh[1].m_dResolution, 0.0025);
    EXPECT_DOUBLE_EQ(r->m_AnalogCh[1].m_dZeroOffset, 1.5);
    EXPECT_DOUBLE_EQ(r->m_AnalogCh[256].m_dResolution, 1.0);
    EXPECT_DOUBLE_EQ(r->m_AnalogCh[256].m_dZeroOffset, 0.0);
    // Without that block the channels count 1 per count from 0.
    Bytes noKind4 = wavefix::WriteCode11File(o);
    std::memcpy(BlockWithTag(noKind4, "HPV5762_41"), "HXX", 4);
    auto plain = Load(noKind4, &ok);
    ASSERT_TRUE(ok);
    EXPECT_DOUBLE_EQ(plain->m_AnalogCh[0].m_dResolution, 1.0);
    EXPECT_DOUBLE_EQ(plain->m_AnalogCh[0].m_dZeroOffset, 0.0);

    o.withSettings21 = false;
    Load(wavefix::WriteCode11File(o), &ok);
    EXPECT_FALSE(ok);
}

TEST(BlockFamilyLoad, Code13MarksDisplayFormatAndRows) {
    wavefix::Code13Options o;
    o.channels = {{0, "Force", "N"}, {1, "Travel", "mm"}};
    o.scaling = {{0, 1, 2.0, 1.0}};
    for (int i = 0; i < 100; ++i) o.eventMarks.push_back(1000 + i);
    o.eventCount = 150;
    o.zoomCode = 0;
    bool ok = false;
    auto r = Load(wavefix::WriteCode13File(o), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(r->m_nDataFormat, 13);
    EXPECT_EQ(r->m_strTitleComment, CString("Code13 title"));
    EXPECT_EQ(r->m_AnalogCh[1].m_strComment, CString("Travel"));
    // The count of 150 is limited to 100; marks 60 to 99 come from the second block.
    ASSERT_EQ(r->GetEventMarkCount(), 100);
    EXPECT_EQ(r->m_EventMarks[99]->m_nPosition, 1099u);
    EXPECT_EQ(r->m_AnalogCh[0].m_nZoomIndex, 8u);
    EXPECT_EQ(r->m_nDisplayFormat, 2u);
    EXPECT_DOUBLE_EQ(r->m_AnalogCh[0].m_dScalingGain, 2.0);
    // Variable limits are stored raw while scaling is on: 1 * 2 + 1.
    EXPECT_DOUBLE_EQ(r->m_AnalogCh[0].m_dVariableUpper, 3.0);
    EXPECT_EQ(r->m_dtTrigger.year, 2024);

    // A display-format index that points past the block reads nothing outside it.
    o.displayIndex = 127;
    auto far = Load(wavefix::WriteCode13File(o), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(far->m_nDisplayFormat, 0u);

    Bytes b = wavefix::WriteCode13File(o);
    std::memcpy(BlockWithTag(b, "HPF5983_01"), "HPF5983_09", 10);
    Load(b, &ok);
    EXPECT_FALSE(ok);
}

// The setting blocks' default graph of a channel for the current graph count stays as they
// gave it; only code 13 takes it from the channel block.
TEST(BlockFamilyLoad, GraphForTheCurrentGraphCountComesFromTheSettingBlocks) {
    struct Case {
        const char* name;
        Bytes file;
        const char* rowTag;   // the unit-row block that holds the default graphs
        int at;               // byte of channel 0's default graph for `graphs` graphs
        DWORD graphs;         // the fixture's current graph count
    };
    Bytes code2 = wavefix::WriteCode2File(Code2());
    wavefix::Code11Options o11;
    o11.channels = {{0, "Temp", "V"}, {1, "Hum", "%"}};
    Bytes code11 = wavefix::WriteCode11File(o11);
    const Case cases[] = {{"code 2", code2, "HPV5779_11", 336, 2}, {"code 11", code11, "HPV5762_21", 34, 4}};
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        BYTE* row = BlockWithTag(c.file, c.rowTag);
        ASSERT_TRUE(row);
        row[c.at] = 1;
        bool ok = false;
        auto r = Load(c.file, &ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(r->GetWaveDivideNum(0), c.graphs);
        EXPECT_EQ(r->m_AnalogCh[0].m_nGraphOfDivide[c.graphs - 1], 1u);
    }
}

// Counts per division and the base code of every channel come from the header model, but
// for code 2 a channel without its block, which counts 1600 from 0.
TEST(BlockFamilyLoad, CountsPerDivisionAndBaseCodeFollowTheHeaderModel) {
    wavefix::Code8Options o8;
    Bytes code8 = wavefix::WriteCode8File(o8);
    std::memcpy(code8.data() + 102, "2000", 4);  // counts per division of the image
    wavefix::Code11Options o11;
    o11.channels = {{0, "Temp", "V"}, {1, "Hum", "%"}};
    wavefix::Code13Options o13;
    o13.channels = {{0, "Force", "N"}, {1, "Travel", "mm"}};
    const std::pair<const char*, Bytes> cases[] = {
        {"code 8", code8}, {"code 11", wavefix::WriteCode11File(o11)}, {"code 13", wavefix::WriteCode13File(o13)}};
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        bool ok = false;
        auto r = Load(file, &ok);
        ASSERT_TRUE(ok);
        for (int ch = 0; ch < 4; ++ch) {
            SCOPED_TRACE(ch);
            EXPECT_DOUBLE_EQ(r->m_AnalogCh[ch].m_dCountsPerDiv, r->GetCountsPerDiv(ch));
            EXPECT_EQ(static_cast<int>(r->m_AnalogCh[ch].m_nBaseCode), r->GetChannelBaseCode(ch));
        }
    }
    auto code8Loaded = Load(code8);
    EXPECT_DOUBLE_EQ(code8Loaded->m_AnalogCh[0].m_dCountsPerDiv, 2000.0);
}
