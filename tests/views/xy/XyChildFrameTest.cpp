// The X-Y view in its child frame, opened through a document template.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QToolBar>
#include <QWidget>
#include <cstring>
#include <filesystem>
#include <memory>

#include "XyViewHarness.h"
#include "host/AppHost.h"
#include "host/AppSettings.h"
#include "platform/base/Profile.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CMultiDocTemplate.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Messages.h"
#include "header/WaveHeadInfo.h"
#include "views/xy/XyChildFrame.h"

using namespace xytest;

namespace {

// Records the commands the frame receives.
class RecordingMain : public CMDIFrameWnd {
public:
    std::vector<UINT> commands;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(LOWORD(wParam));
        return CMDIFrameWnd::OnCommand(wParam, lParam);
    }
};

struct SettingsHost : IAppHost {
    CAppSettings settings;
    CAppSettings& Settings() override { return settings; }
};

class XyFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        SetProfileStore(nullptr);
        old = SetAppHost(&host);
        app = std::make_unique<CWinApp>("Test");
        tmpl = new CMultiDocTemplate(93, RUNTIME_CLASS(CLmtrDoc), RUNTIME_CLASS(CXyChildFrame), RUNTIME_CLASS(CXyView));
        app->AddDocTemplate(tmpl);
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->LoadFrame(90));
        app->m_pMainWnd = main;
        main->MoveWindow(0, 0, 1000, 760);
        main->ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        if (main && main->IsWindow()) main->DestroyWindow();
        app.reset();
        PumpFor(10);
        SetAppHost(old);
    }
    SettingsHost host;
    IAppHost* old = nullptr;
    std::unique_ptr<CWinApp> app;
    CMultiDocTemplate* tmpl = nullptr;
    CMDIFrameWnd* main = nullptr;
};

}  // namespace

TEST_F(XyFrameTest, TitleStatusBarRangePaneAndFrameTypeAtClose) {
    CDocument* doc = app->OpenDocumentFile(WriteFixture("DATA.MEM", wavefix::WriteCode1File(SineOptions(400))).c_str());
    ASSERT_NE(doc, nullptr);
    auto* frame = dynamic_cast<CXyChildFrame*>(main->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    PumpFor(30);
    EXPECT_EQ(frame->GetWindowText(), CString("XY Screen <DATA.MEM>"));
    CXyView* view = frame->GetXyView();
    ASSERT_NE(view, nullptr);
    // The range pane shows the synthesis range; a double click on it asks for the dialog.
    CXyStatusBar& bar = frame->GetStatusBar();
    EXPECT_NE(bar.GetPaneText(CXyStatusBar::kRangePane).Find(" to "), -1);
    CRect pane;
    bar.GetItemRect(CXyStatusBar::kRangePane, &pane);
    int asked = 0;
    ModalAnswer range([&asked](CDialog& d) {
        asked += d.GetDlgItem(1264) != nullptr ? 1 : 0;  // the range dialog's limit label
        return IDCANCEL;
    });
    bar.OnLButtonDblClk(0, pane.CenterPoint());
    PumpFor(20);
    EXPECT_EQ(asked, 1);
    // A second frame on the document is numbered.
    CFrameWnd* other = tmpl->CreateNewFrame(doc, frame);
    tmpl->InitialUpdateFrame(other, doc, TRUE);
    PumpFor(20);
    other->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(other->GetWindowText(), CString("XY Screen <DATA.MEM:2>"));
    // Closing makes the next file choose the X-Y view.
    host.settings.nFrameType = -1;
    other->OnClose();
    PumpFor(20);
    EXPECT_EQ(host.settings.nFrameType, 2);
    main->MDIMaximize(frame);
    PumpFor(30);
    frame->GetWidget()->repaint();
    PumpFor(20);
    frame->GetWidget()->grab().toImage().save(QString::fromStdString(OutputPath("xy_frame.png")));
}

// The trigger pane carries the GPS position after the trigger time when the header's
// valid flag is set, and nothing of it otherwise.
TEST_F(XyFrameTest, TriggerPaneShowsTheGpsPosition) {
    CDocument* doc = app->OpenDocumentFile(WriteFixture("GPS.MEM", wavefix::WriteCode1File(SineOptions(40))).c_str());
    ASSERT_NE(doc, nullptr);
    auto* frame = dynamic_cast<CXyChildFrame*>(main->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    PumpFor(20);
    CWaveHeadInfo& h = static_cast<CLmtrDoc*>(doc)->GetHead(0);
    auto field = [&](int k, const char* t) {
        std::memset(h.m_HeaderBlockQ.data() + 12 * k, 0, 12);
        std::memcpy(h.m_HeaderBlockQ.data() + 12 * k, t, std::strlen(t));
    };
    std::memcpy(h.m_HeaderBlockQ.data(), "HQ", 2);
    h.m_bHeaderBlockQ = 1;
    field(6, "1");
    field(9, "35.681236");
    field(10, "139.767125");
    field(11, "45.5");
    field(12, "5.2");
    field(14, "12.3");
    field(21, "01:02:03");
    frame->UpdateStatusBar(&h, false);
    const CString trigger = h.GetTriggerTimeText(true, true, false);
    const std::string shown = frame->GetStatusBar().GetPaneText(3).GetString();
    EXPECT_NE(shown.find(std::string(trigger.GetString()) + " (01:02:03 35.681236N, 139.767125E, 40.3m 12.3km/h)"),
              std::string::npos) << shown;
    field(6, "0");
    frame->UpdateStatusBar(&h, false);
    EXPECT_EQ(std::string(frame->GetStatusBar().GetPaneText(3).GetString()).find('('), std::string::npos);
}

// Tool bar 69 in the frame's rebar: a picture on every button, the commands reach the view,
// the buttons follow its state; 33414 hides the bar and the close keeps that.
TEST_F(XyFrameTest, ToolBarButtonsReachTheViewAndTheToggleIsKept) {
    ASSERT_NE(app->OpenDocumentFile(WriteFixture("BAR.MEM", wavefix::WriteCode1File(SineOptions(400))).c_str()), nullptr);
    auto* frame = dynamic_cast<CXyChildFrame*>(main->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    PumpFor(30);
    CXyView* view = frame->GetXyView();
    ASSERT_NE(view, nullptr);
    CXyToolBar& bar = frame->GetToolBar();
    ASSERT_TRUE(bar.IsWindow());
    EXPECT_TRUE(bar.IsWindowVisible());
    auto* qbar = qobject_cast<QToolBar*>(bar.GetWidget());
    ASSERT_NE(qbar, nullptr);
    int buttons = 0;
    for (QAction* a : qbar->actions()) {
        if (a->isSeparator()) continue;
        ++buttons;
        EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
    }
    EXPECT_EQ(buttons, 12);
    qbar->grab().toImage().save(QString::fromStdString(OutputPath("xy_toolbar.png")));

    // Cursor B operation mode, and again back to none.
    ASSERT_TRUE(bar.ClickButton(32827));
    EXPECT_EQ(view->GetOperationMode(), 1);
    bar.UpdateButtons(frame);
    EXPECT_TRUE(bar.IsButtonChecked(32827));
    EXPECT_FALSE(bar.IsButtonChecked(32826));
    ASSERT_TRUE(bar.ClickButton(32827));
    EXPECT_EQ(view->GetOperationMode(), 16);
    // Trace cursors: the cursor operation modes are off then.
    ASSERT_TRUE(bar.ClickButton(33443));
    EXPECT_EQ(view->GetCursorMode(), 1);
    bar.UpdateButtons(frame);
    EXPECT_TRUE(bar.IsButtonChecked(33443));
    EXPECT_FALSE(bar.IsButtonEnabled(32826));
    EXPECT_TRUE(bar.IsButtonEnabled(32831));
    ASSERT_TRUE(bar.ClickButton(32831));
    EXPECT_EQ(view->GetOperationMode(), 4);

    frame->SendMessage(WM_COMMAND, ID_XY_TOOLBAR, 0);
    EXPECT_FALSE(bar.IsWindowVisible());
    frame->SendMessage(WM_CLOSE, 0, 0);
    PumpFor(20);
    EXPECT_EQ(GetProfileInt("Xy", "ShowToolBar", 1), 0u);
    ASSERT_NE(app->OpenDocumentFile(WriteFixture("BAR2.MEM", wavefix::WriteCode1File(SineOptions(400))).c_str()), nullptr);
    auto* next = dynamic_cast<CXyChildFrame*>(main->MDIGetActive());
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->GetToolBar().IsWindowVisible());
}

// A frame that the window manager moves while the view composes its first picture (no
// size change) draws the traces that the move left out once the move ends.
TEST_F(XyFrameTest, TracesLeftOutDuringAMoveAreDrawnWhenItEnds) {
    ASSERT_NE(app->OpenDocumentFile(
                  WriteFixture("MOVE.MEM", wavefix::WriteCode1File(SineOptions(400))).c_str()),
              nullptr);
    auto* frame = dynamic_cast<CXyChildFrame*>(main->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    PumpFor(30);
    CXyView* view = frame->GetXyView();
    ASSERT_NE(view, nullptr);
    const auto shown = [view] {
        PumpFor(20);
        return view->GetSurface().copy();
    };
    view->RecalcLayout(true, true);
    const QImage whole = shown();
    frame->SendMessage(WM_ENTERSIZEMOVE, 0, 0);
    view->RecalcLayout(true, true);
    ASSERT_NE(shown(), whole) << "composed during the move: the graphs without traces";
    frame->SendMessage(WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(shown(), whole);
}
