#pragma once
// CBitmap: a 32-bit colour bitmap held as a shared QImage, so a memory context keeps drawing
// into it and a control or a widget can show it. Memory contexts select it as their surface.
#include <cstddef>
#include <memory>
#include <vector>

#include <QtGlobal>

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
    // A bitmap like CreateCompatibleBitmap's whose rows lie in a larger buffer, so that
    // SlideRows can move every pixel sideways by moving where the rows start: a scroll at a
    // cost that does not grow with the image (an off-screen picture scrolled often).
    BOOL CreateSlidingBitmap(int width, int height);
    // Whether SlideRows(dx) can run: a sliding bitmap whose pixels are still its buffer's
    // (a write while a copy of the image was shared gives the image pixels of its own) and
    // that no copy of the image shares.
    bool CanSlide(int dx) const;
    // Moves every pixel dx columns to the right; a pixel pushed past a row's end comes in at
    // the start of the next row (or from outside the image at its first and last rows), so
    // the columns a row uncovers hold what the caller draws there next. The image object
    // stays the same (contexts that select the bitmap keep it); only its pixels' address
    // changes. Needs CanSlide(dx).
    void SlideRows(int dx);
    BOOL GetBitmap(BITMAP* bm) const;
    int GetObject(int size, void* out) const;
    CSize GetBitmapDimension() const;

    UINT GetObjectType() const override { return OBJ_BITMAP; }
    // The pixels; null for an empty bitmap.
    QImage* GetImage() const { return m_image.get(); }
    const std::shared_ptr<QImage>& SharedImage() const { return m_image; }

protected:
    void ResetData() override;

private:
    QImage SlideView(std::size_t start, int width, int height) const;

    std::shared_ptr<QImage> m_image;
    // A sliding bitmap's buffer: the image's rows start at m_slideStart, with kSlideRows
    // rows of room on each side; images viewing it keep it alive.
    std::shared_ptr<std::vector<quint32>> m_slide;
    std::size_t m_slideStart = 0;
};
