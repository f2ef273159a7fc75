/*
 * Implements CDC's drawing calls: lines, polylines, polygons, rectangles, rounded rectangles,
 * ellipses, arcs, rectangle fills and frames, 3D edges, focus rectangles, pattern blits, pixel
 * access and paths. Most calls first pass their arguments to Emit. While a path is open (inPath),
 * geometry is added to m.path in device coordinates and nothing is drawn. Otherwise logical
 * coordinates go through Dev/DevRect. Raster devices with a thin pen or a solid brush are drawn
 * directly with RasterOps pixel routines; every other case opens a CDcCanvas over the affected
 * bounds and paints with its QPainter. All calls share the pen, brush, background, rop, fill mode,
 * position, stylePhase and path flags kept in the CDcImpl behind m_impl.
 */
#include "platform/gdi/CDC.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/CDcCanvas.h"
#include "platform/gdi/CDcImpl.h"
#include "platform/gdi/SysColor.h"

namespace {

using RasterOps::ToPixel;

// Uses only the red, green and blue bytes of the COLORREF, so any higher bits are dropped and the
// colour is opaque.
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Builds the pixel pen for one-pixel lines. ThinPenRuns writes the dash runs into the caller's
// storage vector, so each caller keeps that vector in scope while it uses the pen.
RasterOps::PixelPen ThinPen(CDcImpl& m, std::vector<int>& storage, int rop) {
    RasterOps::PixelPen p;
    p.colour = ToPixel(m.st.pen.colour);
    p.rop = rop;
    p.runs = ThinPenRuns(m.st.pen, storage);
    // Points into m, so the dash position carries across segments and calls until MoveTo or a
    // shape resets stylePhase to 0.
    p.phase = &m.stylePhase;
    // Dash gaps are painted in the background colour only in OPAQUE mode.
    p.opaqueGaps = m.st.bkMode == OPAQUE;
    p.gapColour = ToPixel(m.st.bkColour);
    return p;
}

// Returns the smallest box holding all n points, grown by margin on every side, or an empty QRect
// for n <= 0. Example: (2,3) and (10,1) with margin 4 give corners (-2,-3) and (14,7).
QRect PointsBounds(const QPoint* pts, int n, int margin) {
    if (n <= 0) return QRect();
    int x0 = pts[0].x(), x1 = x0, y0 = pts[0].y(), y1 = y0;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, pts[i].x());
        x1 = std::max(x1, pts[i].x());
        y0 = std::min(y0, pts[i].y());
        y1 = std::max(y1, pts[i].y());
    }
    return QRect(QPoint(x0 - margin, y0 - margin), QPoint(x1 + margin, y1 + margin));
}

// Thin outline segments with pixel routines; the end point of each segment is left out.
void ThinSegments(CDcImpl& m, CDcCanvas& c, const QPoint* pts, int n) {
    std::vector<int> storage;
    // Uses the canvas's PixelRop rather than m.st.rop, because the canvas applies the DC's raster
    // operation when it is done.
    const RasterOps::PixelPen pen = ThinPen(m, storage, c.PixelRop());
    const QPoint o = c.Offset();
    for (int i = 0; i + 1 < n; ++i) {
        // Each point is shifted by the canvas offset before it is drawn into the canvas image
        // under the canvas clip.
        RasterOps::Line(*c.Image(), c.Clip(), pts[i].x() + o.x(), pts[i].y() + o.y(), pts[i + 1].x() + o.x(),
                        pts[i + 1].y() + o.y(), pen);
    }
}

// Strokes an open (or closed) device polyline with the current pen.
void StrokePolyline(CDcImpl& m, const QPoint* pts, int n, bool closed) {
    // Nothing is drawn for fewer than two points, a null pen or no device.
    if (n < 2 || m.st.pen.IsNull() || !m.dev) return;
    std::vector<QPoint> ring;
    if (closed) {
        // A closed polyline is stroked from a copy with the first point appended. Example: 3
        // points become 4, giving 3 segments. pts then refers into ring, which lives until the
        // function returns.
        ring.assign(pts, pts + n);
        ring.push_back(pts[0]);
        pts = ring.data();
        n = static_cast<int>(ring.size());
    }
    if (m.dev->IsRaster() && m.PenIsThin()) {
        // Pixel routines apply the raster operation themselves, one segment at a time.
        if (m.st.rop == R2_NOP) return;
        std::vector<int> storage;
        const RasterOps::PixelPen pen = ThinPen(m, storage, m.st.rop);
        const auto& clip = m.Clip();
        QImage& img = *m.dev->GetImage();
        for (int i = 0; i + 1 < n; ++i) {
            RasterOps::Line(img, clip, pts[i].x(), pts[i].y(), pts[i + 1].x(), pts[i + 1].y(), pen);
        }
        return;
    }
    // The margin keeps wide strokes inside the canvas. Example: pen width 5 and points from (0,0)
    // to (10,10) give a canvas from (-7,-7) to (17,17).
    CDcCanvas c(m, PointsBounds(pts, n, m.PenWidth() + 2), m.st.rop);
    if (!c.IsActive()) return;
    QPainter& p = c.Painter();
    p.setPen(m.MakePen());
    p.setBrush(Qt::NoBrush);
    // The half-pixel shift puts thin strokes on pixel centres, so integer coordinates light whole
    // pixels.
    if (m.PenIsThin()) p.translate(0.5, 0.5);
    p.drawPolyline(pts, n);
}

// Fills a device rectangle (right/bottom exclusive as a QRect's right()+1) with brush data.
void FillDevRect(CDcImpl& m, const QRect& r, const CBrushData& brush, int rop) {
    // An empty rectangle, a null brush, no device or R2_NOP draws nothing.
    if (r.isEmpty() || brush.IsNull() || !m.dev || rop == R2_NOP) return;
    // Solid brushes on raster devices go straight through the pixel fill with the given rop.
    // Hatched or patterned brushes and non-raster devices use a canvas.
    if (m.dev->IsRaster() && brush.style == BS_SOLID) {
        RasterOps::FillRect(*m.dev->GetImage(), m.Clip(), r, ToPixel(brush.colour), rop);
        return;
    }
    CDcCanvas c(m, r, rop);
    if (!c.IsActive()) return;
    QPainter& p = c.Painter();
    // In opaque mode the background colour is laid under the hatch first, so the gaps between
    // hatch lines show it.
    if (brush.style == BS_HATCHED && m.st.bkMode == OPAQUE) p.fillRect(r, ToQColor(m.st.bkColour));
    // MakeBrush reads m.st.brush, so the requested brush is swapped in for the call and the whole
    // state is put back afterwards.
    CDcState saved = m.st;
    m.st.brush = brush;
    p.setBrushOrigin(m.st.brushOrg.x, m.st.brushOrg.y);
    p.fillRect(r, m.MakeBrush());
    m.st = saved;
}

// Fill of a closed shape path and its outline, both through one canvas.
void FillAndStroke(CDcImpl& m, const QPainterPath& fill, const QPainterPath& outline, const QRect& bounds,
                   bool doFill, bool doStroke) {
    if (!m.dev) return;
    // A null brush or null pen turns off its part. The call returns when neither part remains.
    if (m.st.brush.IsNull()) doFill = false;
    if (m.st.pen.IsNull()) doStroke = false;
    if (!doFill && !doStroke) return;
    // The canvas covers bounds widened by two pixels on every side.
    CDcCanvas c(m, bounds.adjusted(-2, -2, 2, 2), m.st.rop);
    if (!c.IsActive()) return;
    QPainter& p = c.Painter();
    if (doFill) {
        // The interior is drawn with no pen, so the outline is drawn only once, in the stroke step
        // below.
        p.setPen(Qt::NoPen);
        p.setBrushOrigin(m.st.brushOrg.x, m.st.brushOrg.y);
        if (m.st.brush.style == BS_HATCHED && m.st.bkMode == OPAQUE) {
            p.setBrush(ToQColor(m.st.bkColour));
            p.drawPath(fill);
        }
        p.setBrush(m.MakeBrush());
        p.drawPath(fill);
    }
    if (doStroke) {
        p.setBrush(Qt::NoBrush);
        p.setPen(m.MakePen());
        if (m.PenIsThin()) {
            // save/restore limits the half-pixel shift to the outline path.
            p.save();
            p.translate(0.5, 0.5);
            p.drawPath(outline);
            p.restore();
        } else {
            p.drawPath(outline);
        }
    }
}

// The box of an ellipse-like shape in device pixels: fill area and the outline's centre line.
struct ShapeBox {
    // Interior rectangle, exactly the device box.
    QRectF fill;
    // Rectangle the pen's centre line follows.
    QRectF outline;
    // Canvas area: the device box grown by the pen width on every side.
    QRect bounds;
};

// Example: d at (10,10), 20x10. With a thin pen the outline is (10,10,19,9), ending on the last
// pixel column and row. With a width-4 PS_INSIDEFRAME pen the inset is 2 and the outline is
// (12,12,16,6), so the stroke stays inside d. Any other wide pen follows d itself, and half its
// width falls outside.
ShapeBox MakeBox(CDcImpl& m, int l, int t, int r, int b) {
    QRect d = m.DevRect(l, t, r, b);
    ShapeBox box;
    box.fill = QRectF(d.left(), d.top(), d.width(), d.height());
    const int w = m.PenWidth();
    double inset = 0.0;
    if (!m.PenIsThin() && m.st.pen.DashStyle() == PS_INSIDEFRAME) inset = w / 2.0;
    if (m.PenIsThin()) {
        box.outline = QRectF(d.left(), d.top(), d.width() - 1, d.height() - 1);
    } else {
        box.outline = QRectF(d.left() + inset, d.top() + inset, d.width() - 2 * inset, d.height() - 2 * inset);
    }
    box.bounds = d.adjusted(-w, -w, w, w);
    return box;
}

}  // namespace

// ---- lines ----------------------------------------------------------------------------------

CPoint CDC::MoveTo(int x, int y) {
    CDcImpl& m = *m_impl;
    const CPoint old = m.st.pos;
    m.st.pos = CPoint(x, y);
    // Starting a new figure restarts the dash pattern at the new point.
    m.stylePhase = 0;
    if (m.sink) m.Emit(DcOp::MoveTo, {x, y});
    // In a path, each MoveTo begins a new subpath at the device point.
    if (m.inPath) m.path.moveTo(m.Dev(x, y));
    return old;
}

CPoint CDC::GetCurrentPosition() const { return m_impl->st.pos; }

BOOL CDC::LineTo(int x, int y) {
    CDcImpl& m = *m_impl;
    if (m.sink) m.Emit(DcOp::LineTo, {x, y});
    if (m.inPath) {
        // If the path is still empty, the current position is used as the start point so the first
        // segment has a beginning.
        if (m.path.elementCount() == 0) m.path.moveTo(m.Dev(m.st.pos.x, m.st.pos.y));
        m.path.lineTo(m.Dev(x, y));
    } else if (m.dev) {
        const QPoint seg[2] = {m.Dev(m.st.pos.x, m.st.pos.y), m.Dev(x, y)};
        // A single thin segment on a raster device is drawn directly. stylePhase is not reset
        // here, so dashes continue across consecutive LineTo calls.
        if (m.dev->IsRaster() && m.PenIsThin() && !m.st.pen.IsNull() && m.st.rop != R2_NOP) {
            std::vector<int> storage;
            RasterOps::Line(*m.dev->GetImage(), m.Clip(), seg[0].x(), seg[0].y(), seg[1].x(), seg[1].y(),
                            ThinPen(m, storage, m.st.rop));
        } else {
            StrokePolyline(m, seg, 2, false);
        }
    }
    // The position moves to the end point in every case, including path mode and when nothing is
    // drawn.
    m.st.pos = CPoint(x, y);
    return TRUE;
}

namespace {
// Flattens points to x0,y0,x1,y1,... for EmitArgs. Example: 2 points give 4 values.
std::vector<long> PointArgs(const POINT* pts, int n) {
    std::vector<long> a;
    a.reserve(static_cast<std::size_t>(n) * 2);
    for (int i = 0; i < n; ++i) a.insert(a.end(), {pts[i].x, pts[i].y});
    return a;
}
std::vector<QPoint> ToDevice(CDcImpl& m, const POINT* pts, int n) {
    std::vector<QPoint> d(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) d[static_cast<std::size_t>(i)] = m.Dev(pts[i].x, pts[i].y);
    return d;
}
}  // namespace

BOOL CDC::Polyline(const POINT* points, int count) {
    CDcImpl& m = *m_impl;
    // Fewer than two points is rejected before anything is recorded.
    if (!points || count < 2) return FALSE;
    if (m.sink) m.EmitArgs(DcOp::Polyline, PointArgs(points, count));
    const std::vector<QPoint> d = ToDevice(m, points, count);
    if (m.inPath) {
        // Each Polyline starts its own subpath. The current position is left unchanged.
        m.path.moveTo(d[0]);
        for (int i = 1; i < count; ++i) m.path.lineTo(d[static_cast<std::size_t>(i)]);
        return TRUE;
    }
    // The dash pattern restarts at the first vertex.
    m.stylePhase = 0;
    StrokePolyline(m, d.data(), count, false);
    return TRUE;
}

BOOL CDC::PolylineTo(const POINT* points, int count) {
    CDcImpl& m = *m_impl;
    // Draws by calling LineTo for each point, so drawing starts from the current position and the
    // position ends at the last point.
    if (!points || count < 1) return FALSE;
    if (m.sink) m.EmitArgs(DcOp::PolylineTo, PointArgs(points, count));
    CDcNested nested(m);
    for (int i = 0; i < count; ++i) LineTo(points[i].x, points[i].y);
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count) {
    CDcImpl& m = *m_impl;
    if (!points || count < 2) return FALSE;
    if (m.sink) m.EmitArgs(DcOp::Polygon, PointArgs(points, count));
    const std::vector<QPoint> d = ToDevice(m, points, count);
    QPainterPath fill;
    // WINDING selects the non-zero rule; any other mode fills alternately (odd-even).
    fill.setFillRule(m.st.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    fill.addPolygon(QPolygonF(QPolygon(QList<QPoint>(d.begin(), d.end()))));
    // Closing the subpath makes the stroked outline return to the first point.
    fill.closeSubpath();
    if (m.inPath) {
        m.path.addPath(fill);
        return TRUE;
    }
    if (!m.dev) return TRUE;
    m.stylePhase = 0;
    const QRect bounds = PointsBounds(d.data(), count, m.PenWidth() + 2);
    const bool thinRaster = m.dev->IsRaster() && m.PenIsThin() && !m.st.pen.IsNull();
    if (!thinRaster) {
        // Without a thin raster pen, the fill and the outline use the same polygon path.
        FillAndStroke(m, fill, fill, bounds, true, true);
        return TRUE;
    }
    // Fill and thin outline in one canvas so each pixel changes once under XOR.
    CDcCanvas c(m, bounds, m.st.rop);
    if (!c.IsActive()) return TRUE;
    // A null brush skips the interior, but the outline is still drawn.
    if (!m.st.brush.IsNull()) {
        QPainter& p = c.Painter();
        p.setPen(Qt::NoPen);
        if (m.st.brush.style == BS_HATCHED && m.st.bkMode == OPAQUE) {
            p.setBrush(ToQColor(m.st.bkColour));
            p.drawPath(fill);
        }
        p.setBrush(m.MakeBrush());
        p.drawPath(fill);
    }
    // The first point is appended so the last segment closes back to the start.
    std::vector<QPoint> ring = d;
    ring.push_back(d[0]);
    ThinSegments(m, c, ring.data(), static_cast<int>(ring.size()));
    return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    CDcImpl& m = *m_impl;
    if (m.sink) m.Emit(DcOp::Rectangle, {left, top, right, bottom});
    const QRect d = m.DevRect(left, top, right, bottom);
    if (m.inPath) {
        // In path mode the rectangle is added with the device box's full size.
        m.path.addRect(QRectF(d.left(), d.top(), d.width(), d.height()));
        return TRUE;
    }
    // An empty device box still returns TRUE.
    if (!m.dev || d.isEmpty()) return TRUE;
    m.stylePhase = 0;
    const bool thin = m.PenIsThin();
    // A thin or null pen with a non-hatched brush on a raster device takes the pixel route.
    if (m.dev->IsRaster() && (thin || m.st.pen.IsNull()) && m.st.brush.style != BS_HATCHED) {
        // Interior and outline do not overlap, so both go straight through the raster operation.
        if (m.st.pen.IsNull()) {
            // With no pen, the last column and row are dropped. Example: a box covering x 0..9
            // fills x 0..8.
            FillDevRect(m, d.adjusted(0, 0, -1, -1), m.st.brush, m.st.rop);
        } else {
            // With a pen, the interior is inset one pixel on each side. Example: x 0..9 fills 1..8
            // and leaves columns 0 and 9 for the outline.
            FillDevRect(m, d.adjusted(1, 1, -1, -1), m.st.brush, m.st.rop);
            const QPoint ring[5] = {d.topLeft(), QPoint(d.right(), d.top()), d.bottomRight(),
                                    QPoint(d.left(), d.bottom()), d.topLeft()};
            // A box one pixel wide or tall has an empty interior, so its outline is filled solid
            // in the pen colour.
            if (d.width() == 1 || d.height() == 1) {
                FillDevRect(m, d, CBrushData{BS_SOLID, m.st.pen.colour, 0}, m.st.rop);
            } else {
                StrokePolyline(m, ring, 5, false);
            }
        }
        return TRUE;
    }
    QPainterPath fill, outline;
    const ShapeBox box = MakeBox(m, left, top, right, bottom);
    // A null pen shrinks the fill by one column and row, as on the pixel route.
    fill.addRect(m.st.pen.IsNull() ? QRectF(d.left(), d.top(), d.width() - 1, d.height() - 1) : box.fill);
    outline.addRect(box.outline);
    FillAndStroke(m, fill, outline, box.bounds, true, true);
    return TRUE;
}

BOOL CDC::RoundRect(int left, int top, int right, int bottom, int width, int height) {
    CDcImpl& m = *m_impl;
    if (m.sink) m.Emit(DcOp::RoundRect, {left, top, right, bottom, width, height});
    const ShapeBox box = MakeBox(m, left, top, right, bottom);
    // width and height are corner diameters in logical units. They are scaled to device units and
    // halved into radii, and abs keeps them positive under flipped mappings. Example: width 20 at
    // ScaleX 0.5 gives rx 5.
    const double rx = std::abs(width * m.ScaleX()) / 2.0, ry = std::abs(height * m.ScaleY()) / 2.0;
    QPainterPath fill, outline;
    fill.addRoundedRect(box.fill, rx, ry);
    outline.addRoundedRect(box.outline, rx, ry);
    if (m.inPath) {
        // In path mode only the fill shape is added; the same holds for Ellipse.
        m.path.addPath(fill);
        return TRUE;
    }
    FillAndStroke(m, fill, outline, box.bounds, true, true);
    return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
    CDcImpl& m = *m_impl;
    if (m.sink) m.Emit(DcOp::Ellipse, {left, top, right, bottom});
    const ShapeBox box = MakeBox(m, left, top, right, bottom);
    QPainterPath fill, outline;
    fill.addEllipse(box.fill);
    outline.addEllipse(box.outline);
    if (m.inPath) {
        m.path.addPath(fill);
        return TRUE;
    }
    FillAndStroke(m, fill, outline, box.bounds, true, true);
    return TRUE;
}

BOOL CDC::Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) {
    CDcImpl& m = *m_impl;
    if (m.sink) m.Emit(DcOp::Arc, {left, top, right, bottom, x3, y3, x4, y4});
    const ShapeBox box = MakeBox(m, left, top, right, bottom);
    // Start and end angles are measured from the centre of the outline box.
    const QPointF c = box.outline.center();
    const QPoint s = m.Dev(x3, y3), e = m.Dev(x4, y4);
    // Angles on screen, counter-clockwise from the positive x axis (screen y grows down).
    const double a1 = std::atan2(-(s.y() - c.y()), s.x() - c.x()) * 180.0 / M_PI;
    const double a2 = std::atan2(-(e.y() - c.y()), e.x() - c.x()) * 180.0 / M_PI;
    // Example: centre (50,50), start (100,50) and end (50,0) give a1 0, a2 90 and a sweep of 90,
    // drawn counter-clockwise on screen. Equal angles become 360, a full ellipse.
    double sweep = a2 - a1;
    // With flipped y the sweep ends up in [-360, 0). Example: a1 0 and a2 90 give -270.
    if (m.ScaleY() < 0) {
        // Logical y grows upward: counter-clockwise in logical space is clockwise on screen.
        sweep = -(a1 - a2);
        while (sweep > 0) sweep -= 360.0;
        if (sweep == 0) sweep = -360.0;
    } else {
        while (sweep <= 0) sweep += 360.0;
    }
    QPainterPath arc;
    // arcMoveTo places the start on the ellipse without a line from the path origin.
    arc.arcMoveTo(box.outline, a1);
    arc.arcTo(box.outline, a1, sweep);
    if (m.inPath) {
        m.path.addPath(arc);
        return TRUE;
    }
    // An arc is only stroked, never filled.
    FillAndStroke(m, QPainterPath(), arc, box.bounds, false, true);
    return TRUE;
}

// ---- rectangles -----------------------------------------------------------------------------

void CDC::FillRect(const RECT* rect, CBrush* brush) {
    CDcImpl& m = *m_impl;
    // A null rect or a missing or uncreated brush draws nothing.
    if (!rect || !brush || !brush->IsCreated()) return;
    if (m.sink) {
        const CBrushData& b = brush->Data();
        m.Emit(DcOp::FillRect, {rect->left, rect->top, rect->right, rect->bottom, static_cast<long>(b.style),
                                static_cast<long>(b.colour), b.hatch});
    }
    // Always fills with R2_COPYPEN, whatever rop is selected.
    FillDevRect(m, m.DevRect(rect->left, rect->top, rect->right, rect->bottom), brush->Data(), R2_COPYPEN);
}

void CDC::FillSolidRect(const RECT* rect, COLORREF colour) {
    // Turns the rect into origin plus width and height.
    if (rect) FillSolidRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, colour);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) {
    CDcImpl& m = *m_impl;
    // The background colour is left at the fill colour, as callers of this call expect.
    {
        CDcNested nested(m);
        SetBkColor(colour);
    }
    // The colour is masked to 24 bits, and the right and bottom edges are x+cx and y+cy.
    if (m.sink) m.Emit(DcOp::FillSolidRect, {x, y, x + cx, y + cy, static_cast<long>(colour & 0xFFFFFF)});
    FillDevRect(m, m.DevRect(x, y, x + cx, y + cy), CBrushData{BS_SOLID, colour & 0xFFFFFF, 0}, R2_COPYPEN);
}

void CDC::FrameRect(const RECT* rect, CBrush* brush) {
    CDcImpl& m = *m_impl;
    if (!rect || !brush || !brush->IsCreated()) return;
    m.Emit(DcOp::FrameRect, {rect->left, rect->top, rect->right, rect->bottom});
    CDcNested nested(m);
    const QRect d = m.DevRect(rect->left, rect->top, rect->right, rect->bottom);
    if (d.isEmpty()) return;
    // Each device strip goes back to logical units through DPtoLP, with the right and bottom edges
    // one past the last pixel. It is then filled with FillRect, so the brush pattern applies.
    auto strip = [&](const QRect& r) {
        POINT pts[2] = {{r.left(), r.top()}, {r.right() + 1, r.bottom() + 1}};
        DPtoLP(pts, 2);
        RECT lr{pts[0].x, pts[0].y, pts[1].x, pts[1].y};
        FillRect(&lr, brush);
    };
    // Top and bottom rows span the full width. The side columns skip the corner pixels. Example:
    // box x 0..9, y 0..4 gives columns 0 and 9 covering rows 1..3.
    strip(QRect(d.left(), d.top(), d.width(), 1));
    strip(QRect(d.left(), d.bottom(), d.width(), 1));
    strip(QRect(d.left(), d.top() + 1, 1, d.height() - 2));
    strip(QRect(d.right(), d.top() + 1, 1, d.height() - 2));
}

void CDC::InvertRect(const RECT* rect) {
    CDcImpl& m = *m_impl;
    if (!rect) return;
    m.Emit(DcOp::InvertRect, {rect->left, rect->top, rect->right, rect->bottom});
    // Only raster devices are inverted. Other devices only get the recorded call.
    if (m.dev && m.dev->IsRaster()) {
        RasterOps::ApplyToRect(*m.dev->GetImage(), m.Clip(), m.DevRect(rect->left, rect->top, rect->right, rect->bottom),
                               2, 0);
    }
}

void CDC::Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight) {
    if (rect) Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    CDcImpl& m = *m_impl;
    m.Emit(DcOp::Draw3dRect, {x, y, x + cx, y + cy, static_cast<long>(topLeft), static_cast<long>(bottomRight)});
    CDcNested nested(m);
    // The top and left edges stop one pixel short of the far corners.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    // Negative widths and heights measure back from x+cx and y+cy. After these calls the
    // background colour is left at bottomRight.
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

BOOL CDC::DrawEdge(RECT* rect, UINT edge, UINT flags) {
    CDcImpl& m = *m_impl;
    if (!rect) return FALSE;
    m.Emit(DcOp::DrawEdge, {rect->left, rect->top, rect->right, rect->bottom, static_cast<long>(edge),
                            static_cast<long>(flags)});
    CDcNested nested(m);
    // Each FillSolidRect changes the background colour, so the original is restored at the end.
    const COLORREF savedBk = m.st.bkColour;
    CRect r(*rect);
    // Draws one border ring and then shrinks r by one on each flagged side, so the next ring nests
    // inside it. Right and bottom are drawn after top and left, so the shared corners take the br
    // colour. Example: r 0..10 gives corner (9,0) in br.
    auto border = [&](COLORREF tl, COLORREF br) {
        if (flags & BF_MONO) tl = br = GetSysColor(COLOR_WINDOWFRAME);
        if (flags & BF_TOP) FillSolidRect(r.left, r.top, r.Width(), 1, tl);
        if (flags & BF_LEFT) FillSolidRect(r.left, r.top, 1, r.Height(), tl);
        if (flags & BF_BOTTOM) FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, br);
        if (flags & BF_RIGHT) FillSolidRect(r.right - 1, r.top, 1, r.Height(), br);
        if (flags & BF_TOP) ++r.top;
        if (flags & BF_LEFT) ++r.left;
        if (flags & BF_BOTTOM) --r.bottom;
        if (flags & BF_RIGHT) --r.right;
    };
    const bool flat = (flags & BF_FLAT) != 0;
    // Outer border first, then inner; flat edges draw both in the shadow and face colours.
    if (edge & BDR_RAISEDOUTER) {
        flat ? border(GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW))
             : border(GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    } else if (edge & BDR_SUNKENOUTER) {
        flat ? border(GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW))
             : border(GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    if (edge & BDR_RAISEDINNER) {
        flat ? border(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE))
             : border(GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    } else if (edge & BDR_SUNKENINNER) {
        flat ? border(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE))
             : border(GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
    }
    // The middle is filled only if the rings leave an area.
    if ((flags & BF_MIDDLE) && !r.IsRectEmpty()) FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
    SetBkColor(savedBk);
    // With BF_ADJUST the caller gets the inner rectangle. Example: raised outer and inner borders
    // on (0,0,20,20) give (2,2,18,18).
    if (flags & BF_ADJUST) *rect = r;
    return TRUE;
}

void CDC::DrawFocusRect(const RECT* rect) {
    CDcImpl& m = *m_impl;
    if (!rect) return;
    m.Emit(DcOp::DrawFocusRect, {rect->left, rect->top, rect->right, rect->bottom});
    if (!m.dev || !m.dev->IsRaster()) return;
    const QRect d = m.DevRect(rect->left, rect->top, rect->right, rect->bottom);
    if (d.isEmpty()) return;
    QImage& img = *m.dev->GetImage();
    const auto& clip = m.Clip();
    // XORs only pixels where x+y is even. This gives a dotted line aligned to the device grid, and
    // drawing the same rectangle again restores it.
    auto dot = [&](int x, int y) {
        if (((x + y) & 1) == 0) RasterOps::Pixel(img, clip, x, y, 0xFFFFFFFFu, R2_XORPEN);
    };
    for (int x = d.left(); x <= d.right(); ++x) {
        dot(x, d.top());
        // A one-pixel-high box would otherwise XOR its row twice and cancel it; the column check
        // below does the same.
        if (d.bottom() != d.top()) dot(x, d.bottom());
    }
    // Side columns skip the corner rows already drawn.
    for (int y = d.top() + 1; y < d.bottom(); ++y) {
        dot(d.left(), y);
        if (d.right() != d.left()) dot(d.right(), y);
    }
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
    CDcImpl& m = *m_impl;
    m.Emit(DcOp::PatBlt, {x, y, width, height, static_cast<long>(rop)});
    if (!m.dev) return TRUE;
    const QRect d = m.DevRect(x, y, x + width, y + height);
    // Only these five operations are supported. Any other code is still recorded and returns
    // FALSE.
    switch (rop) {
    // A null brush draws nothing here, because FillDevRect returns early.
    case PATCOPY: FillDevRect(m, d, m.st.brush, R2_COPYPEN); break;
    case PATINVERT: FillDevRect(m, d, m.st.brush, R2_XORPEN); break;
    case DSTINVERT: FillDevRect(m, d, CBrushData{BS_SOLID, 0, 0}, R2_NOT); break;
    case BLACKNESS: FillDevRect(m, d, CBrushData{BS_SOLID, 0, 0}, R2_COPYPEN); break;
    case WHITENESS: FillDevRect(m, d, CBrushData{BS_SOLID, 0xFFFFFF, 0}, R2_COPYPEN); break;
    default: return FALSE;
    }
    return TRUE;
}

// ---- pixels ---------------------------------------------------------------------------------

COLORREF CDC::SetPixel(int x, int y, COLORREF colour) {
    SetPixelV(x, y, colour);
    // Returns the requested colour masked to 24 bits, not a value read back from the device.
    return colour & 0xFFFFFF;
}

BOOL CDC::SetPixelV(int x, int y, COLORREF colour) {
    CDcImpl& m = *m_impl;
    if (m.sink) m.Emit(DcOp::SetPixel, {x, y, static_cast<long>(colour & 0xFFFFFF)});
    // In path mode pixels are neither drawn nor added to the path.
    if (!m.dev || m.inPath) return TRUE;
    const QPoint d = m.Dev(x, y);
    if (m.dev->IsRaster()) {
        RasterOps::Pixel(*m.dev->GetImage(), m.Clip(), d.x(), d.y(), ToPixel(colour), R2_COPYPEN);
    } else {
        // Non-raster devices draw a 1x1 fill through a canvas.
        CDcCanvas c(m, QRect(d, QSize(1, 1)), R2_COPYPEN);
        if (c.IsActive()) c.Painter().fillRect(QRect(d, QSize(1, 1)), ToQColor(colour));
    }
    return TRUE;
}

BOOL CDC::SetPixelRowV(int y, const int* xs, int count, COLORREF colour) {
    CDcImpl& m = *m_impl;
    if (!xs || count <= 0) return TRUE;
    // When recording, in path mode, or on a non-raster device or no device, each pixel goes
    // through SetPixelV so it is handled like a single call.
    if (m.sink || !m.dev || m.inPath || !m.dev->IsRaster()) {
        for (int i = 0; i < count; ++i) SetPixelV(xs[i], y, colour);
        return TRUE;
    }
    QImage& img = *m.dev->GetImage();
    const std::uint32_t pixel = ToPixel(colour);
    const int dy = m.DevY(y);
    // The row is written only inside clip rectangles that contain it. Each pixel is stored as a
    // 32-bit value with no raster operation applied.
    for (const QRect& r : m.Clip()) {
        if (dy < r.top() || dy > r.bottom()) continue;
        auto* row = reinterpret_cast<std::uint32_t*>(img.scanLine(dy));
        for (int i = 0; i < count; ++i) {
            const int dx = m.DevX(xs[i]);
            if (dx >= r.left() && dx <= r.right()) row[dx] = pixel;
        }
    }
    return TRUE;
}

bool CDC::CanFillColumnRuns() const {
    const CDcImpl& m = *m_impl;
    std::vector<int> storage;
    // True only for direct copying to a raster device with no recording, no path, identity scale,
    // R2_COPYPEN and a solid thin pen (no dash runs).
    return m.dev && m.dev->IsRaster() && !m.sink && !m.inPath && m.IsIdentityScale() && m.st.rop == R2_COPYPEN &&
           m.PenIsThin() && !m.st.pen.IsNull() && !ThinPenRuns(m.st.pen, storage);
}

BOOL CDC::FillColumnRuns(int x, const int* top, const int* bottom, int count) {
    CDcImpl& m = *m_impl;
    // FALSE tells the caller to draw another way. Empty input is TRUE with nothing drawn.
    if (!CanFillColumnRuns()) return FALSE;
    if (!top || !bottom || count <= 0) return TRUE;
    // Only x and the device position of logical y=0 are converted. The top and bottom arrays stay
    // logical, which depends on the identity scale checked above.
    RasterOps::FillColumns(*m.dev->GetImage(), m.Clip(), m.DevX(x), m.DevY(0), top, bottom, count,
                           ToPixel(m.st.pen.colour));
    return TRUE;
}

COLORREF CDC::GetPixel(int x, int y) const {
    CDcImpl& m = *m_impl;
    // Non-raster devices, no device and points outside the clip region give CLR_INVALID.
    if (!m.dev || !m.dev->IsRaster()) return CLR_INVALID;
    const QPoint d = m.Dev(x, y);
    if (!m.ClipRegion().contains(d)) return CLR_INVALID;
    const QImage& img = *m.dev->GetImage();
    return RasterOps::ToColorref(reinterpret_cast<const quint32*>(img.constScanLine(d.y()))[d.x()]);
}

// ---- paths ----------------------------------------------------------------------------------

BOOL CDC::BeginPath() {
    CDcImpl& m = *m_impl;
    m.Emit(DcOp::BeginPath, {});
    m.inPath = true;
    // A finished path that was never used is discarded.
    m.pathReady = false;
    m.path = QPainterPath();
    return TRUE;
}

BOOL CDC::EndPath() {
    CDcImpl& m = *m_impl;
    if (!m.inPath) return FALSE;
    m.Emit(DcOp::EndPath, {});
    // Marks the path ready for FillPath, StrokePath or StrokeAndFillPath.
    m.inPath = false;
    m.pathReady = true;
    return TRUE;
}

BOOL CDC::AbortPath() {
    CDcImpl& m = *m_impl;
    m.Emit(DcOp::AbortPath, {});
    // Both flags are cleared, so no path is open or ready afterwards.
    m.inPath = m.pathReady = false;
    m.path = QPainterPath();
    return TRUE;
}

BOOL CDC::CloseFigure() {
    CDcImpl& m = *m_impl;
    // Works only while a path is open.
    if (!m.inPath) return FALSE;
    m.Emit(DcOp::CloseFigure, {});
    m.path.closeSubpath();
    return TRUE;
}

namespace {
BOOL DrawPath(CDcImpl& m, bool fill, bool stroke) {
    if (!m.pathReady) return FALSE;
    QPainterPath p = m.path;
    // The fill rule comes from the fill mode at draw time, not from when the path was built.
    p.setFillRule(m.st.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    const QRect bounds = p.boundingRect().toAlignedRect().adjusted(-m.PenWidth(), -m.PenWidth(), m.PenWidth(),
                                                                   m.PenWidth());
    FillAndStroke(m, p, p, bounds, fill, stroke);
    // The path is used up even if nothing was drawn, so a second draw call returns FALSE.
    m.pathReady = false;
    m.path = QPainterPath();
    return TRUE;
}
}  // namespace

BOOL CDC::FillPath() {
    // The call is recorded even when no path is ready.
    m_impl->Emit(DcOp::FillPath, {});
    return DrawPath(*m_impl, true, false);
}
BOOL CDC::StrokePath() {
    m_impl->Emit(DcOp::StrokePath, {});
    return DrawPath(*m_impl, false, true);
}
BOOL CDC::StrokeAndFillPath() {
    m_impl->Emit(DcOp::StrokeAndFillPath, {});
    return DrawPath(*m_impl, true, true);
}
