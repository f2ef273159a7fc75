/*
 * Builds a tool bar on a QToolBar from a tool-bar resource. Each entry becomes a QAction that
 * carries its command id in a dynamic property, or becomes a separator when its id is zero.
 * Indexes count every action in order, separators included, so they match the resource's entries.
 * Clicks reach the owner as WM_COMMAND through each action's triggered signal. Enabling and
 * checking come from CCmdUI handlers that UpdateButtons runs.
 */
#include "platform/ui/CToolBar.h"

#include <cstring>

#include <QAction>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "platform/ui/CCmdUI.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/MenuResource.h"
#include "platform/ui/SvgFileIcon.h"
#include "platform/ui/UiText.h"

namespace {
// Dynamic property holding a button's command id; separators never get it, so it reads as 0 for
// them.
constexpr const char* kIdProperty = "lmId";
QToolBar* Bar(const CWnd* w) { return qobject_cast<QToolBar*>(w->GetWidget()); }
// Snapshot of the bar's actions in display order, separators included; it is empty for a null bar,
// so callers can index it without checking the bar.
std::vector<QAction*> Buttons(const QToolBar* b) {
    std::vector<QAction*> out;
    if (b)
        for (QAction* a : b->actions())
            out.push_back(a);
    return out;
}
} // namespace

// The control style and the borders are not used.
BOOL CToolBar::CreateEx(CWnd* parent, DWORD, DWORD style, const RECT&, UINT id) {
    if (!parent || !parent->GetWidget())
        return FALSE;
    auto* bar = new QToolBar(parent->GetWidget());
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return FinishCreate(bar, WndKind::ToolBar, style | WS_CHILD, 0, CRect(), parent, id, nullptr);
}

BOOL CToolBar::LoadToolBar(UINT resourceId) {
    const ToolBarRes* res = FindToolBarResource(resourceId);
    return res ? LoadToolBarIndirect(*res) : FALSE;
}

BOOL CToolBar::LoadToolBarIndirect(const ToolBarRes& resource) {
    const ToolBarRes* res = &resource;
    QToolBar* bar = Bar(this);
    if (!bar)
        return FALSE;
    // Loading replaces every earlier button; a second load does not append.
    bar->clear();
    for (const ToolBarButtonRes& b : res->buttons) {
        if (b.id == 0) {
            bar->addSeparator();
            continue;
        }
        // A picture of the program's own, as PNG or as SVG drawn at the screen's scale; an
        // SVG is read when the bar first shows it.
        const QString name = QString::fromStdString(b.icon);
        QIcon icon;
        bool pictured = false;
        // PNG is tried before SVG, so a PNG wins when both exist; an empty name skips both and
        // leaves the icon empty.
        for (const char* ext : {".png", ".svg"}) {
            const QString path = QStringLiteral(":/icons/") + name + QLatin1String(ext);
            if (!name.isEmpty() && QFile::exists(path)) {
                icon = std::strcmp(ext, ".svg") == 0 ? SvgFileIcon(path) : QIcon(path);
                pictured = true;
                break;
            }
        }
        QAction* a = new QAction(icon, ToQString(b.text), bar);
        a->setProperty(kIdProperty, b.id);
        a->setToolTip(ToQString(b.text));
        const UINT id = b.id;
        // The id is captured by value and the owner is looked up at click time.
        QObject::connect(a, &QAction::triggered, bar, [this, id]() {
            if (CWnd* owner = GetOwner())
                owner->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
        });
        if (b.dropDown) {
            auto* menu = new QMenu(bar);
            a->setMenu(menu);
            // The empty menu only gives the tool button its arrow; opening it sends the button's
            // id and its rectangle in bar coordinates instead.
            QObject::connect(menu, &QMenu::aboutToShow, bar, [this, id, menu]() {
                // The owner shows its own popup below the button.
                QTimer::singleShot(0, menu, &QMenu::close);
                NMTOOLBAR nm;
                nm.iItem = static_cast<int>(id);
                GetItemRect(CommandToIndex(id), &nm.rcButton);
                NotifyParent(&nm.hdr, TBN_DROPDOWN);
            });
        }
        bar->addAction(a);
        // The tool button exists once the action is added, so its popup mode and style are set
        // here.
        auto* tb = qobject_cast<QToolButton*>(bar->widgetForAction(a));
        if (tb && b.dropDown)
            tb->setPopupMode(QToolButton::MenuButtonPopup);
        // A button whose picture is missing still shows what it does.
        if (tb && !pictured)
            tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    return TRUE;
}

int CToolBar::GetCount() const { return static_cast<int>(Buttons(Bar(this)).size()); }

UINT CToolBar::GetItemID(int index) const {
    const auto buttons = Buttons(Bar(this));
    // An out-of-range index gives 0, as does a separator's index.
    if (index < 0 || index >= static_cast<int>(buttons.size()))
        return 0;
    return buttons[static_cast<size_t>(index)]->property(kIdProperty).toUInt();
}

int CToolBar::CommandToIndex(UINT id) const {
    const auto buttons = Buttons(Bar(this));
    for (size_t i = 0; i < buttons.size(); ++i)
        if (!buttons[i]->isSeparator() && buttons[i]->property(kIdProperty).toUInt() == id)
            return static_cast<int>(i);
    return -1;
}

void CToolBar::GetItemRect(int index, RECT* rect) const {
    if (!rect)
        return;
    *rect = CRect();
    QToolBar* bar = Bar(this);
    const auto buttons = Buttons(bar);
    // A bad index, or an action with no widget, leaves the rectangle empty. Right and bottom are
    // exclusive: geometry at (10, 2) sized 23 by 22 gives (10, 2, 33, 24).
    if (index < 0 || index >= static_cast<int>(buttons.size()))
        return;
    if (QWidget* w = bar->widgetForAction(buttons[static_cast<size_t>(index)])) {
        const QRect g = w->geometry();
        *rect = CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
    }
}

QAction* CToolBar::ActionOf(UINT id) const {
    const int index = CommandToIndex(id);
    return index < 0 ? nullptr : Buttons(Bar(this))[static_cast<size_t>(index)];
}

BOOL CToolBar::IsButtonEnabled(UINT id) const {
    QAction* a = ActionOf(id);
    return a && a->isEnabled();
}

BOOL CToolBar::IsButtonChecked(UINT id) const {
    QAction* a = ActionOf(id);
    return a && a->isChecked();
}

void CToolBar::UpdateButtons(CCmdTarget* target, BOOL disableIfNoHandler) {
    if (!target)
        target = GetOwner();
    if (!target)
        return;
    const auto buttons = Buttons(Bar(this));
    for (size_t i = 0; i < buttons.size(); ++i) {
        QAction* a = buttons[i];
        if (a->isSeparator())
            continue;
        CCmdUI ui;
        ui.m_nID = a->property(kIdProperty).toUInt();
        // The index counts separators, and the maximum is the whole action count.
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_nIndexMax = static_cast<UINT>(buttons.size());
        ui.DoUpdate(target, disableIfNoHandler);
        ApplyCmdUI(ui, a, false);
    }
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    // A hidden bar is skipped, so its buttons keep their last state.
    if (IsWindowVisible())
        UpdateButtons(target, disableIfNoHandler);
}

BOOL CToolBar::ClickButton(UINT id) {
    QAction* a = ActionOf(id);
    // An unknown or disabled button sends nothing; otherwise trigger goes through the same
    // connection as a real click.
    if (!a || !a->isEnabled())
        return FALSE;
    a->trigger();
    return TRUE;
}
