// The view closed while the left button holds one of its drags (Ctrl+F4, the window manager,
// the end of the program): a tracker's drag ends with its loop and the press's handler
// touches nothing of the view after it; a captured drag lets the capture go, and the moves
// and the release that follow reach nothing of the view.
#include <gtest/gtest.h>

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>
#include <set>

#include "TrackerDrag.h"
#include "WaveViewHarness.h"
#include "platform/ui/NestedLoop.h"

namespace {

std::set<int> g_held;
short HeldKeys(int vk) { return g_held.count(vk) ? static_cast<short>(0x8000) : 0; }

// A time-axis view that is deleted with its window, as the frame makes it.
struct ClosingView {
    int app = (EnsureApplication(), 0);
    CLmtrDoc doc;
    CWaveView* view = new CWaveView;
    CWndWatch alive{view};
    ClosingView() {
        g_held.clear();
        CWaveView::s_keyState = &HeldKeys;
        view->m_bAutoDelete = true;
    }
    ~ClosingView() {
        if (alive.Lives()) {
            if (view->GetSafeHwnd()) view->DestroyWindow();  // deletes it
            else delete view;
        }
        CWaveView::s_keyState = &GetKeyState;
        g_held.clear();
    }
    bool Open() {
        wavefix::Code1Options o;
        o.usedAnalog = "1100000000000000";
        o.dataCount = 20000;
        if (!doc.OnOpenDocument(wavetest::WriteFixture("drag_close.mem", wavefix::WriteCode1File(o)).c_str()))
            return false;
        view->AttachDocument(&doc);
        if (!view->Create(nullptr, "wave", WS_OVERLAPPED, CRect(0, 0, 800, 500), nullptr, 0)) return false;
        view->ShowWindow(SW_SHOW);
        PumpFor(10);
        view->OnInitialUpdate();
        view->m_style.gageType = 1;
        view->RecalcLayout(true, true);
        PumpFor(10);
        return true;
    }
};

}  // namespace

TEST(DragClose, TheViewClosedDuringADragIsLeftAloneAndLetsTheCaptureGo) {
    using Setup = std::function<CPoint(CWaveView&)>;
    const auto resize = [](int which, UINT command) -> Setup {
        return [which, command](CWaveView& v) {
            v.OnCmdMsg(command, CN_COMMAND, nullptr);
            EXPECT_TRUE(v.m_resize[which].shown);
            return v.ResizeTrackerRect(which).CenterPoint();
        };
    };
    const std::vector<DragCloseCase<CWaveView>> cases = {
        {"remark list tracker", resize(0, 33078), true},
        {"CH-marker strip tracker", resize(1, 33510), true},
        {"time-axis strip tracker", resize(2, 33494), true},
        {"gauge strip tracker", resize(3, 33715), true},
        {"title tracker", resize(4, 33716), true},
        {"new comment's band",
         [](CWaveView& v) {
             v.m_operationMode = 5;
             v.m_commentSubKind = 0;
             return v.Layout().graph[0].CenterPoint();
         },
         true},
        {"time cursor",
         [](CWaveView& v) {
             v.m_operationMode = 0;
             return v.Layout().graph[0].CenterPoint();
         },
         false},
        {"channel by its CH marker",
         [](CWaveView& v) {
             g_held = {VK_CONTROL};
             for (const auto& hit : v.m_chMarkerHits)
                 if (hit.kind == kAnaKind && hit.index == 0) return hit.box.CenterPoint();
             ADD_FAILURE() << "no CH marker of the first analog channel";
             return CPoint();
         },
         false},
    };
    ExpectDragsEndWithTheirView<ClosingView>(cases);
}
