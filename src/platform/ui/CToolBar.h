#pragma once
// CToolBar: a flat tool bar of command buttons loaded from a tool-bar resource. A click
// sends WM_COMMAND to the owner; a drop-down button's arrow sends TBN_DROPDOWN so the
// owner can show its popup menu. The buttons' update handlers run through the frame when
// the program idles (OnUpdateCmdUI) and on UpdateButtons, enabling and checking them.
#include "platform/ui/CControlBar.h"

class CCmdTarget;
class QAction;

struct NMTOOLBAR {
    NMHDR hdr;
    int iItem = 0; // the button's command id
    CRect rcButton;
};

class CToolBar : public CControlBar {
public:
    BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = 0, DWORD style = WS_CHILD | WS_VISIBLE,
                  const RECT& borders = CRect(), UINT id = 0xE800);
    BOOL LoadToolBar(UINT resourceId);
    BOOL LoadToolBarIndirect(const struct ToolBarRes& resource);
    int GetCount() const;
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    void GetItemRect(int index, RECT* rect) const;
    BOOL IsButtonEnabled(UINT id) const;
    BOOL IsButtonChecked(UINT id) const;
    // Runs the buttons' update handlers through target (the owner when null).
    void UpdateButtons(CCmdTarget* target = nullptr, BOOL disableIfNoHandler = TRUE);
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    // A click of the button of id, as the user makes it.
    BOOL ClickButton(UINT id);

private:
    QAction* ActionOf(UINT id) const;
};
