// A scroll of an image and of a second surface showing it, in one pass: the image must end as
// ScrollDC leaves it and the second surface must show the image, whether a row is moved
// whole, only at its ends (its inner pixels repeat with the shift) or not at all.
#include <gtest/gtest.h>

#include "GdiTestUtil.h"

namespace {

QRgb Raw(const QImage& img, int x, int y) { return reinterpret_cast<const QRgb*>(img.constScanLine(y))[x]; }

// Rows 0-3 repeat with period 6 (a shift of 6 leaves them as they are), rows 4-7 repeat but
// for distinct end pixels, the rest are all different.
void Fill(MemDC& m) {
    QImage& img = m.Image();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            QRgb v = 0xFF000000u | (x * 7919u + y * 104729u);
            if (y < 8) v = 0xFF000000u | ((x % 6) * 31u + y);
            if (y >= 4 && y < 8 && (x == 1 || x == img.width() - 2)) v = 0xFFFF0000u | y;
            img.setPixel(x, y, v);
        }
}

}  // namespace

TEST(ScrollMirror, ImageAsScrollDCAndMirrorShowsIt) {
    const CPoint offset(2, 3);
    for (const int dx : {6, -6, 12, -5, 40}) {
        for (const int edge : {0, 2, 30}) {
            SCOPED_TRACE("dx " + std::to_string(dx) + " edge " + std::to_string(edge));
            MemDC image(30, 14), plain(30, 14), mirror(34, 18);
            Fill(image);
            Fill(plain);
            const CRect area(1, 0, 29, 13);
            mirror.dc.BitBlt(offset.x + area.left, offset.y + area.top, area.Width(), area.Height(), &image.dc,
                             area.left, area.top, SRCCOPY);
            const QImage mirrorBefore = mirror.Image().copy();
            CRect want, got;
            ASSERT_TRUE(plain.dc.ScrollDC(dx, 0, &area, &area, nullptr, &want));
            ASSERT_TRUE(image.dc.ScrollDCMirrored(dx, area, edge, &mirror.dc, offset, &got));
            EXPECT_EQ(got, want);
            for (int y = 0; y < 14; ++y)
                for (int x = 0; x < 30; ++x) ASSERT_EQ(Raw(image.Image(), x, y), Raw(plain.Image(), x, y)) << x << "," << y;
            // The mirror shows the image inside the rectangle and is untouched outside it.
            for (int y = 0; y < 18; ++y)
                for (int x = 0; x < 34; ++x) {
                    const QPoint at(x - offset.x, y - offset.y);
                    const QRgb w = area.PtInRect(CPoint(at.x(), at.y())) ? Raw(plain.Image(), at.x(), at.y())
                                                                         : Raw(mirrorBefore, x, y);
                    ASSERT_EQ(Raw(mirror.Image(), x, y), w) << x << "," << y;
                }
        }
    }
    // A mirror that does not hold the rectangle scrolls on its own, as ScrollDC does.
    MemDC image(30, 14), plain(30, 14), small(20, 10), smallPlain(20, 10);
    Fill(image);
    Fill(plain);
    Fill(small);
    Fill(smallPlain);
    const CRect area(1, 0, 29, 13), there(3, 2, 31, 15);
    ASSERT_TRUE(image.dc.ScrollDCMirrored(-4, area, 1, &small.dc, CPoint(2, 2), nullptr));
    plain.dc.ScrollDC(-4, 0, &area, &area, nullptr, nullptr);
    smallPlain.dc.ScrollDC(-4, 0, &there, &there, nullptr, nullptr);
    EXPECT_EQ(image.Image(), plain.Image());
    EXPECT_EQ(small.Image(), smallPlain.Image());
}
