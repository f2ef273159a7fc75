#include <gtest/gtest.h>

#include <QImage>

#include "platform/gdi/CDC.h"

namespace {

// A white memory context of the given size.
struct MemDC {
    CDC dc;
    CBitmap bitmap;
    MemDC(int w, int h) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, w, h);
        dc.SelectObject(&bitmap);
        CRect r(0, 0, w, h);
        dc.FillSolidRect(&r, RGB(255, 255, 255));
    }
    bool Black(int x, int y) const { return dc.GetPixel(x, y) == RGB(0, 0, 0); }
};

TEST(LineTo, HorizontalAndVerticalExcludeTheEndPoint) {
    MemDC m(20, 20);
    m.dc.MoveTo(2, 5);
    m.dc.LineTo(10, 5);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(m.Black(x, 5), x >= 2 && x <= 9) << x;
    m.dc.MoveTo(15, 12);
    m.dc.LineTo(15, 3);  // upward: 12 down to 4
    for (int y = 0; y < 20; ++y) EXPECT_EQ(m.Black(15, y), y >= 4 && y <= 12) << y;
}

}  // namespace
