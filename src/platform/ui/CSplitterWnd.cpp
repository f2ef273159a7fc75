/*
 * Builds a splitter of at most two rows and two columns on Qt. An outer vertical QSplitter holds
 * two horizontal row splitters, the second hidden until it gets a pane, and SyncColumns copies
 * column sizes from one row to the other. A dynamic splitter (Create) starts with one view and
 * shows split boxes, where the tracking path is StartTracking, then TrackEvent through an
 * application-wide event filter on SplitterHost, then StopTracking. An accepted tracking creates
 * views of m_pDynamicViewClass, and a bar dragged so that a pane falls below its minimum deletes
 * that row or column. CreateStatic fixes the counts, and panes come from CreateView calls. m_panes
 * holds the pane pointers; the host's raw back-pointer is cleared by Forget.
 */
#include "platform/ui/CSplitterWnd.h"

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSplitter>
#include <QStyle>
#include <qdrawutil.h>

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

namespace {
QSplitter* RowSplitter(QSplitter* outer, int row) {
    // A null outer or a row past its count gives nullptr, and callers test for it.
    return outer && row < outer->count() ? qobject_cast<QSplitter*>(outer->widget(row)) : nullptr;
}

constexpr int kBoxThickness = 7; // the thin side of a split box
constexpr int kBarWidth = 5;     // the bars between the panes

int BoxLength() {
    // Split boxes are as long as a scroll bar is thick, so they sit where a scroll bar's end would
    // be.
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

// A split box: a small raised handle that starts tracking when pressed.
class SplitBox : public QWidget {
public:
    SplitBox(bool row, QWidget* parent) : QWidget(parent), m_row(row) {
        // A row box splits into rows, hence the vertical-split cursor; boxes stay hidden until
        // PlaceSplitBoxes shows them.
        setCursor(row ? Qt::SplitVCursor : Qt::SplitHCursor);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QBrush face = palette().brush(QPalette::Button);
        // Not sunken: a raised panel one pixel wide, filled with the button face.
        qDrawShadePanel(&p, rect(), palette(), false, 1, &face);
    }
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_row;
};

// The outline of a split bar being tracked: a halftone that shows on dark and light panes.
class TrackBar : public QWidget {
public:
    explicit TrackBar(QWidget* parent) : QWidget(parent) {
        // It never takes presses, so a click over the outline still reaches the tracking; TrackTo
        // shows it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // Black Dense4Pattern over white alternates pixels, a halftone that shows on any
        // background.
        p.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
    }
};
} // namespace

// The splitter's widget: the splitter of the rows fills it; the split boxes and the tracked
// outlines lie over the panes. While tracking it filters the application's events.
class SplitterHost : public QWidget {
public:
    SplitterHost(CSplitterWnd* owner, QWidget* parent) : QWidget(parent), m_owner(owner) {}
    void Forget() { m_owner = nullptr; }
    // Tracking begins: the modal window and the popup open now (usually none). One that opens
    // later (a message box, a menu) takes the input and ends the tracking.
    void TrackingStarted() {
        // Held as QPointer, so a window that closes meanwhile reads as null. Any difference from
        // these in eventFilter means a new modal or popup has appeared.
        m_modal = QApplication::activeModalWidget();
        m_popup = QApplication::activePopupWidget();
    }
    void BoxPressed(bool row, const QPoint& global) {
        if (m_owner)
            m_owner->StartTracking(
                row ? CSplitterWnd::Track::RowBox : CSplitterWnd::Track::ColumnBox, global);
    }

    QSplitter* outer = nullptr;
    SplitBox* rowBox = nullptr;
    SplitBox* columnBox = nullptr;
    TrackBar* rowTrack = nullptr;
    TrackBar* columnTrack = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override {
        // The row splitter fills the host, and the boxes and any outline follow the new size;
        // TrackTo re-clamps the outline inside it.
        if (outer)
            outer->setGeometry(rect());
        if (m_owner) {
            m_owner->PlaceSplitBoxes();
            if (m_owner->IsTracking())
                m_owner->TrackTo(m_owner->GetTrackPos());
        }
    }
    // The splitter's window goes (or hides) while an outline is tracked: the tracking ends
    // then, while the splitter object still lives; a window already destroyed leaves this
    // widget to its deletion, with nothing of the object to reach.
    void hideEvent(QHideEvent*) override {
        // Removed first, so no further events reach a tracking that is ending.
        qApp->removeEventFilter(this);
        if (m_owner && m_owner->IsTracking())
            m_owner->StopTracking(false);
        // A different widget on the owner means the object no longer stands behind this one, so it
        // is no longer called.
        if (m_owner && m_owner->GetWidget() != this)
            Forget();
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Outside tracking every event passes untouched.
        if (!m_owner || !m_owner->IsTracking())
            return false;
        if (QApplication::activeModalWidget() != m_modal || QApplication::activePopupWidget() != m_popup) {
            m_owner->StopTracking(false);
            // The event that revealed the change goes on to its receiver.
            return false;
        }
        // True from TrackEvent swallows the event.
        return m_owner->TrackEvent(watched, event);
    }

private:
    CSplitterWnd* m_owner;
    QPointer<QWidget> m_modal;
    QPointer<QWidget> m_popup;
};

namespace {
void SplitBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        if (auto* host = dynamic_cast<SplitterHost*>(parentWidget()))
            host->BoxPressed(m_row, event->globalPosition().toPoint());
}
} // namespace

CSplitterWnd::CSplitterWnd() = default;

CSplitterWnd::~CSplitterWnd() {
    // Stopping first restores the override cursor and removes the event filter while the host is
    // still reachable. Forget then keeps a host that lives on from calling into a deleted object.
    StopTracking(false);
    if (auto* host = dynamic_cast<SplitterHost*>(GetWidget()))
        host->Forget();
}

QWidget* CSplitterWnd::CreateWidget(QWidget* qtParent) {
    auto* host = new SplitterHost(this, qtParent);
    // A dragged bar shows where it would go and moves when released: a pane that ends up
    // below its minimum goes away then, not while the bar passes over the limit.
    auto* outer = new QSplitter(Qt::Vertical, host);
    // Not collapsible, so a drag cannot squeeze a pane to nothing; OnBarMoved deletes panes below
    // their minimum instead.
    outer->setChildrenCollapsible(false);
    outer->setOpaqueResize(false);
    outer->setHandleWidth(kBarWidth);
    // Both rows exist from the start, so a pane's row index is its index in the outer splitter;
    // PlacePane shows a row when it gets a pane.
    for (int r = 0; r < 2; ++r) {
        auto* row = new QSplitter(Qt::Horizontal, outer);
        row->setChildrenCollapsible(false);
        row->setOpaqueResize(false);
        row->setHandleWidth(kBarWidth);
        outer->addWidget(row);
        row->hide();
        // A moved column bar in one row is copied to the other row and may drop a column.
        QObject::connect(row, &QSplitter::splitterMoved, row, [this, row](int, int) {
            SyncColumns(row);
            OnBarMoved(false);
        });
    }
    QObject::connect(outer, &QSplitter::splitterMoved, outer,
                     [this](int, int) { OnBarMoved(true); });
    host->outer = outer;
    // Made after the rows' splitter, so they lie above it.
    host->rowBox = new SplitBox(true, host);
    host->columnBox = new SplitBox(false, host);
    host->rowTrack = new TrackBar(host);
    host->columnTrack = new TrackBar(host);
    return host;
}

QSplitter* CSplitterWnd::Outer() const {
    auto* host = dynamic_cast<SplitterHost*>(GetWidget());
    return host ? host->outer : nullptr;
}

int CSplitterWnd::BarWidth() const {
    QSplitter* outer = Outer();
    // Before the widget exists the default width is used.
    return outer ? outer->handleWidth() : kBarWidth;
}

BOOL CSplitterWnd::Create(CWnd* parent, int maxRows, int maxCols, SIZE minPane, CCreateContext* context,
                          DWORD style, UINT id) {
    // Counts of only 1 or 2 are accepted, and a view class is required because every split creates
    // views of it.
    if (!context || !context->m_pNewViewClass || maxRows < 1 || maxRows > 2 || maxCols < 1 || maxCols > 2)
        return FALSE;
    m_dynamic = true;
    m_maxRows = maxRows;
    m_maxCols = maxCols;
    // Both rows, and both columns, start with the same minimum; SetRowInfo and SetColumnInfo may
    // change one of them.
    m_minRow[0] = m_minRow[1] = minPane.cy;
    m_minCol[0] = m_minCol[1] = minPane.cx;
    m_pDynamicViewClass = context->m_pNewViewClass;
    if (!CWnd::Create(nullptr, nullptr, style | WS_CHILD, CRect(), parent, id))
        return FALSE;
    // Only the top-left pane exists whatever the maxima are; split boxes show for the directions
    // still splittable.
    m_rows = m_cols = 1;
    // The caller's context is passed on, so CreateView sends no WM_INITIALUPDATE here.
    const BOOL made = CreateView(0, 0, m_pDynamicViewClass, CSize(0, 0), context);
    PlaceSplitBoxes();
    return made;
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
    // Distinct per cell while col < 16. Example: row 1, col 1 gives 0xE900 + 16 + 1 = 0xE911.
    return 0xE900 + row * 16 + col;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const {
    // Slots beyond the current counts answer nullptr even when they hold a pointer.
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        return nullptr;
    return m_panes[row][col];
}

int CSplitterWnd::GetPaneCount() const {
    int count = 0;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_cols; ++c)
            count += m_panes[r][c] != nullptr;
    return count;
}

void CSplitterWnd::OnChildRemoved(CWnd* child) {
    // A pane that goes (its frame closing, say) leaves no pointer behind for a walk of the
    // panes meanwhile.
    for (auto& row : m_panes)
        for (CWnd*& pane : row)
            if (pane == child)
                pane = nullptr;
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
    // Only the parent frame's active view counts, and only when it is one of the panes.
    if (!view || !IsChildPane(view, row, col))
        return nullptr;
    return view;
}

void CSplitterWnd::SetActivePane(int row, int col, CWnd* wnd) {
    // An explicit window takes precedence over row and col.
    CWnd* pane = wnd ? wnd : GetPane(row, col);
    if (CFrameWnd* frame = GetParentFrame())
        if (auto* view = dynamic_cast<CView*>(pane))
            frame->SetActiveView(view);
    if (pane)
        pane->SetFocus();
}

void CSplitterWnd::PlacePane(CWnd* pane, int row, int col) {
    auto* outer = Outer();
    QSplitter* rs = RowSplitter(outer, row);
    // A pane without a widget, or a row without a splitter, is left unplaced.
    if (!rs || !pane->GetWidget())
        return;
    // QSplitter moves a widget that is already a child of a splitter to the new index. DeleteRow
    // relies on this to carry the lower panes into the top row's splitter.
    rs->insertWidget(col, pane->GetWidget());
    // Row splitters start hidden, so a row appears with its first pane.
    rs->show();
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* viewClass, SIZE initSize,
                              CCreateContext* context) {
    // An occupied slot is refused; row and col are checked against 2, not against the current
    // counts.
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
        // An object of the class that is not a window cannot be a pane and is deleted.
        delete obj;
        return FALSE;
    }
    auto* view = dynamic_cast<CView*>(wnd);
    if (view)
        view->AttachDocument(ctx->m_pCurrentDoc);
    // A size of 0 falls back to 100 by 100; the splitter gives the pane its real size afterwards.
    const CRect rect(0, 0, initSize.cx > 0 ? initSize.cx : 100, initSize.cy > 0 ? initSize.cy : 100);
    if (!wnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, this,
                     static_cast<UINT>(IdFromRowCol(row, col)))) {
        delete wnd;
        return FALSE;
    }
    if (view)
        view->m_bAutoDelete = true; // made here from its class: it goes with its window
    m_panes[row][col] = wnd;
    PlacePane(wnd, row, col);
    // Views made for a split get their initial update here; a caller that passes a context is left
    // to do its own.
    if (!context)
        wnd->SendMessage(WM_INITIALUPDATE);
    return TRUE;
}

void CSplitterWnd::DestroyPane(CWnd* pane) {
    auto* view = dynamic_cast<CView*>(pane);
    // Read before DestroyWindow, since an auto-deleting view is gone after it.
    const bool deletesItself = view && view->m_bAutoDelete;
    pane->DestroyWindow();
    if (!deletesItself)
        delete pane;
}

BOOL CSplitterWnd::SplitRow(int cyBefore) {
    // Static splitters, and ones already at their maximum rows, refuse.
    if (!m_dynamic || m_rows >= m_maxRows || !m_pDynamicViewClass)
        return FALSE;
    if (m_beforeSplit)
        m_beforeSplit();
    auto* outer = Outer();
    // Set before the views are made, so that DeleteRow(1), which needs two rows, can undo a
    // partial failure.
    m_rows = 2;
    for (int c = 0; c < m_cols; ++c)
        if (!CreateView(1, c, m_pDynamicViewClass, CSize(0, 0), nullptr)) {
            DeleteRow(1);
            return FALSE;
        }
    if (outer) {
        // The upper pane is cyBefore high; the bar and the lower pane take the rest.
        const int total = std::max(outer->height() - outer->handleWidth(), 2);
        const int top = cyBefore > 0 && cyBefore < total ? cyBefore : total / 2;
        outer->setSizes({top, total - top});
    }
    // The new row takes over the top row's column sizes.
    SyncColumns(RowSplitter(outer, 0));
    PlaceSplitBoxes();
    return TRUE;
}

BOOL CSplitterWnd::SplitColumn(int cxBefore) {
    if (!m_dynamic || m_cols >= m_maxCols || !m_pDynamicViewClass)
        return FALSE;
    if (m_beforeSplit)
        m_beforeSplit();
    // Set first so that DeleteColumn(1) can undo a partial failure.
    m_cols = 2;
    for (int r = 0; r < m_rows; ++r)
        if (!CreateView(r, 1, m_pDynamicViewClass, CSize(0, 0), nullptr)) {
            DeleteColumn(1);
            return FALSE;
        }
    auto* outer = Outer();
    if (QSplitter* rs = RowSplitter(outer, 0)) {
        const int total = std::max(rs->width() - rs->handleWidth(), 2);
        const int left = cxBefore > 0 && cxBefore < total ? cxBefore : total / 2;
        rs->setSizes({left, total - left});
        // Sizes are set on the top row and copied to the other.
        SyncColumns(rs);
    }
    PlaceSplitBoxes();
    return TRUE;
}

void CSplitterWnd::DeleteRow(int row) {
    if (row < 0 || row > 1 || m_rows < 2)
        return;
    CFrameWnd* frame = GetParentFrame();
    for (int c = 0; c < 2; ++c) {
        // The slot is cleared before destruction, so OnChildRemoved and any walk of the panes see
        // nothing there.
        if (CWnd* pane = m_panes[row][c]) {
            m_panes[row][c] = nullptr;
            DestroyPane(pane);
        }
    }
    // Deleting the top row moves the lower panes up, renumbers their IDs and moves their widgets
    // into the top row's splitter.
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
    if (auto* outer = Outer())
        if (QSplitter* rs = RowSplitter(outer, 1))
            rs->hide();
    // When the frame reports no active view after the destruction, the top-left view takes over.
    if (frame && !frame->GetActiveView())
        if (auto* v = dynamic_cast<CView*>(m_panes[0][0]))
            frame->SetActiveView(v);
    PlaceSplitBoxes();
}

void CSplitterWnd::DeleteColumn(int col) {
    if (col < 0 || col > 1 || m_cols < 2)
        return;
    CFrameWnd* frame = GetParentFrame();
    for (int r = 0; r < 2; ++r) {
        if (CWnd* pane = m_panes[r][col]) {
            m_panes[r][col] = nullptr;
            DestroyPane(pane);
        }
        if (col == 0) {
            m_panes[r][0] = m_panes[r][1];
            m_panes[r][1] = nullptr;
            // Panes that shift left keep their row and get the ID of column 0.
            if (m_panes[r][0])
                m_panes[r][0]->SetDlgCtrlID(IdFromRowCol(r, 0));
        }
    }
    m_cols = 1;
    if (frame && !frame->GetActiveView())
        if (auto* v = dynamic_cast<CView*>(m_panes[0][0]))
            frame->SetActiveView(v);
    PlaceSplitBoxes();
}

BOOL CSplitterWnd::DoKeyboardSplit() {
    // Nothing to split when both directions are at their maximum; the answer tells whether
    // tracking really started.
    if (!m_dynamic || IsTracking() || (m_rows >= m_maxRows && m_cols >= m_maxCols))
        return FALSE;
    StartTracking(Track::Keyboard, QPoint());
    return IsTracking();
}

// ---- split boxes and tracking ---------------------------------------------------------

CRect CSplitterWnd::GetSplitBoxRect(BOOL rowBox) const {
    auto* host = dynamic_cast<SplitterHost*>(GetWidget());
    // An empty rectangle means no box: no widget, a static splitter, or that direction at its
    // maximum. PlaceSplitBoxes hides empty boxes.
    if (!host || !m_dynamic || (rowBox ? m_rows >= m_maxRows : m_cols >= m_maxCols))
        return CRect();
    const int w = host->width(), h = host->height(), len = BoxLength();
    // Where a vertical scroll bar would begin and a horizontal one would end.
    return rowBox ? CRect(w - len, 0, w, kBoxThickness) : CRect(w - kBoxThickness, h - len, w, h);
}

void CSplitterWnd::PlaceSplitBoxes() {
    auto* host = dynamic_cast<SplitterHost*>(GetWidget());
    if (!host)
        return;
    for (const bool row : {true, false}) {
        SplitBox* box = row ? host->rowBox : host->columnBox;
        const CRect r = GetSplitBoxRect(row);
        box->setGeometry(r.left, r.top, r.Width(), r.Height());
        box->setVisible(!r.IsRectEmpty());
        // Raised each time, so boxes stay above panes that were added later.
        box->raise();
    }
}

void CSplitterWnd::StartTracking(Track mode, const QPoint& globalPos) {
    auto* host = dynamic_cast<SplitterHost*>(GetWidget());
    if (!host || IsTracking() || mode == Track::None)
        return;
    // The keyboard tracks every direction still splittable, and a box tracks only its own.
    m_trackRow = mode == Track::RowBox || (mode == Track::Keyboard && m_rows < m_maxRows);
    m_trackColumn = mode == Track::ColumnBox || (mode == Track::Keyboard && m_cols < m_maxCols);
    if (!m_trackRow && !m_trackColumn)
        return;
    m_track = mode;
    m_trackPressed = false;
    // Filtering the whole application lets the tracking take every mouse and key event until it
    // stops.
    qApp->installEventFilter(host);
    host->TrackingStarted();
    QApplication::setOverrideCursor(m_trackRow && m_trackColumn ? Qt::SizeAllCursor
                                    : m_trackRow                ? Qt::SplitVCursor
                                                                : Qt::SplitHCursor);
    const int bar = BarWidth();
    if (mode == Track::Keyboard) {
        // From the middle, with the pointer put there, so that a move of the mouse goes on
        // from where the keys left the outline.
        TrackTo(CPoint((host->width() - bar) / 2, (host->height() - bar) / 2));
        // The pointer goes to the crossing of the outlines; stored here, its own echoed move is
        // ignored in TrackEvent.
        m_lastGlobal = host->mapToGlobal(QPoint(m_trackPos.x + bar / 2, m_trackPos.y + bar / 2));
        if (host->isVisible()) {
            QCursor::setPos(m_lastGlobal);
            // Only a visible widget can grab the mouse.
            host->grabMouse();
        }
    } else {
        m_lastGlobal = globalPos;
        TrackToGlobal(globalPos);
    }
}

void CSplitterWnd::TrackToGlobal(const QPoint& globalPos) {
    auto* host = dynamic_cast<SplitterHost*>(GetWidget());
    if (!host)
        return;
    const QPoint at = host->mapFromGlobal(globalPos);
    const int bar = BarWidth();
    // The bar is centred on the pointer. Example: bar 5, pointer y 100 gives an outline top of 98.
    TrackTo(CPoint(at.x() - bar / 2, at.y() - bar / 2));
}

void CSplitterWnd::TrackTo(CPoint pos) {
    auto* host = dynamic_cast<SplitterHost*>(GetWidget());
    if (!host)
        return;
    const int bar = BarWidth(), w = host->width(), h = host->height();
    // The outline stays inside. Example: width 400, bar 5 gives x from 0 to 395.
    m_trackPos.x = std::clamp<LONG>(pos.x, 0, std::max(0, w - bar));
    m_trackPos.y = std::clamp<LONG>(pos.y, 0, std::max(0, h - bar));
    host->rowTrack->setGeometry(0, m_trackPos.y, w, bar);
    // Only the outlines of the tracked directions show.
    host->rowTrack->setVisible(m_trackRow);
    host->rowTrack->raise();
    host->columnTrack->setGeometry(m_trackPos.x, 0, bar, h);
    host->columnTrack->setVisible(m_trackColumn);
    host->columnTrack->raise();
}

void CSplitterWnd::StopTracking(bool accept) {
    if (!IsTracking())
        return;
    // Cleared first, so nested calls (hideEvent, the destructor) return at once.
    m_track = Track::None;
    // Done before the host test, so the cursor set by StartTracking is always restored.
    QApplication::restoreOverrideCursor();
    auto* host = dynamic_cast<SplitterHost*>(GetWidget());
    if (!host)
        return;
    qApp->removeEventFilter(host);
    if (QWidget::mouseGrabber() == host)
        host->releaseMouse();
    host->rowTrack->hide();
    host->columnTrack->hide();
    if (!accept)
        return;
    // Released within a minimum of either edge, that direction is not split.
    const int bar = BarWidth(), w = host->width(), h = host->height();
    const int y = m_trackPos.y, x = m_trackPos.x;
    // Example: height 300, bar 5, minima 50. At y 40 there is no row split; at y 200, 300 - 5 -
    // 200 = 95, so the row is split at 200.
    const bool row = m_trackRow && y >= m_minRow[0] && h - bar - y >= m_minRow[1];
    const bool column = m_trackColumn && x >= m_minCol[0] && w - bar - x >= m_minCol[1];
    // The row is split first so that SplitColumn, which makes a view for each row, fills all four
    // panes.
    if (row)
        SplitRow(y);
    if (column)
        SplitColumn(x);
}

bool CSplitterWnd::TrackEvent(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        // The pointer put where the keys moved the outline reports itself there again.
        if (at != m_lastGlobal) {
            m_lastGlobal = at;
            TrackToGlobal(at);
        }
        // Every move is swallowed, so the panes see none while the outline is tracked.
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // Records a press, which lets a keyboard tracking end on the following release.
            m_trackPressed = true;
            TrackToGlobal(mouse->globalPosition().toPoint());
        } else if (mouse->button() == Qt::RightButton) {
            // The right button cancels.
            StopTracking(false);
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // A box is placed where it is let go; the keyboard split by a click in it.
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A box tracking starts with the button down and ends on its release; a keyboard tracking
        // ignores releases until it has seen a press.
        if (mouse->button() == Qt::LeftButton && (m_track != Track::Keyboard || m_trackPressed)) {
            TrackToGlobal(mouse->globalPosition().toPoint());
            StopTracking(true);
        }
        return true;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl moves the outline by 1 pixel, otherwise by 16.
        const int step = (key->modifiers() & Qt::ControlModifier) ? 1 : 16;
        CPoint pos = m_trackPos;
        switch (key->key()) {
        case Qt::Key_Escape:
            StopTracking(false);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            StopTracking(true);
            return true;
        case Qt::Key_Left:
            // Arrow keys move only along the tracked directions.
            pos.x -= m_trackColumn ? step : 0;
            break;
        case Qt::Key_Right:
            pos.x += m_trackColumn ? step : 0;
            break;
        case Qt::Key_Up:
            pos.y -= m_trackRow ? step : 0;
            break;
        case Qt::Key_Down:
            pos.y += m_trackRow ? step : 0;
            break;
        default:
            // Other keys are swallowed, so they do nothing while tracking.
            return true;
        }
        TrackTo(pos);
        if (auto* host = dynamic_cast<SplitterHost*>(GetWidget()); host && host->isVisible()) {
            const int bar = BarWidth();
            m_lastGlobal =
                host->mapToGlobal(QPoint(m_trackPos.x + bar / 2, m_trackPos.y + bar / 2));
            // The pointer follows the keys, so a later mouse move goes on from there.
            QCursor::setPos(m_lastGlobal);
        }
        return true;
    }
    case QEvent::ShortcutOverride:
        // Keys go to the outline, not to the menus' shortcuts.
        event->accept();
        return true;
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        // Swallowed, so none of them reaches the panes or the menus during tracking.
        return true;
    case QEvent::ApplicationDeactivate:
        // Switching away from the application cancels, and the event still goes on.
        StopTracking(false);
        return false;
    default:
        return false;
    }
}

void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum) {
    if (row < 0 || row > 1)
        return;
    m_minRow[row] = minimum;
    auto* outer = Outer();
    // The ideal is applied only with two rows. Example: total 400 and row 1 ideal 150 give
    // 250/150; an ideal larger than the total leaves row 0 at 0.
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
    auto* outer = Outer();
    QSplitter* rs = RowSplitter(outer, 0);
    // As for rows; the new sizes are then copied to the other row.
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
    auto* outer = Outer();
    // A current size is reported only for existing rows; the minimum is reported for both slots.
    current = outer && row >= 0 && row < m_rows ? outer->sizes().value(row) : 0;
    minimum = row >= 0 && row < 2 ? m_minRow[row] : 0;
}

void CSplitterWnd::GetColumnInfo(int col, int& current, int& minimum) const {
    QSplitter* rs = RowSplitter(Outer(), 0);
    current = rs && col >= 0 && col < m_cols ? rs->sizes().value(col) : 0;
    minimum = col >= 0 && col < 2 ? m_minCol[col] : 0;
}

void CSplitterWnd::RecalcLayout() {
    // Only asks Qt to redo the widget's geometry.
    if (GetWidget())
        GetWidget()->updateGeometry();
}

void CSplitterWnd::SyncColumns(QSplitter* from) {
    // The rows share their column bars.
    auto* outer = Outer();
    if (!from || !outer || m_syncing)
        return;
    // The flag keeps OnBarMoved and nested syncs idle while the sizes are copied.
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
    auto* outer = Outer();
    if (!outer)
        return;
    if (rowBar && m_rows == 2) {
        // Example: minima 50/50 and sizes 30/370 delete row 0, and the lower panes move up.
        const QList<int> sizes = outer->sizes();
        for (int r = 0; r < 2; ++r)
            if (sizes.value(r) < m_minRow[r]) {
                DeleteRow(r);
                // One row at most goes per move, because DeleteRow leaves a single row.
                break;
            }
    }
    if (!rowBar && m_cols == 2)
        if (QSplitter* rs = RowSplitter(outer, 0)) {
            const QList<int> sizes = rs->sizes();
            for (int c = 0; c < 2; ++c)
                if (sizes.value(c) < m_minCol[c]) {
                    DeleteColumn(c);
                    // One column at most goes per move, for the same reason.
                    break;
                }
        }
}
