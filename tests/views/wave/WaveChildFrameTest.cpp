// The time-axis view in its child frame, opened through a document template.
#include <gtest/gtest.h>

#include "WaveViewHarness.h"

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
#include "platform/ui/StatusBarWidget.h"
#include "platform/ui/UiTestSupport.h"
#include "header/WaveHeadInfo.h"
#include "header/WaveHeadLoadRecords.h"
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
        const auto dir = wavetest::ProcessTempDir("lm_waveframe_test");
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

// Pane 0's marks go to every new pane; a setter with sync reaches each other pane once.
TEST_F(FrameTest, PanesStayInStep) {
    CDocument* doc = app->OpenDocumentFile(Fixture().c_str());
    ASSERT_NE(doc, nullptr);
    auto* frame = dynamic_cast<CWaveChildFrame*>(main->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    main->MDIMaximize(frame);
    PumpFor(30);
    CWaveView* first = frame->GetWaveView(0);
    ASSERT_NE(first, nullptr);
    first->ShowTimeCursor(0, true, false);
    first->SetTimeCursor(0, 1234, false);
    first->SetSearchMark(5, false);
    first->SetSearchMark(7, false);
    first->SetSectionRange(100, 900, false);
    frame->ToggleSplit();
    PumpFor(30);
    ASSERT_EQ(frame->GetPaneCount(), 4);
    for (int i = 1; i < 4; ++i) {
        CWaveView* v = frame->GetWaveView(i);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->GetTimeCursor(0), 1234) << i;
        EXPECT_TRUE(v->Marks().timeShown[1][0]) << i;
        EXPECT_EQ(v->Marks().historyCount, 2) << i;
        EXPECT_EQ(v->GetSearchHistory(1), 7) << i;
        EXPECT_EQ(v->Marks().sectionStart, 100) << i;
    }
    // Each pane redraws the cursor move once: the removal (0x200, none) and the new cursors.
    for (int i = 0; i < 4; ++i) frame->GetWaveView(i)->m_drawLog.clear();
    frame->GetWaveView(2)->SetTimeCursor(0, 4321, true, true);
    for (int i = 0; i < 4; ++i) {
        CWaveView* v = frame->GetWaveView(i);
        EXPECT_EQ(v->GetTimeCursor(0), 4321) << i;
        ASSERT_EQ(v->m_drawLog.size(), 2u) << i;
        EXPECT_EQ(v->m_drawLog[0].compose, 0x200);
        EXPECT_EQ(v->m_drawLog[1].compose, 0x308);
        EXPECT_EQ(v->m_drawLog[1].transfer, 0x10A);
    }
    // A zoom with sync brings every pane to the same samples.
    CWaveView* p3 = frame->GetWaveView(3);
    p3->SetTimeZoom(p3->GetZoomTable().defaultIndex + 1, 10000, true);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(frame->GetWaveView(i)->GetTimeMag(), p3->GetTimeMag()) << i;
        EXPECT_EQ(frame->GetWaveView(i)->GetFirstVisibleSample(), p3->GetFirstVisibleSample()) << i;
    }
    Shot(frame, "waveframe_split_cursors.png");
    // Index mapping with one column (two rows): index 1 is the lower pane, 3 is none.
    frame->Splitter().DeleteColumn(1);
    PumpFor(20);
    EXPECT_EQ(frame->GetPaneCount(), 2);
    EXPECT_EQ(frame->GetWaveView(1), frame->Splitter().GetPane(1, 0));
    EXPECT_EQ(frame->GetWaveView(3), nullptr);
}

// A frame whose panes never had the focus hands nothing back to the header record; the
// pane that had it does. A second frame keeps the document open.
TEST_F(FrameTest, CloseStoresOnlyFromTheFocusedPane) {
    auto* doc = dynamic_cast<CLmtrDoc*>(app->OpenDocumentFile(Fixture().c_str()));
    ASSERT_NE(doc, nullptr);
    auto* frame = dynamic_cast<CWaveChildFrame*>(main->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    for (int focused : {0, 1}) {
        CFrameWnd* other = tmpl->CreateNewFrame(doc, frame);
        ASSERT_NE(other, nullptr);
        tmpl->InitialUpdateFrame(other, doc, TRUE);
        PumpFor(20);
        auto* second = dynamic_cast<CWaveChildFrame*>(other);
        ASSERT_NE(second, nullptr);
        CWaveView* v = second->GetWaveView(0);
        ASSERT_NE(v, nullptr);
        v->m_hasFocus = focused != 0;
        doc->GetHead(0).m_pSettings.reset();
        second->OnClose();
        PumpFor(20);
        EXPECT_EQ(doc->GetHead(0).m_pSettings != nullptr, focused != 0) << focused;
    }
    // The title of a second window on the document carries its number.
    CFrameWnd* other = tmpl->CreateNewFrame(doc, frame);
    tmpl->InitialUpdateFrame(other, doc, TRUE);
    PumpFor(20);
    other->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(other->GetWindowText(), CString("Waveform Screen <DATA.MEM:2>"));
}

// The status bar shows the file's facts and the display range; progress steps while the
// progress is hidden do nothing and answer 0.
TEST_F(FrameTest, StatusBarTextsAndProgress) {
    auto* doc = dynamic_cast<CLmtrDoc*>(app->OpenDocumentFile(Fixture().c_str()));
    ASSERT_NE(doc, nullptr);
    auto* frame = dynamic_cast<CWaveChildFrame*>(main->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    main->MDIMaximize(frame);
    PumpFor(20);
    CWaveStatusBar& bar = frame->StatusBar();
    ASSERT_NE(bar.GetSafeHwnd(), nullptr);
    const CString model = bar.GetPaneText(0), range = bar.GetPaneText(7);
    EXPECT_EQ(model, doc->GetHead(0).GetModelName(true).Trim());
    EXPECT_NE(range.Find(" to "), -1) << range.GetString();
    EXPECT_EQ(range.Right(1), CString(" "));
    // Every pane that was fitted to its text shows the whole text, not an elided one.
    auto* widget = dynamic_cast<StatusBarWidget*>(bar.GetWidget());
    ASSERT_NE(widget, nullptr);
    const auto rects = widget->PaneRects();
    for (size_t i = 1; i < widget->panes.size() && i <= 7; ++i) {
        const QString text = widget->panes[i].text;
        const int room = widget->TextRect(i, rects[i]).width();
        EXPECT_EQ(widget->fontMetrics().elidedText(text, Qt::ElideRight, room), text)
            << "pane " << i << " room " << room << " needs "
            << widget->fontMetrics().horizontalAdvance(text);
    }
    frame->SetPaneIconAt(0);
    frame->SetProgressRange(0, 10);
    EXPECT_EQ(frame->StepProgress(), 0);
    EXPECT_EQ(frame->StepProgress(), 0);
    frame->SetPaneIconAt(1);
    frame->StepProgress();
    EXPECT_EQ(frame->StepProgress(), 1);
    Shot(frame, "waveframe_status_bar.png");
}

// A frame that opens at its default size (not maximised) draws its traces at once.
TEST_F(FrameTest, OpensWithTracesAtItsDefaultSize) {
    CDocument* doc = app->OpenDocumentFile(Fixture().c_str());
    ASSERT_NE(doc, nullptr);
    auto* frame = dynamic_cast<CWaveChildFrame*>(main->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    PumpFor(30);
    CWaveView* v = frame->GetWaveView(0);
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->m_frameSizing);
    Shot(frame, "waveframe_default_size.png");
}
