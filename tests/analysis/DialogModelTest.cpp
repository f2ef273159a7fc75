// The dialogs' and pages' logic without widgets: the Level page's profile texts, the Time
// page's conversions, the filter choices, the calculation dialog's results and copied
// text, and the search dialog's runs (Ctrl+Next, Back, Cancel).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include "AnalysisTestSupport.h"
#include "TestPaths.h"
#include "analysis/CalcModel.h"
#include "analysis/CalcSetModel.h"
#include "analysis/FilterTable.h"
#include "analysis/LevelConditions.h"
#include "analysis/SearchRunner.h"
#include "analysis/TimePosition.h"
#include "analysis/WorkerRun.h"
#include "common/LocaleFormats.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/GccFalsePositive.h"
#include "platform/base/Profile.h"

namespace {

class FakeBox : public IWaitBox {
public:
    void SetPos(std::int64_t p) override { positions.push_back(p); }
    bool CheckCancelButton() override { return cancelAt >= 0 && ++checks > cancelAt; }
    std::vector<std::int64_t> positions;
    int cancelAt = -1, checks = 0;
};

class FreshProfile {
public:
    FreshProfile() { m_old = SetProfileStore(nullptr); }
    ~FreshProfile() { SetProfileStore(std::move(m_old)); }

private:
    std::unique_ptr<CProfileStore> m_old;
};

std::vector<std::int16_t> Square(int n, int period, int high) {
    std::vector<std::int16_t> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i % period < high ? 1000 : -1000);
    return v;
}

TEST(LevelPageProfile, TextsUseDotsWhateverTheLocale) {
    FreshProfile profile;
    SetLocaleFormats(',', ';', "HH:mm:ss");
    SearchCondition c;
    c.enabled = true;
    c.method = 2;
    c.filter = 100;
    c.upper = 1.5;
    c.lower = -1.5;
    EXPECT_STREQ(CLevelConditions::FormatChannelSetting(c).GetString(), "1,2,100,0.000000,1.500000.-1.500000");
    SearchCondition r;
    ASSERT_TRUE(CLevelConditions::ParseChannelSetting("1,0,0,2.5,0.000000.0.000000", r));
    EXPECT_TRUE(r.enabled);
    EXPECT_EQ(r.method, 0);
    EXPECT_EQ(r.level, 2.5);
    EXPECT_EQ(r.filter, 0u);
    SearchCondition five;
    EXPECT_FALSE(CLevelConditions::ParseChannelSetting("1,0,0,2.5,0.000000", five));
    // A five-field value falls back to the older keys, counted from 0.
    WriteProfileString("SrchDlg", "AnalogSetting1", "1,0,0,2.5,0.000000");
    WriteProfileInt("SrchDlg", "AnaEnable0", 1);
    WriteProfileInt("SrchDlg", "AnaMethod0", 3);
    WriteProfileString("SrchDlg", "AnaUpper0", "4.25");
    WriteProfileString("SrchDlg", "PulseSetting2", "1,1,7,-3.5,0.000000.0.000000");
    WriteProfileString("SrchDlg", "LogicSetting5", "1,1");
    WriteProfileInt("SrchDlg", "LevelAndOr", 1);
    CLevelConditions set;
    set.LoadProfile();
    EXPECT_TRUE(set.analog[0].enabled);
    EXPECT_EQ(set.analog[0].method, 3);
    EXPECT_EQ(set.analog[0].upper, 4.25);
    EXPECT_TRUE(set.pulse[1].enabled);
    EXPECT_EQ(set.pulse[1].level, -3.5);
    EXPECT_EQ(set.pulse[1].filter, 7u);
    EXPECT_TRUE(set.logic[4].enabled);
    EXPECT_EQ(set.logic[4].pattern, 1);
    EXPECT_EQ(set.andOr, 1);
    // Saved and read back: the same records.
    set.SaveProfile();
    CLevelConditions again;
    again.LoadProfile();
    EXPECT_STREQ(GetProfileString("SrchDlg", "AnalogSetting1").GetString(), "1,3,0,0.000000,4.250000.0.000000");
    EXPECT_EQ(again.analog[0].upper, 4.25);
    EXPECT_EQ(again.pulse[1].level, -3.5);
    SetLocaleFormats('.', ',', "HH:mm:ss");
}

TEST(FilterChoices, SamplesAndBack) {
    using namespace analysis;
    EXPECT_EQ(FilterSamples(1, 5), 0u);                          // 0.1 DIV at 5 samples per DIV
    EXPECT_STREQ(FilterChoiceText(FilterChoiceOf(0, 5)).GetString(), "OFF");
    EXPECT_EQ(FilterSamples(5, 100), 150u);                      // 1.5 DIV
    EXPECT_STREQ(FilterChoiceText(FilterChoiceOf(150, 100)).GetString(), "1.5");
    EXPECT_STREQ(FilterChoiceText(FilterChoiceOf(49, 100)).GetString(), "0.5");
    EXPECT_EQ(FilterSamples(9, 1e300), 0xFFFFFFFFu);             // absurd: clamped, never undefined
    EXPECT_EQ(ClampToPosition(1e300, 0, 99), 99);
    EXPECT_EQ(ClampToPosition(std::nan(""), 0, 99), 0);
}

TEST(CalcSettingsDialog, RowsChecksAndChannelFields) {
    auto single = antest::Code1Doc("set.dat", Square(50, 10, 5));
    auto paired = antest::Code1Doc("setpair.dat", Square(50, 10, 5), Square(50, 10, 5));
    ASSERT_TRUE(single && paired);
    EXPECT_EQ(CCalcSetModel::ItemRowCount(true), 9);
    CalcSettings s = MakeDefaultCalcSettings();
    s.items.fill(0);
    s.items[kItemOperatingRate] = 0;
    s.items[kItemSum] = 1;
    // A paired document lists 9 rows: items 9 to 24 keep their flags through OK.
    auto checks = CCalcSetModel::ItemChecks(s, true);
    ASSERT_EQ(checks.size(), 9u);
    CCalcSetModel::SetItemChecks(checks, true);
    CCalcSetModel::GatherItemChecks(s, checks);
    EXPECT_EQ(s.items[kItemStdDeviation], 1u);
    EXPECT_EQ(s.items[kItemSum], 1u);
    EXPECT_EQ(s.items[kItemArea], 0u);
    // "O&N" on all 25 rows leaves OPERATING RATE as it was.
    auto all = CCalcSetModel::ItemChecks(s, false);
    CCalcSetModel::SetItemChecks(all, true);
    CCalcSetModel::GatherItemChecks(s, all);
    EXPECT_EQ(s.items[kItemArea], 1u);
    EXPECT_EQ(s.items[kItemOperatingRate], 0u);
    // Channel rows: the analog channel, then the four bits of logic channel 0.
    const auto rows = CCalcSetModel::ChannelRows(*single);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].Data(), 0u);
    EXPECT_EQ(rows[1].Data(), (1u << 16) | 0u);
    // A rise/fall of 40 read from a file shows and stays 30.
    s.analog[0].riseFallPercent = 40;
    const auto shown = CCalcSetModel::ShowChannel(s, rows[0], single.get());
    EXPECT_EQ(shown.riseFall, 30);
    EXPECT_EQ(s.analog[0].riseFallPercent, 30.0);
    // Storing: 1.5 DIV with the file's samples per DIV; bad texts change nothing.
    const double spd = single->GetHead(0).GetSamplesPerDiv();
    CCalcSetModel::Edited e{1, 5, "2.5", "12"};
    ASSERT_TRUE(CCalcSetModel::StoreChannel(s, rows[0], e, single.get()));
    EXPECT_EQ(s.analog[0].minRun, static_cast<std::uint32_t>(1.5 * spd));
    EXPECT_EQ(s.analog[0].level, 2.5);
    EXPECT_EQ(s.analog[0].slope, 1u);
    EXPECT_EQ(CCalcSetModel::ShowChannel(s, rows[0], single.get()).filterIndex, 5);
    const CalcSettings before = s;
    for (const auto& bad : {CCalcSetModel::Edited{0, 0, "abc", "10"}, CCalcSetModel::Edited{0, 0, "1", "4"},
                            CCalcSetModel::Edited{0, 0, "1", "31"}, CCalcSetModel::Edited{0, 0, "1", "x"}})
        EXPECT_FALSE(CCalcSetModel::StoreChannel(s, rows[0], bad, single.get()));
    EXPECT_TRUE(s == before);
    // Without a view the filter stores 0.
    ASSERT_TRUE(CCalcSetModel::StoreChannel(s, rows[0], e, nullptr));
    EXPECT_EQ(s.analog[0].minRun, 0u);
}

TEST(TimePage, TriggerFieldsDatesAndSamples) {
    using namespace timepos;
    const TriggerFields a = ToTriggerFields(-1.5);
    EXPECT_TRUE(a.negative);
    EXPECT_EQ(a.hours, 0);
    EXPECT_EQ(a.minutes, 0);
    EXPECT_DOUBLE_EQ(a.seconds, 1.5);
    const TriggerFields b = ToTriggerFields(3725.25);
    EXPECT_EQ(b.hours, 1);
    EXPECT_EQ(b.minutes, 2);
    EXPECT_DOUBLE_EQ(b.seconds, 5.25);
    EXPECT_STREQ(FormatSampleTime(372525, 0, 0.01).GetString(), "01:02:05.25");
    EXPECT_STREQ(FormatSampleTime(-150, 0, 0.01).GetString(), "-00:00:01.5");
    TriggerFields entered;
    entered.seconds = 75;
    EXPECT_DOUBLE_EQ(FromTriggerFields(entered), 75.0);
    EXPECT_EQ(ToTriggerFields(75).minutes, 1);
    EXPECT_DOUBLE_EQ(ToTriggerFields(75).seconds, 15.0);

    Trigger t{2024, 3, 15, 12, 34, 56, 0.25};
    const DateFields d = ToDateFields(3725.5, t);
    EXPECT_EQ(d.hour, 13);
    EXPECT_EQ(d.minute, 37);
    EXPECT_DOUBLE_EQ(d.second, 1.75);  // 13:37:01 plus the half and the quarter second
    double back = 0;
    ASSERT_TRUE(FromDateFields(d, t, back));
    EXPECT_DOUBLE_EQ(back, 3725.5);
    // A day before the trigger, across a month and a leap day.
    Trigger leap{2024, 3, 1, 0, 0, 10, 0.0};
    const DateFields prev = ToDateFields(-86400.0, leap);
    EXPECT_EQ(prev.month, 2);
    EXPECT_EQ(prev.day, 29);
    ASSERT_TRUE(FromDateFields(prev, leap, back));
    EXPECT_DOUBLE_EQ(back, -86400.0);
    for (const auto& bad : {DateFields{2024, 4, 31, 0, 0, 0}, DateFields{2023, 2, 29, 0, 0, 0},
                            DateFields{2024, 13, 1, 0, 0, 0}, DateFields{2024, 1, 0, 0, 0, 0}})
        EXPECT_FALSE(FromDateFields(bad, t, back)) << bad.month << "/" << bad.day;
    // Samples from the trigger, clamped to the data.
    EXPECT_EQ(TimeToSample(0.0, 0.001, 500, 1000), 500);
    EXPECT_EQ(TimeToSample(-0.2, 0.001, 500, 1000), 300);
    EXPECT_EQ(TimeToSample(10.0, 0.001, 500, 1000), 999);
    EXPECT_EQ(TimeToSample(-1e300, 0.001, 500, 1000), 0);
}

TEST(CalcDialog, SlopeDownExchangesCountsAndOneSampleHasNoRate) {
    auto doc = antest::Code1Doc("calc.dat", Square(1000, 100, 30));
    ASSERT_TRUE(doc);
    antest::FakeView view(doc.get());
    view.dataStart = 0;
    view.dataEnd = 999;
    view.selStart = view.selEnd = 10;
    CCalcModel model;
    FakeBox box;
    ASSERT_TRUE(model.Calculate(view, box));
    const auto rows = model.Rows(*doc);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].kind, kCalcAnalog);
    EXPECT_STREQ(model.CellText(rows[0], kItemOnCount).GetString(), "9");
    EXPECT_STREQ(model.CellText(rows[0], kItemOffCount).GetString(), "10");
    view.settings.analog[0].slope = 1;
    ASSERT_TRUE(model.Calculate(view, box));
    const auto down = model.Rows(*doc);
    EXPECT_STREQ(model.CellText(down[0], kItemOnCount).GetString(), "10");
    EXPECT_STREQ(model.CellText(down[0], kItemOffCount).GetString(), "9");
    model.valueFormat = CCalcModel::kFloating;
    EXPECT_STREQ(model.CellText(down[0], kItemOperatingRate).GetString(), "29.930");  // 299 of 999 steps
    // The selection slot: one sample, ON + OFF = 0.
    model.range = 1;
    ASSERT_TRUE(model.Calculate(view, box));
    const auto one = model.Rows(*doc);
    EXPECT_STREQ(model.CellText(one[0], kItemOperatingRate).GetString(), "---");
    // Each slot keeps its own results.
    model.range = 0;
    EXPECT_STREQ(model.CellText(model.Rows(*doc)[0], kItemOnCount).GetString(), "10");
    EXPECT_EQ(model.JumpTarget(model.Rows(*doc)[0], kItemMaximum), 0);
}

TEST(CalcDialog, CopyAllParsesAsOneRowPerChannel) {
    std::vector<std::uint8_t> nib(500);
    for (int i = 0; i < 500; ++i) nib[static_cast<std::size_t>(i)] = (i / 7) % 2 ? 8 : 0;
    auto doc = antest::Code1Doc("copy.dat", Square(500, 50, 20), {}, nib);
    ASSERT_TRUE(doc);
    antest::FakeView view(doc.get());
    view.dataEnd = 499;
    CCalcModel model;
    FakeBox box;
    ASSERT_TRUE(model.Calculate(view, box));
    const CString text = model.CopyAllText(*doc);
    const std::string path = antest::OutDir() + "/copy.txt";
    std::ofstream(path, std::ios::binary) << text.GetString();
    const auto rows = model.Rows(*doc);
    const auto cols = model.Columns(*doc);
    // Python's csv module reads the text: the label line, the header, one row per channel,
    // one cell per column.
    const std::string cmd = "/usr/bin/python3 -c \"import csv,sys; r=list(csv.reader(open(sys.argv[1], newline=''), "
                            "delimiter='\\t')); print(len(r)); print(' '.join(str(len(x)) for x in r[1:]))\" '" +
                            path + "'";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    char buf[4096] = {};
    const std::size_t n = std::fread(buf, 1, sizeof buf - 1, p);
    ::pclose(p);
    std::string expect = std::to_string(rows.size() + 2) + "\n";
    // GCC 12 sees an overlap or overflow in std::string's copy of a literal that cannot be.
    LM_GCC_STRING_COPY_FALSE_POSITIVE
    for (std::size_t i = 0; i < rows.size() + 1; ++i) expect += (i ? " " : "") + std::to_string(cols.size() + 1);
    LM_GCC_FALSE_POSITIVE_END
    EXPECT_EQ(std::string(buf, n), expect + "\n");
    EXPECT_EQ(rows.size(), 5u);  // the analog channel and the four bits of logic channel 0
}

TEST(SearchDialog, CtrlNextWalksAllHitsAndBackFindsTheLastBeforeTheMark) {
    antest::MessageRecorder msgs;
    auto doc = antest::Code1Doc("walk.dat", Square(1000, 100, 50));
    ASSERT_TRUE(doc);
    antest::FakeView view(doc.get());
    view.dataEnd = 999;
    CLevelConditions conds;
    conds.analog[0].enabled = true;
    conds.analog[0].method = 0;
    conds.analog[0].level = 0.0;
    CSearchRunner run;
    run.tab = CSearchRunner::kLevelTab;
    run.conditions = &conds;
    FakeBox box;
    ASSERT_TRUE(run.Search(view, box, false, true));
    EXPECT_EQ(view.history, (std::vector<std::int64_t>{100, 200, 300, 400, 500, 600, 700, 800, 900}));
    EXPECT_TRUE(msgs.texts.empty());
    // Back from the mark 550: the last entry before it.
    view.mark = 550;
    ASSERT_TRUE(run.Search(view, box, true, false));
    EXPECT_EQ(view.mark, 500);
    // Back without a shown mark, and Back on "Max Value", find nothing.
    view.markShown = false;
    EXPECT_FALSE(run.Search(view, box, true, false));
    run.tab = CSearchRunner::kMaxTab;
    run.maxMethod = 0;
    view.markShown = true;
    EXPECT_FALSE(run.Search(view, box, true, false));
    ASSERT_EQ(msgs.texts.size(), 2u);
    EXPECT_EQ(msgs.texts[0], "No search results were found.");
    // "Max Value" repeated stops at its one answer.
    ASSERT_TRUE(run.Search(view, box, false, true));
    EXPECT_EQ(view.mark, 0);
}

TEST(SearchDialog, CancelLeavesTheMark) {
    antest::MessageRecorder msgs;
    auto doc = antest::Code1Doc("cancel.dat", std::vector<std::int16_t>(4'000'000, 0));
    ASSERT_TRUE(doc);
    antest::FakeView view(doc.get());
    view.dataEnd = 3'999'999;
    view.mark = 77;
    view.markShown = true;
    CSearchRunner run;
    run.tab = CSearchRunner::kMaxTab;
    run.maxMethod = 2;
    run.maxWindow = 100000;
    FakeBox box;
    box.cancelAt = 0;
    EXPECT_FALSE(run.Search(view, box, false, false));
    EXPECT_EQ(view.mark, 77);
    EXPECT_TRUE(view.history.empty());
    ASSERT_EQ(msgs.texts.size(), 1u);
}

TEST(SearchDialog, TimeSearchHitsInsideTheDisplayedRangeOnly) {
    antest::MessageRecorder msgs;
    auto doc = antest::Code1Doc("time.dat", Square(100, 10, 5));
    ASSERT_TRUE(doc);
    antest::FakeView view(doc.get());
    view.dataStart = 10;
    view.dataEnd = 60;
    CSearchRunner run;
    std::int64_t sample = 40;
    run.timeSample = [&] { return sample; };
    ASSERT_TRUE(run.Search(view, *std::make_unique<FakeBox>(), false, false));
    EXPECT_EQ(view.mark, 40);
    sample = 70;
    FakeBox box;
    EXPECT_FALSE(run.Search(view, box, false, false));
    EXPECT_FALSE(run.Search(view, box, true, false));
    EXPECT_EQ(msgs.texts.size(), 2u);
}

} // namespace

namespace {
// The Time page's range texts format positions past 2^32 samples without wrapping.
TEST(TimePage, ElapsedTimeOfPositionsPast32Bits) {
    auto doc = antest::Code1Doc("far.dat", std::vector<std::int16_t>(10, 0));
    ASSERT_TRUE(doc);
    const std::int64_t far = (std::int64_t(1) << 32) + 100;
    const std::int64_t days = static_cast<std::int64_t>(static_cast<double>(far) * doc->GetHead(0).GetSampleInterval()) / 86400;
    ASSERT_GT(days, 0);
    EXPECT_NE(doc->FormatElapsedTime(far, 2), doc->FormatElapsedTime(100, 2));
}
} // namespace

// A code-14 or code-15 file whose data slots describe no byte of a record holds no samples
// whatever count its header announces: the whole-data calculation, over the range a view
// takes from the file's count, covers no more than the file holds (it used to run over
// the announced count).
TEST(CalcDialog, ARecordOfNoBytesIsNotCalculatedOverItsAnnouncedCount) {
    constexpr long long kAnnounced = 300000;
    struct Case {
        const char* name;
        int code;
    };
    for (const Case& c : {Case{"nobytes14.MEM", 14}, Case{"nobytes15.MEM", 15}}) {
        SCOPED_TRACE(c.name);
        const wavefix::Bytes bytes = wavefix::WriteNoByteRecordFile(c.code, kAnnounced);
        ASSERT_FALSE(bytes.empty());
        auto doc = antest::OpenDoc(c.name, bytes);
        ASSERT_TRUE(doc);
        antest::FakeView view(doc.get());
        view.dataStart = 0;
        view.dataEnd = doc->GetHead().m_nSampleCount - 1; // as the time-axis view takes it
        CCalcModel model;
        FakeBox box;
        ASSERT_TRUE(model.Calculate(view, box));
        const auto& slot = model.Current();
        // The view's range of no samples, 0 to -1, is taken in order: two indexes, no sample.
        EXPECT_LE(slot.endOffset - slot.startOffset + 1, 2) << "samples calculated";
    }
}
