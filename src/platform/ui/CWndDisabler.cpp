/*
 * Disables a window at most once per hold, and enables it again through the watch only if this
 * object disabled it and the window still exists.
 */
#include "platform/ui/CWndDisabler.h"

#include "platform/ui/CWnd.h"

void CWndDisabler::Disable(CWnd* wnd) {
    if (m_disabled && wnd && m_wnd.Get() == wnd)
        return;
    Release();
    if (!wnd || !wnd->IsWindow() || !wnd->IsWindowEnabled())
        return;
    m_wnd = CWndWatch(wnd);
    wnd->EnableWindow(FALSE);
    m_disabled = true;
}

void CWndDisabler::Release() {
    if (CWnd* wnd = m_wnd.Get(); m_disabled && wnd)
        wnd->EnableWindow(TRUE);
    m_wnd = CWndWatch();
    m_disabled = false;
}
