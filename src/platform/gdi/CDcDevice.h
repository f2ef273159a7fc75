#pragma once
// CDcDevice: what a device context draws on. A raster device is a 32-bit QImage (memory
// bitmap or window surface) that the context also reads and writes pixel by pixel; a paint
// device is any other QPaintDevice (printer, PDF, SVG) drawn through one QPainter kept open
// for the whole document; a null device draws nothing (metafile and recording contexts,
// whose output goes to their sink). The device also answers the capabilities of the target.
// Owned by the target class (memory context, surface, printer context); not thread-safe.
#include <memory>

#include "platform/base/Geometry.h"

class QImage;
class QPaintDevice;
class QPainter;

class CDcDevice {
public:
    enum class Kind { Raster, Painter, Null };

    // A raster device over an image owned elsewhere; the image is made 32-bit RGB.
    static std::unique_ptr<CDcDevice> ForImage(QImage* image);
    // A paint device; painter is open on it and outlives the device.
    static std::unique_ptr<CDcDevice> ForPainter(QPaintDevice* device, QPainter* painter);
    static std::unique_ptr<CDcDevice> Null();

    Kind GetKind() const { return m_kind; }
    bool IsRaster() const { return m_kind == Kind::Raster && m_image != nullptr; }
    QImage* GetImage() const { return m_image; }
    void SetImage(QImage* image);
    QPainter* GetPainter() const { return m_painter; }
    QPaintDevice* GetPaintDevice() const { return m_paintDevice; }

    // Capabilities. Defaults: a 96-dpi display of the image's size.
    int dpiX = 96;
    int dpiY = 96;
    CSize sizePixels{0, 0};       // HORZRES, VERTRES (printable area)
    CSize physicalSize{0, 0};     // PHYSICALWIDTH/HEIGHT; 0 for displays
    CPoint physicalOffset{0, 0};  // PHYSICALOFFSETX/Y
    int technology = 1;           // DT_RASDISPLAY
    int numColors = -1;           // -1: more than 256 colours
    int bitsPixel = 32;

    // The device area in pixels (0, 0, width, height).
    CRect Bounds() const { return CRect(0, 0, sizePixels.cx, sizePixels.cy); }

private:
    Kind m_kind = Kind::Null;
    QImage* m_image = nullptr;
    QPaintDevice* m_paintDevice = nullptr;
    QPainter* m_painter = nullptr;
};
