/*
 * Sets up painting onto the window's surface, clipped to the pending paint rectangle, or to the
 * whole client area when none is pending.
 */
#include "platform/ui/CPaintDC.h"

#include "platform/gdi/CDcDevice.h"
#include "platform/ui/CWnd.h"

CPaintDC::CPaintDC(CWnd* wnd) {
    if (!wnd || !wnd->IsWindow())
        return;
    m_device = CDcDevice::ForImage(&wnd->GetSurface());
    AttachDevice(m_device.get());
    m_ps.rcPaint = wnd->GetPaintRect();
    if (m_ps.rcPaint.IsRectEmpty())
        wnd->GetClientRect(&m_ps.rcPaint);
    IntersectClipRect(&m_ps.rcPaint);
}

CPaintDC::~CPaintDC() = default;
