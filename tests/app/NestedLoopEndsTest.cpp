// A view's context menu runs a nested loop: timers and posted messages go on while it is
// open, and one of them may close the view (Window > Close All). Here a zero timer inside the
// real menu's loop closes every window and then clicks the menu's first command, as a user
// would a moment later: the command reaches nothing, the code after the menu touches nothing
// that went (the sanitiser build reads every byte), and the program goes on.
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include "TestCaseDir.h"
#include "app/AppIds.h"
#include "app/StartedApp.h"
#include "fixtures/WaveFileWriter.h"
#include "views/wave/WaveView.h"
#include "views/xy/XyView.h"

namespace fs = std::filesystem;

namespace {

// In the test's own folder: ctest runs these tests side by side, and a recording another
// test is writing (its header first, then the length) does not open.
std::string Recording(const char* name) {
    const std::string p = (fs::path(TestCaseDir("nestedloopends")) / name).string();
    wavefix::Code1Options o;
    EXPECT_TRUE(wavefix::WriteSparseCode1File(p, o, 20'000));
    return p;
}

void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

std::set<int> g_keys;
short TestKeyState(int vk) { return g_keys.count(vk) ? static_cast<short>(0x8000) : 0; }

// The first enabled command of a menu (not a popup or a separator).
QAction* FirstCommand(QMenu* menu) {
    for (QAction* a : menu->actions())
        if (a->isEnabled() && !a->isSeparator() && !a->menu() && !a->text().isEmpty())
            return a;
    return nullptr;
}

// A point on the first channel's row of the remark list.
CPoint FirstChannelRow(CWaveView& v) {
    const CRect r = v.Layout().remarkRect;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; x += 4) {
            CWaveView::HitInfo hit;
            if (v.HitTestPart(CPoint(x, y), &hit) == 9 && hit.sub == 0 && hit.index == 0)
                return CPoint(x, y);
        }
    ADD_FAILURE() << "no channel row";
    return r.TopLeft();
}

class NestedLoopEnds : public ::testing::Test {
protected:
    void SetUp() override {
        file = Recording("menu.MEM");
        CWaveView::s_keyState = &TestKeyState;
        g_keys.clear();
    }
    void TearDown() override {
        CWaveView::s_keyState = &GetKeyState;
        g_keys.clear();
    }

    // A started program with the recording open in a window of the kind (FrameKind).
    CView* Open(StartedApp& s, int kind) {
        s.app.m_settings.nFrameType = kind;
        if (!s.app.OpenDocumentFile(file.c_str()))
            return nullptr;
        Settle();
        CMDIChildWnd* child = s.Frame()->MDIGetActive();
        CView* view = child ? child->GetActiveView() : nullptr;
        if (view)
            view->UpdateWindow();
        return view;
    }

    // Opens the view's context menu at `client` (in the view's coordinates); the timer closes
    // every window from inside the menu's loop and then chooses the menu's first command.
    // Answers whether the menu showed; `delivered` gets every command the main frame saw
    // apart from Close All.
    bool CloseAllInsideTheMenu(StartedApp& s, CView* view, CPoint client, std::vector<UINT>& delivered) {
        CMainFrame* f = s.Frame();
        f->MapMessage(WM_COMMAND, [f, &delivered](WPARAM w, LPARAM l) -> LRESULT {
            if (LOWORD(w) != ID_WINDOW_CLOSE_ALL)
                delivered.push_back(LOWORD(w));
            if (!f->OnCommand(w, l))
                f->DefWindowProc(WM_COMMAND, w, l);
            return 0;
        });
        bool shown = false;
        QTimer::singleShot(0, [&] {
            QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            shown = menu != nullptr;
            QPointer<QAction> choice = menu ? FirstCommand(menu) : nullptr;
            f->SendMessage(WM_COMMAND, ID_WINDOW_CLOSE_ALL);
            if (choice)
                choice->trigger();
            if (menu)
                menu->close();
        });
        CPoint screen = client;
        view->ClientToScreen(&screen);
        view->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view), MAKELPARAM(screen.x, screen.y));
        Settle();
        return shown;
    }

    std::string file;
};

} // namespace

TEST_F(NestedLoopEnds, AWaveViewClosedInsideItsMenusGetsNoCommand) {
    struct Case {
        const char* name;
        std::function<CPoint(CWaveView&)> at;
        std::set<int> keys;
    };
    const std::vector<Case> cases = {
        {"graph area", [](CWaveView& v) { return v.Layout().graph[0].CenterPoint(); }, {}},
        {"search marker",
         [](CWaveView& v) {
             const CRect g = v.Layout().graph[0];
             const std::int64_t at = v.PointToSample(g.left + 200);
             v.m_historyMarker = true;
             v.Marks().history[0] = at;
             v.Marks().historyCount = 1;
             return CPoint(v.SampleToX(at) + 2, g.top - 8);
         },
         {}},
        {"channel row", FirstChannelRow, {VK_SHIFT}},
        {"channel colours", FirstChannelRow, {VK_CONTROL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartedApp s({}, {{"Main/ConfirmExit", "0"}});
        auto* view = dynamic_cast<CWaveView*>(Open(s, 0));
        ASSERT_NE(view, nullptr);
        const CPoint at = c.at(*view);
        g_keys = c.keys;
        std::vector<UINT> delivered;
        EXPECT_TRUE(CloseAllInsideTheMenu(s, view, at, delivered));
        g_keys.clear();
        EXPECT_TRUE(s.Frame()->GetChildFrames().empty());
        EXPECT_EQ(delivered, std::vector<UINT>{});
        // The program goes on: the recording opens again.
        EXPECT_NE(Open(s, 0), nullptr);
    }
}

TEST_F(NestedLoopEnds, AnXyViewClosedInsideItsMenuGetsNoCommand) {
    StartedApp s({}, {{"Main/ConfirmExit", "0"}});
    auto* view = dynamic_cast<CXyView*>(Open(s, 2));
    ASSERT_NE(view, nullptr);
    CRect client;
    view->GetClientRect(&client);
    std::vector<UINT> delivered;
    EXPECT_TRUE(CloseAllInsideTheMenu(s, view, client.CenterPoint(), delivered));
    EXPECT_TRUE(s.Frame()->GetChildFrames().empty());
    EXPECT_EQ(delivered, std::vector<UINT>{});
    EXPECT_NE(Open(s, 2), nullptr);
}

TEST_F(NestedLoopEnds, ALoggingViewClosedInsideItsMenuGetsNoCommand) {
    StartedApp s({}, {{"Main/ConfirmExit", "0"}});
    CView* view = Open(s, 1);
    ASSERT_NE(view, nullptr);
    std::vector<UINT> delivered;
    EXPECT_TRUE(CloseAllInsideTheMenu(s, view, CPoint(20, 40), delivered));
    EXPECT_TRUE(s.Frame()->GetChildFrames().empty());
    EXPECT_EQ(delivered, std::vector<UINT>{});
    EXPECT_NE(Open(s, 1), nullptr);
}
