// Bands of an image scrolled sideways: on a sliding bitmap the rows slide and the rest of the
// kept area is put back; on any other bitmap, or one whose image has pixels of its own, each
// band is scrolled by ScrollDC. Either way, after every move the kept area must equal the
// bands moved by hand: a band pixel the move does not uncover is the one dx to its left
// before, every pixel outside the bands is unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GdiTestUtil.h"

namespace {

// Every pixel a value of its own, changing with the step, so that a pixel from a wrong row
// or column, or one left from an earlier step, cannot match.
QRgb Value(int x, int y, int step) {
    return 0xFF000000u | ((static_cast<unsigned>(x) * 7919u + static_cast<unsigned>(y) * 104729u +
                           static_cast<unsigned>(step) * 15485863u) &
                          0xFFFFFFu);
}

QRgb& At(QImage& img, int x, int y) {
    return reinterpret_cast<QRgb*>(img.scanLine(y))[x];
}

} // namespace

TEST(ScrollBands, BandsMoveAndTheRestOfTheKeptAreaStays) {
    EnsureGuiApp();
    const int w = 40, h = 24;
    // The kept area outside the bands under half the bands' pixels, so that a sliding bitmap
    // slides; rows 8 and 15 lie between bands.
    const std::vector<CRect> oneBand{CRect(3, 2, 37, 22)};
    const std::vector<CRect> threeBands{CRect(3, 1, 37, 8), CRect(3, 9, 37, 15),
                                        CRect(3, 16, 37, 23)};
    const CRect keep(1, 1, 39, 23);
    // shared: a copy of the image is held from before the first write, or from after the
    // fill; either way the copy must keep its pixels.
    enum class Shared { No, BeforeWrite, AfterWrite };
    struct Case {
        const char* name;
        bool sliding;
        Shared shared;
        const std::vector<CRect>* bands;
    } cases[] = {{"sliding, one band", true, Shared::No, &oneBand},
                 {"sliding, three bands", true, Shared::No, &threeBands},
                 {"plain bitmap", false, Shared::No, &threeBands},
                 {"sliding, image shared when written", true, Shared::BeforeWrite, &threeBands},
                 {"sliding, image shared", true, Shared::AfterWrite, &threeBands}};
    // Far enough one way and then the other that the rows go back to the middle of their
    // buffer (8 rows of room) both ways; a move by the whole band and one past the image.
    std::vector<int> moves(60, 7);
    moves.insert(moves.end(), 50, -13);
    for (const int dx : {1, -28, 45, -3})
        moves.push_back(dx);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDC dc;
        CBitmap bitmap;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(c.sliding ? bitmap.CreateSlidingBitmap(w, h)
                              : bitmap.CreateCompatibleBitmap(&dc, w, h));
        dc.SelectObject(&bitmap);
        QImage& img = *bitmap.GetImage();
        QImage want(w, h, QImage::Format_RGB32);
        QImage held;
        if (c.shared == Shared::BeforeWrite)
            held = img;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                At(img, x, y) = At(want, x, y) = Value(x, y, 0);
        if (c.shared == Shared::AfterWrite)
            held = img;
        const QImage heldBefore = held.copy();
        EXPECT_EQ(bitmap.CanSlide(7), c.sliding && c.shared == Shared::No);
        const std::vector<CRect>& bands = *c.bands;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            const int dx = moves[i];
            SCOPED_TRACE("move " + std::to_string(i) + " by " + std::to_string(dx));
            RECT uncovered{};
            const uchar* bits = img.constBits();
            ASSERT_TRUE(dc.ScrollBands(dx, bands, keep, &uncovered));
            if (c.sliding && c.shared == Shared::No) {
                EXPECT_NE(img.constBits(), bits); // slid
            }
            const QImage before = want.copy();
            for (const CRect& b : bands)
                for (int y = b.top; y < b.bottom; ++y)
                    for (int x = b.left; x < b.right; ++x)
                        if (x - dx >= b.left && x - dx < b.right)
                            At(want, x, y) =
                                reinterpret_cast<const QRgb*>(before.constScanLine(y))[x - dx];
            const LONG l = bands.front().left, r = bands.front().right;
            const CRect u(dx > 0 ? l : std::max(l, r + dx), bands.front().top,
                          dx > 0 ? std::min(r, l + dx) : r, bands.back().bottom);
            ASSERT_EQ(CRect(uncovered), u);
            // What the caller draws there, in both.
            for (const CRect& b : bands)
                for (int y = b.top; y < b.bottom; ++y)
                    for (int x = u.left; x < u.right; ++x)
                        At(img, x, y) = At(want, x, y) = Value(x, y, static_cast<int>(i) + 1);
            for (int y = keep.top; y < keep.bottom; ++y)
                for (int x = keep.left; x < keep.right; ++x)
                    ASSERT_EQ(reinterpret_cast<const QRgb*>(img.constScanLine(y))[x],
                              reinterpret_cast<const QRgb*>(want.constScanLine(y))[x])
                        << x << "," << y;
        }
        EXPECT_EQ(held, heldBefore);
    }
}
