// The logging view in its child frame on a document, beside time-axis views that it takes
// as its reference: scroll synchronisation, the commands' edge cases, the frame's caption,
// placement and status texts, the channel dialog and the FFT frame.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QWidget>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "LoggingTestSupport.h"
#include "TestPaths.h"
#include "UiTestSupport.h"
#include "common/ProfileValues.h"
#include "common/controls/CInputNumberDlg.h"
#include "common/controls/ControlsTestSupport.h"
#include "document/ui/DocViewHints.h"
#include "header/WaveHeadInfo.h"
#include "host/AppHost.h"
#include "host/AppSettings.h"
#include "platform/base/Profile.h"
#include "platform/gdi/SysColor.h"
#include "platform/ui/CClientDC.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CMultiDocTemplate.h"
#include "platform/ui/CWinApp.h"
#include "views/logging/ChSelectDlg.h"
#include "views/logging/FftChildFrame.h"
#include "views/logging/FftView.h"
#include "views/logging/LoggingBars.h"
#include "views/logging/LoggingChildFrame.h"
#include "views/logging/LoggingIds.h"
#include "views/logging/LoggingModes.h"
#include "views/logging/LoggingRowPaint.h"
#include "views/logging/LoggingSettings.h"
#include "views/logging/LoggingView.h"
#include "views/wave/WaveChildFrame.h"
#include "views/wave/WaveView.h"

using namespace logging;

// A time-axis view as the logging view sees it: its range, cursors and section, and the
// scroll position the application's synchronisation gives it.
class CFakeWaveView : public CView, public ILoggingReference {
    // Dynamic creation lets a document template build this view from RUNTIME_CLASS(CFakeWaveView);
    // the matching IMPLEMENT_DYNCREATE follows the class.
    DECLARE_DYNCREATE(CFakeWaveView)
public:
    void OnDraw(CDC*) override {}
    std::int64_t GetDataFirstSample() const override { return first; }
    std::int64_t GetDataLastSample() const override { return last; }
    std::int64_t GetSectionStart() const override { return sectionStart; }
    std::int64_t GetSectionEnd() const override { return sectionEnd; }
    // Masking with 1 keeps any index inside the two-element arrays: 0 and 2 both read cursor A,
    // and 1 and 3 both read cursor B.
    bool IsTimeCursorShown(int which) const override { return shown[which & 1]; }
    std::int64_t GetTimeCursor(int which) const override { return cursor[which & 1]; }
    bool IsSearchMarkShown() const override { return searchShown; }
    std::int64_t GetSearchMark() const override { return searchMark; }
    // The search history is empty, so any search command that reads it finds no hits.
    int GetSearchHitCount() const override { return 0; }
    std::int64_t GetSearchHistory(int) const override { return 0; }
    void ShowTimeCursor(int which, bool show) override { shown[which & 1] = show; }
    void SetTimeCursor(int which, std::int64_t position) override { cursor[which & 1] = position; }
    // The bounds are stored in order whichever comes first: SetSectionRange(120, 4) leaves start 4
    // and end 120. That is how a single "section end" move can be checked through sectionEnd.
    void SetSectionRange(std::int64_t a, std::int64_t b) override {
        sectionStart = std::min(a, b);
        sectionEnd = std::max(a, b);
    }
    // Every jump is kept with its mode, so a check can read the latest one, for example (120, 0)
    // after a cursor move and (130, 2) after a double click.
    void JumpTo(std::int64_t sample, int mode) override { jumps.push_back({sample, mode}); }

    // Unset positions start at -100, below every sample index used here. A later value such as 120
    // therefore shows that the logging view wrote it.
    std::int64_t first = 0, last = 0, sectionStart = -100, sectionEnd = -100;
    bool shown[2] = {false, false};
    std::int64_t cursor[2] = {-100, -100};
    bool searchShown = false;
    std::int64_t searchMark = -100;
    // Stays -1 until the host's SyncViews writes the first sample of a scroll into it.
    std::int64_t scrollPos = -1;
    std::vector<std::pair<std::int64_t, int>> jumps;
};
IMPLEMENT_DYNCREATE(CFakeWaveView, CView)

namespace {

// Stands in for the application the views reach through SetAppHost. It hands out one settings
// object and the active time-axis view, and it records every tool-dialog refresh and every scroll
// synchronisation so the checks can inspect them afterwards.
class TestHost : public IAppHost {
public:
    CAppSettings& Settings() override { return settings; }
    bool HasMainWindow() const override { return true; }
    CView* GetActiveWaveView() const override { return activeWave; }
    CView* GetActiveLoggingView() const override { return nullptr; }
    bool IsSliding() const override { return sliding; }
    void RefreshToolDialog(ToolDlgRefresh what, bool) override { refreshed.push_back(what); }
    // Every view of every document follows, as the application does with "ScrollSyncMode".
    void SyncViews(std::int64_t first, std::int64_t, std::int64_t) override {
        // Counts each call, so a check can tell that a user scroll reached the host at all.
        ++syncs;
        for (CDocument* doc : docs)
            for (CDocViewLink* link : doc->GetViewLinks()) {
                CView* v = link->GetViewObject();
                // Only logging views and fake time-axis views react. A logging view scrolls
                // through the same ScrollToSample a check can call, and that includes the view
                // that started the scroll.
                if (auto* logging = dynamic_cast<CLoggingView*>(v))
                    logging->ScrollToSample(first);
                else if (auto* wave = dynamic_cast<CFakeWaveView*>(v))
                    wave->scrollPos = first;
            }
    }
    CAppSettings settings;
    // The view GetActiveWaveView reports. OpenWave sets it, and a logging view opened afterwards
    // takes it as its reference.
    CView* activeWave = nullptr;
    // The documents SyncViews walks. OpenWave replaces the list with the one document it opened.
    std::vector<CDocument*> docs;
    // Kept in call order. A check clears it before a command and then looks for the kinds it
    // expects.
    std::vector<ToolDlgRefresh> refreshed;
    int syncs = 0;
    // Answers IsSliding, which decides whether a new logging frame takes its stored position.
    bool sliding = false;
};

class ViewTest : public ::testing::Test {
protected:
    // The application object must exist before any window or widget is made, so it is ensured in
    // the constructor, ahead of SetUp.
    ViewTest() { EnsureApplication(); }
    void SetUp() override {
        // The profile store is set at the start of every test, the same call the width test makes
        // on each of its passes, so stored values such as the logging column widths start from one
        // state.
        SetProfileStore(nullptr);
        // The previous host is kept so TearDown can put it back.
        previousHost = SetAppHost(&host);
        app = std::make_unique<CWinApp>("Test");
        // Three templates on the same document class. The time-axis one pairs a plain MDI child
        // with the fake view, the logging and FFT ones use their real frames and views, and each
        // gets its own resource id.
        waveTmpl = new CMultiDocTemplate(91, RUNTIME_CLASS(CLmtrDoc), RUNTIME_CLASS(CMDIChildWnd),
                                         RUNTIME_CLASS(CFakeWaveView));
        logTmpl = new CMultiDocTemplate(92, RUNTIME_CLASS(CLmtrDoc), RUNTIME_CLASS(CLoggingChildFrame),
                                        RUNTIME_CLASS(CLoggingView));
        fftTmpl = new CMultiDocTemplate(94, RUNTIME_CLASS(CLmtrDoc), RUNTIME_CLASS(CFftChildFrame),
                                        RUNTIME_CLASS(CFftView));
        app->AddDocTemplate(waveTmpl);
        app->AddDocTemplate(logTmpl);
        app->AddDocTemplate(fftTmpl);
        // Frames opened later become MDI children of this window. At 900 by 600 pixels it is large
        // enough to maximise them into.
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->LoadFrame(90));
        app->m_pMainWnd = main;
        main->MoveWindow(0, 0, 900, 600);
        main->ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        // Windows go first, while the application and its templates still exist. The pump then
        // lets queued messages run before the previous host comes back.
        if (main && main->IsWindow())
            main->DestroyWindow();
        app.reset();
        PumpFor(10);
        SetAppHost(previousHost);
    }
    // Writes a code-1 file under the test output directory and returns its path. The default name
    // shows up in the logging frame's caption, and the other names keep files from different
    // passes apart.
    std::string Write(wavefix::Code1Options o, const char* name = "DATA.MEM") {
        const std::string path = logtest::OutDir() + "/" + name;
        wavefix::WriteBytesToFile(path, wavefix::WriteCode1File(o));
        return path;
    }
    // Opens the file in a time-axis view (the active one), then a logging view on it.
    CFakeWaveView* OpenWave(const std::string& path, std::int64_t first, std::int64_t last) {
        // Opening through the time-axis template makes the document and its first frame with a
        // fake view. The result is null when the file does not open or the document is of another
        // class.
        doc = dynamic_cast<CLmtrDoc*>(waveTmpl->OpenDocumentFile(path.c_str()));
        if (!doc)
            return nullptr;
        // Only this document takes part in the host's scroll synchronisation.
        host.docs = {doc};
        // The frame just opened is the active MDI child, so its view is the one the range is set
        // on.
        auto* wave = WaveOf(main->MDIGetActive());
        // The reference range decides the logging rows. A range of 1000 to 4999 at 1/10 gives 400
        // rows, starting at sample 1000.
        wave->first = first;
        wave->last = last;
        host.activeWave = wave;
        return wave;
    }
    // Adds another time-axis frame on the current document. AddWave relies on OpenWave having set
    // doc.
    CFakeWaveView* AddWave() {
        CFrameWnd* f = waveTmpl->CreateNewFrame(doc, nullptr);
        waveTmpl->InitialUpdateFrame(f, doc, TRUE);
        return WaveOf(f);
    }
    // Returns null for a null frame or a frame whose active view is not a fake time-axis view.
    static CFakeWaveView* WaveOf(CFrameWnd* f) { return f ? dynamic_cast<CFakeWaveView*>(f->GetActiveView()) : nullptr; }
    CLoggingChildFrame* OpenLogging() {
        // The cast is null if the template made another frame class, and then no initial update is
        // sent.
        auto* f = dynamic_cast<CLoggingChildFrame*>(logTmpl->CreateNewFrame(doc, nullptr));
        if (f)
            logTmpl->InitialUpdateFrame(f, doc, TRUE);
        // Lets layout and first paint finish before a check reads the list.
        PumpFor(10);
        return f;
    }
    void Shot(CWnd* w, const char* name) {
        // The forced repaint and the pump make the grab show the current state rather than an
        // older frame.
        w->GetWidget()->repaint();
        PumpFor(30);
        w->GetWidget()->grab().toImage().save(QString("%1/%2").arg(TestOutputDir()).arg(name));
    }
    // Runs the view's context menu and hands the popup, as shown, to `look`.
    void WithContextMenu(CLoggingView* v, CPoint at, bool ctrl, const std::function<void(CMenu&)>& look) {
        int shown = 0;
        // Takes the place of the popup loop. Returning 0 means no command is picked, so only the
        // menu's states are inspected.
        PopupMenuHandler old = SetPopupMenuHandler([&](CMenu& m, int, int) -> UINT {
            ++shown;
            look(m);
            return 0;
        });
        v->ShowContextMenu(at, ctrl);
        // The previous handler is restored before the count is checked, so a failed expectation
        // leaves no handler behind.
        SetPopupMenuHandler(old);
        EXPECT_EQ(shown, 1);
    }

    TestHost host;
    IAppHost* previousHost = nullptr;
    logtest::Host docHost;
    std::unique_ptr<CWinApp> app;
    CMultiDocTemplate* waveTmpl = nullptr;
    CMultiDocTemplate* logTmpl = nullptr;
    CMultiDocTemplate* fftTmpl = nullptr;
    CMDIFrameWnd* main = nullptr;
    CLmtrDoc* doc = nullptr;
};

// Sample data with the given count. The 16 flags turn on the first two analog channels, the same
// way the numpy test builds its flags from a channel count.
wavefix::Code1Options Samples(std::uint32_t count) {
    wavefix::Code1Options o;
    o.dataCount = count;
    o.usedAnalog = "1100000000000000";
    return o;
}

// "&Move Cursor" in the popup once "&Show Cursors" is gone.
constexpr UINT kMoveCursorPosition = 8;

// GetMenuState returns -1 for an id the menu lacks, as the context-menu test expects for the
// deleted "&Show Cursors". Since -1 has every bit set, a missing id also counts as grayed here.
bool Grayed(CMenu& m, UINT id) { return (m.GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) != 0; }

std::string Script() { return std::string(TestSourceDir()) + "/tests/views/logging/logging_check.py"; }

// Returns std::system's status. The checks treat 0 as the script succeeding.
int RunScript(const std::string& args) {
    const std::string cmd = "/usr/bin/python3 " + Script() + " " + args;
    return std::system(cmd.c_str());
}


} // namespace

TEST_F(ViewTest, ScrollingOneLoggingViewBringsTheOthersToItsSample) {
    // 5000 samples, with the reference showing samples 1000 to 4999, which are 4000 samples.
    CFakeWaveView* wave = OpenWave(Write(Samples(5000)), 1000, 4999);
    ASSERT_NE(wave, nullptr);
    CLoggingChildFrame* f1 = OpenLogging();
    CLoggingChildFrame* f2 = OpenLogging();
    ASSERT_TRUE(f1 && f2);
    CLoggingView* v1 = f1->GetLoggingView();
    CLoggingView* v2 = f2->GetLoggingView();
    ASSERT_TRUE(v1 && v2);
    for (CLoggingView* v : {v1, v2}) {
        v->StepInterval(3, false); // 1/10
        ASSERT_EQ(v->GetThinFactor(), 10);
        // 4000 samples at 1/10 make 400 rows, and row 0 holds sample 1000.
        ASSERT_EQ(v->List().GetItemCount(), 400);
        ASSERT_EQ(v->RowToSample(0), 1000);
    }
    // Makes the first logging frame the active one, the one a user would drag.
    main->MDIActivate(f1);
    PumpFor(20);
    // The user drags the scroll bar to row 57; the list tells its view.
    CRect row;
    ASSERT_TRUE(v1->List().GetItemRect(v1->List().GetTopIndex(), &row, LVIR_BOUNDS));
    // Scrolling by 57 row heights puts row 57 at the top.
    v1->List().Scroll(CSize(0, 57 * row.Height()));
    // The end of a scroll is what makes the view pass its position to the host's synchronisation.
    v1->List().OnVScroll(SB_ENDSCROLL, 0, nullptr);
    PumpFor(20);
    ASSERT_GE(host.syncs, 1);
    EXPECT_EQ(v1->List().GetTopIndex(), 57);
    // Row 57 at 1/10 is 1000 + 57 × 10 = 1570. The time-axis view and the second logging view both
    // follow to that sample.
    EXPECT_EQ(wave->scrollPos, 1570);
    EXPECT_EQ(v2->RowToSample(v2->List().GetTopIndex()), 1570);
    // A position between two rows goes to the row that holds it.
    v2->ScrollToSample(1579);
    // Row 57 covers samples 1570 to 1579, so 1579 stays in row 57 and does not move to row 58.
    EXPECT_EQ(v2->List().GetTopIndex(), 57);
}

TEST_F(ViewTest, IntervalStepsAndTheSpecifiedFactor) {
    ASSERT_NE(OpenWave(Write(Samples(3000)), 0, 2999), nullptr);
    CLoggingChildFrame* frame = OpenLogging();
    CLoggingView* v = frame->GetLoggingView();
    CComboBox& intervals = frame->GetToolBar().GetIntervalList();
    // The combo box lists one entry per display mode, and its index is the mode: entry 3 reads
    // "1/10".
    ASSERT_EQ(intervals.GetCount(), kModeCount);
    EXPECT_EQ(intervals.GetLBText(3), "1/10");
    v->StepInterval(kModeEventMark, true);
    EXPECT_EQ(v->GetDisplayMode(), kModeEventMark);
    // One step up from the event-mark mode lands on mode 5, which thins by 1000.
    v->SendMessage(WM_COMMAND, ID_INCREASE_INTERVAL);
    EXPECT_EQ(v->GetDisplayMode(), 5);
    EXPECT_EQ(v->GetThinFactor(), 1000);
    // 3000 samples at 1000 per row make 3 rows.
    EXPECT_EQ(v->List().GetItemCount(), 3);
    EXPECT_EQ(intervals.GetCurSel(), 5);
    // The user picks "1/10" in the list: the main window hands the command to the view.
    {
        auto* combo = qobject_cast<QComboBox*>(intervals.GetWidget());
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(3);
        // A programmatic setCurrentIndex emits no activated signal, so the signal is sent by hand,
        // as a user's pick would send it.
        Q_EMIT combo->activated(3);
        PumpFor(20);
        EXPECT_EQ(v->GetThinFactor(), 10);
        // 3000 samples at 1/10 make 300 rows.
        EXPECT_EQ(v->List().GetItemCount(), 300);
    }
    {
        // Answers the number dialog that ID_MODE_SPECIFY opens, entering 7 and pressing OK.
        ModalAnswer answer([](CDialog& d) {
            auto& dlg = static_cast<CInputNumberDlg&>(d);
            dlg.SetDlgItemText(CInputNumberDlg::IDC_NUMBER, "7");
            dlg.ClickButton(IDOK);
            return IDOK;
        });
        v->SendMessage(WM_COMMAND, ID_MODE_SPECIFY);
    }
    EXPECT_EQ(v->GetDisplayMode(), kModeSpecify);
    EXPECT_EQ(v->GetThinFactor(), 7);
    // 3000 / 7 is 428.57, and the partial last row rounds the count up to 429.
    EXPECT_EQ(v->List().GetItemCount(), 429);
    {
        // Specify again asks again; Cancel keeps the factor.
        int asked = 0;
        ModalAnswer answer([&](CDialog& d) {
            ++asked;
            d.ClickButton(IDCANCEL);
            return IDCANCEL;
        });
        v->SendMessage(WM_COMMAND, ID_MODE_SPECIFY);
        EXPECT_EQ(asked, 1);
    }
    EXPECT_EQ(v->GetDisplayMode(), kModeSpecify);
    EXPECT_EQ(v->GetThinFactor(), 7);
}

TEST_F(ViewTest, ReferencePopupListsEachCaptionOnceAndAtMostTen) {
    // One file opened, then 11 more windows on it, 12 time-axis windows in all.
    CFakeWaveView* first = OpenWave(Write(Samples(100)), 0, 99);
    ASSERT_NE(first, nullptr);
    std::vector<CFakeWaveView*> waves{first};
    for (int i = 0; i < 11; ++i)
        waves.push_back(AddWave());
    // Two windows with one caption: only the first is listed.
    waves[2]->GetParentFrame()->SetWindowText("Twin");
    waves[3]->GetParentFrame()->SetWindowText("Twin");
    CLoggingChildFrame* frame = OpenLogging();
    CLoggingView* v = frame->GetLoggingView();
    std::vector<CString> items;
    PopupMenuHandler old = SetPopupMenuHandler([&](CMenu& m, int, int) -> UINT {
        for (UINT i = 0; i < m.GetMenuItemCount(); ++i) {
            CString t;
            m.GetMenuString(i, t, MF_BYPOSITION);
            items.push_back(t);
        }
        // The popup's first entry is "&Non Reference waveform", and ID_REF_FIRST + 1 picks the
        // second window listed, which is waves[1].
        return ID_REF_FIRST + 1; // the second listed window
    });
    v->SendMessage(WM_COMMAND, ID_REFERENCE_WINDOW);
    SetPopupMenuHandler(old);
    // Twelve windows less the duplicate "Twin" leave 11 captions. The list stops at ten, plus the
    // "no reference" entry.
    ASSERT_EQ(items.size(), 11u); // "&Non Reference waveform" and ten windows
    EXPECT_EQ(std::count(items.begin(), items.end(), CString("Twin")), 1);
    EXPECT_EQ(v->GetRefFrame(), waves[1]->GetParentFrame());
    // The reference pane shows the reference window's caption followed by one blank.
    EXPECT_EQ(frame->GetStatusBar().GetPaneText(kReferencePane), waves[1]->GetParentFrame()->GetWindowText() + " ");

    // The reference window closes: the view notices and says so.
    waves[1]->GetParentFrame()->DestroyWindow();
    // The pump lets the view learn that its reference is gone before it is asked.
    PumpFor(10);
    EXPECT_EQ(v->GetRefWaveView(), nullptr);
    EXPECT_EQ(frame->GetStatusBar().GetPaneText(kReferencePane), CString("No reference waveform screen "));
}

// A closing time-axis window is let go at once: the reference (frame, model and wrapper) when
// it was the reference, and its place among the popup's candidates in any case.
TEST_F(ViewTest, AClosingWindowIsLetGoOfBeforeItsViewIsDeleted) {
    CFakeWaveView* first = OpenWave(Write(Samples(100)), 0, 99);
    ASSERT_NE(first, nullptr);
    std::vector<CView*> waves{first, AddWave(), AddWave()};
    CLoggingChildFrame* frame = OpenLogging();
    CLoggingView* v = frame->GetLoggingView();
    PopupMenuHandler old =
        SetPopupMenuHandler([](CMenu&, int, int) -> UINT { return ID_REF_FIRST + 1; });
    v->SendMessage(WM_COMMAND, ID_REFERENCE_WINDOW);
    SetPopupMenuHandler(old);
    ASSERT_EQ(v->GetRefFrame(), waves[1]->GetParentFrame());
    ASSERT_NE(v->Model().GetReference(), nullptr);
    const auto listed = [&](CView* w) {
        const auto& c = v->GetRefCandidates();
        return std::find(c.begin(), c.end(), w) != c.end();
    };
    ASSERT_TRUE(listed(waves[1]) && listed(waves[2]));

    // Not the reference: only its candidate entry goes.
    waves[2]->GetParentFrame()->DestroyWindow();
    EXPECT_FALSE(listed(waves[2]));
    EXPECT_EQ(v->GetRefFrame(), waves[1]->GetParentFrame());
    EXPECT_NE(v->Model().GetReference(), nullptr);

    // The reference: nothing of it stays, without waiting for the next look at it.
    CFrameWnd* refFrame = waves[1]->GetParentFrame();
    refFrame->DestroyWindow();
    EXPECT_FALSE(listed(waves[1]));
    EXPECT_EQ(v->GetRefFrame(), nullptr);
    EXPECT_EQ(v->Model().GetReference(), nullptr);
    EXPECT_EQ(frame->GetStatusBar().GetPaneText(kReferencePane),
              CString("No reference waveform screen "));
}

TEST_F(ViewTest, MoveCursorDoubleClickAndTheContextMenusStates) {
    wavefix::Code1Options o = Samples(400);
    CFakeWaveView* wave = OpenWave(Write(o), 100, 299);
    ASSERT_NE(wave, nullptr);
    // The reference shows samples 100 to 299, so trigger sample 50 falls outside it.
    doc->GetHead().m_nTriggerSample = 50; // outside the reference range
    CLoggingView* v = OpenLogging()->GetLoggingView();
    // 100 to 299 make 200 rows, so row n holds sample 100 + n.
    ASSERT_EQ(v->List().GetItemCount(), 200);

    WithContextMenu(v, CPoint(0, 0), false, [&](CMenu& m) {
        EXPECT_TRUE(Grayed(m, ID_TO_START_TRIGGER));
        // The "&Show Cursors" item is removed from this popup, which shifts "&Move Cursor" to the
        // fixed position the constant names.
        EXPECT_EQ(m.GetMenuState(ID_SHOW_CURSORS, MF_BYCOMMAND), static_cast<UINT>(-1)); // deleted
        // With no row selected there is nothing to move a cursor to, so the submenu is grayed.
        EXPECT_TRUE(m.GetMenuState(kMoveCursorPosition, MF_BYPOSITION) & MF_GRAYED);
        EXPECT_TRUE(Grayed(m, ID_SEARCH_CURSOR_A)); // cursor A hidden
        // The next cursor's search stays enabled while cursor A is hidden.
        EXPECT_FALSE(Grayed(m, ID_SEARCH_CURSOR_A + 2));
        CString label;
        m.GetMenuString(ID_MODE_FIRST + 5, label, MF_BYCOMMAND);
        // Mode 5's entry carries its factor of 1000 in its label.
        EXPECT_EQ(label, "1/1000(&L)");
    });
    // Trigger 150 now falls inside the range, and row 20 is selected, which is sample 120.
    doc->GetHead().m_nTriggerSample = 150;
    v->List().SetItemState(20, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    WithContextMenu(v, CPoint(0, 0), false, [&](CMenu& m) {
        EXPECT_FALSE(Grayed(m, ID_TO_START_TRIGGER));
        EXPECT_FALSE(m.GetMenuState(kMoveCursorPosition, MF_BYPOSITION) & MF_GRAYED);
    });

    // Move cursor A to the selected row: shown, set, the reference jumps there, the
    // cursor dialogs refresh.
    host.refreshed.clear();
    v->SendMessage(WM_COMMAND, ID_MOVE_CURSOR_A);
    EXPECT_TRUE(wave->shown[0]);
    // Row 20 is sample 100 + 20 = 120.
    EXPECT_EQ(wave->cursor[0], 120);
    ASSERT_FALSE(wave->jumps.empty());
    EXPECT_EQ(wave->jumps.back(), std::make_pair(std::int64_t{120}, 0));
    EXPECT_NE(std::find(host.refreshed.begin(), host.refreshed.end(), ToolDlgRefresh::CsrRefresh), host.refreshed.end());
    EXPECT_NE(std::find(host.refreshed.begin(), host.refreshed.end(), ToolDlgRefresh::RngUpdateFromView),
              host.refreshed.end());
    // The fourth of the move targets sets the section's end to the selected row's sample.
    v->SendMessage(WM_COMMAND, ID_MOVE_CURSOR_A + 3); // section end
    EXPECT_EQ(wave->sectionEnd, 120);
    v->OnRowDoubleClick(30);
    // Row 30 is sample 130. A double click jumps there with mode 2, while a cursor move uses mode
    // 0.
    EXPECT_EQ(wave->jumps.back(), std::make_pair(std::int64_t{130}, 2));
    // Row 20 now carries the cursor-A icon, since cursor A sits on its sample.
    EXPECT_EQ(v->Model().GetRowIcon(20), kIconCursorA);

    // A right-click on the list reaches the view's menu.
    {
        int shown = 0;
        PopupMenuHandler old = SetPopupMenuHandler([&](CMenu&, int, int) -> UINT {
            ++shown;
            return 0;
        });
        QWidget* list = v->List().GetWidget();
        const QPoint at(40, 40);
        // A mouse context-menu event on the list widget, given at a point inside the list and its
        // global position, as a real right-click delivers it.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->mapToGlobal(at));
        QApplication::sendEvent(list, &event);
        PumpFor(10);
        SetPopupMenuHandler(old);
        EXPECT_EQ(shown, 1);
    }
    // Ctrl+right-click outside every cell: no cell, Copy Cell disabled.
    CPoint outside(5000, 5000);
    WithContextMenu(v, outside, true, [&](CMenu& m) { EXPECT_TRUE(Grayed(m, ID_COPY_CELL)); });
    EXPECT_EQ(v->GetHitCell(), CPoint(-1, -1));
}

TEST_F(ViewTest, CopyWithoutSelectionCopiesTheTitlesOnly) {
    ASSERT_NE(OpenWave(Write(Samples(50)), 0, 49), nullptr);
    CLoggingView* v = OpenLogging()->GetLoggingView();
    // This notation shows the point number in the time column under the title "Point".
    v->SendMessage(WM_COMMAND, ID_TIME_DATANUMBER);
    v->SendMessage(WM_COMMAND, ID_COPY);
    // With no row selected, the copy holds only the title line, ended by CR LF.
    const QString none = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(none.startsWith("Point\t"));
    EXPECT_EQ(none.count("\r\n"), 1);
    EXPECT_TRUE(none.endsWith("\r\n"));
    v->List().SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    v->SendMessage(WM_COMMAND, ID_COPY);
    const QString one = QGuiApplication::clipboard()->text();
    EXPECT_EQ(one.count("\r\n"), 2);
    // The second line is row 3, which starts with its point number 3 and a tab.
    EXPECT_TRUE(one.section("\r\n", 1, 1).startsWith("3\t"));
}

TEST_F(ViewTest, SecondWindowCaptionAndMaximisedReopening) {
    ASSERT_NE(OpenWave(Write(Samples(50)), 0, 49), nullptr);
    CLoggingChildFrame* f = OpenLogging();
    ASSERT_NE(f, nullptr);
    // The caption names the document, and ":2" marks the logging frame as the document's second
    // window after the time-axis one.
    EXPECT_EQ(f->GetWindowText().Left(22), "Logging Screen <DATA.M");
    EXPECT_TRUE(f->GetWindowText().Find(":2>") > 0) << f->GetWindowText().GetString();
    main->MDIMaximize(f);
    PumpFor(10);
    // A value the close must overwrite, so the check shows the close wrote it.
    host.settings.nFrameType = -1;
    f->SendMessage(WM_CLOSE);
    PumpFor(10);
    EXPECT_EQ(host.settings.nFrameType, 1);
    // Closing while maximised stores the state that the next logging frame reopens with, zoomed.
    EXPECT_EQ(GetProfileInt("Logging", "CmdShow", 0), 3u);
    // The view wrote its widths: the columns it fitted itself with their defaults, so that the
    // next view fits them again.
    EXPECT_EQ(GetProfileInt("Logging", "TimeCol", 0), static_cast<UINT>(kDefaultTimeWidth));
    EXPECT_EQ(GetProfileInt("Logging", "AnaCol0", 0), 100u);
    CLoggingChildFrame* again = OpenLogging();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsZoomed());
}

TEST_F(ViewTest, OnlyASlideStepOpensTheFrameWhereTheStoredOneStood) {
    // A stored rectangle 300 wide and 200 high at (30, 40).
    WriteProfileRect("Logging", "WindowRect", CRect(30, 40, 330, 240));
    CLoggingChildFrame frame;
    for (bool sliding : {false, true}) {
        host.sliding = sliding;
        CREATESTRUCT cs;
        // Only the create parameters are examined: no window is made.
        ASSERT_TRUE(frame.PreCreateWindow(cs));
        EXPECT_EQ(cs.cx, 300);
        EXPECT_EQ(cs.cy, 200);
        // The size always comes from the stored rectangle. The position is used only during a
        // slide step and is otherwise left to the system.
        EXPECT_EQ(cs.x, sliding ? 30 : CW_USEDEFAULT);
        EXPECT_EQ(cs.y, sliding ? 40 : CW_USEDEFAULT);
    }
}

TEST_F(ViewTest, TriggerPaneTakesTheGpsPositionOnlyWithItsSwitch) {
    ASSERT_NE(OpenWave(Write(Samples(50)), 0, 49), nullptr);
    CWaveHeadInfo& h = doc->GetHead();
    // Without the switch set, the pane text has no parenthesis and ends in one blank.
    const CString plain = CLoggingStatusBar::TriggerPaneText(h);
    EXPECT_EQ(plain.Find('('), -1);
    EXPECT_EQ(plain.Right(1), " ");
    // The switch text is trimmed: a field padded with blanks switches as well as one ended by zeros.
    for (const char* field : {"1", "  1         "}) {
        // Clears the 12-byte field at offset 72 (6 × 12), then copies the switch text in, either
        // bare or padded with blanks.
        std::fill(h.m_HeaderBlockQ.begin() + 6 * 12, h.m_HeaderBlockQ.begin() + 7 * 12, 0);
        std::copy(field, field + std::strlen(field), h.m_HeaderBlockQ.begin() + 6 * 12);
        const CString gps = CLoggingStatusBar::TriggerPaneText(h);
        // With the switch set, the position is appended in parentheses after the plain text, and
        // the text still ends in a blank.
        EXPECT_EQ(gps.Left(plain.GetLength()), plain) << field;
        EXPECT_EQ(gps.Mid(plain.GetLength(), 1), "(") << field;
        EXPECT_EQ(gps.Right(2), ") ") << field;
    }
}

TEST_F(ViewTest, ChannelDialogColumnsAndItsOkAndCancel) {
    wavefix::Code1Options o = Samples(20);
    // Four analog channels, so the list has a time column plus at least one column per channel.
    o.usedAnalog = "1111000000000000";
    ASSERT_NE(OpenWave(Write(o), 0, 19), nullptr);
    CLoggingView* v = OpenLogging()->GetLoggingView();
    const int columns = v->List().GetColumnCount();
    ASSERT_GE(columns, 5);
    int quarter = 0, width = 0;
    {
        // Cancel after unticking: nothing changes.
        ModalAnswer answer([&](CDialog& d) {
            // Reads the dialog's list geometry before unticking the first channel and cancelling.
            auto& dlg = static_cast<CChSelectDlg&>(d);
            CRect client;
            dlg.List().GetClientRect(&client);
            width = client.Width();
            quarter = dlg.GetColumnWidth();
            dlg.List().SetCheck(0, 0);
            d.ClickButton(IDCANCEL);
            return IDCANCEL;
        });
        v->SendMessage(WM_COMMAND, ID_CHANNEL_SELECT);
    }
    // With no channel comments the dialog's list is split into four columns of equal width.
    EXPECT_EQ(quarter, width / 4);
    EXPECT_EQ(v->List().GetColumnCount(), columns);
    // Cancel discards the untick: channel 0 stays shown and no column goes.
    EXPECT_EQ(v->Model().analogShown[0], 1);
    {
        ModalAnswer answer([&](CDialog& d) {
            auto& dlg = static_cast<CChSelectDlg&>(d);
            dlg.List().SetCheck(0, 0);
            d.ClickButton(IDOK);
            return IDOK;
        });
        v->SendMessage(WM_COMMAND, ID_CHANNEL_SELECT);
    }
    EXPECT_EQ(v->Model().analogShown[0], 0);
    // OK applies the untick, and the list loses that channel's column.
    EXPECT_EQ(v->List().GetColumnCount(), columns - 1);

    // One comment makes the whole list two columns.
    doc->GetHead().m_AnalogCh[2].m_strComment = "pump";
    int half = 0;
    {
        ModalAnswer answer([&](CDialog& d) {
            half = static_cast<CChSelectDlg&>(d).GetColumnWidth();
            d.ClickButton(IDCANCEL);
            return IDCANCEL;
        });
        v->SendMessage(WM_COMMAND, ID_CHANNEL_SELECT);
    }
    // One commented channel halves the column count, so each column takes half the width.
    EXPECT_EQ(half, width / 2);
}

TEST_F(ViewTest, PairedViewWithBandIconsAndBottomTabsAndTheFftFrame) {
    wavefix::Code1Options o = Samples(200);
    // "REC" data has paired samples, which gives the list its two tabs.
    o.function = "REC";
    o.pattern = wavefix::Pattern::Sine;
    CFakeWaveView* wave = OpenWave(Write(o), 0, 199);
    ASSERT_NE(wave, nullptr);
    ASSERT_TRUE(doc->HasPairedSamples());
    // With the reference starting at sample 0, the section 4 to 9 maps to rows 4 to 9.
    wave->sectionStart = 4;
    wave->sectionEnd = 9;
    wave->shown[0] = true;
    wave->cursor[0] = 6;
    wave->shown[1] = true;
    wave->cursor[1] = 12;
    CLoggingChildFrame* frame = OpenLogging();
    CLoggingView* v = frame->GetLoggingView();
    main->MDIMaximize(frame);
    PumpFor(20);
    ASSERT_EQ(v->Tabs().GetItemCount(), 2);
    EXPECT_EQ(v->List().GetSectionStartRow(), 4);
    EXPECT_EQ(v->List().GetSectionEndRow(), 9);
    // The tabs sit below the list.
    CRect list, tabs;
    v->List().GetWindowRect(&list);
    v->Tabs().GetWindowRect(&tabs);
    // The list's rectangle starts at or below the tabs' top and ends above their bottom, so the
    // tabs are placed below the list.
    EXPECT_GE(list.top, tabs.top);
    EXPECT_LT(list.bottom, tabs.bottom);
    v->List().SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    Shot(frame, "logging_view_paired.png");
    // "AVERAGE": one column per channel.
    const int maxMin = v->List().GetColumnCount();
    v->Tabs().ClickTab(1);
    PumpFor(10);
    // The first tab shows a maximum and a minimum column per channel after the time column, and
    // "AVERAGE" shows one. Five columns there become 1 + 4 / 2 = 3.
    EXPECT_EQ(v->List().GetColumnCount(), 1 + (maxMin - 1) / 2);

    CFrameWnd* fft = fftTmpl->CreateNewFrame(doc, nullptr);
    ASSERT_NE(fft, nullptr);
    fftTmpl->InitialUpdateFrame(fft, doc, TRUE);
    main->MDIMaximize(fft);
    PumpFor(20);
    auto* fftFrame = dynamic_cast<CFftChildFrame*>(fft);
    ASSERT_NE(fftFrame, nullptr);
    EXPECT_NE(fftFrame->GetFftView(), nullptr);
    // The FFT frame has one toolbar item and one status pane.
    EXPECT_EQ(fftFrame->GetToolBar().GetCount(), 1);
    EXPECT_EQ(fftFrame->GetStatusBar().GetCount(), 1);
    // The pane's string sizes it; it is no text for the user.
    EXPECT_TRUE(fftFrame->GetStatusBar().GetPaneText(0).IsEmpty());
    Shot(fft, "fft_frame.png");
}

TEST_F(ViewTest, AFullRowPaintsTheBandToTheListsRightEdge) {
    CFakeWaveView* wave = OpenWave(Write(Samples(50)), 0, 49);
    ASSERT_NE(wave, nullptr);
    // The section covers rows 3 to 6, so row 4 is a band row.
    wave->sectionStart = 3;
    wave->sectionEnd = 6;
    CLoggingChildFrame* frame = OpenLogging();
    CLoggingView* v = frame->GetLoggingView();
    main->MDIMaximize(frame);
    PumpFor(20);
    CLoggingListCtrl& list = v->List();
    for (int c = 0; c < list.GetColumnCount(); ++c)
        list.SetColumnWidth(c, 40);
    CRect row;
    ASSERT_TRUE(list.GetItemRect(4, &row, LVIR_BOUNDS));
    CRect client;
    list.GetClientRect(&client);
    ASSERT_LT(row.right + 30, client.right);
    // The band colour is derived from the window's system colour, so the pixel is compared against
    // what the painting uses.
    const COLORREF band = logging::SectionBandColour(GetSysColor(COLOR_WINDOW));
    // Right of the last column, in a band row: the band only with the full row on.
    for (bool fullRow : {false, true}) {
        list.SetFullRow(fullRow);
        list.GetWidget()->repaint();
        PumpFor(10);
        const QImage shot = list.GetWidget()->grab().toImage();
        // Samples a pixel 20 pixels right of the row's end, halfway down row 4.
        const QColor px = shot.pixelColor(row.right + 20, row.CenterPoint().y);
        const bool isBand = px.red() == GetRValue(band) && px.green() == GetGValue(band) && px.blue() == GetBValue(band);
        EXPECT_EQ(isBand, fullRow) << px.name().toStdString();
    }
}

// The copies of a logging view checked by an independent reader: logging_check.py draws the
// samples and scaling with numpy, this test wraps them into a code-1 waveform file, opens
// a logging view on it, and for every notation, value format, thinning mode, mean and
// paired choice selects every row and copies them; the script recomputes every cell.
class NumpyCopies : public ViewTest, public ::testing::WithParamInterface<int> {};

TEST_P(NumpyCopies, EveryNotationFormatAndModeMatchesTheScript) {
    // The "C" locale makes the copies use the number formatting the script parses.
    std::setlocale(LC_ALL, "C");
    // 0 makes single-sample data, and 1 makes paired data with four column choices.
    const int paired = GetParam();
    const std::string dir = logtest::OutDir();
    // The script's "make" step writes the arrays read below. A non-zero exit stops the test.
    ASSERT_EQ(RunScript("make " + dir + " " + std::to_string(paired)), 0);
    logtest::Arrays a;
    ASSERT_TRUE(logtest::ReadArrays(dir + "/arrays.txt", a));

    wavefix::Code1Options o;
    o.dataCount = static_cast<std::uint32_t>(a.count);
    // The analog and logic flags are built from the script's channel counts: n ones followed by
    // zeros, up to 16 analog and 4 logic flags.
    o.usedAnalog = std::string(static_cast<size_t>(a.analog), '1') + std::string(16 - static_cast<size_t>(a.analog), '0');
    o.usedLogic = std::string(static_cast<size_t>(a.logic), '1') + std::string(4 - static_cast<size_t>(a.logic), '0');
    o.function = a.paired ? "REC" : "MEM";
    wavefix::Bytes bytes = wavefix::WriteCode1File(o);
    // The script's samples are written into the file's bytes before the file is saved.
    logtest::PlaceSamples(bytes, o, a);
    const std::string path = dir + "/numpy.MEM";
    ASSERT_TRUE(wavefix::WriteBytesToFile(path, bytes));

    CFakeWaveView* wave = OpenWave(path, 0, a.count - 1);
    ASSERT_NE(wave, nullptr);
    CWaveHeadInfo& h = doc->GetHead();
    ASSERT_EQ(doc->HasPairedSamples(), a.paired != 0);
    ASSERT_EQ(h.m_nSampleCount, a.count);
    ASSERT_DOUBLE_EQ(h.GetSampleInterval(), a.dt);
    // The header takes the script's scaling, so the view converts the readings as the script does.
    logtest::ApplyArrays(h, a);
    h.m_nTriggerFraction = 0;
    h.m_bTriggerFraction2 = 0;
    CLoggingView* v = OpenLogging()->GetLoggingView();
    ASSERT_NE(v, nullptr);

    struct Range {
        int n;
        bool mean;
        int first, last; // -1: no reference
    };
    // Five ranges: unthinned, 1/5 with and without means, 1/10 with means on a reference of 3 to
    // 41, and a specified 7 on 2 to 44.
    const Range ranges[] = {{0, false, -1, -1}, {5, false, -1, -1}, {5, true, -1, -1}, {10, true, 3, 41},
                            {7, false, 2, 44}};
    const int choices = a.paired ? 4 : 1;
    int files = 0;
    for (const Range& range : ranges) {
        // The reference window and its range, then the mode: 1/5 and 1/10 from the list,
        // 7 as a specified factor.
        if (range.first >= 0) {
            wave->first = range.first;
            wave->last = range.last;
            v->SetReferenceView(wave);
        } else {
            v->ChooseReference(ID_REF_NONE);
        }
        // List modes 0, 2 and 3 give the factors 0, 5 and 10. Any other factor goes through the
        // number dialog.
        if (range.n == 0 || range.n == 5 || range.n == 10) {
            v->StepInterval(range.n == 0 ? 0 : range.n == 5 ? 2 : 3, true);
        } else {
            ModalAnswer answer([&](CDialog& d) {
                d.SetDlgItemText(CInputNumberDlg::IDC_NUMBER, std::to_string(range.n).c_str());
                d.ClickButton(IDOK);
                return IDOK;
            });
            v->SendMessage(WM_COMMAND, ID_MODE_SPECIFY);
        }
        // Rebuilds the rows for the chosen reference and mode before the factor is checked.
        v->Rebuild();
        ASSERT_EQ(v->GetThinFactor(), range.n);
        // ID_MEAN_VALUE toggles the mean, so it is sent only when the state differs from the one
        // wanted.
        if (v->Model().meanValue != range.mean)
            v->SendMessage(WM_COMMAND, ID_MEAN_VALUE);
        for (int t = 0; t < 4; ++t)
            for (int f = 0; f < 3; ++f)
                for (int choice = 0; choice < choices; ++choice) {
                    // Cycling (t + f + choice) % 4 lets all four logic notations appear across the
                    // loops without a fourth loop.
                    docHost.logicNotation = (t + f + choice) % 4;
                    v->SendMessage(WM_COMMAND, ID_TIME_DATE + static_cast<UINT>(t));
                    v->SendMessage(WM_COMMAND, ID_FORMAT_FIRST + static_cast<UINT>(f));
                    if (a.paired) {
                        if (choice < 2) {
                            v->Tabs().ClickTab(choice);
                        } else { // maximum or minimum alone come only from the profile
                            v->Model().pairedChoice = choice;
                            v->ReadColumnWidths();
                        }
                        ASSERT_EQ(v->Model().pairedChoice, choice);
                    }
                    CLoggingListCtrl& list = v->List();
                    // Index -1 selects every row, so the copy holds the title line and all rows.
                    list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
                    v->SendMessage(WM_COMMAND, ID_COPY);
                    const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
                    std::ostringstream name;
                    // The file name carries every setting the script needs to recompute the copy:
                    // notation, format, factor, mean, choice, reference range and logic notation.
                    name << dir << "/copy_t" << t << "_f" << f << "_n" << range.n << "_mean" << range.mean
                         << "_c" << choice << "_first" << v->Model().GetFirstSample() << "_last"
                         << v->Model().GetLastSample() << "_l" << docHost.logicNotation << ".tsv";
                    std::ofstream out(name.str(), std::ios::binary);
                    out.write(text.constData(), text.size());
                    ++files;
                }
    }
    // A single-sample run writes 5 × 4 × 3 = 60 files, and a paired run four times as many.
    ASSERT_GT(files, 0);
    // The script's "check" step recomputes every cell of every copy and returns 0 when all of them
    // match.
    EXPECT_EQ(RunScript("check " + dir), 0);
}

INSTANTIATE_TEST_SUITE_P(SingleAndPaired, NumpyCopies, ::testing::Values(0, 1));

TEST_F(ViewTest, TheTimeAxisViewIsAReferenceToo) {
    // A real time-axis frame and view are used instead of the fake, under the same resource id as
    // the fake's template.
    auto* tmpl = new CMultiDocTemplate(91, RUNTIME_CLASS(CLmtrDoc), RUNTIME_CLASS(CWaveChildFrame),
                                       RUNTIME_CLASS(CWaveView));
    app->AddDocTemplate(tmpl);
    doc = dynamic_cast<CLmtrDoc*>(tmpl->OpenDocumentFile(Write(Samples(500)).c_str()));
    ASSERT_NE(doc, nullptr);
    auto* waveFrame = dynamic_cast<CWaveChildFrame*>(main->MDIGetActive());
    ASSERT_NE(waveFrame, nullptr);
    CWaveView* wave = waveFrame->GetWaveView(0);
    ASSERT_NE(wave, nullptr);
    // Places the section at samples 20 to 40 on the real view.
    wave->SetSectionRange(20, 40, false);
    host.activeWave = wave;
    CLoggingView* v = OpenLogging()->GetLoggingView();
    ASSERT_EQ(v->GetRefWaveView(), wave);
    // One row per sample of the view's data range, with no thinning.
    EXPECT_EQ(v->List().GetItemCount(), wave->Marks().dataEnd - wave->Marks().dataStart + 1);
    EXPECT_EQ(v->List().GetSectionStartRow(), 20 - wave->Marks().dataStart);
    // Move cursor B through the logging view.
    v->List().SetItemState(33, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The second move target moves cursor B to row 33's sample.
    v->SendMessage(WM_COMMAND, ID_MOVE_CURSOR_A + 1);
    EXPECT_EQ(wave->Marks().GetTimeCursor(1), v->RowToSample(33));
    // Cursor B is shown in the view's current cursor set.
    EXPECT_TRUE(wave->Marks().timeShown[wave->Marks().timeSet][1]);
    waveFrame->DestroyWindow();
    PumpFor(10);
    EXPECT_EQ(v->GetRefWaveView(), nullptr);
    // Redrawing all rows after the reference is gone is the last step.
    v->RedrawAllRows();
    PumpFor(10);
}

TEST_F(ViewTest, CursorFollowScrollsOnlyWithTraceAndWithoutThinning) {
    CFakeWaveView* wave = OpenWave(Write(Samples(2000)), 0, 1999);
    ASSERT_NE(wave, nullptr);
    CLoggingView* v = OpenLogging()->GetLoggingView();
    // With "Trace" off, cursor hints do not scroll the list.
    ASSERT_FALSE(v->IsTrace()); // "Trace" defaults to off
    wave->shown[0] = true;
    wave->cursor[0] = 1500;
    // Adding 0 to the follow hint names cursor A.
    doc->UpdateAllViews(nullptr, kHintFollowCursor + 0);
    EXPECT_EQ(v->List().GetTopIndex(), 0);
    v->SendMessage(WM_COMMAND, ID_CURSOR_TRACE);
    ASSERT_TRUE(v->IsTrace());
    doc->UpdateAllViews(nullptr, kHintFollowCursor + 0);
    const int top = v->List().GetTopIndex();
    // Unthinned, row n is sample n, so row 1500 lies within the visible rows.
    EXPECT_LE(top, 1500);
    EXPECT_GE(top + v->List().GetCountPerPage(), 1500);
    EXPECT_EQ(v->GetLastCursorRow(0), 1500);
    // Thinned: the rows are redrawn, the list stays.
    v->StepInterval(3, false);
    v->ScrollToSample(0);
    wave->cursor[0] = 1700;
    doc->UpdateAllViews(nullptr, kHintFollowCursor + 0);
    EXPECT_EQ(v->List().GetTopIndex(), 0);
}

TEST_F(ViewTest, MoreRowsThanTheListHoldsAreRefusedAndTheFrameCloses) {
    // A reference range of 2^31 + 5 samples (files of 64-bit sample counts reach it).
    MessageBoxRecorder boxes;
    // A range of 0 to 2^31 + 4 holds 2^31 + 5 samples, more rows than the list can hold.
    ASSERT_NE(OpenWave(Write(Samples(10)), 0, (std::int64_t{1} << 31) + 4), nullptr);
    CLoggingChildFrame* frame = OpenLogging();
    ASSERT_NE(frame, nullptr);
    PumpFor(20);
    // The failure is reported in exactly one message box, whose text starts with the quoted
    // message.
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0].rfind("Failed to generate logging-display.", 0), 0u);
    // The frame that failed to build its rows closed: no logging frame remains among the children.
    for (CMDIChildWnd* child : main->GetChildFrames())
        EXPECT_EQ(dynamic_cast<CLoggingChildFrame*>(child), nullptr);
}

// A date and time is wider than the time column's stored default: with no width stored the
// column grows to its texts; a width the user left is kept.
TEST_F(ViewTest, WithNoStoredWidthTheTimeColumnHoldsItsTexts) {
    // Two passes: no stored width, then a stored width of 60.
    for (const int stored : {0, 60}) {
        SCOPED_TRACE(stored);
        // Each pass starts from a fresh profile store, so the first pass's width is not read by
        // the second.
        SetProfileStore(nullptr);
        if (stored)
            WriteProfileInt(kLoggingSection, kKeyTimeCol, stored);
        // Each pass writes its own file name.
        ASSERT_NE(OpenWave(Write(Samples(5000), stored ? "STORED.MEM" : "FIT.MEM"), 0, 4999), nullptr);
        CLoggingChildFrame* frame = OpenLogging();
        ASSERT_NE(frame, nullptr);
        CLoggingListCtrl& list = frame->GetLoggingView()->List();
        ASSERT_EQ(list.GetItemCount(), 5000);
        if (stored) {
            EXPECT_EQ(list.GetColumnWidth(0), stored);
        } else {
            CClientDC dc(&list);
            // The list's font must be selected before the text extents below match what the list
            // paints.
            dc.SelectObject(list.GetFont());
            CRect bounds, label;
            list.GetItemRect(0, &bounds, LVIR_BOUNDS);
            list.GetItemRect(0, &label, LVIR_LABEL);
            // The first, second, middle and last rows are checked.
            for (const int row : {0, 1, 2499, 4999}) {
                const CString text = list.GetItemText(row, 0);
                EXPECT_GT(text.GetLength(), 12) << "a date and a time";
                // The row painting keeps 4 pixels after the text inside the label.
                EXPECT_LE(label.left - bounds.left + dc.GetTextExtent(text).cx + 4, list.GetColumnWidth(0))
                    << text.GetString();
            }
        }
    }
}

// Without stored widths every column shows its whole title, and the time column its texts in
// every notation the user picks; stored widths are kept.
TEST_F(ViewTest, WithNoStoredWidthsTitlesAndEveryNotationShowWhole) {
    wavefix::Code1Options o = Samples(5000);
    // Long channel names, units and logic labels give titles wider than the stored default widths.
    o.channels = {{0, "Pressure at the inlet", "kPa"}, {1, "Flow", "L/min"}};
    o.logic = {{0, {"CLOCK", "CLOCK/2", "GATE OPEN", "RESET"}}};
    ASSERT_NE(OpenWave(Write(o, "TITLES.MEM"), 0, 4999), nullptr);
    CLoggingChildFrame* frame = OpenLogging();
    ASSERT_NE(frame, nullptr);
    CLoggingView* v = frame->GetLoggingView();
    CLoggingListCtrl& list = v->List();
    ASSERT_GT(list.GetColumnCount(), 2);
    for (int c = 1; c < list.GetColumnCount(); ++c) {
        const CString title = v->Model().GetColumnTitle(c);
        // Every title must fit in its column with 12 pixels to spare.
        EXPECT_LE(list.GetStringWidth(title) + 12, list.GetColumnWidth(c)) << title.GetString();
    }
    CClientDC dc(&list);
    dc.SelectObject(list.GetFont());
    for (UINT id = logging::ID_TIME_DATE; id <= logging::ID_TIME_DATANUMBER; ++id) {
        // Routes each time-notation command straight to the view, from ID_TIME_DATE to
        // ID_TIME_DATANUMBER.
        v->OnCmdMsg(id, CN_COMMAND, nullptr);
        CRect bounds, label;
        list.GetItemRect(0, &bounds, LVIR_BOUNDS);
        list.GetItemRect(0, &label, LVIR_LABEL);
        for (const int row : {0, 1, 2499, 4999}) {
            const CString text = list.GetItemText(row, 0);
            EXPECT_LE(label.left - bounds.left + dc.GetTextExtent(text).cx + 4,
                      list.GetColumnWidth(0))
                << id << " " << text.GetString();
        }
    }
    Shot(frame, "logging_titles_fitted.png");
}

// The value columns show every reading whole in each value format, also when an earlier
// session wrote the widths it had.
TEST_F(ViewTest, ValueColumnsShowReadingsWholeInEachFormat) {
    wavefix::Code1Options o = Samples(5000);
    o.pattern = wavefix::Pattern::Sine;
    ASSERT_NE(OpenWave(Write(o, "FORMATS.MEM"), 0, 4999), nullptr);
    {
        // This first frame is closed straight away, so the view opened next starts from the widths
        // the closing view wrote.
        CLoggingChildFrame* earlier = OpenLogging();
        ASSERT_NE(earlier, nullptr);
        earlier->SendMessage(WM_CLOSE);
        PumpFor(10);
    }
    CLoggingChildFrame* frame = OpenLogging();
    ASSERT_NE(frame, nullptr);
    CLoggingView* v = frame->GetLoggingView();
    CLoggingListCtrl& list = v->List();
    const char* names[] = {"SI prefix", "exponential", "floating point"};
    for (UINT f = 0; f < 3; ++f) {
        // Routes the value-format command straight to the view. Format ids are consecutive from
        // ID_FORMAT_FIRST, and the model's valueFormat takes each index.
        v->OnCmdMsg(logging::ID_FORMAT_FIRST + f, CN_COMMAND, nullptr);
        ASSERT_EQ(v->Model().valueFormat, static_cast<int>(f));
        for (const int top : {0, 1234, 4990}) {
            // Scrolls to the start, the middle and near the end, and checks the cells of every
            // visible row from column 1 on.
            list.EnsureVisible(top, FALSE);
            ExpectCellsShownWhole(list, 1, names[f], list.GetTopIndex(),
                                  list.GetTopIndex() + list.GetCountPerPage() - 1);
        }
    }
    Shot(frame, "logging_value_formats.png");
}
