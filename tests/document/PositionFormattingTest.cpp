/*
 * Checks how the document turns sample positions into texts: time-axis values and labels in each
 * notation, a variant without units, absolute and elapsed clock times, CSV time cells, logic state
 * texts and progress texts. The fixture opens a default code-1 recording, forces the C locale, and
 * sets the trigger at sample 100 on a fixed date with no fraction. With 0.1 ms per sample and 100
 * samples per division, every expected text can be worked out by hand from the sample index.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <memory>

#include "DocTestSupport.h"
#include "common/TimeFormat.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"

using doctest::TestHost;
using namespace wavefix;

namespace {
// A code-1 document: 10 ms per division of 100 points (0.1 ms per sample), trigger at
// sample 100 on 2024-03-15 12:34:56.
class PositionFormatting : public ::testing::Test {
protected:
    void SetUp() override {
        // The C locale keeps the decimal separator a dot in every expected text.
        std::setlocale(LC_ALL, "C");
        host.autoSave = false;
        const std::string path = doctest::WriteTemp("pos.MEM", WriteCode1File(Code1Options{}));
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        CWaveHeadInfo& h = doc.GetHead();
        // These assertions pin the sample interval and division size that all the traced numbers
        // below depend on.
        ASSERT_DOUBLE_EQ(h.GetSampleInterval(), 1e-4);
        ASSERT_EQ(h.GetSamplesPerDiv(), 100);
        h.m_nTriggerSample = 100;
        h.m_dtTrigger = WaveDateTime{2024, 3, 15, 12, 34, 56, true};
        // Zero fractions put the trigger on a whole second, so the clock texts only gain the
        // sample offset.
        h.m_nTriggerFraction = 0;
        h.m_bTriggerFraction2 = 0;
    }
    TestHost host;
    CLmtrDoc doc;
};
} // namespace

TEST_F(PositionFormatting, EveryNotationForATableOfPositions) {
    struct Case {
        std::int64_t index;
        int notation;
        bool fromFirst, multiline;
        const char* text;
    };
    // Index 150 is 50 samples after the trigger: 5 ms, 0.5 division or 50 points. Counted from the
    // first sample it is 15 ms or 150 points. Index 133 gives 0.33 divisions, notation 5 gives
    // 0.0050 s, and notation 9 gives an empty text. Multiline puts CRLF between the number and its
    // unit.
    const Case cases[] = {
        {100, 2, false, false, "0s"},       {150, 2, false, false, "5ms"},
        {0, 2, false, false, "-10ms"},      {150, 2, false, true, "5ms\r\n"},
        {150, 2, true, false, "15ms"},      {100, 3, false, false, "0DIV"},
        {150, 3, false, false, "0.5DIV"},   {0, 3, false, false, "-1DIV"},
        {150, 3, false, true, "0.5\r\nDIV"}, {133, 3, false, false, "0.33DIV"},
        {100, 4, false, false, "0point"},   {150, 4, false, true, "50\r\npoint"},
        {150, 4, true, false, "150point"},  {150, 5, false, false, "0.0050"},
        {150, 9, false, false, ""},         {150, 0, false, false, "03/15/24 12:34:56"},
        {150, 0, false, true, "03/15/24\r\n12:34:56"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " notation " + std::to_string(c.notation));
        EXPECT_EQ(doc.FormatTimeAxisValue(c.index, c.notation, c.fromFirst, c.multiline, 0, false), c.text);
        // Value and label give the same text in every case of the table.
        EXPECT_EQ(doc.FormatTimeAxisLabel(c.index, c.notation, c.fromFirst, c.multiline, 0, false), c.text);
    }
    // Notation 1 hands the 0.005 s offset and the 1e-4 s interval to FormatTimeSpanMultiline.
    EXPECT_EQ(doc.FormatTimeAxisValue(150, 1, false, false, 0, false),
              FormatTimeSpanMultiline(0.005, 1e-4, false));
    // Positions beyond 32 bits.
    EXPECT_EQ(doc.FormatTimeAxisLabel(5000000100LL, 4, false, false, 0, false), "5000000000point");
}

TEST_F(PositionFormatting, LoggingVariantWritesNoUnits) {
    // The variant drops the units: notation 2 prints seconds, 0.005.
    EXPECT_EQ(doc.FormatTimeAxisValueEx(150, 2, false, false), "0.005");
    EXPECT_EQ(doc.FormatTimeAxisValueEx(150, 2, false, true), "0.005\r\n");
    EXPECT_EQ(doc.FormatTimeAxisValueEx(150, 3, false, false), "0.5");
    EXPECT_EQ(doc.FormatTimeAxisValueEx(100, 3, false, false), "0");
    EXPECT_EQ(doc.FormatTimeAxisValueEx(150, 4, false, true), "50\r\n");
    EXPECT_EQ(doc.FormatTimeAxisValueEx(150, 5, false, false), "0.0050");
    EXPECT_EQ(doc.FormatTimeAxisValueEx(150, 0, false, false), "03/15/24 12:34:56");
}

TEST_F(PositionFormatting, AbsoluteAndElapsedTimes) {
    // 50 samples add 5 ms to 12:34:56.
    EXPECT_EQ(doc.FormatAbsoluteTime(150), "03/15/24 12:34:56.005");
    CWaveHeadInfo& h = doc.GetHead();
    // Fractions that add up past a whole second carry into the next minute and day.
    h.m_dtTrigger = WaveDateTime{2024, 3, 15, 11, 59, 59, true};
    h.m_nTriggerFraction = 7000; // 0.7 s
    // 6000 samples are 0.6 s. With the 0.7 s fraction that makes 1.3 s past 11:59:59, so
    // 12:00:00.3. Style 0 drops the leading zeros of month, day and minute.
    EXPECT_EQ(doc.FormatElapsedTime(100 + 6000, 2), "2024/03/15 12:00:00.3");
    EXPECT_EQ(doc.FormatElapsedTime(100 + 6000, 0), "2024/3/15\r\n12:0:00.3");
    EXPECT_EQ(doc.FormatElapsedTime(100 + 6000, 1), "2024/03/15\r\n12:00:00.3");
    h.m_dtTrigger = WaveDateTime{2024, 3, 15, 23, 59, 59, true};
    EXPECT_EQ(doc.FormatElapsedTime(100 + 6000, 2), "2024/03/16 00:00:00.3");
    h.m_nTriggerFraction = 0;
    // 20000 samples are 2 s, which crosses midnight. No fraction is printed when it is zero.
    EXPECT_EQ(doc.FormatElapsedTime(100 + 20000, 2), "2024/03/16 00:00:01");
}

TEST_F(PositionFormatting, CsvTimeCellLogicTextsAndProgress) {
    double tiny = 3e-11;
    // Kind 0 prints scientific notation with the given digits. A value as small as 3e-11 prints as
    // zero and is also written back as 0.0.
    EXPECT_EQ(CLmtrDoc::FormatCsvTimeCell(0, nullptr, nullptr, &tiny, 0, 6), "0.000000e+00");
    EXPECT_EQ(tiny, 0.0);
    double s = 0.0125;
    EXPECT_EQ(CLmtrDoc::FormatCsvTimeCell(0, nullptr, nullptr, &s, 0, 3), "1.250e-02");
    // Kind 3 prints the index itself, even past 32 bits.
    EXPECT_EQ(CLmtrDoc::FormatCsvTimeCell(3, nullptr, nullptr, &s, 6000000000LL, 3), "6000000000");
    const double res = 1e-4;
    EXPECT_EQ(CLmtrDoc::FormatCsvTimeCell(2, nullptr, &res, &s, 0, 3), FormatTimeSpanMultiline(s, res, false));
    const COleDateTime trigger(2024, 3, 15, 12, 34, 56);
    double one = 1.0;
    // Kind 1 adds the seconds to the trigger time.
    EXPECT_EQ(CLmtrDoc::FormatCsvTimeCell(1, &trigger, nullptr, &one, 0, 3), "03/15/24 12:34:57");

    const char* low[4] = {"0", "L", "OFF", "-"};
    const char* high[4] = {"1", "H", "ON", "1"};
    for (int n = 0; n < 4; ++n) {
        // Each notation pairs a low and a high text. Notation 3 prints "-" for low but "1" for
        // high.
        host.logicNotation = n;
        EXPECT_EQ(CLmtrDoc::GetLogicStateText(0), low[n]);
        EXPECT_EQ(CLmtrDoc::GetLogicStateText(1), high[n]);
    }

    EXPECT_EQ(doc.ProgressText(), "Converting...");
    doc.m_convertCount = 3;
    doc.m_convertIndex = 1;
    // The index is zero-based, so 1 of 3 shows as 2/3.
    EXPECT_EQ(doc.ProgressText(), "Converting...(2/3)");
    // The message names the document's file by its name only.
    EXPECT_EQ(doc.ConvertMessageText("out.csv"), "pos.MEM -> out.csv");
}
