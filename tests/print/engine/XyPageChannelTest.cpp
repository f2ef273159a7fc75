// X-Y layouts, template-to-page mapping, the print range and the print channel properties.
#include <gtest/gtest.h>

#include "print/engine/PrintChannelFormat.h"
#include "PrintTestSupport.h"

namespace {
struct XyFixture : EngineFixture {
    XyFixture() {
        view.state.kind = PrintViewState::Xy;
        view.state.xyStart = 100;
        view.state.xyEnd = 199;
        for (int g = 0; g < 3; ++g) {
            PrintXyGraph& x = view.state.xyGraphs[g];
            x.on = true;
            x.xChannel = g;      // three distinct X channels
            x.yChannel = 10 + g;
            x.order = 10 - g;
            x.layout2Landscape = g % 2;
            x.layout2Portrait = g % 2;
        }
    }
    std::unique_ptr<PrintXyGraphBlock> Layout(int block) {
        auto r = std::make_unique<PrintXyGraphBlock>();
        engine.InitXyBlockGauges(*r);
        int shown = 0;
        EXPECT_TRUE(engine.LayoutXyBlock(block, 1, *r, shown));
        return r;
    }
};
std::string Xy(const std::string& frame, const std::string& graph, const std::string& xgauge) {
    return "XYGRAPH\nBEGIN\nFRAME\t" + frame + "\nGRAPH\t" + graph + "\nGRID\t1000,1000,1.0,1.0,10,10\nXGAUGE\t" + xgauge +
           "\nYGAUGE\t6\nEND\n";
}
} // namespace

TEST(XyLayout, XGaugeBandsRowsAndGraphSelection) {
    XyFixture f;
    ASSERT_TRUE(f.Start(Xy("0,0,30000,19000", "ALL", "6,INSIDE")));
    auto inside = f.Layout(0);
    // No band: 10 rows of 1000, centred in 19000.
    EXPECT_EQ(inside->area.frame.top, 4500);
    EXPECT_EQ(inside->area.frame.bottom, 14500);
    EXPECT_EQ(inside->area.valueTop, 5.0);
    EXPECT_EQ(inside->graphCount, 3);
    EXPECT_EQ(inside->graphs[0].graph, 0);  // highest order first
    EXPECT_EQ(inside->sampleCount, 100);
    EXPECT_EQ(inside->xgauges.count, 3);
    EXPECT_LT(inside->xgauges.gauges[0].position, 0);  // moved inside by the band

    ASSERT_TRUE(f.Start(Xy("0,0,30000,25000", "ALL", "6,8600")));
    const int band = f.engine.GetXGaugeHeight(0);
    EXPECT_GT(band, 0);
    auto below = f.Layout(0);
    const int rows = (25000 - band) / 10000 * 10;
    EXPECT_EQ(below->area.frame.bottom - below->area.frame.top, rows * 1000);
    EXPECT_LE(below->area.frame.bottom + band, 25000);

    // Side by side, the blocks share the larger band: block 1 has one X channel, block 0 two.
    f.view.state.xyGraphs[2].on = false;
    PrintSettings s;
    s.PrtTemplateXY = 10;
    ASSERT_TRUE(f.Start(Xy("1500,5000,20500,24000", "1", "6,8600") + Xy("XYGRAPH0,Y,21500,40500", "2", "6,8600"), s));
    EXPECT_NE(f.engine.GetXGaugeHeight(0), -1);
    auto a = f.Layout(0);
    auto b = f.Layout(1);
    EXPECT_EQ(a->graphCount, 1);
    EXPECT_EQ(b->graphCount, 1);
    EXPECT_EQ(a->area.frame.top, b->area.frame.top);
    EXPECT_EQ(a->area.frame.bottom, b->area.frame.bottom);

    // Layout 9 numbers every graph 1: GRAPH 2 selects nothing.
    s.PrtTemplateXY = 9;
    ASSERT_TRUE(f.Start(Xy("0,0,30000,19000", "2", "6,INSIDE"), s));
    EXPECT_EQ(f.Layout(0)->graphCount, 0);
}

TEST(PageMapping, MarginsAspectAndPrintRange) {
    EngineFixture f;
    ASSERT_TRUE(f.Start("VTGRAPH\nBEGIN\nFRAME\t0,0,1000,1000\nEND\n"));
    f.engine.SetPage(21000, 29700, false);
    EXPECT_EQ(f.engine.TemplateToPage(0, 0), CPoint(2000, 2000));
    EXPECT_EQ(f.engine.TemplateToPage(1000, 1000), CPoint(19000, 27700));  // 17000 x 25700
    EXPECT_EQ(f.engine.TemplateWidthToPage(500), 8500);
    f.engine.SetKeepAspect(true);
    const RECT r = f.engine.TemplateRectToPage(0, 0, 1000, 1000);
    EXPECT_EQ(r.right - r.left, 17000);
    EXPECT_EQ(r.bottom - r.top, 17000);
    EXPECT_EQ(r.top, 2000 + (25700 - 17000) / 2);
    f.engine.SetKeepAspect(false);

    // Frame coordinates beyond 100 m (0.01 mm units) make no layout: the template is invalid,
    // whichever form the frame takes; up to there the corners map onto the printable area.
    struct FrameCase {
        const char* frames;
        bool valid;
    } frames[] = {{"FRAME\t-2147483648,0,2147483647,1000", false},
                  {"FRAME\t-10000001,0,1000,1000", false},
                  {"FRAME\t0,0,1000,1000\nEND\nVTGRAPH\nBEGIN\nFRAME\tVTGRAPH0,X,0,10000001", false},
                  {"FRAME\t-10000000,0,10000000,1000", true}};
    for (const FrameCase& c : frames) {
        EXPECT_EQ(f.Start(std::string("VTGRAPH\nBEGIN\n") + c.frames + "\nEND\n"), c.valid) << c.frames;
        if (!c.valid)
            continue;
        f.engine.SetPage(21000, 29700, false);
        EXPECT_EQ(f.engine.TemplateToPage(-10000000, 0), CPoint(2000, 2000));
        EXPECT_EQ(f.engine.TemplateToPage(10000000, 1000), CPoint(19000, 27700));
        EXPECT_EQ(f.engine.TemplateToPage(0, 500), CPoint(2000 + 17000 / 2, 2000 + 25700 / 2));
    }
    // A point far outside the frame ends at the edge of the page units' range.
    ASSERT_TRUE(f.Start("VTGRAPH\nBEGIN\nFRAME\t0,0,1,1\nEND\n"));
    f.engine.SetPage(21000, 29700, false);
    EXPECT_EQ(f.engine.TemplateToPage(2147483647, -2147483647 - 1), CPoint(2147483647, -2147483647 - 1));

    struct Case {
        int range;
        bool aShown, bShown;
        std::int64_t a, b;
        std::int64_t count, start;
    } cases[] = {
        {1, false, false, 100, 300, 1000, 500},       // both hidden: the whole data
        {1, true, true, 300, 100, 201, 400},          // A after B: |A - B| + 1 from the smaller
        {1, false, true, 100, 300, 301, 500},         // only B shown: head to B
        {1, true, false, 100, 300, 900, 400},         // only A: A to the tail
        {2, false, true, 100, 300, 1000, 500},        // head to a hidden A: everything
        {5, true, true, 100, 300, 700, 200},
    };
    for (const Case& c : cases) {
        EngineFixture e;
        e.header->m_nTriggerSample = 500;
        e.view.Range(0, 999, 999);
        e.view.state.cursorA = c.a, e.view.state.cursorB = c.b;
        e.view.state.cursorAShown = c.aShown, e.view.state.cursorBShown = c.bShown;
        PrintSettings s;
        s.PrtSection = 2;
        s.PrtRange = c.range;
        e.engine.SetSettings(s);
        e.engine.BeginJob();
        EXPECT_EQ(e.engine.GetPrintSampleCount(), c.count) << c.range;
        EXPECT_EQ(e.engine.GetPrintStartOffset(), c.start) << c.range;
        EXPECT_EQ(e.engine.GetSettings().PrtRange, c.range);  // the stored value is not touched
    }
}

TEST(ChannelProperties, NumberAndMagnificationTexts) {
    struct Si {
        double v;
        const char* text;
    } si[] = {{0.0005, "500u"}, {999.9999999999, "1k"}, {12.5, "12.5"}, {-0.002, "-2m"}, {0, "0"}, {1e-19, "0.1a"}};
    for (const Si& c : si)
        EXPECT_EQ(FormatPrintSiValue(c.v), CString(c.text)) << c.v;
    EXPECT_EQ(FormatPrintExpValue(0.000125), CString("+1.2500E-04"));
    EXPECT_EQ(FormatPrintExpValue(1234.5), CString("+1.2345E+03"));

    EngineFixture f;
    f.view.active = false;
    f.Start("");
    EXPECT_EQ(f.engine.GetPrintItemRatio(0), 1.0);
    EXPECT_EQ(f.engine.GetPrintItemScale(0), 80.0);
    EXPECT_EQ(f.engine.FormatPosition(0), CString("50%"));
    EXPECT_EQ(f.engine.FormatMagnification(0, 1), CString("x1"));
    EXPECT_EQ(f.engine.GetXyTraceColor(16), 0u);
    EXPECT_EQ(f.engine.GetXyTraceWidth(16), 0);
    EXPECT_EQ(f.engine.GetXyLineType(16), 1);
    EXPECT_EQ(f.engine.GetLogicLabelNumber(13), 13 / 4 % 8 + 1);

    f.view.active = true;
    f.view.state.analog[0].zoomRatio = 0.25;
    f.view.state.analog[1].zoomRatio = 0.3;
    EXPECT_EQ(f.engine.FormatMagnification(0, 1), CString("x1/4"));
    EXPECT_EQ(f.engine.FormatMagnification(1, 1), CString("x1/3.333333333"));
    f.view.state.analog[0].colour = RGB(255, 255, 255);
    EXPECT_EQ(f.engine.GetAnalogTraceColour(0), 0xE0E0E0u);  // a white view colour prints grey
    PrintSettings s;
    s.FixedWidthColor = 1;
    s.Wave[0] = RGB(255, 255, 255);
    s.PulseWave[1] = RGB(1, 2, 3);
    s.PulsePenWidth[1] = 2;
    s.Wave[5] = RGB(4, 5, 6);
    f.Start("", s);
    EXPECT_EQ(f.engine.GetAnalogTraceColour(0), 0xFFFFFFu);  // a print-only white stays white
    EXPECT_EQ(f.engine.GetPulseTraceColour(1), RGB(1, 2, 3));  // pulse 2 takes its own entry
    EXPECT_EQ(f.engine.GetPulseTraceWidth(1), 30);
    EXPECT_EQ(f.engine.GetPulseTraceColour(5), RGB(4, 5, 6));
}

TEST(ChannelProperties, SplitsCommentsAtCharacterBoundaries) {
    CString a, b;
    CPrtGraph::SplitZeroPosText("12345678901234567890", 19, a, b);
    EXPECT_EQ(a, CString("12345678901234567890"));
    EXPECT_TRUE(b.IsEmpty());
    CPrtGraph::SplitZeroPosText("123456789012345678901", 19, a, b);
    EXPECT_EQ(a, CString("1234567890123456789"));
    EXPECT_EQ(b, CString("01"));
    // A double-byte character straddling the limit moves wholly to the first line.
    const std::string sjis = std::string(18, 'a') + "\x82\xa0" + "tail";
    CPrtGraph::SplitZeroPosText(CString(sjis), 19, a, b);
    EXPECT_EQ(a.GetLength(), 20);
    EXPECT_EQ(b, CString("tail"));
    EngineFixture f;
    f.Start("");
    EXPECT_EQ(f.engine.ZeroPosSplitLimit(), 19);
    PrintSettings s;
    s.ZeroPosLine = 1;
    f.Start("", s);
    EXPECT_EQ(f.engine.ZeroPosSplitLimit(), 80);
}

TEST(ChannelProperties, CommentColumnIsTheWidestLine) {
    EngineFixture f;
    PrintSettings s;
    s.ZeroPosComment = 1;
    ASSERT_TRUE(f.Start("VTGRAPH\nBEGIN\nFRAME\t2000,700,27000,10700\nGRAPH\tALL\nGRID\t1000,1000,1,1,10,10\nLOGIC\tALL\nEND\n", s));
    f.header->SetChannelComment(0, 0, "short");
    f.header->SetChannelComment(0, 1, "a comment that runs past the limit");
    f.engine.SetTextMeasure([](void*, const CString& t) { return t.GetLength() * 100; }, nullptr);
    // The long comment splits after 19 bytes; its 19-byte first line is the widest.
    EXPECT_EQ(f.engine.MeasureChannelInfo(0), 1900);
    EXPECT_EQ(f.engine.GetVGaugeAreaWidth(0, true), 1900);  // comments instead of gauges
}

TEST(ChannelProperties, WideModelScalingModeAndLogicLabels) {
    EngineFixture f;
    f.header->m_bDivision24 = 1;
    f.header->m_nModelFamily = 3;  // the extended axis: ratios and positions print 1.2 times larger
    f.view.state.analog[0].displayOffset = 0.5;
    f.Start("");
    EXPECT_EQ(f.engine.FormatMagnification(0, 1), CString("x1.2"));
    EXPECT_EQ(f.engine.FormatPosition(0), CString("80%"));
    f.header->m_bDivision24 = 0;
    f.header->SetScalingMode(0, 1, 2);
    EXPECT_NE(f.engine.FormatLowerValue(1, -5, 5).Find('E'), -1);  // scaling mode 2: exponent form
    EXPECT_EQ(f.engine.FormatLowerValue(0, -5, 5).Find('E'), -1);

    // Logic label numbers by layout: slots for layout 0, graph splits for 3 and 4.
    f.view.ShowLogic(8);
    f.view.state.logic[5].logicSlot[0] = 2;
    f.view.state.logic[5].graph[2] = 6;
    f.view.state.logic[5].graph[3] = 11;
    f.view.state.logic[5].logicSlot[1] = 1;
    f.view.state.logic[5].graph[0] = 1;
    struct Case {
        int layout, expected;
    } cases[] = {{0, 3}, {1, 6}, {3, 7}, {4, 12}, {6, 3}, {9, 2}};
    for (const Case& c : cases) {
        PrintSettings s;
        s.PrtTemplate = c.layout;
        f.Start("", s);
        EXPECT_EQ(f.engine.GetLogicLabelNumber(5), c.expected) << c.layout;
    }
}

TEST(ChannelProperties, TimeGaugeFollowsTheViewsTimeSettings) {
    EngineFixture f;
    f.view.state.timeType = 2;
    f.view.state.timeNotation = 3;
    ASSERT_TRUE(f.Start("VTGRAPH\nBEGIN\nFRAME\t2000,700,27000,10700\nGRAPH\tALL\nGRID\t1000,1000,1,1,10,10\n"
                        "LOGIC\tALL\nTGAUGE\tOUTSIDE\nEND\n"));
    auto r = std::make_unique<PrintGraphBlock>();
    f.engine.InitVtBlockGauges(*r);
    int shown = 0;
    ASSERT_TRUE(f.engine.LayoutVtBlock(0, 1, *r, shown));
    EXPECT_EQ(r->tgauge.shown, 1);
    EXPECT_EQ(r->tgauge.flags & 0x100000, 0);  // OUTSIDE
    EXPECT_EQ(r->tgauge.flags & 0x300, 0x200);
    EXPECT_EQ(r->tgauge.flags & 0x1F000000, 0x8000000);  // divisions
    EXPECT_DOUBLE_EQ(r->tgauge.labelStep, 5 * r->grid.timeStep);
    f.view.state.timeType = 0;
    ASSERT_TRUE(f.engine.LayoutVtBlock(0, 1, *r, shown));
    EXPECT_EQ(r->tgauge.shown, 0);  // the view hides its time axis
}
