#pragma once
// CWindowDC: a device context on a whole window, non-client margins included, with the
// window's top-left corner at 0,0 (what a view paints its caption strip and frame with).
// The result is shown when the context goes away.
#include <memory>

#include "platform/gdi/CDC.h"

class CWnd;

class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

private:
    CWnd* m_pWnd;
    std::unique_ptr<CDcDevice> m_device;
};
