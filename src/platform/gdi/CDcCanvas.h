#pragma once
// CDcCanvas: one drawing operation of a device context on its device, through the current
// raster operation. On a raster device with R2_COPYPEN the operation draws straight into
// the image; with any other raster operation it draws into a transparent layer that is then
// combined pixel by pixel, so that every pixel of the shape is changed exactly once (XOR
// twice restores). On a paint device it draws through the device's open painter.
#include <QImage>
#include <QPainter>

#include "platform/gdi/CDcImpl.h"

class CDcCanvas {
public:
    // bounds: the device pixels the operation may touch (a generous box is fine).
    CDcCanvas(CDcImpl& m, const QRect& bounds, int rop);
    ~CDcCanvas();
    CDcCanvas(const CDcCanvas&) = delete;
    CDcCanvas& operator=(const CDcCanvas&) = delete;

    bool IsActive() const { return m_painter != nullptr; }
    QPainter& Painter() { return *m_painter; }
    // The image under the painter for pixel routines (null on paint devices), the clip
    // rectangles in its coordinates, and the offset to add to device coordinates.
    QImage* Image() { return m_image; }
    const RasterOps::ClipRects& Clip() const { return *m_clip; }
    QPoint Offset() const { return m_offset; }
    // The raster operation pixel routines should use on Image().
    int PixelRop() const { return m_layer.isNull() ? m_rop : R2_COPYPEN; }

private:
    CDcImpl& m_m;
    int m_rop;
    QPainter* m_painter = nullptr;
    QPainter m_own;
    bool m_ownActive = false;
    bool m_saved = false;
    QImage* m_image = nullptr;
    QImage m_layer;
    QPoint m_offset;
    RasterOps::ClipRects m_layerClip;
    const RasterOps::ClipRects* m_clip = nullptr;
};
