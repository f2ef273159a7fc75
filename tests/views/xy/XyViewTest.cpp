#include <gtest/gtest.h>

#include "XyViewHarness.h"
#include "fixtures/DemoFolder.h"

#include <algorithm>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <QWidget>

#include "document/ui/DocViewHints.h"
#include "fixtures/BlockFamilyWriters.h"
#include "header/WaveHeadInfo.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/ModalHooks.h"
#include "platform/base/MappedFile.h"
#include "platform/gdi/CRecordingDC.h"

using namespace xytest;

namespace {

// Holds modifier keys down as the window layer's key state sees them.
class HeldKeys {
public:
    HeldKeys(QWidget* w, std::vector<int> keys) : m_w(w), m_keys(std::move(keys)) {
        Qt::KeyboardModifiers m;
        for (int k : m_keys) m |= k == Qt::Key_Control ? Qt::ControlModifier : Qt::ShiftModifier;
        for (int k : m_keys) {
            QKeyEvent down(QEvent::KeyPress, k, m);
            QCoreApplication::sendEvent(m_w, &down);
        }
    }
    ~HeldKeys() {
        for (int k : m_keys) {
            QKeyEvent up(QEvent::KeyRelease, k, Qt::NoModifier);
            QCoreApplication::sendEvent(m_w, &up);
        }
    }

private:
    QWidget* m_w;
    std::vector<int> m_keys;
};

// Answers every popup menu with no command.
struct NoPopupCommand {
    PopupMenuHandler old = SetPopupMenuHandler([](CMenu&, int, int) -> UINT { return 0; });
    ~NoPopupCommand() { SetPopupMenuHandler(old); }
};

}  // namespace

TEST(XyView, ASineFixtureDrawsItsTraceInsideTheGraph) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("sine.MEM", wavefix::WriteCode1File(SineOptions()))));
    ASSERT_GE(h.view.GetXyGraphCount(), 1);
    const QImage img = h.Composed();
    img.save(QString::fromStdString(OutputPath("xy_sine.png")));
    EXPECT_GT(h.view.m_pairsRead, 0);
}

// A recording rewritten in place with another recording's bytes while the view shows it:
// once the change is seen, the panels are those of a view with every trace hidden (no
// trace from the file's new bytes, on any of the drawing threads), and nothing is read past
// the file's new end.
TEST(XyView, ARecordingRewrittenInPlaceDrawsNoTrace) {
    const std::string path = WriteFixture("rewritten.MEM", wavefix::WriteCode1File(SineOptions(6000)));
    XyHarness h;
    ASSERT_TRUE(h.Open(path));
    CXyView& v = h.view;
    ASSERT_GE(v.GetXyGraphCount(), 1);
    auto showAll = [&](bool shown) {
        for (int n = 0; n < v.GetXyGraphCount(); ++n) v.SetGraphChEnable(n, shown);
    };
    showAll(false);
    const QImage empty = h.Composed();
    showAll(true);
    auto panelsEqual = [&](const QImage& a) {
        for (int p = 0; p < v.GetPanelCount(); ++p) {
            const CRect r = v.GetPanel(p).graph;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    if (a.pixel(x, y) != empty.pixel(x, y)) return false;
        }
        return true;
    };
    ASSERT_FALSE(panelsEqual(h.Composed())) << "the recording's trace was drawn";
    wavefix::Code1Options other = SineOptions(2000);
    other.pattern = wavefix::Pattern::Ramp;
    ASSERT_TRUE(wavefix::WriteBytesToFile(path, wavefix::WriteCode1File(other)));
    TakeMappingCutNotice();
    ASSERT_TRUE(h.doc.SeeFileChanged());
    EXPECT_TRUE(panelsEqual(v.GetOffscreenDC()->GetRasterImage()->copy())) << "the document's redraw";
    EXPECT_TRUE(panelsEqual(h.Composed()));
    EXPECT_FALSE(TakeMappingCutNotice()) << "a read went to the file past its new end";
}

TEST(XyView, TheDemoRecordingShowsAnXyGraph) {
    XyHarness h;
    const std::vector<wavefix::DemoFile> files = wavefix::BuildDemoFiles();
    ASSERT_FALSE(files.empty());
    ASSERT_TRUE(h.Open(WriteFixture(files[0].name, files[0].bytes), 1000, 700));
    int shown = 0;
    for (int n = 0; n < h.view.GetXyGraphCount(); ++n) shown += h.view.GetGraphChEnable(n) ? 1 : 0;
    EXPECT_GT(shown, 0);
    const QImage img = h.Composed();
    img.save(QString::fromStdString(OutputPath("xy_demo.png")));
    EXPECT_GT(h.view.m_pairsRead, 0);
}

TEST(XyView, ContextMenusByPartAndModifiers) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("menus.MEM", wavefix::WriteCode1File(SineOptions()))));
    NoPopupCommand popups;
    // Every point comes from the layout of this view, which the fonts decide.
    const CXyView::Panel& panel = h.view.GetPanel(0);
    const CRect graph = panel.graph;
    const CRect remark = h.view.GetRemarkRect();
    // The background: left of every part of the panel, at the graph's middle height.
    int leftmost = graph.left;
    for (const CRect& r : {panel.upper, panel.side, panel.xGauge, panel.yGauge, panel.yGauge2})
        if (!r.IsRectEmpty())
            leftmost = std::min<int>(leftmost, r.left);
    ASSERT_GE(leftmost, 2);
    const CPoint background(leftmost / 2, graph.CenterPoint().y);
    // Inside the graph, clear of every cursor line (their hit band is 2 pixels wider).
    const auto clearOfCursors = [&](CPoint pt) {
        for (int axis = 0; axis < 2; ++axis)
            for (int cursor = 0; cursor < 2; ++cursor) {
                CRect line = h.view.GetCursorLineRect(axis, cursor, 0);
                if (line.IsRectEmpty())
                    continue;
                line.InflateRect(4, 4);
                if (line.PtInRect(pt))
                    return false;
            }
        return true;
    };
    CPoint inGraph(-1, -1);
    for (int k = 1; k < 8 && inGraph.x < 0; ++k)
        if (const CPoint pt(graph.left + graph.Width() * k / 8, graph.top + graph.Height() * k / 8);
            clearOfCursors(pt))
            inGraph = pt;
    ASSERT_GE(inGraph.x, 0) << "every point of the graph's diagonal lies on a cursor line";
    // The first remark row, below the strip's inset (3, or 10 with scroll arrows).
    ASSERT_GE(h.view.GetRemarkVisibleRows(), 1);
    const CPoint remarkRow(remark.left + 10, remark.top + 12);
    struct Case {
        const char* name;
        CPoint at;
        std::vector<int> keys;
        int menu, popup;
    };
    const Case cases[] = {
        {"background", background, {}, 233, 0},
        {"graph", inGraph, {}, 233, 1},
        {"x gauge", panel.xGauge.CenterPoint(), {}, 233, 4},
        {"remark", remarkRow, {}, 233, 8},
        {"ctrl+shift over the background", background, {Qt::Key_Control, Qt::Key_Shift}, 233, 13},
        {"ctrl+shift over a graph", inGraph, {Qt::Key_Control, Qt::Key_Shift}, 0, -1},
        {"shift over a graph", inGraph, {Qt::Key_Shift}, 233, 14},
        {"shift over a remark row", remarkRow, {Qt::Key_Shift}, 291, 0},
        {"shift over the x gauge", panel.xGauge.CenterPoint(), {Qt::Key_Shift}, 291, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldKeys keys(h.view.GetWidget(), c.keys);
        CPoint screen = c.at;
        h.view.ClientToScreen(&screen);
        h.view.m_lastContextMenu[0] = -7;
        h.view.OnContextMenu(&h.view, screen);
        EXPECT_EQ(h.view.m_lastContextMenu[0], c.menu);
        EXPECT_EQ(h.view.m_lastContextMenu[1], c.popup);
    }
}

// The file-path strip: the band above the sheet tabs, the client's width and a text line
// high, part 10 of the hit test; its tip and Copy File Path / Name give the document's path,
// or a combined document's numbered member files; a right click opens __PATH_NAME__.
TEST(XyView, ThePathStripShowsTipsAndCopiesTheFileText) {
    XyHarness h;
    const std::string path = WriteFixture("path strip.MEM", wavefix::WriteCode1File(SineOptions()));
    ASSERT_TRUE(h.Open(path));
    CXyView& v = h.view;
    const QImage image = h.Composed();
    CRect client;
    v.GetClientRect(&client);
    const CRect strip = v.GetPathRect();
    ASSERT_FALSE(strip.IsRectEmpty());
    EXPECT_EQ(strip.left, client.left);
    EXPECT_EQ(strip.right, client.right);
    EXPECT_GE(strip.Height(), 6 + 8);
    EXPECT_LE(strip.Height(), 6 + 40);
    // Below every graph part and the remark, above the sheet tabs.
    EXPECT_GE(strip.top, v.GetPanel(0).xGauge.bottom);
    EXPECT_GE(strip.top, v.GetRemarkRect().bottom);
    CRect tab;
    v.GetSheetTab().GetWindowRect(&tab);
    v.ScreenToClient(&tab);
    EXPECT_EQ(strip.bottom, tab.top);
    const CPoint at(strip.left + 40, strip.CenterPoint().y);
    EXPECT_EQ(v.HitTestPart(at).part, kXyHitPath);
    EXPECT_EQ(v.HitTestPart(CPoint(strip.right - 3, strip.top)).part, kXyHitPath);
    EXPECT_NE(v.HitTestPart(CPoint(at.x, strip.top - 1)).part, kXyHitPath);
    // The strip is drawn: its frame and text differ from the window background.
    int drawn = 0;
    const QRgb background = image.pixel(strip.left + 1, strip.top);
    for (int y = strip.top; y < strip.bottom; ++y)
        for (int x = strip.left; x < std::min<int>(strip.right, 300); ++x) drawn += image.pixel(x, y) != background;
    EXPECT_GT(drawn, 100);
    image.copy(0, 0, client.Width(), client.Height()).save(QString::fromStdString(OutputPath("xy_path_strip.png")));

    // Tips: the path; for a combined document the member files, one a line.
    EXPECT_EQ(std::string(v.OnToolTipText(at)), path);
    CXyView::ToolInfo ti;
    EXPECT_EQ(v.OnToolHitTest(at, &ti), at.y * 65536 + at.x);
    const auto copied = [&](UINT command) {
        const PopupMenuHandler old = SetPopupMenuHandler([command](CMenu&, int, int) -> UINT { return command; });
        QGuiApplication::clipboard()->clear();
        CPoint screen = at;
        v.ClientToScreen(&screen);
        v.OnContextMenu(&v, screen);
        SetPopupMenuHandler(old);
        return QGuiApplication::clipboard()->text().toStdString();
    };
    struct Case {
        const char* name;
        bool combined;
        std::vector<CString> members;
        std::string tip, name33591;
    };
    const std::string file = std::filesystem::path(path).filename().string();
    const Case cases[] = {
        {"one file", false, {}, path, file},
        {"combined", true, {"/data/first.mem", "/data/second.mem"}, "1 : /data/first.mem\n2 : /data/second.mem",
         "1 : first.mem\n2 : second.mem"},
        {"combined naming no members", true, {}, "1 : " + path, "1 : " + file},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.doc.m_bCombined = c.combined ? 1 : 0;
        h.doc.m_memberPaths = c.members;
        EXPECT_EQ(std::string(v.OnToolTipText(at)), c.tip);
        EXPECT_EQ(copied(33590), c.tip);
        EXPECT_EQ(v.m_lastContextMenu[0], 233);
        EXPECT_EQ(v.m_lastContextMenu[1], 11);
        EXPECT_EQ(copied(33591), c.name33591);
    }
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(233));
    CString name;
    menu.GetMenuString(11, name, MF_BYPOSITION);
    EXPECT_EQ(name, CString("__PATH_NAME__"));
    h.doc.m_bCombined = 0;
    h.doc.m_memberPaths.clear();
}

// Shift+right click on a row of a multiple gauge targets that row's trace, on either Y gauge
// and on the X gauge.
TEST(XyView, AGaugeRowsModifierMenuTargetsThatRowsTrace) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("gaugerows.MEM", wavefix::WriteCode1File(SineOptions(400)))));
    CXyView& v = h.view;
    NoPopupCommand popups;
    for (int n = 0; n < 4; ++n) {
        v.SetGraphChannel(n, 0, 0, n % 2, 0);
        v.SetGraphChannel(n, 1, 0, 1 - n % 2, 0);
        v.SetGraphPosition(n, 0);
        v.SetGraphChEnable(n, true);
    }
    struct Case {
        bool dual;
        int axis, gauge;
    };
    for (const Case& c : {Case{false, 1, 1}, Case{true, 1, 1}, Case{true, 1, 2}, Case{false, 0, 0}}) {
        v.SetGaugeDual(c.dual, false);
        v.SetGaugeType(c.axis, 3, false);
        v.SetGaugeCount(c.axis, 4, false);
        h.Composed();
        const CXyView::Panel& p = v.GetPanel(0);
        const CRect rect = c.gauge == 0 ? p.xGauge : (c.gauge == 1 ? p.yGauge : p.yGauge2);
        ASSERT_FALSE(rect.IsRectEmpty());
        const int rows = c.dual ? 2 : 4;  // four graphs over the two Y gauges
        for (int row = 0; row < rows; ++row) {
            SCOPED_TRACE(testing::Message() << "gauge " << c.gauge << (c.dual ? " dual" : "") << " row " << row);
            const int slot = v.GetGaugeRowSlot(0, c.gauge, row);
            ASSERT_GE(slot, 0);
            const CPoint at = c.gauge == 0 ? CPoint(rect.CenterPoint().x, rect.top + rect.Height() * (2 * row + 1) / 8)
                                           : CPoint(rect.left + rect.Width() * (2 * row + 1) / 8, rect.CenterPoint().y);
            HeldKeys shift(v.GetWidget(), {Qt::Key_Shift});
            CPoint screen = at;
            v.ClientToScreen(&screen);
            v.m_targetTrace = -1;
            v.OnContextMenu(&v, screen);
            EXPECT_EQ(v.m_targetTrace, slot);
            EXPECT_EQ(v.m_lastContextMenu[0], 291);
        }
        v.SetGaugeType(c.axis, 1, false);
    }
}

TEST(XyView, CompositionMasksSizingAndRepaints) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("compose.MEM", wavefix::WriteCode1File(SineOptions()))));
    CXyView& v = h.view;
    // While the frame is sized only the graph frames are drawn.
    v.m_sizing = true;
    v.m_pairsRead = -1;
    v.DrawParts(kXyPartAll, kXyPartAll);
    EXPECT_EQ(v.m_pairsRead, -1);
    v.m_sizing = false;
    v.DrawParts(kXyPartGraphs, kXyPartGraphs);
    EXPECT_GT(v.m_pairsRead, 0);
    // A repaint composes nothing: the image is marked composed.
    v.m_pairsRead = -1;
    v.Invalidate(FALSE);
    v.UpdateWindow();
    PumpFor(20);
    EXPECT_EQ(v.m_pairsRead, -1);
    EXPECT_TRUE(v.IsComposed());
    // UpdateView past 13 does nothing; cursor mode 3 is ignored.
    v.m_drawLog.clear();
    v.UpdateView(14);
    v.SetCursorMode(3, true);
    EXPECT_TRUE(v.m_drawLog.empty());
    EXPECT_EQ(v.GetCursorMode(), 0);
}

TEST(XyView, GridDotsOnScreenAndADottedPenOnAPrinter) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("grid.MEM", wavefix::WriteCode1File(SineOptions()))));
    CXyView& v = h.view;
    v.m_style.gridType = 2 | 8;  // auxiliary lines only
    v.m_style.gridAuxLineType = 0;
    CRecordingDC screen;
    v.DrawGraphFrame(&screen, 0);
    EXPECT_GT(screen.CountOf(DcOp::SetPixel), 100);
    EXPECT_EQ(screen.CountOf(DcOp::LineTo), 0);
    CRecordingDC printer;
    printer.SetPrinter(600, 4800, 6600);
    v.DrawGraphFrame(&printer, 0);
    EXPECT_EQ(printer.CountOf(DcOp::SetPixel), 0);
    EXPECT_EQ(printer.CountOf(DcOp::LineTo), 2 * (v.GetDivisions() + 1));
    // "GridType" 0: only the background.
    v.m_style.gridType = 0;
    CRecordingDC bare;
    v.DrawGraphFrame(&bare, 0);
    EXPECT_EQ(bare.CountOf(DcOp::LineTo) + bare.CountOf(DcOp::SetPixel), 0);
    EXPECT_GE(bare.CountOf(DcOp::FillRect), 1);
}

TEST(XyView, VoltCursorDragClampAndNoNotificationWithoutMove) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("drag.MEM", wavefix::WriteCode1File(SineOptions()))));
    CXyView& v = h.view;
    const int limit = v.VoltLimit();
    EXPECT_EQ(limit, v.GetDivisions() * 50);
    const CRect g = v.GetPanel(0).graph;
    EXPECT_EQ(v.PointToCursorPos(0, g.right + 500, 0, 0), limit);
    EXPECT_EQ(v.PointToCursorPos(1, 0, g.bottom + 500, 0), -limit);
    EXPECT_EQ(v.PointToCursorPos(0, g.left + (g.Width() - 1) / 2, 0, 0), 0);
    // A trace cursor whose sample maps right of the graph: no line, the marker stays.
    v.SetCursorMode(1, false);
    v.SetCursorGraph(0, 0, 0, false);
    v.SetCursorVisible(0, 0, true, false);
    v.SetCursorPos(0, 0, 12, false);  // sin(2 pi 12 / 50) is near its top
    DisplayItem* x = v.GetItem(kAnaKind, v.GetCurrentSheet(), v.XyGraphAt(0)->item[0]);
    x->gain *= 50;
    EXPECT_GT(v.SampleToCursorX(0, 12), g.right);
    EXPECT_TRUE(v.GetCursorLineRect(0, 0, 0).IsRectEmpty());
    EXPECT_FALSE(v.GetCursorMarkerRect(0, 0, 0).IsRectEmpty());
    x->gain /= 50;
    // Mode 2 draws no cursor.
    v.SetCursorMode(2, false);
    EXPECT_TRUE(v.GetCursorMarkerRect(0, 1, 0).IsRectEmpty());
    // Mode 1 keeps the X and Y visibility of a cursor equal.
    v.SetCursorMode(1, false);
    v.SetCursorVisible(0, 1, true, false);
    EXPECT_TRUE(v.IsCursorVisible(1, 1));
}

TEST(XyView, GaugeEditsSwapDiscardAndWriteTheirOwnItem) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("gaugeedit.MEM", wavefix::WriteCode1File(SineOptions()))));
    CXyView& v = h.view;
    h.Composed();  // fills the gauges' row tables
    const CXyView::Panel& p = v.GetPanel(0);
    XyHitInfo hit;
    hit.part = kXyHitXGauge;
    hit.index = 0;
    // Not near an end: nothing.
    hit.pt = CPoint(p.xGauge.CenterPoint().x, p.xGauge.top + 3);
    EXPECT_FALSE(v.BeginGaugeEdit(hit));
    // The right end of the X gauge edits the upper value.
    hit.pt = CPoint(p.xGauge.right - 2, p.xGauge.top + 3);
    ASSERT_TRUE(v.BeginGaugeEdit(hit));
    ASSERT_NE(v.GetValueEdit(), nullptr);
    const DisplayItem* it = v.GetItem(kAnaKind, v.GetCurrentSheet(), v.XyGraphAt(p.gaugeRows[0][0])->item[0]);
    const double upper = it->upper, lower = it->lower;
    ASSERT_LT(lower, upper);
    // Equal to the other bound: discarded.
    v.ApplyGaugeEdit(lower);
    EXPECT_EQ(it->upper, upper);
    // Beyond the other bound: the two are exchanged.
    v.ApplyGaugeEdit(lower - 10);
    EXPECT_EQ(it->upper, lower);
    EXPECT_EQ(it->lower, lower - 10);
    v.CancelValueEdit();
}

TEST(XyView, AMetafileCaptureConvertsWithTheCursorLettersAndTheLines) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("capture.MEM", wavefix::WriteCode1File(SineOptions()))));
    h.view.SetAllGraphStyle(1, false, true);
    const std::string emf = OutputPath("xy_capture.emf"), svg = OutputPath("xy_capture.svg");
    std::remove(svg.c_str());
    ASSERT_TRUE(h.view.CaptureAsMetafile(emf.c_str(), kColourModeColour));
    const std::string cmd = "emf2svg-conv -i '" + emf + "' -o '" + svg + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "emf2svg-conv refused the metafile";
    std::ifstream in(svg);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("CDATA[A]"), std::string::npos);
    EXPECT_NE(text.find("CDATA[B]"), std::string::npos);
    EXPECT_NE(text.find("<path"), std::string::npos);
}

TEST(XyView, EscDuringPlottingEndsWithOneBoxAndTheOtherParts) {
    XyHarness h;
    // Long enough that plotting on every core still outlasts the first look at the input.
    constexpr std::int64_t kPairs = 1000000;
    ASSERT_TRUE(h.Open(WriteFixture("esc.MEM", wavefix::WriteCode1File(SineOptions(kPairs)))));
    CXyView& v = h.view;
    v.ShowAllGraphs(true, false);
    MessageBoxRecorder boxes;
    v.m_abortBoxes = 0;
    {
        // Esc reaches the program as the drawing starts.
        CEscapeWatch escapeWatch;
        for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(t, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(v.GetWidget(), &key);
        }
        v.DrawParts(kXyPartAll, kXyPartAll);
    }
    EXPECT_EQ(v.m_abortBoxes, 1);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Aborted drawing the waveform.");
    EXPECT_LT(v.m_pairsRead, kPairs * v.GetXyGraphCount());
    EXPECT_TRUE(v.IsComposed());
}

TEST(XyView, RemarkArrowScrollsAtOnceThenRepeats) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("remark.MEM", wavefix::WriteCode1File(SineOptions())), 700, 400));
    CXyView& v = h.view;
    ASSERT_TRUE(v.IsRemarkScrolling());
    const CRect r = v.GetRemarkRect();
    const LPARAM at = MAKELPARAM(r.CenterPoint().x, r.bottom - 4);
    v.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    EXPECT_EQ(v.GetRemarkFirstRow(), 1);  // at once
    PumpFor(250);
    EXPECT_EQ(v.GetRemarkFirstRow(), 1);  // the first repeat waits 400 ms
    PumpFor(400);
    const int repeated = v.GetRemarkFirstRow();
    EXPECT_GE(repeated, 2);
    v.SendMessage(WM_LBUTTONUP, 0, at);
    PumpFor(250);
    EXPECT_EQ(v.GetRemarkFirstRow(), repeated);  // released: no more steps
}

// The tool under a point is the point; a tip request over a cursor marker shows its cursor
// and value, over the background none.
TEST(XyView, ToolTipsFollowThePartUnderTheMouse) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("tips.MEM", wavefix::WriteCode1File(SineOptions()))));
    CXyView& v = h.view;
    h.Composed();
    v.SetCursorMode(0, false);
    v.SetCursorVisible(0, 0, true, true);
    h.Composed();
    const CPoint marker = v.GetCursorMarkerRect(0, 0, 0).CenterPoint();
    CXyView::ToolInfo ti;
    EXPECT_EQ(v.OnToolHitTest(marker, &ti), marker.y * 65536 + marker.x);
    EXPECT_TRUE(ti.textCallback);
    EXPECT_EQ(ti.rect, CRect(marker.x - 1, marker.y - 1, marker.x + 1, marker.y + 1));
    EXPECT_EQ(v.OnToolHitTest(marker, nullptr), -1);

    auto ask = [&](CPoint pt) {
        const QPoint global = v.GetWidget()->mapToGlobal(QPoint(pt.x, pt.y));
        QHelpEvent ev(QEvent::ToolTip, QPoint(pt.x, pt.y), global);
        QCoreApplication::sendEvent(v.GetWidget(), &ev);
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    };
    const std::string tip = ask(marker);
    EXPECT_EQ(tip.rfind("CursorA : XY1 ", 0), 0u) << tip;
    CPoint background(v.GetRemarkRect().right + 2, v.GetRemarkRect().bottom + 2);
    ASSERT_EQ(v.HitTestPart(background).part, kXyHitNone);
    EXPECT_EQ(v.OnToolHitTest(background, &ti), -1);
    EXPECT_FALSE(v.ShowToolTipAt(background, background));
}

// Tip texts by part: the jump and search markers give their positions, a trace cursor its
// time and sample number, a gauge its channel's name; the zero-position marker is no cursor.
TEST(XyView, ToolTipTextsOfMarkersTraceCursorsAndGauges) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("tiptexts.MEM", wavefix::WriteCode1File(SineOptions(400)))));
    CXyView& v = h.view;
    const auto endsWith = [](const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    struct Case {
        int marker, command;
        const char* prefix;
    };
    for (const Case& c : {Case{1, 32969, "Jump : "}, Case{2, 32970, "Search  : "}}) {
        v.SendMessage(WM_COMMAND, c.command, 0);
        ASSERT_TRUE(v.SetMarkerPos(c.marker, 30, false));
        h.Composed();
        const std::string tip = v.GetToolTipText(v.HitTestPart(v.GetMarkerHitRect(c.marker).CenterPoint())).GetString();
        EXPECT_EQ(tip.rfind(c.prefix, 0), 0u) << tip;
        EXPECT_TRUE(endsWith(tip, " (30)")) << tip;
        v.SendMessage(WM_COMMAND, c.command, 0);
    }

    // A trace cursor: "CursorB : XY1 <time> (<sample>)"; a volt cursor carries a value instead.
    v.SetCursorMode(1, false);
    v.SetCursorVisible(0, 1, true, false);
    ASSERT_TRUE(v.SetCursorPos(0, 1, 25, false));
    h.Composed();
    XyHitInfo cursor;
    cursor.part = kXyHitUpperStrip;
    cursor.sub = 1;
    cursor.index = 1;
    const std::string trace = v.GetToolTipText(cursor).GetString();
    EXPECT_EQ(trace.rfind("CursorB : XY1 ", 0), 0u) << trace;
    EXPECT_TRUE(endsWith(trace, " (25)")) << trace;
    XyHitInfo zero = cursor;
    zero.part = kXyHitSideStrip;
    zero.sub = 3;
    EXPECT_TRUE(v.GetToolTipText(zero).IsEmpty());
    v.SetCursorMode(2, false);
    EXPECT_EQ(std::string(v.GetToolTipText(cursor).GetString()), "CursorB : XY1");

    // The X and Y gauges name the channels of the graph plotted against them.
    h.Composed();
    const CXyView::Panel& p = v.GetPanel(0);
    ASSERT_FALSE(p.xGauge.IsRectEmpty());
    ASSERT_FALSE(p.yGauge.IsRectEmpty());
    const CWaveHeadInfo& head = h.doc.GetHead(0);
    EXPECT_EQ(v.GetToolTipText(v.HitTestPart(p.xGauge.CenterPoint())), head.GetChannelName(0, 0, 0));
    EXPECT_EQ(v.GetToolTipText(v.HitTestPart(p.yGauge.CenterPoint())), head.GetChannelName(0, 1, 0));
    EXPECT_FALSE(head.GetChannelName(0, 0, 0) == head.GetChannelName(0, 1, 0));
}

// The header's recording history is the pen-change table of a second-family file: with
// pen change on, the line takes the next pens' colours after each position.
TEST(XyView, PenChangePositionsComeFromTheRecordingHistory) {
    XyHarness h;
    wavefix::Code11Options o;
    o.dataCount = 200;
    ASSERT_TRUE(h.Open(WriteFixture("history11.MEM", wavefix::WriteCode11File(o))));
    CXyView& v = h.view;
    EXPECT_TRUE(v.GetPenChangePositions().empty());
    ASSERT_GE(v.GetXyGraphCount(), 1);

    // Pen 3 of the cycle (the graph's own offset is 0), reached after the third position.
    const auto count = [&](const QImage& img, QRgb rgb) {
        int n = 0;
        const CRect g = v.GetPanel(0).graph;
        for (int y = g.top; y < g.bottom; ++y)
            for (int x = g.left; x < g.right; ++x) n += (img.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF);
        return n;
    };
    const QRgb pen3 = qRgb(0x00, 0xFF, 0xFF);
    // The cursor lines invert what they cross: over a red trace they would show pen 3's colour.
    v.SetCursorMode(2, false);
    v.SendMessage(WM_COMMAND, 33824, 0);  // Change Color on
    CWaveHeadInfo& head = h.doc.GetHead(0);
    head.m_nHistoryPos = {150, 50, 100};
    head.m_nHistoryCount = 3;
    v.OnUpdate(nullptr, kHintApplySettings, nullptr);
    EXPECT_EQ(v.GetPenChangePositions(), (std::vector<std::int64_t>{50, 100, 150}));
    EXPECT_GT(count(h.Composed(), pen3), 0);

    // A count of 0 leaves the table empty whatever the entries hold.
    head.m_nHistoryCount = 0;
    v.OnUpdate(nullptr, kHintApplySettings, nullptr);
    EXPECT_TRUE(v.GetPenChangePositions().empty());
    EXPECT_EQ(count(h.Composed(), pen3), 0);
}

// The logging broadcast after Invert re-reads the polarity from the header: the channel's
// trace turns over on every sheet; a plain redraw keeps the items as they were.
TEST(XyView, BroadcastTakesTheInvertFlagFromTheHeader) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("invert.MEM", wavefix::WriteCode1File(SineOptions()))));
    CXyView& v = h.view;
    const DisplayItem* first = v.GetItem(kAnaKind, 0, 0);
    const DisplayItem* onSheet5 = v.GetItem(kAnaKind, 5, 0);
    ASSERT_TRUE(first && onSheet5);
    const double gain = first->gain;
    ASSERT_GT(gain, 0.0);
    h.doc.GetHead(0).AnalogChW(0, static_cast<int>(first->channel)).m_bInverted = 1;
    v.UpdateView(12);
    EXPECT_EQ(first->gain, gain);
    v.OnUpdate(nullptr, kHintLoggingBroadcast, nullptr);
    EXPECT_EQ(first->gain, -gain);
    EXPECT_EQ(onSheet5->gain, -gain);
    EXPECT_EQ(v.GetItem(kAnaKind, 0, 1)->gain, gain);
}
