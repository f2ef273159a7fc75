/*
 * CMenu wraps a QMenu, either owning it (created or loaded) or viewing one that another CMenu
 * owns. Each item is a QAction with its command id in a dynamic property; separators count as id 0
 * and popups as kPopupId. A loaded resource becomes a tree of child CMenus kept in m_loaded, and
 * GetSubMenu caches non-owning views in m_wrappers, so the pointers it hands out live until
 * DestroyMenu. Menus are refreshed on opening: the aboutToShow handlers set up by SetUpdateTarget
 * or WirePopups run CCmdUI updates against a command target, and WirePopups also sends
 * WM_INITMENU/WM_INITMENUPOPUP to a window. TrackPopupMenu wires the popups, runs the menu inside
 * a nested loop and reports the chosen id.
 */
#include "platform/ui/CMenu.h"

#include <utility>

#include <QCoreApplication>
#include <QMenu>
#include <QPainter>
#include <QPaintEvent>
#include <QWidgetAction>

#include "platform/ui/CCmdUI.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/FrameworkIds.h"
#include "platform/ui/CImageDC.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/MenuResource.h"
#include "platform/ui/ModalHooks.h"
#include "platform/ui/NestedLoop.h"
#include "platform/ui/OwnerDraw.h"
#include "platform/ui/UiText.h"

namespace {

// Name of the dynamic property that holds an item's command id.
constexpr const char* kIdProperty = "lmId";
// Id reported for a popup item: all bits set, the same value that GetMenuState and
// GetMenuItemCount return for failure.
constexpr UINT kPopupId = 0xFFFFFFFFu;

// Separators give 0 and popups kPopupId whatever their property says; an action without the
// property reads as 0, which UpdateItems then skips.
UINT ActionId(const QAction* a) {
    if (a->isSeparator())
        return 0;
    if (a->menu())
        return kPopupId;
    return a->property(kIdProperty).toUInt();
}

// An owner-drawn menu item: sized by MeasureItem and painted by DrawItem of its menu.
class OwnerDrawItem : public QWidget {
public:
    OwnerDrawItem(CMenu* menu, QAction* action, UINT id, DWORD_PTR data)
        : m_menu(menu), m_action(action), m_id(id), m_data(data) {
        setMouseTracking(true);
        // Only the type, id and data are set before MeasureItem, which is expected to fill in the
        // width and height.
        MEASUREITEMSTRUCT mis;
        mis.CtlType = ODT_MENU;
        mis.itemID = id;
        mis.itemData = data;
        m_menu->MeasureItem(&mis);
        // The measured width is the least: the item spans the menu's width as its siblings do.
        setMinimumWidth(static_cast<int>(std::max<UINT>(mis.itemWidth, 8)));
        // The height is fixed at no less than 8 pixels so a zero measure still leaves a visible
        // row.
        setFixedHeight(static_cast<int>(std::max<UINT>(mis.itemHeight, 8)));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // The menu object goes before the Qt menu that shows this item (which is deleted later):
    // the item then draws nothing.
    void Detach() { m_menu = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_menu)
            return;
        // DrawItem gets a DC on an off-screen image prefilled with the window colour, so the
        // handler draws on the menu background and the widget paints the finished image.
        QImage image(size(), QImage::Format_RGB32);
        image.fill(palette().color(QPalette::Window));
        {
            CImageDC dc(&image);
            DRAWITEMSTRUCT dis;
            dis.CtlType = ODT_MENU;
            dis.itemID = m_id;
            dis.itemAction = ODA_DRAWENTIRE;
            // Hover counts as selection; enterEvent and leaveEvent repaint so the highlight
            // follows the pointer.
            dis.itemState = underMouse() ? ODS_SELECTED : 0;
            if (!m_action->isEnabled())
                dis.itemState |= ODS_GRAYED;
            dis.pDC = &dc;
            dis.hDC = dc.GetSafeHdc();
            dis.rcItem = CRect(0, 0, width(), height());
            dis.itemData = m_data;
            m_menu->DrawItem(&dis);
        }
        QPainter(this).drawImage(0, 0, image);
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
    // A press left over from an earlier showing must not make the next release choose the item.
    void hideEvent(QHideEvent*) override { m_pressed = false; }
    void mousePressEvent(QMouseEvent*) override { m_pressed = true; }
    void mouseReleaseEvent(QMouseEvent*) override {
        // Only a click on the item chooses it: the release of the button whose press opened
        // the menu lands here too when the menu opens under the pointer.
        const bool pressed = std::exchange(m_pressed, false);
        if (!pressed || !m_action->isEnabled())
            return;
        m_action->trigger();
        // The nearest enclosing QMenu is closed, the way a normal item closes its menu after
        // triggering.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* menu = qobject_cast<QMenu*>(w)) {
                menu->close();
                break;
            }
    }

private:
    CMenu* m_menu;
    QAction* m_action;
    UINT m_id;
    DWORD_PTR m_data;
    bool m_pressed = false;
};

// The action that an exec of the menu chose, found by id through the sub-menus.
UINT ChosenId(QAction* chosen) { return chosen ? chosen->property(kIdProperty).toUInt() : 0; }

} // namespace

CMenu::CMenu() = default;

CMenu::~CMenu() { DestroyMenu(); }

BOOL CMenu::CreateMenu() { return CreatePopupMenu(); }

BOOL CMenu::CreatePopupMenu() {
    if (m_menu)
        return FALSE;
    // The QMenu has no Qt parent; this object owns it until DestroyMenu or the destructor.
    m_menu = new QMenu;
    m_owns = true;
    return TRUE;
}

// For a view (m_owns false) the Qt menu is only forgotten. Children in m_loaded release their own
// Qt menus as they are destroyed here, and every cached view becomes invalid.
BOOL CMenu::DestroyMenu() {
    if (m_menu && m_owns)
        Release(m_menu.data());
    m_wrappers.clear();
    m_loaded.clear();
    m_menu = nullptr;
    m_owns = false;
    return TRUE;
}

void CMenu::Release(QMenu* menu) {
    // Nothing of the Qt menu and its popups may reach this object or its wrappers again.
    std::vector<QMenu*> pending{menu};
    while (!pending.empty()) {
        QMenu* m = pending.back();
        pending.pop_back();
        QObject::disconnect(m, &QMenu::aboutToShow, nullptr, nullptr);
        for (QAction* a : m->actions()) {
            if (a->menu())
                pending.push_back(a->menu());
            if (auto* wa = qobject_cast<QWidgetAction*>(a))
                if (auto* item = dynamic_cast<OwnerDrawItem*>(wa->defaultWidget()))
                    item->Detach();
        }
    }
    // A menu's own action may be in delivery (File > Exit closes the frame that owns the
    // menu, from the menu's triggered signal): it is deleted once control is back in the
    // event loop, as Qt deletes its widgets.
    if (QCoreApplication::instance())
        menu->deleteLater();
    else
        delete menu;
}

void CMenu::Build(const std::vector<MenuItemRes>& items) {
    for (const MenuItemRes& item : items) {
        if (item.separator) {
            m_menu->addSeparator();
        } else if (item.popup || !item.children.empty()) {
            auto sub = std::make_unique<CMenu>();
            sub->CreatePopupMenu();
            sub->Build(item.children);
            QAction* a = m_menu->addMenu(sub->m_menu);
            a->setText(ToQString(item.text));
            m_loaded.push_back(std::move(sub));
        } else {
            // Resource items go through MakeAction like appended strings, so they carry their id
            // the same way.
            QAction* a = MakeAction(MF_STRING, item.id, item.text.GetString());
            a->setEnabled(!item.grayed);
            if (item.checked) {
                a->setCheckable(true);
                a->setChecked(true);
            }
            m_menu->addAction(a);
        }
    }
}

BOOL CMenu::LoadMenu(UINT resourceId) {
    const MenuRes* res = FindMenuResource(resourceId);
    return res ? LoadMenuIndirect(*res) : FALSE;
}

BOOL CMenu::LoadMenuIndirect(const MenuRes& resource) {
    // Returns FALSE without changes when a menu already exists, because CreatePopupMenu would
    // refuse as well.
    if (m_menu)
        return FALSE;
    CreatePopupMenu();
    Build(resource.items);
    return TRUE;
}

CMenu* CMenu::GetSubMenu(int pos) const {
    if (!m_menu || pos < 0 || pos >= m_menu->actions().size())
        return nullptr;
    QMenu* sub = m_menu->actions()[pos]->menu();
    if (!sub)
        return nullptr;
    // Lookup order: loaded children first, then views handed out earlier, so repeated calls for
    // one popup return the same pointer.
    for (const auto& m : m_loaded)
        if (m->m_menu == sub)
            return m.get();
    for (const auto& m : m_wrappers)
        if (m->m_menu == sub)
            return m.get();
    // A popup this object does not own (inserted with MF_POPUP, for example) gets a non-owning
    // view, cached in m_wrappers until DestroyMenu.
    auto view = std::make_unique<CMenu>();
    view->m_menu = sub;
    view->m_owns = false;
    m_wrappers.push_back(std::move(view));
    return m_wrappers.back().get();
}

QAction* CMenu::MakeAction(UINT flags, UINT_PTR id, const char* text) {
    QAction* a = nullptr;
    if (flags & MF_OWNERDRAW) {
        auto* wa = new QWidgetAction(m_menu);
        // For owner-drawn items the text pointer is passed as the item data for MeasureItem and
        // DrawItem, not as a label.
        wa->setDefaultWidget(new OwnerDrawItem(this, wa, static_cast<UINT>(id), reinterpret_cast<DWORD_PTR>(text)));
        a = wa;
    } else {
        a = new QAction(ToQString(text), m_menu);
    }
    a->setProperty(kIdProperty, static_cast<uint>(id));
    a->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
    if (flags & MF_CHECKED) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    return a;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrSubMenu, const char* text) {
    // The position -1 is negative as an int, so InsertMenu finds no action to insert before and
    // appends.
    return InsertMenu(static_cast<UINT>(-1), flags | MF_BYPOSITION, idOrSubMenu, text);
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrSubMenu, const char* text) {
    if (!m_menu)
        return FALSE;
    QAction* before = nullptr;
    QMenu* target = m_menu;
    if (flags & MF_BYPOSITION) {
        const auto actions = m_menu->actions();
        // An out-of-range position leaves before null, which makes the insert an append.
        if (static_cast<int>(position) >= 0 && static_cast<int>(position) < actions.size())
            before = actions[static_cast<int>(position)];
    } else {
        // By command the item is searched through the popups as well, and the new item goes into
        // whichever menu holds it, in front of it.
        before = Find(position, flags, &target);
        if (!before)
            return FALSE;
    }
    if (flags & MF_SEPARATOR) {
        target->insertSeparator(before);
        return TRUE;
    }
    if (flags & MF_POPUP) {
        // The popup's QMenu is inserted as it is; the passed CMenu keeps ownership of it.
        auto* sub = reinterpret_cast<CMenu*>(idOrSubMenu);
        if (!sub || !sub->m_menu)
            return FALSE;
        QAction* a = target->insertMenu(before, sub->m_menu);
        a->setText(ToQString(text));
        return TRUE;
    }
    target->insertAction(before, MakeAction(flags, idOrSubMenu, text));
    return TRUE;
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR id, const char* text) {
    QMenu* owner = nullptr;
    QAction* a = Find(position, flags, &owner);
    if (!a)
        return FALSE;
    // A change of kind needs a new action: the new one is inserted in front of the old, at the
    // same position or id, and then the old one is taken out.
    if (flags & (MF_SEPARATOR | MF_POPUP | MF_OWNERDRAW)) {
        InsertMenu(position, flags, id, text);
        owner->removeAction(a);
        return TRUE;
    }
    a->setText(ToQString(text));
    a->setProperty(kIdProperty, static_cast<uint>(id));
    a->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
    // The check state is replaced outright: flags without MF_CHECKED make the item uncheckable.
    a->setCheckable(flags & MF_CHECKED);
    a->setChecked(flags & MF_CHECKED);
    return TRUE;
}

BOOL CMenu::RemoveMenu(UINT position, UINT flags) {
    QMenu* owner = nullptr;
    QAction* a = Find(position, flags, &owner);
    if (!a)
        return FALSE;
    owner->removeAction(a);
    // Only an action parented to the menu it sat in is deleted, and that happens later in case it
    // is being delivered; others stay with their own parent.
    if (a->parent() == owner)
        a->deleteLater();
    return TRUE;
}

QAction* CMenu::Find(UINT item, UINT flags, QMenu** owner) const {
    if (!m_menu)
        return nullptr;
    if (flags & MF_BYPOSITION) {
        const auto actions = m_menu->actions();
        if (owner)
            *owner = m_menu;
        // By position, both out-of-range and negative positions give null; popups and separators
        // count as positions.
        return static_cast<int>(item) >= 0 && static_cast<int>(item) < actions.size() ? actions[static_cast<int>(item)] : nullptr;
    }
    // By command: this menu first, then its popups, breadth first.
    std::vector<QMenu*> pending{m_menu};
    while (!pending.empty()) {
        // Taking from the front makes the search breadth first, so a match in this menu beats one
        // with the same id in a popup. Popups are never matched by id, only searched.
        QMenu* m = pending.front();
        pending.erase(pending.begin());
        for (QAction* a : m->actions()) {
            if (a->menu()) {
                pending.push_back(a->menu());
            } else if (!a->isSeparator() && ActionId(a) == item) {
                if (owner)
                    *owner = m;
                return a;
            }
        }
    }
    return nullptr;
}

// (UINT)-1 signals that there is no menu, as opposed to an empty one (0).
UINT CMenu::GetMenuItemCount() const { return m_menu ? static_cast<UINT>(m_menu->actions().size()) : static_cast<UINT>(-1); }

UINT CMenu::GetMenuItemID(int pos) const {
    QAction* a = Find(static_cast<UINT>(pos), MF_BYPOSITION);
    // A missing position also gives kPopupId; a separator gives 0.
    return a ? ActionId(a) : kPopupId;
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const {
    QAction* a = Find(item, flags);
    if (!a)
        return static_cast<UINT>(-1);
    UINT s = 0;
    if (a->isSeparator())
        s |= MF_SEPARATOR;
    if (a->menu())
        s |= MF_POPUP;
    if (!a->isEnabled())
        s |= MF_GRAYED;
    if (a->isChecked())
        s |= MF_CHECKED;
    return s;
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
    QAction* a = Find(item, flags);
    text = a ? FromQString(a->text()) : CString();
    return text.GetLength();
}

UINT CMenu::CheckMenuItem(UINT item, UINT check) {
    // Only the MF_BYPOSITION bit of check selects the lookup; the return is the previous state,
    // MF_CHECKED or MF_UNCHECKED.
    QAction* a = Find(item, check & MF_BYPOSITION);
    if (!a)
        return static_cast<UINT>(-1);
    const UINT old = a->isChecked() ? MF_CHECKED : MF_UNCHECKED;
    a->setCheckable(true);
    a->setChecked(check & MF_CHECKED);
    return old;
}

UINT CMenu::EnableMenuItem(UINT item, UINT enable) {
    QAction* a = Find(item, enable & MF_BYPOSITION);
    if (!a)
        return static_cast<UINT>(-1);
    const UINT old = a->isEnabled() ? MF_ENABLED : MF_GRAYED;
    // Both MF_GRAYED and MF_DISABLED disable the action; the previous state comes back as
    // MF_ENABLED or MF_GRAYED.
    a->setEnabled(!(enable & (MF_GRAYED | MF_DISABLED)));
    return old;
}

BOOL CMenu::CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags) {
    BOOL found = FALSE;
    // Each id from first to last that exists is made checkable, and only item is checked. For ids
    // 10..12 and item 11, 10 and 12 are unchecked; the result is TRUE only if 11 exists.
    for (UINT i = first; i <= last; ++i) {
        QAction* a = Find(i, flags);
        if (!a)
            continue;
        a->setCheckable(true);
        a->setChecked(i == item);
        found = found || i == item;
    }
    return found;
}

void CMenu::UpdateItems(CCmdTarget* target, BOOL disableIfNoHandler) {
    if (!m_menu || !target)
        return;
    const auto actions = m_menu->actions();
    // A snapshot with guarded pointers: an action deleted or removed by a handler is skipped, but
    // its index still counts, so later items keep their original positions.
    std::vector<QPointer<QAction>> guarded(actions.begin(), actions.end());
    UINT index = 0;
    for (const QPointer<QAction>& a : guarded) {
        // An update handler may rewrite the menu (the recent-file list does).
        if (!a || !m_menu->actions().contains(a.data())) {
            ++index;
            continue;
        }
        const UINT id = ActionId(a);
        if (id != 0 && id != kPopupId) {
            CCmdUI ui;
            ui.m_nID = id;
            ui.m_nIndex = index;
            // m_nIndexMax is the size of the snapshot, not of the menu as rewritten by handlers.
            ui.m_nIndexMax = static_cast<UINT>(actions.size());
            ui.m_pMenu = this;
            ui.DoUpdate(target, disableIfNoHandler);
            ApplyCmdUI(ui, a, true);
        }
        ++index;
    }
}

void CMenu::SetUpdateTarget(CCmdTarget* target) {
    if (!m_menu)
        return;
    for (QAction* a : m_menu->actions()) {
        if (!a->menu())
            continue;
        QMenu* sub = a->menu();
        // Old handlers are cut first so that calling this again does not stack updates; the
        // wrapper captured here stays alive in this object's lists.
        QObject::disconnect(sub, &QMenu::aboutToShow, nullptr, nullptr);
        const int pos = static_cast<int>(m_menu->actions().indexOf(a));
        CMenu* wrapper = GetSubMenu(pos);
        QObject::connect(sub, &QMenu::aboutToShow, sub, [wrapper, target]() { wrapper->UpdateItems(target); });
        wrapper->SetUpdateTarget(target);
    }
}

namespace {
// Raised when a popup shows and lowered when it hides, never below zero; WirePopups sends
// WM_INITMENU only when the count reaches 1, at the start of a session.
int g_openPopups = 0; // popups of the menu session being shown
}

void CMenu::SetNotifyWindow(CWnd* wnd) { WirePopups(this, wnd, wnd); }

void CMenu::WirePopups(CMenu* root, CCmdTarget* target, CWnd* notify) {
    if (!m_menu)
        return;
    const auto actions = m_menu->actions();
    for (int pos = 0; pos < actions.size(); ++pos) {
        QAction* a = actions[pos];
        if (!a->menu())
            continue;
        QMenu* sub = a->menu();
        CMenu* wrapper = GetSubMenu(pos);
        QObject::disconnect(sub, &QMenu::aboutToShow, nullptr, nullptr);
        QObject::disconnect(sub, &QMenu::aboutToHide, nullptr, nullptr);
        // The window may be deleted while its menu is open (a timer closes it).
        const CWndWatch watch(notify);
        // Only the direct popups of the root count as top level. SetNotifyWindow makes this menu
        // the root, while TrackPopupMenu passes no root because it sends WM_INITMENU itself.
        const bool topLevel = root == this;
        QObject::connect(sub, &QMenu::aboutToShow, sub, [=]() {
            ++g_openPopups;
            // Popups added since the last opening get wired too.
            wrapper->WirePopups(root, target, notify);
            LRESULT handled = 0;
            if (notify && watch.Get()) {
                if (topLevel && g_openPopups == 1)
                    notify->SendMessage(WM_INITMENU, reinterpret_cast<WPARAM>(root));
                handled = notify->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(wrapper),
                                              MAKELPARAM(pos, 0));
            }
            // A nonzero reply to WM_INITMENUPOPUP means the window updated the popup, so the
            // CCmdUI pass is skipped; it is also skipped when the notify window has been deleted.
            if (!handled && target && (!notify || watch.Get()))
                wrapper->UpdateItems(target);
        });
        QObject::connect(sub, &QMenu::aboutToHide, sub, []() {
            if (g_openPopups > 0)
                --g_openPopups;
        });
    }
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd, const RECT*) {
    if (!m_menu)
        return FALSE;
    // The menu's loop lets timers and posted messages run: the window it is for, or one whose
    // handler opened it, may be deleted before a choice is made. Then nothing is chosen.
    CNestedLoop loop(wnd);
    const CWndWatch owner(wnd);
    // The loop may already be lost on entry, in which case nothing is shown.
    if (loop.Lost())
        return FALSE;
    // The owner learns of the menu first (it may add entries), then the items update.
    LRESULT handled = 0;
    if (wnd) {
        wnd->SendMessage(WM_INITMENU, reinterpret_cast<WPARAM>(this));
        handled = wnd->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(this), MAKELPARAM(0, 0));
    }
    if (!handled)
        UpdateItems(wnd);
    // The root is passed as null, so no popup sends WM_INITMENU again; it was sent above.
    WirePopups(nullptr, wnd, wnd);
    UINT chosen = 0;
    if (HasPopupMenuHandler()) {
        chosen = RunPopupMenuHandler(*this, x, y);
    } else {
        QPoint at(x, y);
        const QSize size = m_menu->sizeHint();
        // The point names the aligned edge. For x = 100 and a menu 80 wide, TPM_RIGHTALIGN opens
        // it at 20 and TPM_CENTERALIGN at 60.
        if (flags & TPM_RIGHTALIGN)
            at.rx() -= size.width();
        else if (flags & TPM_CENTERALIGN)
            at.rx() -= size.width() / 2;
        if (flags & TPM_BOTTOMALIGN)
            at.ry() -= size.height();
        else if (flags & TPM_VCENTERALIGN)
            at.ry() -= size.height() / 2;
        // An owner-drawn item triggers its action itself, which exec does not answer.
        QPointer<QAction> triggered;
        QPointer<QMenu> menu(m_menu);
        const auto connection = QObject::connect(m_menu, &QMenu::triggered, m_menu,
                                                 [&triggered](QAction* a) { triggered = a; });
        // The end callback closes the menu only if its QMenu still exists.
        loop.SetEnd([menu] {
            if (menu)
                menu->close();
        });
        // The QMenu may be deleted during exec; the guarded pointer lets the code below see that,
        // and the connection then went with the menu.
        QPointer<QAction> result = menu->exec(at);
        if (menu)
            QObject::disconnect(connection);
        // The action exec returns wins; otherwise the one an owner-drawn item triggered. No choice
        // gives 0.
        chosen = ChosenId(result ? result.data() : triggered.data());
    }
    if (loop.Lost())
        return FALSE;
    // With TPM_RETURNCMD the id itself is returned, so 0 means nothing was chosen, and no
    // WM_COMMAND is sent.
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    // WM_COMMAND goes only to an owner still alive, and only for a nonzero choice; the result is
    // TRUE whether or not anything was chosen.
    if (CWnd* to = owner.Get(); chosen && to && !(flags & TPM_NONOTIFY))
        to->SendMessage(WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return TRUE;
}

// The default handlers draw and measure nothing, so owner-drawn items need a subclass that
// overrides both.
void CMenu::DrawItem(DRAWITEMSTRUCT*) {}
void CMenu::MeasureItem(MEASUREITEMSTRUCT*) {}
