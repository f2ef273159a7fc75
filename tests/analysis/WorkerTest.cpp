// The calculation and search workers on small hand-made signals: the edge cases, the
// mended faults and cancelling a running worker. Values against numpy are checked by
// calc_check.py.
#include <bit>
#include <cmath>
#include <numeric>

#include <gtest/gtest.h>

#include "AnalysisTestSupport.h"
#include "analysis/CalcThread.h"
#include "analysis/SrchThread.h"
#include "header/WaveHeadInfo.h"

namespace {

using Samples = std::vector<std::int16_t>;

void RunToEnd(CWorkerThread& t) {
    ASSERT_TRUE(t.CreateThread(CREATE_SUSPENDED));
    t.ResumeThread();
    while (!t.WaitForEnd(100)) {
    }
}

std::unique_ptr<CCalcThread> Calc(const CLmtrDoc& doc, std::int64_t first, std::int64_t last, double level = 0,
                                  std::int64_t minRun = 0, int kind = kCalcAnalog, int ch = 0) {
    auto t = std::make_unique<CCalcThread>();
    t->m_pDoc = &doc;
    t->m_nKind = kind;
    t->m_nChannel = ch;
    t->m_nFirst = first;
    t->m_nLast = last;
    t->m_dLevel = level;
    t->m_nMinRun = minRun;
    RunToEnd(*t);
    return t;
}

struct Hit {
    bool found;
    std::int64_t pos;
    bool operator==(const Hit&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Hit& h) { return o << (h.found ? "hit " : "none ") << h.pos; }

Hit Search(const CLmtrDoc& doc, int method, std::int64_t start, std::int64_t end, std::int64_t window = 0,
           IAnalysisView* view = nullptr, std::uint32_t key = 0, std::int64_t back = -1) {
    CSrchThread t(&doc, view);
    switch (method) {
    case 0: t.SetSearch(key, start, end); break;
    case 1: t.SetSearchMin(key, start, end); break;
    case 2: t.SetSearchPeak(key, start, end, window); break;
    case 3: t.SetSearchValley(key, start, end, window); break;
    default: t.SetSearchPeakOrValley(key, start, end, window); break;
    }
    if (back >= 0)
        t.SetBackward(back);
    RunToEnd(t);
    return {t.IsFound(), t.GetResult()};
}

TEST(CalcWorker, OneSampleRangeAndSwappedRange) {
    auto doc = antest::Code1Doc("one.dat", {5, -3, 8, 8, 1});
    ASSERT_TRUE(doc);
    auto t = Calc(*doc, 2, 2);
    double avg = 0, mx = 0;
    std::int64_t pos = -1, hi = -1, lo = -1;
    ASSERT_TRUE(t->GetAverage(avg));
    ASSERT_TRUE(t->GetMaximum(mx, pos));
    EXPECT_EQ(avg, mx);
    EXPECT_EQ(pos, 2);
    ASSERT_TRUE(t->GetOnOffTimes(hi, lo));
    EXPECT_EQ(hi + lo, 0);
    std::int64_t lt;
    EXPECT_FALSE(t->GetLevelTime(lt));
    // A first sample above the last is swapped; equal maxima report the first.
    auto s = Calc(*doc, 4, 0);
    ASSERT_TRUE(s->GetMaximum(mx, pos));
    EXPECT_EQ(pos, 2);
    ASSERT_TRUE(s->GetOnOffTimes(hi, lo));
    EXPECT_EQ(hi + lo, 4);
}

TEST(CalcWorker, FlatSignalAtTheLevelConfirmsNothing) {
    auto doc = antest::Code1Doc("flat.dat", Samples(50, 7));
    ASSERT_TRUE(doc);
    const double level = doc->GetValue(0, 0, 0, 0, 0);
    auto t = Calc(*doc, 0, 49, level, 3);
    std::int64_t on, off, lt;
    ASSERT_TRUE(t->GetOnOffCounts(on, off));
    EXPECT_EQ(on + off, 0);
    EXPECT_FALSE(t->GetLevelTime(lt));
    double area;
    ASSERT_TRUE(t->GetAreaMinus(area));
    EXPECT_LE(area, 0.0);
}

TEST(CalcWorker, LogicChannelsAnswerOnlyTheirItems) {
    std::vector<std::uint8_t> nib(40);
    for (int i = 0; i < 40; ++i) nib[i] = (i / 5) % 2 ? 8 : 0;  // bit 0 toggles every 5 samples
    auto doc = antest::Code1Doc("logic.dat", Samples(40, 0), {}, nib);
    ASSERT_TRUE(doc);
    auto t = Calc(*doc, 0, 39, 0, 0, kCalcLogic, 0);
    std::int64_t on, off, pw, per;
    double avg;
    ASSERT_TRUE(t->GetOnOffCounts(on, off));
    EXPECT_EQ(on, 4);
    EXPECT_EQ(off, 3);
    EXPECT_FALSE(t->GetAverage(avg));
    ASSERT_TRUE(t->GetPulseWidth(pw));
    ASSERT_TRUE(t->GetPeriod(per));
    EXPECT_EQ(pw, 5);
    EXPECT_EQ(per, 10);
}

TEST(CalcWorker, CancelMidScanStopsAtOnceWithoutResults) {
    Samples big(3'000'000);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::int16_t>(i % 1000);
    auto doc = antest::Code1Doc("big.dat", big);
    ASSERT_TRUE(doc);
    CCalcThread t;
    t.m_pDoc = doc.get();
    t.m_nFirst = 0;
    t.m_nLast = static_cast<std::int64_t>(big.size()) - 1;
    // Cancelled before it starts: every group returns at its first block.
    t.Cancel();
    RunToEnd(t);
    EXPECT_TRUE(t.IsFinished());
    EXPECT_FALSE(t.IsDone(CCalcThread::kDoneBasic));
    double avg;
    EXPECT_FALSE(t.GetAverage(avg));
    std::int64_t rise;
    EXPECT_FALSE(t.GetRiseTime(rise));
}

TEST(SearchWorker, ExtremesAndPeaksOnEdgeRanges) {
    auto doc = antest::Code1Doc("peaks.dat", {0, 2, 5, 5, 5, 3, 4, 9, 9, 12, 1, 7, 7, 7, 7});
    ASSERT_TRUE(doc);
    const std::vector<std::tuple<int, std::int64_t, std::int64_t, Hit>> cases = {
        {0, 0, 14, {true, 9}},   // maximum
        {1, 0, 14, {true, 0}},   // minimum, first of equals
        {0, 2, 4, {true, 2}},    // all equal: the start
        {2, 0, 14, {true, 2}},   // flat-topped peak: the first sample of the plateau
        {2, 3, 14, {true, 9}},   // 7,9,9,12: the plateau that rises again is no peak
        {3, 0, 14, {true, 5}},   // valley
        {2, 0, 1, {false, 1}},   // two samples: no candidate
        {2, 4, 4, {false, 4}},
        {2, 10, 14, {true, 11}},   // a plateau that runs to the range end is a peak
        {2, 12, 14, {false, 14}},  // a plateau that is never entered rising is none
    };
    for (const auto& [method, s, e, want] : cases)
        EXPECT_EQ(Search(*doc, method, s, e), want) << method << " [" << s << "," << e << "]";
    // A window of 4: the truncated means rise to a plateau at 3-4 that rises again, and to
    // one at 7-10 that falls after it.
    EXPECT_EQ(Search(*doc, 2, 0, 14, 4), (Hit{true, 7}));
}

TEST(SearchWorker, InversionAndNegativeGainMirrorTheMethod) {
    auto doc = antest::Code1Doc("inv.dat", {3, 9, -4, 6, 0});
    ASSERT_TRUE(doc);
    antest::FakeView view(doc.get());
    view.inverted = true;
    EXPECT_EQ(Search(*doc, 0, 0, 4, 0, &view), (Hit{true, 2}));
    CWaveHeadInfo& h = doc->GetHead(0);
    h.SetScalingMode(0, 0, 1);
    h.SetScalingGain(0, 0, -2.0);
    EXPECT_EQ(Search(*doc, 0, 0, 4, 0, &view), (Hit{true, 1}));
    view.inverted = false;
    EXPECT_EQ(Search(*doc, 0, 0, 4, 0, &view), (Hit{true, 2}));
    // Without a view the method stands as it is.
    EXPECT_EQ(Search(*doc, 0, 0, 4), (Hit{true, 1}));
}

TEST(SearchWorker, PulseKeyOffCode14AndUnknownKindsFindNothing) {
    auto doc = antest::Code1Doc("pulse.dat", {1, 2, 3});
    ASSERT_TRUE(doc);
    for (int method : {0, 1, 2})
        for (std::uint32_t key : {CSrchThread::MakeKey(1, 0), CSrchThread::MakeKey(3, 0)})
            EXPECT_FALSE(Search(*doc, method, 0, 2, 0, nullptr, key).found) << method << " " << key;
}

TEST(SearchWorker, NaNNeverSeedsOrWinsAnExtreme) {
    wavefix::Code14Options o;
    o.wideChannels = {264};
    o.dataCount = 6;
    const float values[6] = {NAN, 2.0f, NAN, 7.5f, -1.0f, NAN};
    o.wideValue = [&](int, std::int64_t i) { return std::bit_cast<std::uint32_t>(values[i]); };
    auto doc = antest::OpenDoc("nan.dat", wavefix::WriteCode14File(o));
    ASSERT_TRUE(doc);
    const std::uint32_t key = CSrchThread::MakeKey(0, 264);
    EXPECT_EQ(Search(*doc, 0, 0, 5, 0, nullptr, key), (Hit{true, 3}));
    EXPECT_EQ(Search(*doc, 1, 0, 5, 0, nullptr, key), (Hit{true, 4}));
}

struct ConditionSet {
    std::vector<SearchCondition> analog = std::vector<SearchCondition>(288);
    std::vector<SearchCondition> pulse = std::vector<SearchCondition>(16);
    std::vector<SearchCondition> logic = std::vector<SearchCondition>(512);
    ConditionSet() {
        for (int i = 0; i < 288; ++i) analog[i].channel = i;
        for (int i = 0; i < 16; ++i) pulse[i].channel = i;
        for (int i = 0; i < 512; ++i) logic[i].channel = i;
    }
    Hit Run(const CLmtrDoc& doc, std::int64_t s, std::int64_t e, bool andFlag, std::int64_t back = -1,
            bool stop = false) {
        CSrchThread t(&doc, nullptr);
        t.SetSearchLevel(s, e, andFlag);
        for (auto& c : analog) t.AddAnalogCondition(&c);
        for (auto& c : pulse) t.AddPulseCondition(&c);
        for (auto& c : logic) t.AddLogicCondition(&c);
        if (back >= 0)
            t.SetBackward(back);
        if (stop)
            t.Stop();
        RunToEnd(t);
        return {t.IsFound(), t.GetResult()};
    }
};

TEST(SearchWorker, LevelConditionsArmAndHold) {
    auto doc = antest::Code1Doc("cond.dat", {9, 9, 1, 1, 9, 9, 9, 0, 9, 9, 9, 9});
    ASSERT_TRUE(doc);
    const double lv = doc->GetValue(0, 0, 2, 0, 0) + 1e-9;  // just above the value 1
    ConditionSet c;
    // Nothing enabled: AND hits at the start, OR never.
    EXPECT_EQ(c.Run(*doc, 0, 11, true), (Hit{true, 0}));
    EXPECT_EQ(c.Run(*doc, 0, 11, false), (Hit{false, 12}));
    c.analog[0].enabled = true;
    c.analog[0].method = 0;
    c.analog[0].level = lv;
    // True at the start: it must fall first.
    EXPECT_EQ(c.Run(*doc, 0, 11, false), (Hit{true, 4}));
    c.analog[0].filter = 3;
    EXPECT_EQ(c.Run(*doc, 0, 11, false), (Hit{true, 8}));
    // Close to the end the window is cut at the last sample and still holds.
    c.analog[0].filter = 10;
    EXPECT_EQ(c.Run(*doc, 0, 11, false), (Hit{true, 8}));
    // A method without a test never holds.
    c.analog[0].method = 7;
    EXPECT_EQ(c.Run(*doc, 0, 11, false), (Hit{false, 12}));
    // Backward from the mark 11: the hits 4 and 8 lie before it, the last is reported.
    c.analog[0].method = 0;
    c.analog[0].filter = 0;
    EXPECT_EQ(c.Run(*doc, 0, 11, false, 11), (Hit{true, 8}));
    EXPECT_EQ(c.Run(*doc, 0, 11, false, 8), (Hit{true, 4}));
    EXPECT_EQ(c.Run(*doc, 0, 11, false, 4), (Hit{false, 0}));
    // A stopped run: no hit, result 0.
    EXPECT_EQ(c.Run(*doc, 0, 11, false, -1, true), (Hit{false, 0}));
}

TEST(SearchWorker, StopMidScanEndsAtOnce) {
    Samples big(4'000'000, 0);
    auto doc = antest::Code1Doc("stop.dat", big);
    ASSERT_TRUE(doc);
    CSrchThread t(doc.get(), nullptr);
    t.SetSearchPeak(0, 0, static_cast<std::int64_t>(big.size()) - 1, 100000);
    ASSERT_TRUE(t.CreateThread(CREATE_SUSPENDED));
    t.ResumeThread();
    t.Stop();
    EXPECT_TRUE(t.WaitForEnd(2000));
    EXPECT_FALSE(t.IsFound());
    EXPECT_TRUE(t.IsStopped());
    EXPECT_EQ(t.GetResult(), 0);
}

TEST(SearchWorker, SearchSyncAnswersWithoutAView) {
    auto doc = antest::Code1Doc("sync.dat", {1, 4, 2, 8, 3});
    ASSERT_TRUE(doc);
    std::int64_t r = -1;
    ASSERT_TRUE(SearchSync(*doc, CSrchThread::kMax, 0, 0, 4, 0, r));
    EXPECT_EQ(r, 3);
    ASSERT_TRUE(SearchSync(*doc, CSrchThread::kPeak, 0, 0, 4, 0, r));
    EXPECT_EQ(r, 1);
    EXPECT_FALSE(SearchSync(*doc, CSrchThread::kLevel, 0, 0, 4, 0, r));
}

} // namespace
