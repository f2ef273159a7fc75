/*
 * Tests the text and number readers that work from header block 0 and, for code 8, from the
 * 2048-byte image. The readers cover time per division, function, trigger, shot length, timer and
 * trigger time texts, plus a few yes/no questions. Records come from NewHeadRecord with a tagged
 * "HW" block. Some tests then set parsed members such as m_dTimePerDiv, m_nDataCount or
 * m_nModelFamily directly to steer a reader. Others copy a new block over m_HeaderBlock0 with
 * CopyTo to rerun the same reader on new text.
 */
#include <gtest/gtest.h>

#include <memory>

#include "fixtures/HeaderBlockBuilder.h"
#include "fixtures/HeadRecord.h"
#include "header/WaveHeadInfo.h"

namespace {

TEST(WaveHeadInfoInfoTexts, TimePerDivisionFromTheTimeBaseText) {
    struct Case {
        int format;
        const char* f11;
        double seconds;
    };
    // Field 11 is a number with a ms, us, s, min, h or d suffix. "EXT" and "EXTERNAL" take field
    // 10 ("20") as seconds, and code 4 ignores the text and gives 1.0.
    const Case cases[] = {
        {1, "5ms", 0.005}, {1, "0ms", 0.0},   {1, "2h", 7200.0}, {11, "3min", 180.0},
        {2, "10us", 1e-5}, {9, "1d", 86400.0}, {1, "7s", 7.0},   {1, "EXT", 20.0},
        {14, "EXTERNAL", 20.0}, {4, "5ms", 1.0},
    };
    for (const Case& c : cases) {
        auto h = NewHeadRecord(c.format, CHeaderBlockBuilder::Tagged("HW").Field(11, c.f11).Field(10, "20"));
        EXPECT_DOUBLE_EQ(h->GetTimePerDiv(), c.seconds) << c.format << " " << c.f11;
    }
}

TEST(WaveHeadInfoInfoTexts, Code13FunctionAndPoints) {
    auto h = NewHeadRecord(13, CHeaderBlockBuilder::Tagged("HW").Field(4, "REALTIME").Field(15, "ENVELOPE")
                            .Field(10, "40"));
    // Field 15 is appended in brackets only when asked. REALTIME gives function code 1 and field
    // 10 points per division, while HISPEED gives code 0 and 100 points.
    EXPECT_EQ(h->GetFunctionText(true), "REALTIME(ENVELOPE)");
    EXPECT_EQ(h->GetFunctionText(false), "REALTIME");
    EXPECT_EQ(h->GetFunctionCode(), 1);
    EXPECT_EQ(h->GetPointsPerDiv(), 40u);
    CHeaderBlockBuilder::Tagged("HW").Field(4, "HISPEED").Field(10, "40").CopyTo(h->m_HeaderBlock0);
    EXPECT_EQ(h->GetFunctionCode(), 0);
    EXPECT_EQ(h->GetPointsPerDiv(), 100u);
    // This block leaves field 4 empty and field 10 at "-40".
    CHeaderBlockBuilder::Tagged("HW").Field(10, "-40").CopyTo(h->m_HeaderBlock0);
    EXPECT_EQ(h->GetPointsPerDiv(), 0u); // a negative count is no count
}

TEST(WaveHeadInfoInfoTexts, Code8IndexBytesOutsideTheirTables) {
    auto h = std::make_unique<CWaveHeadInfo>();
    h->m_nDataFormat = 8;
    CHeaderBlockBuilder img(2048);
    // Byte and Text write raw offsets of the code-8 image. The expected texts pin what each index
    // reads as, and an index outside its table reads as "-".
    img.Byte(835, 1).Byte(771, 7).Byte(837, 1).Byte(838, 0xFF).Byte(1828, 3).Text(93, "5ms/DIV");
    img.Text(83, "00001000").Text(17, "REC");
    img.CopyTo(h->m_Header2048, 2048);
    EXPECT_EQ(h->GetTriggerModeText(), "REPEAT");
    EXPECT_EQ(h->GetTriggerSourceText(), "-");
    EXPECT_EQ(h->GetExternalTriggerText(true), "ON");
    EXPECT_EQ(h->GetTimerTriggerText(), "-");
    EXPECT_EQ(h->GetTriggerSettingText(), "SET&COM");
    // "5ms/DIV" at offset 93 parses as 0.005 s.
    EXPECT_DOUBLE_EQ(h->GetTimePerDiv(), 0.005);
    h->m_nFunction = 1;
    EXPECT_EQ(h->GetDataLength(), 500u); // envelope: two values a sample
    // Changing only byte 835 to 3, which is past its table, turns the trigger mode into "-".
    img.Byte(835, 3);
    img.CopyTo(h->m_Header2048, 2048);
    EXPECT_EQ(h->GetTriggerModeText(), "-");
}

TEST(WaveHeadInfoInfoTexts, ShotText) {
    auto h = NewHeadRecord(1, CHeaderBlockBuilder::Tagged("HW").Field(5, "20"));
    h->m_dTimePerDiv = 0.01;
    h->m_nPointsPerDiv = 100;
    h->m_nDataCount = 2001;
    // The length is (2001 − 1) / 100 points × 0.01 s = 0.2 s, shown as 200ms after the "20 :" shot
    // count from field 5.
    EXPECT_EQ(h->GetShotText(true, true, true), "20 : 200ms (2001)");
    EXPECT_EQ(h->GetShotText(false, true, false), "2001");
    // No samples: no length below zero.
    h->m_nDataCount = 0;
    EXPECT_EQ(h->GetShotText(true, false, false), "20 : 0s");
    // "---" in field 5 drops the shot prefix and marks the shot unset. m_bLengthInSamples then
    // shows the length as the sample count with an "S" suffix.
    CHeaderBlockBuilder::Tagged("HW").Field(5, "---").CopyTo(h->m_HeaderBlock0);
    EXPECT_EQ(h->GetShotText(true, false, false), "0s");
    h->m_bLengthInSamples = 1;
    h->m_nDataCount = 77;
    EXPECT_EQ(h->GetShotText(true, false, false), "77S");
    EXPECT_TRUE(h->IsShotUnset());
}

TEST(WaveHeadInfoInfoTexts, TimerTexts) {
    auto h = NewHeadRecord(1, CHeaderBlockBuilder::Tagged("HW").Field(20, "ON").Field(21, "24031510")
                           .Field(22, "24031611").Field(23, "01020304"));
    // The timer texts rearrange the digit pairs of fields 21 to 23. A model family of 15, or field
    // 20 "OFF", gives "-".
    EXPECT_EQ(h->GetTimerStartText(), "24-03 15:10:00");
    EXPECT_EQ(h->GetTimerStopText(), "24-03 16:11:00");
    EXPECT_EQ(h->GetTimerIntervalText(), "00-01 02:03:04");
    h->m_nModelFamily = 15;
    EXPECT_EQ(h->GetTimerStartText(), "-");
    auto off = NewHeadRecord(1, CHeaderBlockBuilder::Tagged("HW").Field(20, "OFF").Field(21, "24031510"));
    EXPECT_EQ(off->GetTimerStartText(), "-");
    // A short start text never reads past it.
    auto shortText = NewHeadRecord(1, CHeaderBlockBuilder::Tagged("HW").Field(20, "ON").Field(21, "2"));
    // A start text of one character gives a short result built only from what is there.
    EXPECT_EQ(shortText->GetTimerStartText(), "2- :2:00");
}

TEST(WaveHeadInfoInfoTexts, TriggerDateAndTimeTexts) {
    auto h = NewHeadRecord(9, CHeaderBlockBuilder::Tagged("HW").Field(7, "24-03-15").Field(8, "10:11:12")
                           .Field(15, "Start"));
    // For code 9, field 15, field 7 and field 8 are joined with spaces, and the three flags choose
    // which parts appear.
    EXPECT_EQ(h->GetTriggerTimeText(true, true, true), "Start 24-03-15 10:11:12");
    EXPECT_EQ(h->GetTriggerTimeText(false, true, false), "10:11:12");
    auto q = NewHeadRecord(15, CHeaderBlockBuilder::Tagged("HW").Field(7, "A").Field(22, "B")
                           .Field(40, "CONT_ROUND"));
    q->m_nModelFamily = 15;
    // In family 15 the date comes from field 22 rather than field 7; with field 40 "CONT_ROUND"
    // the second date is "-".
    EXPECT_EQ(q->GetTriggerDateText(), "B");
    EXPECT_EQ(q->GetTriggerDateText2(), "-");
}

TEST(WaveHeadInfoInfoTexts, Code14FirstSampleTime) {
    auto h = NewHeadRecord(14, CHeaderBlockBuilder::Tagged("HW"));
    CHeaderBlockBuilder::Tagged("HW-001").Field(15, "1000").Field(16, "0").CopyTo(h->m_HeaderBlockW0);
    h->m_nSampleCount = 500;
    h->m_dTimePerDiv = 0.25; // 100 points: 2.5 ms a sample, 500 samples = 1.25 s
    h->m_nPointsPerDiv = 100;
    h->m_dtTrigger = WaveDateTime{2024, 3, 15, 10, 11, 12, true};
    h->m_nTriggerFraction = 5000; // 0.5 s
    // The expected seconds are 12 + 0.5 + 1.25 = 13.75, so both the trigger fraction and the span
    // of the samples add to the trigger time.
    EXPECT_EQ(h->GetTriggerTimeFullText(true, true), "24-03-15 10:11:13.75");
}

TEST(WaveHeadInfoInfoTexts, YesNoQuestionsAndSmallTexts) {
    auto h = NewHeadRecord(11, CHeaderBlockBuilder::Tagged("HW").Field(11, "1ms").Field(28, "OFF")
                            .Field(13, "x2"));
    // For code 11, external sampling is reported only when m_nFunction is 3.
    EXPECT_FALSE(h->IsExternalSampling());
    h->m_nFunction = 3;
    EXPECT_TRUE(h->IsExternalSampling());
    // Field 28 "OFF" means no trigger setting, and field 13 gives the magnification.
    EXPECT_FALSE(h->HasTriggerSetting());
    EXPECT_EQ(h->GetMagnificationText(), "x2");
    // The file number text stays empty until m_nHeaderNumber is set.
    EXPECT_EQ(h->GetFileNumberText(), "");
    h->m_nHeaderNumber = 12;
    EXPECT_EQ(h->GetFileNumberText(), "No.12");
    h->m_nSampleIntervalIndex = 99;
    // An interval index past the table gives "-" rather than reading beyond it.
    EXPECT_EQ(h->GetLoggerIntervalText(), "-");
    h->m_nSampleIntervalIndex = 9;
    EXPECT_EQ(h->GetLoggerIntervalText(), "1min/S");
    auto j = NewHeadRecord(1, CHeaderBlockBuilder::Tagged("HW").Field(41, "ng"));
    j->m_nModelFamily = 12;
    // In family 12, field 41 "ng" gives judgement 1 and is also returned as the text.
    EXPECT_EQ(j->GetJudgement(), 1);
    EXPECT_EQ(j->GetJudgementText(), "ng");
}

} // namespace
