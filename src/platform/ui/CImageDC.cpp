/*
 * Binds this context to a device that draws into the caller's image.
 */
#include "platform/ui/CImageDC.h"

#include "platform/gdi/CDcDevice.h"

CImageDC::CImageDC(QImage* image) : m_device(CDcDevice::ForImage(image)) {
    AttachDevice(m_device.get());
}

CImageDC::~CImageDC() = default;
