#pragma once
// CImageDC: a device context drawing straight into a QImage owned by the caller (an owner
// drawn item's buffer, a window surface). The image must outlive the context.
#include <memory>

#include "platform/gdi/CDC.h"

class QImage;

class CImageDC : public CDC {
public:
    explicit CImageDC(QImage* image);
    ~CImageDC() override;

private:
    std::unique_ptr<CDcDevice> m_device;
};
