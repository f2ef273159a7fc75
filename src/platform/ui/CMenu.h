#pragma once
// CMenu: a menu bar or popup menu over QMenu, loaded from a menu resource or built at run
// time. Items are addressed by command id or by position; popups by position
// (GetSubMenu). Before a popup shows, each item's update handler runs (CCmdUI) through the
// window that owns the menu. TrackPopupMenu passes through the popup-menu hook, so tests
// choose an item without a display. Owner-drawn items (MF_OWNERDRAW) are measured and
// drawn by MeasureItem and DrawItem. User-interface thread only.
#include <memory>
#include <vector>

#include <QPointer>

#include "platform/base/CString.h"
#include "platform/ui/Messages.h"

#include <QMenu>
class QAction;
class CCmdTarget;
class CMenu;
struct DRAWITEMSTRUCT;
struct MEASUREITEMSTRUCT;

using HMENU = CMenu*;

inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_OWNERDRAW = 0x0100;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

class CMenu {
public:
    CMenu();
    virtual ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL LoadMenu(UINT resourceId);
    BOOL LoadMenuIndirect(const struct MenuRes& resource);
    BOOL DestroyMenu();
    HMENU GetSafeHmenu() const { return m_menu ? const_cast<CMenu*>(this) : nullptr; }
    QMenu* GetQMenu() const { return m_menu; }

    // The popup at position pos, null when that item is no popup.
    CMenu* GetSubMenu(int pos) const;
    // MF_POPUP: idOrSubMenu is the CMenu* of the popup (which must outlive this menu).
    BOOL AppendMenu(UINT flags, UINT_PTR idOrSubMenu = 0, const char* text = nullptr);
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR idOrSubMenu = 0, const char* text = nullptr);
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR id = 0, const char* text = nullptr);
    BOOL RemoveMenu(UINT position, UINT flags);
    BOOL DeleteMenu(UINT position, UINT flags) { return RemoveMenu(position, flags); }
    UINT GetMenuItemCount() const;
    // The command id at pos; -1 (as UINT) for a popup, 0 for a separator.
    UINT GetMenuItemID(int pos) const;
    // MF_CHECKED, MF_GRAYED, MF_SEPARATOR, MF_POPUP of an item; -1 (as UINT) when missing.
    UINT GetMenuState(UINT item, UINT flags) const;
    int GetMenuString(UINT item, CString& text, UINT flags) const;
    // Each answers the previous state, -1 (as UINT) when the item is missing.
    UINT CheckMenuItem(UINT item, UINT check);
    UINT EnableMenuItem(UINT item, UINT enable);
    BOOL CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags);
    // Shows the popup at screen point (x, y). TPM_RETURNCMD: answers the chosen command (0
    // when none); otherwise the command goes to wnd as WM_COMMAND and TRUE is answered.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd, const RECT* rect = nullptr);
    // Runs the update handlers of this menu's items through target.
    void UpdateItems(CCmdTarget* target, BOOL disableIfNoHandler = TRUE);
    // Makes every popup of this menu run its update handlers through target when it opens.
    void SetUpdateTarget(CCmdTarget* target);
    // Makes every popup of this menu send WM_INITMENUPOPUP (popup, MAKELPARAM(index, 0)) to
    // wnd when it opens, and WM_INITMENU (this menu) when the first popup of a menu session
    // opens. A window that answers WM_INITMENUPOPUP with non-zero has run the popup's
    // update handlers itself (frames do); otherwise they run through wnd afterwards.
    void SetNotifyWindow(CWnd* wnd);

    virtual void DrawItem(DRAWITEMSTRUCT* dis);
    virtual void MeasureItem(MEASUREITEMSTRUCT* mis);

private:
    QAction* Find(UINT item, UINT flags, QMenu** owner = nullptr) const;
    QAction* MakeAction(UINT flags, UINT_PTR id, const char* text);
    void Build(const std::vector<struct MenuItemRes>& items);
    void WirePopups(CMenu* root, CCmdTarget* target, CWnd* notify);
    // Cuts an owned Qt menu off this object and deletes it once its events are delivered.
    static void Release(QMenu* menu);

    QPointer<QMenu> m_menu;
    bool m_owns = false;
    mutable std::vector<std::unique_ptr<CMenu>> m_wrappers; // views of sub-menus
    std::vector<std::unique_ptr<CMenu>> m_loaded;           // popups built by LoadMenu
};
