#pragma once
// CCmdUI: one command's state as its update handler decides it. The menu or tool bar that
// asks builds one per item, routes it through DoUpdate and applies what was set; an item
// that nobody answered keeps its state, or is disabled when it has no command handler.
#include <optional>

#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CCmdTarget;
class CMenu;

class CCmdUI {
public:
    UINT m_nID = 0;
    UINT m_nIndex = 0;        // the item's position in its menu or bar
    UINT m_nIndexMax = 0;
    CMenu* m_pMenu = nullptr; // the menu being updated, null for a tool bar
    BOOL m_bContinueRouting = FALSE;

    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL on = TRUE) { m_enabled = on != 0; }
    virtual void SetCheck(int check = 1) { m_check = check; }
    virtual void SetRadio(BOOL on = TRUE) { m_check = on ? 1 : 0; m_radio = true; }
    virtual void SetText(const char* text) { m_text = CString(text); }
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Routes the update through target; true when a handler answered. With
    // disableIfNoHandler an unanswered item is disabled unless a command handler exists.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

    // What the handlers set; empty when nobody set it.
    std::optional<bool> m_enabled;
    std::optional<int> m_check;
    bool m_radio = false;
    std::optional<CString> m_text;
};
