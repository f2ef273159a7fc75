#pragma once
// The list control's widget: a report view (QTreeView without a tree) over a model that
// holds the columns, the rows with their sub-item texts, images, states and item data, or,
// in owner-data mode, only the row count and states, the texts coming from the parent
// through LVN_GETDISPINFO. Item states are the truth; the view's selection and current row
// follow them, and user changes go through LVN_ITEMCHANGING / LVN_ITEMCHANGED. With the
// owner-draw style each row is drawn by the wrapping window's DrawItem into a CDC.
#include <QAbstractTableModel>
#include <QTreeView>

#include <functional>

#include "platform/base/Colour.h"
#include "platform/ui/ListCtrlTypes.h"
#include "platform/ui/VirtualListStates.h"

class QLineEdit;
class QScrollBar;

class CImageList;
class CWnd;
class ListCtrlWidget;

class ListCtrlModel : public QAbstractTableModel {
public:
    struct Column {
        QString title;
        int fmt = LVCFMT_LEFT;
        int width = 60;
        int image = -1;
        // The user dragged (or double-clicked) the column's edge: its width is theirs.
        bool sizedByUser = false;
    };
    struct Row {
        std::vector<QString> texts; // per column
        std::vector<int> images;    // per column; column 0 is the item's image
        UINT state = 0;
        LPARAM param = 0;
        int indent = 0;
    };

    explicit ListCtrlModel(ListCtrlWidget* owner) : m_owner(owner) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void RowChanged(int row);
    void Reset(const std::function<void()>& change);
    // Structural changes made by CListCtrl, announced to the view.
    void InsertRow(int row, Row r);
    void RemoveRow(int row);
    void InsertColumn(int col, const Column& c);

    std::vector<Column> columns;
    std::vector<Row> rows;
    // Owner-data mode: the item count and the sparse states, kept here. The view sees only
    // a window of rows (windowTop, windowRows) that follows the list's own scroll bar, so
    // nothing in the view costs in proportion to the count either.
    bool ownerData = false;
    int virtualCount = 0;
    VirtualListStates virtualStates;
    int windowTop = 0;
    int windowRows = 0;

    int Count() const { return ownerData ? virtualCount : static_cast<int>(rows.size()); }
    // A model row of the view to a list row and back (-1 when outside the window).
    int ToLogical(int modelRow) const { return ownerData ? windowTop + modelRow : modelRow; }
    int ToModel(int row) const {
        if (!ownerData)
            return row;
        const int r = row - windowTop;
        return r >= 0 && r < windowRows ? r : -1;
    }
    // Moves the window; rows appear or go at its end, the rest change in place.
    void MoveWindow(int top, int rows);
    UINT State(int row) const;
    void SetState(int row, UINT state);
    // The text of a cell: stored, or asked from the parent in owner-data mode.
    QString Text(int row, int column) const;
    int Image(int row, int column) const;

private:
    ListCtrlWidget* m_owner;
};

class ListCtrlWidget : public QTreeView {
public:
    ListCtrlWidget(DWORD style, QWidget* parent);

    ListCtrlModel* Model() const { return m_model; }
    CWnd* Wnd() const;
    DWORD Style() const { return m_style; }
    void SetStyle(DWORD style);
    DWORD ExStyle() const { return m_exStyle; }
    void SetExStyle(DWORD exStyle);

    // Changes a row's state with the notifications; false when the parent refused.
    bool ChangeState(int row, UINT state, UINT mask);
    // The view's selection and current row made to match the states.
    void SyncViewFromStates();

    // Owner-data scrolling (a row is the unit): the first shown row, the rows that fit.
    int TopRow() const;
    void SetTopRow(int row);
    int PageRows() const;
    int RowHeight() const;
    void EnsureRowVisible(int row);
    // After the count or the size changed: the window and the scroll bar follow.
    void UpdateWindow();
    // Selects or clears a range of rows of an owner-data list with one LVN_ITEMCHANGED
    // (item -1), as range changes of such lists are reported.
    void SetRangeSelected(int first, int last, bool selected);

    // In-place label editing (see CListCtrl::EditLabel).
    bool BeginLabelEdit(int row, int column);
    void EndLabelEdit(bool commit);
    QLineEdit* LabelEditor() const { return m_labelEdit; }

    CImageList* smallImages = nullptr;
    CImageList* stateImages = nullptr;
    COLORREF textColour;
    COLORREF textBkColour;
    COLORREF bkColour;

    // A column width set by the program; only the user's own resizing marks a column as
    // sized by the user. width < 0 fits the column to its contents.
    void SetSectionWidth(int column, int width);
    // While one lives, the header's section changes are the program's (columns inserted or
    // deleted, the model reset), not the user's.
    class ProgramWidths {
    public:
        explicit ProgramWidths(ListCtrlWidget* w) : m_w(w), m_old(w->m_programWidth) {
            w->m_programWidth = true;
        }
        ~ProgramWidths() { m_w->m_programWidth = m_old; }
        ProgramWidths(const ProgramWidths&) = delete;
        ProgramWidths& operator=(const ProgramWidths&) = delete;

    private:
        ListCtrlWidget* m_w;
        bool m_old;
    };

    // Rectangles in the window's client coordinates (the widget's, header included).
    CRect ItemRect(int row, int code) const;
    CRect SubItemRect(int row, int column, int code) const;
    int HitTest(LVHITTESTINFO& info, bool subItem) const;
    int StateImageWidth() const;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    void OnSelectionChanged();
    void OnCurrentChanged(const QModelIndex& current);
    LRESULT Notify(UINT code, int item, int subItem, const CPoint& pt);
    // A click or double click (code) on the item under the mouse, to the parent.
    void NotifyMouse(const QMouseEvent* event, UINT code);
    QPoint ViewportOffset() const;
    // Owner-data mode: clicks and keys change the states directly (the view's selection
    // only mirrors the window).
    void OwnerDataClick(int row, Qt::KeyboardModifiers mods, bool right);
    bool OwnerDataKey(QKeyEvent* event);
    void SelectOnly(int row);
    void PlaceScrollBar();

    ListCtrlModel* m_model;
    DWORD m_style;
    DWORD m_exStyle = 0;
    bool m_syncing = false;
    bool m_programWidth = false;
    QScrollBar* m_vbar = nullptr;
    int m_shownPage = 0; // the whole rows and the count the last window was made for
    int m_shownCount = 0;
    int m_anchor = -1;
    QLineEdit* m_labelEdit = nullptr;
    int m_editRow = -1;
    int m_editColumn = 0;
};
