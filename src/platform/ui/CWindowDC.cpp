/*
 * Gives a drawing context on the window's whole surface, frame insets included, and asks the
 * widget to repaint once destroyed; without a live window nothing is attached.
 */
#include "platform/ui/CWindowDC.h"

#include <QWidget>

#include "platform/gdi/CDcDevice.h"
#include "platform/ui/CWnd.h"

CWindowDC::CWindowDC(CWnd* wnd) : m_pWnd(wnd) {
    if (!wnd || !wnd->IsWindow())
        return;
    m_device = CDcDevice::ForImage(&wnd->GetWindowSurface());
    AttachDevice(m_device.get());
}

CWindowDC::~CWindowDC() {
    if (m_pWnd && m_pWnd->IsWindow())
        m_pWnd->GetWidget()->update();
}
