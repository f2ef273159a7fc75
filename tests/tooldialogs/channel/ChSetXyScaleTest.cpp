// The Waveform Control dialog over an X-Y view of the demo's short recording: the XY rows, the
// scale page and the view's gauges show one scale for each axis when the view opens and after
// a change on the page, the numbers worked out here from the recording's ranges per division.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ChannelScene.h"
#include "common/controls/CColorListCtrl.h"
#include "document/LmtrDoc.h"
#include "fixtures/DemoFolder.h"
#include "header/WaveHeadInfo.h"
#include "host/RecordingAppHost.h"
#include "platform/base/Profile.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/UiTestSupport.h"
#include "tooldialogs/channel/ChSetDlg.h"
#include "tooldialogs/channel/ChSetFormat.h"
#include "views/xy/XyView.h"

namespace {

// The demo writes the short recording with these ranges per division (5 V on channel 1,
// 1 V on channel 3), in volts.
constexpr double kVoltsPerDiv[4] = {5.0, 2.0, 1.0, 0.5};

std::string ShortRecording() {
    for (const wavefix::DemoFile& f : wavefix::BuildDemoFiles())
        if (f.name == "DEMO_SHORT.MEM")
            return channeltest::WriteFixture(f.name, f.bytes);
    return {};
}

// What one axis shows at a magnification factor and a position in per cent: the ends of a
// graph of `divisions` divisions, the zero line moved from the centre by the position.
struct Expected {
    const char* zoom;
    int position;
    double upper, lower;
};
Expected Axis(const char* zoom, double factor, int position, double voltsPerDiv, int divisions) {
    const double half = divisions / 2.0;
    const double shift = (position - 50) / 50.0 * half; // divisions the zero line moves up
    return {zoom, position, (half - shift) * voltsPerDiv / factor,
            (-half - shift) * voltsPerDiv / factor};
}

CString Plain(double v) {
    CString s;
    s.Format("%g", v);
    return s;
}

struct XyScene {
    int app = (EnsureApplication(), 0);
    // The view and the dialog read and write their settings in a profile of the test's own,
    // given back after the view's destructor has written to it.
    struct OwnProfile {
        std::unique_ptr<CProfileStore> old =
            SetProfileStore(std::make_unique<CMemoryProfileStore>());
        ~OwnProfile() { SetProfileStore(std::move(old)); }
    } profile;
    CRecordingAppHost host;
    IAppHost* previous = SetAppHost(&host);
    CLmtrDoc doc;
    CXyView view;
    CChSetDlg dlg;

    XyScene(const XyScene&) = delete;
    XyScene& operator=(const XyScene&) = delete;
    XyScene() {
        const std::string path = ShortRecording();
        EXPECT_TRUE(doc.OnOpenDocument(path.c_str()));
        view.AttachDocument(&doc);
        view.Create(nullptr, "xy", WS_OVERLAPPED, CRect(0, 0, 900, 640), nullptr, 0);
        view.ShowWindow(SW_SHOW);
        PumpFor(5);
        view.OnInitialUpdate();
        host.mainWindow = true;
        host.frameKind = 1;
        host.xyView = &view;
        host.viewDocument = &doc;
        dlg.Create(nullptr);
        dlg.ShowWindow(SW_SHOW);
        dlg.UpdateList(true);
    }
    ~XyScene() {
        if (dlg.IsWindow())
            dlg.DestroyWindow();
        if (view.GetSafeHwnd())
            view.DestroyWindow();
        SetAppHost(previous);
    }

    CString Cell(int row, int column) { return dlg.XyList().GetItemText(row, column); }
    CString PageText(int id) {
        CString t;
        dlg.WavePage().GetDlgItemText(id, t);
        return t;
    }
    // Row 2g + axis of graph g: its cells, the page showing it, and the view's gauge ends.
    void ExpectAxis(int graph, int axis, const Expected& e) {
        SCOPED_TRACE(axis ? "Y axis" : "X axis");
        const int row = 2 * graph + axis;
        CString pos;
        pos.Format("%d%%", e.position);
        EXPECT_STREQ(Cell(row, 3).GetString(), e.zoom);
        EXPECT_EQ(Cell(row, 5), pos);
        EXPECT_EQ(Cell(row, 6), Plain(e.upper));
        EXPECT_EQ(Cell(row, 7), Plain(e.lower));
        dlg.SelectXyItem(row);
        auto* zoom = static_cast<CComboBox*>(dlg.WavePage().GetDlgItem(CChSetWavePage::IDC_ZOOM));
        ASSERT_NE(zoom, nullptr);
        CString zoomText;
        zoom->GetLBText(zoom->GetCurSel(), zoomText);
        EXPECT_STREQ(zoomText.GetString(), e.zoom);
        pos.Format("%d", e.position);
        EXPECT_EQ(PageText(CChSetWavePage::IDC_POS), pos);
        EXPECT_EQ(PageText(CChSetWavePage::IDC_UPPER_TEXT), Plain(e.upper));
        EXPECT_EQ(PageText(CChSetWavePage::IDC_LOWER_TEXT), Plain(e.lower));
        // The gauge's upper end is division 0, its lower end the last division.
        const XyGraphSetting* g = view.XyGraphAt(graph);
        ASSERT_NE(g, nullptr);
        double top = 0, bottom = 0;
        ASSERT_TRUE(view.GaugeValueAt(*g, axis, 0, &top));
        ASSERT_TRUE(view.GaugeValueAt(*g, axis, view.GetDivisions(), &bottom));
        EXPECT_NEAR(top, e.upper, 1e-6);
        EXPECT_NEAR(bottom, e.lower, 1e-6);
    }
};

} // namespace

// The view opens at x1 with the zero line in the middle; the page then chooses x1/2 at 0 %
// for the Y axis and x2 at 75 % for the X axis, and the gauges follow.
TEST(ChSetXyScale, PageRowsAndGaugesShowOneScaleAtOpeningAndAfterAChange) {
    XyScene s;
    ASSERT_EQ(s.dlg.XyList().GetItemCount(), 32);
    // Graph 1 draws channel 3 against channel 1.
    ASSERT_EQ(s.view.GetGraphChannel(0, 0) & 0xFFFF, 0u);
    ASSERT_EQ(s.view.GetGraphChannel(0, 1) & 0xFFFF, 2u);
    const int divisions = static_cast<int>(s.doc.GetHead(0).m_Unit.m_nVertDivisions);
    ASSERT_EQ(s.view.GetDivisions(), divisions);
    const double x = kVoltsPerDiv[0], y = kVoltsPerDiv[2];

    struct Step {
        const char* what;
        int axis;     // the row chosen on the page, -1 for none
        int magIndex; // table index of the factor chosen
        int position; // per cent typed
        Expected xAxis, yAxis;
    } steps[] = {
        {"at opening", -1, 0, 0, Axis("x1", 1, 50, x, divisions), Axis("x1", 1, 50, y, divisions)},
        {"Y axis x1/2 at 0 %", 1, 0, 0, Axis("x1", 1, 50, x, divisions),
         Axis("x1/2", 0.5, 0, y, divisions)},
        {"X axis x2 at 75 %", 0, 2, 75, Axis("x2", 2, 75, x, divisions),
         Axis("x1/2", 0.5, 0, y, divisions)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.axis >= 0) {
            s.dlg.SelectXyItem(step.axis);
            CChSetWavePage& page = s.dlg.WavePage();
            auto* zoom = static_cast<CComboBox*>(page.GetDlgItem(CChSetWavePage::IDC_ZOOM));
            ASSERT_NE(zoom, nullptr);
            zoom->SetCurSel(chset::kMagListPos[step.magIndex]);
            CString pos;
            pos.Format("%d", step.position);
            page.SetDlgItemText(CChSetWavePage::IDC_POS, pos);
            page.ApplyMagnification(true);
        }
        s.ExpectAxis(0, 0, step.xAxis);
        s.ExpectAxis(0, 1, step.yAxis);
    }
}
