// Window rectangles under a window manager (run by desktop.py's session, which gives the
// process its own X server with openbox). A top-level window's rectangle is its frame
// rectangle, title bar and borders included, whichever call reads or sets it, before the
// window first shows as after: what a window reports is what, set again, puts it back in the
// same place at the same size, over any number of rounds.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "WindowManagerAnswers.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/DialogTemplate.h"

namespace {

CRect ToCRect(const QRect& r) { return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()); }

CRect FramedRect(const QWidget* w) { return ToCRect(Framed(w).value_or(QRect())); }

// Rectangles equal within a pixel on every side.
::testing::AssertionResult Near(const CRect& got, const CRect& want) {
    const bool ok = std::abs(got.left - want.left) <= 1 && std::abs(got.top - want.top) <= 1 &&
                    std::abs(got.right - want.right) <= 1 && std::abs(got.bottom - want.bottom) <= 1;
    if (ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.left << "," << got.top << ")-(" << got.right << ","
                                         << got.bottom << ") instead of (" << want.left << "," << want.top
                                         << ")-(" << want.right << "," << want.bottom << ")";
}

CRect WindowRect(const CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    return r;
}

const DialogTemplate& SizableTemplate() {
    static const DialogTemplate t = ParseDialogTemplates(R"(
dialog 64001 "Placed" resizable=1
  static -1 "A dialog placed by its frame" at 0 0
  buttons {
    defbutton 1 "OK"
  }
end
)").front();
    return t;
}

// A modeless dialog that takes its place in OnInitDialog, before it shows, as the tool
// dialogs take theirs from the profile.
class PlacedDlg : public CDialog {
public:
    explicit PlacedDlg(std::function<void(CDialog&)> place) : m_place(std::move(place)) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (m_place)
            m_place(*this);
        return TRUE;
    }

private:
    std::function<void(CDialog&)> m_place;
};

// Calls back at each move, resize and state change of a widget: each step of the window
// manager's answers that the program hears of.
class StepWatch : public QObject {
public:
    StepWatch(QWidget* w, std::function<void()> step) : m_step(std::move(step)) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::WindowStateChange)
            m_step();
        return false;
    }

private:
    std::function<void()> m_step;
};

class WindowFrame : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run by desktop.py session";
    }
};

} // namespace

// A dialog that takes the rectangle it reported when it was last closed, before it shows,
// comes back where and as large as it was, round after round: a whole rectangle
// (MoveWindow), a position with the size it reports (MoveWindow), a position alone
// (SetWindowPos). It runs first, so that its first dialog shows before any window of the
// process was framed.
TEST_F(WindowFrame, DialogsComeBackWhereTheyWereOverReopenings) {
    struct Way {
        const char* name;
        std::function<void(CDialog&, const CRect&)> place;
    } ways[] = {
        {"whole rectangle", [](CDialog& d, const CRect& r) { d.MoveWindow(r, FALSE); }},
        {"position, reported size",
         [](CDialog& d, const CRect& r) {
             CRect now;
             d.GetWindowRect(&now);
             d.MoveWindow(r.left, r.top, now.Width(), now.Height(), FALSE);
         }},
        {"position alone",
         [](CDialog& d, const CRect& r) {
             d.SetWindowPos(nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
         }},
    };
    int n = 0;
    for (const Way& way : ways) {
        CRect stored(200 + 40 * n, 160 + 30 * n, 200 + 40 * n + 470, 160 + 30 * n + 330);
        ++n;
        CRect first;
        for (int round = 0; round < 6; ++round) {
            PlacedDlg dlg([&](CDialog& d) { way.place(d, stored); });
            ASSERT_TRUE(dlg.CreateIndirect(SizableTemplate(), nullptr)) << way.name;
            ASSERT_TRUE(Settle(dlg.GetWidget())) << way.name;
            const CRect shown = FramedRect(dlg.GetWidget());
            EXPECT_EQ(stored.TopLeft(), shown.TopLeft()) << way.name << " round " << round;
            if (round == 0)
                first = shown;
            EXPECT_TRUE(Near(shown, first)) << way.name << " round " << round;
            EXPECT_TRUE(Near(WindowRect(dlg), shown)) << way.name << " round " << round;
            stored = WindowRect(dlg);
            dlg.DestroyWindow();
        }
        if (std::string(way.name) == "whole rectangle") {
            EXPECT_EQ(first.Size(), CSize(470, 330));
        }
    }
}

// A window created with a rectangle and shown shows that frame; one moved and sized while
// shown, or while hidden and shown again, too: by MoveWindow, SetWindowPos with and without
// a size or a position, and CenterWindow over another window.
TEST_F(WindowFrame, EveryCallThatSetsARectangleSetsTheFrame) {
    CWnd wnd;
    const CRect created(140, 120, 140 + 420, 120 + 300);
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "framed", WS_OVERLAPPEDWINDOW, created, nullptr, 0));
    EXPECT_TRUE(Near(WindowRect(wnd), created)) << "before it shows";
    wnd.ShowWindow(SW_SHOW);
    ASSERT_TRUE(Settle(wnd.GetWidget()));
    EXPECT_TRUE(Near(FramedRect(wnd.GetWidget()), created)) << "shown";
    EXPECT_TRUE(Near(WindowRect(wnd), created));

    const CRect moved(300, 200, 300 + 500, 200 + 350);
    wnd.MoveWindow(moved);
    ASSERT_TRUE(Settle(wnd.GetWidget()));
    EXPECT_TRUE(Near(FramedRect(wnd.GetWidget()), moved)) << "MoveWindow";
    EXPECT_TRUE(Near(WindowRect(wnd), moved));

    wnd.SetWindowPos(nullptr, 260, 170, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_TRUE(Settle(wnd.GetWidget()));
    const CRect placed(260, 170, 260 + 500, 170 + 350);
    EXPECT_TRUE(Near(FramedRect(wnd.GetWidget()), placed)) << "SetWindowPos without a size";
    EXPECT_TRUE(Near(WindowRect(wnd), placed));

    wnd.SetWindowPos(nullptr, 0, 0, 460, 330, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(Settle(wnd.GetWidget()));
    const CRect sized(260, 170, 260 + 460, 170 + 330);
    EXPECT_TRUE(Near(FramedRect(wnd.GetWidget()), sized)) << "SetWindowPos without a place";
    EXPECT_TRUE(Near(WindowRect(wnd), sized));

    wnd.ShowWindow(SW_HIDE);
    const CRect hidden(90, 80, 90 + 380, 80 + 260);
    wnd.SetWindowPos(nullptr, hidden.left, hidden.top, hidden.Width(), hidden.Height(), SWP_NOZORDER);
    EXPECT_TRUE(Near(WindowRect(wnd), hidden)) << "hidden";
    wnd.ShowWindow(SW_SHOW);
    ASSERT_TRUE(Settle(wnd.GetWidget()));
    EXPECT_TRUE(Near(FramedRect(wnd.GetWidget()), hidden)) << "moved while hidden";

    // Centred over another window: the frames' centres meet.
    CWnd over;
    const CRect big(200, 150, 200 + 900, 150 + 700);
    ASSERT_TRUE(over.CreateEx(0, nullptr, "over", WS_OVERLAPPEDWINDOW, big, nullptr, 0));
    over.ShowWindow(SW_SHOW);
    ASSERT_TRUE(Settle(over.GetWidget()));
    wnd.CenterWindow(&over);
    ASSERT_TRUE(Settle(wnd.GetWidget()));
    const CRect centred = FramedRect(wnd.GetWidget());
    EXPECT_LE(std::abs(centred.CenterPoint().x - big.CenterPoint().x), 1);
    EXPECT_LE(std::abs(centred.CenterPoint().y - big.CenterPoint().y), 1);
    wnd.DestroyWindow();
    over.DestroyWindow();
}

// A frame window's placement: the normal rectangle, frame included, comes back through
// SetWindowPlacement as it was, whether the window is shown normal or maximised, set before
// the window first shows or after.
TEST_F(WindowFrame, PlacementsComeBackAsTheyWere) {
    for (UINT show : {SW_SHOWNORMAL, SW_SHOWMAXIMIZED}) {
        const CRect normal(170, 130, 170 + 640, 130 + 480);
        CRect stored = normal;
        for (int round = 0; round < 3; ++round) {
            auto* frame = new CFrameWnd; // deletes itself with its window
            CREATESTRUCT cs;
            cs.x = 0;
            cs.y = 0;
            cs.cx = 300;
            cs.cy = 200;
            cs.style = WS_OVERLAPPEDWINDOW;
            cs.lpszName = "placed";
            ASSERT_TRUE(frame->CreateFrame(cs, nullptr, nullptr));
            WINDOWPLACEMENT wp;
            wp.showCmd = show;
            wp.rcNormalPosition = stored;
            frame->SetWindowPlacement(&wp);
            ASSERT_TRUE(Settle(frame->GetWidget())) << show << " round " << round;
            if (show == SW_SHOWNORMAL) {
                EXPECT_TRUE(Near(FramedRect(frame->GetWidget()), normal)) << "round " << round;
            }
            WINDOWPLACEMENT got;
            ASSERT_TRUE(frame->GetWindowPlacement(&got));
            EXPECT_EQ(got.showCmd, show);
            EXPECT_TRUE(Near(CRect(got.rcNormalPosition), normal)) << show << " round " << round;
            stored = got.rcNormalPosition;
            frame->DestroyWindow();
        }
    }
}

// A placement set on a shown maximised window reads back as it was set at once, and at each
// step the window manager's answers bring after it, whenever they come.
TEST_F(WindowFrame, APlacementSetWhileMaximisedReadsBackAsSet) {
    const CRect created(40, 30, 40 + 300, 30 + 200), want(250, 160, 250 + 900, 160 + 600);
    auto* frame = new CFrameWnd; // deletes itself with its window
    CREATESTRUCT cs;
    cs.x = created.left;
    cs.y = created.top;
    cs.cx = created.Width();
    cs.cy = created.Height();
    cs.style = WS_OVERLAPPEDWINDOW;
    cs.lpszName = "placed while maximised";
    ASSERT_TRUE(frame->CreateFrame(cs, nullptr, nullptr));
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    ASSERT_TRUE(SettleMaximized(frame->GetWidget(), true));

    std::vector<std::string> wrong;
    const auto check = [&](const char* when) {
        WINDOWPLACEMENT got;
        if (!frame->GetWindowPlacement(&got))
            wrong.push_back(std::string(when) + ": no placement");
        else if (got.showCmd != SW_SHOWMAXIMIZED)
            wrong.push_back(std::string(when) + ": shown " + std::to_string(got.showCmd));
        else if (::testing::AssertionResult near = Near(CRect(got.rcNormalPosition), want); !near)
            wrong.push_back(std::string(when) + ": " + near.message());
    };
    {
        const StepWatch watch(frame->GetWidget(), [&] { check("a step after"); });
        WINDOWPLACEMENT wp;
        wp.showCmd = SW_SHOWMAXIMIZED;
        wp.rcNormalPosition = want;
        frame->SetWindowPlacement(&wp);
        check("at once");
        EXPECT_TRUE(SettleMaximized(frame->GetWidget(), true));
        check("answered");
    }
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
    frame->DestroyWindow();
}

// A frame window that first shows maximised comes back to the frame rectangle it was given
// when it is restored, by the user through the window manager or by ShowWindow(SW_RESTORE):
// the rectangle it was created with, or the one SetWindowPlacement gave it before it showed.
// Its placement reports that rectangle while it is maximised and after. desktop.py runs it
// in a process of its own, where no other window's frame can stand in for its own.
TEST_F(WindowFrame, MaximizedStartRestoresToItsFrame) {
    const CRect want(230, 140, 230 + 1100, 140 + 700);
    struct Start {
        const char* name;
        std::function<void(CFrameWnd&)> show;
        CRect created;
    } starts[] = {
        {"created there, SW_SHOWMAXIMIZED", [](CFrameWnd& f) { f.ShowWindow(SW_SHOWMAXIMIZED); }, want},
        {"SetWindowPlacement",
         [&want](CFrameWnd& f) {
             WINDOWPLACEMENT wp;
             wp.showCmd = SW_SHOWMAXIMIZED;
             wp.rcNormalPosition = want;
             f.SetWindowPlacement(&wp);
         },
         CRect(40, 30, 40 + 300, 30 + 200)},
        {"SetWindowPlacement while maximised",
         [&want](CFrameWnd& f) {
             f.ShowWindow(SW_SHOWMAXIMIZED);
             ASSERT_TRUE(SettleMaximized(f.GetWidget(), true));
             WINDOWPLACEMENT wp;
             wp.showCmd = SW_SHOWMAXIMIZED;
             wp.rcNormalPosition = want;
             f.SetWindowPlacement(&wp);
         },
         CRect(40, 30, 40 + 300, 30 + 200)},
    };
    for (const Start& start : starts) {
        for (const bool byManager : {true, false}) {
            const std::string name = std::string(start.name) + (byManager ? ", restored by the user" : ", SW_RESTORE");
            auto* frame = new CFrameWnd; // deletes itself with its window
            CREATESTRUCT cs;
            cs.x = start.created.left;
            cs.y = start.created.top;
            cs.cx = start.created.Width();
            cs.cy = start.created.Height();
            cs.style = WS_OVERLAPPEDWINDOW;
            cs.lpszName = "maximised first";
            ASSERT_TRUE(frame->CreateFrame(cs, nullptr, nullptr)) << name;
            start.show(*frame);
            ASSERT_TRUE(SettleMaximized(frame->GetWidget(), true)) << name;
            WINDOWPLACEMENT wp;
            ASSERT_TRUE(frame->GetWindowPlacement(&wp));
            EXPECT_EQ(wp.showCmd, SW_SHOWMAXIMIZED) << name;
            EXPECT_TRUE(Near(CRect(wp.rcNormalPosition), want)) << name << ", maximised";
            if (byManager)
                RestoreByWindowManager(frame->GetWidget());
            else
                frame->ShowWindow(SW_RESTORE);
            ASSERT_TRUE(SettleMaximized(frame->GetWidget(), false)) << name;
            EXPECT_TRUE(Near(FramedRect(frame->GetWidget()), want)) << name;
            EXPECT_TRUE(Near(WindowRect(*frame), want)) << name;
            ASSERT_TRUE(frame->GetWindowPlacement(&wp));
            EXPECT_EQ(wp.showCmd, SW_SHOWNORMAL) << name;
            EXPECT_TRUE(Near(CRect(wp.rcNormalPosition), want)) << name << ", restored";
            frame->DestroyWindow();
        }
    }
}
