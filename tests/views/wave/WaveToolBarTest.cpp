// The time-axis frame's bars and placement: tool bar 70 in its rebar with a picture on
// every button and its commands reaching the view, the bar toggles kept in the profile,
// the show command and the minimum tracking size.
#include <gtest/gtest.h>

#include "WaveViewHarness.h"

#include <QAction>
#include <QToolBar>
#include <filesystem>
#include <memory>

#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/base/Profile.h"
#include "platform/base/WindowPlacement.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CMultiDocTemplate.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Messages.h"
#include "platform/ui/UiTestSupport.h"
#include "views/wave/WaveChildFrame.h"
#include "views/wave/WaveView.h"

namespace {

// This fixture uses the same MDI setup as the panes fixture, with a 900×700 main frame. Each test
// opens its own frame through Open.
class WaveFrameBars : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        SetProfileStore(nullptr);
        app = std::make_unique<CWinApp>("Test");
        app->AddDocTemplate(new CMultiDocTemplate(91, RUNTIME_CLASS(CLmtrDoc), RUNTIME_CLASS(CWaveChildFrame),
                                                  RUNTIME_CLASS(CWaveView)));
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->LoadFrame(90));
        app->m_pMainWnd = main;
        main->MoveWindow(0, 0, 900, 700);
        main->ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        if (main && main->IsWindow()) main->DestroyWindow();
        app.reset();
        PumpFor(10);
    }
    // Open writes a two-channel code-1 file and opens it. It returns the active child frame, or
    // null if opening failed or that frame is not a wave frame.
    CWaveChildFrame* Open() {
        wavefix::Code1Options o;
        o.usedAnalog = "1100000000000000";
        o.dataCount = 20000;
        const auto dir = wavetest::ProcessTempDir("lm_wavebars_test");
        std::filesystem::create_directories(dir);
        const std::string path = (dir / "BARS.MEM").string();
        wavefix::WriteBytesToFile(path, wavefix::WriteCode1File(o));
        if (!app->OpenDocumentFile(path.c_str())) return nullptr;
        PumpFor(20);
        return dynamic_cast<CWaveChildFrame*>(main->MDIGetActive());
    }
    std::unique_ptr<CWinApp> app;
    CMDIFrameWnd* main = nullptr;
};

}  // namespace

TEST_F(WaveFrameBars, ToolBarButtonsHavePicturesAndReachTheView) {
    CWaveChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    CWaveToolBar& bar = frame->ToolBar();
    ASSERT_TRUE(bar.IsWindow());
    EXPECT_TRUE(bar.IsWindowVisible());
    auto* qbar = qobject_cast<QToolBar*>(bar.GetWidget());
    ASSERT_NE(qbar, nullptr);
    int buttons = 0;
    // Separators are skipped; each of the 11 remaining actions must carry an icon.
    for (QAction* a : qbar->actions()) {
        if (a->isSeparator()) continue;
        ++buttons;
        EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
    }
    EXPECT_EQ(buttons, 11);

    CWaveView* view = frame->GetWaveView(0);
    ASSERT_NE(view, nullptr);
    // The view is made active so the bar's commands are sent to it.
    frame->SetActiveView(view);
    // This records whether time cursor 0 of the current set is shown; clicking button 32962 must
    // flip it.
    const bool shown = view->Marks().timeShown[view->Marks().timeSet][0];
    ASSERT_TRUE(bar.ClickButton(32962));
    EXPECT_NE(view->Marks().timeShown[view->Marks().timeSet][0], shown);
    // Button 32827 sets operation mode 1; after UpdateButtons it is checked and 32826 is not.
    ASSERT_TRUE(bar.ClickButton(32827));
    EXPECT_EQ(view->m_operationMode, 1);
    bar.UpdateButtons(frame);
    EXPECT_TRUE(bar.IsButtonChecked(32827));
    EXPECT_FALSE(bar.IsButtonChecked(32826));
}

TEST_F(WaveFrameBars, TogglesAndPlacementAreKept) {
    CWaveChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    MINMAXINFO mmi;
    frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    EXPECT_EQ(mmi.ptMinTrackSize.x, 300);
    EXPECT_EQ(mmi.ptMinTrackSize.y, 360);

    // Each command hides its bar. Closing the maximised frame stores both toggles and the show
    // state under "Wave". The defaults passed to GetProfileInt (1, 1, 0) differ from the expected
    // values, so a pass proves the values were written.
    frame->SendMessage(WM_COMMAND, ID_WAVE_TOOLBAR, 0);
    EXPECT_FALSE(frame->ToolBar().IsWindowVisible());
    frame->SendMessage(WM_COMMAND, ID_WAVE_STATUSBAR, 0);
    EXPECT_FALSE(frame->StatusBar().IsWindowVisible());
    main->MDIMaximize(frame);
    PumpFor(20);
    frame->SendMessage(WM_CLOSE, 0, 0);
    PumpFor(20);
    EXPECT_EQ(GetProfileInt("Wave", "ShowToolBar", 1), 0u);
    EXPECT_EQ(GetProfileInt("Wave", "ShowStatusBar", 1), 0u);
    EXPECT_EQ(GetProfileInt("Wave", "CmdShow", 0), static_cast<UINT>(SW_SHOWMAXIMIZED));

    // The next frame opens maximised without its bars.
    CWaveChildFrame* next = Open();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->IsZoomed());
    EXPECT_FALSE(next->ToolBar().IsWindowVisible());
    EXPECT_FALSE(next->StatusBar().IsWindowVisible());
}
