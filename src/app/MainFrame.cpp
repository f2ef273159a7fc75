#include "app/MainFrame.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QWidget>

#include "app/AppCommands.h"
#include "app/AppIds.h"
#include "app/LmtrApp.h"
#include "analysis/ui/CalcDlg.h"
#include "views/wave/CaptureDlg.h"
#include "tooldialogs/channel/ChSetDlg.h"
#include "tooldialogs/CsrDlg.h"
#include "tooldialogs/InfoDlg.h"
#include "tooldialogs/RngCsrDlg.h"
#include "analysis/ui/SrchDlg.h"
#include "tooldialogs/VoltCsrDlg.h"
#include "views/xy/XyCsrDlg.h"
#include "host/ToolDlgBase.h"
#include "common/controls/WindowFunctions.h"
#include "platform/base/CmdUI.h"
#include "views/wave/WaveChildFrame.h"
#include "views/xy/XyChildFrame.h"
#include "common/ProfileValues.h"
#include "common/controls/ShellFunctions.h"
#include "document/LmtrDoc.h"
#include "document/ui/ToolDialogBroadcast.h"
#include "platform/base/Desktop.h"
#include "platform/base/Profile.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CView.h"
#include "views/logging/FftChildFrame.h"
#include "views/logging/LoggingChildFrame.h"

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

namespace {
constexpr const char* kMain = "Main";
constexpr UINT_PTR kMinuteTimer = 20031;
const UINT kIndicators[] = {0 /* message pane */, ID_INDICATOR_DATE, ID_INDICATOR_TIME};

bool KeyDown(int vk) { return GetKeyState(vk) < 0; }

// A stored rectangle wholly outside every screen comes back onto the primary screen with
// its size kept; a usable one stays as it is. False when nothing usable is stored.
bool ReadReachableRect(const char* section, const char* key, CRect& out) {
    RECT rc;
    if (!ReadProfileRect(section, key, rc) || rc.right <= rc.left || rc.bottom <= rc.top)
        return false;
    out = rc;
    if (!RestoreProfileRect(section, key, rc)) {
        const DesktopMetrics m = GetDesktopMetrics();
        const CRect area = m.hasWorkArea ? m.workArea : CRect(0, 0, m.screenSize.cx, m.screenSize.cy);
        out.MoveToXY(area.left, area.top);
    }
    return true;
}
} // namespace

CMainFrame* GetMainFrame() {
    CWnd* main = AfxGetMainWnd();
    return main && main->IsKindOf(RUNTIME_CLASS(CMainFrame)) ? static_cast<CMainFrame*>(main) : nullptr;
}

CMainFrame::CMainFrame() {
    BuildSlotOps();
    MapFrameCommands();
    InstallMainFrameCommands(*this);
}

CMainFrame::~CMainFrame() = default;

// --- active views ----------------------------------------------------------------------

CWaveView* CMainFrame::GetActiveWaveView() {
    CFrameWnd* f = GetActiveFrame();
    return f && f->IsKindOf(RUNTIME_CLASS(CWaveChildFrame))
               ? static_cast<CWaveChildFrame*>(f)->GetActiveWaveView()
               : nullptr;
}

CXyView* CMainFrame::GetActiveXyView() {
    CFrameWnd* f = GetActiveFrame();
    return f && f->IsKindOf(RUNTIME_CLASS(CXyChildFrame)) ? static_cast<CXyChildFrame*>(f)->GetXyView()
                                                           : nullptr;
}

CLoggingView* CMainFrame::GetActiveLoggingView() {
    CFrameWnd* f = GetActiveFrame();
    return f && f->IsKindOf(RUNTIME_CLASS(CLoggingChildFrame))
               ? static_cast<CLoggingChildFrame*>(f)->GetActiveLoggingView()
               : nullptr;
}

int CMainFrame::GetActiveFrameKind() {
    CFrameWnd* f = GetActiveFrame();
    if (!f || f == this)
        return -1;
    if (f->IsKindOf(RUNTIME_CLASS(CWaveChildFrame)))
        return 0;
    if (f->IsKindOf(RUNTIME_CLASS(CXyChildFrame)))
        return 1;
    if (f->IsKindOf(RUNTIME_CLASS(CLoggingChildFrame)))
        return 2;
    return -1;
}

bool CMainFrame::HasActiveChild() { return MDIGetActive() != nullptr; }

int GetActiveFrameKind() {
    CMainFrame* main = GetMainFrame();
    CFrameWnd* f = main ? main->GetActiveFrame() : nullptr;
    if (!f || f == main)
        return -1;
    if (f->IsKindOf(RUNTIME_CLASS(CWaveChildFrame)))
        return kWaveFrame;
    if (f->IsKindOf(RUNTIME_CLASS(CLoggingChildFrame)))
        return kLoggingFrame;
    if (f->IsKindOf(RUNTIME_CLASS(CXyChildFrame)))
        return kXyFrame;
    if (f->IsKindOf(RUNTIME_CLASS(CFftChildFrame)))
        return kFftFrame;
    return -1;
}

// --- creation ---------------------------------------------------------------------------

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CMDIFrameWnd::PreCreateWindow(cs))
        return FALSE;
    cs.lpszClass = "LmtrMainFrameWndClass";
    CRect rc;
    if (ReadReachableRect(kMain, "WindowRect", rc)) {
        cs.x = rc.left;
        cs.y = rc.top;
        cs.cx = rc.Width();
        cs.cy = rc.Height();
    }
    return TRUE;
}

int CMainFrame::OnCreate() {
    if (CMDIFrameWnd::OnCreate() == -1)
        return -1;
    if (!m_wndToolBar.Create(this, kMainToolBarId, IDR_MAIN_TOOLBAR, 0x2030))
        return -1;
    MapNotify(TBN_DROPDOWN, kMainToolBarId, [this](NMHDR* hdr, LRESULT* result) { OnToolBarDropDown(hdr, result); });
    if (!m_wndSlideBar.Create(this, IDD_SLIDE_BAR, WS_CHILD | WS_VISIBLE | 0x2030, kSlideBarId))
        return -1;
    if (!m_wndReBar.Create(this, 0, WS_CHILD | WS_VISIBLE | CBRS_TOP, kReBarId))
        return -1;
    m_wndReBar.AddBar(&m_wndToolBar, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
    m_wndReBar.AddBar(&m_wndSlideBar, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
    m_wndReBar.MaximizeBand(1);
    if (!m_wndStatusBar.CreateBar(this, kStatusBarId, kIndicators, 3))
        return -1;

    const bool showToolBar = GetProfileInt(kMain, "ShowToolBar", 1) != 0;
    ShowControlBar(&m_wndToolBar, showToolBar, FALSE);
    ShowControlBar(&m_wndSlideBar, showToolBar, FALSE);
    ShowControlBar(&m_wndStatusBar, GetProfileInt(kMain, "ShowStatusBar", 1) != 0, FALSE);

    m_bConfirmExit = GetProfileInt(kMain, "ConfirmExit", 1) != 0;
    // A percent below the density dialog's range would make a tool dialog invisible.
    m_nAlphaActive = std::clamp(static_cast<int>(GetProfileInt(kMain, "LayeredBlendActive", 80)), 10, 100);
    m_nAlphaInactive = std::clamp(static_cast<int>(GetProfileInt(kMain, "LayeredBlendInactive", 60)), 10, 100);
    m_bRestoreDlgState = ReadProfileBool(kMain, "RestoreDlgState", false);
    m_bLayered = ReadProfileBool(kMain, "Layered", false);
    static const char* const openKeys[kToolDialogSlots] = {
        "ShowCsrDlg", "ShowVoltCsrDlg", "ShowRangeDlg", "ShowInfoDlg",
        "ShowSearchDlg", "ShowCalcDlg", "ShowChSetDlg", "ShowXySetDlg"};
    for (int i = 0; i < kToolDialogSlots; ++i)
        m_bOpen[i] = ReadProfileBool(kMain, openKeys[i], false);
    if (CLmtrApp* app = GetLmtrApp())
        app->m_tools.Load();

    UpdateDateTimePanes();
    ArmMinuteTimer();
    return 0;
}

void CMainFrame::UpdateDateTimePanes() {
    if (!m_wndStatusBar.IsWindow())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    const CString date = CString(" ") + locale.toString(now.date(), QLocale::ShortFormat).toUtf8().constData() + " ";
    // The locale's short time without its seconds: the pane changes once a minute.
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    timeFormat.remove(QRegularExpression(QStringLiteral("[:.]?s+")));
    const CString time = CString(" ") + locale.toString(now.time(), timeFormat).toUtf8().constData() + " ";
    // The measured text width leaves out the pane's frame and margins: a little more room.
    for (int pane = 1; pane <= 2; ++pane) {
        m_wndStatusBar.SetPaneTextFit(pane, pane == 1 ? date : time, false);
        UINT id = 0, style = 0;
        int width = 0;
        m_wndStatusBar.GetPaneInfo(pane, id, style, width);
        m_wndStatusBar.SetPaneInfo(pane, id, style, width + 16);
    }
}

void CMainFrame::ArmMinuteTimer() {
    // The time pane shows no seconds: one refresh at each minute boundary, nothing polls.
    const QTime now = QTime::currentTime();
    const int ms = (60 - now.second()) * 1000 - now.msec();
    SetTimer(kMinuteTimer, static_cast<UINT>(std::max(ms, 1)));
}

void CMainFrame::OnTimer(UINT_PTR id) {
    if (id == kMinuteTimer) {
        KillTimer(kMinuteTimer);
        UpdateDateTimePanes();
        ArmMinuteTimer();
        return;
    }
    CMDIFrameWnd::OnTimer(id);
}

// --- commands ---------------------------------------------------------------------------

void CMainFrame::MapFrameCommands() {
    // The pane texts come from the minute timer; the handlers keep the panes enabled.
    MapUpdateUI(ID_INDICATOR_DATE, [](CCmdUI* ui) { ui->Enable(TRUE); });
    MapUpdateUI(ID_INDICATOR_TIME, [](CCmdUI* ui) { ui->Enable(TRUE); });
    MapCommand(ID_WINDOW_CLOSE, [this] {
        if (CMDIChildWnd* child = MDIGetActive())
            child->SendMessage(WM_CLOSE);
    });
    MapCommand(ID_WINDOW_CLOSE_ALL, [this] { OnWindowCloseAll(); });
    MapCommand(ID_VIEW_TOOLBAR, [this] {
        ShowControlBar(&m_wndToolBar, !m_wndToolBar.IsWindowVisible(), FALSE);
        ShowControlBar(&m_wndSlideBar, !m_wndSlideBar.IsWindowVisible(), FALSE);
    });
    MapUpdateUI(ID_VIEW_TOOLBAR, [this](CCmdUI* ui) { ui->SetCheck(m_wndToolBar.IsWindowVisible() ? 1 : 0); });
    MapCommand(ID_VIEW_STATUS_BAR, [this] {
        ShowControlBar(&m_wndStatusBar, !m_wndStatusBar.IsWindowVisible(), FALSE);
    });
    MapUpdateUI(ID_VIEW_STATUS_BAR, [this](CCmdUI* ui) { ui->SetCheck(m_wndStatusBar.IsWindowVisible() ? 1 : 0); });
    MapCommand(ID_CAPTURE_SETTINGS, [] {
        CLmtrApp* app = GetLmtrApp();
        if (!app)
            return;
        CAppSettings& s = app->m_settings;
        CCaptureDlg dlg;
        dlg.m_nDevice = s.nCaptureDevice;
        dlg.m_nMethod = s.nCaptureMethod;
        dlg.m_nMetaColor = s.nCaptureMetaColor;
        if (dlg.DoModal() == IDOK) {
            s.nCaptureDevice = dlg.m_nDevice;
            s.nCaptureMethod = dlg.m_nMethod;
            s.nCaptureMetaColor = dlg.m_nMetaColor;
        }
    });
    static const UINT viewCommands[kToolDialogSlots] = {
        ID_VIEW_CSRDLG, ID_VIEW_VOLTCSRDLG, ID_VIEW_RNGCSRDLG, ID_VIEW_INFODLG,
        ID_VIEW_SRCHDLG, ID_VIEW_CALCDLG, ID_VIEW_CHSETDLG, ID_VIEW_XYCSRDLG};
    for (int slot = 0; slot < kToolDialogSlots; ++slot) {
        MapCommand(viewCommands[slot], [this, slot] { OnToggleToolDlg(slot); });
        MapUpdateUI(viewCommands[slot], [this, slot](CCmdUI* ui) {
            ui->Enable(ToolDlgCommandEnabled(slot));
            ui->SetCheck(m_toolDlgs[slot] && m_toolDlgs[slot]->IsWindow() ? 1 : 0);
        });
    }
    MapCommand(ID_RESTORE_DLG_STATE, [this] { m_bRestoreDlgState = !m_bRestoreDlgState; });
    MapUpdateUI(ID_RESTORE_DLG_STATE, [this](CCmdUI* ui) { ui->SetCheck(m_bRestoreDlgState ? 1 : 0); });
    MapCommand(ID_RESET_DLG_PLACEMENT, [this] { ResetToolDlgPlacements(); });
    MapCommand(ID_TRANSLUCENT_DLGS, [this] {
        if (!IsLayeredWindowSupported())
            return;
        m_bLayered = !m_bLayered;
        ApplyTranslucency();
    });
    MapUpdateUI(ID_TRANSLUCENT_DLGS, [this](CCmdUI* ui) {
        ui->Enable(IsLayeredWindowSupported());
        ui->SetCheck(m_bLayered ? 1 : 0);
    });
    MapCommand(ID_TRANSLUCENT_DENSITY, [this] { OnDensity(); });
    MapUpdateUI(ID_TRANSLUCENT_DENSITY, [this](CCmdUI* ui) { ui->Enable(IsLayeredWindowSupported() && m_bLayered); });
    MapCommandRange(ID_DLGSTATE_RESTORE1, ID_DLGSTATE_RESTORE1 + 4,
                    [this](UINT id) { OnRestoreDlgState(static_cast<int>(id - ID_DLGSTATE_RESTORE1)); });
    MapCommandRange(ID_DLGSTATE_REGISTER1, ID_DLGSTATE_REGISTER1 + 4,
                    [this](UINT id) { OnRegisterDlgState(static_cast<int>(id - ID_DLGSTATE_REGISTER1)); });
    MapUpdateUI(ID_DLGSTATE_NOT_REGISTERED, [](CCmdUI* ui) { ui->Enable(FALSE); });
}

void CMainFrame::OnWindowCloseAll() {
    CMDIChildWnd* last = nullptr;
    while (CMDIChildWnd* child = MDIGetActive()) {
        if (child == last || GetActiveFrame() == this)
            break;
        last = child;
        child->SendMessage(WM_CLOSE);
    }
}

// --- closing ------------------------------------------------------------------------------

void CMainFrame::CloseEveryChild() {
    // Each document's settings file then holds what its views show (the active view's where
    // a document has several windows), written once as its last window goes, and each kind
    // of child keeps the size of the active one, closed last.
    CMDIChildWnd* active = MDIGetActive();
    std::vector<CMDIChildWnd*> order = GetChildFrames();
    std::stable_partition(order.begin(), order.end(), [active](CMDIChildWnd* c) { return c != active; });
    for (CMDIChildWnd* child : order) {
        // A close may take other windows along: only those that are still there.
        const std::vector<CMDIChildWnd*> now = GetChildFrames();
        if (std::find(now.begin(), now.end(), child) == now.end())
            continue;
        // The view keeps no focus here (the menu or the exit question took it).
        if (auto* wave = dynamic_cast<CWaveChildFrame*>(child))
            wave->StoreActivePaneSettings();
        child->SendMessage(WM_CLOSE);
    }
}

void CMainFrame::OnClose() {
    if (IsPrintPreviewShown()) {
        CMDIFrameWnd::OnClose();
        return;
    }
    if (KeyDown(VK_MENU) && KeyDown(VK_CONTROL))
        m_bConfirmExit = !m_bConfirmExit;
    if (m_bConfirmExit && !m_bEndingSession && !ConfirmBox(IDS_CONFIRM_EXIT, true))
        return;
    CLmtrApp* app = GetLmtrApp();
    // The run's end begins here, before the documents close: the files taken before open
    // first, and a start from now on runs on its own.
    if (app)
        app->TakeNoMoreHandOvers();
    // What follows writes the windows' and tools' settings again; another run's changes since
    // stay where this run did not change a setting.
    GetProfileStore().SetRunEnding(true);
    const int kind = ::GetActiveFrameKind();
    CloseEveryChild();
    // After the closes: an X-Y or logging child's close records its own kind.
    if (kind >= 0 && app)
        app->m_settings.nFrameType = kind;

    WINDOWPLACEMENT wp{};
    if (GetWindowPlacement(&wp)) {
        WriteProfileRect(kMain, "WindowRect", wp.rcNormalPosition);
        WriteProfileInt(kMain, "CmdShow", static_cast<int>(wp.showCmd));
    }
    WriteProfileInt(kMain, "ShowToolBar", m_wndToolBar.IsWindowVisible() ? 1 : 0);
    WriteProfileInt(kMain, "ShowStatusBar", m_wndStatusBar.IsWindowVisible() ? 1 : 0);
    WriteProfileInt(kMain, "ConfirmExit", m_bConfirmExit ? 1 : 0);
    HideAllToolDlgs();
    WriteProfileInt(kMain, "LayeredBlendActive", m_nAlphaActive);
    WriteProfileInt(kMain, "LayeredBlendInactive", m_nAlphaInactive);
    WriteProfileBool(kMain, "RestoreDlgState", m_bRestoreDlgState);
    WriteProfileBool(kMain, "Layered", m_bLayered);
    static const char* const openKeys[kToolDialogSlots] = {
        "ShowCsrDlg", "ShowVoltCsrDlg", "ShowRangeDlg", "ShowInfoDlg",
        "ShowSearchDlg", "ShowCalcDlg", "ShowChSetDlg", "ShowXySetDlg"};
    for (int i = 0; i < kToolDialogSlots; ++i)
        WriteProfileBool(kMain, openKeys[i], m_bOpen[i]);
    if (app)
        app->m_tools.Save();
    CMDIFrameWnd::OnClose();
    // This frame is gone, unless a document refused to close: then the run goes on.
    if (app && app->GetMainFrame()) {
        GetProfileStore().SetRunEnding(false);
        app->TakeHandOversAgain();
    }
}

// --- outside input -----------------------------------------------------------------------

void CMainFrame::BringToFront() {
    if (IsIconic())
        ShowWindow(SW_RESTORE);
    BringWindowToTop();
    SetForegroundWindow();
    SetActiveWindow();
}

void CMainFrame::OpenHandedOverFile(const CString& path) {
    const int kind = CLmtrDoc::CheckFile(path, true, true);
    if (kind == kWaveFile || kind == kRealMemWaveFile || kind == kTwoTimebaseFile) {
        if (CWinApp* app = AfxGetApp())
            app->OpenDocumentFile(path);
    }
}

BOOL CMainFrame::OnCopyData(CWnd* wnd, const COPYDATASTRUCT* data) {
    // Only a path of sane length that ends with its terminator is taken; the bytes after
    // it (if any) and anything else are ignored.
    if (data && data->dwData == 1 && data->lpData && data->cbData > 1 && data->cbData <= 65536) {
        const char* bytes = static_cast<const char*>(data->lpData);
        const std::string_view text(bytes, data->cbData);
        const size_t nul = text.find('\0');
        if (nul != std::string_view::npos && nul > 0) {
            const CString path(std::string(text.substr(0, nul)).c_str());
            if (CLmtrApp* app = GetLmtrApp())
                app->QueueHandOver(path);
            else
                OpenHandedOverFile(path);
        }
    }
    return CMDIFrameWnd::OnCopyData(wnd, data);
}

BOOL CMainFrame::OnAppCommand(CWnd* wnd, UINT cmd, UINT device, UINT keys) {
    if (IsPrintPreviewShown() || InModalState())
        return CMDIFrameWnd::OnAppCommand(wnd, cmd, device, keys);
    if (cmd == APPCOMMAND_BROWSER_BACKWARD) {
        PostMessage(WM_COMMAND, ID_SLIDE_PREV);
        return TRUE;
    }
    if (cmd == APPCOMMAND_BROWSER_FORWARD) {
        PostMessage(WM_COMMAND, ID_SLIDE_NEXT);
        return TRUE;
    }
    return CMDIFrameWnd::OnAppCommand(wnd, cmd, device, keys);
}

// --- moving the tool dialogs along ------------------------------------------------------------

void CMainFrame::OnEnterSizeMove() {
    m_pSizeMoveChild = MDIGetActive();
    if (m_pSizeMoveChild)
        m_pSizeMoveChild->SendMessage(WM_ENTERSIZEMOVE);
    m_bMoveAlong = KeyDown(VK_SHIFT) || KeyDown(VK_CONTROL);
    CMDIFrameWnd::OnEnterSizeMove();
}

void CMainFrame::OnExitSizeMove() {
    // The end goes to the child that was told of the start, also when another became active
    // meanwhile (a file opened during the move): the first would keep waiting for it, and
    // its views would draw no traces. A child closed meanwhile is told nothing.
    CMDIChildWnd* child = std::exchange(m_pSizeMoveChild, nullptr);
    const std::vector<CMDIChildWnd*> children = GetChildFrames();
    if (child && std::find(children.begin(), children.end(), child) != children.end())
        child->SendMessage(WM_EXITSIZEMOVE);
    m_bMoveAlong = false;
    CMDIFrameWnd::OnExitSizeMove();
}

void CMainFrame::OnMove(int x, int y) {
    CMDIFrameWnd::OnMove(x, y);
    // The window system tells the start of a move late (or not at all): the modifiers are
    // read at each step, and the step is measured from the position the last one left.
    m_bMoveAlong = IsInSizeMove() && (KeyDown(VK_SHIFT) || KeyDown(VK_CONTROL));
    if (m_bMoveAlong && m_bMoveFromKnown) {
        const int dx = x - m_ptMoveFrom.x;
        const int dy = y - m_ptMoveFrom.y;
        if (dx != 0 || dy != 0) {
            for (CToolDlgBase* dlg : m_toolDlgs) {
                if (!dlg || !dlg->IsWindow() || !dlg->IsWindowVisible() || !dlg->IsWindowEnabled())
                    continue;
                if (QWidget* w = dlg->GetWidget())
                    w->move(w->pos() + QPoint(dx, dy));
            }
        }
    }
    m_ptMoveFrom = CPoint(x, y);
    m_bMoveFromKnown = true;
}

// --- keys --------------------------------------------------------------------------------------

void CMainFrame::OnChildActivated(CMDIChildWnd* child) {
    CMDIChildWnd* before = MDIGetActive();
    CMDIFrameWnd::OnChildActivated(child);
    // However the child became active (the Window menu, a click, a key, a file opened, a
    // window closed), the dialogs follow it: its view may have taken the focus, and told
    // them, while the child before it was still the active one.
    if (MDIGetActive() != before && IsWindow())
        UpdateToolDialogs(kToolUpdateFocus);
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F12) {
        if (KeyDown(VK_CONTROL)) {
            if (!m_bToolDlgsHidden) {
                HideAllToolDlgs();
            } else {
                const bool keep = m_bRestoreDlgState;
                m_bRestoreDlgState = true;
                RestoreToolDlgs(true, false);
                m_bRestoreDlgState = keep;
            }
        } else if (m_pLastActiveToolDlg && m_pLastActiveToolDlg->IsWindow()) {
            m_pLastActiveToolDlg->TakeFocus();
        } else {
            CycleToolDlg(m_pLastActiveToolDlg ? m_pLastActiveToolDlg : ToolDlgFromIndex(0), true);
        }
        return TRUE;
    }
    return CMDIFrameWnd::PreTranslateMessage(pMsg);
}
