/*
 * Keeps the status bar's panes in a vector on its StatusBarWidget and edits them in place. Each
 * accessor finds the widget by dynamic_cast and returns zero, empty or FALSE when the widget is
 * missing or the index is out of range. Setters that change what is drawn call update() so the bar
 * repaints. OnUpdateCmdUI walks the panes and runs each pane's update handler through a command-UI
 * object that writes back through SetPaneText and SetPaneStyle.
 */
#include "platform/ui/CStatusBar.h"

#include "platform/base/StringTable.h"
#include "platform/gdi/CIcon.h"
#include "platform/ui/CCmdUI.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/StatusBarWidget.h"
#include "platform/ui/UiText.h"

namespace {
StatusBarWidget* Bar(const CWnd* w) { return dynamic_cast<StatusBarWidget*>(w->GetWidget()); }
// The pointer points into the panes vector, so it is only good until SetIndicators clears and
// refills that vector.
StatusBarWidget::Pane* PaneAt(const CWnd* w, int index) {
    auto* b = Bar(w);
    return b && index >= 0 && index < static_cast<int>(b->panes.size()) ? &b->panes[static_cast<size_t>(index)] : nullptr;
}
} // namespace

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) { return CreateEx(parent, 0, style, id); }

BOOL CStatusBar::CreateEx(CWnd* parent, DWORD, DWORD style, UINT id) {
    if (!parent || !parent->GetWidget())
        return FALSE;
    // The widget is made as a child of the parent's widget before FinishCreate, so a parent
    // without a widget fails early; the control style argument is not used.
    auto* w = new StatusBarWidget(parent->GetWidget());
    return FinishCreate(w, WndKind::StatusBar, style | WS_CHILD, 0, CRect(), parent, id, nullptr);
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
    auto* b = Bar(this);
    // A count of 0 with null ids is accepted and leaves the bar with no panes.
    if (!b || count < 0 || (count > 0 && !ids))
        return FALSE;
    b->panes.clear();
    for (int i = 0; i < count; ++i) {
        StatusBarWidget::Pane p;
        p.id = ids[i];
        // Separator panes get no text and a width of 0; the others are measured in the bar's font.
        p.text = ids[i] == ID_SEPARATOR ? QString() : ToQString(LoadStringResource(ids[i]));
        p.width = ids[i] == ID_SEPARATOR ? 0 : TextPixelWidth(b->font(), p.text);
        // Only the first pane stretches without borders: ids {ID_SEPARATOR, A, B} give a
        // stretching pane 0 and normal panes for A and B.
        p.style = i == 0 ? (SBPS_NOBORDERS | SBPS_STRETCH) : SBPS_NORMAL;
        b->panes.push_back(p);
    }
    b->update();
    return TRUE;
}

int CStatusBar::GetCount() const {
    auto* b = Bar(this);
    return b ? static_cast<int>(b->panes.size()) : 0;
}

int CStatusBar::CommandToIndex(UINT id) const {
    auto* b = Bar(this);
    for (size_t i = 0; b && i < b->panes.size(); ++i)
        if (b->panes[i].id == id)
            return static_cast<int>(i);
    return -1;
}

UINT CStatusBar::GetItemID(int index) const {
    auto* p = PaneAt(this, index);
    return p ? p->id : 0;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
    if (auto* p = PaneAt(this, index)) {
        p->id = id;
        p->style = style;
        // Negative widths are clamped to 0.
        p->width = std::max(0, width);
        Bar(this)->update();
    }
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
    auto* p = PaneAt(this, index);
    id = p ? p->id : 0;
    style = p ? p->style : 0;
    width = p ? p->width : 0;
}

UINT CStatusBar::GetPaneStyle(int index) const {
    auto* p = PaneAt(this, index);
    return p ? p->style : 0;
}

void CStatusBar::SetPaneStyle(int index, UINT style) {
    if (auto* p = PaneAt(this, index)) {
        p->style = style;
        Bar(this)->update();
    }
}

BOOL CStatusBar::SetPaneText(int index, const char* text, BOOL update) {
    auto* p = PaneAt(this, index);
    if (!p)
        return FALSE;
    p->text = ToQString(text);
    // With update FALSE, the new text appears only at the next repaint.
    if (update)
        Bar(this)->update();
    return TRUE;
}

CString CStatusBar::GetPaneText(int index) const {
    auto* p = PaneAt(this, index);
    return p ? FromQString(p->text) : CString();
}

BOOL CStatusBar::GetItemRect(int index, RECT* rect) const {
    auto* b = Bar(this);
    if (!b || !rect || index < 0 || index >= static_cast<int>(b->panes.size()))
        return FALSE;
    // PaneRects uses the same positions as panes; left plus width gives the RECT's exclusive right
    // edge, and top plus height its bottom.
    const QRect r = b->PaneRects()[static_cast<size_t>(index)];
    *rect = CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    return TRUE;
}

void CStatusBar::SetPaneIcon(int index, const CIcon* icon) {
    if (auto* p = PaneAt(this, index)) {
        // A null icon stores a null image, which removes the pane's icon.
        p->icon = icon ? icon->Image() : QImage();
        Bar(this)->update();
    }
}

void CStatusBar::SetPaneTip(int index, const char* tip) {
    // Changing a tip does not repaint the bar.
    if (auto* p = PaneAt(this, index))
        p->tip = ToQString(tip);
}

CString CStatusBar::GetPaneTip(int index) const {
    auto* p = PaneAt(this, index);
    return p ? FromQString(p->tip) : CString();
}

int CStatusBar::GetTextWidth(const char* text) const {
    auto* b = Bar(this);
    return b ? TextPixelWidth(b->font(), ToQString(text)) : 0;
}

namespace {
// A pane's state as its update handler sets it: text and enabled.
class CStatusCmdUI : public CCmdUI {
public:
    // The bar whose pane m_nIndex this object writes to; it must be set before DoUpdate.
    CStatusBar* bar = nullptr;
    void Enable(BOOL on) override {
        CCmdUI::Enable(on);
        const UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex));
        // The style is written only when it changes, so a pane that stays the same is not
        // repainted on every idle pass.
        const UINT next = on ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED);
        if (next != style)
            bar->SetPaneStyle(static_cast<int>(m_nIndex), next);
    }
    void SetText(const char* text) override {
        CCmdUI::SetText(text);
        if (bar->GetPaneText(static_cast<int>(m_nIndex)) != CString(text))
            bar->SetPaneText(static_cast<int>(m_nIndex), text);
    }
    void SetCheck(int check) override {
        CCmdUI::SetCheck(check);
        const UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex));
        // A checked pane gains SBPS_POPOUT and an unchecked one loses it.
        const UINT next = check ? (style | SBPS_POPOUT) : (style & ~SBPS_POPOUT);
        if (next != style)
            bar->SetPaneStyle(static_cast<int>(m_nIndex), next);
    }
};
} // namespace

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    // When the bar is hidden or there is no target, the whole pass is skipped.
    if (!IsWindowVisible() || !target)
        return;
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        const UINT id = GetItemID(i);
        // Separators have id 0 and are never offered to a handler.
        if (id == ID_SEPARATOR)
            continue;
        CStatusCmdUI ui;
        ui.bar = this;
        ui.m_nID = id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_nIndexMax = static_cast<UINT>(count);
        // A pane nobody answers keeps its text: panes are not commands.
        ui.DoUpdate(target, FALSE);
        (void)disableIfNoHandler;
    }
}
