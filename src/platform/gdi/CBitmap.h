#pragma once
// CBitmap: a 32-bit colour bitmap held as a shared QImage, so a memory context keeps drawing
// into it and a control or a widget can show it. Memory contexts select it as their surface.
#include <memory>

#include "platform/gdi/CGdiObject.h"

class CDC;
class QImage;

class CBitmap : public CGdiObject {
public:
    CBitmap() = default;
    ~CBitmap() override;

    // A bitmap of width x height device pixels, initially black like a new screen bitmap.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // Monochrome and colour bitmaps both become 32-bit; bits (top-down rows of the given
    // depth, 1, 24 or 32 bits a pixel, rows padded to 16 bits as the old form wants) may be null.
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    // Takes a copy of an image (e.g. a resource loaded by the user-interface layer).
    BOOL CreateFromImage(const QImage& image);
    BOOL GetBitmap(BITMAP* bm) const;
    int GetObject(int size, void* out) const;
    CSize GetBitmapDimension() const;

    UINT GetObjectType() const override { return OBJ_BITMAP; }
    // The pixels; null for an empty bitmap.
    QImage* GetImage() const { return m_image.get(); }
    const std::shared_ptr<QImage>& SharedImage() const { return m_image; }

protected:
    void ResetData() override { m_image.reset(); }

private:
    std::shared_ptr<QImage> m_image;
};
