/*
 * Tests the logging row model against small code-1 documents written by the support helpers, plus
 * the free functions that map display modes to thinning factors and labels. Each fixture test
 * opens a fresh document, sets header fields and the fake reference, and then calls UpdateRowCount
 * or BuildColumnPlan before it reads rows, icons, titles or cells. The fake reference supplies the
 * data range, section, cursors, search mark and search hits, and changing it only changes the rows
 * after the next UpdateRowCount. The host object installs itself as document host for the
 * fixture's lifetime.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "LoggingTestSupport.h"
#include "fixtures/HeaderBlockBuilder.h"
#include "header/WaveHeadInfo.h"
#include "views/logging/LoggingModes.h"
#include "views/logging/LoggingRowModel.h"

using namespace logging;
using logtest::FakeReference;

namespace {

// Two analog channels and one logic channel, whose four bits all count as used (ColumnPlan asserts
// four).
wavefix::Code1Options SmallOptions(std::uint32_t count) {
    wavefix::Code1Options o;
    o.dataCount = count;
    o.usedAnalog = "1100000000000000";
    o.usedLogic = "1000";
    return o;
}

class LoggingRows : public ::testing::Test {
protected:
    // The C locale keeps decimal points in formatted cells fixed, so string comparisons do not
    // depend on the machine's locale.
    void Open(const wavefix::Code1Options& o) {
        std::setlocale(LC_ALL, "C");
        doc = logtest::OpenCode1(o, "rows.MEM");
        ASSERT_TRUE(doc);
        model.SetDocument(doc.get());
    }
    // The marks as the header lists them, positions in samples.
    void SetMarks(const std::vector<DWORD>& positions) {
        // Marks are added in the given order, unsorted and possibly beyond the data, so the tests
        // see the model's own filtering.
        CWaveHeadInfo& h = doc->GetHead();
        h.ClearEventMarks();
        for (DWORD p : positions)
            h.AddEventMark(p, 0, "", 0xFFFFFFFFu);
    }
    // Counts the logic bits the header marks as used, which is the number of logic columns when
    // none are hidden.
    int UsedLogicBits() const {
        int n = 0;
        for (int b = 0; b < model.LogicBitCount(); ++b)
            n += CLoggingRowModel::IsLogicBitUsed(doc->GetHead(), b) ? 1 : 0;
        return n;
    }
    logtest::Host host;
    std::unique_ptr<CLmtrDoc> doc;
    CLoggingRowModel model;
    FakeReference ref;
};

} // namespace

TEST(LoggingModes, ThinningFactorsAndLabelsPerDataKind) {
    // Samples per division choose the data kind: 40 gives 2, 80 gives 1, and 100 or 0 give 0.
    EXPECT_EQ(DataKindOfSamplesPerDiv(40), 2);
    EXPECT_EQ(DataKindOfSamplesPerDiv(80), 1);
    EXPECT_EQ(DataKindOfSamplesPerDiv(100), 0);
    EXPECT_EQ(DataKindOfSamplesPerDiv(0), 0);
    struct Case {
        int kind;
        int factors[6];
        const char* status[6];
        const char* menu[6];
    };
    const Case cases[] = {
        {0, {0, 2, 5, 10, 100, 1000}, {"OFF", "1/2", "1/5", "1/10", "1/100", "1/1000"},
         {"&OFF", "1/&2", "1/&5", "1/&10", "1/1&00", "1/1000(&L)"}},
        {1, {0, 2, 4, 8, 80, 800}, {"OFF", "1/2", "1/4", "1/8", "1/80", "1/800"},
         {"&OFF", "1/&2", "1/&4", "1/&8", "1/8&0", "1/800(&L)"}},
        {2, {0, 2, 4, 8, 40, 400}, {"OFF", "1/2", "1/4", "1/8", "1/40", "1/400"},
         {"&OFF", "1/&2", "1/&4", "1/&8", "1/4&0", "1/400(&L)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        for (int m = 0; m < 6; ++m) {
            // Mode 0 is OFF with factor 0, and modes 1 to 5 thin by the factors of the data kind.
            EXPECT_EQ(ThinFactorOf(c.kind, m), c.factors[m]);
            EXPECT_EQ(ModeLabel(c.kind, m, false), c.status[m]);
            EXPECT_EQ(ModeLabel(c.kind, m, true), c.menu[m]);
        }
        // Search and event-mark modes keep every listed row, so their factor is 1.
        EXPECT_EQ(ThinFactorOf(c.kind, kModeSearch), 1);
        EXPECT_EQ(ThinFactorOf(c.kind, kModeEventMark), 1);
        EXPECT_EQ(ModeLabel(c.kind, 6, true), "&Specify...");
        EXPECT_EQ(ModeLabel(c.kind, 7, false), "Search");
        EXPECT_EQ(ModeLabel(c.kind, 8, true), "&Event Mark");
    }
    // Reduce and increase from the modes beyond the table both give mode 5.
    EXPECT_EQ(SteppedMode(8, +1), 5);
    // Mode 8 steps to 5 in both directions, and mode 0 cannot go below 0.
    EXPECT_EQ(SteppedMode(8, -1), 5);
    EXPECT_EQ(SteppedMode(6, +1), 5);
    EXPECT_EQ(SteppedMode(0, -1), 0);
    EXPECT_EQ(SteppedMode(2, +1), 3);
}

TEST_F(LoggingRows, RowCountsAndSamplesOfThinnedRows) {
    Open(SmallOptions(25));
    model.thinFactor = 10;
    // Rows sit at 0, 10 and 20, so 25 samples at factor 10 give ceil(25 / 10) = 3 rows.
    EXPECT_EQ(model.UpdateRowCount(), 3);
    EXPECT_EQ(model.RowToSample(0), 0);
    EXPECT_EQ(model.RowToSample(1), 10);
    EXPECT_EQ(model.RowToSample(2), 20);
    model.thinFactor = 0;
    EXPECT_EQ(model.UpdateRowCount(), 25);
    // A reference range bounds the rows.
    ref.first = 5;
    ref.last = 24;
    model.SetReference(&ref);
    model.thinFactor = 10;
    // With the range 5..24 the rows start at 5 and fall on 5 and 15; 25 lies past the range.
    EXPECT_EQ(model.UpdateRowCount(), 2);
    EXPECT_EQ(model.RowToSample(1), 15);
    // Samples to rows: thinned, clamped to the rows.
    EXPECT_EQ(model.SampleToRow(15), 1);
    // (24 - 5) / 10 rounds down to row 1; sample 0 lies before the range and clamps to row 0, and
    // 1000 clamps to the last row.
    EXPECT_EQ(model.SampleToRow(24), 1);
    EXPECT_EQ(model.SampleToRow(0), 0);
    EXPECT_EQ(model.SampleToRow(1000), 1);
}

TEST_F(LoggingRows, EventMarkRowsSkipMarksBeyondTheData) {
    Open(SmallOptions(25));
    SetMarks({5, 100, 7, 200, 300, 9});
    model.displayMode = kModeEventMark;
    model.thinFactor = 1;
    // Of the six marks only 5, 7 and 9 lie inside the 25 samples, and they stay in header order.
    ASSERT_EQ(model.UpdateRowCount(), 3);
    EXPECT_EQ(model.RowToSample(0), 5);
    EXPECT_EQ(model.RowToSample(1), 7);
    EXPECT_EQ(model.RowToSample(2), 9);
    EXPECT_FALSE(model.IsRowSampleValid(3));
    // Sample 6 falls between marks 5 and 7 and maps to the row of 7.
    EXPECT_EQ(model.SampleToRow(6), 1);
    EXPECT_EQ(model.GetModeKind(), 2);
}

TEST_F(LoggingRows, SearchRowsNeedAReference) {
    Open(SmallOptions(25));
    model.displayMode = kModeSearch;
    model.thinFactor = 1;
    // Without a reference there is no search history, so there are no rows.
    EXPECT_EQ(model.UpdateRowCount(), 0);
    ref.hits = {12, 3, 20};
    model.SetReference(&ref);
    ASSERT_EQ(model.UpdateRowCount(), 3);
    // Hits stay in history order (12, 3, 20) and are not sorted.
    EXPECT_EQ(model.RowToSample(0), 12);
    EXPECT_EQ(model.RowToSample(1), 3);
    EXPECT_TRUE(model.IsRowSampleValid(2));
    EXPECT_FALSE(model.IsRowSampleValid(3));
    // The first row in list order at or after the sample.
    EXPECT_EQ(model.SampleToRow(4), 0);
    // Row 0 (12) and row 1 (3) lie before 13, so the first row at or after 13 is row 2 (20).
    EXPECT_EQ(model.SampleToRow(13), 2);
}

TEST_F(LoggingRows, IconsFollowTheirOrderOfPrecedence) {
    Open(SmallOptions(25));
    CWaveHeadInfo& h = doc->GetHead();
    h.m_nTriggerSample = 4;
    ref.first = 0;
    ref.last = 24;
    model.SetReference(&ref);
    model.UpdateRowCount();
    // The trigger sample shows its icon as long as nothing else of higher precedence sits on the
    // same row.
    EXPECT_EQ(model.GetRowIcon(4), kIconStartTrigger);
    EXPECT_EQ(model.GetRowIcon(5), kIconNone);
    ref.cursorShown[0] = ref.cursorShown[1] = true;
    ref.cursor[0] = 10;
    ref.cursor[1] = 4;
    ref.searchShown = true;
    ref.searchMark = 10;
    ref.sectionStart = 12;
    ref.sectionEnd = 13;
    // Precedence seen here: search mark over cursor A, cursor B over the start trigger and the
    // section end.
    EXPECT_EQ(model.GetRowIcon(10), kIconSearchMark);   // cursor A and the search mark
    EXPECT_EQ(model.GetRowIcon(4), kIconCursorB);       // the start trigger and cursor B
    EXPECT_EQ(model.GetRowIcon(12), kIconSectionStart);
    EXPECT_EQ(model.GetRowIcon(13), kIconSectionEnd);
    ref.cursor[1] = 13;
    EXPECT_EQ(model.GetRowIcon(13), kIconCursorB);
    ref.cursorShown[1] = false;                         // a hidden cursor gives no icon
    EXPECT_EQ(model.GetRowIcon(13), kIconSectionEnd);
    ref.searchShown = false;
    // Only hiding the search mark lets cursor A's icon show on row 10.
    EXPECT_EQ(model.GetRowIcon(10), kIconCursorA);
    model.iconShow = false;
    EXPECT_EQ(model.GetRowIcon(10), kIconNone);
    // Without a reference only the trigger icons remain.
    model.iconShow = true;
    model.SetReference(nullptr);
    EXPECT_EQ(model.GetRowIcon(10), kIconNone);
    EXPECT_EQ(model.GetRowIcon(4), kIconStartTrigger);
}

TEST_F(LoggingRows, EventMarkIconAndSectionBandWithThinning) {
    Open(SmallOptions(60));
    SetMarks({30});
    ref.first = 0;
    ref.last = 59;
    ref.sectionStart = 13;
    ref.sectionEnd = 47;
    model.SetReference(&ref);
    model.UpdateRowCount();
    // Without thinning the section rows equal the section samples.
    EXPECT_EQ(model.GetSectionStartRow(), 13);
    EXPECT_EQ(model.GetSectionEndRow(), 47);
    EXPECT_EQ(model.GetRowIcon(30), kIconEventMark);
    model.thinFactor = 10;
    model.UpdateRowCount();
    EXPECT_EQ(model.GetSectionStartRow(), 2); // ceil(13 / 10)
    EXPECT_EQ(model.GetSectionEndRow(), 4);   // floor(47 / 10)
    ref.first = 20;
    model.UpdateRowCount();
    // Rows now count from sample 20, so the section start of 13 lies 7 samples before row 0 and
    // rounds up to it.
    EXPECT_EQ(model.GetSectionStartRow(), 0); // ceil(-7 / 10)
    EXPECT_EQ(model.GetSectionEndRow(), 2);   // floor(27 / 10)
    model.SetReference(nullptr);
    model.UpdateRowCount();
    // Without a reference there is no section, and both rows read -1.
    EXPECT_EQ(model.GetSectionStartRow(), -1);
    EXPECT_EQ(model.GetSectionEndRow(), -1);
}

TEST_F(LoggingRows, ColumnPlanAndTitlesOfSingleAndPairedDocuments) {
    auto o = SmallOptions(25);
    o.channels = {{0, "Pressure", "kPa"}};
    o.logic = {{0, {"b0", "b1", "b2", "b3"}}};
    Open(o);
    CWaveHeadInfo& h = doc->GetHead();
    h.m_AnalogCh[0].m_strName = "CH1";
    h.m_AnalogCh[1].m_strName = "CH2";
    model.BuildColumnPlan();
    const int analogCols = 2, logicCols = UsedLogicBits();
    ASSERT_EQ(logicCols, 4);
    // One time column, one per analog channel and one per used logic bit: 1 + 2 + 4 = 7.
    ASSERT_EQ(model.GetColumnCount(), 1 + analogCols + logicCols);
    EXPECT_EQ(model.GetColumnTitle(0), "Date");
    model.timeNotation = 2;
    EXPECT_EQ(model.GetColumnTitle(0), "Second");
    model.timeNotation = 3;
    EXPECT_EQ(model.GetColumnTitle(0), "Point");
    model.timeNotation = 7;
    // An unknown time notation gives an empty title rather than a fallback.
    EXPECT_EQ(model.GetColumnTitle(0), "");
    const CString t1 = model.GetColumnTitle(1);
    // Analog titles read name, unit in brackets, a colon and the channel comment.
    EXPECT_EQ(t1, "CH1[" + h.GetChannelUnit(0, 0) + "]:" + h.GetChannelComment(0, 0, false));
    EXPECT_EQ(model.GetColumns()[3].kind, kColLogic);
    EXPECT_EQ(model.GetColumnTitle(3), h.m_LogicCh[0].m_Bits[0].m_strBitName + ":" + h.GetLogicBitComment(0, 0, 0));

    // The logging display flag and the shown flags take channels out.
    h.m_AnalogCh[1].m_bShown[kLoggingDisplayFlag] = 0;
    model.logicShown[1] = 0;
    model.BuildColumnPlan();
    // Hiding analog channel 2 and logic bit 1 removes one column each: 7 - 2 = 5.
    EXPECT_EQ(model.GetColumnCount(), 1 + 1 + logicCols - 1);
}

TEST_F(LoggingRows, PairedColumnsFollowTheChoice) {
    auto o = SmallOptions(25);
    o.function = "REC";
    Open(o);
    ASSERT_TRUE(doc->HasPairedSamples());
    CWaveHeadInfo& h = doc->GetHead();
    h.m_AnalogCh[0].m_strName = "CH1";
    const CString unit = h.GetChannelUnit(0, 0), comment = h.GetChannelComment(0, 0, false);
    const CString bit = h.m_LogicCh[0].m_Bits[0].m_strBitName + "", bitComment = h.GetLogicBitComment(0, 0, 0);
    model.BuildColumnPlan();
    // Choice 0 of a paired document gives a MAX and a MIN column per channel, so CH1 fills columns
    // 1 and 2 and the first logic bit fills 5 and 6.
    ASSERT_EQ(model.GetColumns()[1].variant, kVarMax);
    ASSERT_EQ(model.GetColumns()[2].variant, kVarMin);
    EXPECT_EQ(model.GetColumnTitle(1), "CH1 MAX[" + unit + "]:" + comment);
    EXPECT_EQ(model.GetColumnTitle(2), "CH1 MIN[" + unit + "]:" + comment);
    EXPECT_EQ(model.GetColumnTitle(5), bit + " MAX:" + bitComment);
    EXPECT_EQ(model.GetColumnTitle(6), bit + " MIN:" + bitComment);
    model.pairedChoice = 1; // the "AVERAGE" tab
    model.BuildColumnPlan();
    EXPECT_EQ(model.GetColumnTitle(1), "CH1 AVERAGE[" + unit + "]:" + comment);
    EXPECT_EQ(model.GetColumnTitle(3), bit + " MAX:" + bitComment); // a logic average is titled MAX
    // With the average choice each analog channel and each logic bit has a single column again.
    EXPECT_EQ(model.GetColumnCount(), 1 + 2 + UsedLogicBits());
    model.pairedChoice = 3;
    model.BuildColumnPlan();
    // Choice 3 keeps only the MIN word of each channel.
    EXPECT_EQ(model.GetColumns()[1].variant, kVarMin);
}

TEST_F(LoggingRows, MeanValueHoldsTheLastSampleOfTheLastGroup) {
    Open(SmallOptions(25));
    CWaveHeadInfo& h = doc->GetHead();
    h.m_AnalogCh[0].m_dResolution = 1.0;
    h.m_AnalogCh[0].m_dZeroOffset = 0.0;
    model.valueFormat = 2;
    model.thinFactor = 10;
    model.meanValue = true;
    // Resolution 1 and zero offset 0 keep the expected values the same as the raw readings.
    model.UpdateRowCount();
    model.BuildColumnPlan();
    auto mean = [&](std::int64_t from, std::int64_t to) {
        double sum = 0;
        for (std::int64_t s = from; s <= to; ++s)
            sum += doc->GetChannelValue(0, s, 3);
        return model.FormatValue(sum / static_cast<double>(to - from + 1));
    };
    EXPECT_EQ(model.GetCellText(0, 1), mean(0, 9));
    // The last group holds only samples 20..24, and the mean divides by 5, not 10.
    EXPECT_EQ(model.GetCellText(2, 1), mean(20, 24)); // 20..24: five samples, 24 included
    // A range ending on a group's first sample averages that one sample.
    ref.first = 0;
    ref.last = 20;
    model.SetReference(&ref);
    model.UpdateRowCount();
    // A range ending at 20 leaves row 2 a group of the one sample 20.
    EXPECT_EQ(model.GetCellText(2, 1), mean(20, 20));
    model.meanValue = false;
    // Without the mean a thinned row shows its first sample, here 10.
    EXPECT_EQ(model.GetCellText(1, 1), model.FormatValue(doc->GetChannelValue(0, 10, 3)));
}

TEST_F(LoggingRows, ValueFormatsAndTimeCells) {
    Open(SmallOptions(25));
    CWaveHeadInfo& h = doc->GetHead();
    h.m_nTriggerSample = 10;
    model.timeNotation = 3;
    model.UpdateRowCount();
    model.BuildColumnPlan();
    EXPECT_EQ(model.GetCellText(12, 0), "2");
    // Point notation counts samples from the trigger at 10: row 12 reads 2 and row 3 reads -7.
    EXPECT_EQ(model.GetCellText(3, 0), "-7");
    model.timeNotation = 2;
    EXPECT_EQ(model.GetCellText(12, 0), doc->FormatTimeAxisValueEx(12, 2, false, false));
    model.timeNotation = 9;
    EXPECT_EQ(model.GetCellText(12, 0), "---");
    model.valueFormat = 0;
    // Format 0 uses an SI prefix, format 1 an exponent with six decimals, and format 2 a sign with
    // eight decimals.
    EXPECT_EQ(model.FormatValue(0.0012345), "1.2345m");
    model.valueFormat = 1;
    EXPECT_EQ(model.FormatValue(0.0012345), "1.234500E-03");
    model.valueFormat = 2;
    EXPECT_EQ(model.FormatValue(0.0012345), "+0.00123450");
}

TEST_F(LoggingRows, AFrequencyChannelAtOrBelowZeroReadsUnder) {
    Open(SmallOptions(25));
    CWaveHeadInfo& h = doc->GetHead();
    // Channel 0 measures frequency; its physical value is the raw sample.
    CHeaderBlockBuilder::Tagged("HC").Field(2, "6425 F_V").Field(16, "FREQUENCY").CopyTo(h.m_ChBlock[0]);
    AnalogChannelRecord& r = h.m_AnalogCh[0];
    r.m_dResolution = 1.0;
    r.m_dZeroOffset = 0.0;
    r.m_bInverted = 0;
    r.m_nScalingMode = 0;
    ASSERT_TRUE(doc->IsFrequencyChannel(0));
    // Row 5 reads exactly zero.
    r.m_dZeroOffset = -doc->GetChannelValue(0, 5, kVarSingle);
    ASSERT_EQ(doc->GetChannelValue(0, 5, kVarSingle), 0.0);
    model.UpdateRowCount();
    model.BuildColumnPlan();
    ASSERT_EQ(model.GetColumns()[1].kind, kColAnalog);
    for (std::int64_t row = 0; row < model.GetRowCount(); ++row) {
        const double v = doc->GetChannelValue(0, row, kVarSingle);
        SCOPED_TRACE(row);
        // Every frequency value at or below zero shows as Under instead of a number.
        if (v <= 0.0)
            EXPECT_EQ(model.GetCellText(row, 1), "Under");
        else
            EXPECT_EQ(model.GetCellText(row, 1), model.FormatValue(v));
    }
    EXPECT_EQ(model.GetCellText(5, 1), "Under");
    EXPECT_NE(model.GetCellText(6, 1), "Under");
}
