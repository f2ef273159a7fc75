// Pagination cases worked by hand: 100 points per division, 10001 samples, a magnification
// of 1 (100 samples per division) and gauges of 3400 on the first page.
#include <gtest/gtest.h>

#include "PrintTestSupport.h"

namespace {
std::string Block(const std::string& frame, const std::string& extra) {
    return "VTGRAPH\nBEGIN\n" + extra + "FRAME\t" + frame + "\nGRAPH\tALL\nGRID\t1000,1000,1.0,1.0,10,10\nLOGIC\tALL\nTGAUGE\tINSIDE\nEND\n";
}
const std::string kChain = Block("2000,700,27000,10700", "") + Block("VTGRAPH0,X,10800,20800", "COMBINE\tVTGRAPH0\n");

struct Paged : EngineFixture {
    Paged() {
        header->m_nSampleCount = 10001;
        view.Range(0, 10000, 10000);
    }
    PrintSettings AllData() {
        PrintSettings s;
        s.PrtSection = 1;
        return s;
    }
    RECT Area(int block, int page, int* shown = nullptr) {
        auto r = std::make_unique<PrintGraphBlock>();
        engine.InitVtBlockGauges(*r);
        int s = 0;
        EXPECT_TRUE(engine.LayoutVtBlock(block, page, *r, s));
        if (shown)
            *shown = s;
        return r->area.frame;
    }
};
} // namespace

TEST(Pagination, CombineChainContinuesAcrossPages) {
    Paged p;
    ASSERT_TRUE(p.Start(kChain, p.AllData()));
    EXPECT_EQ(p.engine.CountPages(), 3);  // 100 divisions: 46 on page 1, 50 after
    EXPECT_EQ(p.engine.GetPagination().samplesPerDivision, 100);
    EXPECT_EQ(p.engine.GetPagination().totalDivisions, 100);
    int first, last;
    ASSERT_TRUE(p.engine.CalcBlockPageRange(0, 1, first, last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 20);  // 25000 wide less 3400 of gauges
    ASSERT_TRUE(p.engine.CalcBlockPageRange(1, 1, first, last));
    EXPECT_EQ(first, 21);
    EXPECT_EQ(last, 45);
    ASSERT_TRUE(p.engine.CalcBlockPageRange(0, 2, first, last));
    EXPECT_EQ(first, 46);
    EXPECT_EQ(last, 70);  // no gauges after the first page
    ASSERT_TRUE(p.engine.CalcBlockPageRange(1, 2, first, last));
    EXPECT_EQ(first, 71);
    EXPECT_EQ(last, 95);
    // The areas are right-aligned in their frames; the cut last page ends early.
    RECT a = p.Area(1, 1);
    EXPECT_EQ(a.left, 2000);
    EXPECT_EQ(a.right, 27000);
    a = p.Area(0, 1);
    EXPECT_EQ(a.right, 27000);
    EXPECT_EQ(a.left, 27000 - 21000);
    a = p.Area(0, 3);
    EXPECT_EQ(a.left, 2000);
    EXPECT_EQ(a.right, 2000 + 4000);  // divisions 96..99 of the data
    int shown = 1;
    a = p.Area(1, 3, &shown);  // starts after the last sample: not drawn
    EXPECT_EQ(shown, 0);
}

TEST(Pagination, FiveDivisionAlignmentPadsTheStart) {
    Paged p;
    p.header->m_nTriggerSample = 1234;
    PrintSettings s = p.AllData();
    s.PrtTemplate = 5;
    s.MultiplesOf5Div = 1;
    ASSERT_TRUE(p.Start(kChain, s));
    ASSERT_GT(p.engine.CountPages(), 0);
    const CPrtGraph::Pagination& g = p.engine.GetPagination();
    EXPECT_EQ(g.startPadding, 266);  // the trigger lands on a multiple of five divisions
    EXPECT_EQ(g.printOrigin, 1500);
    EXPECT_EQ(g.lastPaddedSample, 10000 + 266);
    int first, last;
    ASSERT_TRUE(p.engine.CalcBlockPageRange(0, 1, first, last));
    EXPECT_EQ(last + 1, 20);  // 25000 less 5000 of gauges, in steps of five

    // A start before the trigger pads by its remainder.
    Paged q;
    q.header->m_nTriggerSample = 0;
    q.view.Range(1234, 10000, 10000);
    s.PrtSection = 0;
    ASSERT_TRUE(q.Start(kChain, s));
    ASSERT_GT(q.engine.CountPages(), 0);
    EXPECT_EQ(q.engine.GetPagination().startPadding, 234);
    EXPECT_EQ(q.engine.GetPagination().printOrigin, -1000);
}

TEST(Pagination, FitToPageStepsAndThePairedSampleStart) {
    Paged p;
    PrintSettings s = p.AllData();
    s.Fit1Page = 1;
    const std::string one = Block("2000,700,27000,10700", "");
    ASSERT_TRUE(p.Start(one, s));
    EXPECT_EQ(p.engine.CountPages(), 1);
    p.Area(0, 1);
    // 21 divisions for 10000 intervals: 477 per division, the next step of the sequence is 500.
    EXPECT_EQ(p.engine.GetPagination().samplesPerDivision, 500);
    EXPECT_EQ(p.engine.GetPagination().totalDivisions, 20);

    struct Case {
        const char* function;
        std::int64_t samples;
        std::int64_t expected;
    } cases[] = {{"MEM", 101, 5}, {"REC", 101, 40}, {"RMS", 101, 40}, {"MEM", 2, 2}, {"REC", 20001, 1000}};
    for (const Case& c : cases) {
        Paged f;
        f.header->m_HeaderBlock0 = {};
        CHeaderBlockBuilder().Field(4, c.function).CopyTo(f.header->m_HeaderBlock0);
        f.header->m_nSampleCount = c.samples;
        f.view.Range(0, c.samples - 1, c.samples - 1);
        ASSERT_TRUE(f.Start(one, s));
        f.Area(0, 1);
        EXPECT_EQ(f.engine.GetPagination().samplesPerDivision, c.expected) << c.function << " " << c.samples;
    }
}

TEST(Pagination, NarrowFrameBacksOffTheJobsGaugeCount) {
    Paged p;
    p.view.ShowAnalog(4);
    PrintSettings s = p.AllData();
    s.VGaugeFlag |= 0x100;  // gauges side by side, 1400 apart
    s.MaxVGaugeCount = 4;
    ASSERT_TRUE(p.Start(Block("2000,700,7000,10700", ""), s));
    ASSERT_GT(p.engine.CountPages(), 0);
    EXPECT_EQ(p.engine.JobSettings().MaxVGaugeCount, 2);
    EXPECT_EQ(p.engine.GetSettings().MaxVGaugeCount, 4);  // the user's value stays
    int first, last;
    ASSERT_TRUE(p.engine.CalcBlockPageRange(0, 1, first, last));
    EXPECT_EQ(last, 1);
    // Too narrow even without gauges: the block fails.
    Paged q;
    ASSERT_TRUE(q.Start(Block("2000,700,2500,10700", ""), s));
    EXPECT_EQ(q.engine.CountPages(), -1);
}

TEST(Pagination, WithoutATimeAxisViewTheWholeDataPrints) {
    Paged p;
    p.view.state.kind = PrintViewState::Xy;
    PrintSettings s;
    s.UseTemplateFile = 1;  // an X-Y view printing a template file with VTGRAPH blocks
    ASSERT_TRUE(p.Start(kChain, s));
    EXPECT_EQ(p.engine.GetPrintSampleCount(), 10001);
    EXPECT_EQ(p.engine.CountPages(), 3);
}

TEST(Pagination, LogicListsAndMarks) {
    Paged p;
    p.view.ShowLogic(16);
    auto logic = [&](const std::string& value) {
        p.Start("VTGRAPH\nBEGIN\nFRAME\t2000,700,27000,10700\nGRAPH\tALL\nGRID\t1000,1000,1.0,1.0,10,10\nLOGIC\t" +
                    value + "\nEND\n",
                p.AllData());
        auto r = std::make_unique<PrintGraphBlock>();
        p.engine.InitVtBlockGauges(*r);
        int shown = 0;
        if (!p.engine.LayoutVtBlock(0, 1, *r, shown))
            return std::vector<int>{-1};
        std::vector<int> bits;
        for (int i = 0; i < r->logicCount; ++i)
            bits.push_back(r->logic[i].bit);
        return bits;
    };
    EXPECT_EQ(logic("3 HIGH"), (std::vector<int>{10, 11}));
    EXPECT_EQ(logic("3 LOW"), (std::vector<int>{8, 9}));
    EXPECT_EQ(logic("3,4 HIGH"), (std::vector<int>{-1}));
    EXPECT_EQ(logic("1,2,3,4,5,6,7,8,9"), (std::vector<int>{-1}));
    EXPECT_EQ(logic("2").size(), 4u);
    EXPECT_EQ(logic("ALL").size(), 16u);
}
