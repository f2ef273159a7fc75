/*
 * Runs the MDI child frame of the time-axis view. OnCreate builds a rebar holding the wave tool
 * bar and the comment bar, then the status bar, and OnCreateClient builds a dynamic splitter of up
 * to 2 x 2 CWaveView panes. Placement comes from profile section "Wave" in PreCreateWindow and
 * ActivateFrame, and is written on close, on destroy and on the save-frame-state message. Pane
 * state goes into the document's header record 0 before a split, from pane 0, and on close, from
 * the focused pane. During a move or resize each pane's m_frameSizing is set; OnExitSizeMove
 * clears it and redraws the panes that need it.
 */
#include "views/wave/WaveChildFrame.h"

#include "host/AppHost.h"
#include "common/ProfileValues.h"
#include "platform/base/Profile.h"
#include "platform/base/CmdUI.h"
#include "platform/base/Document.h"
#include "platform/base/WindowPlacement.h"
#include "platform/ui/FrameworkIds.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Styles.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "views/wave/WaveView.h"

IMPLEMENT_DYNCREATE(CWaveChildFrame, CMDIChildWnd)

CWaveChildFrame::CWaveChildFrame() {
    // The command is checked whenever two or more panes exist, whether they are side by side or
    // stacked.
    MapCommand(ID_WINDOW_SPLIT_WAVE, [this] { ToggleSplit(); });
    MapUpdateUI(ID_WINDOW_SPLIT_WAVE, [this](CCmdUI* ui) { ui->SetCheck(GetPaneCount() >= 2); });
    // Both bars follow the tool bar's current visibility, so a hidden comment bar with a visible
    // tool bar ends up hidden along with it.
    MapCommand(ID_WAVE_TOOLBAR, [this] {
        const bool show = !m_toolBar.IsWindowVisible();
        ShowControlBar(&m_toolBar, show, FALSE);
        if (m_commentBar.GetSafeHwnd()) ShowControlBar(&m_commentBar, show, FALSE);
    });
    MapUpdateUI(ID_WAVE_TOOLBAR, [this](CCmdUI* ui) { ui->SetCheck(m_toolBar.IsWindowVisible() ? 1 : 0); });
    MapCommand(ID_WAVE_STATUSBAR, [this] { ShowControlBar(&m_statusBar, !m_statusBar.IsWindowVisible(), FALSE); });
    MapUpdateUI(ID_WAVE_STATUSBAR, [this](CCmdUI* ui) { ui->SetCheck(m_statusBar.IsWindowVisible() ? 1 : 0); });
}

CWaveChildFrame::~CWaveChildFrame() = default;

BOOL CWaveChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CMDIChildWnd::PreCreateWindow(cs)) return FALSE;
    RECT rc;
    // A stored rectangle counts only when it has positive width and height. Its size is always
    // applied, but its position only during a slide step.
    if (ReadProfileRect("Wave", "WindowRect", rc) && rc.right > rc.left && rc.bottom > rc.top) {
        cs.cx = rc.right - rc.left;
        cs.cy = rc.bottom - rc.top;
        // A slide step opens the next file where the closed frame stood.
        if (GetAppHost().IsSliding()) {
            cs.x = rc.left;
            cs.y = rc.top;
        }
    }
    return TRUE;
}

int CWaveChildFrame::OnCreate() {
    if (CMDIChildWnd::OnCreate() == -1) return -1;
    if (!m_toolBar.Create(this)) return -1;
    if (!m_commentBar.Create(this, kCommentBarId, 91, CWaveToolBar::kBarStyle)) return -1;
    if (!m_statusBar.Create(this)) return -1;
    constexpr DWORD kBandBorders = 0x0400;
    if (!m_reBar.Create(this, kBandBorders, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
                        AFX_IDW_REBAR))
        return -1;
    m_reBar.AddBar(&m_toolBar, nullptr, nullptr, RBBS_GRIPPERALWAYS);
    m_reBar.AddBar(&m_commentBar, nullptr, nullptr, RBBS_GRIPPERALWAYS);
    m_statusBar.SetFileText(nullptr);
    // Both bars read the same "ShowToolBar" key. OnClose writes only the tool bar's visibility to
    // it, so the two bars always reopen together.
    ShowControlBar(&m_toolBar, GetProfileInt("Wave", "ShowToolBar", 1) != 0, FALSE);
    ShowControlBar(&m_commentBar, GetProfileInt("Wave", "ShowToolBar", 1) != 0, FALSE);
    ShowControlBar(&m_statusBar, GetProfileInt("Wave", "ShowStatusBar", 1) != 0, FALSE);
    return 0;
}

void CWaveChildFrame::SetPaneIconAt(int on) {
    if (m_statusBar.GetSafeHwnd()) m_statusBar.DisplayProgress(on != 0);
}

void CWaveChildFrame::SetProgressRange(int low, int high) {
    if (m_statusBar.GetSafeHwnd()) m_statusBar.SetProgressRange(low, high);
}

// Returns 0 while the status bar has no window.
int CWaveChildFrame::StepProgress() { return m_statusBar.GetSafeHwnd() ? m_statusBar.StepProgress() : 0; }

void CWaveChildFrame::SetFileInfo(const CWaveHeadInfo* head) { m_statusBar.SetFileText(head); }

void CWaveChildFrame::SetRangeText(const char* text) { m_statusBar.SetRangeText(text); }

BOOL CWaveChildFrame::OnCreateClient(CREATESTRUCT*, CCreateContext* context) {
    // Sets a maximum of 2 rows by 2 columns and a minimum pane size of 280 x 150.
    if (!m_splitter.Create(this, 2, 2, CSize(kMinPaneWidth, kMinPaneHeight), context))
        return FALSE;
    // A split box dragged out makes panes as the split command does.
    m_splitter.SetBeforeSplit([this] { StoreFirstPaneSettings(); });
    return TRUE;
}

void CWaveChildFrame::OnUpdateFrameTitle(BOOL addToTitle) {
    CMDIChildWnd::OnUpdateFrameTitle(addToTitle);
    CDocument* doc = GetActiveDocument();
    if (!doc) return;
    CString text;
    CString number;
    // For example, window number 2 of document "a.dat" gives "Waveform Screen <a.dat:2>". A window
    // number of 0 or less drops the ":n" suffix.
    if (m_nWindow > 0) number.Format(":%d", m_nWindow);
    text.Format("Waveform Screen <%s%s>", doc->GetTitle().GetString(), number.GetString());
    SetWindowText(text);
}

int CWaveChildFrame::GetPaneCount() const {
    // The panes still there: fewer while the frame is destroyed.
    return m_splitter.GetSafeHwnd() ? m_splitter.GetPaneCount() : 0;
}

CWaveView* CWaveChildFrame::GetWaveView(int pane) const {
    if (pane < 0 || pane >= GetPaneCount()) return nullptr;
    const int cols = m_splitter.GetColumnCount();
    // With 2 columns, pane 3 maps to row 1, column 1. With 1 column and 2 rows, pane 1 maps to row
    // 1, column 0.
    const int row = cols == 2 ? pane / 2 : pane % 2;
    const int col = cols == 2 ? pane % 2 : pane / 2;
    return dynamic_cast<CWaveView*>(m_splitter.GetPane(row, col));
}

CWaveView* CWaveChildFrame::GetOtherWaveView(const CWaveView* view) const {
    // Only row 0 is searched, so a frame split into rows alone returns null.
    if (!m_splitter.GetSafeHwnd() || m_splitter.GetColumnCount() < 2) return nullptr;
    for (int col = 0; col < m_splitter.GetColumnCount(); ++col)
        if (auto* v = dynamic_cast<CWaveView*>(m_splitter.GetPane(0, col)); v && v != view) return v;
    return nullptr;
}

CWaveView* CWaveChildFrame::GetActiveWaveView() const {
    // The pane that had the focus last stays the active one while the focus is in a tool
    // dialog or elsewhere, so the dialogs and the frame's close still find it.
    for (int i = 0; i < 4; ++i)
        if (CWaveView* v = GetWaveView(i); v && v->m_bActivePane) return v;
    // No pane flagged active: the framework's active view is tried next, then pane 0.
    if (auto* v = dynamic_cast<CWaveView*>(GetActiveView())) return v;
    return GetWaveView(0);
}

void CWaveChildFrame::StoreFirstPaneSettings() {
    // The header record carries pane 0's state to the new panes' first update.
    if (CWaveView* first = GetWaveView(0))
        if (auto* doc = first->GetLmtrDoc()) {
            // Header record 0 receives the settings first and then the cursor settings.
            first->StoreSettings(&doc->GetHead(0));
            first->StoreCursorSettings(&doc->GetHead(0));
        }
}

void CWaveChildFrame::ToggleSplit() {
    // The command is ignored while the user is dragging a splitter bar.
    if (m_splitter.IsTracking())
        return;
    const int panes = GetPaneCount();
    // With one pane, pane 0 becomes the active view and its state is stored before the split
    // starts, so the new panes' first update reads it from the header record.
    if (panes <= 1) {
        if (CWaveView* first = GetWaveView(0))
            SetActiveView(first);
        StoreFirstPaneSettings();
        m_splitter.DoKeyboardSplit();
        return;
    }
    // Removing row 1 and then column 1 leaves only pane (0,0), whatever the layout was.
    if (m_splitter.GetRowCount() > 1) m_splitter.DeleteRow(1);
    if (m_splitter.GetColumnCount() > 1) m_splitter.DeleteColumn(1);
}

void CWaveChildFrame::StorePaneSettings(CWaveView* v) {
    if (auto* doc = v ? v->GetLmtrDoc() : nullptr) {
        CWaveHeadInfo& head = doc->GetHead(0);
        // Cursor settings, then settings, then the comment objects are fed back, all into header
        // record 0.
        v->StoreCursorSettings(&head);
        v->StoreSettings(&head);
        v->FeedbackWaveCommentInfoToHead(&head);
    }
}

void CWaveChildFrame::StoreActivePaneSettings() { StorePaneSettings(GetActiveWaveView()); }

void CWaveChildFrame::OnClose() {
    // Only a pane that had the focus hands its state back to the header record.
    for (int i = 0; i < 4; ++i) {
        CWaveView* v = GetWaveView(i);
        // The first focused pane wins. With no focused pane, nothing is stored on close.
        if (!v || !v->m_hasFocus) continue;
        StorePaneSettings(v);
        break;
    }
    SavePlacement();
    // Every pane is marked as under frame sizing, just as at the start of a move, for the rest of
    // the close.
    for (int i = 0; i < 4; ++i)
        if (CWaveView* v = GetWaveView(i)) v->m_frameSizing = true;
    if (m_toolBar.GetSafeHwnd()) WriteProfileInt("Wave", "ShowToolBar", m_toolBar.IsWindowVisible() ? 1 : 0);
    if (m_statusBar.GetSafeHwnd()) WriteProfileInt("Wave", "ShowStatusBar", m_statusBar.IsWindowVisible() ? 1 : 0);
    CMDIChildWnd::OnClose();
}

LRESULT CWaveChildFrame::OnSaveFrameState(WPARAM wParam, LPARAM lParam) {
    SavePlacement();
    return CMDIChildWnd::OnSaveFrameState(wParam, lParam);
}

void CWaveChildFrame::SavePlacement() {
    // Without a window there is no placement to read, so nothing is written.
    if (!IsWindow()) return;
    // The normal rectangle also of a maximised or minimised frame, which reopens as it was.
    const CRect r = GetNormalRect();
    // An empty normal rectangle is not stored, so the previous "WindowRect" stays and
    // PreCreateWindow keeps using it.
    if (!r.IsRectEmpty()) WriteProfileRect("Wave", "WindowRect", r);
    // Maximised is checked before minimised. Any other state is stored as SW_SHOWNORMAL.
    const UINT show = IsZoomed() ? SW_SHOWMAXIMIZED : IsIconic() ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
    WriteProfileInt("Wave", "CmdShow", static_cast<int>(show));
}

void CWaveChildFrame::OnDestroy() {
    SavePlacement();
    CMDIChildWnd::OnDestroy();
}

void CWaveChildFrame::ActivateFrame(int nCmdShow) {
    // Only a maximised frame is restored as such: a frame that would open minimised or
    // hidden could not be seen, and a normal one follows the MDI rule of the given command.
    const int stored = static_cast<int>(GetProfileInt("Wave", "CmdShow", nCmdShow));
    // For example, a stored SW_SHOWMINIMIZED is ignored and the caller's nCmdShow is used. Only
    // SW_SHOWMAXIMIZED overrides it.
    CMDIChildWnd::ActivateFrame(stored == static_cast<int>(SW_SHOWMAXIMIZED) ? stored : nCmdShow);
}

void CWaveChildFrame::OnGetMinMaxInfo(MINMAXINFO* mmi) {
    CMDIChildWnd::OnGetMinMaxInfo(mmi);
    mmi->ptMinTrackSize.x = kMinTrackWidth;
    mmi->ptMinTrackSize.y = kMinTrackHeight;
}

void CWaveChildFrame::OnEnterSizeMove() {
    CMDIChildWnd::OnEnterSizeMove();
    // The starting rectangle is kept for comparison when the move ends. m_sized is cleared so that
    // only OnSize calls during this move or resize set it.
    GetWindowRect(&m_sizeMoveStart);
    m_sized = false;
    for (int i = 0; i < 4; ++i)
        if (CWaveView* v = GetWaveView(i)) v->m_frameSizing = true;
}

void CWaveChildFrame::OnSize(UINT type, int cx, int cy) {
    CMDIChildWnd::OnSize(type, cx, cy);
    m_sized = true;
}

void CWaveChildFrame::OnExitSizeMove() {
    CMDIChildWnd::OnExitSizeMove();
    CRect now;
    GetWindowRect(&now);
    // Only width and height are compared, so a pure move gives false here.
    const bool changed = now.Width() != m_sizeMoveStart.Width() || now.Height() != m_sizeMoveStart.Height();
    for (int i = 0; i < 4; ++i) {
        CWaveView* v = GetWaveView(i);
        if (!v) continue;
        v->m_frameSizing = false;
        // A pane also composes during a pure move (its first paint, a resize that came just
        // before): what it left out then is drawn now.
        if (changed || m_sized || v->m_tracesLeftOut) v->UpdateView(1);
    }
    // Cleared so that a later OnSize outside a move or resize loop does not count toward the next
    // one.
    m_sized = false;
}
