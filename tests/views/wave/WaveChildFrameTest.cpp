// The time-axis view in its child frame, opened through a document template.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "TestPaths.h"
#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/base/Profile.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CMultiDocTemplate.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/UiTestSupport.h"
#include "views/wave/WaveChildFrame.h"
#include "views/wave/WaveView.h"

namespace {

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        SetProfileStore(nullptr);
        app = std::make_unique<CWinApp>("Test");
        tmpl = new CMultiDocTemplate(91, RUNTIME_CLASS(CLmtrDoc), RUNTIME_CLASS(CWaveChildFrame),
                                     RUNTIME_CLASS(CWaveView));
        app->AddDocTemplate(tmpl);
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->LoadFrame(90));
        app->m_pMainWnd = main;
        main->MoveWindow(0, 0, 800, 600);
        main->ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        if (main && main->IsWindow()) main->DestroyWindow();
        app.reset();
        PumpFor(10);
    }
    std::string Fixture() {
        wavefix::Code1Options o;
        o.usedAnalog = "1111000000000000";
        o.dataCount = 20000;
        o.pattern = wavefix::Pattern::Sine;
        const auto dir = std::filesystem::temp_directory_path() / "lm_waveframe_test";
        std::filesystem::create_directories(dir);
        const std::string path = (dir / "DATA.MEM").string();
        wavefix::WriteBytesToFile(path, wavefix::WriteCode1File(o));
        return path;
    }
    void Shot(CWnd* w, const char* name) {
        w->GetWidget()->repaint();
        PumpFor(20);
        const QImage img = w->GetWidget()->grab().toImage();
        img.save(QString("%1/%2").arg(TestOutputDir()).arg(name));
    }
    std::unique_ptr<CWinApp> app;
    CMultiDocTemplate* tmpl = nullptr;
    CMDIFrameWnd* main = nullptr;
};

}  // namespace

TEST_F(FrameTest, SplitsIntoFourPanesAndBack) {
    CDocument* doc = app->OpenDocumentFile(Fixture().c_str());
    ASSERT_NE(doc, nullptr);
    auto* frame = dynamic_cast<CWaveChildFrame*>(main->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    main->MDIMaximize(frame);
    PumpFor(30);
    EXPECT_EQ(frame->GetPaneCount(), 1);
    ASSERT_NE(frame->GetWaveView(0), nullptr);
    EXPECT_EQ(frame->GetWaveView(1), nullptr);
    EXPECT_EQ(frame->GetWindowText(), CString("Waveform Screen <DATA.MEM>"));
    Shot(frame, "waveframe_single.png");
    frame->ToggleSplit();
    PumpFor(30);
    EXPECT_EQ(frame->GetPaneCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_NE(frame->GetWaveView(i), nullptr) << i;
    EXPECT_EQ(frame->GetWaveView(4), nullptr);
    Shot(frame, "waveframe_split.png");
    frame->ToggleSplit();
    PumpFor(30);
    EXPECT_EQ(frame->GetPaneCount(), 1);
}
