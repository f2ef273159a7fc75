// The renderer steps of a printed time-axis graph: the placement of channel markers;
// markers, zero-position comments and cursor value boxes on a page read back from PDF; the
// value boxes' texts; the time marks, value boxes and tip gauges by their settings on a
// recording printer.
#include <QGuiApplication>
#include <QPageLayout>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include "../PrintedPageCheck.h"
#include "PrintTestSupport.h"
#include "TestCaseDir.h"
#include "platform/gdi/CPrinterDC.h"
#include "platform/gdi/CRecordingDC.h"
#include "platform/gdi/GdiTestUtil.h"
#include "platform/ui/CPrintInfo.h"
#include "print/engine/PrintSampleSource.h"
#include "print/plot/GaugePlotter.h"

namespace {

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string PdfText(const std::string& pdf) {
    std::string out;
    if (FILE* p = popen(("pdftotext -layout '" + pdf + "' - 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

struct ValueView : FakePrintView {
    CString FormatCursorTime(std::int64_t position, int) const override {
        CString s;
        s.Format("t=%lld", static_cast<long long>(position));
        return s;
    }
    // Analog channel c reads 100 c + 7 everywhere.
    bool ReadCursorValue(int kind, int channel, std::int64_t, int, double& value) const override {
        value = kind == 0 ? 100.0 * channel + 7 : 0;
        return true;
    }
};

// Readings of one channel anywhere in the data 0..9999: the first and second word of a
// pair and their mean; a frequency channel, and the logic levels as "H" and "L".
struct ReadingView : FakePrintView {
    double first = 0, second = 0, mean = 0;
    bool frequency = false;
    bool ReadCursorValue(int kind, int, std::int64_t position, int which, double& value) const override {
        if (position < 0 || position > 9999)
            return false;
        value = which == 0 ? first : which == 1 ? second : mean;
        if (kind == 1)
            value = value != 0;
        return true;
    }
    bool IsFrequencyChannel(int) const override { return frequency; }
    CString FormatLogicLevel(int level) const override { return level ? "H" : "L"; }
};

} // namespace

// Markers sit above or below their point, never on the 4 mm band around it while a gap
// exists; a marker wider than the frame is cut at both edges and aligned left; a point
// too near both edges gets none.
TEST(PageRenderer, ChannelMarkerPlacement) {
    CPrtGraph e;
    const RECT area{0, 0, 20000, 10000};
    std::vector<RECT> placed;
    int align = 0;
    const RECT a = e.PlaceChMarker(placed, area, 0, 5000, 3000, 1500, 300, align);
    EXPECT_EQ(align, 2);
    EXPECT_EQ(a.bottom, 3000 - 1000);  // upper half: above the point
    // Markers at the same x pile up without covering each other or their points.
    for (int k = 1; k < 5; ++k) {
        const RECT r = e.PlaceChMarker(placed, area, k, 5000, 3000, 1500, 300, align);
        ASSERT_FALSE(Empty(r)) << k;
        for (int j = 0; j < k; ++j)
            EXPECT_FALSE(Overlap(r, placed[static_cast<size_t>(j)])) << k << " " << j;
        EXPECT_FALSE(Overlap(r, RECT{r.left, 2800, r.right, 3200})) << k;
    }
    std::vector<RECT> none;
    const RECT wide = e.PlaceChMarker(none, area, 0, 10000, 8000, 30000, 300, align);
    EXPECT_EQ(wide.left, 0);
    EXPECT_EQ(wide.right, 20000);
    EXPECT_EQ(align, 1);
    EXPECT_GT(wide.bottom, 8000 - 0);  // lower half without room below: taken from the area's bottom
    const RECT flat{0, 0, 20000, 600};
    EXPECT_TRUE(Empty(e.PlaceChMarker(none, flat, 0, 100, 300, 500, 300, align)));
}

// The gap search walks down or up the sorted obstacles; fewer than three give nothing.
TEST(PageRenderer, MarkerGaps) {
    const RECT column{0, 0, 100, 1000};
    std::vector<RECT> obstacles;
    const std::vector<RECT> placed = {RECT{0, 100, 100, 300}, RECT{0, 600, 100, 700}};
    const int m = CollectMarkerObstacles(obstacles, placed, column, 2, 450);
    ASSERT_EQ(m, 5);
    EXPECT_TRUE(std::is_sorted(obstacles.begin(), obstacles.end(), CompareRectTop));
    const RECT candidate{0, 520, 100, 600};  // 80 high, in the band and on the earlier marker
    const RECT down = FindMarkerGap(obstacles, m, candidate, true);
    EXPECT_EQ(down.top, 700);
    const RECT up = FindMarkerGap(obstacles, m, candidate, false);
    EXPECT_EQ(up.bottom, 100);  // the band 250..650 leaves 0..100 only above
    EXPECT_TRUE(Empty(FindMarkerGap(obstacles, m, RECT{0, 520, 100, 720}, false)));  // 200 fits no gap above
    EXPECT_TRUE(Empty(FindMarkerGap(obstacles, 2, candidate, true)));
}

// A page with channel markers showing comments, zero-position comments and a value box at
// each cursor; two cursors at one position give one box.
TEST(PageRenderer, MarkersCommentsAndValueBoxesOnPaper) {
    EnsureGuiApp();
    EngineFixture f;
    ValueView view;
    view.Range(0, 9999, 9999);
    view.ShowAnalog(2);
    view.state.rowStrides = {4, 4, 4, 4};
    view.state.analog[1].dataOffset = 1;
    view.state.cursorA = 3000, view.state.cursorAShown = true;
    view.state.cursorB = 3000, view.state.cursorBShown = true;
    f.engine.SetViewSource(&view);
    f.header->m_AnalogCh[0].m_strComment = "Boiler";
    f.header->m_AnalogCh[1].m_strComment = "Pump";
    std::vector<std::uint8_t> data(10000 * 4, 0);
    f.engine.SetDataSize(static_cast<std::int64_t>(data.size()));
    PrintSettings s;
    s.PrtSection = 1;
    s.Portrait = 0;
    s.Fit1Page = 1;
    s.AnalogChMarker = 2;
    s.ZeroPosComment = 1;
    s.MarkerValue = 1;
    f.engine.SetSettings(s);
    const std::string pdf = std::string(TestOutputDir()) + "/print-renderer.pdf";
    auto dc = CPrinterDC::ForPdf(pdf.c_str());
    dc->GetPrinter()->setPageOrientation(QPageLayout::Landscape);
    dc->ResetDC();
    ASSERT_GT(dc->StartDoc("renderer"), 0);
    CPrintInfo info;
    info.m_pd.orientation = 2;
    ASSERT_TRUE(f.engine.BeginPrint(dc.get(), &info, f.header.get(), 1));
    ASSERT_GT(dc->StartPage(), 0);
    ASSERT_TRUE(f.engine.PrintGraph(dc.get(), &info, data.data(), nullptr)) << f.engine.GetErrorText().GetString();
    dc->EndPage();
    dc->EndDoc();
    const std::string text = PdfText(pdf);
    auto count = [&](const std::string& w) {
        int n = 0;
        for (size_t at = text.find(w); at != std::string::npos; at = text.find(w, at + 1))
            ++n;
        return n;
    };
    // Its marker, its zero-position comment and its information line.
    EXPECT_EQ(count("Boiler"), 3) << text;
    EXPECT_EQ(count("Pump"), 3);
    EXPECT_EQ(count("t=3000"), 1);  // one box for both cursors
    EXPECT_EQ(count("7.000000e+00"), 1);  // the cursor dialog's exponential form
    EXPECT_EQ(count("1.070000e+02"), 1);
}

// The value texts of the boxes follow the cursor dialog: its value format, one value of a
// file without pairs, of envelope pairs the maximum and the minimum or with "Average" their
// mean, "Under" for a frequency input reading 0 or less (not for pulse channels), the
// program's logic levels, nothing outside the data.
TEST(PageRenderer, CursorValueTexts) {
    const double nan = std::nan("");
    struct Case {
        int function, format, average, kind;
        bool frequency;
        double first, second, mean;
        std::int64_t position;
        const char* text;
    } cases[] = {
        {0, 0, 0, 0, false, 1234.5, 0, 1234.5, 500, "1.234500e+03"},
        {0, 1, 0, 0, false, 1234.5, 0, 1234.5, 500, "1234.50000000"},
        {0, 2, 0, 0, false, 1234.5, 0, 1234.5, 500, "1.2345k"},
        {0, 2, 1, 2, false, 0.25, 0, 0.25, 500, "250m"},              // no pairs: "Average" changes nothing
        {1, 2, 0, 0, false, 2, -1, 0.5, 500, "2  -  -1"},              // REC: maximum and minimum
        {2, 2, 0, 2, false, 2, -1, 0.5, 500, "2  -  -1"},              // RMS, a pulse channel
        {1, 2, 1, 0, false, 2, -1, 0.5, 500, "500m"},                  // "Average": the mean
        {0, 2, 0, 0, true, 0, 0, 0, 500, "Under"},
        {0, 0, 0, 0, true, -3, 0, -3, 500, "Under"},
        {0, 1, 0, 0, true, nan, 0, nan, 500, "Under"},
        {0, 2, 0, 0, true, 50, 0, 50, 500, "50"},
        {1, 2, 0, 0, true, 60, 0, 30, 500, "60  -  Under"},
        {0, 2, 0, 2, true, -3, 0, -3, 500, "-3"},                      // pulse channels have no "Under"
        {0, 2, 0, 1, false, 1, 0, 1, 500, "H"},
        {1, 2, 0, 1, false, 1, 0, 1, 500, "H  -  L"},
        {1, 2, 1, 1, false, 0, 1, 0, 500, "L"},
        {0, 2, 0, 0, false, 5, 0, 5, 10000, ""},                       // past the data
        {1, 2, 0, 0, false, 5, 0, 5, -1, ""},
    };
    for (const Case& c : cases) {
        EngineFixture f;
        ReadingView view;
        view.first = c.first, view.second = c.second, view.mean = c.mean, view.frequency = c.frequency;
        f.engine.SetViewSource(&view);
        f.header->m_nFunction = static_cast<DWORD>(c.function);
        f.engine.SetCsrValueFormat(c.format);
        f.engine.SetCsrMaxMinFlag(c.average);
        EXPECT_EQ(f.engine.FormatCsrValueText(c.kind, 0, c.position), CString(c.text))
            << c.function << " " << c.format << " " << c.average << " " << c.kind << " " << c.first;
    }
    CPrtGraph bare;  // no view source
    EXPECT_TRUE(bare.FormatCsrValueText(0, 0, 0).IsEmpty());
}

namespace {
// The texts drawn on a recording printer, outermost calls only.
std::vector<std::string> DrawnTexts(const CRecordingDC& dc) {
    std::vector<std::string> texts;
    for (const CDcCall& c : dc.Calls())
        if (c.depth == 0 && (c.op == DcOp::ExtTextOut || c.op == DcOp::TextOut || c.op == DcOp::DrawText) &&
            !c.text.empty())
            texts.push_back(c.text);
    return texts;
}
// One page of a hand-written layout printed on a recording printer (A4 landscape, 300 dpi):
// two analog traces, cursor A shown at 500, an event mark at 2000, the trigger at 0.
struct RecordedPage {
    EngineFixture f;
    ValueView view;
    std::vector<std::uint8_t> data = std::vector<std::uint8_t>(10000 * 4, 0);
    CRecordingDC dc;
    RecordedPage() {
        EnsureGuiApp();
        view.Range(0, 9999, 9999);
        view.ShowAnalog(2);
        view.state.rowStrides = {4, 4, 4, 4};
        view.state.analog[1].dataOffset = 1;
        view.state.cursorA = 500, view.state.cursorAShown = true;
        f.engine.SetViewSource(&view);
        f.engine.SetDataSize(static_cast<std::int64_t>(data.size()));
        auto mark = std::make_unique<EventMark>();
        mark->m_nPosition = 2000;
        f.header->m_EventMarks.push_back(std::move(mark));
        dc.SetPrinter(300, 3508, 2480);
    }
    // Page 1 of a layout of one VTGRAPH block with the items and the settings; false when
    // it fails.
    bool Print(const std::vector<std::string>& items, PrintSettings s) {
        return Print(items, s, dc);
    }
    bool Print(const std::vector<std::string>& items, PrintSettings s, CRecordingDC& target) {
        std::string text = "VTGRAPH\nBEGIN\n";
        for (const std::string& item : items)
            text += item + "\n";
        return PrintLayout(text + "END\n", s, target);
    }
    // Page 1 of the layout's text, on one landscape page, printed on `target` (its calls of
    // the print's start left out); false when it fails.
    bool PrintLayout(const std::string& layout, PrintSettings s, CRecordingDC& target) {
        const std::string path = TestCaseDir("renderer") + "/template.txt";
        std::ofstream(path) << layout;
        s.UseTemplateFile = 1;
        s.TemplateFilePath = path.c_str();
        s.PrtSection = 1, s.Portrait = 0, s.Fit1Page = 1;
        f.engine.SetSettings(s);
        CPrintInfo info;
        info.m_pd.orientation = 2;
        if (!f.engine.BeginPrint(&target, &info, f.header.get(), 1))
            return false;
        target.ClearCalls();
        info.m_nCurPage = 1;
        const bool ok = f.engine.PrintGraph(&target, &info, data.data(), nullptr);
        f.engine.OnAfterPrint();
        return ok;
    }
};

std::vector<std::string> Layout(const char* extra) {
    std::vector<std::string> items = {"FRAME 2000,2000,22000,12000", "GRAPH ALL", "GRID 2000,1000,1.0,1.0,10,10",
                                      "TGAUGE INSIDE", "LOGIC ALL"};
    if (*extra)
        items.push_back(extra);
    return items;
}

int CountWith(const std::vector<std::string>& texts, const std::string& part) {
    return static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                          [&](const std::string& t) { return t.find(part) != std::string::npos; }));
}

} // namespace

// The renderer's switches, one page each. "MARK": the flags A, E and T hang 0.3 mm inside
// the frame, or with "OUTSIDE" (and no "INSIDE") stand on its top edge 3 mm higher; an
// empty value or no item draws none. "MarkerValue": the box of cursor A, of the event
// mark, both or none; no frequency at sample 0. With zero-position comments the value
// gauges (the texts with their unit "V") are drawn only with "AddTipGauge".
TEST(PageRenderer, MarksValueBoxesAndTipGaugesFollowTheirSettings) {
    PrintSettings quiet;  // nothing else on the page that writes letters, units or boxes
    quiet.ChInfo = 0, quiet.AnalogChMarker = 0, quiet.LogicChMarker = 0, quiet.MarkerValue = 0, quiet.PrtHeader = 0;
    auto letterY = [](const CRecordingDC& dc, const char* letter) {
        for (const CDcCall& c : dc.Calls())
            if (c.op == DcOp::ExtTextOut && c.text == letter && c.args.size() > 1)
                return c.args[1];
        return -1L;
    };
    struct MarkCase {
        const char* item;
        int flags;
        int raised;  // 0.01 mm above the inside place
    } marks[] = {{"MARK INSIDE", 3, 0},         {"MARK OUTSIDE", 3, 300}, {"MARK ABOVE", 3, 0},
                 {"MARK OUTSIDE,INSIDE", 3, 0}, {"MARK", 0, 0},           {"", 0, 0}};
    long insideY = -1;
    for (const MarkCase& c : marks) {
        RecordedPage page;
        ASSERT_TRUE(page.Print(Layout(c.item), quiet)) << c.item << " error " << page.f.engine.GetError();
        EXPECT_EQ(page.dc.CountOf(DcOp::StrokeAndFillPath), c.flags) << c.item;
        const std::vector<std::string> texts = DrawnTexts(page.dc);
        for (const char* letter : {"A", "E", "T"})
            EXPECT_EQ(std::count(texts.begin(), texts.end(), letter), c.flags ? 1 : 0) << c.item << " " << letter;
        if (!c.flags)
            continue;
        const long y = letterY(page.dc, "A");
        if (insideY < 0)
            insideY = y;
        EXPECT_NEAR(insideY - y, c.raised * 300.0 / 2540, 1.0) << c.item;  // 300 dpi
    }

    struct BoxCase {
        int markerValue;
        bool eventMark;
        bool cursorBox, markBox;
    } boxes[] = {{0, true, false, false}, {1, true, true, false}, {2, true, false, true},
                 {3, true, true, true},   {2, false, false, false}};
    for (const BoxCase& c : boxes) {
        RecordedPage page;
        if (!c.eventMark)
            page.f.header->m_EventMarks.clear();
        PrintSettings s = quiet;
        s.MarkerValue = c.markerValue;
        ASSERT_TRUE(page.Print(Layout("MARK INSIDE"), s));
        const std::vector<std::string> texts = DrawnTexts(page.dc);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "t=500"), c.cursorBox ? 1 : 0) << c.markerValue;
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "t=2000"), c.markBox ? 1 : 0) << c.markerValue;
    }

    {
        // Cursor A on the file's first sample: its frequency, 1 / (0 x dt), reads "---".
        RecordedPage page;
        page.view.state.cursorA = 0;
        PrintSettings s = quiet;
        s.MarkerValue = 1;
        ASSERT_TRUE(page.Print(Layout("MARK INSIDE"), s));
        const std::vector<std::string> texts = DrawnTexts(page.dc);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "t=0"), 1);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "[---]"), 1);
    }

    struct GaugeCase {
        int zeroPosComment, addTipGauge;
        bool gauges;
    } gauges[] = {{0, 0, true}, {0, 1, true}, {1, 0, false}, {1, 1, true}};
    for (const GaugeCase& c : gauges) {
        RecordedPage page;
        PrintSettings s = quiet;
        s.ZeroPosComment = c.zeroPosComment, s.AddTipGauge = c.addTipGauge;
        ASSERT_TRUE(page.Print(Layout(""), s));
        EXPECT_EQ(CountWith(DrawnTexts(page.dc), " [V") > 0, c.gauges) << c.zeroPosComment << " " << c.addTipGauge;
    }
}

// At most one marker per 5 mm of frame: none on a frame under 5 mm, two of three traces on
// a 12 mm frame; with room for three they go to the traces in channel order.
TEST(PageRenderer, MarkerCountFollowsTheFrameWidth) {
    EnsureGuiApp();
    for (int width : {400, 1200, 20000}) {
        EngineFixture f;
        f.view.state.analog.clear();
        f.view.ShowAnalog(3);
        f.view.state.rowStrides = {6, 6, 6, 6};
        for (int ch = 0; ch < 3; ++ch)
            f.view.state.analog[static_cast<size_t>(ch)].dataOffset = ch;
        PrintSettings s;
        s.AnalogChMarker = 1;
        ASSERT_TRUE(f.Start(TemplateBlock("VTGRAPH", {"FRAME 0,0,20000,10000", "GRID 1000,1000,1,1,10,10",
                                                      "GRAPH ALL", "LOGIC ALL"}),
                            s));
        ASSERT_GT(f.engine.CountPages(), 0);
        CRecordingDC dc;
        dc.SetPrinter(300, 3508, 2480);
        f.engine.SetupPage(&dc, &dc, nullptr);
        auto r = std::make_unique<PrintGraphBlock>();
        f.engine.InitVtBlockGauges(*r);
        int shown = 0;
        ASSERT_TRUE(f.engine.LayoutVtBlock(0, 1, *r, shown));
        r->area.frame.right = r->area.frame.left + width;
        r->logicArea = r->area;
        std::vector<std::uint8_t> data(10000 * 6, 0);
        f.engine.SetDataSize(static_cast<std::int64_t>(data.size()));
        GetPrintSampleSource().dataBase = data.data();
        GetPrintSampleSource().dataSize = static_cast<std::int64_t>(data.size());
        GetPrintSampleSource().lastIndex = 9999;
        for (int& stride : GetPrintSampleSource().rowStride)
            stride = 6;  // as the page driver leaves the sample context after the traces
        dc.ClearCalls();
        ASSERT_TRUE(f.engine.DrawChMarkers(*r));
        const std::vector<std::string> texts = DrawnTexts(dc);
        const size_t expected = width < 500 ? 0 : width < 1500 ? 2 : 3;
        EXPECT_EQ(texts.size(), expected) << width;
        for (size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i], std::string(f.engine.GetChannelName(static_cast<int>(i)).GetString())) << width;
        f.engine.GetPlotter().RestoreDC();
        ResetPrintSampleSource();
    }
}

// Flags standing on a frame's top edge need the room above it: under the time-gauge labels
// of the block above (a gap narrower than the labels and a flag) they hang inside the frame,
// where the gap holds both they stand outside. The labels are a row of times outside the
// frame, or a full scale, which writes its values below the frame whatever "TGAUGE" says.
// The frames and texts as the printer gets them.
TEST(PageRenderer, OutsideFlagsUnderTheTimeLabelsAboveHangInside) {
    EnsureGuiApp();
    const int times = PrintSettings().TGaugeFlag, scale = times & ~kAxisLabelsOnly;
    struct Case {
        const char* tgauge;
        int flags, gap;
    } cases[] = {{"TGAUGE OUTSIDE", times, 300},
                 {"TGAUGE OUTSIDE", times, 1500},
                 {"TGAUGE INSIDE", scale, 300},
                 {"TGAUGE INSIDE", scale, 1500}};
    for (const Case& c : cases) {
        const int gap = c.gap;
        SCOPED_TRACE(std::string(c.tgauge) + ", gap " + std::to_string(gap));
        RecordedPage page;
        const std::string lower =
            "FRAME 2000," + std::to_string(7000 + gap) + ",22000," + std::to_string(12000 + gap);
        const std::string layout =
            TemplateBlock("VTGRAPH", {"FRAME 2000,2000,22000,7000", "GRAPH ALL",
                                      "GRID 2000,1000,1.0,1.0,10,10", c.tgauge, "LOGIC ALL"}) +
            TemplateBlock("VTGRAPH", {lower.c_str(), "GRAPH ALL", "GRID 2000,1000,1.0,1.0,10,10",
                                      "LOGIC ALL", "MARK OUTSIDE"});
        PrintSettings s;
        s.ChInfo = 0, s.AnalogChMarker = 0, s.LogicChMarker = 0, s.MarkerValue = 0;
        s.TGaugeFlag = c.flags;
        printcheck::TextBoxPrinter dc;
        dc.SetPrinter(300, 3508, 2480);
        ASSERT_TRUE(page.PrintLayout(layout, s, dc));
        ASSERT_EQ(dc.frames.size(), 2u);
        const RECT lowerFrame = dc.frames[1];
        const auto a = std::find_if(dc.texts.begin(), dc.texts.end(),
                                    [](const auto& t) { return t.text == "A"; });
        ASSERT_NE(a, dc.texts.end());
        if (gap == 300)
            EXPECT_GT(a->box.top, lowerFrame.top) << "inside";
        else
            EXPECT_LT(a->box.bottom, lowerFrame.top) << "on the edge";
        printcheck::ExpectReadablePage(dc.texts, dc.frames, RECT{0, 0, 3508, 2480});
    }
}

// A frame too low for an information line per trace, with the time gauge's labels inside it
// as large as the lines: the lines drawn stand above the labels' band, none written over a
// label, and the traces without room get none. A tall block above keeps the layout at its
// size on the page.
TEST(PageRenderer, InformationLinesOfALowFrameKeepOffTheTimeLabels) {
    EnsureGuiApp();
    RecordedPage page;
    constexpr int kTraces = 4, kStride = 2 * kTraces;
    page.view.state.analog.clear();
    page.view.ShowAnalog(kTraces);
    for (int ch = 0; ch < kTraces; ++ch)
        page.view.state.analog[static_cast<size_t>(ch)].dataOffset = ch;
    page.view.state.rowStrides = {kStride, kStride, kStride, kStride};
    page.view.state.cursorAShown = false;
    page.data.assign(10000 * kStride, 0);
    page.f.engine.SetDataSize(static_cast<std::int64_t>(page.data.size()));
    const std::string layout =
        TemplateBlock("VTGRAPH", {"FRAME 2000,2000,22000,17000", "GRAPH ALL",
                                  "GRID 2000,1000,1.0,1.0,10,10", "TGAUGE INSIDE", "LOGIC ALL"}) +
        TemplateBlock("VTGRAPH", {"FRAME 2000,17500,22000,19000", "GRAPH ALL",
                                  "GRID 2000,1000,1.0,1.0,10,10", "TGAUGE INSIDE", "LOGIC ALL"});
    PrintSettings s;
    s.AnalogChMarker = 0, s.LogicChMarker = 0, s.MarkerValue = 0, s.PrtHeader = 0;
    s.ChInfo = 1;
    s.ChInfoFontSize = s.TGaugeFontSize = 80;
    printcheck::TextBoxPrinter dc;
    dc.SetPrinter(300, 3508, 2480);
    ASSERT_TRUE(page.PrintLayout(layout, s, dc));
    ASSERT_EQ(dc.frames.size(), 2u);
    // The channel names that begin the information lines ("CH1-1"; the gauges' end in ':').
    auto namesIn = [&](const RECT& frame) {
        int n = 0;
        for (const printcheck::PageText& t : dc.texts)
            if (t.text.rfind("CH", 0) == 0 && t.text.back() != ':' &&
                printcheck::Inside(t.box, frame))
                ++n;
        return n;
    };
    EXPECT_EQ(namesIn(dc.frames[0]), kTraces);
    EXPECT_GT(namesIn(dc.frames[1]), 0);
    EXPECT_LT(namesIn(dc.frames[1]), kTraces);
    printcheck::ExpectReadablePage(dc.texts, dc.frames, RECT{0, 0, 3508, 2480});
}

// The range text of a scaled channel's information line reads whole: its lower value, "to",
// its upper value, and the unit with its closing bracket right after it, every text inside
// the frame and none cut; a unit too long for its field is cut before the bracket. The
// comment's bracket follows the comment alike.
TEST(PageRenderer, ScaledChannelRangeTextKeepsItsBracket) {
    struct Case {
        const char* unit;
        const char* shown; // the unit text as the line shows it
    } cases[] = {{"degC", " [ degC ]"}, {"A", " [ A ]"}, {"WWWWWWWWWW", nullptr}};
    // A frame and a font that leave room for the comment field.
    std::vector<std::string> layout = Layout("");
    layout[0] = "FRAME 1000,2000,28000,12000";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        RecordedPage page;
        // The graph spans -5 V to 5 V (the unscaled channel's line prints "10V  fs"); the
        // scaled channel multiplies by 10.
        page.f.header->SetScalingMode(0, 0, 1);
        page.f.header->SetScalingGain(0, 0, 10.0);
        page.f.header->m_AnalogCh[0].m_strScalingUnit = c.unit;
        page.f.header->m_AnalogCh[0].m_strComment = "Boiler";
        page.view.state.cursorAShown = false;
        PrintSettings s;
        s.AnalogChMarker = 0, s.LogicChMarker = 0, s.MarkerValue = 0, s.PrtHeader = 0;
        s.ChInfo = 1;
        s.ChInfoFontSize = 60;
        printcheck::TextBoxPrinter dc;
        dc.SetPrinter(300, 3508, 2480);
        ASSERT_TRUE(page.Print(layout, s, dc));
        ASSERT_EQ(dc.frames.size(), 1u);
        // The line: the texts on the band of its channel name, left to right.
        const auto name =
            std::find_if(dc.texts.begin(), dc.texts.end(),
                         [](const printcheck::PageText& t) { return t.text == "CH1-1"; });
        ASSERT_NE(name, dc.texts.end());
        std::vector<printcheck::PageText> line;
        for (const printcheck::PageText& t : dc.texts)
            if (t.box.top == name->box.top && t.box.bottom == name->box.bottom)
                line.push_back(t);
        std::sort(line.begin(), line.end(),
                  [](const printcheck::PageText& a, const printcheck::PageText& b) {
                      return a.box.left < b.box.left;
                  });
        std::string read;
        for (const printcheck::PageText& t : line)
            read += "|" + t.text;
        ASSERT_GE(line.size(), 5u) << read;
        EXPECT_EQ(line[1].text, "-50") << read;
        EXPECT_EQ(line[2].text, "to") << read;
        EXPECT_EQ(line[3].text, "50") << read;
        for (const printcheck::PageText& t : line)
            EXPECT_TRUE(printcheck::Inside(t.box, dc.frames[0])) << printcheck::Describe(t);
        if (c.shown) {
            EXPECT_EQ(line[4].text, c.shown) << read;
            EXPECT_FALSE(line[4].cut) << printcheck::Describe(line[4]);
        } else {
            // The cut unit, then the bracket whole beside it.
            ASSERT_GE(line.size(), 6u) << read;
            EXPECT_EQ(line[4].text.rfind(" [ WWW", 0), 0u) << read;
            EXPECT_TRUE(line[4].cut);
            EXPECT_EQ(line[5].text, " ]") << read;
            EXPECT_FALSE(line[5].cut);
        }
        EXPECT_EQ(line.back().text, "[ Boiler ]") << read;
        printcheck::ExpectReadablePage(line, {}, RECT{0, 0, 3508, 2480});
    }
}
