#pragma once
// CLoggingChildFrame: the MDI child frame of the logging view (document template 92). It
// holds the tool bar with the interval list (in a rebar) and the status bar with the
// file's key header values and the reference window, and keeps its placement and bar
// visibility in the profile section "Logging". Closing it makes files opened afterwards
// choose the logging view ("FrameType" 1). User-interface thread.
#include <vector>

#include "platform/ui/CDialogBar.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "views/logging/LoggingBars.h"

class CLoggingView;
class CWaveHeadInfo;

class CLoggingChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CLoggingChildFrame)
public:
    CLoggingChildFrame();
    ~CLoggingChildFrame() override;

    // The frame's active view when it is a logging view, else null.
    CLoggingView* GetLoggingView() const;
    CLoggingView* GetActiveLoggingView() const { return GetLoggingView(); }
    void UpdateStatusBar(const CWaveHeadInfo* head, bool withIcons);
    // Pane 6 shows the text followed by one blank.
    void SetReferenceText(const CString& text);
    // A tool-bar button's rectangle in screen coordinates.
    CRect GetToolButtonRect(int index) const;
    void SetModeLabels(const std::vector<CString>& labels);
    void SavePlacement();

    CLoggingToolBar& GetToolBar() { return m_toolBar; }
    CLoggingStatusBar& GetStatusBar() { return m_statusBar; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate() override;
    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    void OnClose() override;
    void OnDestroy() override;
    LRESULT OnSaveFrameState(WPARAM wParam, LPARAM lParam) override;

private:
    CLoggingToolBar m_toolBar;
    CReBar m_reBar;
    CLoggingStatusBar m_statusBar;
};
