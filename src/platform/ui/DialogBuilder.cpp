/*
 * Turns a parsed DialogTemplate into child controls of a dialog window. BuildDialogControls sets
 * up the outer box layout and fills the main QGridLayout through BuildGrid, which calls MakeItem
 * per item and recurses into group boxes. It then adds the button row, and only after that links
 * up-down controls to their buddies, which are found by id. MakeItem creates the widget, applies
 * the size options and wraps it in a CWnd of the matching class held by the dialog.
 */
#include "platform/ui/DialogBuilder.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "platform/ui/CButton.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CProgressCtrl.h"
#include "platform/ui/CScrollBar.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/CTabCtrl.h"
#include "platform/ui/CTreeCtrl.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/DialogWidget.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UpDownWidget.h"
#include "platform/ui/WindowTitleFit.h"

namespace {
constexpr const char* kHoldLinesProperty = "lmHoldLines";

// Returns fallback when the key is missing, when std::stoi throws (for "abc") or when the value
// lies outside 0..1000; stoi reads a leading number, so "12px" gives 12.
int OptionInt(const DlgItem& item, const char* key, int fallback) {
    auto it = item.options.find(key);
    if (it == item.options.end())
        return fallback;
    try {
        const int v = std::stoi(it->second);
        return v < 0 || v > 1000 ? fallback : v;
    } catch (...) {
        return fallback;
    }
}

// The object of a template item is of its control's class, so that a dialog may take the
// item as that class (static_cast of GetDlgItem, as dialog code does).
CWnd* NewControlObject(WndKind kind) {
    switch (kind) {
    case WndKind::Static: return new CStatic;
    case WndKind::Edit: return new CEdit;
    case WndKind::Button: return new CButton;
    case WndKind::ComboBox: return new CComboBox;
    case WndKind::ListBox: return new CListBox;
    case WndKind::CheckListBox: return new CCheckListBox;
    case WndKind::ListCtrl: return new CListCtrl;
    case WndKind::TreeCtrl: return new CTreeCtrl;
    case WndKind::TabCtrl: return new CTabCtrl;
    case WndKind::UpDown: return new CSpinButtonCtrl;
    case WndKind::Progress: return new CProgressCtrl;
    case WndKind::ScrollBar: return new CScrollBar;
    default: return new CWnd;
    }
}

QWidget* MakeItem(CWnd* dlg, const DlgItem& item, QWidget* qtParent) {
    QWidget* w = CreateControlWidget(item.kind, item.style, qtParent);
    if (item.keyword == "radio") {
        auto* r = static_cast<QRadioButton*>(w);
        // Qt's auto exclusivity groups every radio button under one parent rather than by template
        // group, so it is turned off and the template's group number is kept on the widget
        // instead.
        r->setAutoExclusive(false);
        r->setProperty(kRadioGroupProperty, item.radioGroup);
    }
    const QFontMetrics fm(w->font());
    // width=8 with an average character width of 7 pixels gives a minimum of 8 * 7 + 12 = 68
    // pixels.
    const int chars = OptionInt(item, "width", 0);
    if (chars > 0)
        w->setMinimumWidth(chars * fm.averageCharWidth() + 12);
    // A cap for controls whose own preferred width is generous (a multi-line edit asks for
    // about 256 pixels) in a dialog of fixed size.
    if (const int most = OptionInt(item, "maxwidth", 0); most > 0)
        w->setMaximumWidth(std::max(w->minimumWidth(), most * fm.averageCharWidth() + 12));
    // height=3 with a line spacing of 15 pixels gives a minimum of 3 * 15 + 8 = 53 pixels; without
    // a height, list boxes, list controls and trees still get six lines.
    const int lines = OptionInt(item, "height", 0);
    if (lines > 0) {
        w->setMinimumHeight(lines * fm.lineSpacing() + 8);
        // A multi-line edit without a scroll bar shows its lines and nothing more; it is
        // held to them once its dialog has its first size (HoldDialogEditHeights).
        if (item.kind == WndKind::Edit && (item.style & ES_MULTILINE) && !(item.style & WS_VSCROLL))
            w->setProperty(kHoldLinesProperty, true);
    } else if (item.kind == WndKind::ListCtrl || item.kind == WndKind::TreeCtrl ||
               item.kind == WndKind::ListBox || item.kind == WndKind::CheckListBox)
        w->setMinimumHeight(6 * fm.lineSpacing());
    // Only a QPushButton gets the floor of 11 average characters, so a short caption such as "OK"
    // does not make a narrow button; a larger width from width= is kept.
    if (item.kind == WndKind::Button && qobject_cast<QPushButton*>(w))
        w->setMinimumWidth(std::max(w->minimumWidth(), 11 * fm.averageCharWidth()));
    auto items = item.options.find("items");
    if (items != item.options.end()) {
        // items=a|b|c adds three entries in order; an empty value adds one empty entry, as
        // QString::split keeps empty parts.
        const QStringList list = ToQString(CString(items->second)).split(QLatin1Char('|'));
        if (auto* c = qobject_cast<QComboBox*>(w))
            c->addItems(list);
        else if (auto* l = qobject_cast<QListWidget*>(w))
            l->addItems(list);
    }
    // The CWnd is stored in the dialog's m_ownedChildren, so the dialog holds it; FinishCreate
    // then ties it to the widget with the template's kind, style, id and text and with dlg as
    // parent.
    CWnd* wnd = NewControlObject(item.kind);
    dlg->m_ownedChildren.emplace_back(wnd);
    wnd->FinishCreate(w, item.kind, item.style, 0, CRect(), dlg, static_cast<UINT>(item.id),
                      item.text.GetString());
    return w;
}

void BuildGrid(CWnd* dlg, const DlgGrid& grid, QGridLayout* layout, QWidget* qtParent) {
    for (const DlgItem& item : grid.items) {
        QWidget* w = MakeItem(dlg, item, qtParent);
        // A group box gets its own grid layout installed on its widget, and its children are built
        // with the box as their Qt parent.
        if (item.children) {
            auto* inner = new QGridLayout(w);
            BuildGrid(dlg, *item.children, inner, w);
        }
        Qt::Alignment align;
        // Labels and icons are centred vertically to line up with taller neighbours; other
        // controls keep the empty alignment, which lets them fill their cell.
        if (item.kind == WndKind::Static || item.kind == WndKind::Icon)
            align = Qt::AlignVCenter;
        layout->addWidget(w, item.row, item.col, item.rowSpan, item.colSpan, align);
    }
    for (const auto& [col, factor] : grid.colStretch)
        layout->setColumnStretch(col, factor);
    for (const auto& [row, factor] : grid.rowStretch)
        layout->setRowStretch(row, factor);
}

// Nested grids are visited first; the buddy id is read without OptionInt's 0..1000 limit, and a
// missing or non-numeric buddy= leaves the spin control unlinked.
void ConnectBuddies(CWnd* dlg, const DlgGrid& grid) {
    for (const DlgItem& item : grid.items) {
        if (item.children)
            ConnectBuddies(dlg, *item.children);
        if (item.kind != WndKind::UpDown)
            continue;
        // A control id, not a size: ids run past the sizes' cap of 1000.
        int buddy = -1;
        if (auto it = item.options.find("buddy"); it != item.options.end()) {
            try {
                buddy = std::stoi(it->second);
            } catch (...) {
                buddy = -1;
            }
        }
        CWnd* spin = dlg->GetDlgItem(item.id);
        CWnd* edit = buddy >= 0 ? dlg->GetDlgItem(buddy) : nullptr;
        if (spin && edit)
            static_cast<UpDownWidget*>(spin->GetWidget())->SetBuddy(edit->GetWidget());
    }
}

} // namespace

void BuildDialogControls(CWnd* dlg, const DialogTemplate& tmpl) {
    QWidget* root = dlg->GetWidget();
    // With buttons at the right the outer box is horizontal and the buttons form a column with a
    // stretch below them; otherwise it is vertical, and a stretch before the row pushes the
    // buttons to the right.
    QBoxLayout* outer = tmpl.buttonsRight ? static_cast<QBoxLayout*>(new QHBoxLayout(root))
                                          : static_cast<QBoxLayout*>(new QVBoxLayout(root));
    auto* grid = new QGridLayout;
    outer->addLayout(grid, 1);
    BuildGrid(dlg, tmpl.grid, grid, root);
    if (!tmpl.buttons.empty()) {
        QBoxLayout* row = tmpl.buttonsRight ? static_cast<QBoxLayout*>(new QVBoxLayout)
                                            : static_cast<QBoxLayout*>(new QHBoxLayout);
        if (!tmpl.buttonsRight)
            row->addStretch(1);
        for (const DlgItem& b : tmpl.buttons)
            row->addWidget(MakeItem(dlg, b, root));
        if (tmpl.buttonsRight)
            row->addStretch(1);
        outer->addLayout(row);
    }
    // Runs after the button row, so every control, buttons included, exists when the buddies are
    // looked up by id.
    ConnectBuddies(dlg, tmpl.grid);
    if (auto* window = dynamic_cast<DialogWidget*>(root)) {
        const QMargins m = outer->contentsMargins();
        window->SetTitleStrut(AddTitleStrut(grid), m.left() + m.right());
    }
    const bool resizable = tmpl.options.count("resizable") != 0;
    // SetFixedSize pins the window to the layout's size hint; with "resizable", SetMinimumSize
    // lets it grow but not shrink below the layout's minimum.
    outer->setSizeConstraint(resizable ? QLayout::SetMinimumSize : QLayout::SetFixedSize);
    auto minWidth = tmpl.options.find("minwidth");
    if (minWidth != tmpl.options.end()) {
        // minwidth=40 with an average character width of 7 gives a 280-pixel strut; atoi yields 0
        // for text, which is ignored, as is 500 or more. A strut in a vertical box sets a minimum
        // width but in a horizontal one a height, hence the buttonsRight test.
        const int chars = std::atoi(minWidth->second.c_str());
        if (chars > 0 && chars < 500 && !tmpl.buttonsRight)
            outer->addStrut(chars * QFontMetrics(root->font()).averageCharWidth());
    }
}

void HoldDialogEditHeights(CWnd* dialog) {
    if (!dialog || !dialog->GetWidget())
        return;
    for (QWidget* w : dialog->GetWidget()->findChildren<QWidget*>())
        if (w->property(kHoldLinesProperty).toBool())
            w->setMaximumHeight(w->minimumHeight());
}

QWidget* MakeDialogItem(CWnd* dialog, const DlgItem& item, QWidget* qtParent) {
    return MakeItem(dialog, item, qtParent);
}

void BuildDialogGrid(CWnd* dialog, const DlgGrid& grid, QGridLayout* layout, QWidget* qtParent) {
    BuildGrid(dialog, grid, layout, qtParent);
}

void ConnectDialogBuddies(CWnd* dialog, const DlgGrid& grid) { ConnectBuddies(dialog, grid); }
