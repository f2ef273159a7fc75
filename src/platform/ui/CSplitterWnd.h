#pragma once
// CSplitterWnd: up to 2 x 2 panes of one frame, each pane a window (a view of the frame's
// document) with the id IdFromRowCol(row, col). A static splitter gets its panes from
// CreateView; a dynamic one (Create) makes its first pane from the creation context's
// view class and further panes from the same class when it splits, each showing the
// document of the active pane. The user moves the bars; a pane dragged below its minimum
// size in a dynamic splitter goes away with its row or column. The active pane is
// the frame's active view.
//
// A dynamic splitter that can still split shows split boxes: a small handle at its top right
// for a second row and one at its bottom right for a second column. Dragging a box out, or
// the keyboard split, tracks a split-bar outline over the panes; the split happens where it
// is released, when both panes keep their minimum size. Tracking is a state of the splitter
// driven by the events that arrive (an application event filter while it lasts), never a
// loop of its own.
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/CWnd.h"

class CFrameWnd;
class QEvent;
class QObject;
class QSplitter;
class SplitterHost;
struct CCreateContext;

inline constexpr DWORD SPLS_DYNAMIC_SPLIT = 0x0001;

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    CSplitterWnd();
    ~CSplitterWnd() override;

    // A dynamic splitter of at most maxRows x maxCols (each 1 or 2) panes, starting with one
    // pane of the context's view class.
    BOOL Create(CWnd* parent, int maxRows, int maxCols, SIZE minPane, CCreateContext* context,
                DWORD style = WS_CHILD | WS_VISIBLE | SPLS_DYNAMIC_SPLIT, UINT id = 0xE900);
    // A static splitter of rows x cols panes, filled by CreateView.
    BOOL CreateStatic(CWnd* parent, int rows, int cols, DWORD style = WS_CHILD | WS_VISIBLE,
                      UINT id = 0xE900);
    // A pane of viewClass at (row, col); context null: the document of the active pane.
    virtual BOOL CreateView(int row, int col, const CRuntimeClass* viewClass, SIZE initSize,
                            CCreateContext* context);

    int GetRowCount() const { return m_rows; }
    int GetColumnCount() const { return m_cols; }
    int GetMaxRowCount() const { return m_maxRows; }
    int GetMaxColumnCount() const { return m_maxCols; }
    CWnd* GetPane(int row, int col) const;
    // The panes that are there: rows x columns, fewer while the splitter is destroyed (each
    // pane's slot is cleared as it goes).
    int GetPaneCount() const;
    int IdFromRowCol(int row, int col) const;
    BOOL IsChildPane(const CWnd* wnd, int* row, int* col) const;
    // The active pane (the frame's active view when it is a pane of this splitter).
    CWnd* GetActivePane(int* row = nullptr, int* col = nullptr) const;
    void SetActivePane(int row, int col, CWnd* wnd = nullptr);

    // Dynamic splitting: a second row or column (its panes copy the active pane's view
    // class and document); removing one. FALSE when it cannot.
    BOOL SplitRow(int cyBefore);
    BOOL SplitColumn(int cxBefore);
    void DeleteRow(int row);
    void DeleteColumn(int col);
    // The keyboard split: an outline of the bar of every row and column that can still be
    // split starts at the middle and follows the mouse and the arrow keys (16 pixels a
    // step, 1 with Ctrl); Enter or a click splits there, Esc or the right button cancels.
    // FALSE when nothing can be split.
    BOOL DoKeyboardSplit();
    // Whether a split-bar outline is being tracked (keyboard split or a dragged split box).
    BOOL IsTracking() const { return m_track != Track::None; }
    // Where a tracked outline stands: x of the column bar's left edge, y of the row bar's
    // top edge, in the splitter's coordinates.
    CPoint GetTrackPos() const { return m_trackPos; }
    // The split box for a second row (rowBox) or column, in the splitter's coordinates;
    // empty while that direction cannot be split.
    CRect GetSplitBoxRect(BOOL rowBox) const;
    // Called before a split makes new panes (the new panes copy the first one).
    void SetBeforeSplit(std::function<void()> fn) { m_beforeSplit = std::move(fn); }
    // Sizes of rows and columns (ideal and minimum).
    void SetRowInfo(int row, int ideal, int minimum);
    void SetColumnInfo(int col, int ideal, int minimum);
    void GetRowInfo(int row, int& current, int& minimum) const;
    void GetColumnInfo(int col, int& current, int& minimum) const;
    void RecalcLayout();

    // The frame the splitter sits in.
    CFrameWnd* GetParentFrame() const;

protected:
    friend class SplitterHost;
    enum class Track { None, RowBox, ColumnBox, Keyboard };

    QWidget* CreateWidget(QWidget* qtParent) override;
    QSplitter* Outer() const;
    int BarWidth() const;
    // The boxes shown or hidden and placed for the current rows, columns and size.
    void PlaceSplitBoxes();
    void StartTracking(Track mode, const QPoint& globalPos);
    // The outline's centre to a point of the screen, kept inside the splitter.
    void TrackToGlobal(const QPoint& globalPos);
    void TrackTo(CPoint pos);
    // accept: split where the outline stands, in each direction where both panes keep their
    // minimum size.
    void StopTracking(bool accept);
    // An event of the application while tracking; true swallows it.
    bool TrackEvent(QObject* watched, QEvent* event);
    void PlacePane(CWnd* pane, int row, int col);
    void OnChildRemoved(CWnd* child) override;
    // Destroys a pane's window; a view made here goes with it, anything else is deleted here.
    void DestroyPane(CWnd* pane);
    void SyncColumns(QSplitter* from);
    // After a bar was released: rowBar, the bar between the rows, else a column bar.
    void OnBarMoved(bool rowBar);
    CWnd* PaneAt(int row, int col) const { return m_panes[row][col]; }

    int m_rows = 0;
    int m_cols = 0;
    int m_maxRows = 1;
    int m_maxCols = 1;
    CWnd* m_panes[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};
    int m_minRow[2] = {0, 0};
    int m_minCol[2] = {0, 0};
    const CRuntimeClass* m_pDynamicViewClass = nullptr;
    bool m_dynamic = false;
    bool m_syncing = false;
    Track m_track = Track::None;
    bool m_trackRow = false;     // the outline has a row bar
    bool m_trackColumn = false;  // and a column bar
    bool m_trackPressed = false; // the left button went down while tracking
    CPoint m_trackPos;
    QPoint m_lastGlobal; // where the pointer was last seen or put
    std::function<void()> m_beforeSplit;
};
