/*
 * POINT, SIZE and RECT hold bare LONG fields, and CPoint, CSize and CRect derive from them to add
 * arithmetic, so each wrapper converts to and from its base. Every member is constexpr and reads
 * or changes the fields directly. Nothing normalises on its own, so a flipped rectangle has a
 * negative Width until NormalizeRect runs.
 */
#pragma once
// CPoint, CSize and CRect as the window layer and the drawing code use them: a rectangle
// includes its left and top edges and excludes its right and bottom edges; it may be
// unnormalised.
#include <algorithm>

#include "platform/base/Types.h"

struct POINT {
    LONG x = 0;
    LONG y = 0;
};
struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
};
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

class CSize : public SIZE {
public:
    constexpr CSize() = default;
    constexpr CSize(int x, int y) : SIZE{x, y} {}
    constexpr CSize(const SIZE& s) : SIZE(s) {}
    constexpr bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
    constexpr bool operator!=(const CSize& o) const { return !(*this == o); }
    constexpr CSize operator+(const CSize& o) const { return {cx + o.cx, cy + o.cy}; }
    constexpr CSize operator-(const CSize& o) const { return {cx - o.cx, cy - o.cy}; }
    constexpr CSize operator-() const { return {-cx, -cy}; }
};

class CPoint : public POINT {
public:
    constexpr CPoint() = default;
    constexpr CPoint(int x_, int y_) : POINT{x_, y_} {}
    constexpr CPoint(const POINT& p) : POINT(p) {}
    constexpr void Offset(int dx, int dy) { x += dx; y += dy; }
    constexpr void Offset(const CSize& s) { Offset(s.cx, s.cy); }
    constexpr bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const CPoint& o) const { return !(*this == o); }
    constexpr CPoint operator+(const CSize& s) const { return {x + s.cx, y + s.cy}; }
    constexpr CPoint operator-(const CSize& s) const { return {x - s.cx, y - s.cy}; }
    constexpr CSize operator-(const CPoint& p) const { return {x - p.x, y - p.y}; }
    constexpr CPoint operator-() const { return {-x, -y}; }
    constexpr CPoint& operator+=(const CSize& s) { x += s.cx; y += s.cy; return *this; }
    constexpr CPoint& operator-=(const CSize& s) { x -= s.cx; y -= s.cy; return *this; }
};

class CRect : public RECT {
public:
    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& r) : RECT(r) {}
    // Right and bottom are the top-left plus the size: CRect({10,20},{5,5}) is {10,20,15,25}.
    constexpr CRect(const CPoint& tl, const CSize& s) : RECT{tl.x, tl.y, tl.x + s.cx, tl.y + s.cy} {}
    constexpr CRect(const CPoint& tl, const CPoint& br) : RECT{tl.x, tl.y, br.x, br.y} {}

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    constexpr CPoint BottomRight() const { return {right, bottom}; }
    // Integer division truncates toward zero: {0,0,5,5} centres on (2,2), and {-5,-5,0,0} on
    // (-2,-2).
    constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    // Also true for any unnormalised rectangle, such as {10,0,0,10}.
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    // {5,5,5,5} is empty but not null: only all four fields at zero count.
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    constexpr bool PtInRect(const CPoint& p) const {
        // The right and bottom edges are outside: {0,0,10,10} holds (9,9) but not (10,5).
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    constexpr void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    constexpr void CopyRect(const RECT& r) { *static_cast<RECT*>(this) = r; }
    constexpr bool EqualRect(const RECT& r) const {
        return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
    }
    constexpr void NormalizeRect() {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }
    // Each side moves out by its amount: {10,10,20,20} with (2,3) becomes {8,7,22,23}. Negative
    // amounts shrink the rectangle, which DeflateRect relies on.
    constexpr void InflateRect(int dx, int dy) { left -= dx; top -= dy; right += dx; bottom += dy; }
    constexpr void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
    constexpr void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    constexpr void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    constexpr void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    constexpr void OffsetRect(const CPoint& p) { OffsetRect(p.x, p.y); }
    constexpr void OffsetRect(const CSize& s) { OffsetRect(s.cx, s.cy); }
    // Right moves first because it needs the old left: {10,0,30,5}.MoveToX(0) gives {0,0,20,5},
    // keeping the width.
    constexpr void MoveToX(int x) { right += x - left; left = x; }
    constexpr void MoveToY(int y) { bottom += y - top; top = y; }
    constexpr void MoveToXY(int x, int y) { MoveToX(x); MoveToY(y); }
    // Returns false and leaves an empty rectangle when the two do not overlap.
    constexpr bool IntersectRect(const RECT& a, const RECT& b) {
        // {0,0,10,10} and {5,5,20,20} give {5,5,10,10}. Rectangles that only touch, {0,0,10,10}
        // and {10,0,20,10}, give width 0 and so the empty case.
        SetRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom));
        if (IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        return true;
    }
    constexpr bool UnionRect(const RECT& a, const RECT& b) {
        const CRect ra(a), rb(b);
        // An empty input adds nothing: {0,0,0,0} with {5,5,10,10} gives {5,5,10,10} rather than
        // reaching back to the origin. When both are empty the result is b and the answer is
        // false.
        if (ra.IsRectEmpty()) { CopyRect(b); }
        else if (rb.IsRectEmpty()) { CopyRect(a); }
        else SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                     std::max(a.bottom, b.bottom));
        return !IsRectEmpty();
    }
    constexpr bool operator==(const CRect& o) const { return EqualRect(o); }
    constexpr bool operator!=(const CRect& o) const { return !EqualRect(o); }
    constexpr CRect& operator+=(const CPoint& p) { OffsetRect(p); return *this; }
    // The point is used as an offset: r - CPoint(2,3) subtracts 2 from left and right and 3 from
    // top and bottom.
    constexpr CRect& operator-=(const CPoint& p) { OffsetRect(-p.x, -p.y); return *this; }
    constexpr CRect operator+(const CPoint& p) const { CRect r(*this); r.OffsetRect(p); return r; }
    constexpr CRect operator-(const CPoint& p) const { CRect r(*this); r.OffsetRect(-p.x, -p.y); return r; }
    // Disjoint rectangles give the all-zero rectangle, as IntersectRect leaves it.
    constexpr CRect operator&(const CRect& o) const { CRect r; r.IntersectRect(*this, o); return r; }
    constexpr CRect operator|(const CRect& o) const { CRect r; r.UnionRect(*this, o); return r; }
};
