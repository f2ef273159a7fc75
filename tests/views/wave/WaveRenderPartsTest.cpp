// The gauge label layouts, the remark box's labels and rows, the hits the cursors record,
// the marker icons on the screen against the shapes of printouts, the capture in another
// colour mode and the logic items' per-count words.
#include <gtest/gtest.h>

#include <QImage>

#include "header/WaveHeadInfo.h"
#include "platform/gdi/CIcon.h"
#include "platform/gdi/CRecordingDC.h"
#include "platform/ui/MouseCursor.h"
#include "views/wave/WavePointers.h"
#include "views/wave/GaugeLayout.h"
#include "views/wave/MarkerGeometry.h"

#include "WaveViewHarness.h"
#include "fixtures/DemoFolder.h"

namespace {

using lm::wave::Gauge3Places;
using lm::wave::Gauge3Texts;
using lm::wave::GaugeColumnBox;
using wavetest::OutputPath;
using wavetest::ViewHarness;
using wavetest::WriteFixture;

wavefix::Code1Options LabelledChannels() {
    wavefix::Code1Options o;
    o.usedAnalog = "1110000000000000";
    o.usedLogic = "1000";
    o.dataCount = 4000;
    o.pattern = wavefix::Pattern::Sine;
    o.channels = {{0, "Pressure", "kPa"}, {1, "", "V"}, {2, "Flow", "L/min"}};
    o.logic = {{0, {"Valve", "", "", ""}}};
    return o;
}

std::string DemoPath() {
    static const std::string path = [] {
        const auto dir = wavetest::ProcessTempDir("lm_waveview_render_demo");
        wavefix::WriteDemoFolder(dir.string());
        return (dir / wavefix::kDemoMainFile).string();
    }();
    return path;
}

// Pixels of a colour inside a rectangle of an image.
int CountColour(const QImage& img, const CRect& r, QColor c) {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(r.top)); y < std::min(img.height(), static_cast<int>(r.bottom)); ++y)
        for (int x = std::max(0, static_cast<int>(r.left)); x < std::min(img.width(), static_cast<int>(r.right)); ++x)
            n += QColor(img.pixel(x, y)) == c;
    return n;
}

}  // namespace

// The gauges of the demo in the four label layouts, two columns for the multi layouts: the
// captions along the scale are written in the text colour between the top and bottom values.
TEST(WaveGauges, CaptionsInEveryLayout) {
    ViewHarness h;
    ASSERT_TRUE(h.Open(DemoPath(), 900, 600));
    CWaveView& v = h.view;
    v.SetGraphCount(2, true);
    v.m_style.gageMultiNum = 2;
    v.m_style.gageMultiWidth = 70;
    v.m_style.gageRegionWidth = 90;
    v.m_style.gageTextColor = RGB(255, 0, 255);
    for (int type = 1; type <= 4; ++type) {
        SCOPED_TRACE(type);
        v.m_style.gageType = type;
        v.CalcGaugeWidth(false);
        v.RecalcLayout(true, false);
        const QImage img = h.Composed();
        img.save(QString::fromStdString(OutputPath(("wavegauges_captions_" + std::to_string(type) + ".png").c_str())));
        // The middle third of the first graph's gauge holds text: the captions (layouts 1,
        // 3, 4) or the labels beside the middle line (layout 2).
        CRect g = v.Layout().gauge[0];
        const int third = g.Height() / 3;
        const CRect middle(g.left, g.top + third, g.right, g.bottom - third);
        EXPECT_GT(CountColour(img, middle, QColor(255, 0, 255)), 20);
    }
}

// Layout 4 on a low graph: every box meets the next, so labels are skipped; the last drawn
// box keeps shrinking by 4 px a side per tested line, so a later label is drawn again.
TEST(GaugeLayout, DenseLabelsAreThinnedByTheShrinkingBox) {
    const GaugeColumnBox column{0, -100, 40, 400};
    struct Case {
        int spacing, height;
        std::vector<bool> drawn;
    };
    const Case cases[] = {
        {40, 12, {true, true, true, true}},           // far apart: all
        {8, 12, {true, false, true, false, true}},    // one skipped, the next drawn
        {10, 30, {true, false, false, true, false}},  // tall boxes: two skipped
    };
    for (const Case& c : cases) {
        std::vector<CRect> boxes;
        for (std::size_t j = 0; j < c.drawn.size(); ++j)
            boxes.push_back(lm::wave::GaugeLabelBox(column, static_cast<int>(j) * c.spacing, c.height));
        EXPECT_EQ(lm::wave::ThinGaugeLabels(boxes), c.drawn) << c.spacing << " " << c.height;
    }
    // A box at the column's ends moves inside it.
    EXPECT_EQ(lm::wave::GaugeLabelBox({0, 0, 40, 100}, 0, 12).top, 0);
    EXPECT_EQ(lm::wave::GaugeLabelBox({0, 0, 40, 100}, 100, 12).bottom, 100);
}

// Layout 3 in a column 200 px high (work box 1 .. 199, R8 = 32): the three texts along the
// scale, the bottom value moving one text column left when it does not fit under the top
// value, and the caption following it.
// A caption along the scale that is longer than its room: a start that fits, marked as
// shortened; never a text longer than the room, never a cut without the mark.
TEST(GaugeLayout, ACaptionLongerThanItsRoomIsShortenedVisibly) {
    const auto length = [](const CString& t) { return 7 * t.GetLength(); };
    const struct {
        int room;
        const char* shown;
    } cases[] = {
        {91, "CH1 (10V/DIV)"}, {200, "CH1 (10V/DIV)"}, {90, "CH1 (10V/..."}, {70, "CH1 (10..."},
        {35, "CH..."},         {21, "..."},            {20, ""},            {0, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(lm::wave::FitAlong("CH1 (10V/DIV)", c.room, length).GetString(), c.shown) << c.room;
    for (int room = 0; room <= 100; ++room) {
        const CString shown = lm::wave::FitAlong("C14-1 (2.5V/DIV)", room, length);
        EXPECT_LE(length(shown), room);
        EXPECT_TRUE(shown.IsEmpty() || shown == "C14-1 (2.5V/DIV)" || shown.Right(3) == "...") << room;
    }
    EXPECT_STREQ(lm::wave::FitAlong("", 0, length).GetString(), "");
}

TEST(GaugeLayout, VerticalTextsOfLayoutThree) {
    const GaugeColumnBox column{0, 0, 40, 200};
    struct Case {
        const char* what;
        Gauge3Texts texts;
        CPoint bottom;
        bool movedLeft;
        bool caption;
        CPoint captionAt;
        bool captionInWholeColumn;
    };
    const Case cases[] = {
        {"all fit", {50, 10, 50, 10, 60, 10}, {22, 199}, false, true, {22, 128}, false},
        {"long caption", {50, 10, 50, 10, 120, 10}, {22, 199}, false, true, {13, 159}, true},
        {"bottom moved", {120, 10, 120, 10, 60, 10}, {13, 199}, true, true, {22, 199}, false},
        {"moved, room >= 30", {120, 10, 120, 10, 100, 10}, {13, 199}, true, true, {22, 199}, false},
        {"moved, room < 30", {175, 10, 50, 10, 60, 10}, {13, 199}, true, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Gauge3Places p = lm::wave::PlaceGauge3(column, c.texts);
        ASSERT_TRUE(p.top.drawn);
        EXPECT_EQ(p.top.at, CPoint(22, 1 + c.texts.topLength));  // reads up to the work box's top
        ASSERT_TRUE(p.bottom.drawn);
        EXPECT_EQ(p.bottom.at, c.bottom);
        EXPECT_EQ(p.bottomMovedLeft, c.movedLeft);
        EXPECT_EQ(p.bottom.clip, c.movedLeft ? CRect(0, 1, 32, 199) : CRect(0, 2 + c.texts.topLength, 32, 199));
        ASSERT_EQ(p.caption.drawn, c.caption);
        if (!c.caption) continue;
        EXPECT_EQ(p.caption.at, c.captionAt);
        if (c.captionInWholeColumn) EXPECT_EQ(p.caption.clip, CRect(0, 1, 32, 199));
        else EXPECT_LT(p.caption.clip.Height(), 198);
    }
    // A top value longer than the column is not written.
    EXPECT_FALSE(lm::wave::PlaceGauge3(column, {250, 10, 0, 0, 0, 0}).top.drawn);
}

// The remark labels of analog, pulse and logic rows in the four types, with numbered names
// and the graph prefix.
TEST(WaveRemark, LabelsByType) {
    const std::string path = WriteFixture("remark.mem", wavefix::WriteCode1File(LabelledChannels()));
    ViewHarness h;
    ASSERT_TRUE(h.Open(path, 900, 500));
    CWaveView& v = h.view;
    const CWaveHeadInfo& head = h.doc.GetHead(0);
    ASSERT_EQ(v.GetAnaItemCount(), 3);
    ASSERT_GE(v.GetLogItemCount(), 1);
    auto trimmed = [](CString t) { return t.Trim(); };
    const CString number0 = "(" + trimmed(head.GetChannelName(0, 0, 0)) + ")[" + trimmed(head.GetChannelUnit(0, 0)) + "]";
    EXPECT_EQ(v.FormatRemarkLabel(0, 0), "Pressure" + number0);
    EXPECT_EQ(v.FormatRemarkLabel(0, 1), number0);
    const CString setting = CString(head.GetChannelSettingLine(0, 0)).Trim();
    EXPECT_EQ(v.FormatRemarkLabel(0, 2), setting + number0);
    EXPECT_EQ(v.FormatRemarkLabel(0, 3), setting + " Pressure" + number0);
    // "RemarkType" when the type is -1.
    v.m_style.remarkType = 1;
    EXPECT_EQ(v.FormatRemarkLabel(0, -1), number0);
    // The logic row of bit 0 follows the analog and pulse rows.
    const int logicRow = v.GetAnaItemCount() + v.GetPlsItemCount();
    const CString bitName = CString(head.GetLogicBitName(0, 0, 0, 0)).Trim();
    EXPECT_EQ(v.FormatRemarkLabel(logicRow, 0), "Valve(" + bitName + ")");
    v.m_numberedNames = true;
    const CString unit2 = trimmed(head.GetChannelUnit(0, 2));
    EXPECT_EQ(v.FormatRemarkLabel(2, 1), "(M1:CH3)[" + unit2 + "]");
    EXPECT_EQ(v.FormatRemarkLabel(logicRow, 1), CString("(M1:LA1)"));
    v.m_numberedNames = false;
    // With more than one graph the row's graph comes first.
    v.SetGraphCount(2, true);
    const int g = v.GetItem(kAnaKind, 0, 2)->graph;
    EXPECT_EQ(v.FormatRemarkLabel(2, 1),
              "G" + CString(std::to_string(g + 1).c_str()) + " (" + trimmed(head.GetChannelName(0, 2, 0)) + ")[" + unit2 + "]");
    // Rows off the sheet have no label.
    const int rows = v.GetAnaItemCount() + v.GetPlsItemCount() + v.GetLogItemCount();
    EXPECT_TRUE(v.FormatRemarkLabel(rows, 0).IsEmpty());
    EXPECT_TRUE(v.FormatRemarkLabel(-1, 0).IsEmpty());
}

// The remark box: a hidden channel's swatch is crossed and left unfilled, the key table names
// each drawn row, and rows past those that fit are neither drawn nor keyed.
TEST(WaveRemark, RowsKeysAndCrossedSwatch) {
    const std::string path = WriteFixture("remarkrows.mem", wavefix::WriteCode1File(LabelledChannels()));
    ViewHarness h;
    ASSERT_TRUE(h.Open(path, 900, 500));
    CWaveView& v = h.view;
    v.m_style.remark = true;
    v.m_style.remarkRegionWidth = 200;
    v.GetItem(kAnaKind, 0, 0)->colour = RGB(255, 0, 0);
    v.GetItem(kAnaKind, 0, 1)->colour = RGB(0, 0, 255);
    DisplayItem* hidden = v.GetItem(kAnaKind, 0, 2);
    hidden->colour = RGB(0, 255, 0);
    hidden->shown = 0;
    v.RecalcLayout(true, false);
    const QImage img = h.Composed();
    img.save(QString::fromStdString(OutputPath("waveremark_rows.png")));
    const auto& L = v.Layout();
    ASSERT_FALSE(L.remarkRect.IsRectEmpty());
    ASSERT_GE(L.remarkLines, 4);
    EXPECT_EQ(v.m_remarkKeys[0], 0);
    EXPECT_EQ(v.m_remarkKeys[1], 1);
    EXPECT_EQ(v.m_remarkKeys[2], 2);
    const int logicRow = 3 + v.GetPlsItemCount();
    EXPECT_EQ(v.m_remarkKeys[static_cast<std::size_t>(logicRow)], 0x20000);
    // Swatches stand at the work box's left, one row height apart; row 1's fill gives it.
    auto colour = [](COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); };
    const int x0 = L.remarkRect.left + 3, y0 = L.remarkRect.top + 3;
    int lineH = 0;
    for (int y = y0 + 3; y < L.remarkRect.bottom && !lineH; ++y)
        if (QColor(img.pixel(x0 + 2, y)) == colour(v.GetItem(kAnaKind, 0, 1)->colour)) lineH = y - y0 - 1;
    ASSERT_GT(lineH, 4);
    auto at = [&](int row, int dx, int dy) { return QColor(img.pixel(x0 + dx, y0 + row * lineH + dy)); };
    EXPECT_EQ(at(0, 2, lineH - 6), colour(v.GetItem(kAnaKind, 0, 0)->colour)) << "a shown channel's swatch is filled";
    EXPECT_NE(at(2, 2, lineH - 6), colour(hidden->colour)) << "a hidden channel's swatch is not";
    EXPECT_EQ(at(2, 2, 2), QColor(Qt::black)) << "its diagonal";
    // A box too low for every row: only the rows that fit have keys.
    v.m_style.remarkRegionWidth = 200;
    h.view.SetWindowPos(nullptr, 0, 0, 900, 170, SWP_NOMOVE | SWP_NOZORDER);
    PumpFor(10);
    v.RecalcLayout(true, false);
    h.Composed();
    const int fit = v.Layout().remarkLines;
    ASSERT_LT(fit, 3 + v.GetPlsItemCount() + 1);
    for (int r = 0; r < CWaveView::kRemarkKeySlots; ++r)
        EXPECT_EQ(v.m_remarkKeys[static_cast<std::size_t>(r)] >= 0, r < fit) << r;
}

// The cursors record a hit rectangle per graph where they are drawn and none elsewhere.
TEST(WaveCursors, HitsFollowTheDrawing) {
    const std::string path = WriteFixture("cursorhits.mem", wavefix::WriteCode1File(LabelledChannels()));
    ViewHarness h;
    ASSERT_TRUE(h.Open(path, 900, 500));
    CWaveView& v = h.view;
    v.SetGraphCount(2, true);
    v.ShowTimeCursor(0, true, false);
    v.SetTimeCursor(0, v.GetScrollOrigin() + 10, false);
    v.ShowTimeCursor(1, false, false);
    h.Composed();
    for (int g = 0; g < 2; ++g) {
        const CRect& r = v.m_timeCursorHit[0][g];
        EXPECT_FALSE(r.IsRectEmpty()) << g;
        EXPECT_EQ(r.top, v.Layout().graph[static_cast<std::size_t>(g)].top + 1);
        EXPECT_TRUE(v.m_timeCursorHit[1][g].IsRectEmpty()) << "cursor B is hidden";
    }
    EXPECT_TRUE(v.m_timeCursorHit[0][2].IsRectEmpty()) << "no third graph";
}

// Markers: 16 x 16 icons on the screen, at the places of the marker geometry; drawn shapes
// and no icon on a printer.
TEST(WaveMarkers, IconsOnScreenShapesOnPrinters) {
    const std::string path = WriteFixture("markers.mem", wavefix::WriteCode1File(LabelledChannels()));
    ViewHarness h;
    ASSERT_TRUE(h.Open(path, 900, 500));
    CWaveView& v = h.view;
    v.Marks().eventMarks = {v.GetScrollOrigin() + 500, v.GetScrollOrigin() + 600};
    v.m_style.eventMark = true;
    v.Marks().selectedEvent = 1;
    v.m_style.saveMarker = true;
    v.SetSectionRange(v.GetScrollOrigin() + 100, v.GetScrollOrigin() + 300, false);
    v.ShowTimeCursor(0, true, false);
    v.SetTimeCursor(0, v.GetScrollOrigin() + 200, false);
    v.SetSearchMark(v.GetScrollOrigin() + 400, false);
    const QImage img = h.Composed();
    img.save(QString::fromStdString(OutputPath("wavemarkers_icons.png")));
    for (UINT id : {CWaveView::UpperMarkerIconId(lm::wave::kMarkCursor, 0), CWaveView::UpperMarkerIconId(lm::wave::kMarkSectionStart, 0),
                    CWaveView::UpperMarkerIconId(lm::wave::kMarkSearch, 0), CWaveView::UpperMarkerIconId(lm::wave::kMarkTrigger, 0),
                    CWaveView::UpperMarkerIconId(lm::wave::kMarkVoltCursor, 1), CWaveView::UpperMarkerIconId(lm::wave::kMarkZero, 0),
                    CWaveView::UpperMarkerIconId(lm::wave::kMarkEvent, -1), CWaveView::UpperMarkerIconId(lm::wave::kMarkJump, 0)})
        EXPECT_NE(CWaveBaseView::LoadResImage(id, 16), nullptr) << id;
    // Cursor A's icon: its opaque pixels lie in the 16 x 16 cell at x - 8 on the strip.
    const int x = v.Layout().graph[0].left + v.SampleToX(v.GetTimeCursor(0)) - v.Layout().graph[0].left;
    const int top = v.Layout().upperMarkers.bottom - 16;
    const QImage icon = CWaveBaseView::LoadResImage(CWaveView::UpperMarkerIconId(lm::wave::kMarkCursor, 0), 16)->Image();
    int same = 0, opaque = 0;
    for (int dy = 0; dy < 16; ++dy)
        for (int dx = 0; dx < 16; ++dx) {
            const QColor c = icon.pixelColor(dx, dy);
            if (c.alpha() < 255) continue;
            ++opaque;
            same += QColor(img.pixel(x - 8 + dx, top + dy)).rgb() == c.rgb();
        }
    ASSERT_GT(opaque, 50);
    EXPECT_GT(same, opaque * 9 / 10);
    // The printer gets shapes and no icon.
    CRecordingDC screen(1200, 800);
    v.DrawToDC(&screen);
    EXPECT_GE(screen.CountOf(DcOp::DrawIcon), 4);
    // The selected event mark carries an overlay over its icon; the other has its icon only.
    auto iconsAt = [&](std::int64_t sample) {
        const int ex = v.SampleToX(sample) - 8;
        int n = 0;
        for (const CDcCall& c : screen.CallsOf(DcOp::DrawIcon)) n += c.args[0] == ex;
        return n;
    };
    EXPECT_EQ(iconsAt(v.Marks().eventMarks[0]), 1);
    EXPECT_EQ(iconsAt(v.Marks().eventMarks[1]), 2);
    CRecordingDC printer;
    printer.SetPrinter(300, 2400, 3300);
    v.DrawToDC(&printer);
    EXPECT_EQ(printer.CountOf(DcOp::DrawIcon), 0);
}

// A capture in grey leaves the view drawing in colour.
TEST(WaveCapture, GreyMetafileLeavesTheScreenInColour) {
    const std::string path = WriteFixture("capture.mem", wavefix::WriteCode1File(LabelledChannels()));
    ViewHarness h;
    ASSERT_TRUE(h.Open(path, 900, 500));
    const QImage before = h.Composed();
    const std::string emf = OutputPath("wavecapture_grey.emf");
    EXPECT_TRUE(h.view.CaptureAsMetafile(emf.c_str(), kColourModeGrey));
    EXPECT_TRUE(std::filesystem::exists(emf));
    EXPECT_EQ(h.view.GetColourMode(), kColourModeColour);
    EXPECT_EQ(h.Composed(), before);
}

// The logic words per graph count: the graph a probe keeps for the count, 0 when absent.
TEST(WaveLogic, ValuesPerGraphCount) {
    const std::string path = WriteFixture("logicvalues.mem", wavefix::WriteCode1File(LabelledChannels()));
    ViewHarness h;
    ASSERT_TRUE(h.Open(path, 900, 500));
    CWaveView& v = h.view;
    v.SetGraphCount(3, true);
    v.SetLogicGraph(0, 0, 2);
    EXPECT_EQ(v.GetLogicValue(0, 0, 2), 2) << "word 2 is the graph kept for three graphs";
    EXPECT_EQ(v.GetLogicValue(0, 0, 16), 0);
    EXPECT_EQ(v.GetLogicValue(0, 7, 2), 0) << "no such probe";
    EXPECT_EQ(v.GetLogicValue2(0, 7, 2), 0);
    EXPECT_EQ(v.GetLogicValue2(0, 0, -1), 0);
}

// Every pointer of the view is a resource of ours; the blank pointer is a standard one.
TEST(WavePointers, EveryShapeLoads) {
    EnsureApplication();  // pointer images need the application
    using namespace lm::wave;
    for (UINT id : {kPointerDragCursorA, kPointerDragCursorB, kPointerDragSectionStart, kPointerDragSectionEnd, kPointerPan,
                    kPointerDragVoltA, kPointerDragVoltB, kPointerDragChannel, kPointerModeA, kPointerModeAShift,
                    kPointerModeB, kPointerModeBShift, kPointerModeEvent, kPointerModeZoom, kPointerComment,
                    kPointerArrowComment, kPointerTimeCursorLine, kPointerVoltCursorLine}) {
        const HCURSOR c = LoadCursorResource(id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_EQ(CursorResourceId(c), id);
    }
    EXPECT_EQ(CursorStandardKind(LoadStandardCursor(kCursorBlank)), kCursorBlank);
}

// Time-axis type 2: the middle text holds the header's time-axis label and the zoom's time
// per division.
TEST(WaveTimeAxis, MiddleTextOfTypeTwo) {
    const std::string path = WriteFixture("timeaxis.mem", wavefix::WriteCode1File(LabelledChannels()));
    ViewHarness h;
    ASSERT_TRUE(h.Open(path, 900, 500));
    CWaveView& v = h.view;
    h.doc.GetHead(0).SetTimeAxisLabel("Elapsed");
    v.m_style.time = true;
    v.m_style.timeType = 2;
    v.RecalcLayout(true, false);
    CRecordingDC rec(1200, 800);
    v.DrawToDC(&rec);
    const std::string expected = "Elapsed (" + std::string(v.GetRatioText(v.GetTimeMag()).GetString()) + "/DIV)";
    int found = 0;
    for (const CDcCall& c : rec.CallsOf(DcOp::DrawText)) found += c.text == expected;
    EXPECT_EQ(found, 1) << rec.Dump();
}

// The time axis counts from the record's trigger sample (not on a label step): type 1 has a
// label "0" where the trigger is, type 2 starts at minus the trigger sample (notation 4).
TEST(WaveTimeAxis, CountsFromTheTrigger) {
    const std::string path = WriteFixture("trigger.mem", wavefix::WriteCode1File(LabelledChannels()));
    ViewHarness h;
    ASSERT_TRUE(h.Open(path, 900, 500));
    CWaveView& v = h.view;
    // Mid-screen, off the label steps.
    const std::int64_t trigger = v.GetFirstVisibleSample() + v.ScreenWidthInSamples() / 2 + 1;
    h.doc.GetHead(0).m_nTriggerSample = trigger;
    v.m_style.time = true;
    v.m_style.timeNotation = 4;
    auto texts = [&](int type) {
        v.m_style.timeType = type;
        v.RecalcLayout(true, false);
        CRecordingDC rec(1200, 800);
        v.DrawToDC(&rec);
        std::vector<std::string> out;
        for (const CDcCall& c : rec.CallsOf(DcOp::DrawText)) out.push_back(c.text);
        return out;
    };
    const auto one = texts(1);
    EXPECT_NE(std::find(one.begin(), one.end(), "0point"), one.end());
    const auto two = texts(2);
    const std::string left = std::to_string(v.GetFirstVisibleSample() - trigger) + "point";
    EXPECT_NE(std::find(two.begin(), two.end(), left), two.end()) << left;
}

// CH markers record their boxes for the hit test; while a channel is dragged only its own
// marker is drawn, a logic channel's with the other bits of its group.
TEST(WaveChMarkers, DraggedChannelAndItsGroup) {
    wavefix::Code1Options o = LabelledChannels();
    o.usedLogic = "1100";  // two logic channels: bits of groups A and B
    const std::string path = WriteFixture("chmarkers.mem", wavefix::WriteCode1File(o));
    ViewHarness h;
    ASSERT_TRUE(h.Open(path, 900, 500));
    CWaveView& v = h.view;
    v.m_style.chMarker = v.m_style.chMarkerAnalog = v.m_style.chMarkerLogic = true;
    auto drawn = [&] {
        h.Composed();
        std::vector<std::pair<int, int>> out;
        for (const auto& m : v.m_chMarkerHits) out.emplace_back(m.kind, m.index);
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto all = drawn();
    ASSERT_EQ(std::count_if(all.begin(), all.end(), [](auto p) { return p.first == kAnaKind; }), 3);
    ASSERT_GE(v.GetLogItemCount(), 8);
    v.SetDragMode(11, 3);
    v.m_channelDrag.markerAlone = true;  // as the drag's start sets it
    v.m_channelDrag.kind = 0;  // analog
    v.m_channelDrag.index = 1;
    EXPECT_EQ(drawn(), (std::vector<std::pair<int, int>>{{kAnaKind, 1}}));
    v.m_channelDrag.kind = 1;  // logic: bit 1 of group A brings bits 0..3
    const int second = v.FindLogItem(0, 1);
    ASSERT_GE(second, 0);
    v.m_channelDrag.index = second;
    std::vector<std::pair<int, int>> group;
    for (int b = 0; b < 4; ++b) group.emplace_back(kLogKind, v.FindLogItem(0, b));
    std::sort(group.begin(), group.end());
    EXPECT_EQ(drawn(), group);
    v.SetDragMode(16, 0);
    v.m_channelDrag.kind = -1;
    EXPECT_EQ(drawn(), all);
}
