#include "platform/gdi/CWindowDC.h"

#include <QImage>

#include "platform/gdi/CDcDevice.h"

namespace {
CWindowSurfaceHooks g_hooks;
}

void SetWindowSurfaceHooks(const CWindowSurfaceHooks& hooks) { g_hooks = hooks; }
const CWindowSurfaceHooks& GetWindowSurfaceHooks() { return g_hooks; }

CWindowDC::CWindowDC(CWnd* wnd) : m_wnd(wnd) {
    QImage* image = (wnd && g_hooks.surface) ? g_hooks.surface(wnd) : nullptr;
    // A window without a surface still gets a working context that draws nowhere.
    m_device = image ? CDcDevice::ForImage(image) : CDcDevice::Null();
    AttachDevice(m_device.get());
}

CWindowDC::~CWindowDC() = default;

CPaintDC::CPaintDC(CWnd* wnd) : CWindowDC(wnd) {
    QImage* image = GetRasterImage();
    CRect paint = image ? CRect(0, 0, image->width(), image->height()) : CRect();
    if (wnd && g_hooks.paintRect) {
        const CRect r = g_hooks.paintRect(wnd);
        if (!r.IsRectEmpty()) paint = r;
    }
    m_ps.hdc = m_hDC;
    m_ps.rcPaint = paint;
    IntersectClipRect(&paint);
    // The clip of the paint area is the context's starting state, not a saved one.
}

CClientDC::CClientDC(CWnd* wnd) : CWindowDC(wnd) {}

CClientDC::~CClientDC() {
    QImage* image = GetRasterImage();
    if (m_wnd && image && g_hooks.changed) g_hooks.changed(m_wnd, CRect(0, 0, image->width(), image->height()));
}
