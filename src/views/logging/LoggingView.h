#pragma once
// CLoggingView: the numeric listing of a waveform document. It holds no data: its list
// (CLoggingListCtrl, control 504, in owner-data mode) asks for each visible cell and the
// row model (CLoggingRowModel) computes it from the document's mapping, so a file of 10^8
// samples opens and scrolls to its end without a wait. The view follows one time-axis
// view of its document (the reference, found by ILoggingReference): its data range bounds
// the rows, and its cursors, section and search mark become row icons and the section
// band. The view is a tab row (CTabView, tabs along the bottom only for paired-sample
// documents: "MAX/MIN", "AVERAGE") whose display area holds the list.
//
// Split by topic: LoggingView.cpp (creation, rows, columns, cells, settings),
// LoggingViewCommands.cpp (commands, context menu, reference window, following).
// User-interface thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "common/controls/CTabView.h"
#include "platform/base/LogFont.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CImageList.h"
#include "platform/ui/CView.h"
#include "views/logging/LoggingListCtrl.h"
#include "views/logging/LoggingRowModel.h"

class CCmdUI;
class CFrameWnd;
class CLmtrDoc;
class CLoggingChildFrame;
class ILoggingReference;
class CMenu;
namespace logging { class CLoggingPrintLink; }

class CLoggingView : public CView {
    DECLARE_DYNCREATE(CLoggingView)
public:
    CLoggingView();
    ~CLoggingView() override;

    // --- lifecycle ---------------------------------------------------------------------
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC*) override {}
    int OnCreate() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnContextMenu(CWnd* pWnd, CPoint screenPt) override;

    CLmtrDoc* GetLmtrDoc() const;

    // --- rows and columns ------------------------------------------------------------------
    // The factor N of a mode command (32809..32817); Specify asks for it (Cancel: the
    // current N). The mode becomes command - 32809 either way.
    int ApplyDisplayMode(UINT command);
    // firstSample, lastSample, the rows and the list's item count; false (message 15231,
    // frame closed) when the list cannot hold the rows.
    bool UpdateRowCount();
    BOOL BuildColumns();
    void UpdateColumnTitles();
    // Reads the widths back (by running index within their kind), then BuildColumns.
    void ReadColumnWidths();
    // Reads the widths back without rebuilding.
    void ReadWidthsBack();
    void Rebuild();
    void RebuildAll() { Rebuild(); }
    // The tab-state hook: the selected tab becomes the paired choice.
    void OnTabChanged();
    std::int64_t RowToSample(std::int64_t row) const { return m_model.RowToSample(row); }
    int GetModeKind() const { return m_model.GetModeKind(); }
    CString FormatValue(double value) const { return m_model.FormatValue(value); }
    void UpdateSectionRows();
    CString GetTimeColumnTitle() const { return m_model.GetTimeColumnTitle(); }

    // --- reference window and following --------------------------------------------------
    // The reference time-axis view; null without one. A reference whose window closed is
    // dropped here (pane text "No reference waveform screen", rows redrawn).
    CView* GetRefWaveView();
    ILoggingReference* GetReference();
    // Makes view (a time-axis view of the document, or null) the reference.
    void SetReferenceView(CView* view);
    void FollowCursor(int which);
    void FollowSectionCursors();
    void RedrawAllRows();
    std::int64_t GetSectionStartSample();
    std::int64_t GetSectionEndSample();
    // Brings the row that shows a sample to the top of the list.
    void ScrollToSample(std::int64_t position);
    void CheckReference();
    // A view's window is being destroyed: its reference wrapper, its place in the reference
    // popup and the model's reference to it go; a reference frame left without views is
    // dropped as when its window closed.
    void LetGoOfView(CView* view);
    // WM_LOGGING_SCROLLED: the other windows follow the top row's sample.
    LRESULT OnLoggingScrolled();

    // --- commands (LoggingViewCommands.cpp) ------------------------------------------------
    void CopyRows();
    void StepInterval(int newMode, bool fromList);
    // Selects the current mode in the frame's interval list (unless it is dropped down).
    void SyncIntervalList();
    void SelectChannels();
    void SetAllShown(bool analog, bool pulse, bool logic, bool shown);
    void SearchCursor(UINT id);
    void TriggerJump(UINT id);
    void MoveCursor(UINT id);
    void ShowReferencePopup();
    void ChooseReference(UINT id);
    void ChooseFont();
    void EqualColumnWidths();
    void OnRowDoubleClick(int row);
    // The context menu at a screen point (ctrl: the cell-copy popup); the choice runs.
    void ShowContextMenu(CPoint screenPt, bool ctrl);

    // --- printing (LoggingViewPrint.cpp) ------------------------------------------------------
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) override;
    // The print, preview, print settings and preview-print commands.
    void MapPrintCommands();
    // The print engine keeps the view's print link: it lets go when the window is destroyed.
    void LetGoOfPrintLink();
    // The engine's hold on this view and the job's list source (shared: made in the print file).
    std::shared_ptr<logging::CLoggingPrintLink> m_printLink;
    // --- end of printing ------------------------------------------------------------------------

    // --- settings ----------------------------------------------------------------------------
    void LoadSettings();
    void SaveSettings();

    // --- access for the frame, the print and tests ------------------------------------------
    CLoggingListCtrl& List() { return m_list; }
    CTabView& Tabs() { return m_tabs; }
    logging::CLoggingRowModel& Model() { return m_model; }
    const logging::CLoggingRowModel& Model() const { return m_model; }
    CLoggingChildFrame* GetLoggingFrame() const;
    const std::vector<CView*>& GetRefCandidates() const { return m_refCandidates; }
    CFrameWnd* GetRefFrame() const { return m_refFrame; }
    bool IsTrace() const { return m_trace; }
    int GetThinFactor() const { return m_model.thinFactor; }
    int GetDisplayMode() const { return m_model.displayMode; }
    const LOGFONT& GetLogFont() const { return m_logFont; }
    std::int64_t GetLastCursorRow(int which) const { return m_lastCursorRow[which & 1]; }
    // The cell under the last Ctrl+right-click, (-1, -1) when none.
    CPoint GetHitCell() const { return m_hitCell; }
    // The texts the reference popup listed last (for tests and the frame).
    const std::vector<CString>& GetRefPopupTexts() const { return m_refPopupTexts; }
    // The list's row of a sample, as ScrollToSample places it.
    std::int64_t SampleToRow(std::int64_t sample) const { return m_model.SampleToRow(sample); }

    // Column widths by running index within their kind (5..2000).
    int m_timeWidth = 50;
    std::vector<int> m_analogWidths, m_pulseWidths, m_logicWidths;

private:
    void MapCommands();
    void FitList();
    void SetReferencePaneText(const CString& text);
    CString ReferenceCaption() const;
    void ScrollToRow(std::int64_t row);
    void SelectRow(std::int64_t row);
    int SelectedSingleRow() const;
    void RefreshCursorDialogs();
    void OnGetDispInfo(NMHDR* hdr);
    void PrepareContextMenu(CMenu* popup);
    bool TriggerInRange(UINT id, std::int64_t* position) const;
    bool CanSearchCursor(UINT id);
    void SetListFont();
    // With no width stored, the time column grows to its texts (a date and time is wider
    // than the stored default).
    void FitTimeColumn();
    // The view as a reference: a time-axis view, or any view that offers the interface.
    ILoggingReference* AsReference(CView* view);
    int WidthSlot(int kind, int running, int** slot);

    class CLoggingTabs : public CTabView {
    public:
        CLoggingView* m_view = nullptr;
        void OnTabSelChange() override;
    };

    CLoggingTabs m_tabs;
    CLoggingListCtrl m_list;
    logging::CLoggingRowModel m_model;
    std::vector<CView*> m_refCandidates;
    std::vector<CString> m_refPopupTexts;
    CFrameWnd* m_refFrame = nullptr;
    int m_timeNotationBackup = -1;
    bool m_trace = true;
    bool m_firstUse = true;
    std::int64_t m_lastCursorRow[2] = {-1, -1};
    std::int64_t m_lastSectionRow[2] = {-1, -1};
    CPoint m_hitCell{-1, -1};
    LOGFONT m_logFont;
    CFont m_font;
    CImageList m_rowIcons;
    bool m_itemCountPending = false;
    // The time-axis views this view followed, seen through the reference interface.
    std::map<CView*, std::unique_ptr<ILoggingReference>> m_waveReferences;
    // Last member: it stops listening before the members it clears go.
    CViewEndWatch m_viewEnd{[this](CView* view) { LetGoOfView(view); }};
};
