/*
 * Builds the X-Y child frame: a toolbar held in a rebar and a six-pane status bar with a hidden
 * progress control. Callers fill the panes from a header through UpdateStatusBar and SetRangeText.
 * Plotting code drives the progress bar through DisplayProgress, SetProgressRange and
 * StepProgress, in that order. Placement and bar visibility are written to the X-Y profile section
 * on close, destroy and frame-state save, and read back in PreCreateWindow, OnCreate and
 * ActivateFrame. The size/move handlers set the view's m_sizing at the start and clear it at the
 * end.
 */
#include "views/xy/XyChildFrame.h"

#include <QWidget>

#include "host/AppHost.h"
#include "host/AppSettings.h"
#include "common/ProfileValues.h"
#include "common/controls/WindowFunctions.h"
#include "document/GpsExport.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/CmdUI.h"
#include "platform/base/Document.h"
#include "platform/base/Profile.h"
#include "platform/base/StringTable.h"
#include "platform/ui/FrameworkIds.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Styles.h"
#include "views/xy/XyProfile.h"
#include "views/xy/XyView.h"

IMPLEMENT_DYNCREATE(CXyChildFrame, CMDIChildWnd)

namespace {
// Indicators of the six panes; the strings size the panes. Keep in step with strings.tsv.
constexpr UINT kXyPanes[6] = {20050, 20051, 20052, 20055, 20053, 20054};
constexpr UINT kProgressId = 79;
constexpr UINT kStatusBarId = 87;
constexpr UINT kRangeIcon = 429;
// Written to the application settings' frame type when the frame closes.
constexpr int kXyFrameType = 2;
// Data format codes whose header family and function codes choose the pane icons; any other code
// falls back to index 0 of both icon tables.
bool HasFamilyIcons(int code) {
    switch (code) {
    case 0: case 1: case 2: case 3: case 8: case 9: case 11: case 13: case 14: case 15: return true;
    default: return false;
    }
}
}  // namespace

// --- status bar ---------------------------------------------------------------------------------

BOOL CXyStatusBar::CreateBar(CWnd* parent) {
    // A failure here returns FALSE, which makes OnCreate abort the frame's creation.
    if (!CreateBarEx(parent, kStatusBarId, SBT_TOOLTIPS, kXyPanes, 6)) return FALSE;
    LoadImages();
    // The progress pane keeps its width and shows no text.
    SetPaneText(kProgressPane, "");
    // The rectangle is a placeholder. The control is created without WS_VISIBLE, so it stays
    // hidden until DisplayProgress moves it over the progress pane and shows it.
    CRect r(0, 0, 100, 16);
    if (!m_progress.Create(WS_CHILD | PBS_SMOOTH, r, this, kProgressId)) return FALSE;
    return TRUE;
}

// Builds the trigger pane text, each part followed by a space. The number is left out when it is
// empty, and the GPS position is added only when the fixed-field text is exactly "1". For example,
// number "12" and time "T" with no GPS give "12 T ".
CString CXyStatusBar::TriggerPaneText(const CWaveHeadInfo& head) {
    CString text;
    const CString number = head.GetFileNumberText();
    if (!number.IsEmpty()) text = number + " ";
    text += head.GetTriggerTimeText(true, true, false) + " ";
    if (head.GetFixedFieldText(true) == "1") text += "(" + FormatGpsPosition(head) + ") ";
    return text;
}

// With no header, panes 0 to 4 show " - ". With a header, only panes 0 to 3 are set, so the range
// pane keeps whatever SetRangeText last wrote.
void CXyStatusBar::SetHeaderTexts(const CWaveHeadInfo* head) {
    if (!head) {
        for (int pane = 0; pane < 5; ++pane) SetPaneText(pane, " - ");
        return;
    }
    SetPaneTextFit(0, head->GetModelName(true) + " ", true);
    SetPaneTextFit(1, head->GetFunctionText(false) + " ", true);
    SetPaneTextFit(2, head->GetTimePerDivText() + " ", true);
    SetPaneTextFit(3, TriggerPaneText(*head), true);
}

// A null header leaves the current icons unchanged.
void CXyStatusBar::SetHeaderIcons(const CWaveHeadInfo* head) {
    if (!head) return;
    const bool own = HasFamilyIcons(head->GetDataFormatCode());
    const int family = own ? head->GetModelFamily() : 0;
    const int function = own ? head->GetFunctionCode() : 0;
    // Returns null for an index outside the table, so an unknown family or function shows no icon
    // instead of reading past the end. For example, index 7 on a 5-entry table gives null.
    auto pick = [](const auto& table, int i) {
        return i >= 0 && i < static_cast<int>(table.size()) ? table[static_cast<size_t>(i)] : nullptr;
    };
    SetPaneIcon(0, pick(m_paneIcons, family));
    SetPaneIcon(1, pick(m_extraIcons, function));
    SetPaneIcon(2, m_singleIcons[0]);
    SetPaneIcon(3, m_singleIcons[2]);
    SetPaneIcon(4, LoadSmallIcon(kRangeIcon));
}

void CXyStatusBar::OnLButtonDblClk(UINT flags, CPoint pt) {
    // Posted rather than sent, so the range command runs after the click handling returns; the
    // base handler still sees the double click.
    if (PaneFromPoint(pt.x, pt.y) == kRangePane)
        if (CWnd* owner = GetParent()) owner->PostMessage(WM_COMMAND, MAKEWPARAM(ID_XY_RANGE_SETTINGS, 0), 0);
    CImageStatusBar::OnLButtonDblClk(flags, pt);
}

// --- frame ------------------------------------------------------------------------------------

CXyChildFrame::CXyChildFrame() {
    // The IsWindow checks cover commands or UI updates that arrive before the bars are created.
    MapCommand(ID_XY_STATUSBAR, [this] {
        if (m_statusBar.IsWindow()) ShowControlBar(&m_statusBar, !m_statusBar.IsWindowVisible(), FALSE);
    });
    MapUpdateUI(ID_XY_STATUSBAR,
                [this](CCmdUI* ui) { ui->SetCheck(m_statusBar.IsWindow() && m_statusBar.IsWindowVisible()); });
    MapCommand(ID_XY_TOOLBAR, [this] {
        if (m_toolBar.IsWindow()) ShowControlBar(&m_toolBar, !m_toolBar.IsWindowVisible(), FALSE);
    });
    MapUpdateUI(ID_XY_TOOLBAR,
                [this](CCmdUI* ui) { ui->SetCheck(m_toolBar.IsWindow() && m_toolBar.IsWindowVisible()); });
}

CXyChildFrame::~CXyChildFrame() = default;

CXyView* CXyChildFrame::GetXyView() const { return dynamic_cast<CXyView*>(GetActiveView()); }

BOOL CXyChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CMDIChildWnd::PreCreateWindow(cs)) return FALSE;
    RECT rc;
    // The stored rectangle is used only when it has positive width and height. Its size is always
    // applied, but its position only during a slide step.
    if (ReadProfileRect(kXySection, "WindowRect", rc) && rc.right > rc.left && rc.bottom > rc.top) {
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

int CXyChildFrame::OnCreate() {
    if (CMDIChildWnd::OnCreate() == -1) return -1;
    if (!m_toolBar.Create(this)) return -1;
    // Both bars must exist before the rebar, because AddBar takes the toolbar.
    if (!m_statusBar.CreateBar(this)) return -1;
    constexpr DWORD kBandBorders = 0x0400;
    if (!m_reBar.Create(this, kBandBorders, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
                        AFX_IDW_REBAR))
        return -1;
    m_reBar.AddBar(&m_toolBar, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
    // Fills the header panes with " - " until a document's header arrives.
    UpdateStatusBar(nullptr, false);
    // A missing profile key defaults to 1, so both bars are shown the first time.
    ShowControlBar(&m_toolBar, GetProfileInt(kXySection, "ShowToolBar", 1) != 0, FALSE);
    ShowControlBar(&m_statusBar, GetProfileInt(kXySection, "ShowStatusBar", 1) != 0, FALSE);
    if (QWidget* w = GetWidget()) w->setMinimumSize(kMinTrack, kMinTrack);
    return 0;
}

void CXyChildFrame::ActivateFrame(int nCmdShow) {
    // Only a stored maximized state overrides the caller. A stored normal or minimized state, or a
    // missing key (which defaults to nCmdShow), keeps nCmdShow.
    const int stored = static_cast<int>(GetProfileInt(kXySection, "CmdShow", nCmdShow));
    CMDIChildWnd::ActivateFrame(stored == static_cast<int>(SW_SHOWMAXIMIZED) ? static_cast<int>(SW_SHOWMAXIMIZED)
                                                                            : nCmdShow);
}

void CXyChildFrame::OnUpdateFrameTitle(BOOL addToTitle) {
    // The base title is set first and then replaced. When m_nWindow is 2, the suffix passed to
    // format 20061 is ":2"; at 0 or below, it is empty.
    CMDIChildWnd::OnUpdateFrameTitle(addToTitle);
    CDocument* doc = GetActiveDocument();
    if (!doc) return;
    CString number;
    if (m_nWindow > 0) number.Format(":%d", m_nWindow);
    CString text;
    text.Format(LoadStringResource(20061).GetString(), doc->GetTitle().GetString(), number.GetString());
    SetWindowText(text);
}

void CXyChildFrame::UpdateStatusBar(const CWaveHeadInfo* head, bool withIcons) {
    if (!m_statusBar.IsWindow()) return;
    // With withIcons false, only the texts change and the icons stay as they were.
    if (withIcons) m_statusBar.SetHeaderIcons(head);
    m_statusBar.SetHeaderTexts(head);
}

void CXyChildFrame::SetRangeText(const CString& text) {
    if (m_statusBar.IsWindow()) m_statusBar.SetPaneTextFit(CXyStatusBar::kRangePane, text, true);
}

void CXyChildFrame::DisplayProgress(bool show) {
    CProgressCtrl& bar = m_statusBar.m_progress;
    if (!m_statusBar.IsWindow() || !bar.IsWindow()) return;
    if (!show) {
        bar.ShowWindow(SW_HIDE);
        return;
    }
    CRect r;
    m_statusBar.GetItemRect(CXyStatusBar::kProgressPane, &r);
    // Shrinks by one pixel on each side only when the pane is large enough to stay non-empty
    // afterwards.
    if (r.Width() >= 4 && r.Height() > 3) r.DeflateRect(1, 1);
    bar.MoveWindow(&r);
    // Each showing starts again from the bottom of the range.
    bar.SetPos(0);
    bar.ShowWindow(SW_SHOW);
}

void CXyChildFrame::SetProgressRange(int low, int high) {
    CProgressCtrl& bar = m_statusBar.m_progress;
    if (!bar.IsWindow()) return;
    bar.SetRange32(low, high);
    // A step of 1 makes each StepProgress call advance one unit of the low..high range.
    bar.SetStep(1);
}

void CXyChildFrame::StepProgress() {
    CProgressCtrl& bar = m_statusBar.m_progress;
    // Steps made while the bar is hidden are dropped.
    if (bar.IsWindow() && bar.IsWindowVisible()) bar.StepIt();
}

void CXyChildFrame::SavePlacement() {
    WINDOWPLACEMENT wp;
    if (!IsWindow() || !GetWindowPlacement(&wp)) return;
    // The stored show state follows the live maximized or minimized state.
    if (IsZoomed()) wp.showCmd = SW_SHOWMAXIMIZED;
    else if (IsIconic()) wp.showCmd = SW_SHOWMINIMIZED;
    // GetNormalRect is preferred when it is non-empty; otherwise the placement's own normal
    // rectangle is written.
    if (!GetNormalRect().IsRectEmpty()) wp.rcNormalPosition = GetNormalRect();
    WriteProfileRect(kXySection, "WindowRect", wp.rcNormalPosition);
    WriteProfileInt(kXySection, "CmdShow", static_cast<int>(wp.showCmd));
}

void CXyChildFrame::OnClose() {
    // Stores the view's template, graph and comment state into the first header before the frame
    // goes away.
    if (CXyView* v = GetXyView()) {
        if (CLmtrDoc* doc = v->GetLmtrDoc()) {
            CWaveHeadInfo& head = doc->GetHead(0);
            v->StoreTemplate(&head);
            v->StoreTemplateGraphs(&head);
            v->FeedbackWaveCommentInfoToHead(&head);
        }
        v->m_sizing = true;
    }
    WriteProfileInt(kXySection, "ShowToolBar", m_toolBar.IsWindow() && m_toolBar.IsWindowVisible() ? 1 : 0);
    WriteProfileInt(kXySection, "ShowStatusBar", m_statusBar.IsWindow() && m_statusBar.IsWindowVisible() ? 1 : 0);
    // Records this frame's type in the application settings.
    GetAppHost().Settings().nFrameType = kXyFrameType;
    // The placement is read while the window still stands.
    SavePlacement();
    CMDIChildWnd::OnClose();
}

void CXyChildFrame::OnDestroy() {
    // Written again here so that a destruction that skips OnClose still stores the placement;
    // SavePlacement returns early once the window is gone.
    SavePlacement();
    CMDIChildWnd::OnDestroy();
}

LRESULT CXyChildFrame::OnSaveFrameState(WPARAM wParam, LPARAM lParam) {
    SavePlacement();
    return CMDIChildWnd::OnSaveFrameState(wParam, lParam);
}

void CXyChildFrame::OnEnterSizeMove() {
    CMDIChildWnd::OnEnterSizeMove();
    // Records the starting size and clears m_resized; any OnSize during the drag sets it again.
    GetWindowRect(&m_sizeMoveStart);
    m_resized = false;
    if (CXyView* v = GetXyView()) v->m_sizing = true;
}

void CXyChildFrame::OnSize(UINT type, int cx, int cy) {
    CMDIChildWnd::OnSize(type, cx, cy);
    m_resized = true;
}

void CXyChildFrame::OnExitSizeMove() {
    CMDIChildWnd::OnExitSizeMove();
    CRect now;
    GetWindowRect(&now);
    // Only width and height are compared, so a move that keeps the size counts as unchanged.
    const bool changed = now.Width() != m_sizeMoveStart.Width() || now.Height() != m_sizeMoveStart.Height();
    if (CXyView* v = GetXyView()) {
        v->m_sizing = false;
        // A move keeps the picture, unless the graphs were composed during it (the first
        // paint of a frame that the window manager places) and so lack their traces.
        if (changed || m_resized || v->m_tracesLeftOut) v->UpdateView(1);
    }
    // Cleared so that the next size/move starts without a stale flag.
    m_resized = false;
}
