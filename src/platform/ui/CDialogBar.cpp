/*
 * Hosts template-built controls in a bar inside a frame, and lines bars up in a horizontal band
 * row. A dialog bar is created hidden, built and initialised, then shown, and the frame's layout
 * is recalculated. Its controls' commands and notifications pass to the owner. The frame's update
 * pass sets each control's state through its own CCmdUI. The band row takes bars over from their
 * earlier containers and keeps them in insertion order before a trailing stretch.
 */
#include "platform/ui/CDialogBar.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QToolBar>
#include <QWidget>
#include <QWidgetAction>

#include "platform/ui/CCmdUI.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/DialogTemplate.h"

namespace {
// A dialog-bar control as its update handler sets it.
class CControlCmdUI : public CCmdUI {
public:
    // Set before any update. Each override changes the control only when its state differs, so
    // controls whose state is unchanged are not touched.
    CWnd* control = nullptr;
    void Enable(BOOL on) override {
        CCmdUI::Enable(on);
        // Compared as booleans, since any nonzero BOOL means enabled.
        if ((control->IsWindowEnabled() != FALSE) != (on != FALSE))
            control->EnableWindow(on);
    }
    void SetCheck(int check) override {
        CCmdUI::SetCheck(check);
        if (auto* b = qobject_cast<QAbstractButton*>(control->GetWidget()))
            if (b->isCheckable() && b->isChecked() != (check != 0))
                b->setChecked(check != 0);
    }
    void SetText(const char* text) override {
        CCmdUI::SetText(text);
        if (control->GetWindowText() != CString(text))
            control->SetWindowText(text);
    }
};

bool IsPushButton(const CWnd* w) {
    auto* b = qobject_cast<QPushButton*>(w->GetWidget());
    return b && !b->isCheckable();
}
} // namespace

BOOL CDialogBar::Create(CWnd* parent, UINT templateId, UINT style, UINT id) {
    const DialogTemplate* tmpl = FindDialogTemplate(templateId);
    return tmpl ? CreateIndirect(parent, *tmpl, style, id) : FALSE;
}

BOOL CDialogBar::CreateIndirect(CWnd* parent, const DialogTemplate& tmplRef, UINT style, UINT id) {
    const DialogTemplate* tmpl = &tmplRef;
    if (!parent || !parent->GetWidget())
        return FALSE;
    m_templateId = tmpl->id;
    m_barStyle = style;
    auto* w = new QWidget(parent->GetWidget());
    // WS_VISIBLE is stripped so the bar stays hidden until OnInitDialogBar succeeds.
    if (!FinishCreate(w, WndKind::Custom, (style & ~WS_VISIBLE) | WS_CHILD, 0, CRect(), parent, id, nullptr))
        return FALSE;
    BuildDialogControls(this, *tmpl);
    HoldDialogEditHeights(this);
    if (auto* layout = w->layout())
        layout->setContentsMargins(2, 2, 2, 2);
    // A failed initialisation destroys the bar and reports failure.
    if (!OnInitDialogBar()) {
        DestroyWindow();
        return FALSE;
    }
    if (style & WS_VISIBLE)
        ShowWindow(SW_SHOWNOACTIVATE);
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent))
        frame->RecalcLayout();
    return TRUE;
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    if (!target || !IsWindowVisible())
        return;
    const auto& children = GetChildren();
    const UINT count = static_cast<UINT>(children.size());
    UINT index = 0;
    // Iterates a copy, so a handler that adds or removes children cannot disturb the loop.
    for (CWnd* child : std::vector<CWnd*>(children)) {
        const int id = child->GetDlgCtrlID();
        // Children with these ids get no update but still use up an index. For example, with three
        // children and the middle one skipped, the last has index 2.
        if (id == 0 || id == 0xFFFF || id == -1) {
            ++index;
            continue;
        }
        CControlCmdUI ui;
        ui.control = child;
        ui.m_nID = static_cast<UINT>(id);
        ui.m_nIndex = index++;
        ui.m_nIndexMax = count;
        // Only plain push buttons are disabled for lack of a handler; other controls keep their
        // state.
        ui.DoUpdate(target, disableIfNoHandler && IsPushButton(child));
    }
}

BOOL CDialogBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    // The bar's controls speak to the frame, as if they sat in it.
    CWnd* owner = GetOwner();
    return owner && owner->OnCmdMsg(LOWORD(wParam), HIWORD(wParam), nullptr);
}

BOOL CDialogBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (CWnd::OnNotify(wParam, lParam, result))
        return TRUE;
    CWnd* owner = GetOwner();
    // Without an owner the notification is unhandled. With one, the owner's answer becomes the
    // result and the notification counts as handled.
    if (!owner)
        return FALSE;
    *result = owner->SendMessage(WM_NOTIFY, wParam, lParam);
    return TRUE;
}

// ---- band row ------------------------------------------------------------------------------

BOOL CReBar::Create(CWnd* parent, DWORD, DWORD style, UINT id) {
    if (!parent || !parent->GetWidget())
        return FALSE;
    m_barStyle = style;
    auto* w = new QWidget(parent->GetWidget());
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // The trailing stretch keeps the bands packed at the start; AddBar inserts before it.
    layout->addStretch(1);
    if (!FinishCreate(w, WndKind::Custom, style | WS_CHILD, 0, CRect(), parent, id, nullptr))
        return FALSE;
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent))
        frame->RecalcLayout();
    return TRUE;
}

BOOL CReBar::AddBar(CWnd* bar, const char*, void*, DWORD) {
    auto* layout = GetWidget() ? qobject_cast<QHBoxLayout*>(GetWidget()->layout()) : nullptr;
    QWidget* w = bar ? bar->GetWidget() : nullptr;
    if (!layout || !w)
        return FALSE;
    // The bar leaves the frame's own bar rows for this one.
    if (auto* frame = dynamic_cast<CFrameWnd*>(GetParent()))
        if (auto* tb = qobject_cast<QToolBar*>(w); tb && frame->GetMainWindowWidget())
            frame->GetMainWindowWidget()->removeToolBar(tb);
    // A bar still held in another container, such as a host tool bar, is taken out of it, and the
    // container is deleted later.
    if (QWidget* old = BarContainerWidget(bar); old && old != w) {
        // The host tool bar's widget action owns the bar's widget and would delete it with
        // the host: the action leaves the host first and stays with the band row.
        if (auto* host = qobject_cast<QToolBar*>(old))
            for (QAction* a : host->actions())
                if (auto* wa = qobject_cast<QWidgetAction*>(a); wa && wa->defaultWidget() == w) {
                    host->removeAction(wa);
                    wa->setParent(GetWidget());
                }
        w->setParent(nullptr);
        old->deleteLater();
    }
    // The bar is now its own container, and the band-row property points back at this row.
    w->setProperty("lmBarContainer", QVariant());
    w->setProperty("lmBandRow", QVariant::fromValue(static_cast<void*>(this)));
    w->setParent(GetWidget());
    // Before the trailing stretch.
    layout->insertWidget(layout->count() - 1, w, 0);
    w->setVisible(bar->GetStyle() & WS_VISIBLE);
    m_bands.push_back(bar);
    if (auto* frame = dynamic_cast<CFrameWnd*>(GetParent()))
        frame->RecalcLayout();
    return TRUE;
}

// Gives all the stretch to one band: every layout item, the trailing stretch included, is set to 0
// first, then the band gets 1. An out-of-range index changes nothing.
void CReBar::MaximizeBand(int index) {
    auto* layout = GetWidget() ? qobject_cast<QHBoxLayout*>(GetWidget()->layout()) : nullptr;
    if (!layout || index < 0 || index >= GetBandCount())
        return;
    for (int i = 0; i < layout->count(); ++i)
        layout->setStretch(i, 0);
    const int at = layout->indexOf(m_bands[static_cast<size_t>(index)]->GetWidget());
    if (at >= 0)
        layout->setStretch(at, 1);
}

CWnd* CReBar::GetBandBar(int index) const {
    return index >= 0 && index < GetBandCount() ? m_bands[static_cast<size_t>(index)] : nullptr;
}

// A band counts only while its window exists and it is styled visible.
bool CReBar::AnyBandVisible() const {
    for (CWnd* b : m_bands)
        if (b->IsWindow() && (b->GetStyle() & WS_VISIBLE))
            return true;
    return false;
}

// The band row has no update handlers of its own.
void CReBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}
