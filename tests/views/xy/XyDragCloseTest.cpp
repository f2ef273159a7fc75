// The X-Y view closed while the left button holds one of its drags (Ctrl+F4, the window
// manager, the end of the program): a tracker's drag ends with its loop and the press's
// handler touches nothing of the view after it; a cursor drag lets the capture go.
#include <gtest/gtest.h>

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "TrackerDrag.h"
#include "XyViewHarness.h"
#include "platform/base/Profile.h"
#include "platform/ui/NestedLoop.h"

using namespace xytest;

namespace {

// An X-Y view that is deleted with its window, as the frame makes it, on a profile of its own.
struct ClosingXyView {
    int app = (EnsureApplication(), 0);
    std::unique_ptr<CProfileStore> oldProfile = SetProfileStore(std::make_unique<CMemoryProfileStore>());
    CLmtrDoc doc;
    CXyView* view = new CXyView;
    CWndWatch alive{view};
    ClosingXyView() { view->m_bAutoDelete = true; }
    ~ClosingXyView() {
        if (alive.Lives()) {
            if (view->GetSafeHwnd()) view->DestroyWindow();  // deletes it
            else delete view;
        }
        SetProfileStore(std::move(oldProfile));
    }
    bool Open() {
        if (!doc.OnOpenDocument(WriteFixture("drag_close.MEM", wavefix::WriteCode1File(SineOptions())).c_str()))
            return false;
        view->AttachDocument(&doc);
        if (!view->Create(nullptr, "xy", WS_OVERLAPPED, CRect(0, 0, 900, 640), nullptr, 0)) return false;
        view->ShowWindow(SW_SHOW);
        PumpFor(10);
        view->OnInitialUpdate();
        PumpFor(10);
        return true;
    }
};

}  // namespace

TEST(XyDragClose, TheViewClosedDuringADragIsLeftAloneAndLetsTheCaptureGo) {
    using Setup = std::function<CPoint(CXyView&)>;
    const auto run = [](CXyView& v, UINT id) { v.OnCmdMsg(id, CN_COMMAND, nullptr); };
    // A press on the tracker's own rectangle: the tracker moves it.
    const auto on = [](const CRectTracker& t) {
        CRect r;
        t.GetTrueRect(&r);
        EXPECT_NE(t.HitTest(r.CenterPoint()), CRectTracker::hitNothing);
        return r.CenterPoint();
    };
    const auto gauge = [run](int axis, UINT id) -> Setup {
        return [=](CXyView& v) {
            v.SetGaugeType(axis, 1, true);
            v.m_gaugeGraph = 0;
            run(v, id);
            EXPECT_TRUE(v.IsGaugeResizing());
            return (axis == 0 ? v.GetPanel(0).xGauge : v.GetPanel(0).yGauge).CenterPoint();
        };
    };
    const std::vector<DragCloseCase<CXyView>> cases = {
        {"title tracker",
         [=](CXyView& v) {
             run(v, ID_TITLE_RESIZE);
             return on(v.m_titleTracker);
         },
         true},
        {"remark tracker",
         [=](CXyView& v) {
             run(v, ID_REMARK_RESIZE);
             return on(v.m_remarkTracker);
         },
         true},
        {"X gauge tracker", gauge(0, 33717), true},
        {"Y gauge tracker", gauge(1, 33718), true},
        {"new comment's band",
         [](CXyView& v) {
             v.SetOperationMode(4);
             return v.GetPanel(0).graph.CenterPoint();
         },
         true},
        {"cursor",
         [](CXyView& v) {
             v.SetOperationMode(0);
             return v.GetPanel(0).graph.CenterPoint();
         },
         false},
    };
    ExpectDragsEndWithTheirView<ClosingXyView>(cases);
}
