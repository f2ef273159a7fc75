/*
 * Builds a memory context over a bitmap of a given size, filled with one colour, so tests can read
 * back the pixels they draw; EnsureGuiApp runs first, and CountInk scans the bitmap's image for
 * non-white pixels and their bounding box.
 */
#pragma once
// A white memory context for pixel tests.
#include <QGuiApplication>
#include <QImage>

#include "platform/gdi/CDC.h"

// Fonts need an application object; the program always has one.
inline void EnsureGuiApp() {
    // Static because the application object keeps argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
}

struct MemDC {
    CDC dc;
    CBitmap bitmap;
    MemDC(int w, int h, COLORREF fill = RGB(255, 255, 255)) {
        EnsureGuiApp();
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, w, h);
        // The bitmap is selected before the fill so the fill lands in it.
        dc.SelectObject(&bitmap);
        CRect r(0, 0, w, h);
        dc.FillSolidRect(&r, fill);
        dc.SetBkColor(RGB(255, 255, 255));
    }
    QImage& Image() { return *bitmap.GetImage(); }
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    bool Black(int x, int y) const { return At(x, y) == RGB(0, 0, 0); }
    // Pixels that differ from white, and their bounding box.
    int CountInk(CRect* box = nullptr) {
        int n = 0;
        // The box starts inverted so the first ink pixel sets every edge; one pixel at (3,4) gives
        // (3,4,4,5).
        CRect b(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
        const QImage& img = Image();
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                // The mask drops alpha, so only the colour is compared with white.
                if ((img.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) {
                    ++n;
                    b.left = std::min<LONG>(b.left, x);
                    b.top = std::min<LONG>(b.top, y);
                    b.right = std::max<LONG>(b.right, x + 1);
                    b.bottom = std::max<LONG>(b.bottom, y + 1);
                }
            }
        }
        // With no ink the box is an empty rectangle, not the inverted start.
        if (box) *box = n ? b : CRect();
        return n;
    }
};
