#pragma once
// CXyChildFrame: the MDI child frame of the X-Y view (document template 93). It holds one
// CXyView and the X-Y status bar with the file's key header values, the synthesis range
// and a progress bar that the trace plotting advances; it keeps its placement and bar
// visibility in the profile section "Xy", stops trace plotting while it is sized or moved,
// and makes files opened after it closes choose the X-Y view ("FrameType" 2).
// User-interface thread.
#include "common/controls/CImageStatusBar.h"
#include "platform/ui/CDialogBar.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CProgressCtrl.h"
#include "views/xy/XyToolBar.h"

class CXyView;
class CWaveHeadInfo;

// "&XY Toolbar", "&XY Status Bar".
inline constexpr UINT ID_XY_TOOLBAR = 33414;
inline constexpr UINT ID_XY_STATUSBAR = 33413;
// Synthesis range settings (a double click on the range pane asks for it).
inline constexpr UINT ID_XY_RANGE_SETTINGS = 33460;

class CXyStatusBar : public CImageStatusBar {
public:
    static constexpr int kRangePane = 4;
    static constexpr int kProgressPane = 5;
    BOOL CreateBar(CWnd* parent);
    void SetHeaderTexts(const CWaveHeadInfo* head);
    void SetHeaderIcons(const CWaveHeadInfo* head);
    static CString TriggerPaneText(const CWaveHeadInfo& head);
    void OnLButtonDblClk(UINT flags, CPoint pt) override;
    CProgressCtrl m_progress;
};

class CXyChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CXyChildFrame)
public:
    CXyChildFrame();
    ~CXyChildFrame() override;

    // The active view when it is a CXyView, else null.
    CXyView* GetXyView() const;
    void SavePlacement();
    void UpdateStatusBar(const CWaveHeadInfo* head, bool withIcons);
    void SetRangeText(const CString& text);
    void DisplayProgress(bool show);
    void SetProgressRange(int low, int high);
    void StepProgress();
    CXyStatusBar& GetStatusBar() { return m_statusBar; }
    CXyToolBar& GetToolBar() { return m_toolBar; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate() override;
    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    void OnClose() override;
    void OnDestroy() override;
    LRESULT OnSaveFrameState(WPARAM wParam, LPARAM lParam) override;
    void OnEnterSizeMove() override;
    void OnExitSizeMove() override;
    void OnSize(UINT type, int cx, int cy) override;

    // Minimum tracking size of the frame.
    static constexpr int kMinTrack = 360;

private:
    CXyStatusBar m_statusBar;
    CXyToolBar m_toolBar;
    CReBar m_reBar;
    CRect m_sizeMoveStart;
    bool m_resized = false;
};
