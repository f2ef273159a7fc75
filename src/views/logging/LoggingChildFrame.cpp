/*
 * Keeps the logging child frame's bars and placement in step with the profile section.
 * PreCreateWindow reads the stored rectangle, and OnCreate builds the tool bar, status bar and
 * rebar and applies the stored bar visibility. ActivateFrame restores a stored maximized state.
 * OnClose writes the bar visibility and the frame type, and SavePlacement, called on close, on
 * destroy and on the frame-state save message, writes the normal rectangle and the show state. The
 * view's setters and the button-rectangle query do nothing until the bar window exists.
 */
#include "views/logging/LoggingChildFrame.h"

#include "host/AppHost.h"
#include "host/AppSettings.h"
#include "common/ProfileValues.h"
#include "platform/base/CmdUI.h"
#include "platform/base/Document.h"
#include "platform/base/Profile.h"
#include "platform/base/StringTable.h"
#include "platform/ui/FrameworkIds.h"
#include "platform/ui/Styles.h"
#include "views/logging/LoggingIds.h"
#include "views/logging/LoggingSettings.h"
#include "views/logging/LoggingView.h"

IMPLEMENT_DYNCREATE(CLoggingChildFrame, CMDIChildWnd)

using namespace logging;

namespace {
// A string-resource format that takes the document title and then the window-number suffix.
constexpr UINT kCaptionFormat = 20062;
// The frame kind that files opened afterwards choose (the templates' numbering).
constexpr int kLoggingFrameType = 1;
// The rebar's band borders (the platform's rebar draws its own).
constexpr DWORD kBandBorders = 0x0400;
} // namespace

// Each bar's menu command toggles its visibility, and its update handler ticks the menu item while
// the bar is shown.
CLoggingChildFrame::CLoggingChildFrame() {
    MapCommand(ID_LOGGING_TOOLBAR, [this] { ShowControlBar(&m_toolBar, !m_toolBar.IsWindowVisible(), FALSE); });
    MapUpdateUI(ID_LOGGING_TOOLBAR, [this](CCmdUI* ui) { ui->SetCheck(m_toolBar.IsWindowVisible() ? 1 : 0); });
    MapCommand(ID_LOGGING_STATUSBAR,
               [this] { ShowControlBar(&m_statusBar, !m_statusBar.IsWindowVisible(), FALSE); });
    MapUpdateUI(ID_LOGGING_STATUSBAR, [this](CCmdUI* ui) { ui->SetCheck(m_statusBar.IsWindowVisible() ? 1 : 0); });
}

CLoggingChildFrame::~CLoggingChildFrame() = default;

CLoggingView* CLoggingChildFrame::GetLoggingView() const { return dynamic_cast<CLoggingView*>(GetActiveView()); }

BOOL CLoggingChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CMDIChildWnd::PreCreateWindow(cs))
        return FALSE;
    RECT rc;
    // An empty or inverted stored rectangle keeps the default size and position. Otherwise the
    // size is always taken, but the position only during a slide step. Example: a stored (100, 50,
    // 700, 450) gives a 600 x 400 frame.
    if (ReadProfileRect(kLoggingSection, kKeyWindowRect, rc) && rc.right > rc.left && rc.bottom > rc.top) {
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

int CLoggingChildFrame::OnCreate() {
    if (CMDIChildWnd::OnCreate() == -1)
        return -1;
    if (!m_toolBar.CreateBar(this))
        return -1;
    if (!m_statusBar.CreateBar(this))
        return -1;
    if (!m_reBar.Create(this, kBandBorders, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
                        AFX_IDW_REBAR))
        return -1;
    m_reBar.AddBar(&m_toolBar, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
    // With no header yet, panes 0..5 show " - ", and the icons stay as they were loaded.
    UpdateStatusBar(nullptr, false);
    // A missing profile value counts as 1, so both bars start shown.
    ShowControlBar(&m_toolBar, GetProfileInt(kLoggingSection, kKeyShowToolBar, 1) != 0, FALSE);
    ShowControlBar(&m_statusBar, GetProfileInt(kLoggingSection, kKeyShowStatusBar, 1) != 0, FALSE);
    return 0;
}

void CLoggingChildFrame::ActivateFrame(int nCmdShow) {
    // Only a stored maximized state overrides the caller. Any other stored value, minimized
    // included, leaves the caller's show command in effect.
    const int stored = static_cast<int>(GetProfileInt(kLoggingSection, kKeyCmdShow, nCmdShow));
    CMDIChildWnd::ActivateFrame(stored == static_cast<int>(SW_SHOWMAXIMIZED) ? static_cast<int>(SW_SHOWMAXIMIZED) : nCmdShow);
}

void CLoggingChildFrame::OnUpdateFrameTitle(BOOL addToTitle) {
    CMDIChildWnd::OnUpdateFrameTitle(addToTitle);
    CDocument* doc = GetActiveDocument();
    if (!doc)
        return;
    CString number;
    // The second window on a document gets ":2"; with a window number of 0 or less the suffix
    // stays empty.
    if (m_nWindow > 0)
        number.Format(":%d", m_nWindow);
    CString text;
    text.Format(LoadStringResource(kCaptionFormat).GetString(), doc->GetTitle().GetString(), number.GetString());
    SetWindowText(text);
}

void CLoggingChildFrame::UpdateStatusBar(const CWaveHeadInfo* head, bool withIcons) {
    if (!m_statusBar.IsWindow())
        return;
    if (withIcons)
        m_statusBar.SetHeaderIcons(head);
    m_statusBar.SetHeaderTexts(head);
}

void CLoggingChildFrame::SetReferenceText(const CString& text) {
    if (m_statusBar.IsWindow())
        m_statusBar.SetPaneTextFit(kReferencePane, text + " ", true);
}

CRect CLoggingChildFrame::GetToolButtonRect(int index) const {
    CRect r;
    if (!m_toolBar.IsWindow())
        return r;
    m_toolBar.GetItemRect(index, &r);
    m_toolBar.ClientToScreen(&r);
    return r;
}

void CLoggingChildFrame::SetModeLabels(const std::vector<CString>& labels) {
    if (m_toolBar.IsWindow())
        m_toolBar.SetModeLabels(labels);
}

void CLoggingChildFrame::SavePlacement() {
    WINDOWPLACEMENT wp;
    if (!IsWindow() || !GetWindowPlacement(&wp))
        return;
    // Inside the MDI area the child's own state and normal rectangle are the sub-window's.
    if (IsZoomed())
        wp.showCmd = SW_SHOWMAXIMIZED;
    else if (IsIconic())
        wp.showCmd = SW_SHOWMINIMIZED;
    // The frame's own normal rectangle replaces the placement's rectangle whenever it is not
    // empty.
    if (!GetNormalRect().IsRectEmpty())
        wp.rcNormalPosition = GetNormalRect();
    WriteProfileRect(kLoggingSection, kKeyWindowRect, wp.rcNormalPosition);
    WriteProfileInt(kLoggingSection, kKeyCmdShow, static_cast<int>(wp.showCmd));
}

void CLoggingChildFrame::OnClose() {
    // A bar whose window no longer exists is stored as hidden.
    WriteProfileInt(kLoggingSection, kKeyShowToolBar, m_toolBar.IsWindow() && m_toolBar.IsWindowVisible() ? 1 : 0);
    WriteProfileInt(kLoggingSection, kKeyShowStatusBar,
                    m_statusBar.IsWindow() && m_statusBar.IsWindowVisible() ? 1 : 0);
    GetAppHost().Settings().nFrameType = kLoggingFrameType;
    // The placement is read while the window still stands (it is gone by WM_DESTROY here).
    SavePlacement();
    CMDIChildWnd::OnClose();
}

void CLoggingChildFrame::OnDestroy() {
    SavePlacement();
    CMDIChildWnd::OnDestroy();
}

LRESULT CLoggingChildFrame::OnSaveFrameState(WPARAM wParam, LPARAM lParam) {
    SavePlacement();
    return CMDIChildWnd::OnSaveFrameState(wParam, lParam);
}
