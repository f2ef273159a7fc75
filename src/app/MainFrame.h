#pragma once
// CMainFrame: the application's MDI main window. It holds the main tool bar and the slide
// dialog bar in one band row, the status bar with a date and a time pane, the eight
// floating tool dialogs (created with the frame, their windows on first show), the
// translucency settings of those dialogs, and answers the rest of the program's question
// which view is active. It restores its placement and bars from the profile section "Main"
// and writes them back when it closes, and takes files dropped on it, files handed over by
// a second start and the mouse's back and forward buttons. UI thread only.
//
// MainFrame.cpp: creation, bars, closing, outside input, moving along; MainFrameToolDlgs.cpp:
// the tool-dialog slots and working status; MainFrameMenus.cpp: the menus built at run time.
#include <array>
#include <functional>
#include <memory>

#include "app/SlideDialogBar.h"
#include "host/AppHost.h"
#include "common/controls/CStatusBarEx.h"
#include "common/controls/CToolBarEx.h"
#include "common/controls/WindowFunctions.h" // FindParentFrame, for the views
#include "platform/ui/CDialogBar.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CPreviewView.h"

class CCalcDlg;
class CChSetDlg;
class CCsrDlg;
class CInfoDlg;
class CLoggingView;
class CRngCsrDlg;
class CSrchDlg;
class CToolDlgBase;
class CVoltCsrDlg;
class CWaveView;
class CXyCsrDlg;
class CXyView;

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    // --- active views ------------------------------------------------------------------
    CWaveView* GetActiveWaveView();
    CXyView* GetActiveXyView();
    CLoggingView* GetActiveLoggingView();
    // 0 wave, 1 X-Y, 2 logging, -1 no child or another kind (an FFT frame).
    int GetActiveFrameKind();
    bool HasActiveChild();
    // The views' print preview (one at a time).
    bool IsPrintPreviewShown() const { return CPreviewView::GetOpen() != nullptr; }
    void ExitPrintPreview() {
        if (CPreviewView* preview = CPreviewView::GetOpen()) preview->Close();
    }

    // --- tool dialogs ------------------------------------------------------------------
    void ShowToolDlg(int slot, bool show, const POINT* at = nullptr);
    void ShowCsrDlg(bool show, const POINT* at = nullptr) { ShowToolDlg(kCsrDlgSlot, show, at); }
    void ShowVoltCsrDlg(bool show, const POINT* at = nullptr) { ShowToolDlg(kVoltCsrDlgSlot, show, at); }
    void ShowRngCsrDlg(bool show, const POINT* at = nullptr) { ShowToolDlg(kRngCsrDlgSlot, show, at); }
    void ShowInfoDlg(bool show, const POINT* at = nullptr) { ShowToolDlg(kInfoDlgSlot, show, at); }
    void ShowSrchDlg(bool show, const POINT* at = nullptr) { ShowToolDlg(kSrchDlgSlot, show, at); }
    void ShowCalcDlg(bool show, const POINT* at = nullptr) { ShowToolDlg(kCalcDlgSlot, show, at); }
    void ShowXyCsrDlg(bool show, const POINT* at = nullptr) { ShowToolDlg(kXyCsrDlgSlot, show, at); }
    void ShowChSetDlg(bool show, int rowKind, int number, const POINT* at = nullptr);
    void HideAllToolDlgs();
    void RestoreToolDlgs(bool focusLast, bool force);
    void ShowAllToolDlgs();
    void RefreshToolDlgs();
    void ApplyTranslucency();
    void ResetToolDlgPlacements();
    void ApplyDlgState(const CString& text);
    CString BuildDlgState(const CString& name);
    void SetActiveToolDlg(CToolDlgBase* dlg) { m_pLastActiveToolDlg = dlg; }
    CToolDlgBase* GetLastActiveToolDlg() const { return m_pLastActiveToolDlg; }
    void CycleToolDlg(CToolDlgBase* from, bool forward);
    // F12 in a tool dialog: the main window becomes the active window, with the focus on the
    // active child's view (where the window's own focus goes), or on itself without one.
    void TakeFocus();
    int ToolDlgIndex(const CToolDlgBase* dlg) const;
    CToolDlgBase* ToolDlgFromIndex(int index) const;
    // The refresh entries the update broadcast and the view walks call.
    void RefreshToolDialog(ToolDlgRefresh what, bool arg);
    // Whether the slot's View command acts (the active view's kind, or the restore flag).
    bool ToolDlgCommandActs(int slot);
    bool ToolDlgCommandEnabled(int slot);
    void OnToggleToolDlg(int slot);
    bool AreToolDlgsHidden() const { return m_bToolDlgsHidden; }
    bool GetOpenFlag(int slot) const { return m_bOpen[slot]; }

    // --- settings of "Main" --------------------------------------------------------------
    bool m_bConfirmExit = true;
    // The session ends (the system asks the program to quit): the window closes without
    // the exit question, its settings are written as on any close.
    bool m_bEndingSession = false;
    bool m_bRestoreDlgState = false;
    bool m_bLayered = false;
    int m_nAlphaActive = 80;
    int m_nAlphaInactive = 60;

    // --- overrides -----------------------------------------------------------------------
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    int OnCreate() override;
    void OnClose() override;
    void OnInitMenu(CMenu* menu) override;
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) override;
    void OnContextMenu(CWnd* pWnd, CPoint screenPt) override;
    BOOL OnCopyData(CWnd* wnd, const COPYDATASTRUCT* data) override;
    BOOL OnAppCommand(CWnd* wnd, UINT cmd, UINT device, UINT keys) override;
    void OnEnterSizeMove() override;
    void OnExitSizeMove() override;
    void OnMove(int x, int y) override;
    void OnTimer(UINT_PTR id) override;
    // The tool dialogs follow the new active child (UpdateToolDialogs).
    void OnChildActivated(CMDIChildWnd* child) override;

    // Opens a path handed over by a second start: classified and opened as the Open
    // command does; anything else is dropped (CheckFile has said why).
    void OpenHandedOverFile(const CString& path);
    // Raises and activates the window (every hand-over connection).
    void BringToFront();

    CToolBarEx m_wndToolBar;
    CSlideDialogBar m_wndSlideBar;
    CReBar m_wndReBar;
    CStatusBarEx m_wndStatusBar;

private:
    struct SlotOps {
        std::function<BOOL()> create;
        std::function<void()> close;
        std::function<void()> refresh; // from the active view, after creation and on idle
    };
    void BuildSlotOps();
    void CreateAndRefresh(int slot, bool refresh);
    void CloseToolDlg(int slot);
    void MoveDlgPlacement(int slot, const POINT& at);
    void UpdateDateTimePanes();
    void ArmMinuteTimer();
    void MapFrameCommands();
    void OnToolBarDropDown(NMHDR* hdr, LRESULT* result);
    void FillWorkingStatusMenus(CMenu* popup);
    void FillViewSubmenus(CMenu* popup);
    void OnRegisterDlgState(int n);
    void OnRestoreDlgState(int n);
    void OnWindowCloseAll();
    // The program's end: every child hands its views' state to its document and closes as
    // the close of its window does, the active one last.
    void CloseEveryChild();
    void OnDensity();

    std::unique_ptr<CCsrDlg> m_pCsrDlg;
    std::unique_ptr<CVoltCsrDlg> m_pVoltCsrDlg;
    std::unique_ptr<CRngCsrDlg> m_pRngCsrDlg;
    std::unique_ptr<CInfoDlg> m_pInfoDlg;
    std::unique_ptr<CSrchDlg> m_pSrchDlg;
    std::unique_ptr<CCalcDlg> m_pCalcDlg;
    std::unique_ptr<CChSetDlg> m_pChSetDlg;
    std::unique_ptr<CXyCsrDlg> m_pXyCsrDlg;
    std::array<CToolDlgBase*, kToolDialogSlots> m_toolDlgs{};
    std::array<SlotOps, kToolDialogSlots> m_ops;
    std::array<bool, kToolDialogSlots> m_bOpen{};
    CToolDlgBase* m_pLastActiveToolDlg = nullptr;
    bool m_bToolDlgsHidden = true;

    bool m_bMoveAlong = false;
    // The child told of the start of a move or resize of this window (told of its end too).
    CMDIChildWnd* m_pSizeMoveChild = nullptr;
    // Where the last move step left the window (OnMove's position).
    CPoint m_ptMoveFrom;
    bool m_bMoveFromKnown = false;
};

// The free query: FrameKind numbering (0 wave, 1 logging, 2 X-Y, 3 FFT, -1 no child).
int GetActiveFrameKind();
// The application's main frame, or null.
CMainFrame* GetMainFrame();
