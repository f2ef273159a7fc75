/*
 * Shows a list control as a QTreeView over ListCtrlModel. The model holds either real rows (texts,
 * images, state, param) or, for owner-data lists, a count, sparse states and a window of model
 * rows whose texts are asked of the parent through LVN_GETDISPINFO. The item states are the source
 * of truth: ChangeState asks the parent with LVN_ITEMCHANGING, stores the state and lets
 * SyncViewFromStates copy selection and focus into Qt's selection model, while OnSelectionChanged
 * and OnCurrentChanged carry user changes back through ChangeState. The m_syncing flag keeps these
 * two directions from feeding each other. Owner-data lists scroll their window with their own
 * scroll bar through SetTopRow and UpdateWindow, and handle clicks and keys themselves.
 * Owner-drawn rows are painted by the window's DrawItem into an image.
 */
#include "platform/ui/ListCtrlWidget.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

#include "platform/gdi/CImageList.h"
#include "platform/gdi/SysColor.h"
#include "platform/ui/CImageDC.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/OwnerDraw.h"
#include "platform/ui/Styles.h"
#include "platform/ui/UiText.h"
#include "platform/ui/WndEventFilter.h"

namespace {
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
// Marks a colour that was never set: data() then returns no value for that role and Qt's palette
// shows.
constexpr COLORREF kNone = 0xFFFFFFFF;

// The in-place label editor: Enter commits, Esc cancels, losing the focus commits.
class LabelEdit : public QLineEdit {
public:
    LabelEdit(ListCtrlWidget* list, QWidget* parent) : QLineEdit(parent), m_list(list) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // The key is consumed here and never reaches QLineEdit; EndLabelEdit hides the editor and
        // schedules its deletion.
        if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            m_list->EndLabelEdit(event->key() != Qt::Key_Escape);
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        // EndLabelEdit clears m_labelEdit before it hides the editor, so the focus-out that the
        // hide causes finds no edit and returns.
        QLineEdit::focusOutEvent(event);
        // A popup (the editor's own menu) takes the focus only for a while.
        if (event->reason() != Qt::PopupFocusReason)
            m_list->EndLabelEdit(true);
    }

private:
    ListCtrlWidget* m_list;
};
} // namespace

// ---- model ----------------------------------------------------------------------------------

int ListCtrlModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the root has rows. An owner-data model reports its shown window, not
    // virtualCount, so Qt never makes indexes for rows outside the window.
    if (parent.isValid())
        return 0;
    return ownerData ? windowRows : static_cast<int>(rows.size());
}

int ListCtrlModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max<int>(1, static_cast<int>(columns.size()));
}

UINT ListCtrlModel::State(int row) const {
    // Rows out of range read as state 0 instead of failing.
    if (ownerData)
        return row >= 0 && row < virtualCount ? virtualStates.Get(row) : 0;
    return row >= 0 && row < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row)].state : 0;
}

// Rows out of range are ignored without a sign.
void ListCtrlModel::SetState(int row, UINT state) {
    if (ownerData) {
        if (row >= 0 && row < virtualCount)
            virtualStates.Set(row, state);
    } else if (row >= 0 && row < static_cast<int>(rows.size())) {
        rows[static_cast<size_t>(row)].state = state;
    }
}

QString ListCtrlModel::Text(int row, int column) const {
    // row is the list's own row number, not a model row.
    if (row < 0 || row >= Count() || column < 0)
        return QString();
    if (!ownerData) {
        const Row& r = rows[static_cast<size_t>(row)];
        // A row with fewer texts than columns reads empty for the rest, so not every column needs
        // a text.
        return column < static_cast<int>(r.texts.size()) ? r.texts[static_cast<size_t>(column)] : QString();
    }
    // Owner-data text is asked for on each call: the parent gets a 260-byte buffer through
    // LVN_GETDISPINFO and fills it or repoints pszText.
    CWnd* wnd = m_owner->Wnd();
    if (!wnd)
        return QString();
    char buffer[260] = {};
    NMLVDISPINFO info;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = row;
    info.item.iSubItem = column;
    info.item.pszText = buffer;
    info.item.cchTextMax = static_cast<int>(sizeof buffer);
    wnd->NotifyParent(&info.hdr, LVN_GETDISPINFO);
    // The parent may point pszText at its own text instead of filling the buffer.
    if (!info.item.pszText)
        return QString();
    // Only this buffer is forced to end in a terminator, in case the parent filled all 260 bytes;
    // a string of the parent's own is read as it stands.
    if (info.item.pszText == buffer)
        buffer[sizeof buffer - 1] = '\0';
    return ToQString(info.item.pszText);
}

int ListCtrlModel::Image(int row, int column) const {
    if (row < 0 || row >= Count())
        return -1;
    if (!ownerData) {
        const Row& r = rows[static_cast<size_t>(row)];
        return column < static_cast<int>(r.images.size()) ? r.images[static_cast<size_t>(column)] : -1;
    }
    CWnd* wnd = m_owner->Wnd();
    // Owner-data lists have images only in column 0; -1 means no image and stays so when the
    // parent sets none.
    if (!wnd || column != 0)
        return -1;
    NMLVDISPINFO info;
    info.item.mask = LVIF_IMAGE;
    info.item.iItem = row;
    info.item.iImage = -1;
    wnd->NotifyParent(&info.hdr, LVN_GETDISPINFO);
    return info.item.iImage;
}

QVariant ListCtrlModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // ToLogical turns the model row into the list's row; the two differ inside an owner-data
    // window.
    const int row = ToLogical(index.row());
    const int col = index.column();
    // Owner-drawn lists give Qt no text, image or check box; drawRow has DrawItem draw their rows
    // whole.
    const bool ownerDraw = m_owner->Style() & LVS_OWNERDRAWFIXED;
    switch (role) {
    case Qt::DisplayRole:
        return ownerDraw ? QVariant() : QVariant(Text(row, col));
    case Qt::DecorationRole: {
        if (ownerDraw || !m_owner->smallImages)
            return {};
        if (col != 0 && !(m_owner->ExStyle() & LVS_EX_SUBITEMIMAGES))
            return {};
        const QImage* img = m_owner->smallImages->GetImage(Image(row, col));
        return img ? QVariant(*img) : QVariant();
    }
    case Qt::CheckStateRole:
        if (col != 0 || ownerDraw || !(m_owner->ExStyle() & LVS_EX_CHECKBOXES))
            return {};
        // State image 2 shows as checked, any other (1, or none) as unchecked; SetExStyle gives
        // rows image 1 when check boxes are turned on.
        return STATEIMAGEMASKTOINDEX(State(row)) == 2 ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
        const int fmt = col < static_cast<int>(columns.size()) ? columns[static_cast<size_t>(col)].fmt : 0;
        const Qt::Alignment h = (fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT    ? Qt::AlignRight
                                : (fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER ? Qt::AlignHCenter
                                                                              : Qt::AlignLeft;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    case Qt::ForegroundRole:
        // Both colours fall back to Qt's palette until the program sets them.
        return m_owner->textColour == kNone ? QVariant() : QVariant(ToQColor(m_owner->textColour));
    case Qt::BackgroundRole:
        return m_owner->textBkColour == kNone ? QVariant() : QVariant(ToQColor(m_owner->textBkColour));
    default:
        return {};
    }
}

bool ListCtrlModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0)
        return false;
    // A check box click goes through ChangeState, so the parent can refuse it with
    // LVN_ITEMCHANGING; data() reads the state, so a refused click shows no change.
    const bool checked = value.toInt() == Qt::Checked;
    return m_owner->ChangeState(ToLogical(index.row()), INDEXTOSTATEIMAGEMASK(checked ? 2 : 1), LVIS_STATEIMAGEMASK);
}

QVariant ListCtrlModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns.size()))
        return {};
    const Column& c = columns[static_cast<size_t>(section)];
    switch (role) {
    case Qt::DisplayRole: return c.title;
    case Qt::TextAlignmentRole: {
        const int j = c.fmt & LVCFMT_JUSTIFYMASK;
        return QVariant::fromValue((j == LVCFMT_RIGHT ? Qt::AlignRight : j == LVCFMT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
    }
    case Qt::DecorationRole: {
        if (c.image < 0 || !m_owner->smallImages)
            return {};
        const QImage* img = m_owner->smallImages->GetImage(c.image);
        return img ? QVariant(*img) : QVariant();
    }
    default: return {};
    }
}

Qt::ItemFlags ListCtrlModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // ItemIsEditable is never set: label editing runs only through BeginLabelEdit's own editor.
    if (index.column() == 0 && (m_owner->ExStyle() & LVS_EX_CHECKBOXES) && !(m_owner->Style() & LVS_OWNERDRAWFIXED))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

void ListCtrlModel::RowChanged(int row) {
    // A row that has no model row (negative ToModel, outside the window) raises no signal.
    const int r = row >= 0 && row < Count() ? ToModel(row) : -1;
    if (r >= 0)
        Q_EMIT dataChanged(index(r, 0), index(r, columnCount() - 1));
}

// Rows are inserted or removed only at the window's end, which keeps Qt's row count right. After
// that every shown row is marked changed, because after a scroll each model row stands for another
// list row. Example: windowRows 20 to 25 inserts model rows 20..24. windowTop is set inside each
// begin/end pair, so views that ask during the end call see the new top.
void ListCtrlModel::MoveWindow(int top, int rowsShown) {
    if (rowsShown > windowRows) {
        beginInsertRows(QModelIndex(), windowRows, rowsShown - 1);
        windowTop = top;
        windowRows = rowsShown;
        endInsertRows();
    } else if (rowsShown < windowRows) {
        beginRemoveRows(QModelIndex(), rowsShown, windowRows - 1);
        windowTop = top;
        windowRows = rowsShown;
        endRemoveRows();
    }
    windowTop = top;
    if (windowRows > 0)
        Q_EMIT dataChanged(index(0, 0), index(windowRows - 1, columnCount() - 1));
}

void ListCtrlModel::Reset(const std::function<void()>& change) {
    // The ProgramWidths guard is held across the reset, the same guard SetSectionWidth holds while
    // the program sets widths.
    const ListCtrlWidget::ProgramWidths program(m_owner);
    beginResetModel();
    change();
    endResetModel();
}

void ListCtrlModel::InsertRow(int row, Row r) {
    // row must lie in 0..rows.size(); it is not checked here.
    beginInsertRows(QModelIndex(), row, row);
    rows.insert(rows.begin() + row, std::move(r));
    endInsertRows();
}

void ListCtrlModel::RemoveRow(int row) {
    // Owner-data rows have no model row of their own: the count and the sparse states shift, and
    // UpdateWindow rebuilds the shown window.
    if (ownerData) {
        --virtualCount;
        virtualStates.Remove(row);
        m_owner->UpdateWindow();
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    rows.erase(rows.begin() + row);
    endRemoveRows();
}

void ListCtrlModel::InsertColumn(int col, const Column& c) {
    if (columns.empty()) {
        // The model shows one column even without any; the first real one replaces it.
        Reset([&] { columns.push_back(c); });
        return;
    }
    beginInsertColumns(QModelIndex(), col, col);
    columns.insert(columns.begin() + col, c);
    for (auto& row : rows) {
        // Only rows that already hold texts past col shift them; a shorter row reads empty for the
        // new column anyway.
        if (static_cast<int>(row.texts.size()) > col)
            row.texts.insert(row.texts.begin() + col, QString());
        // Images shift only for col > 0: the row's column 0 image stays in column 0 when a column
        // is inserted before it.
        if (static_cast<int>(row.images.size()) > col && col > 0)
            row.images.insert(row.images.begin() + col, -1);
    }
    endInsertColumns();
}

// ---- view -----------------------------------------------------------------------------------

ListCtrlWidget::ListCtrlWidget(DWORD style, QWidget* parent)
    : QTreeView(parent), textColour(kNone), textBkColour(kNone), bkColour(kNone),
      m_model(new ListCtrlModel(this)), m_style(style) {
    // The widget becomes the model's QObject parent, so the model is deleted with the widget.
    m_model->setParent(this);
    // Fixed for the widget's life: SetStyle does not change it.
    m_model->ownerData = style & LVS_OWNERDATA;
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                             : QAbstractItemView::ExtendedSelection);
    // Qt never starts an edit on its own; labels are edited only through BeginLabelEdit.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideRight);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(!(style & LVS_NOSORTHEADER));
    header()->setVisible(!(style & LVS_NOCOLUMNHEADER));
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A resize that happens while no ProgramWidths guard is held is taken as the user's, and the
    // column is marked as sized by the user.
    connect(header(), &QHeaderView::sectionResized, this, [this](int section, int, int) {
        if (!m_programWidth && section >= 0 && section < static_cast<int>(m_model->columns.size()))
            m_model->columns[static_cast<size_t>(section)].sizedByUser = true;
    });
    connect(header(), &QHeaderView::sectionClicked, this,
            [this](int section) { Notify(LVN_COLUMNCLICK, -1, section, CPoint()); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection&, const QItemSelection&) { OnSelectionChanged(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { OnCurrentChanged(current); });
    if (m_model->ownerData) {
        // The view shows a window of rows; the list's own bar scrolls the window.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setAutoScroll(false);
        m_vbar = new QScrollBar(Qt::Vertical, this);
        m_vbar->setSingleStep(1);
        m_vbar->hide();
        // Moving the list's own bar moves the window of rows.
        connect(m_vbar, &QScrollBar::valueChanged, this, [this](int value) { SetTopRow(value); });
        connect(m_vbar, &QScrollBar::actionTriggered, this, [this](int) {
            // A user action on the bar also sends WM_VSCROLL with SB_THUMBPOSITION to the window.
            if (CWnd* wnd = Wnd())
                wnd->SendMessage(WM_VSCROLL, SB_THUMBPOSITION, 0);
        });
    }
}

void ListCtrlWidget::SetSectionWidth(int column, int width) {
    // width < 0 fits the column to its contents; the guard keeps this resize from counting as the
    // user's.
    const ProgramWidths program(this);
    if (width < 0)
        resizeColumnToContents(column);
    else
        header()->resizeSection(column, width);
}

CWnd* ListCtrlWidget::Wnd() const {
    // The window only while it still owns this widget; otherwise notifications go nowhere.
    CWnd* wnd = CWnd::FromWidget(this);
    return wnd && wnd->GetWidget() == this ? wnd : nullptr;
}

void ListCtrlWidget::SetStyle(DWORD style) {
    // Only the selection mode and the header's visibility are pushed to Qt here; LVS_OWNERDATA
    // stays as it was at construction.
    m_style = style;
    setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                             : QAbstractItemView::ExtendedSelection);
    header()->setVisible(!(style & LVS_NOCOLUMNHEADER));
    viewport()->update();
}

void ListCtrlWidget::SetExStyle(DWORD exStyle) {
    m_exStyle = exStyle;
    // Check boxes start unchecked, as state image 1 (owner-data rows keep no state images).
    if ((exStyle & LVS_EX_CHECKBOXES) && !m_model->ownerData)
        for (int r = 0; r < m_model->Count(); ++r)
            if (STATEIMAGEMASKTOINDEX(m_model->State(r)) == 0)
                m_model->SetState(r, m_model->State(r) | INDEXTOSTATEIMAGEMASK(1));
    viewport()->update();
}

// Sends NMLISTVIEW with the row's param for real rows; owner-data rows and rows out of range carry
// lParam 0.
LRESULT ListCtrlWidget::Notify(UINT code, int item, int subItem, const CPoint& pt) {
    CWnd* wnd = Wnd();
    if (!wnd)
        return 0;
    NMLISTVIEW nm;
    nm.iItem = item;
    nm.iSubItem = subItem;
    nm.ptAction = pt;
    if (item >= 0 && item < m_model->Count() && !m_model->ownerData)
        nm.lParam = m_model->rows[static_cast<size_t>(item)].param;
    return wnd->NotifyParent(&nm.hdr, code);
}

// Returns false for an unknown row or when the parent answers LVN_ITEMCHANGING with non-zero. It
// returns true without any notification when nothing changes. Example: old 0x0003, state 0, mask
// LVIS_SELECTED gives next 0x0001.
bool ListCtrlWidget::ChangeState(int row, UINT state, UINT mask) {
    if (row < 0 || row >= m_model->Count())
        return false;
    const UINT old = m_model->State(row);
    const UINT next = (old & ~mask) | (state & mask);
    if (next == old)
        return true;
    CWnd* wnd = Wnd();
    NMLISTVIEW nm;
    nm.iItem = row;
    nm.uNewState = next;
    nm.uOldState = old;
    nm.uChanged = LVIF_STATE;
    if (!m_model->ownerData)
        nm.lParam = m_model->rows[static_cast<size_t>(row)].param;
    if (wnd && wnd->NotifyParent(&nm.hdr, LVN_ITEMCHANGING) != 0)
        return false;
    // One focused row; one selected row in a single-selection list. Owner-data lists find
    // them in their sparse states, not by walking the rows.
    if ((next & LVIS_FOCUSED) && !(old & LVIS_FOCUSED)) {
        if (m_model->ownerData) {
            const int f = m_model->virtualStates.FocusedRow();
            // The recursive call clears the old focus, with its own notifications, before this row
            // changes, so the parent hears of the loss first.
            if (f >= 0 && f != row)
                ChangeState(f, 0, LVIS_FOCUSED);
        } else {
            for (int r = 0; r < m_model->Count(); ++r)
                if (r != row && (m_model->State(r) & LVIS_FOCUSED))
                    ChangeState(r, 0, LVIS_FOCUSED);
        }
    }
    if ((m_style & LVS_SINGLESEL) && (next & LVIS_SELECTED) && !(old & LVIS_SELECTED)) {
        if (m_model->ownerData) {
            std::vector<int> others;
            // Collection stops at two rows, so a long selected range is not walked row by row.
            for (const auto& [a, b] : m_model->virtualStates.SelectedRanges())
                for (int r = a; r <= b && others.size() < 2; ++r)
                    if (r != row)
                        others.push_back(r);
            for (int r : others)
                ChangeState(r, 0, LVIS_SELECTED);
        } else {
            for (int r = 0; r < m_model->Count(); ++r)
                if (r != row && (m_model->State(r) & LVIS_SELECTED))
                    ChangeState(r, 0, LVIS_SELECTED);
        }
    }
    // Stored after the exclusions above, so the other rows' LVN_ITEMCHANGED comes before this
    // row's.
    m_model->SetState(row, next);
    m_model->RowChanged(row);
    // Only selection and focus are mirrored into Qt; other bits such as check box images need just
    // the repaint that RowChanged asks for.
    if ((old ^ next) & (LVIS_SELECTED | LVIS_FOCUSED))
        SyncViewFromStates();
    if (wnd) {
        NMLISTVIEW done = nm;
        // The same record as LVN_ITEMCHANGING, sent as LVN_ITEMCHANGED once the state is stored.
        wnd->NotifyParent(&done.hdr, LVN_ITEMCHANGED);
    }
    return true;
}

// Rebuilds Qt's whole selection from the states with ClearAndSelect and sets the current index
// without selecting. m_syncing makes the selection signals this raises return at once in
// OnSelectionChanged and OnCurrentChanged, and stops re-entry.
void ListCtrlWidget::SyncViewFromStates() {
    if (m_syncing)
        return;
    m_syncing = true;
    QItemSelection sel;
    int focus = -1;
    const int last = m_model->columnCount() - 1;
    if (m_model->ownerData) {
        // Only the window's part of each selected range.
        const int top = m_model->windowTop, end = m_model->windowTop + m_model->windowRows - 1;
        for (const auto& [a, b] : m_model->virtualStates.SelectedRanges()) {
            // Example: range 10..50 with a window of 20 rows from top 30 selects model rows 0..19
            // (list rows 30..49).
            const int from = std::max(a, top), to = std::min(b, end);
            if (from <= to)
                sel.select(m_model->index(from - top, 0), m_model->index(to - top, last));
        }
        // ToModel of a missing or unshown focused row is checked below through focus >= 0 before
        // any index is made.
        focus = m_model->ToModel(m_model->virtualStates.FocusedRow());
    } else {
        for (int r = 0; r < m_model->Count(); ++r) {
            const UINT s = m_model->State(r);
            if (s & LVIS_SELECTED)
                sel.select(m_model->index(r, 0), m_model->index(r, last));
            if (s & LVIS_FOCUSED)
                focus = r;
        }
    }
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    selectionModel()->setCurrentIndex(focus >= 0 ? m_model->index(focus, 0) : QModelIndex(),
                                      QItemSelectionModel::NoUpdate);
    m_syncing = false;
}

void ListCtrlWidget::OnSelectionChanged() {
    // Owner-data lists drive selection from their own click and key handling, so Qt's selection
    // changes are ignored for them.
    if (m_syncing || m_model->ownerData)
        return;
    // The user changed the selection: losses first, then gains, each through the parent.
    std::vector<int> lost, gained;
    for (int r = 0; r < m_model->Count(); ++r) {
        const bool inView = selectionModel()->isRowSelected(r, QModelIndex());
        const bool inState = m_model->State(r) & LVIS_SELECTED;
        if (inState && !inView)
            lost.push_back(r);
        else if (!inState && inView)
            gained.push_back(r);
    }
    // During these loops ChangeState's calls to SyncViewFromStates return at once, so Qt's
    // selection is not reset halfway.
    m_syncing = true;
    for (int r : lost)
        ChangeState(r, 0, LVIS_SELECTED);
    for (int r : gained)
        ChangeState(r, LVIS_SELECTED, LVIS_SELECTED);
    m_syncing = false;
    SyncViewFromStates(); // puts back what the parent refused
}

void ListCtrlWidget::OnCurrentChanged(const QModelIndex& current) {
    if (m_syncing || !current.isValid() || m_model->ownerData)
        return;
    m_syncing = true;
    // Only the focus follows Qt's current row; the selection comes through OnSelectionChanged.
    ChangeState(current.row(), LVIS_FOCUSED, LVIS_FOCUSED);
    m_syncing = false;
}

// List coordinates, the parent's, are widget coordinates with the header above the viewport; this
// offset converts between them and the viewport's.
QPoint ListCtrlWidget::ViewportOffset() const { return viewport()->pos(); }

int ListCtrlWidget::StateImageWidth() const {
    if (stateImages)
        return stateImages->GetIconSize().cx;
    // Without a state image list, check boxes reserve 16 pixels.
    return (m_exStyle & LVS_EX_CHECKBOXES) ? 16 : 0;
}

// Returns widget coordinates. LVIR_ICON and LVIR_LABEL split column 0 from the left into state
// image, small icon and label; other columns and codes get the whole cell. Example: cell 0..100,
// state image 16, icon 16: icon 16..32, label 32..100.
CRect ListCtrlWidget::SubItemRect(int row, int column, int code) const {
    if (row < 0 || row >= m_model->Count() || column < 0 || column >= m_model->columnCount())
        return CRect();
    // Owner-data rows outside the window have places too: rows of one height from the top.
    const QRect cell = m_model->ownerData
                           ? QRect(header()->sectionViewportPosition(column), (row - m_model->windowTop) * RowHeight(),
                                   header()->sectionSize(column), RowHeight())
                           : visualRect(m_model->index(row, column));
    QRect r = cell;
    if (column == 0 && code != LVIR_BOUNDS) {
        const int stateW = StateImageWidth();
        const int iconW = smallImages ? smallImages->GetIconSize().cx : 0;
        if (code == LVIR_ICON)
            r = QRect(cell.left() + stateW, cell.top(), iconW, cell.height());
        else if (code == LVIR_LABEL)
            r = QRect(cell.left() + stateW + iconW, cell.top(), std::max(0, cell.width() - stateW - iconW), cell.height());
    }
    const QPoint off = ViewportOffset();
    return CRect(r.left() + off.x(), r.top() + off.y(), r.left() + off.x() + r.width(),
                 r.top() + off.y() + r.height());
}

// The bounds run from column 0's left across the header's whole length; LVIR_SELECTBOUNDS starts
// at the icon and leaves out the state image.
CRect ListCtrlWidget::ItemRect(int row, int code) const {
    if (row < 0 || row >= m_model->Count())
        return CRect();
    if (code == LVIR_ICON || code == LVIR_LABEL)
        return SubItemRect(row, 0, code);
    CRect first = SubItemRect(row, 0, LVIR_BOUNDS);
    first.right = first.left + header()->length();
    if (code == LVIR_SELECTBOUNDS)
        first.left = SubItemRect(row, 0, LVIR_ICON).left;
    return first;
}

// Fails when an edit is already running or the cell is out of range. The editor is made and filled
// before LVN_BEGINLABELEDIT. A non-zero answer, or the parent ending the edit meanwhile so that
// m_labelEdit no longer holds this editor, deletes the editor and returns false.
bool ListCtrlWidget::BeginLabelEdit(int row, int column) {
    if (m_labelEdit || row < 0 || row >= m_model->Count() || column < 0 || column >= m_model->columnCount())
        return false;
    CWnd* wnd = Wnd();
    // Scrolled into view first, so that for an owner-data list the rectangle below lies inside the
    // moved window.
    EnsureRowVisible(row);
    auto* edit = new LabelEdit(this, viewport());
    edit->setText(m_model->Text(row, column));
    m_labelEdit = edit;
    m_editRow = row;
    m_editColumn = column;
    // The parent sees the editor already holding the cell's text, so it may replace it.
    if (wnd) {
        NMLVDISPINFO nm;
        nm.item.mask = LVIF_TEXT | LVIF_PARAM;
        nm.item.iItem = row;
        nm.item.iSubItem = column;
        if (!m_model->ownerData)
            nm.item.lParam = m_model->rows[static_cast<size_t>(row)].param;
        if (wnd->NotifyParent(&nm.hdr, LVN_BEGINLABELEDIT) != 0 || m_labelEdit != edit) {
            if (m_labelEdit == edit)
                m_labelEdit = nullptr;
            delete edit;
            return false;
        }
    }
    const CRect rc = column == 0 ? SubItemRect(row, 0, LVIR_LABEL) : SubItemRect(row, column, LVIR_BOUNDS);
    const QPoint off = ViewportOffset();
    // At least 40 pixels wide; placed in viewport coordinates, since the editor is a child of the
    // viewport.
    edit->setGeometry(rc.left - off.x(), rc.top - off.y(), std::max(rc.Width(), 40), rc.Height());
    edit->show();
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    return true;
}

// Sends LVN_ENDLABELEDIT with the edited text, or a null pszText on cancel. For real rows a
// committed edit that the parent answers with non-zero is stored into the cell; owner-data lists
// keep no texts, so their parent must keep the text itself.
void ListCtrlWidget::EndLabelEdit(bool commit) {
    QLineEdit* edit = m_labelEdit;
    if (!edit)
        return;
    // Cleared first: hiding the editor moves the focus, which must not end the edit again.
    m_labelEdit = nullptr;
    const int row = m_editRow, column = m_editColumn;
    const CString text = FromQString(edit->text());
    const bool hadFocus = edit->hasFocus();
    edit->hide();
    // Deleted later, since this can run inside the editor's own key or focus handler.
    edit->deleteLater();
    // The focus goes back to the list only when the editor held it, so an edit ended from
    // elsewhere takes no focus.
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    LRESULT accepted = commit ? 1 : 0;
    if (CWnd* wnd = Wnd()) {
        CString copy = text;
        NMLVDISPINFO nm;
        nm.item.mask = LVIF_TEXT | LVIF_PARAM;
        nm.item.iItem = row;
        nm.item.iSubItem = column;
        nm.item.pszText = commit ? copy.GetBuffer(copy.GetLength()) : nullptr;
        nm.item.cchTextMax = commit ? copy.GetLength() + 1 : 0;
        if (!m_model->ownerData && row < m_model->Count())
            nm.item.lParam = m_model->rows[static_cast<size_t>(row)].param;
        accepted = wnd->NotifyParent(&nm.hdr, LVN_ENDLABELEDIT);
    }
    // A cancel, a zero answer or an owner-data list leave the cell as it was; a short texts vector
    // grows to reach the column.
    if (commit && accepted != 0 && !m_model->ownerData && row >= 0 && row < m_model->Count()) {
        auto& texts = m_model->rows[static_cast<size_t>(row)].texts;
        if (static_cast<int>(texts.size()) <= column)
            texts.resize(static_cast<size_t>(column) + 1);
        texts[static_cast<size_t>(column)] = ToQString(text.GetString());
        m_model->RowChanged(row);
    }
}

// info.pt is in widget coordinates; returns the row or -1. A point above or below the viewport
// gives LVHT_ABOVE or LVHT_BELOW without a row, so the header area counts as above.
int ListCtrlWidget::HitTest(LVHITTESTINFO& info, bool subItem) const {
    const QPoint off = ViewportOffset();
    const QPoint vp(info.pt.x - off.x(), info.pt.y - off.y());
    info.iItem = -1;
    info.iSubItem = 0;
    info.flags = 0;
    if (vp.y() < 0) {
        info.flags = LVHT_ABOVE;
        return -1;
    }
    if (vp.y() >= viewport()->height()) {
        info.flags = LVHT_BELOW;
        return -1;
    }
    const QModelIndex idx = indexAt(vp);
    if (!idx.isValid()) {
        info.flags = LVHT_NOWHERE;
        return -1;
    }
    info.iItem = m_model->ToLogical(idx.row());
    // Without subItem the row is always reported at column 0.
    info.iSubItem = subItem ? idx.column() : 0;
    if (idx.column() == 0) {
        const CRect icon = SubItemRect(info.iItem, 0, LVIR_ICON);
        const CRect cell = SubItemRect(info.iItem, 0, LVIR_BOUNDS);
        // In column 0, a point left of the icon is on the state image, one before the icon's right
        // is on the icon, and the rest is label. Without small images the icon has width 0, so the
        // label starts right after the state image.
        if (info.pt.x < icon.left && info.pt.x >= cell.left)
            info.flags = LVHT_ONITEMSTATEICON;
        else if (info.pt.x < icon.right)
            info.flags = LVHT_ONITEMICON;
        else
            info.flags = LVHT_ONITEMLABEL;
    } else {
        info.flags = LVHT_ONITEMLABEL;
    }
    return info.iItem;
}

void ListCtrlWidget::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    CWnd* wnd = Wnd();
    // Lists that are not owner-drawn, or have no window, are drawn by Qt from data().
    if (!(m_style & LVS_OWNERDRAWFIXED) || !wnd) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    const int row = m_model->ToLogical(index.row());
    const CRect rc = ItemRect(row, LVIR_BOUNDS);
    // An empty rectangle means the row is out of range; nothing is drawn.
    if (rc.IsRectEmpty())
        return;
    // The surface reaches the window's right edge, so that a row painted across the whole
    // width (beyond its last column) shows; the rest is the list's background.
    const int visibleRight = ViewportOffset().x() + viewport()->width();
    // Example: row 0..300 wide with the visible right edge at 500 gives a 500-pixel-wide image.
    QImage image(QSize(std::max(rc.Width(), visibleRight - rc.left), rc.Height()), QImage::Format_RGB32);
    image.fill(bkColour == kNone ? palette().color(QPalette::Base) : ToQColor(bkColour));
    {
        CImageDC dc(&image);
        // The origin is moved so that DrawItem paints at rcItem, in list coordinates, and lands at
        // the image's top left.
        dc.SetViewportOrg(-rc.left, -rc.top);
        // An owner-drawn row starts in the list's own font, as the rows the list draws do.
        if (CFont* font = wnd->GetFont())
            dc.SelectObject(font);
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_LISTVIEW;
        dis.CtlID = static_cast<UINT>(wnd->GetDlgCtrlID());
        dis.itemID = static_cast<UINT>(row);
        dis.itemAction = ODA_DRAWENTIRE;
        const UINT state = m_model->State(row);
        if (state & LVIS_SELECTED)
            dis.itemState |= ODS_SELECTED;
        // ODS_FOCUS is given only while the list itself holds the keyboard focus.
        if ((state & LVIS_FOCUSED) && hasFocus())
            dis.itemState |= ODS_FOCUS;
        dis.hwndItem = wnd;
        dis.pDC = &dc;
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = rc;
        dis.itemData = m_model->ownerData ? 0 : static_cast<DWORD_PTR>(m_model->rows[static_cast<size_t>(row)].param);
        // The DC goes out of scope here, before the image is drawn onto the view.
        wnd->DrawItem(&dis);
    }
    const QPoint off = ViewportOffset();
    painter->drawImage(QPoint(rc.left - off.x(), rc.top - off.y()), image);
    (void)option;
}

void ListCtrlWidget::mousePressEvent(QMouseEvent* event) {
    // Owner-data lists take the focus and select through HitTest and OwnerDataClick, not through
    // Qt. Both kinds send NM_CLICK or NM_RCLICK after the selection has changed.
    if (m_model->ownerData) {
        setFocus(Qt::MouseFocusReason);
        LVHITTESTINFO info;
        // Viewport positions are turned into widget coordinates, the ones HitTest expects.
        const QPoint p = viewport()->mapTo(this, event->position().toPoint());
        info.pt = CPoint(p.x(), p.y());
        if (HitTest(info, false) >= 0)
            OwnerDataClick(info.iItem, event->modifiers(), event->button() == Qt::RightButton);
        NotifyMouse(event, event->button() == Qt::RightButton ? NM_RCLICK : NM_CLICK);
        return;
    }
    QTreeView::mousePressEvent(event);
    NotifyMouse(event, event->button() == Qt::RightButton ? NM_RCLICK : NM_CLICK);
}

void ListCtrlWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // Owner-data lists skip Qt's handling but still send NM_DBLCLK or NM_RDBLCLK.
    if (!m_model->ownerData)
        QTreeView::mouseDoubleClickEvent(event);
    NotifyMouse(event, event->button() == Qt::RightButton ? NM_RDBLCLK : NM_DBLCLK);
}

void ListCtrlWidget::NotifyMouse(const QMouseEvent* event, UINT code) {
    LVHITTESTINFO info;
    const QPoint p = viewport()->mapTo(this, event->position().toPoint());
    info.pt = CPoint(p.x(), p.y());
    // On no row the notification carries item -1.
    HitTest(info, true);
    if (CWnd* wnd = Wnd()) {
        NMITEMACTIVATE nm;
        nm.iItem = info.iItem;
        nm.iSubItem = info.iSubItem;
        nm.ptAction = info.pt;
        wnd->NotifyParent(&nm.hdr, code);
    }
}

void ListCtrlWidget::keyPressEvent(QKeyEvent* event) {
    // LVN_KEYDOWN reaches the parent before any handling here, and its answer cannot stop the key.
    if (CWnd* wnd = Wnd()) {
        NMLVKEYDOWN nm;
        nm.wVKey = static_cast<WORD>(VirtualKeyFromQt(event->key(), event->modifiers(), event->nativeVirtualKey()));
        wnd->NotifyParent(&nm.hdr, LVN_KEYDOWN);
    }
    if (m_model->ownerData) {
        // Keys that OwnerDataKey does not take, such as letters, go on to QTreeView.
        if (!OwnerDataKey(event))
            QTreeView::keyPressEvent(event);
        return;
    }
    // Space toggles the check box of the focused row.
    if (event->key() == Qt::Key_Space && (m_exStyle & LVS_EX_CHECKBOXES)) {
        const int row = currentIndex().row();
        if (row >= 0) {
            const UINT img = STATEIMAGEMASKTOINDEX(m_model->State(row));
            // Image 2 becomes 1; any other, 1 or none, becomes 2.
            ChangeState(row, INDEXTOSTATEIMAGEMASK(img == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
            return;
        }
    }
    QTreeView::keyPressEvent(event);
}

// ---- owner-data window ---------------------------------------------------------------------

int ListCtrlWidget::RowHeight() const {
    // Falls back from the first row's height to the delegate's hint and then to the font height
    // plus 4. It never goes below 1, since PageRows divides by it.
    int h = m_model->rowCount() > 0 ? rowHeight(m_model->index(0, 0)) : 0;
    if (h <= 0)
        h = sizeHintForRow(0);
    if (h <= 0)
        h = QFontMetrics(font()).height() + 4;
    return std::max(1, h);
}

// Whole rows that fit, at least 1. Example: a 100-pixel viewport with 18-pixel rows gives 5.
int ListCtrlWidget::PageRows() const { return std::max(1, viewport()->height() / RowHeight()); }

int ListCtrlWidget::TopRow() const { return m_model->ownerData ? m_model->windowTop : 0; }

void ListCtrlWidget::UpdateWindow() {
    if (!m_model->ownerData)
        return;
    // A list scrolled to its end stays there through a resize, so its last row stays whole.
    const bool atEnd = m_model->windowRows > 0 && m_shownPage > 0 && m_model->windowTop > 0 &&
                       m_shownCount == m_model->virtualCount &&
                       m_model->windowTop + m_shownPage >= m_model->virtualCount;
    // Twice: the first rows of a new window tell the real row height.
    for (int pass = 0; pass < 2; ++pass) {
        const int count = m_model->virtualCount;
        const int page = PageRows();
        const int maxTop = std::max(0, count - page);
        const int top = atEnd ? maxTop : std::clamp(m_model->windowTop, 0, maxTop);
        m_shownPage = page;
        m_shownCount = count;
        // One row more than a page, so a partly shown last row is still drawn. Example: count 100,
        // top 95, page 10 gives 5 rows.
        const int rows = std::clamp(count - top, 0, page + 1);
        m_model->MoveWindow(top, rows);
        {
            // Blocked so that setting the value does not call SetTopRow back.
            const QSignalBlocker block(m_vbar);
            m_vbar->setRange(0, maxTop);
            m_vbar->setPageStep(page);
            m_vbar->setValue(top);
        }
        // The bar shows only when there is somewhere to scroll.
        m_vbar->setVisible(maxTop > 0);
    }
    // Qt's own hidden bar stays at 0, so model row 0 sits at the viewport's top, as SubItemRect
    // assumes.
    verticalScrollBar()->setValue(0);
    PlaceScrollBar();
    // After a move, each model row stands for another list row, so the selection must be rebuilt.
    SyncViewFromStates();
    viewport()->update();
}

void ListCtrlWidget::SetTopRow(int row) {
    if (!m_model->ownerData)
        return;
    const int maxTop = std::max(0, m_model->virtualCount - PageRows());
    row = std::clamp(row, 0, maxTop);
    // An empty window is rebuilt even when the top is unchanged.
    if (row == m_model->windowTop && m_model->windowRows > 0)
        return;
    m_model->windowTop = row;
    UpdateWindow();
}

void ListCtrlWidget::EnsureRowVisible(int row) {
    if (!m_model->ownerData) {
        scrollTo(m_model->index(row, 0));
        return;
    }
    const int page = PageRows();
    // Example: top 10, page 20: row 35 sets top 16 so that the row is last on the page; row 5 sets
    // top 5.
    if (row < m_model->windowTop)
        SetTopRow(row);
    else if (row >= m_model->windowTop + page)
        SetTopRow(row - page + 1);
}

// Changes a whole owner-data range in the sparse states at once, clamped to 0..Count()-1. The
// parent gets one LVN_ITEMCHANGED with item -1 instead of one per row, and no LVN_ITEMCHANGING.
void ListCtrlWidget::SetRangeSelected(int first, int last, bool selected) {
    first = std::max(first, 0);
    last = std::min(last, m_model->Count() - 1);
    if (first > last)
        return;
    m_model->virtualStates.SetSelected(first, last, selected);
    SyncViewFromStates();
    viewport()->update();
    if (CWnd* wnd = Wnd()) {
        NMLISTVIEW nm;
        nm.iItem = -1;
        nm.uNewState = selected ? LVIS_SELECTED : 0;
        nm.uOldState = selected ? 0 : LVIS_SELECTED;
        nm.uChanged = LVIF_STATE;
        wnd->NotifyParent(&nm.hdr, LVN_ITEMCHANGED);
    }
}

void ListCtrlWidget::SelectOnly(int row) {
    // Clear every other selected row: single rows one by one, long ranges at once.
    std::vector<std::pair<int, int>> ranges(m_model->virtualStates.SelectedRanges().begin(),
                                            m_model->virtualStates.SelectedRanges().end());
    for (const auto& [a, b] : ranges) {
        if (b - a < 64) {
            for (int r = a; r <= b; ++r)
                if (r != row)
                    ChangeState(r, 0, LVIS_SELECTED);
        } else {
            // Example: a range 100..400 around row 250 is cleared as 100..249 and 251..400.
            if (a < row)
                SetRangeSelected(a, std::min(b, row - 1), false);
            if (b > row)
                SetRangeSelected(std::max(a, row + 1), b, false);
        }
    }
    // Selects and focuses the row; ChangeState moves the focus away from any other row.
    ChangeState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// A right click keeps a selection that already holds the row. Shift extends from the anchor
// without moving it, Control toggles the row, and a plain click selects only the row and makes it
// the anchor.
void ListCtrlWidget::OwnerDataClick(int row, Qt::KeyboardModifiers mods, bool right) {
    const bool single = m_style & LVS_SINGLESEL;
    if (right) {
        if (!(m_model->State(row) & LVIS_SELECTED))
            SelectOnly(row);
        ChangeState(row, LVIS_FOCUSED, LVIS_FOCUSED);
        return;
    }
    if (!single && (mods & Qt::ShiftModifier) && m_anchor >= 0) {
        const int a = std::min(m_anchor, row), b = std::max(m_anchor, row);
        // The row ends up focused, and the selection is exactly anchor..row.
        SelectOnly(row);
        SetRangeSelected(a, b, true);
        return;
    }
    if (!single && (mods & Qt::ControlModifier)) {
        const UINT s = m_model->State(row);
        // Control toggles the selection but always leaves the row focused.
        ChangeState(row, (s & LVIS_SELECTED) ? LVIS_FOCUSED : (LVIS_SELECTED | LVIS_FOCUSED),
                    LVIS_SELECTED | LVIS_FOCUSED);
        m_anchor = row;
        return;
    }
    SelectOnly(row);
    m_anchor = row;
}

bool ListCtrlWidget::OwnerDataKey(QKeyEvent* event) {
    const int count = m_model->Count();
    if (count <= 0)
        return false;
    // Without a focused row, moves start from row 0.
    const int focus = std::max(m_model->virtualStates.FocusedRow(), 0);
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Up: target = focus - 1; break;
    case Qt::Key_Down: target = focus + 1; break;
    case Qt::Key_PageUp: target = focus - PageRows(); break;
    case Qt::Key_PageDown: target = focus + PageRows(); break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = count - 1; break;
    default: return false;
    }
    target = std::clamp(target, 0, count - 1);
    EnsureRowVisible(target);
    // Shift extends from the anchor and keeps it; other moves make the target the new anchor.
    if ((event->modifiers() & Qt::ShiftModifier) && !(m_style & LVS_SINGLESEL) && m_anchor >= 0) {
        SelectOnly(target);
        SetRangeSelected(std::min(m_anchor, target), std::max(m_anchor, target), true);
    } else {
        SelectOnly(target);
        m_anchor = target;
    }
    return true;
}

void ListCtrlWidget::wheelEvent(QWheelEvent* event) {
    if (!m_model->ownerData) {
        QTreeView::wheelEvent(event);
        return;
    }
    // Three rows per 120-unit notch; smaller deltas round to 0 and do not scroll.
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0)
        SetTopRow(m_model->windowTop - 3 * notches);
    event->accept();
}

void ListCtrlWidget::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    // The page size changes with the height, so the window is rebuilt.
    UpdateWindow();
}

void ListCtrlWidget::updateGeometries() {
    // Qt lays out the header and the viewport here, so the list's own bar and the header are
    // placed again after it.
    QTreeView::updateGeometries();
    PlaceScrollBar();
}

// Reserves the top margin for the header and the right margin for the list's own bar. It then
// places both beside the viewport: the header above it, and the bar down the right of header and
// viewport together.
void ListCtrlWidget::PlaceScrollBar() {
    if (!m_vbar)
        return;
    const int w = m_vbar->isVisibleTo(this) ? m_vbar->sizeHint().width() : 0;
    const int headerH = header()->isVisibleTo(this) ? header()->height() : 0;
    const QMargins wanted(0, headerH, w, 0);
    // Set only when different, so repeated calls do not lay out the view again.
    if (viewportMargins() != wanted)
        setViewportMargins(wanted);
    const QRect vg = viewport()->geometry();
    if (headerH > 0)
        header()->setGeometry(vg.left(), vg.top() - headerH, vg.width(), headerH);
    if (w > 0)
        m_vbar->setGeometry(vg.right() + 1, vg.top() - headerH, w, vg.height() + headerH);
}
