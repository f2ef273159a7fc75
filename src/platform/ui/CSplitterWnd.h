#pragma once
// CSplitterWnd: up to 2 x 2 panes of one frame, each pane a window (a view of the frame's
// document) with the id IdFromRowCol(row, col). A static splitter gets its panes from
// CreateView; a dynamic one (Create) makes its first pane from the creation context's
// view class and further panes from the same class when it splits, each showing the
// document of the active pane. The user moves the bars; a pane dragged below its minimum
// size in a dynamic splitter goes away with its row or column. The active pane is
// the frame's active view.
#include <vector>

#include "platform/ui/CWnd.h"

class CFrameWnd;
class QSplitter;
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
    // The keyboard split: every row and column that can be split is, at the middle.
    BOOL DoKeyboardSplit();
    // Sizes of rows and columns (ideal and minimum).
    void SetRowInfo(int row, int ideal, int minimum);
    void SetColumnInfo(int col, int ideal, int minimum);
    void GetRowInfo(int row, int& current, int& minimum) const;
    void GetColumnInfo(int col, int& current, int& minimum) const;
    void RecalcLayout();

    // The frame the splitter sits in.
    CFrameWnd* GetParentFrame() const;

protected:
    QWidget* CreateWidget(QWidget* qtParent) override;
    void PlacePane(CWnd* pane, int row, int col);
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
};
