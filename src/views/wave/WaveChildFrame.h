#pragma once
// CWaveChildFrame: the MDI child frame of the time-axis view. It holds a dynamic splitter
// of at most 2 x 2 panes, each a CWaveView of the frame's document, keeps its placement in
// the profile section "Wave", hands its panes to other code by pane index, and tells its
// panes when a move or resize has ended so that they relayout once. User-interface thread.
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CDialogBar.h"
#include "platform/ui/CSplitterWnd.h"
#include "views/wave/WaveToolBar.h"
#include "views/wave/WaveStatusBar.h"

class CWaveHeadInfo;
class CWaveView;

// "S&plit Window": the keyboard split of one pane, or remove the second row and column.
inline constexpr UINT ID_WINDOW_SPLIT_WAVE = 32823;
// "&Tool Bar" and "&Status Bar": show or hide the frame's own bars.
inline constexpr UINT ID_WAVE_TOOLBAR = 33112;
inline constexpr UINT ID_WAVE_STATUSBAR = 33113;

class CWaveChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CWaveChildFrame)
public:
    CWaveChildFrame();
    ~CWaveChildFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate() override;
    BOOL OnCreateClient(CREATESTRUCT* cs, CCreateContext* context) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    void OnClose() override;
    void OnDestroy() override;
    // The show command stored as "CmdShow" (a maximised frame opens maximised again).
    void ActivateFrame(int nCmdShow = -1) override;
    // The frame cannot be tracked smaller than 300 x 360.
    void OnGetMinMaxInfo(MINMAXINFO* mmi) override;
    // 0x540 before a slide step closes the frame: its rectangle is stored at once, so the
    // next file's frame opens at the same place and size.
    LRESULT OnSaveFrameState(WPARAM wParam, LPARAM lParam) override;
    void OnEnterSizeMove() override;
    void OnExitSizeMove() override;
    void OnSize(UINT type, int cx, int cy) override;

    int GetPaneCount() const;
    // Pane i: with 2 columns row i / 2 and column i mod 2, with 1 column row i mod 2 and
    // column i / 2; null past the panes or for a pane of another class.
    CWaveView* GetWaveView(int pane) const;
    // The first view of the first row other than `view`; null with fewer than 2 columns.
    CWaveView* GetOtherWaveView(const CWaveView* view) const;
    // The first pane whose view has the focus; null when none has.
    CWaveView* GetActiveWaveView() const;
    CSplitterWnd& Splitter() { return m_splitter; }
    // The active pane's cursor settings, settings and annotation objects into the
    // document's header record, whether or not it has the focus (the program's end: every
    // frame keeps what it shows, as the close of its window does).
    void StoreActivePaneSettings();
    // The split command: one pane starts the splitter's keyboard split (pane 0 active, its
    // settings stored into the header record first); more panes go back to one.
    void ToggleSplit();

    // Status-bar forwarders; each does nothing while the bar has no window.
    void SetPaneIconAt(int on);
    void SetProgressRange(int low, int high);
    int StepProgress();
    void SetFileInfo(const CWaveHeadInfo* head);
    void SetRangeText(const char* text);
    CWaveStatusBar& StatusBar() { return m_statusBar; }
    CWaveToolBar& ToolBar() { return m_toolBar; }

    static constexpr UINT kCommentBarId = 83;
    static constexpr int kMinPaneWidth = 280;
    static constexpr int kMinPaneHeight = 150;
    static constexpr int kMinTrackWidth = 300;
    static constexpr int kMinTrackHeight = 360;

private:
    CSplitterWnd m_splitter;
    CWaveStatusBar m_statusBar;
    CWaveToolBar m_toolBar;
    CToolBarEx m_commentBar;  // tool bar 91: the comment modes
    CReBar m_reBar;
    // "WindowRect" and "CmdShow" from the frame's placement.
    void SavePlacement();
    // Pane 0's settings and cursor settings into the document's header record.
    void StoreFirstPaneSettings();
    // A pane's cursor settings, settings and annotation objects into the header record.
    static void StorePaneSettings(CWaveView* view);
    CRect m_sizeMoveStart;
    bool m_sized = false;
};
