/*
 * Draws on a window's retained surface. When the device context goes away, it reports the whole
 * client area as changed so that the drawing is shown.
 */
#include "platform/ui/CClientDC.h"

#include "platform/gdi/CDcDevice.h"
#include "platform/ui/CWnd.h"

CClientDC::CClientDC(CWnd* wnd) : m_pWnd(wnd) {
    if (!wnd || !wnd->IsWindow())
        return;
    m_device = CDcDevice::ForImage(&wnd->GetSurface());
    AttachDevice(m_device.get());
}

CClientDC::~CClientDC() {
    if (m_pWnd && m_pWnd->IsWindow()) {
        CRect client;
        m_pWnd->GetClientRect(&client);
        m_pWnd->SurfaceChanged(client);
    }
}
