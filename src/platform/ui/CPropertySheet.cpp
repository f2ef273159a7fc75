/*
 * Builds a tabbed dialog whose pages are created lazily. Each page's window is made the first time
 * SetActivePage selects it and is placed into that tab's empty holder widget. m_active tracks the
 * shown page and stays -1 until the window is built. A QuietScope on the tab widget separates page
 * changes made in code from tab clicks. The clicks are routed back through SetActivePage, which
 * may refuse them.
 */
#include "platform/ui/CPropertySheet.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTabWidget>

#include "platform/ui/ControlFactory.h"
#include "platform/ui/CPropertyPage.h"
#include "platform/ui/UiText.h"

CPropertySheet::CPropertySheet(const char* caption, CWnd* parent, UINT selectPage)
    : m_caption(caption ? caption : ""), m_startPage(selectPage) {
    m_pParentWnd = parent;
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    if (!page)
        return;
    m_pages.push_back(page);
    // Once the window exists, a page added later gets its tab at once. Before that, BuildWindow
    // adds a tab for every page in the list.
    if (QTabWidget* tabs = Tabs()) {
        auto* holder = new QWidget;
        holder->setLayout(new QVBoxLayout);
        tabs->addTab(holder, ToQString(page->GetTabText()));
    }
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

// Null while m_active is -1, that is, before the window is built.
CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(m_active); }

int CPropertySheet::GetActiveIndex() const { return m_active; }

QTabWidget* CPropertySheet::Tabs() const {
    return GetWidget() ? GetWidget()->findChild<QTabWidget*>() : nullptr;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) {
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[static_cast<size_t>(i)] == page)
            return SetActivePage(i);
    return FALSE;
}

BOOL CPropertySheet::SetActivePage(int index) {
    CPropertyPage* next = GetPage(index);
    QTabWidget* tabs = Tabs();
    if (!next || !tabs)
        return FALSE;
    if (index == m_active)
        return TRUE;
    // Only a page whose window was created is asked to leave; OnKillActive returning FALSE keeps
    // it.
    if (CPropertyPage* current = GetActivePage(); current && current->IsWindow() && !current->OnKillActive())
        return FALSE;
    if (!next->IsWindow()) {
        next->CreatePage(this);
        if (QWidget* holder = tabs->widget(index))
            holder->layout()->addWidget(next->GetWidget());
    }
    // m_active is set before the tab changes, and the change runs quiet, so the currentChanged
    // handler ignores this switch and does not re-enter. The result of OnSetActive is not used.
    m_active = index;
    {
        QuietScope quiet(tabs);
        tabs->setCurrentIndex(index);
    }
    next->OnSetActive();
    return TRUE;
}

BOOL CPropertySheet::BuildWindow(CWnd* parent) {
    // Resetting to -1 keeps the first SetActivePage from short-circuiting on index 0 and from
    // asking a page to leave.
    m_active = -1;
    if (!CreateDialogWindow(m_caption, parent))
        return FALSE;
    QWidget* root = GetWidget();
    auto* outer = new QVBoxLayout(root);
    auto* tabs = new QTabWidget(root);
    outer->addWidget(tabs, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (auto [id, text] : {std::pair<int, const char*>{IDOK, "OK"}, {IDCANCEL, "Cancel"}}) {
        QWidget* w = CreateControlWidget(WndKind::Button, WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                                                              (id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                                         root);
        auto* wrapper = new CWnd;
        m_ownedChildren.emplace_back(wrapper);
        // The buttons carry the ids IDOK and IDCANCEL, and their CWnd wrappers are owned by
        // m_ownedChildren.
        wrapper->FinishCreate(w, WndKind::Button, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, CRect(), this,
                              static_cast<UINT>(id), text);
        row->addWidget(w);
    }
    outer->addLayout(row);
    // The dialog takes the size of its layout and cannot be resized.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    for (CPropertyPage* page : m_pages) {
        auto* holder = new QWidget;
        holder->setLayout(new QVBoxLayout);
        holder->layout()->setContentsMargins(0, 0, 0, 0);
        tabs->addTab(holder, ToQString(page->GetTabText()));
    }
    // A click on a tab asks the page being left first, and stays when it refuses.
    QObject::connect(tabs, &QTabWidget::currentChanged, root, [this, tabs](int index) {
        if (QuietScope::IsQuiet(tabs) || index == m_active)
            return;
        // A refusal puts the tab back on m_active quietly, so the revert does not itself trigger
        // another page change.
        if (!SetActivePage(index)) {
            QuietScope quiet(tabs);
            tabs->setCurrentIndex(m_active);
        }
    });
    // An out-of-range start page falls back to 0; for example, selectPage 5 with three pages shows
    // page 0. With no pages nothing is selected.
    SetActivePage(static_cast<int>(m_startPage) < GetPageCount() ? static_cast<int>(m_startPage) : 0);
    FinishDialogWindow();
    return TRUE;
}

void CPropertySheet::OnOK() {
    CPropertyPage* current = GetActivePage();
    // A refusal from the active page leaves the dialog open.
    if (current && !current->OnKillActive())
        return;
    // Only pages that were ever shown get OnOK, and through it OnApply.
    for (CPropertyPage* page : m_pages)
        if (page->IsWindow())
            page->OnOK();
    EndDialog(IDOK);
}

void CPropertySheet::OnCancel() {
    // Cancel asks no page to validate; it only notifies the created pages before ending.
    for (CPropertyPage* page : m_pages)
        if (page->IsWindow())
            page->OnCancel();
    EndDialog(IDCANCEL);
}
