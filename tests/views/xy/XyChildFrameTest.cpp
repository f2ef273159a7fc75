// The X-Y view in its child frame, opened through a document template.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "XyViewHarness.h"
#include "app/tooldlg/AppHost.h"
#include "app/tooldlg/AppSettings.h"
#include "platform/base/Profile.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CMultiDocTemplate.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Messages.h"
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
