#pragma once
// The window contexts. Every window that draws for itself keeps a retained surface image
// (owned by the window in the user-interface layer); CPaintDC and CClientDC draw into it,
// and the window's paint event copies it to the screen. So an XOR cursor or a tracker
// frame drawn by a client context outside a paint event stays on the surface until it is
// drawn again, exactly as the views expect.
//
// The drawing layer knows windows only through the hooks below, which the user-interface
// layer installs once at start-up (tests may install their own).
#include <memory>

#include "platform/gdi/CDC.h"

class CWnd;

struct CWindowSurfaceHooks {
    // The window's surface image; null when the window has none.
    QImage* (*surface)(CWnd* wnd) = nullptr;
    // The rectangle being painted, during the window's paint handler.
    CRect (*paintRect)(CWnd* wnd) = nullptr;
    // Called when a client context that drew on the surface is destroyed.
    void (*changed)(CWnd* wnd, const CRect& rect) = nullptr;
};
void SetWindowSurfaceHooks(const CWindowSurfaceHooks& hooks);
const CWindowSurfaceHooks& GetWindowSurfaceHooks();

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint{};
};

// A context on a window's surface, clipped to nothing but the surface; the base of the two
// window contexts.
class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;
    CWnd* GetWindow() const { return m_wnd; }

protected:
    CWnd* m_wnd = nullptr;

private:
    std::unique_ptr<CDcDevice> m_device;
};

// The context of a window's paint handler, clipped to the rectangle being painted.
class CPaintDC : public CWindowDC {
public:
    explicit CPaintDC(CWnd* wnd);
    PAINTSTRUCT m_ps;
};

// A context for drawing on a window outside its paint handler; the window shows what was
// drawn when the context is destroyed.
class CClientDC : public CWindowDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;
};
