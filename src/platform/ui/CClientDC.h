#pragma once
// CClientDC: a device context on a window's client area outside OnPaint (rubber bands,
// cursors drawn with XOR). It draws into the window's retained surface and shows the
// result when it goes away, without running OnPaint.
#include <memory>

#include "platform/gdi/CDC.h"

class CWnd;

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

private:
    CWnd* m_pWnd;
    std::unique_ptr<CDcDevice> m_device;
};
