// The time-axis view in its child frame, opened through a document template.
#include <gtest/gtest.h>

#include "WaveViewHarness.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSplitter>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "TestPaths.h"
#include "common/controls/CTabCtrlEx.h"
#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "header/WaveHeadInfo.h"
#include "header/WaveHeadLoadRecords.h"
#include "platform/base/Profile.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CMultiDocTemplate.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/StatusBarWidget.h"
#include "platform/ui/UiTestSupport.h"
#include "views/wave/WaveChildFrame.h"
#include "views/wave/WaveView.h"

namespace {

using wavetest::TypeKey;

// A mouse event at a point of `in`, to the widget there or to the one holding the mouse.
void MouseAt(QWidget* in, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    const QPointF global = in->mapToGlobal(QPointF(at));
    QWidget* to = QWidget::mouseGrabber() ? QWidget::mouseGrabber() : in->childAt(at);
    if (!to)
        to = in;
    QMouseEvent e(type, to->mapFromGlobal(global), global, Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(to, &e);
}

// A split box of the frame's splitter dragged and let go at `to` (splitter coordinates).
void DragSplitBox(CWaveChildFrame* frame, bool rowBox, QPoint to) {
    QWidget* w = frame->Splitter().GetWidget();
    const CPoint grip = frame->Splitter().GetSplitBoxRect(rowBox).CenterPoint();
    MouseAt(w, QEvent::MouseButtonPress, QPoint(grip.x, grip.y), Qt::LeftButton);
    MouseAt(w, QEvent::MouseMove, to, Qt::LeftButton);
    MouseAt(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
    PumpFor(20);
}

// Every pane shows the recording of pane 0 as pane 0 shows it.
void ExpectPanesShowTheSameRecording(CWaveChildFrame* frame, CDocument* doc) {
    CWaveView* first = frame->GetWaveView(0);
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < frame->GetPaneCount(); ++i) {
        CWaveView* v = frame->GetWaveView(i);
        ASSERT_NE(v, nullptr) << i;
        EXPECT_EQ(v->GetDocument(), doc) << i;
        EXPECT_EQ(v->GetGraphCount(), first->GetGraphCount()) << i;
        EXPECT_EQ(v->GetTimeMag(), first->GetTimeMag()) << i;
        EXPECT_EQ(v->GetFirstVisibleSample(), first->GetFirstVisibleSample()) << i;
        EXPECT_EQ(v->GetAnaItemCount(), first->GetAnaItemCount()) << i;
    }
}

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
    TypeKey(frame->GetWidget(), Qt::Key_Return);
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
    TypeKey(frame->GetWidget(), Qt::Key_Return);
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

// Closing the window deletes its view, whose destructor writes the "Wave" section: a time
// notation chosen from the menu (not written at once) is there after the close.
TEST_F(FrameTest, ClosingTheWindowWritesTheViewsSection) {
    constexpr UINT kTriggerTimeNotation = 32838; // Display > Time Notation > Trigger Time
    CDocument* doc = app->OpenDocumentFile(Fixture().c_str());
    ASSERT_NE(doc, nullptr);
    auto* frame = dynamic_cast<CWaveChildFrame*>(main->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    CWaveView* view = frame->GetWaveView(0);
    ASSERT_NE(view, nullptr);
    view->SendMessage(WM_COMMAND, kTriggerTimeNotation, 0);
    ASSERT_EQ(view->m_style.timeNotation, 1);
    int stored = -1;
    ReadProfileInt("Wave", "TimeNotation", stored);
    ASSERT_NE(stored, 1); // not written at once: the close is what writes it
    frame->SendMessage(WM_CLOSE);
    PumpFor(20);
    EXPECT_EQ(main->MDIGetActive(), nullptr);
    EXPECT_TRUE(ReadProfileInt("Wave", "TimeNotation", stored));
    EXPECT_EQ(stored, 1);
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

// Split Window on one pane stores pane 0's settings into the header record and tracks a
// split-bar outline: the arrow keys move it and Enter splits there; Esc leaves one pane.
TEST_F(FrameTest, SplitWindowSplitsWhereTheArrowKeysLeaveTheOutline) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Esc" : "Enter");
        auto* doc = dynamic_cast<CLmtrDoc*>(app->OpenDocumentFile(Fixture().c_str()));
        ASSERT_NE(doc, nullptr);
        auto* frame = dynamic_cast<CWaveChildFrame*>(main->MDIGetActive());
        ASSERT_NE(frame, nullptr);
        main->MDIMaximize(frame);
        PumpFor(30);
        // A graph count the file does not carry: the new panes must get it from pane 0.
        frame->GetWaveView(0)->SetGraphCount(3, true);
        doc->GetHead(0).m_pSettings.reset();
        frame->ToggleSplit();
        CSplitterWnd& s = frame->Splitter();
        EXPECT_TRUE(s.IsTracking());
        EXPECT_EQ(frame->GetPaneCount(), 1);
        EXPECT_NE(doc->GetHead(0).m_pSettings, nullptr);
        const CPoint start = s.GetTrackPos();
        for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right})
            TypeKey(frame->GetWidget(), key);
        EXPECT_EQ(s.GetTrackPos(), CPoint(start.x + 48, start.y + 32));
        TypeKey(frame->GetWidget(), escape ? Qt::Key_Escape : Qt::Key_Return);
        PumpFor(30);
        EXPECT_FALSE(s.IsTracking());
        if (escape) {
            EXPECT_EQ(frame->GetPaneCount(), 1);
        } else {
            ASSERT_EQ(frame->GetPaneCount(), 4);
            auto* outer =
                s.GetWidget()->findChild<QSplitter*>(QString(), Qt::FindDirectChildrenOnly);
            ASSERT_NE(outer, nullptr);
            EXPECT_EQ(outer->sizes().value(0), start.y + 32);
            EXPECT_EQ(qobject_cast<QSplitter*>(outer->widget(0))->sizes().value(0), start.x + 48);
            EXPECT_EQ(frame->GetWaveView(3)->GetGraphCount(), 3);
            ExpectPanesShowTheSameRecording(frame, doc);
            Shot(frame, "waveframe_keyboard_split.png");
            // The command again takes the second row and column away.
            frame->ToggleSplit();
            EXPECT_EQ(frame->GetPaneCount(), 1);
        }
        frame->SendMessage(WM_CLOSE);
        PumpFor(20);
    }
}

// The split boxes dragged out make a second row and a second column whose panes show the
// recording as pane 0 does; a bar dragged back to the edge takes its panes away again.
TEST_F(FrameTest, SplitBoxesDraggedOutMakePanesOfTheSameRecording) {
    CDocument* doc = app->OpenDocumentFile(Fixture().c_str());
    ASSERT_NE(doc, nullptr);
    auto* frame = dynamic_cast<CWaveChildFrame*>(main->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    main->MDIMaximize(frame);
    PumpFor(30);
    CWaveView* first = frame->GetWaveView(0);
    first->SetGraphCount(2, true);
    first->SetTimeZoom(first->GetZoomTable().defaultIndex + 1, 5000, true);
    CSplitterWnd& s = frame->Splitter();
    QWidget* w = s.GetWidget();
    ASSERT_GT(w->height(), 2 * CWaveChildFrame::kMinPaneHeight + 20);
    ASSERT_GT(w->width(), 2 * CWaveChildFrame::kMinPaneWidth + 20);
    const QPoint middle(w->width() / 2, w->height() / 2);
    DragSplitBox(frame, true, middle);
    EXPECT_EQ(frame->GetPaneCount(), 2);
    EXPECT_EQ(frame->GetWaveView(1)->GetGraphCount(), 2);
    ExpectPanesShowTheSameRecording(frame, doc);
    DragSplitBox(frame, false, middle);
    EXPECT_EQ(frame->GetPaneCount(), 4);
    ExpectPanesShowTheSameRecording(frame, doc);
    Shot(frame, "waveframe_split_boxes.png");
    // Both boxes are gone; the row bar dragged up to the top edge removes the top row.
    EXPECT_TRUE(s.GetSplitBoxRect(TRUE).IsRectEmpty());
    EXPECT_TRUE(s.GetSplitBoxRect(FALSE).IsRectEmpty());
    auto* outer = w->findChild<QSplitter*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(outer, nullptr);
    QSplitterHandle* handle = outer->handle(1);
    ASSERT_NE(handle, nullptr);
    const auto bar = [&](QEvent::Type type, int y, Qt::MouseButtons held) {
        const QPointF global = outer->mapToGlobal(QPointF(20, y));
        QMouseEvent e(type, handle->mapFromGlobal(global), global, Qt::LeftButton, held,
                      Qt::NoModifier);
        QApplication::sendEvent(handle, &e);
    };
    const int barY = handle->mapTo(outer, QPoint(0, 2)).y();
    bar(QEvent::MouseButtonPress, barY, Qt::LeftButton);
    bar(QEvent::MouseMove, 0, Qt::LeftButton);
    bar(QEvent::MouseButtonRelease, 0, Qt::NoButton);
    PumpFor(20);
    EXPECT_EQ(s.GetRowCount(), 1);
    EXPECT_EQ(frame->GetPaneCount(), 2);
    EXPECT_FALSE(s.GetSplitBoxRect(TRUE).IsRectEmpty());
}

// At the frame's default size (in a main window as on a 1600 x 1000 screen) every sheet tab
// S1..S16 is shown whole; in a pane too narrow for all of them the tab strip's scroll
// buttons bring the last one into reach.
TEST_F(FrameTest, EverySheetTabCanBeReachedAndRead) {
    main->MoveWindow(0, 0, 1200, 820);
    PumpFor(10);
    CDocument* doc = app->OpenDocumentFile(Fixture().c_str());
    ASSERT_NE(doc, nullptr);
    auto* frame = dynamic_cast<CWaveChildFrame*>(main->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    PumpFor(30);
    CWaveView* v = frame->GetWaveView(0);
    ASSERT_NE(v, nullptr);
    CTabCtrlEx* tab = v->GetSheetTab();
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->GetItemCount(), 16);
    auto* bar = qobject_cast<QTabBar*>(tab->GetWidget());
    ASSERT_NE(bar, nullptr);
    Shot(frame, "waveframe_sheet_tabs.png");
    const QFontMetrics metrics(bar->font());
    for (int i = 0; i < 16; ++i) {
        CRect r;
        ASSERT_TRUE(tab->GetItemRect(i, &r));
        EXPECT_GE(r.left, 0) << i;
        EXPECT_LE(r.right, bar->width()) << i;
        EXPECT_GE(r.Width(), metrics.horizontalAdvance(bar->tabText(i))) << i;
    }
    // Two columns: the right pane's strip scrolls.
    QWidget* w = frame->Splitter().GetWidget();
    DragSplitBox(frame, false, QPoint(w->width() / 2, w->height() / 2));
    ASSERT_EQ(frame->GetPaneCount(), 2);
    CWaveView* right = frame->GetWaveView(1);
    CTabCtrlEx* narrow = right->GetSheetTab();
    auto* narrowBar = qobject_cast<QTabBar*>(narrow->GetWidget());
    ASSERT_NE(narrowBar, nullptr);
    CRect last;
    narrow->GetItemRect(15, &last);
    ASSERT_GT(last.right, narrowBar->width()) << "the pane is wide enough for every tab";
    QToolButton* forward = nullptr;
    for (QToolButton* b : narrowBar->findChildren<QToolButton*>())
        if (b->isVisible() && b->arrowType() == Qt::RightArrow)
            forward = b;
    ASSERT_NE(forward, nullptr);
    for (int i = 0; i < 16 && last.right > narrowBar->width() - 2 * forward->width(); ++i) {
        forward->click();
        narrow->GetItemRect(15, &last);
    }
    const QPoint at(last.CenterPoint().x, last.CenterPoint().y);
    ASSERT_EQ(narrowBar->tabAt(at), 15);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), narrowBar->mapToGlobal(QPointF(at)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(narrowBar, &press);
    EXPECT_EQ(right->GetCurrentSheet(), 15);
    EXPECT_EQ(narrow->GetCurSel(), 15);
    Shot(frame, "waveframe_sheet_tabs_narrow.png");
}
