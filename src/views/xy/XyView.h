#pragma once
// CXyView: the X-Y view. It plots, for every shown X-Y graph record of the current sheet, one
// channel against another sample by sample over the synthesis range, read in place from
// the document's mapping (XySynthesis), in square graph panels of a rows x columns division
// with their grid, gauges, A/B cursors on both axes and a remark strip (legend). Parts are
// composed by mask into the base's off-screen image and copied to the window. Everything
// above the view (tool dialogs, the main frame) is reached through IAppHost.
// User-interface thread only.
//
// The code is split by topic: XyView.cpp (construction, profile, channel tables, layout),
// XyViewCompose.cpp (composition, transfer, traces, grid, remark), XyViewGauges.cpp (gauges),
// XyViewCursors.cpp (cursor state, markers, cursor lines, mouse), XyViewCommands.cpp
// (messages and commands).
#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/AnalysisView.h"
#include "platform/ui/CTabCtrl.h"
#include "views/base/WaveBaseView.h"
#include "views/xy/XyProfile.h"
#include "views/xy/XySynthesis.h"

class CWaveHeadInfo;
class CXyChildFrame;
class CPrtGraph;
class QObject;
struct PrintViewState;

// The view parts (compose and transfer masks).
enum XyViewPartMask : int {
    kXyPartGraphs = 0x002,
    kXyPartUpperMarkers = 0x004,
    kXyPartSideMarkers = 0x008,
    kXyPartXGauge = 0x010,
    kXyPartYGauge = 0x020,
    kXyPartLogo = 0x040,
    kXyPartCursorLines = 0x080,
    kXyPartRemark = 0x100,
    kXyPartTitle = 0x200,
    kXyPartPath = 0x400,  // the file-path strip above the sheet tabs (screen only)
    kXyPartAll = -1,
};

// The part under a point (HitTestPart); popup part + 1 of menu 233.
enum XyViewPart : int {
    kXyHitNone = -1,
    kXyHitGraph = 0,
    kXyHitUpperStrip = 1,
    kXyHitSideStrip = 2,
    kXyHitXGauge = 3,
    kXyHitYGauge = 4,
    kXyHitLogo = 5,
    kXyHitCursorLine = 6,
    kXyHitRemark = 7,
    kXyHitTitle = 8,
    kXyHitComment = 9,
    kXyHitPath = 10,
    kXyHitGraphName = 11,
};

struct XyHitInfo {
    CPoint pt;
    int part = kXyHitNone;
    int sub = 0;    // upper strip: 1 cursor, 4 jump, 5 search; side strip: 2 cursor, 3 zero
    int index = 0;  // cursor A 0 / B 1, comment, remark row, gauge graph
    int third = 0;  // cursor line: 0 vertical, 1 horizontal; gauge: which Y gauge
    int panel = 0;  // strips and cursor lines: the panel
};

enum XyCursorMode : int { kXyVoltCursors = 0, kXyTraceCursors = 1, kXyCursorsHidden = 2 };

// The posted message of the range dialog: wParam start, lParam end sample.
inline constexpr UINT WM_XY_SET_RANGE = 0x640;

class CXyView : public CWaveBaseView, public IXySearchView {
    DECLARE_DYNCREATE(CXyView)
public:
    CXyView();
    ~CXyView() override;

    // --- lifecycle, settings -----------------------------------------------------------------
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void SaveProfileSettings() override;
    // Rebuilds the per-sheet tables from the header record (range, marks, graph records,
    // display items, gauges).
    void RebuildChannelTables(int record, bool redraw);
    void RecomputeDisplayItems();
    // The analog items take their channel's polarity from the header again (UpdateView 13).
    void RefreshItemsFromHeader();
    const XyOwnProfile& Own() const { return m_own; }
    XyOwnProfile& Own() { return m_own; }

    // --- drawing ------------------------------------------------------------------------------
    void OnDraw(CDC* dc) override;
    void DrawToDC(CDC* dc) override;
    void ComposeParts(int mask);
    void TransferWaveImageToDC(CDC* dc, int mask);
    void DrawParts(int composeMask, int transferMask);
    void EraseParts(CDC* dc, int mask);
    void UpdateView(int what) override;
    void RecalcLayout(bool clear, bool redraw) override;
    void RedrawRemark(int remeasure) override;
    void SetFlag(bool on) override;
    void RedrawTitle() override;
    void RedrawGraphNames() override;
    bool IsSampleOnScreen(DWORD, int, int) override { return true; }
    void GetAnchorPoint(POINT* out, int unit, int ch) override;
    bool IsPointInGraph(int x, int y) override;

    void DrawGraphFrame(CDC* dc, int graph);
    void DrawTrace(CDC* dc, const BYTE* data, int record, int graph);
    void DrawRemark(CDC* dc);
    // The file-path strip: the document's file text on one line, cut with dots to fit.
    void DrawPathStrip(CDC* dc);
    void LayoutRemark();
    // The remark strip's width that shows its longest text whole, at least the stored one.
    int MeasureRemarkWidth();
    // Until the profile holds a strip width (or the user drags one), the strip widens to its
    // texts; a stored width is the user's and is kept.
    bool m_fitRemarkWidth = false;
    CString GetRemarkText(int record, int field, int type = -1) const;
    CString GetChannelText(int kind, int unit, int ch, int type) const;
    // Channel labels numbered by unit: "M%d:CH%d" when the file has more than one unit block,
    // else the channel's name; the remark rows, gauge captions and gauge tips use it.
    CString GetChannelLabel(int kind, int unit, int ch) const;
    bool IsNumberedNames() const { return m_numberedNames; }
    void CreateTracePens(int sheet);
    void DeleteTracePens(int sheet);
    // The channel record of one axis of a graph record, for the synthesis (false: not drawn).
    bool MakeXyChannel(const XyGraphSetting& g, int axis, const BYTE* data, lm::xy::XyChannel* out) const;
    lm::xy::XyGraphGeometry GraphGeometry(int panel) const;

    // --- graph records and division ------------------------------------------------------------
    void ShowGraph(int n, bool show, bool redraw);
    void ShowAllGraphs(bool show, bool redraw);
    void SetAllGraphStyle(int style, bool redraw, bool force);
    void SetGraphDivision(int rows, int columns, bool reassign);
    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }
    int GetPanelCount() const { return m_rows * m_columns; }
    int GetDivisions() const { return m_divisions; }
    void SetSheet(int sheet);

    // --- synthesis range ----------------------------------------------------------------------
    std::int64_t GetRangeStart() const { return m_rangeStart; }
    std::int64_t GetRangeEnd() const { return m_rangeEnd; }
    std::int64_t GetTotalSamples() const { return m_total; }
    // The handler of WM_XY_SET_RANGE.
    void OnSetRange(std::int64_t start, std::int64_t end);
    bool EditSynthesisRange(bool autoApply);
    CString FormatRangeText() const;
    // Pen-change positions (sorted sample indexes; at most 1000), taken from the header's
    // recording history when the channel tables are rebuilt.
    void SetPenChangePositions(const std::vector<std::int64_t>& positions);
    const std::vector<std::int64_t>& GetPenChangePositions() const { return m_penPositions; }

    // --- gauges --------------------------------------------------------------------------------
    int GetGaugeType(int axis) const { return axis == 0 ? m_own.gageTypeX : m_own.gageTypeY; }
    void SetGaugeType(int axis, int type, bool relayout);
    int GetGaugeCount(int axis) const { return axis == 0 ? m_own.gageMultiNumX : m_own.gageMultiNumY; }
    void SetGaugeCount(int axis, int count, bool relayout);
    bool GetGaugeDual() const { return m_own.gageDualX; }
    void SetGaugeDual(bool dual, bool relayout);
    void CalcGaugeSizes(bool relayout);
    void DrawXGauge(CDC* dc, int panel);
    void DrawYGauge(CDC* dc, int panel);
    // Graph slot drawn in row r of a gauge (0 X, 1 left Y, 2 right Y) of a panel; -1 none.
    int GetGaugeRowSlot(int panel, int gauge, int row) const;
    int GetMajorInterval() const { return m_empInterval; }
    int GetMajorPhase() const { return m_empPhase; }
    // The physical value at a division of an axis's channel (i counted from the upper end).
    bool GaugeValueAt(const XyGraphSetting& g, int axis, int division, double* value) const;
    // The physical value of a normalised position n (0 centre, +-1 edges) of an axis.
    bool PhysicalAtNorm(const XyGraphSetting& g, int axis, double n, double* value) const;
    // The graph slot of the gauge row under a gauge hit; -1 when none.
    int GaugeSlotAt(const XyHitInfo& hit) const;
    bool BeginGaugeEdit(const XyHitInfo& hit);
    void ApplyGaugeEdit(double value);

    // --- cursors -------------------------------------------------------------------------------
    int GetCursorMode() const { return m_cursorMode[0]; }
    void SetCursorMode(int mode, bool redraw);
    // Volt cursors: hundredths of a division from the centre; trace cursors: a sample index
    // of the synthesis range (64-bit, as sample positions are).
    std::int64_t GetCursorPos(int axis, int cursor) const;
    bool SetCursorPos(int axis, int cursor, std::int64_t pos, bool redraw);
    bool IsCursorVisible(int axis, int cursor) const;
    void SetCursorVisible(int axis, int cursor, bool shown, bool redraw, int transfer = 1);
    int GetCursorGraph(int axis, int cursor) const;
    void SetCursorGraph(int axis, int cursor, int trace, bool redraw);
    // The physical value under a volt cursor; NaN when the channel's gain is 0 or the
    // cursor's trace has no item.
    double GetCursorValue(int axis, int cursor) const;
    void ClampCursorPositions();
    int VoltLimit() const { return m_divisions * 100 / 2; }
    int PointToCursorPos(int axis, int x, int y, int panel) const;
    int SampleToCursorX(int slot, std::int64_t sample) const;
    int SampleToCursorY(int slot, std::int64_t sample) const;
    void DrawCursorLines(CDC* dc);
    void DrawXCursorMarkers(CDC* dc);
    void DrawYCursorMarkers(CDC* dc);
    CRect GetCursorLineRect(int axis, int cursor, int panel) const;
    CRect GetCursorMarkerRect(int axis, int cursor, int panel) const;

    // --- hit test and mouse ---------------------------------------------------------------------
    XyHitInfo HitTestPart(CPoint pt) const;
    int GetOperationMode() const { return m_opMode; }
    void SetOperationMode(int mode, int subMode = 0) {
        m_opMode = mode;
        m_opSubMode = subMode;
    }
    int GetOperationSubMode() const { return m_opSubMode; }
    void ScrollRemark(int direction);
    int GetRemarkFirstRow() const { return m_remarkFirst; }
    int GetRemarkVisibleRows() const { return m_remarkRows; }
    bool IsRemarkScrolling() const { return m_remarkScrolling; }
    CString GetToolTipText(const XyHitInfo& hit) const;
    // Tool tips (XyViewToolTips.cpp): the tool under a point is the point itself, so the tip
    // follows the mouse from part to part; its text is asked for when the tip shows.
    struct ToolInfo {
        const CWnd* wnd = nullptr;
        INT_PTR id = -1;
        CRect rect;
        UINT flags = 0;
        bool textCallback = false;
    };
    INT_PTR OnToolHitTest(CPoint pt, ToolInfo* ti) const;
    // The tip's text at a point, kept in the view's buffer (at most 4095 characters).
    const char* OnToolTipText(CPoint pt);
    // Shows the tip of the point (global: screen position) or hides it; false when hidden.
    bool ShowToolTipAt(CPoint pt, CPoint global) override;
    void OnContextMenu(CWnd* pWnd, CPoint screenPt) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // The (menu, popup, nested popup, nested popup) the last context request chose; -1 for
    // none (menu 33519: the colour menu).
    int m_lastContextMenu[4] = {0, -1, -1, -1};
    // The trace the trace commands act on (-1 none).
    int m_targetTrace = -1;

    // --- pointers, clicks, comment mode, trackers and commands (XyViewMouse.cpp,
    //     XyViewMenuCommands.cpp) ---------------------------------------------------------------
    // The pointer for the client point (WM_SETCURSOR); false: the default arrow.
    bool SetPointerFor(CPoint pt);
    void TrackGraphClick(const XyHitInfo& hit, UINT flags, int x, int y);
    void TrackUpperStripClick(const XyHitInfo& hit, UINT flags, int x, int y);
    void TrackSideStripClick(const XyHitInfo& hit, UINT flags, int x, int y);
    void TrackCursorLineClick(const XyHitInfo& hit, UINT flags, int x, int y);
    void TrackRemarkClick(const XyHitInfo& hit, UINT flags, int x, int y);
    void ScrollRemarkBy(int direction, bool page, bool toEnd);
    void OnTitleDblClk(const XyHitInfo& hit, UINT flags, int x, int y);
    void ApplyTitleText(const CString& text);
    // Switches on the gauge tracker of an axis on the remembered gauge graph.
    void BeginGaugeResize(int axis);
    bool IsGaugeResizing() const { return m_gaugeResizing; }
    int GetDragTarget() const { return m_dragTarget; }
    bool IsMarkerShown(int marker) const { return m_markerShown[marker]; }  // 0 zero, 1 jump, 2 search
    int m_gaugeGraph = 0;            // the graph whose gauge the gauge commands resize
    static constexpr UINT kSheetTabId = 20002;
    bool IsFirstYGaugeShown() const { return m_firstYGaugeShown; }
    CTabCtrl& GetSheetTab() { return m_sheetTab; }
    // The trace the trace commands act on, or null.
    XyGraphSetting* TargetTrace();
    // The target trace's colour; false when it is unchanged (nothing redrawn).
    bool SetTraceColour(COLORREF colour);
    void ApplyColourScheme(int scheme);
    bool LoadTemplate(const CString& path);
    bool SaveTemplate(const CString& path);

    // --- jump, search and zero-position markers (XyViewMarkers.cpp) ------------------------------
    // Markers 0 zero position (side strip), 1 jump, 2 search (upper strip, panel 0), shown by
    // m_markerShown. Jump and search hold a sample index, drawn as a pixel offset from panel
    // 0's origin; -1 is none.
    std::int64_t GetMarkerPos(int marker) const;
    bool SetMarkerPos(int marker, std::int64_t sample, bool redraw);
    CRect GetMarkerHitRect(int marker) const;
    // The hit test's sub-kind of the marker under the point: 3 zero position, 4 jump,
    // 5 search; 0 none.
    int MarkerAt(CPoint pt) const;
    void DrawMarkerIcon(CDC* dc, int offset, int kind, int modeCursor, int panel);
    void DrawSideMarkerIcon(CDC* dc, int offset, int kind, int modeCursor, int panel);
    void DrawZeroMarker(CDC* dc);
    // The event marks copied from the header record (at most 1000 sample positions).
    const std::vector<std::int64_t>& GetEventMarks() const { return m_eventMarks; }
    // The header record's X-Y view settings (event marks, gauges, cursors) applied to the
    // view; the gauge settings stored into a record (part of StoreTemplateGraphs).
    void ApplyHeaderRecord(const CWaveHeadInfo& head);
    void StoreGaugeSettings(CWaveHeadInfo* head) const;
    // The graph records of every sheet (at most 16 in all) into the record (StoreTemplateGraphs).
    void StoreGraphRecords(CWaveHeadInfo* head) const;

    // --- the header record -------------------------------------------------------------------
    void FeedbackWaveCommentInfoToHead(CWaveHeadInfo* head);
    void StoreTemplate(CWaveHeadInfo* head);
    void StoreTemplateGraphs(CWaveHeadInfo* head);

    // --- printing (XyViewPrint.cpp) -------------------------------------------------------------
    // Screen print draws the view scaled onto one page; detail print hands the job to the
    // print engine, which reads the view through FillPrintState.
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
    // The current sheet as the print engine reads an X-Y view.
    void FillPrintState(PrintViewState& out) const;

    // --- IXySearchView -------------------------------------------------------------------------
    CLmtrDoc* GetAnalysisDocument() const override { return GetLmtrDoc(); }
    std::int64_t GetDataStart() const override { return m_rangeStart; }
    std::int64_t GetDataEnd() const override { return m_rangeEnd; }
    bool IsTraceCursorShown() const override;
    std::int64_t GetTraceCursor() const override;
    void MoveTraceCursor(std::int64_t sample) override;

    // --- layout (read by tests and the frame) ------------------------------------------------------
    struct Panel {
        CRect graph, upper, side, xGauge, yGauge, yGauge2;
        int gaugeRows[3][16];
    };
    const Panel& GetPanel(int p) const { return m_panels[p < 0 ? 0 : (p > 15 ? 15 : p)]; }
    int GetPixelsPerDivision() const { return m_pxPerDiv; }
    const CRect& GetRemarkRect() const { return m_remarkRect; }
    const CRect& GetPathRect() const { return m_pathRect; }
    bool IsComposed() const { return m_composed; }
    bool m_sizing = false;           // the frame is being sized or moved: no traces
    // Counts of the drawing entry (tests read them).
    struct DrawCall {
        int compose, transfer;
    };
    std::vector<DrawCall> m_drawLog;
    int m_abortBoxes = 0;            // 20153 boxes shown (tests)
    // Pairs read by the last composition (tests and the benchmark).
    std::int64_t m_pairsRead = 0;
    bool m_skipSamePixel = true;

protected:
    int OnCreate() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;
    void OnSetFocus(CWnd* oldWnd) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void XyRecalcLayout() override { RecalcLayout(true, true); }

private:
    friend class CXyViewCommands;
    void LayoutGraphs();
    void FillSheets(const CWaveHeadInfo& head);
    void MapCommands();
    void OnLButtonDownXy(CPoint pt, UINT flags);
    void OnLButtonUpXy(CPoint pt);
    void OnMouseMoveXy(CPoint pt);
    void OnContextMenuXy(CPoint screen);
    bool IsScreenDC(CDC* dc) const { return !dc->IsPrinting() && !m_metafileCapture; }
    CXyChildFrame* GetXyFrame() const;
    void StepProgress();
    void DrawGaugeRows(CDC* dc, int panel, int gauge);
    // Gauge texts, markers and the header record's view settings (XyViewGauges.cpp,
    // XyViewMarkers.cpp, XyViewRecord.cpp).
    void DrawGaugeTexts(CDC* dc, int gauge, int type, const CRect& row,
                        const std::function<CString(int)>& valueText, const CString& label,
                        const CString& perDiv);
    std::int64_t m_markerPos[3] = {-1, -1, -1};  // as m_markerShown: zero, jump, search
    CRect m_markerHitRect[3];
    void DrawUpperMarkers(CDC* dc);
    void ShowRangeStatus();
    int PanelOfSlot(int slot) const;

    // --- state -----------------------------------------------------------------------------------
    XyOwnProfile m_own;
    int m_rows = 1, m_columns = 1;
    int m_divisions = 20;
    int m_pxPerDiv = 20;
    int m_empInterval = 5, m_empPhase = 0, m_auxInterval = 1;
    int m_commonStyle = 1;
    bool m_numberedNames = false;  // channel labels numbered by unit (set with the channel tables)
    Panel m_panels[16] = {};
    CRect m_logoRect;
    CRect m_pathRect;  // the file-path strip: the client width, the text height + 6
    int m_yGaugeWidth[2] = {68, 68};
    int m_xGaugeHeight = 50;

    std::int64_t m_rangeStart = 0, m_rangeEnd = 0, m_total = 0;
    int m_layoutCode = 0;
    bool m_familyB = false;
    std::int64_t m_frame[4] = {};
    std::vector<std::int64_t> m_penPositions;
    std::vector<std::int64_t> m_eventMarks;
    CPen m_penChangePens[32];
    COLORREF m_penChangeColours[32] = {};

    bool m_composed = false;
    bool m_composing = false;

    // Cursor state: [axis][mode][cursor].
    int m_cursorMode[2] = {0, 0};
    std::int64_t m_cursorPos[2][3][2] = {};
    std::int64_t m_cursorShadow[2][2] = {};
    int m_cursorTrace[2][3][2] = {};
    bool m_cursorShown[2][3][2] = {};
    int m_dragTarget = 16;
    int m_dragPanel = 0;
    int m_opMode = 16;
    int m_opSubMode = 0;
    CRect m_markerHit[16][4];  // X A, X B, Y A, Y B
    CRect m_lineHit[16][4];

    // Remark strip.
    int m_remarkRowHeight = 0, m_remarkRows = 0, m_remarkFirst = 0;
    bool m_remarkScrolling = false;
    int m_remarkRepeatDir = 0;
    bool m_remarkRepeat = false;

    // Gauge edit.
    int m_editItem = -1, m_editKind = 0, m_editUpper = 0;

    // Pointers, clicks, comment mode and trackers (XyViewMouse.cpp).
    void StartCursorDrag(int target, int panel, bool showHidden, int x, int y);
    void OnLButtonDblClkXy(CPoint pt, UINT flags);
    void OnKeyDownXy(UINT key);
    bool TrackActiveTracker(CPoint pt);
    void ApplyOpenEdits();
    void SwitchTrackersOff();
    void OnCommentModeClick(const XyHitInfo& hit, CPoint pt);
    void MapMenuCommands();
    bool m_gaugeResizing = false;
    int m_gaugeTrackerAxis = 0;
    CRectTracker m_gaugeTracker;
    bool m_markerShown[3] = {};      // zero position, jump, search
    bool m_firstYGaugeShown = true;  // command 32960 takes the left Y gauge away
    // The sheet tabs "S1".."S16" along the view's bottom edge.
    CTabCtrl m_sheetTab;
    int SheetTabHeight() const;
    int PathStripHeight();
    void PlaceSheetTab();

    // Tool tips.
    char m_toolTipText[4096] = {};

    // Printing.
    bool m_rasterPrinter = true;
};
