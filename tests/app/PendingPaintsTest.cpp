// A logging and an X-Y frame open on one document, then the event loop paints the main window.
// The X-Y drawing polls for Esc from inside that paint; a deletion run by the poll freed a
// child list the toolkit was walking, and the program ended.
#include <filesystem>

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include "TestPaths.h"
#include "app/MainFrame.h"
#include "app/StartedApp.h"
#include "document/ui/DocumentCommands.h"
#include "fixtures/DemoFolder.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CView.h"
#include "views/logging/LoggingChildFrame.h"
#include "views/xy/XyChildFrame.h"
#include "UiTestSupport.h"

namespace fs = std::filesystem;

namespace {

TEST(PendingPaints, LoggingAndXyFramesOnOneDocumentPaint) {
    const fs::path d = fs::path(TestOutputDir()) / "lmtrapp" / "pendingpaints";
    fs::remove_all(d);
    fs::create_directories(d);
    ASSERT_TRUE(wavefix::WriteDemoFolder(d.string()));
    StartedApp s({(d / wavefix::kDemoMainFile).string()});
    ASSERT_TRUE(s.started);
    CMainFrame* main = s.Frame();
    main->GetWidget()->resize(1100, 700);
    main->SendMessage(WM_COMMAND, ID_VIEW_KIND_WAVE + 1);
    main->SendMessage(WM_COMMAND, ID_VIEW_KIND_WAVE + 2);
    CMDIChildWnd* logging = nullptr;
    bool xy = false;
    for (CMDIChildWnd* f : main->GetChildFrames()) {
        if (f->IsKindOf(RUNTIME_CLASS(CLoggingChildFrame)))
            logging = f;
        xy = xy || f->IsKindOf(RUNTIME_CLASS(CXyChildFrame));
    }
    ASSERT_NE(logging, nullptr);
    EXPECT_TRUE(xy);
    main->MDIActivate(logging);
    if (CView* v = logging->GetActiveView())
        v->SetFocus();
    QCoreApplication::processEvents();
    s.app.RunIdleProcessing();
    QCoreApplication::processEvents();
    EXPECT_EQ(main->MDIGetActive(), logging);
    EXPECT_TRUE(main->GetWidget()->grab().toImage().save(QString(TestOutputDir()) + "/app_logging_pending_paints.png"));
}

} // namespace
