#pragma once
// CPaintDC: the device context of OnPaint. It draws into the window's retained surface,
// clipped to the part being painted; the paint event then copies the surface to the screen.
#include <memory>

#include "platform/gdi/CDC.h"

class CWnd;

struct PAINTSTRUCT {
    CRect rcPaint;
    BOOL fErase = FALSE;
};

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

private:
    std::unique_ptr<CDcDevice> m_device;
};
