#pragma once
// CWaveView: the time-axis waveform view. It turns the document's header record and its
// settings record into the view state (data range, zoom tables, sheets with their display
// items, cursors and marks), lays the parts out from the client size, and composes them by
// part mask into the base's off-screen image, from which rectangles are copied to the
// window. The traces are read in place from the mapping through the scans of views/base.
// The arithmetic lives in plain helpers (TimeZoom, WaveLayout, WaveMarks, TracePlot,
// LogicPlot, GridDraw, CursorDraw, MarkerGeometry); this class holds the state and calls
// them. Everything above the view (tool dialogs, other views, application settings) is
// reached through IAppHost. User-interface thread only.
//
// The code is split by topic: WaveView.cpp (construction, first update, settings),
// WaveViewLayout.cpp (layout, zoom and scrolling), WaveViewCompose.cpp (composition,
// transfer, painting, scrolling the image) and WaveViewParts.cpp (the drawing of each part).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formats/CalcSettingsLayout.h"
#include "platform/ui/CRectTracker.h"
#include "views/base/WaveBaseView.h"
#include "views/wave/CursorDraw.h"
#include "views/wave/GridDraw.h"
#include "views/wave/TimeZoom.h"
#include "views/wave/TracePlot.h"
#include "views/wave/WaveLayout.h"
#include "views/wave/WaveMarks.h"

class CWaveHeadInfo;
struct WaveViewSettings;
struct SampleSpot;
class CTabCtrlEx;
namespace lm::wave {
struct GaugeColumnBox;
}
class CPrtGraph;
struct PrintViewState;

// The parts of the view (compose and transfer masks).
enum ViewPart : int {
    kPartGraphs = 0x002,
    kPartChMarkers = 0x004,
    kPartUpperMarkers = 0x008,
    kPartSideMarkers = 0x010,
    kPartGauges = 0x020,
    kPartTimeAxis = 0x040,
    kPartBitmap = 0x080,
    kPartRangeBar = 0x100,
    kPartCursors = 0x200,
    kPartRemark = 0x400,
    kPartTitle = 0x800,
    kPartAll = -1,
};

class CWaveView : public CWaveBaseView {
    DECLARE_DYNCREATE(CWaveView)
public:
    CWaveView();
    ~CWaveView() override;

    // --- lifecycle and settings -------------------------------------------------------
    void OnInitialUpdate() override;
    void ApplySettings(const CWaveHeadInfo& head, int reserved, bool isTemplate);
    // The corrections the view applies to the values read from "Wave".
    static void CorrectProfileValues(WaveProfile& p);

    // --- drawing ------------------------------------------------------------------------
    void OnDraw(CDC* dc) override;
    void DrawToDC(CDC* dc) override;
    void ComposeParts(int mask);
    void TransferWaveImageToDC(CDC* dc, int mask);
    // The image rectangles (layout coordinates) a transfer of the parts of mask copies.
    std::vector<CRect> TransferRects(int mask) const;
    void DrawParts(int composeMask, int transferMask);
    void EraseParts(CDC* dc, int mask);
    void ScrollDraw(int dx, bool sync);
    void UpdateView(int what) override;
    void RecalcLayout(bool recompute, bool repaint) override;

    // --- zoom and scrolling --------------------------------------------------------------
    std::int64_t GetSampleCount() const { return m_count; }
    std::int64_t GetFirstVisibleSample() const { return m_marks.dataStart + m_scroll; }
    std::int64_t GetLastVisibleSample() const;
    std::int64_t GetScrollOrigin() const { return m_scroll; }
    int GetTimeMag() const { return m_timeMag; }
    int GetVerticalDivisions() const { return m_divisions; }
    const lm::wave::TimeZoomTable& GetZoomTable() const { return m_zoom; }
    std::int64_t ScreenWidthInSamples() const;
    void SetTimeZoom(int index, std::int64_t keep, bool sync);
    bool StepTimeZoom(bool in, std::int64_t keep, bool stop);
    void SetTimeScrollPos(std::int64_t pos, int zoomIndex, int baseRatio);
    // 1..16 graphs (others ignored): the count's default "VoltMag"; with apply every item
    // takes the graph it keeps for that count, then relayout and repaint.
    using CDisplaySheets::SetGraphCount;
    void SetGraphCount(int count, bool apply);
    // The gauge strip's width by gauge type; true when it changed.
    bool CalcGaugeWidth(bool redraw = false);
    // A gauge's texts for a channel item: the physical value at division line j (0 the top,
    // the division count the bottom; "---" for an item without a display gain) and the
    // value per division in its "(%s%s/DIV)" form (empty without a gain).
    CString GaugeValueText(const DisplayItem& it, bool pulse, int j) const;
    CString GaugePerDivText(const DisplayItem& it, bool pulse) const;
    bool JumpTo(std::int64_t position, int kind);
    // The time scroll bar (control 20001; WaveViewScrollBar.cpp): created at the first
    // update, placed below the time axis, showing the origin while the data is
    // wider than the screen and "ShowTimeScrollBar" is on.
    void CreateTimeScrollBar();
    void PlaceTimeScrollBar();
    void UpdateTimeScrollBar();
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
    CScrollBar* GetTimeScrollBar() const { return m_timeBar.get(); }
    const lm::wave::TimeScrollBarState& TimeScrollBarValues() const { return m_timeBarState; }
    bool IsSampleOnScreen(DWORD sample, int unit, int ch) override;
    bool IsPointInGraph(int x, int y) override;

    // --- cursors and marks ----------------------------------------------------------------
    lm::wave::CWaveMarks& Marks() { return m_marks; }
    const lm::wave::LayoutResult& Layout() const { return m_layout; }
    // Side markers: the zero line of the first graph's channel (its first shown analog item,
    // else pulse item; the graph centre without one), in divisions from the centre; the
    // drawing and the hit test place the zero-position marker there (WaveViewMarkers.cpp).
    double GetZeroMarkerDivisions() const;
    // Every setter with sync repeats itself, sync off, on the other panes of the frame
    // that are views of the same class (WaveViewMarks.cpp).
    std::int64_t GetTimeCursor(int ab) const { return m_marks.GetTimeCursor(ab); }
    void SetTimeCursor(int ab, std::int64_t pos, bool redraw, bool sync = false);
    void ShowTimeCursor(int ab, bool shown, bool redraw, bool sync = false, bool transfer = true);
    int GetVoltCursor(int ab) const { return m_marks.GetVoltCursor(ab); }
    void SetVoltCursor(int ab, int pos, bool redraw, bool sync = false);
    void ShowVoltCursor(int ab, bool shown, bool redraw, bool sync = false, bool transfer = true);
    std::uint32_t GetVoltCursorCh(int ab) const { return m_marks.voltChannel[ab ? 1 : 0]; }
    void SetVoltCursorCh(int ab, std::uint32_t key) { m_marks.voltChannel[ab ? 1 : 0] = key; }
    bool ValidateVoltCursorChannels();
    // Channel order (WaveViewSort.cpp): brings analog channel (unit, ch) of the current sheet
    // on top of the other traces; nothing when the sheet has no such item.
    void SortChannelOrder(int unit, int ch, bool relayout);
    const std::vector<int>& GetChannelDrawOrder() const { return m_drawOrder; }
    // The physical value at volt cursor A or B; 0 off the sheet, NaN ("no value") when the
    // channel's ratio or the vertical scale is 0.
    double GetVoltCursorValue(int ab) const;
    std::int64_t GetSearchMark() const { return m_marks.searchMark; }
    void SetSearchMark(std::int64_t pos, bool redraw, bool sync = false);
    std::int64_t GetSearchHistory(int i) const { return m_marks.GetSearchHistory(i); }
    void ClearSearchMarks(bool redraw, bool sync = false);
    bool SetSecondMark(std::int64_t pos, bool redraw, bool sync = false);
    void SetSectionRange(std::int64_t a, std::int64_t b, bool redraw, bool sync = false);
    void LoadEventMarks();
    void RecalcCursorReadouts();
    void UpdateSiblingPanes(int what) override;
    // Follows a scroll or zoom of this pane in the other panes of the frame.
    void SyncSiblingPanes();
    // After the user scrolled this pane: the other panes follow, and every other view too
    // while the application synchronises scrolling.
    void FollowScroll();
    // The other panes of the frame holding a view of this view's class.
    std::vector<CWaveView*> SiblingPanes() const;
    bool IsBusy() const { return m_busy; }
    void SetBusy(bool busy) { m_busy = busy; }
    void SetTimeNotation(int notation, bool redraw, bool sync = false);
    bool ShowAllChannels(bool shown, bool analog, bool pulse, bool logic, bool redraw);
    int GetLogicGraph(int unit, int probe) const;
    void SetLogicGraph(int unit, int probe, int graph);
    // --- channel display setters (WaveViewSetters.cpp) ---------------------------------
    // A channel by key (unit, channel) or by index among the current sheet's items of its
    // kind; a key or index off the sheet changes nothing. With sync the setter repeats
    // itself on the sibling panes of this class.
    bool ShowChannel(int kind, int unit, int ch, bool shown, bool redraw);
    bool ShowChannelAt(int kind, int index, bool shown, bool redraw);
    void ShowAnalogChannel(int unit, int ch, bool shown, bool redraw) { ShowChannel(kAnaKind, unit, ch, shown, redraw); }
    void ShowPulseChannel(int unit, int ch, bool shown, bool redraw) { ShowChannel(kPlsKind, unit, ch, shown, redraw); }
    void ShowLogicChannel(int unit, int ch, bool shown, bool redraw) { ShowChannel(kLogKind, unit, ch, shown, redraw); }
    void ShowAnalogChannelAt(int i, bool shown, bool redraw) { ShowChannelAt(kAnaKind, i, shown, redraw); }
    void ShowPulseChannelAt(int i, bool shown, bool redraw) { ShowChannelAt(kPlsKind, i, shown, redraw); }
    void ShowLogicChannelAt(int i, bool shown, bool redraw) { ShowChannelAt(kLogKind, i, shown, redraw); }
    void SetChannelColor(int kind, int unit, int ch, COLORREF colour, bool sync);
    void SetChannelColorAt(int kind, int index, COLORREF colour, bool sync);
    void SetAnalogColor(int unit, int ch, COLORREF c, bool sync) { SetChannelColor(kAnaKind, unit, ch, c, sync); }
    void SetPulseColor(int unit, int ch, COLORREF c, bool sync) { SetChannelColor(kPlsKind, unit, ch, c, sync); }
    void SetLogicColor(int unit, int ch, COLORREF c, bool sync) { SetChannelColor(kLogKind, unit, ch, c, sync); }
    void SetAnalogColorAt(int i, COLORREF c, bool sync) { SetChannelColorAt(kAnaKind, i, c, sync); }
    void SetPulseColorAt(int i, COLORREF c, bool sync) { SetChannelColorAt(kPlsKind, i, c, sync); }
    void SetLogicColorAt(int i, COLORREF c, bool sync) { SetChannelColorAt(kLogKind, i, c, sync); }
    // The item's third byte option; 1 for an index off the sheet.
    int GetAnalogItemFlag(int i) const;
    void SetAnalogItemFlag(int i, int flag);
    int GetPulseItemFlag(int i) const;
    void SetPulseItemFlag(int i, int flag);
    // Display ratio (Style) or vertical offset (Style2) of an analog or pulse channel; with
    // sync every sibling pane takes it and the channel's display fields.
    void SetAnalogStyle(int unit, int ch, double ratio, bool sync);
    void SetPulseStyle(int unit, int ch, double ratio, bool sync);
    void SetAnalogStyle2(int unit, int ch, double offset, bool sync);
    void SetPulseStyle2(int unit, int ch, double offset, bool sync);
    void CopyChannelStyleToPane(CWaveView* pane, int kind, int unit, int ch) const;
    int GetLogicGraphAt(int index) const;
    // The logic position (per cent) of a probe's first channel or of an item; 0 when absent.
    int GetLogicPos(int unit, int probe) const;
    int GetLogicPosAt(int index) const;
    void SetLogicPos(int unit, int probe, int value);
    // 0 or 1: the view's and every analog and pulse item's scale mode.
    void SetScaleMode(int mode, bool redraw, bool force);
    int GetScaleMode() const { return m_scaleMode; }
    void RefreshCaption() { UpdateCaption(); }
    void IgnoreNotify(int) {}
    void DoNothing() {}
    // Reloads the event marks from the header after one was inserted or removed (id), here,
    // in the frame's other pane and in every other view of the document as asked.
    void UpdateEventMarks(bool inserted, int id, bool redraw, bool otherPane, bool allViews);
    // "RemarkType": stored, the remark box redrawn; with sync on the sibling panes too.
    void SetRemarkType(int type, bool redraw, bool sync);

    // --- display range (WaveViewSettings.cpp) -----------------------------------------
    std::int64_t GetDisplayCount() const { return m_marks.dataEnd - m_marks.dataStart + 1; }
    void SetDisplayRange(std::int64_t start, std::int64_t end, bool relayout, bool siblings);
    bool FindFittingZoom(int* zoom) const;
    void FeedbackWaveCommentInfoToHead(CWaveHeadInfo* head);
    // The display range into the frame's status bar ("%s to %s ").
    void ShowDisplayRange();
    void SyncInvertFlags();

    // --- state and settings: open-time loads, calculation settings, caption strip,
    // grid subdivisions (WaveView.cpp, WaveViewOpen.cpp) -------------------------------
    // The calculation settings of the view (a file of the auto-load, else the header's).
    CalcSettings& GetCalcSettings() { return m_calcSettings; }
    bool IsCalcSettingsLoaded() const { return m_calcLoaded; }
    // The template and calculation-settings auto-loads of a first pane; Shift held empties
    // the template name and loads nothing.
    void AutoLoadOnOpen();
    // A view opening while the views scroll in step takes the position they were last
    // brought to (none while any of its three values is -1).
    void JoinSyncedViews();
    // Shows or hides the view base's caption strip (the system caption height, else 1).
    void EnableCaptionStrip(bool on);
    // Subdivision k (0..2) of a graph's grid for a graph count 1..16.
    int GetGridSubdivision(int graphCount, int k) const;
    // Tool tips: the tip of the part under a point, shown where the widget asks for one
    // (WaveViewOpen.cpp); false (and no tip) where no part answers.
    bool ShowToolTipAt(CPoint pt, CPoint global) override;
private:
    CalcSettings m_calcSettings = MakeDefaultCalcSettings();
    bool m_calcLoaded = false;
    int m_gridSub[kMaxGraphs + 1][3] = {};
    // The window shows the composed image over the graphs (nothing composed there since the
    // last transfer): a scroll may then lend the window the image's graphs instead of
    // copying them (WaveViewCompose.cpp).
    bool m_windowInSync = false;
public:

    // --- what the application shell reads ------------------------------------------------
    // The pane of its frame that was last active (the frame's active view).
    bool m_bActivePane = false;
    // The time bases of the time/DIV menu: 0 the normal bounds, 1 the zoom-mode bounds;
    // m_nTimeBase says which one is in use.
    int m_nTimeBase = 0;
    int m_ratioFirst[2] = {0, 0};
    int m_ratioLast[2] = {0, 0};
    // The time per division of zoom index k ("%d" points on a points-axis file).
    CString GetRatioText(int index) const;
    // Logic positions (probes) of the file: one per 16 logic channels, at least 1.
    int GetLogicPositionCount() const;
    // Logic layout (WaveLogicLayout.cpp): a logic unit's band is placed by row index or,
    // in the percentage layout (codes 11 and 15), by percent of the graph; the trace height
    // (2 choices, 3 for code 9, 4 for codes 11 and 15) sets the bands a graph holds.
    int GetLogicHeightCount() const;
    int GetLogicHeight() const;
    bool SetLogicHeight(int index);  // false when out of range or unchanged
    bool IsLogicPercentLayout() const;
    int GetLogicPositionCountFor(int height, int graphs) const;
    void BuildLogicTraceScales();
    // Every sheet's logic units placed as the header keeps them for each graph count; units
    // that the header puts all in one place go down their graph in order.
    void PlaceLogicUnits(const CWaveHeadInfo& head);
    // The position a probe's unit keeps for a layout of `graphs` graphs (its current one for
    // the view's count); 0 when absent. Positions are kept per graph count, as graphs are:
    // BuildLogicTraceScales stores the current ones and, after a change of the graph count,
    // takes those kept for the new count.
    int GetLogicLayoutPos(int unit, int probe, int graphs) const;
private:
    void SyncLogicLayoutPositions();
    // The position logic item `item` of a sheet keeps for n graphs, and its setter (the
    // item's own position for the count its positions belong to).
    int GetKeptLogicPos(int sheet, int item, int n) const;
    void SetKeptLogicPos(int sheet, int item, int n, int pos);
    int m_logicHeight = -1;  // -1: the file's "Normal"
    std::vector<int> m_logicLayoutPos;  // [sheet][logic item][graph count - 1]
    int m_logicLayoutCount = 0;         // the graph count the items' positions belong to
public:
    // The view's state into a header record (settings, cursors, display range).
    void StoreSettings(CWaveHeadInfo* head);
    void StoreCursorSettings(CWaveHeadInfo* head);
    void StoreDisplayRange(CWaveHeadInfo* head);
    void ApplyHeaderChange(int record, bool isTemplate, bool clamp);
    // The view's settings go into the document's header record and come back through
    // ApplySettings, so that changed application or channel settings take effect while the
    // view keeps its zoom, position, cursors and comments.
    void ReloadSettings();
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnSetFocus(CWnd* oldWnd) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void GetAnchorPoint(POINT* out, int unit, int ch) override;
    void RedrawRemark(int remeasure) override;
    void SetFlag(bool focus) override;
    void RedrawGraphNames() override;
    // "VoltMag" 0..10: the division count and its grid values; with relayout a repaint.
    void SetVoltMag(int index, bool relayout);
    int GetVoltMag() const { return m_voltMag; }
    // The time-label flag from "Time" and "TimeType": a change relayouts.
    void UpdateTimeLabelFlag(bool redraw);
    void RedrawTitle() override;

    // Counts of the drawing entry (tests read them).
    struct DrawCall {
        int compose, transfer;
    };
    std::vector<DrawCall> m_drawLog;

    // --- interaction: hit test, tooltips, mouse, wheel and keys (WaveViewHitTest.cpp,
    // WaveViewMouse.cpp, WaveViewMessages.cpp) ------------------------------------------
    struct HitInfo {
        int x = 0, y = 0;
        int kind = -1, sub = -1, index = -1, graph = -1, zone = -1;
    };
    int HitTestPart(CPoint pt, HitInfo* hit) const;
    CString GetToolTipText(const HitInfo& hit) const;
    CString GetGraphSummaryText(int graph) const;
    CString MakeCaption() const;
    void UpdateCaption();
    std::int64_t PointToSample(int x, int y = 0, int unused = 0) const;
    int PointToVolt(int x, int y, int graph) const;
    int SampleToX(std::int64_t sample) const;
    bool ScrollByPixels(std::int64_t pixels);
    // The waveform is longer than the screen (the time scroll bar would be active).
    bool IsTimeScrollActive() const;
    void SetDragMode(int mode, int arg);
    int GetDragMode() const { return m_dragMode; }
    void SetSectionCursor(int which, std::int64_t pos, bool feedback, int step, bool redraw, bool siblings);
    void ScrollLines(int code);
    void OnLButtonDown(UINT flags, CPoint pt) override;
    void OnMouseMove(UINT flags, CPoint pt) override;
    void OnLButtonUp(UINT flags, CPoint pt) override;
    void OnLButtonDblClk(UINT flags, CPoint pt) override;
    void OnRButtonUp(UINT flags, CPoint pt) override;
    void OnTimer(UINT_PTR id) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint pt) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnContextMenu(CWnd* pWnd, CPoint screenPt) override;
    // What the last context menu was opened on; its commands read it.
    int m_contextPart = -1;
    CPoint m_contextPoint;
    int m_contextChannel[2] = {-1, -1};  // kind, item index
    int m_contextMarker[2] = {-1, -1};   // marker kind, index
    int m_operationMode = 16;          // 0 A, 1 B, 2/3 section, 4 event, 5 comment, 6 zoom, 7 pan, 16 none
    int m_commentSubKind = 0;
    bool m_autoScroll = false;
    int m_autoSpeed = 0;               // index into the auto-scroll speed table, 0..13
    int m_toolTipFilter = -1;          // bit 0 analog, 1 pulse, 2 logic values in tooltips
    CString m_caption;
    // Key state and tick clock; tests put their own in.
    static short (*s_keyState)(int vk);
    static std::uint64_t (*s_tickCount)();
    // The commands and update handlers (WaveViewCommands.cpp), mapped at construction.
    void MapViewCommands();
    void SetOperationMode(UINT id);
    // The display range dialog on the section cursors; true when a new range was applied.
    bool RunDisplayRangeDialog();
    // A new title: into the header, the caption and every view of the document.
    void ApplyTitleText(const CString& text);
    void OnTitleDblClick();
    // The per-cent height of logic position i with p positions (95, 89, .. 5, 0 in steps of
    // the table), shared with the channel dialogs; -1 when p is outside 1..17 or i outside
    // 0..p-1.
    static int LogicPositionPercent(int i, int p);
    // The channel of the last context menu, null when it names none on this sheet.
    DisplayItem* ContextItem();
    struct CommandMapper {
        explicit CommandMapper(CWaveView* v) { v->MapViewCommands(); }
    };
    CommandMapper m_commandMapper{this};
    // --- menu commands: templates, schemes, capture, level search (WaveViewTemplates.cpp)
    // and the display commands' helpers (WaveViewCommands.cpp) -----------------------------
    void MapTemplateCommands();
    // The view's state stored into the first header record, the template read into it and
    // applied (a failed read is reported; the record is applied whatever it holds).
    bool LoadTemplate(const CString& path);
    bool SaveTemplate(const CString& path);
    // Settings, cursors, comments and display range into the record, as a template holds them.
    void StoreTemplateState(CWaveHeadInfo& head);
    // Colour scheme 1 (black background) or 2 (white) from the profile section "Scheme".
    void ApplyColourScheme(int scheme);
    // Level search at volt cursor A or B; false when nothing was started.
    bool StartLevelSearch(int ab);
    // The sample of "Scroll Here" at client x on a bar (left, width) with arrows a wide.
    static std::int64_t ScrollHereSample(int x, int barLeft, int barWidth, int arrow, std::int64_t start,
                                         std::int64_t end);
    void MapMarkerAndStyleCommands(const std::function<void(COLORREF)>& setColour);
    // --- trigger points and the "Wave" writer (WaveViewTrigger.cpp, WaveViewProfile.cpp) ---
    // The post-trigger sample of the file; -1 when it has none.
    std::int64_t PostTriggerSample() const;
    // Takes the record's trigger sample into m_trigger when the view opens.
    void LoadTriggerPoint();
    // The record has a trigger point (a negative trigger sample means none).
    bool HasTriggerPoint() const { return m_trigger >= 0; }
    // Writes every "Wave" value of this view, its zoom steps included.
    void SaveProfileSettings() override;
    bool m_zeroPosMarker = true;   // side-strip zero-position marks
    bool m_historyMarker = false;  // search-history marks

    // --- interaction: in-place edits, remark scrolling, CH-marker clicks, tool-tip texts,
    // pointer shapes and the sheet tab (WaveViewEdits.cpp, WaveViewMouse.cpp, WaveViewMessages.cpp) ---
    // Enter and Esc of the title, time-axis label and scale value edits; true when taken.
    bool PreTranslateInPlaceEdit(const MSG* msg);
    void CommitTitleEdit();
    bool BeginTimeAxisLabelEdit();
    void CommitTimeAxisLabelEdit();
    void EndInPlaceEdit(bool redraw);
    CEdit* GetTimeAxisLabelEdit() const { return m_labelEdit.get(); }
    void OnGaugeDblClick(const HitInfo& hit);
    void CommitScaleValueEdit();
    // The open scale edit's value into its channel's upper or lower end; true when it changed.
    bool ApplyScaleValueEdit(double value);
    struct ScaleEdit {
        int kind = -1, index = -1, zone = 0;
    } m_scaleEdit;
    // What a resize of the view does to open edits and shown trackers first.
    void CloseInPlaceEditsOnSize();
    // Open edits are dropped, not taken, and the comments go (the frame's close handed
    // them to the header record first).
    void OnDestroy() override;
    void ScrollRemarkList(int direction, bool byPage, bool toEnd);
    void OnChMarkerClick(const HitInfo& hit, CPoint pt);
    // One zoom step in or out around the sample under x; the pointer follows that sample.
    void ZoomAtPoint(bool in, int x, int y);
    bool m_remarkRepeat = false;
    int m_remarkDirection = 1;
    // CH-marker boxes as last drawn (item kind, item index, box), for the hit test.
    struct ChMarkerHit {
        int kind, index;
        CRect box;
    };
    std::vector<ChMarkerHit> m_chMarkerHits;
    // A channel's display text for the tool tips (item counted over the sheet's analog,
    // pulse, then logic items): name, unit and comment; empty for an item off the sheet.
    CString FormatChannelValue(int item, int style) const;
    // WM_SETCURSOR: the resource id of the pointer shown at a client point (0 the class's).
    UINT PointerShapeAt(CPoint pt) const;
    // The sheet tab (control 20002, tabs "S1".."S16") in a row along the bottom of the view,
    // below the time scroll bar; its tabs scroll when the view is too narrow for all. A tab
    // chosen switches the sheet as "Waveform Group > Sn" does; the tab follows the sheet.
    CTabCtrlEx* EnsureSheetTab();
    // Height of the tab row (the layout keeps it free); 0 before the view has a window.
    int SheetTabHeight();
    void PlaceSheetTab();
    void SyncSheetTab();
    CTabCtrlEx* GetSheetTab() const { return m_sheetTab.get(); }
    void MapViewMessages();
    struct MessageMapper {
        explicit MessageMapper(CWaveView* v) { v->MapViewMessages(); }
    };
private:
    struct EditDeleter {
        void operator()(CEdit* edit) const;  // WaveViewEdits.cpp, where CEdit is complete
    };
    std::unique_ptr<CEdit, EditDeleter> m_labelEdit;
    struct TabDeleter {
        void operator()(CTabCtrlEx* tab) const;  // WaveViewMessages.cpp
    };
    std::unique_ptr<CTabCtrlEx, TabDeleter> m_sheetTab;
    CFont m_labelFont;
public:
    MessageMapper m_messageMapper{this};

    // --- printing (WaveViewPrint.cpp) -----------------------------------------------------------
    // Screen print draws the view's own picture with printer pens; detail print hands the job
    // to the print engine, which reads the view through FillPrintState.
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
    // The current sheet as the print engine reads a time-axis view.
    void FillPrintState(PrintViewState& out) const;
private:
    bool m_monoPrinter = false;
public:
private:
    void OnLButtonDownInGraph(const HitInfo& hit, UINT flags, int x, int y);
    void OnUpperMarkerClick(const HitInfo& hit);
    void OnCursorLabelClick(const HitInfo& hit, int x, int y);
    void OnRemarkClick(const HitInfo& hit);
    void OnGaugeClick(const HitInfo& hit);
    // The channel of a remark row counted from the first shown row; false below the last.
    bool RemarkRowChannel(int row, int* kind, int* index) const;
public:
    // Channel drags (drag mode 11) of an item (kAnaKind, kPlsKind, kLogKind): flags bit 0
    // may change the graph, bit 1 the offset (the position of a logic channel).
    bool BeginChannelDrag(int kind, int index, int flags, CPoint pt);
    // The target of a channel drag at a point; false outside the client area (the outputs
    // keep what the caller put in). Offset: analog and pulse; logic: the position.
    bool CalcChannelDragTarget(CPoint pt, double* offset, int* graph) const;
    struct ChannelDrag {
        int kind = -1, index = 0;  // kind: 0 analog, 1 logic, 2 pulse; -1 no drag
        double startOffset = 0.0;  // logic: the starting position
        int startGraph = 0;
        int pressY = 0;            // the offset's reference line: the zero line, else the press
        bool warped = false;       // the pointer was put onto the zero line
        int savedGaugeMode = 0;    // gauge mode 2 shows only the dragged channel's gauge
        bool markerAlone = false;  // only the dragged channel's marker is drawn (until the release)
    } m_channelDrag;
private:
    void ApplyChannelDrag(double offset, int graph, bool final);
    void OnCommentClick(const HitInfo& hit, CPoint pt);
    // True when a shown resize tracker took the press.
    bool OnResizeTrackerClick(const HitInfo& hit, CPoint pt);
public:
    // Resize trackers in their order: remark list, CH-marker strip, time-axis strip, gauge
    // strip, title.
    struct ResizeTracker {
        bool shown = false;
        CRectTracker tracker;
    } m_resize[5];
    CRect ResizeTrackerRect(int which) const;
    void ShowResizeTracker(int which);
    void HideResizeTracker(int which);
    int m_contextGauge = 0;  // the gauge (graph) of the last context menu
private:
    void AppendChannelLines(CString& text, std::int64_t sample) const;
    CString FormatPosition(std::int64_t sample) const;
    int m_dragMode = 16;
    int m_dragArg = 0;
    CPoint m_panLast;
    std::int64_t m_panStep = 0;
    std::uint64_t m_panTick = 0;
    CPoint m_lastMouse;                // the pointer as last seen (edge scroll reads it)
public:

protected:
    int OnCreate() override;
    void OnSize(UINT type, int cx, int cy) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // Part drawing (WaveViewParts.cpp).
    lm::wave::TimeFrame MakeTimeFrame() const;
    lm::wave::TraceFrame MakeTraceFrame(int graph, bool screen) const;
    bool IsScreenDC(CDC* dc) const;
    void DrawGrid(CDC* dc, int graph);
    void StepFrameProgress(bool step);
    void DrawAnalogChannels(CDC* dc, const BYTE* data, bool stepProgress);
    void DrawPulseChannels(CDC* dc, const BYTE* data, bool stepProgress);
    void DrawLogicTraces(CDC* dc, const BYTE* data, bool stepProgress);
    // Labels wholly inside the columns keepLeft .. keepRight - 1 are left as they are.
    void DrawTimeAxis(CDC* dc, int keepLeft = 0, int keepRight = 0);
    // Shifts the time axis of the image with the graphs and draws its labels again at the
    // ends only; false (nothing done) where the whole axis must be composed.
    bool ScrollTimeAxis(CDC* mem, int dx);
    // Everything the time axis's pixels depend on, at the given scroll origin.
    std::string TimeAxisKey(std::int64_t scroll) const;
    void DrawRangeBar(CDC* dc);
    void DrawCursors(CDC* dc);
    void DrawUpperMarkers(CDC* dc);
    void DrawSideMarkers(CDC* dc);
    void DrawChMarkers(CDC* dc);
    void DrawGauges(CDC* dc, int graph);
    void DrawRemark(CDC* dc);
    void DrawTitlePart(CDC* dc);
    // Grid and traces of every graph inside the columns left .. right - 1 of the image.
    void RedrawGraphStrip(CDC* mem, int left, int right);
    // The channel record of an analog (or pulse) item of the current sheet.
    bool MakeAnalogChannel(int item, bool pulse, const BYTE* data, lm::wave::AnalogChannel* out) const;
    void BuildTraceScales();
    void RebuildChannelOrder();

    // Settings (WaveView.cpp).
    void FillSheets(const CWaveHeadInfo& head);
    // The item's vertical scale as the header's channel record shows it.
    void ApplyHeaderScale(const CWaveHeadInfo& head, DisplayItem* it, bool pulse) const;
    // The item's sampling fields from the document reader's place of the channel.
    void SetSampleSpot(DisplayItem* it, const SampleSpot& s, bool logic) const;
    void BuildZoomLabels();

    // --- state -------------------------------------------------------------------------------
    std::int64_t m_count = 0;          // samples of the record
    int m_layoutCode = 0;              // sample layout 0..12
    bool m_familyB = false;
    bool m_envelope = false;
    int m_dataFormat = 0;
    int m_modelFamily = 0;
    int m_timebaseRatio = 1;
    std::int64_t m_rowStride[4] = {};  // bytes per row per block
    std::int64_t m_trigger = 0;        // the sample the time axis counts from

    int m_scaleMode = 0;
    std::unique_ptr<CScrollBar> m_timeBar;
    lm::wave::TimeScrollBarState m_timeBarState;
    lm::wave::TimeZoomTable m_zoom;
    int m_timeMag = 0;
    lm::wave::VoltDivTable m_voltDiv = lm::wave::MakeVoltDivTable();
    int m_voltMag = 6;
    int m_divisions = 10;              // vertical divisions of a graph
    double m_verticalScale[kMaxGraphs + 1] = {};
    int m_pxPerDiv = 20;
    int m_gaugeWidth = 0;
    bool m_timeLabels = true;
    int m_remarkLineHeight = 16;
    // Until the profile holds a remark width (or the user drags one), the box widens to its
    // labels; a stored width is the user's and is kept.
    bool m_fitRemarkWidth = false;

public:
    // The channel of each gauge column per graph of the current sheet: an analog item's
    // channel, a pulse item's channel + 0x20000, -1 for none.
    int m_gaugeKeys[kMaxGraphs][16];
    // The image's graphs were last composed without their traces (the frame was being moved
    // or sized): the end of that move or resize must compose them again.
    bool m_tracesLeftOut = false;
private:
    int MeasureRemarkLine();
    // The remark box's width: the profile's width, or more where a label needs it (the
    // swatch of one line height and 3 pixels each side included).
    int MeasureRemarkWidth();
    std::int64_t m_scroll = 0;
    lm::wave::LayoutResult m_layout;
    lm::wave::CWaveMarks m_marks;
    std::vector<int> m_drawOrder;      // analog item indexes of the current sheet, drawn in order
    bool m_pointsAxis = false;         // the header counts the time axis in points
    double m_sampleInterval = 0.0;     // seconds per sample (GetSampleInterval2)
    std::vector<CString> m_zoomLabels; // time per division of each zoom index

    bool m_imageValid = false;
    bool m_composing = false;
    bool m_settingsApplied = false;
    bool m_busy = false;
    int m_displayRangeBroadcasts = 0;  // tool-dialog broadcasts of a range change (tests)
    // The settings record's values into the view (ApplySettings steps 7, 8, 10 and 11).
    void ApplyRecord(const CWaveHeadInfo& head);
    // Every sheet's display items into the record's channel entries (with the analog and
    // pulse graphs in the header's channel records, where the file keeps them), and back.
    void StoreChannelEntries(CWaveHeadInfo& head, WaveViewSettings& r) const;
    void ApplyChannelEntries(const CWaveHeadInfo& head, const WaveViewSettings& r);
public:
    int DisplayRangeBroadcasts() const { return m_displayRangeBroadcasts; }
private:
    CRect m_rangeHit[2];
    CRect m_timeLabelHit;
    std::string m_timeAxisKey;  // what the image's time axis shows (empty: unknown)

    // --- rendering: gauge texts, remark labels, cursor hits, marker icons, capture
    // (WaveViewGauges.cpp, WaveViewParts.cpp, WaveViewMarkers.cpp) ------------------------
public:
    // The label of remark row `row` (analog, then pulse, then logic items of the sheet);
    // type -1 takes "RemarkType". Empty for a row off the sheet.
    CString FormatRemarkLabel(int row, int type) const;
    // The rubber-band line of a section drag: inverted, so a second call removes it.
    void DrawXorSampleLine(CDC* dc, std::int64_t sample, int graph);
    // The drawing helper's form (a frame and graph of the caller's own).
    void DrawXorSampleLine(CDC* dc, const lm::wave::TimeFrame& t, const lm::wave::CursorGraph& g, std::int64_t s,
                           CPen* pen) {
        lm::wave::DrawXorSampleLine(dc, t, g, s, pen);
    }
    // Renders the view into a metafile in colour mode 0..2; the screen stays in colour.
    bool CaptureAsMetafile(const CString& path, int colourMode) override;
    // Word `index` (0..15) of the probe's first logic item: its graph per graph count, or
    // the second per-count table of its header record; 0 when absent.
    int GetLogicValue(int unit, int probe, int index) const;
    int GetLogicValue2(int unit, int probe, int index) const;
    // What the last drawing recorded for the hit test: time and volt cursor lines per
    // graph, the keys of the remark rows (item | 0x10000 pulse | 0x20000 logic, -1 none).
    CRect m_timeCursorHit[2][kMaxGraphs];
    CRect m_voltCursorHit[2][kMaxGraphs];
    static constexpr int kRemarkKeySlots = 160 + 16 + 128;
    std::vector<int> m_remarkKeys = std::vector<int>(kRemarkKeySlots, -1);
    // Names as "M<unit>:CH<n>" instead of the header's names; gauge mode 2 shows only the
    // gauge of the channel being dragged (m_channelDrag).
    bool m_numberedNames = false;
    int m_gaugeMode = 0;
    // Marker icon and mouse-pointer resource ids of the view.
    static UINT UpperMarkerIconId(int kind, int index);
private:
    CString GaugeNumberText(int unit, int ch, bool pulse) const;
    double GaugeLineValue(const DisplayItem& it, bool pulse, double j) const;
    void DrawGaugeLabels2(CDC* dc, const lm::wave::GaugeColumnBox& box, const CRect& graph, int divisions,
                          int divisionHeight, int period, int offset, const std::function<CString(int)>& valueAt,
                          const CString& bracketUnit, const CString& comment, const CString& number,
                          const CString& perDiv);
    void DrawUpperMarker(CDC* dc, std::int64_t sample, int kind, int index);
    bool TraceYAtLastSample(int item, bool pulse, const BYTE* data, int* y) const;
    CPen m_referencePen;
};
