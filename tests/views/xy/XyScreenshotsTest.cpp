// Pictures of the X-Y view and its dialogs for a person to look at (build-*/test-output),
// with the few facts about them that a test can state.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "XyViewHarness.h"
#include "host/AppHost.h"
#include "platform/ui/CDialog.h"
#include "views/xy/XyCsrDlg.h"
#include "views/xy/XyGraphDlg.h"
#include "views/xy/XyRangeDlg.h"

using namespace xytest;

namespace {

// Four sine channels a radian apart: every pair is an ellipse.
wavefix::Code1Options FourSines() {
    wavefix::Code1Options o = SineOptions(400);
    o.usedAnalog = "1111000000000000";
    return o;
}

void Save(const QImage& img, const char* name) { img.save(QString::fromStdString(OutputPath(name))); }

struct ActiveXyHost : IAppHost {
    CView* view = nullptr;
    CView* GetActiveXyView() const override { return view; }
};

// Four graphs in a 2 x 2 division, in dots, line and markers 1 and 4.
void FourGraphs(CXyView& v) {
    v.SetGraphDivision(2, 2, false);
    const int pairs[4][2] = {{0, 1}, {0, 2}, {1, 3}, {2, 3}};
    const int styles[4] = {0, 1, 2, 5};
    v.ShowAllGraphs(false, false);
    for (int n = 0; n < 4; ++n) {
        v.SetGraphChannel(n, 0, 0, pairs[n][0], 0);
        v.SetGraphChannel(n, 1, 0, pairs[n][1], 0);
        v.SetGraphStyle(n, styles[n]);
        v.SetGraphPosition(n, n);
        v.SetGraphChEnable(n, true);
    }
    v.SetGraphChEnable(5, false);
}

}  // namespace

TEST(XyScreens, DivisionStylesGaugesAndCursors) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("four.MEM", wavefix::WriteCode1File(FourSines())), 1200, 900));
    CXyView& v = h.view;
    ASSERT_GE(v.GetXyGraphCount(), 6);
    FourGraphs(v);
    Save(h.Composed(), "xy_2x2_styles.png");
    for (int n = 0; n < 4; ++n) {
        const CRect g = v.GetPanel(n).graph;
        EXPECT_FALSE(g.IsRectEmpty());
    }
    // Gauges of types 1, 2 and 3, the second Y gauge on.
    v.SetGaugeDual(true, false);
    for (int type : {1, 2, 3}) {
        v.SetGaugeType(0, type, false);
        v.SetGaugeType(1, type, false);
        v.RecalcLayout(true, false);
        Save(h.Composed(), (std::string("xy_gauges_type") + std::to_string(type) + ".png").c_str());
        EXPECT_EQ(v.GetGaugeRowSlot(0, 0, 0), 0);
    }
    // Type 3 with count 4: panel 0 holds one graph, the other rows stay empty.
    EXPECT_EQ(v.GetGaugeRowSlot(0, 0, 1), -1);
    v.SetGaugeType(0, 1, false);
    v.SetGaugeType(1, 1, false);
    // Volt cursors, then trace cursors on graph 1.
    v.SetCursorMode(0, false);
    Save(h.Composed(), "xy_volt_cursors.png");
    v.SetCursorMode(1, false);
    v.SetCursorGraph(0, 0, 1, false);
    v.SetCursorGraph(0, 1, 1, false);
    v.SetCursorVisible(0, 0, true, false);
    v.SetCursorVisible(0, 1, true, false);
    v.SetCursorPos(0, 0, 30, false);
    v.SetCursorPos(0, 1, 70, false);
    const QImage img = h.Composed();
    Save(img, "xy_trace_cursors.png");
    // A trace cursor stands on the pixel where its sample is plotted.
    const int x = v.SampleToCursorX(1, 30), y = v.SampleToCursorY(1, 30);
    const CRect line = v.GetCursorLineRect(0, 0, 1);
    EXPECT_EQ(line.left, x);
    EXPECT_TRUE(v.GetPanel(1).graph.PtInRect(CPoint(x, y)));
}

TEST(XyScreens, TheThreeDialogsFilled) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("dialogs.MEM", wavefix::WriteCode1File(FourSines()))));
    ActiveXyHost host;
    host.view = &h.view;
    IAppHost* old = SetAppHost(&host);
    CXyCsrDlg csr;
    ASSERT_TRUE(csr.Create(nullptr));
    csr.m_showUnit = true;
    csr.Refresh();
    PumpFor(20);
    Save(csr.GetWidget()->grab().toImage(), "xy_dialog_cursor.png");
    csr.SavePlacement();
    {
        CXyRangeDlg range;
        range.m_max = h.view.GetTotalSamples() - 1;
        range.m_start = 10;
        range.m_end = 300;
        range.m_interval = 0.0001;
        ModalAnswer grab([](CDialog& d) {
            PumpFor(20);
            Save(d.GetWidget()->grab().toImage(), "xy_dialog_range.png");
            return IDCANCEL;
        });
        range.DoModal();
    }
    {
        CXyGraphDlg graphs(&h.view);
        ModalAnswer grab([](CDialog& d) {
            PumpFor(20);
            EXPECT_EQ(CutComboEntries(d.GetWidget()), std::vector<std::string>{});
            Save(d.GetWidget()->grab().toImage(), "xy_dialog_graphs.png");
            return IDCANCEL;
        });
        graphs.DoModal();
    }
    SetAppHost(old);
}
