#include "platform/ui/CSplitterWnd.h"

#include <QSplitter>

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

namespace {
QSplitter* RowSplitter(QSplitter* outer, int row) {
    return outer && row < outer->count() ? qobject_cast<QSplitter*>(outer->widget(row)) : nullptr;
}
} // namespace

CSplitterWnd::CSplitterWnd() = default;
CSplitterWnd::~CSplitterWnd() = default;

QWidget* CSplitterWnd::CreateWidget(QWidget* qtParent) {
    // A dragged bar shows where it would go and moves when released: a pane that ends up
    // below its minimum goes away then, not while the bar passes over the limit.
    auto* outer = new QSplitter(Qt::Vertical, qtParent);
    outer->setChildrenCollapsible(false);
    outer->setOpaqueResize(false);
    outer->setHandleWidth(5);
    for (int r = 0; r < 2; ++r) {
        auto* row = new QSplitter(Qt::Horizontal, outer);
        row->setChildrenCollapsible(false);
        row->setOpaqueResize(false);
        row->setHandleWidth(5);
        outer->addWidget(row);
        row->hide();
        QObject::connect(row, &QSplitter::splitterMoved, row, [this, row](int, int) {
            SyncColumns(row);
            OnBarMoved(false);
        });
    }
    QObject::connect(outer, &QSplitter::splitterMoved, outer, [this](int, int) { OnBarMoved(true); });
    return outer;
}

BOOL CSplitterWnd::Create(CWnd* parent, int maxRows, int maxCols, SIZE minPane, CCreateContext* context,
                          DWORD style, UINT id) {
    if (!context || !context->m_pNewViewClass || maxRows < 1 || maxRows > 2 || maxCols < 1 || maxCols > 2)
        return FALSE;
    m_dynamic = true;
    m_maxRows = maxRows;
    m_maxCols = maxCols;
    m_minRow[0] = m_minRow[1] = minPane.cy;
    m_minCol[0] = m_minCol[1] = minPane.cx;
    m_pDynamicViewClass = context->m_pNewViewClass;
    if (!CWnd::Create(nullptr, nullptr, style | WS_CHILD, CRect(), parent, id))
        return FALSE;
    m_rows = m_cols = 1;
    return CreateView(0, 0, m_pDynamicViewClass, CSize(0, 0), context);
}

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int cols, DWORD style, UINT id) {
    if (rows < 1 || rows > 2 || cols < 1 || cols > 2)
        return FALSE;
    m_dynamic = false;
    m_maxRows = m_rows = rows;
    m_maxCols = m_cols = cols;
    return CWnd::Create(nullptr, nullptr, style | WS_CHILD, CRect(), parent, id);
}

int CSplitterWnd::IdFromRowCol(int row, int col) const {
    return 0xE900 + row * 16 + col;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const {
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        return nullptr;
    return m_panes[row][col];
}

BOOL CSplitterWnd::IsChildPane(const CWnd* wnd, int* row, int* col) const {
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_cols; ++c)
            if (wnd && m_panes[r][c] == wnd) {
                if (row)
                    *row = r;
                if (col)
                    *col = c;
                return TRUE;
            }
    return FALSE;
}

CFrameWnd* CSplitterWnd::GetParentFrame() const { return GetParentFrameOf(this); }

CWnd* CSplitterWnd::GetActivePane(int* row, int* col) const {
    CFrameWnd* frame = GetParentFrame();
    CWnd* view = frame ? frame->GetActiveView() : nullptr;
    if (!view || !IsChildPane(view, row, col))
        return nullptr;
    return view;
}

void CSplitterWnd::SetActivePane(int row, int col, CWnd* wnd) {
    CWnd* pane = wnd ? wnd : GetPane(row, col);
    if (CFrameWnd* frame = GetParentFrame())
        if (auto* view = dynamic_cast<CView*>(pane))
            frame->SetActiveView(view);
    if (pane)
        pane->SetFocus();
}

void CSplitterWnd::PlacePane(CWnd* pane, int row, int col) {
    auto* outer = qobject_cast<QSplitter*>(GetWidget());
    QSplitter* rs = RowSplitter(outer, row);
    if (!rs || !pane->GetWidget())
        return;
    rs->insertWidget(col, pane->GetWidget());
    rs->show();
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* viewClass, SIZE initSize,
                              CCreateContext* context) {
    if (row < 0 || col < 0 || row > 1 || col > 1 || !viewClass || m_panes[row][col])
        return FALSE;
    CCreateContext local;
    if (!context) {
        // A pane made by a split shows the document of the active pane.
        CWnd* active = GetActivePane();
        if (!active)
            active = m_panes[0][0];
        auto* last = dynamic_cast<CView*>(active);
        local.m_pLastView = last;
        local.m_pCurrentDoc = last ? last->GetDocument() : nullptr;
        local.m_pCurrentFrame = GetParentFrame();
    }
    CCreateContext* ctx = context ? context : &local;
    CObject* obj = viewClass->CreateObject();
    auto* wnd = dynamic_cast<CWnd*>(obj);
    if (!wnd) {
        delete obj;
        return FALSE;
    }
    if (auto* view = dynamic_cast<CView*>(wnd))
        view->AttachDocument(ctx->m_pCurrentDoc);
    const CRect rect(0, 0, initSize.cx > 0 ? initSize.cx : 100, initSize.cy > 0 ? initSize.cy : 100);
    if (!wnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, this,
                     static_cast<UINT>(IdFromRowCol(row, col)))) {
        delete wnd;
        return FALSE;
    }
    m_panes[row][col] = wnd;
    PlacePane(wnd, row, col);
    if (!context)
        wnd->SendMessage(WM_INITIALUPDATE);
    return TRUE;
}

BOOL CSplitterWnd::SplitRow(int cyBefore) {
    if (!m_dynamic || m_rows >= m_maxRows || !m_pDynamicViewClass)
        return FALSE;
    auto* outer = qobject_cast<QSplitter*>(GetWidget());
    m_rows = 2;
    for (int c = 0; c < m_cols; ++c)
        if (!CreateView(1, c, m_pDynamicViewClass, CSize(0, 0), nullptr)) {
            DeleteRow(1);
            return FALSE;
        }
    if (outer) {
        const int total = std::max(outer->height(), 2);
        const int top = cyBefore > 0 && cyBefore < total ? cyBefore : total / 2;
        outer->setSizes({top, total - top});
    }
    SyncColumns(RowSplitter(outer, 0));
    return TRUE;
}

BOOL CSplitterWnd::SplitColumn(int cxBefore) {
    if (!m_dynamic || m_cols >= m_maxCols || !m_pDynamicViewClass)
        return FALSE;
    m_cols = 2;
    for (int r = 0; r < m_rows; ++r)
        if (!CreateView(r, 1, m_pDynamicViewClass, CSize(0, 0), nullptr)) {
            DeleteColumn(1);
            return FALSE;
        }
    auto* outer = qobject_cast<QSplitter*>(GetWidget());
    if (QSplitter* rs = RowSplitter(outer, 0)) {
        const int total = std::max(rs->width(), 2);
        const int left = cxBefore > 0 && cxBefore < total ? cxBefore : total / 2;
        rs->setSizes({left, total - left});
        SyncColumns(rs);
    }
    return TRUE;
}

void CSplitterWnd::DeleteRow(int row) {
    if (row < 0 || row > 1 || m_rows < 2)
        return;
    CFrameWnd* frame = GetParentFrame();
    for (int c = 0; c < 2; ++c) {
        if (CWnd* pane = m_panes[row][c]) {
            m_panes[row][c] = nullptr;
            pane->DestroyWindow();
            delete pane;
        }
    }
    if (row == 0)
        for (int c = 0; c < 2; ++c) {
            m_panes[0][c] = m_panes[1][c];
            m_panes[1][c] = nullptr;
            if (m_panes[0][c]) {
                m_panes[0][c]->SetDlgCtrlID(IdFromRowCol(0, c));
                PlacePane(m_panes[0][c], 0, c);
            }
        }
    m_rows = 1;
    if (auto* outer = qobject_cast<QSplitter*>(GetWidget()))
        if (QSplitter* rs = RowSplitter(outer, 1))
            rs->hide();
    if (frame && !frame->GetActiveView())
        if (auto* v = dynamic_cast<CView*>(m_panes[0][0]))
            frame->SetActiveView(v);
}

void CSplitterWnd::DeleteColumn(int col) {
    if (col < 0 || col > 1 || m_cols < 2)
        return;
    CFrameWnd* frame = GetParentFrame();
    for (int r = 0; r < 2; ++r) {
        if (CWnd* pane = m_panes[r][col]) {
            m_panes[r][col] = nullptr;
            pane->DestroyWindow();
            delete pane;
        }
        if (col == 0) {
            m_panes[r][0] = m_panes[r][1];
            m_panes[r][1] = nullptr;
            if (m_panes[r][0])
                m_panes[r][0]->SetDlgCtrlID(IdFromRowCol(r, 0));
        }
    }
    m_cols = 1;
    if (frame && !frame->GetActiveView())
        if (auto* v = dynamic_cast<CView*>(m_panes[0][0]))
            frame->SetActiveView(v);
}

BOOL CSplitterWnd::DoKeyboardSplit() {
    BOOL any = FALSE;
    if (m_rows < m_maxRows)
        any = SplitRow(0) || any;
    if (m_cols < m_maxCols)
        any = SplitColumn(0) || any;
    return any;
}

void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum) {
    if (row < 0 || row > 1)
        return;
    m_minRow[row] = minimum;
    auto* outer = qobject_cast<QSplitter*>(GetWidget());
    if (outer && ideal > 0 && m_rows == 2) {
        QList<int> sizes = outer->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        sizes[0] = row == 0 ? ideal : std::max(total - ideal, 0);
        sizes[1] = total - sizes[0];
        outer->setSizes(sizes);
    }
}

void CSplitterWnd::SetColumnInfo(int col, int ideal, int minimum) {
    if (col < 0 || col > 1)
        return;
    m_minCol[col] = minimum;
    auto* outer = qobject_cast<QSplitter*>(GetWidget());
    QSplitter* rs = RowSplitter(outer, 0);
    if (rs && ideal > 0 && m_cols == 2) {
        QList<int> sizes = rs->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        sizes[0] = col == 0 ? ideal : std::max(total - ideal, 0);
        sizes[1] = total - sizes[0];
        rs->setSizes(sizes);
        SyncColumns(rs);
    }
}

void CSplitterWnd::GetRowInfo(int row, int& current, int& minimum) const {
    auto* outer = qobject_cast<QSplitter*>(GetWidget());
    current = outer && row >= 0 && row < m_rows ? outer->sizes().value(row) : 0;
    minimum = row >= 0 && row < 2 ? m_minRow[row] : 0;
}

void CSplitterWnd::GetColumnInfo(int col, int& current, int& minimum) const {
    QSplitter* rs = RowSplitter(qobject_cast<QSplitter*>(GetWidget()), 0);
    current = rs && col >= 0 && col < m_cols ? rs->sizes().value(col) : 0;
    minimum = col >= 0 && col < 2 ? m_minCol[col] : 0;
}

void CSplitterWnd::RecalcLayout() {
    if (GetWidget())
        GetWidget()->updateGeometry();
}

void CSplitterWnd::SyncColumns(QSplitter* from) {
    // The rows share their column bars.
    auto* outer = qobject_cast<QSplitter*>(GetWidget());
    if (!from || !outer || m_syncing)
        return;
    m_syncing = true;
    for (int r = 0; r < m_rows; ++r)
        if (QSplitter* rs = RowSplitter(outer, r); rs && rs != from)
            rs->setSizes(from->sizes());
    m_syncing = false;
}

void CSplitterWnd::OnBarMoved(bool rowBar) {
    if (!m_dynamic || m_syncing)
        return;
    // A pane dragged below its minimum goes away with its row or column; only the bar that
    // moved counts (a narrow frame's columns stay while its row bar moves).
    auto* outer = qobject_cast<QSplitter*>(GetWidget());
    if (!outer)
        return;
    if (rowBar && m_rows == 2) {
        const QList<int> sizes = outer->sizes();
        for (int r = 0; r < 2; ++r)
            if (sizes.value(r) < m_minRow[r]) {
                DeleteRow(r);
                break;
            }
    }
    if (!rowBar && m_cols == 2)
        if (QSplitter* rs = RowSplitter(outer, 0)) {
            const QList<int> sizes = rs->sizes();
            for (int c = 0; c < 2; ++c)
                if (sizes.value(c) < m_minCol[c]) {
                    DeleteColumn(c);
                    break;
                }
        }
}
