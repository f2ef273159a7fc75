// Whole loads of code-1 fixtures (models 5575, 5269 and 5881) and of hostile variants.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "common/ByteOrder.h"
#include "fixtures/WaveFileWriter.h"
#include "formats/WaveFileLoader.h"
#include "header/WaveHeadInfo.h"

namespace {
using wavefix::Bytes;

std::unique_ptr<CWaveHeadInfo> LoadBytes(const Bytes& b, bool* ok = nullptr) {
    auto rec = std::make_unique<CWaveHeadInfo>();
    const bool r = LoadWaveHeaderFromMemory(*rec, b.data(), b.size(), "/data/W0001.MEM");
    if (ok) *ok = r;
    return rec;
}

wavefix::Code1Options Model5575() {
    wavefix::Code1Options o;
    o.usedAnalog = "1010000000000000";
    o.usedLogic = "1000";
    o.channels = {{0, "Pressure", "kPa"}, {2, "Flow", "l/min"}};
    o.logic = {{0, {"Valve", "Pump", "", "Alarm"}}};
    o.eventMarks = {5, 17, 40};
    return o;
}

// Finds a block of the file by its tag (the fixture's block order is fixed).
BYTE* BlockWithTag(Bytes& b, const char* tag) {
    for (size_t at = 0; at + 512 <= b.size(); at += 512)
        if (std::strcmp(reinterpret_cast<const char*>(b.data() + at), tag) == 0) return b.data() + at;
    return nullptr;
}
} // namespace

TEST(Code1Load, Model5575AnswersFromItsBlocks) {
    bool ok = false;
    auto r = LoadBytes(wavefix::WriteCode1File(Model5575()), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(r->m_bLoaded, 1);
    EXPECT_EQ(r->m_nDataFormat, 1);
    EXPECT_EQ(r->m_nModelFamily, 4u);
    EXPECT_EQ(r->m_nAnalogCount, 16u);
    EXPECT_EQ(r->m_nLogicCount, 4u);
    EXPECT_EQ(r->m_nDataCount, 64u);
    EXPECT_EQ(r->m_strPathName, CString("/data/W0001.MEM"));
    // Two "HC" blocks go to the stored channels 0 and 2.
    EXPECT_TRUE(r->m_bChStored[0]);
    EXPECT_FALSE(r->m_bChStored[1]);
    EXPECT_TRUE(r->m_bChStored[2]);
    EXPECT_EQ(r->m_AnalogCh[0].m_strComment, CString("Pressure"));
    EXPECT_EQ(r->m_AnalogCh[2].m_strComment, CString("Flow"));
    EXPECT_TRUE(r->m_AnalogCh[1].m_strComment.IsEmpty());
    EXPECT_EQ(r->m_LogicCh[0].m_Bits[1].m_strBitComment, CString("Pump"));
    EXPECT_EQ(r->m_strTitleComment, CString("Fixture title"));
    // Sample record: 2 analog words and one byte of logic nibbles.
    EXPECT_EQ(r->m_nSampleRecordSize, 5u);
    EXPECT_EQ(r->m_nDataPos[0][0], 0);
    EXPECT_EQ(r->m_nDataPos[1][0], -1);
    EXPECT_EQ(r->m_nDataPos[2][0], 1);
    EXPECT_EQ(r->m_nDataPos[kDataPosLogicBase + 0][0], 2);
    EXPECT_EQ(r->GetHeaderSize() % 512, 0u);
    // Trigger date from the text date of "HPF5575_1"; timer span 1 d 2 h 3 min 4 s.
    EXPECT_EQ(r->m_dtTrigger.year, 2024);
    EXPECT_EQ(r->m_dtTrigger.month, 3);
    EXPECT_EQ(r->m_dtTrigger.second, 56);
    EXPECT_EQ(r->m_Trigger.m_dtTimerStart.month, 12);
    EXPECT_EQ(r->m_Trigger.m_dtTimerStart.day, 31);
    EXPECT_EQ(r->m_Trigger.m_nTimerIntervalSeconds, ((1 * 24 + 2) * 60 + 3) * 60 + 4);
    EXPECT_EQ(r->m_nPointsPerDiv, 100u);
    // "HPV5575" column 1: range value (25 + 100) / 100, scaling of channel 1 on.
    EXPECT_DOUBLE_EQ(r->m_AnalogCh[0].m_dRangeValue, 1.25);
    EXPECT_EQ(r->m_AnalogCh[1].m_nScalingMode, 1u);
    EXPECT_DOUBLE_EQ(r->m_AnalogCh[1].m_dScalingGain, 2.0);
    // X-Y graph 0: number 1, its X and Y channels stored ones.
    EXPECT_TRUE(r->m_XyDisplay[0].m_bEnabled);
    EXPECT_EQ(r->m_XyGraph[0].m_nXChannel, 0);
    EXPECT_EQ(r->m_XyGraph[0].m_nYChannel, 2);
    // Event marks: positions stored less the sample count come back, in file order.
    ASSERT_EQ(r->GetEventMarkCount(), 3);
    EXPECT_EQ(r->m_EventMarks[1]->m_nPosition, 17u);
}

TEST(Code1Load, RecordSizeFollowsTheRecordingKind) {
    struct Case {
        const char* function;
        bool realMem;
        std::string analog, logic;
        unsigned size;
    } cases[] = {
        {"MEM", false, "1110000000000000", "1111100000000000", 2 * 3 + 3},
        {"REC", false, "1110000000000000", "1111100000000000", 4 * 3 + 5},
        {"MEM", true, "1100000000000000", "0100000000000000", 4},
    };
    for (const Case& c : cases) {
        wavefix::Code1Options o;
        o.function = c.function;
        o.realMem = c.realMem;
        o.usedAnalog = c.analog;
        o.logicSlots = 16;
        o.usedLogic = c.logic;
        o.hpfTag = "HPF5575_1";
        bool ok = false;
        auto r = LoadBytes(wavefix::WriteCode1File(o), &ok);
        ASSERT_TRUE(ok) << c.function;
        EXPECT_EQ(r->m_nSampleRecordSize, c.size) << c.function << c.realMem;
        EXPECT_EQ(static_cast<int>(c.size), wavefix::Code1RecordSize(o));
    }
}

TEST(Code1Load, Model5269And5881Layouts) {
    wavefix::Code1Options o;
    o.model = "5269";
    o.hpfTag = "HPF5269_1";
    o.usedAnalog = "1111";
    o.analogSlots = 4;
    bool ok = false;
    auto r = LoadBytes(wavefix::WriteCode1File(o), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(r->m_nPointsPerDiv, 80u);
    EXPECT_EQ(r->m_AnalogCh[0].m_nZoomIndex, 1u);

    wavefix::Code1Options q;
    q.model = "5881";
    q.hpfTag = "HPF5881_1";
    q.analogSlots = 2;
    q.usedAnalog = "11";
    q.logicSlots = 1;
    q.usedLogic = "1";
    q.hpvRows = 1;
    q.pointsPerDiv = 250;
    auto s = LoadBytes(wavefix::WriteCode1File(q), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(s->m_nModelFamily, 15u);
    EXPECT_EQ(s->m_bTwoPointScaling, 1u);
    // Zoom code 5 gives zoom index 9; scaling on from the byte; the gain as a single.
    EXPECT_EQ(s->m_AnalogCh[0].m_nZoomIndex, 9u);
    EXPECT_EQ(s->m_AnalogCh[1].m_nScalingMode, 1u);
    EXPECT_DOUBLE_EQ(s->m_AnalogCh[1].m_dScalingGain, 3.0);
    EXPECT_EQ(s->m_dtTrigger.year, 2024);
    EXPECT_EQ(s->m_dtTrigger.hour, 12);
}

TEST(Code1Load, HostileCountsStayInsideTheTables) {
    Bytes b = wavefix::WriteCode1File(Model5575());
    // "HPF5575_1" claims a thousand logic channels; "HPV" rows claim huge channel counts;
    // the event-mark count asks for more marks than there are blocks.
    PutBE32(BlockWithTag(b, "HPF5575_1") + 252, 1000);
    PutBE32(BlockWithTag(b, "HPV5575_11") + 12, 0x7FFFFFFF);
    PutBE32(BlockWithTag(b, "HPV5575_21") + 12, 0x7FFFFFFF);
    PutBE16(BlockWithTag(b, "HPE5575_1") + 16, 30000);
    bool ok = false;
    auto r = LoadBytes(b, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(r->GetEventMarkCount(), 125);  // the one position block there is
    EXPECT_EQ(r->m_AnalogCh[8].m_nZeroPositionPercent, 0u);  // row 0 holds channels 0..7 only
}

TEST(Code1Load, BlocksWithSlotsOutsideTheirTablesAreSkipped) {
    wavefix::Code1Options o = Model5575();
    Bytes b = wavefix::WriteCode1File(o);
    // Rename the "HPV" blocks so that their column and row point past the table.
    BYTE* v = BlockWithTag(b, "HPV5575_21");
    v[8] = '~';
    v[9] = 0xFF;
    BYTE* e = BlockWithTag(b, "HPE5575_2");
    e[8] = '0';  // slot -1
    bool ok = false;
    auto r = LoadBytes(b, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(r->GetEventMarkCount(), 0);
}

TEST(Code1Load, BinaryParserNeedsAnAcceptedRecordingBlock) {
    wavefix::Code1Options o = Model5575();
    o.hpfTag = "";
    bool ok = true;
    auto r = LoadBytes(wavefix::WriteCode1File(o), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(r->m_bLoaded, 0);
}

TEST(Code1Load, CombinedFilePositions) {
    struct Case {
        int function;
        long long pos0[2], pos3[2], logic;
    } cases[] = {{0, {0, 0}, {1, 1}, 2}, {1, {0, 1}, {2, 3}, 4}};
    for (const Case& c : cases) {
        wavefix::CombinedOptions o;
        o.function = c.function;
        bool ok = false;
        auto r = LoadBytes(wavefix::WriteCombinedFile(o), &ok);
        ASSERT_TRUE(ok) << c.function;
        // The combined file's recording function is 0 as loaded; emulate function 1 by
        // running the text parser again as the recording block would select it.
        r->m_nFunction = static_cast<DWORD>(c.function);
        r->AnalyzeAppTextHeader();
        EXPECT_EQ(r->m_bAppFile, 1);
        EXPECT_EQ(r->m_nAppScreenDivide, 2u);
        EXPECT_EQ(r->m_nDataPos[0][0], c.pos0[0]);
        EXPECT_EQ(r->m_nDataPos[0][1], c.pos0[1]);
        // Two channels per source file: channel 1 of the second file is channel 3.
        EXPECT_EQ(r->m_nAppChPerUnit, 2u);
        EXPECT_EQ(r->m_nDataPos[3][0], c.pos3[0]);
        EXPECT_EQ(r->m_nDataPos[3][1], c.pos3[1]);
        EXPECT_EQ(r->m_nDataPos[kDataPosLogicBase + 0][0], c.logic);
        EXPECT_EQ(r->m_nDataCount, 32u);
        EXPECT_EQ(r->m_AnalogCh[3].m_strComment, CString("F1C1"));
    }
}
