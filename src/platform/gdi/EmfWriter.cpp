/*
 * Builds an enhanced-metafile byte stream in memory from the drawing calls a CDC reports. The
 * constructor writes a placeholder header. OnCall turns each CDcCall into one or more records,
 * each built by Begin, the little-endian field writers and End. Along the way the writer keeps a
 * table of object handles, the current pen, brush and font selections, the save depth, and the
 * device-pixel bounds of everything drawn. Finish must come last: it deletes the live objects,
 * appends the end record and patches the header with bounds, frame, size, record and handle
 * counts, and the reference device set by SetReferenceDevice.
 */
#include "platform/gdi/EmfWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QImage>
#include <QString>

#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiText.h"

namespace {

// Record type codes, written as the first word of each record by Begin.
enum : std::uint32_t {
    EMR_HEADER = 1,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_EOF = 14,
    EMR_SETPIXELV = 15,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETSTRETCHBLTMODE = 21,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_OFFSETCLIPRGN = 26,
    EMR_MOVETOEX = 27,
    EMR_EXCLUDECLIPRECT = 29,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_ARC = 45,
    EMR_LINETO = 54,
    EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60,
    EMR_CLOSEFIGURE = 61,
    EMR_FILLPATH = 62,
    EMR_STROKEANDFILLPATH = 63,
    EMR_STROKEPATH = 64,
    EMR_ABORTPATH = 68,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_EXTCREATEPEN = 95,
};
// OR-ed with a stock object index in EMR_SELECTOBJECT, so that a stock object is selected instead
// of an entry in the handle table.
constexpr std::uint32_t kStock = 0x80000000u;


}  // namespace

// A given frame is kept as it is and written to the header unchanged; without one, Finish derives
// the frame from the drawn bounds.
CEmfWriter::CEmfWriter(const RECT* frame) {
    if (frame) {
        m_hasFrame = true;
        m_frame = *frame;
    }
    // The header is written now and completed by Finish().
    Begin(EMR_HEADER);
    // Reserves 25 words after the type and size words, which is bytes 8 to 107. Finish patches
    // these at absolute offsets 8 to 104, which works because the header is the first record in
    // the buffer.
    for (int i = 0; i < 25; ++i) U32(0);
    End();
}

void CEmfWriter::SetReferenceDevice(int widthPixels, int heightPixels, int dpi) {
    // Any non-positive value leaves the previous reference device in place.
    if (widthPixels < 1 || heightPixels < 1 || dpi < 1) return;
    m_refW = widthPixels, m_refH = heightPixels, m_refDpi = dpi;
    // For example, 1920 pixels at 96 dpi gives 508000 micrometres. Finish writes this as 508
    // millimetres at offset 80 and as 508000 at offset 100.
    m_refMicronsW = std::lround(widthPixels * 25400.0 / dpi);
    m_refMicronsH = std::lround(heightPixels * 25400.0 / dpi);
}

void CEmfWriter::Begin(std::uint32_t type) {
    // Only one record can be open at a time, because End pads and sizes from this single start
    // offset.
    m_recordStart = m_buf.size();
    U32(type);
    U32(0);  // size, set by End()
}

void CEmfWriter::U32(std::uint32_t v) {
    // Least significant byte first.
    for (int i = 0; i < 4; ++i) m_buf.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void CEmfWriter::F32(float v) {
    std::uint32_t u;
    // Copies the float's IEEE bit pattern unchanged into a word.
    std::memcpy(&u, &v, 4);
    U32(u);
}

void CEmfWriter::Rect(long l, long t, long r, long b) {
    I32(static_cast<std::int32_t>(l));
    I32(static_cast<std::int32_t>(t));
    I32(static_cast<std::int32_t>(r));
    I32(static_cast<std::int32_t>(b));
}

void CEmfWriter::End() {
    while ((m_buf.size() - m_recordStart) % 4) m_buf.push_back(0);
    const auto size = static_cast<std::uint32_t>(m_buf.size() - m_recordStart);
    for (int i = 0; i < 4; ++i) m_buf[m_recordStart + 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (8 * i));
    // Counts every finished record, including the header and the end record, for the header's
    // record count.
    ++m_records;
}

void CEmfWriter::Simple(std::uint32_t type, std::initializer_list<long> values) {
    Begin(type);
    for (long v : values) I32(static_cast<std::int32_t>(v));
    End();
}

std::uint32_t CEmfWriter::NewHandle() {
    // Reuses the lowest free slot from 1 up and otherwise grows the table. Finish writes the
    // table's size as the header's handle count, so freed slots keep the count down.
    for (std::size_t i = 1; i < m_handles.size(); ++i) {
        if (!m_handles[i]) {
            m_handles[i] = true;
            return static_cast<std::uint32_t>(i);
        }
    }
    m_handles.push_back(true);
    return static_cast<std::uint32_t>(m_handles.size() - 1);
}

void CEmfWriter::FreeHandle(std::uint32_t h) {
    // 0 and out-of-range values do nothing. Callers therefore pass 0 after a stock selection to
    // mean that no object needs deleting.
    if (h == 0 || h >= m_handles.size()) return;
    // The delete record is written before the slot is marked free, so the next reuse of h follows
    // its deletion in the stream.
    Simple(EMR_DELETEOBJECT, {static_cast<long>(h)});
    m_handles[h] = false;
}

void CEmfWriter::Grow(const CDC& dc, long x, long y) {
    POINT p{static_cast<LONG>(x), static_cast<LONG>(y)};
    // Bounds are kept in device pixels, mapped through the context's current transform.
    dc.LPtoDP(&p);
    if (!m_hasBounds) {
        m_bounds = RECT{p.x, p.y, p.x, p.y};
        m_hasBounds = true;
        return;
    }
    m_bounds.left = std::min(m_bounds.left, p.x);
    m_bounds.top = std::min(m_bounds.top, p.y);
    m_bounds.right = std::max(m_bounds.right, p.x);
    m_bounds.bottom = std::max(m_bounds.bottom, p.y);
}

void CEmfWriter::GrowRect(const CDC& dc, long l, long t, long r, long b) {
    Grow(dc, l, t);
    Grow(dc, r, b);
}

void CEmfWriter::SelectPenOf(const CDC& dc) {
    const CPen* obj = dc.GetCurrentPen();
    // The old pen is freed only after the new one is created and selected. NewHandle therefore
    // cannot hand out the still-selected slot, and the stream never deletes a selected object.
    const std::uint32_t old = m_pen;
    if (obj && obj->IsStock()) {
        m_penSel = kStock | static_cast<std::uint32_t>(obj->GetStockIndex());
        m_pen = 0;
    } else {
        const CPenData& p = dc.GetPenData();
        const std::uint32_t h = NewHandle();
        if (p.extended) {
            Begin(EMR_EXTCREATEPEN);
            U32(h);
            U32(0); U32(0); U32(0); U32(0);  // no brush bitmap
            U32(static_cast<std::uint32_t>(p.style));
            U32(static_cast<std::uint32_t>(p.width));
            U32(0);  // BS_SOLID
            U32(p.colour);
            U32(0);
            U32(static_cast<std::uint32_t>(p.userStyle.size()));
            for (DWORD v : p.userStyle) U32(v);
            End();
        } else {
            Begin(EMR_CREATEPEN);
            U32(h);
            // A plain pen record keeps only the style bits.
            U32(static_cast<std::uint32_t>(p.style & PS_STYLE_MASK));
            I32(p.width);
            I32(0);
            U32(p.colour);
            End();
        }
        m_pen = h;
        // m_penSel holds what is selected, stock or not, so FillWithTempBrush can select it again.
        m_penSel = h;
    }
    Simple(EMR_SELECTOBJECT, {static_cast<long>(m_penSel)});
    FreeHandle(old);
}

void CEmfWriter::SelectBrushOf(const CDC& dc) {
    const CBrush* obj = dc.GetCurrentBrush();
    const std::uint32_t old = m_brush;
    if (obj && obj->IsStock()) {
        m_brushSel = kStock | static_cast<std::uint32_t>(obj->GetStockIndex());
        m_brush = 0;
    } else {
        const CBrushData& b = dc.GetBrushData();
        const std::uint32_t h = NewHandle();
        Begin(EMR_CREATEBRUSHINDIRECT);
        U32(h);
        U32(b.style);
        U32(b.colour);
        U32(static_cast<std::uint32_t>(b.hatch));
        End();
        m_brush = h;
        // As with the pen, m_brushSel records the selection so it can be restored after a
        // temporary brush.
        m_brushSel = h;
    }
    Simple(EMR_SELECTOBJECT, {static_cast<long>(m_brushSel)});
    FreeHandle(old);
}

void CEmfWriter::SelectFontOf(const CDC& dc) {
    const CFont* obj = dc.GetCurrentFont();
    const std::uint32_t old = m_font;
    // The font has no remembered selection, because FillWithTempBrush does not touch it.
    std::uint32_t sel;
    if (obj && obj->IsStock()) {
        sel = kStock | static_cast<std::uint32_t>(obj->GetStockIndex());
        m_font = 0;
    } else {
        const LOGFONT& f = dc.GetFontData();
        const std::uint32_t h = NewHandle();
        Begin(EMR_EXTCREATEFONTINDIRECTW);
        U32(h);
        I32(f.lfHeight);
        I32(f.lfWidth);
        I32(f.lfEscapement);
        I32(f.lfOrientation);
        I32(f.lfWeight);
        // The eight byte-sized LOGFONT fields are written in order.
        m_buf.insert(m_buf.end(), {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision,
                                   f.lfClipPrecision, f.lfQuality, f.lfPitchAndFamily});
        const QString face = GdiText::ToQString(f.lfFaceName, LF_FACESIZE);
        // The face name always takes LF_FACESIZE UTF-16 units. The last unit is always 0, so a
        // longer name is cut and the field stays terminated.
        for (int i = 0; i < LF_FACESIZE; ++i) {
            const char16_t c = (i < face.size() && i < LF_FACESIZE - 1) ? face[i].unicode() : 0;
            m_buf.push_back(static_cast<std::uint8_t>(c & 0xFF));
            m_buf.push_back(static_cast<std::uint8_t>(c >> 8));
        }
        End();
        m_font = h;
        sel = h;
    }
    Simple(EMR_SELECTOBJECT, {static_cast<long>(sel)});
    FreeHandle(old);
}

// Fills with a brush created just for this call and the stock null pen. Afterwards it selects the
// remembered pen and brush again and deletes the temporary brush.
void CEmfWriter::FillWithTempBrush(const CDC& dc, long l, long t, long r, long b, std::uint32_t style,
                                   std::uint32_t colour, std::uint32_t hatch) {
    const std::uint32_t h = NewHandle();
    Begin(EMR_CREATEBRUSHINDIRECT);
    U32(h);
    U32(style);
    U32(colour);
    U32(hatch);
    End();
    Simple(EMR_SELECTOBJECT, {static_cast<long>(h)});
    Simple(EMR_SELECTOBJECT, {static_cast<long>(kStock | NULL_PEN)});
    // A rectangle without a pen leaves its right and bottom edges unfilled: one device
    // pixel more covers exactly the rectangle.
    SIZE one{1, 1};
    dc.DPtoLP(&one);
    // The extra device pixel is added in the rectangle's own direction, so reversed rectangles
    // grow outward too.
    const long dx = r >= l ? one.cx : -one.cx;
    POINT p0{0, 0}, p1{0, 1};
    dc.DPtoLP(&p0);
    dc.DPtoLP(&p1);
    // Checks whether logical y grows with device y by mapping device y 0 and 1. For example, with
    // a one-to-one mapping and top below bottom numerically, p1.y > p0.y and b >= t, so dy is +1
    // and the rectangle is drawn to (r+1, b+1).
    const long dy = (p1.y >= p0.y) == (b >= t) ? one.cy : -one.cy;
    Begin(EMR_RECTANGLE);
    Rect(l, t, r + dx, b + dy);
    End();
    // The drawn bounds use the unenlarged rectangle.
    GrowRect(dc, l, t, r, b);
    Simple(EMR_SELECTOBJECT, {static_cast<long>(m_penSel)});
    Simple(EMR_SELECTOBJECT, {static_cast<long>(m_brushSel)});
    FreeHandle(h);
}

void CEmfWriter::Text(const CDC& dc, const CDcCall& call) {
    const long x = call.args[0], y = call.args[1];
    const auto options = static_cast<std::uint32_t>(call.args[2]);
    // A clipping or opaquing rectangle is present only when args 3 to 6 were recorded.
    const bool hasRect = call.args.size() >= 7;
    const QString s = GdiText::ToQString(call.text.data(), static_cast<int>(call.text.size()));
    const auto n = static_cast<std::uint32_t>(s.size());
    // UTF-16 bytes rounded up to a word: 5 characters take 10 bytes, rounded to 12.
    const std::uint32_t stringBytes = ((n * 2 + 3) / 4) * 4;
    Begin(EMR_EXTTEXTOUTW);
    // Bounds: the text's box in device pixels.
    const CSize ext = dc.GetTextExtent(call.text.data(), static_cast<int>(call.text.size()));
    Rect(0, 0, -1, -1);
    U32(1);  // GM_COMPATIBLE
    F32(0.0f);
    F32(0.0f);
    I32(static_cast<std::int32_t>(x));
    I32(static_cast<std::int32_t>(y));
    U32(n);
    U32(76);  // the string follows this fixed part
    U32(options);
    if (hasRect) Rect(call.args[3], call.args[4], call.args[5], call.args[6]);
    else Rect(0, 0, 0, 0);
    // The advance array starts after the padded string, and the padding loop below makes the bytes
    // written match 76 + stringBytes.
    U32(76 + stringBytes);
    for (QChar c : s) {
        m_buf.push_back(static_cast<std::uint8_t>(c.unicode() & 0xFF));
        m_buf.push_back(static_cast<std::uint8_t>(c.unicode() >> 8));
    }
    while ((m_buf.size() - m_recordStart) % 4) m_buf.push_back(0);
    // Advances per character, from the same metrics the screen uses.
    int previous = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        // Each advance is the extent of the first i+1 characters minus that of the first i, so the
        // advances add up to the full extent. For example, prefix extents of 8 and 15 give
        // advances 8 and 7. The prefix is converted to UTF-8 because GetTextExtent takes bytes.
        const QByteArray prefix = s.left(static_cast<qsizetype>(i) + 1).toUtf8();
        const int w = dc.GetTextExtent(prefix.constData(), static_cast<int>(prefix.size())).cx;
        I32(w - previous);
        previous = w;
    }
    End();
    GrowRect(dc, x, y, x + ext.cx, y + ext.cy);
}

void CEmfWriter::Bits(const CDC& dc, const CDcCall& call) {
    if (!call.image || call.image->isNull()) return;
    // Any source format is converted to RGB32 so every pixel is read as one 32-bit word.
    const QImage img = call.image->convertToFormat(QImage::Format_RGB32);
    const int w = img.width(), h = img.height();
    // 24-bit rows are padded to a word: 5 pixels take 15 bytes, padded to 16.
    const std::uint32_t rowBytes = static_cast<std::uint32_t>(((w * 3) + 3) / 4 * 4);
    const std::uint32_t bitsBytes = rowBytes * static_cast<std::uint32_t>(h);
    const long x = call.args[0], y = call.args[1], cx = call.args[2], cy = call.args[3];
    Begin(EMR_STRETCHDIBITS);
    Rect(0, 0, -1, -1);
    I32(static_cast<std::int32_t>(x));
    I32(static_cast<std::int32_t>(y));
    I32(0);
    I32(0);
    I32(w);
    I32(h);
    U32(80);       // BITMAPINFOHEADER right after the fixed part
    U32(40);
    U32(120);      // then the bits
    U32(bitsBytes);
    U32(0);        // DIB_RGB_COLORS
    // args[8] is written as the record's raster operation; args 2 and 3 give the destination size.
    U32(static_cast<std::uint32_t>(call.args[8]));
    I32(static_cast<std::int32_t>(cx));
    I32(static_cast<std::int32_t>(cy));
    U32(40);
    I32(w);
    I32(h);  // bottom-up rows
    m_buf.insert(m_buf.end(), {1, 0, 24, 0});
    U32(0);  // BI_RGB
    U32(bitsBytes);
    U32(3780);
    U32(3780);
    U32(0);
    U32(0);
    // With a positive height the rows are written bottom-up. Each pixel contributes its three low
    // bytes in blue, green, red order, followed by the row padding.
    for (int row = h - 1; row >= 0; --row) {
        const auto* p = reinterpret_cast<const quint32*>(img.constScanLine(row));
        std::size_t written = 0;
        for (int i = 0; i < w; ++i) {
            m_buf.push_back(static_cast<std::uint8_t>(p[i] & 0xFF));
            m_buf.push_back(static_cast<std::uint8_t>((p[i] >> 8) & 0xFF));
            m_buf.push_back(static_cast<std::uint8_t>((p[i] >> 16) & 0xFF));
            written += 3;
        }
        for (; written < rowBytes; ++written) m_buf.push_back(0);
    }
    End();
    GrowRect(dc, x, y, x + cx, y + cy);
}

void CEmfWriter::OnCall(const CDC& dc, const CDcCall& call) {
    const auto& a = call.args;
    // A missing argument reads as 0, so short calls still make complete records.
    auto arg = [&](std::size_t i) { return i < a.size() ? a[i] : 0L; };
    switch (call.op) {
    case DcOp::SelectPen: SelectPenOf(dc); break;
    case DcOp::SelectBrush: SelectBrushOf(dc); break;
    case DcOp::SelectFont: SelectFontOf(dc); break;
    case DcOp::SetTextColor: Simple(EMR_SETTEXTCOLOR, {arg(0)}); break;
    case DcOp::SetBkColor: Simple(EMR_SETBKCOLOR, {arg(0)}); break;
    case DcOp::SetBkMode: Simple(EMR_SETBKMODE, {arg(0)}); break;
    case DcOp::SetROP2: Simple(EMR_SETROP2, {arg(0)}); break;
    case DcOp::SetTextAlign: Simple(EMR_SETTEXTALIGN, {arg(0)}); break;
    case DcOp::SetPolyFillMode: Simple(EMR_SETPOLYFILLMODE, {arg(0)}); break;
    case DcOp::SetStretchBltMode: Simple(EMR_SETSTRETCHBLTMODE, {arg(0)}); break;
    case DcOp::SetMapMode: Simple(EMR_SETMAPMODE, {arg(0)}); break;
    case DcOp::SetWindowOrg: Simple(EMR_SETWINDOWORGEX, {arg(0), arg(1)}); break;
    case DcOp::SetWindowExt: Simple(EMR_SETWINDOWEXTEX, {arg(0), arg(1)}); break;
    case DcOp::SetViewportOrg: Simple(EMR_SETVIEWPORTORGEX, {arg(0), arg(1)}); break;
    case DcOp::SetViewportExt: Simple(EMR_SETVIEWPORTEXTEX, {arg(0), arg(1)}); break;
    case DcOp::IntersectClipRect: Simple(EMR_INTERSECTCLIPRECT, {arg(0), arg(1), arg(2), arg(3)}); break;
    case DcOp::ExcludeClipRect: Simple(EMR_EXCLUDECLIPRECT, {arg(0), arg(1), arg(2), arg(3)}); break;
    case DcOp::OffsetClipRgn: Simple(EMR_OFFSETCLIPRGN, {arg(0), arg(1)}); break;
    case DcOp::SelectClipRgn: {
        // The arguments are the mode followed by four values per rectangle, so 9 arguments give 2
        // rectangles. With no rectangles, an empty region is written with RGN_COPY whatever mode
        // was passed.
        const std::size_t n = a.empty() ? 0 : (a.size() - 1) / 4;
        Begin(EMR_EXTSELECTCLIPRGN);
        if (n == 0) {
            U32(0);
            U32(RGN_COPY);
        } else {
            // Region data size comes before the mode: a 32-byte header plus 16 bytes per
            // rectangle, so 2 rectangles give 64.
            U32(static_cast<std::uint32_t>(32 + 16 * n));
            U32(static_cast<std::uint32_t>(arg(0)));
            U32(32);
            U32(1);  // RDH_RECTANGLES
            U32(static_cast<std::uint32_t>(n));
            U32(static_cast<std::uint32_t>(16 * n));
            // The region header's bounding box encloses all the rectangles.
            long l = a[1], t = a[2], r = a[3], b = a[4];
            for (std::size_t i = 0; i < n; ++i) {
                l = std::min(l, a[1 + 4 * i]);
                t = std::min(t, a[2 + 4 * i]);
                r = std::max(r, a[3 + 4 * i]);
                b = std::max(b, a[4 + 4 * i]);
            }
            Rect(l, t, r, b);
            for (std::size_t i = 0; i < n; ++i) Rect(a[1 + 4 * i], a[2 + 4 * i], a[3 + 4 * i], a[4 + 4 * i]);
        }
        End();
        break;
    }
    case DcOp::SaveDC:
        Simple(EMR_SAVEDC, {});
        ++m_saveDepth;
        break;
    case DcOp::RestoreDC: {
        // The record counts back from the current level.
        long rel = arg(0);
        // A positive level is absolute and becomes a count back from the current depth. At depth
        // 3, restoring level 2 writes -2 and leaves depth 1. Negative values pass through
        // unchanged, and the depth never drops below 0.
        if (rel > 0) rel = rel - (m_saveDepth + 1);
        Simple(EMR_RESTOREDC, {rel});
        m_saveDepth = std::max(0, m_saveDepth + static_cast<int>(rel));
        break;
    }
    case DcOp::MoveTo: Simple(EMR_MOVETOEX, {arg(0), arg(1)}); break;
    case DcOp::LineTo:
        Simple(EMR_LINETO, {arg(0), arg(1)});
        Grow(dc, arg(0), arg(1));
        break;
    case DcOp::Polyline:
    case DcOp::Polygon: {
        // Arguments are x,y pairs; an odd last value is ignored.
        const std::size_t n = a.size() / 2;
        Begin(call.op == DcOp::Polygon ? EMR_POLYGON : EMR_POLYLINE);
        long l = a[0], t = a[1], r = a[0], b = a[1];
        for (std::size_t i = 0; i < n; ++i) {
            l = std::min(l, a[2 * i]);
            r = std::max(r, a[2 * i]);
            t = std::min(t, a[2 * i + 1]);
            b = std::max(b, a[2 * i + 1]);
        }
        Rect(l, t, r, b);
        U32(static_cast<std::uint32_t>(n));
        for (std::size_t i = 0; i < 2 * n; ++i) I32(static_cast<std::int32_t>(a[i]));
        End();
        // Bounds grow by the points' bounding box, not by the pen width.
        GrowRect(dc, l, t, r, b);
        break;
    }
    case DcOp::Rectangle:
    case DcOp::Ellipse:
        Simple(call.op == DcOp::Rectangle ? EMR_RECTANGLE : EMR_ELLIPSE, {arg(0), arg(1), arg(2), arg(3)});
        GrowRect(dc, arg(0), arg(1), arg(2), arg(3));
        break;
    case DcOp::RoundRect:
        Simple(EMR_ROUNDRECT, {arg(0), arg(1), arg(2), arg(3), arg(4), arg(5)});
        GrowRect(dc, arg(0), arg(1), arg(2), arg(3));
        break;
    case DcOp::Arc:
        Simple(EMR_ARC, {arg(0), arg(1), arg(2), arg(3), arg(4), arg(5), arg(6), arg(7)});
        GrowRect(dc, arg(0), arg(1), arg(2), arg(3));
        break;
    case DcOp::FillRect:
        FillWithTempBrush(dc, arg(0), arg(1), arg(2), arg(3), static_cast<std::uint32_t>(arg(4)),
                          static_cast<std::uint32_t>(arg(5)), static_cast<std::uint32_t>(arg(6)));
        break;
    case DcOp::FillSolidRect:
        FillWithTempBrush(dc, arg(0), arg(1), arg(2), arg(3), BS_SOLID, static_cast<std::uint32_t>(arg(4)), 0);
        break;
    case DcOp::SetPixel:
        Simple(EMR_SETPIXELV, {arg(0), arg(1), arg(2)});
        Grow(dc, arg(0), arg(1));
        break;
    case DcOp::ExtTextOut: Text(dc, call); break;
    case DcOp::BitBlt:
    case DcOp::StretchBlt: Bits(dc, call); break;
    case DcOp::BeginPath: Simple(EMR_BEGINPATH, {}); break;
    case DcOp::EndPath: Simple(EMR_ENDPATH, {}); break;
    case DcOp::AbortPath: Simple(EMR_ABORTPATH, {}); break;
    case DcOp::CloseFigure: Simple(EMR_CLOSEFIGURE, {}); break;
    case DcOp::FillPath: Simple(EMR_FILLPATH, {0, 0, -1, -1}); break;
    case DcOp::StrokePath: Simple(EMR_STROKEPATH, {0, 0, -1, -1}); break;
    case DcOp::StrokeAndFillPath: Simple(EMR_STROKEANDFILLPATH, {0, 0, -1, -1}); break;
    default: break;  // composite calls arrive again as their primitives
    }
}

std::vector<std::uint8_t> CEmfWriter::Finish() {
    // Deleting the current objects here means every created handle is deleted before the end
    // record.
    for (std::uint32_t h : {m_pen, m_brush, m_font}) FreeHandle(h);
    m_pen = m_brush = m_font = 0;
    Begin(EMR_EOF);
    U32(0);
    U32(16);
    U32(20);
    End();

    // Without any drawing the header bounds are 0,0,-1,-1.
    RECT bounds = m_hasBounds ? m_bounds : RECT{0, 0, -1, -1};
    RECT frame = m_frame;
    if (!m_hasFrame) {
        // 0.01 mm per pixel of the reference device, inclusive edges.
        const double k = 2540.0 / m_refDpi;
        frame = m_hasBounds ? RECT{static_cast<LONG>(std::lround(bounds.left * k)),
                                   static_cast<LONG>(std::lround(bounds.top * k)),
                                   static_cast<LONG>(std::lround(bounds.right * k)),
                                   static_cast<LONG>(std::lround(bounds.bottom * k))}
                            : RECT{0, 0, 0, 0};
    } else if (!m_hasBounds) {
        const double k = m_refDpi / 2540.0;
        // When only a frame is known, bounds come from converting it back to pixels, truncated
        // toward zero.
        bounds = RECT{static_cast<LONG>(frame.left * k), static_cast<LONG>(frame.top * k),
                      static_cast<LONG>(frame.right * k), static_cast<LONG>(frame.bottom * k)};
    }
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) m_buf[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    auto puti = [&](std::size_t at, long v) { put(at, static_cast<std::uint32_t>(static_cast<std::int32_t>(v))); };
    puti(8, bounds.left);
    puti(12, bounds.top);
    puti(16, bounds.right);
    puti(20, bounds.bottom);
    puti(24, frame.left);
    puti(28, frame.top);
    puti(32, frame.right);
    puti(36, frame.bottom);
    put(40, 0x464D4520u);  // " EMF"
    put(44, 0x00010000u);
    // Total bytes, including the end record just written.
    put(48, static_cast<std::uint32_t>(m_buf.size()));
    put(52, m_records);
    // Only the low 16 bits hold the handle count; the upper half stays 0.
    put(56, static_cast<std::uint32_t>(m_handles.size()) & 0xFFFFu);  // and sReserved 0
    put(60, 0);
    put(64, 0);
    put(68, 0);
    put(72, static_cast<std::uint32_t>(m_refW));
    put(76, static_cast<std::uint32_t>(m_refH));
    put(80, static_cast<std::uint32_t>((m_refMicronsW + 500) / 1000));
    put(84, static_cast<std::uint32_t>((m_refMicronsH + 500) / 1000));
    put(88, 0);
    put(92, 0);
    put(96, 0);
    put(100, static_cast<std::uint32_t>(m_refMicronsW));
    put(104, static_cast<std::uint32_t>(m_refMicronsH));
    return m_buf;
}
