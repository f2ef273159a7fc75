/*
 * Builds the three kinds of drawing target (raster image, open painter on a paint device, null
 * device) and fills in the capabilities each can report.
 */
#include "platform/gdi/CDcDevice.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

std::unique_ptr<CDcDevice> CDcDevice::ForImage(QImage* image) {
    auto d = std::make_unique<CDcDevice>();
    d->m_kind = Kind::Raster;
    d->SetImage(image);
    return d;
}

std::unique_ptr<CDcDevice> CDcDevice::ForPainter(QPaintDevice* device, QPainter* painter) {
    auto d = std::make_unique<CDcDevice>();
    d->m_kind = Kind::Painter;
    d->m_paintDevice = device;
    d->m_painter = painter;
    // Without a paint device the 96-dpi and zero-size defaults stay.
    if (device) {
        d->dpiX = device->logicalDpiX();
        d->dpiY = device->logicalDpiY();
        d->sizePixels = CSize(device->width(), device->height());
    }
    return d;
}

std::unique_ptr<CDcDevice> CDcDevice::Null() { return std::make_unique<CDcDevice>(); }

void CDcDevice::SetImage(QImage* image) {
    // Pixel routines work on 0xAARRGGBB words; every other format is converted once here.
    if (image && !image->isNull() && image->format() != QImage::Format_RGB32 &&
        image->format() != QImage::Format_ARGB32) {
        // The conversion happens in place, so the caller's own image changes format.
        image->convertTo(QImage::Format_RGB32);
    }
    m_image = image;
    m_paintDevice = image;
    sizePixels = image ? CSize(image->width(), image->height()) : CSize(0, 0);
}
