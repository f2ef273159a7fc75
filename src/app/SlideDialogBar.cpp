/*
 * Opens the slide bar's context menu at the click point, owned by the first non-child ancestor,
 * telling it whether Ctrl or Shift is down.
 */
#include "app/SlideDialogBar.h"

#include "app/AppCommands.h"
#include "app/LmtrApp.h"
#include "platform/ui/Messages.h"

void CSlideDialogBar::OnContextMenu(CWnd*, CPoint pt) {
    CLmtrApp* app = GetLmtrApp();
    if (!app)
        return;
    CWnd* owner = this;
    while (owner->GetParent() && (owner->GetStyle() & WS_CHILD))
        owner = owner->GetParent();
    const bool sortMenu = GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_SHIFT) < 0;
    TrackSlideBarMenu(*app, owner, pt.x, pt.y, sortMenu);
}
