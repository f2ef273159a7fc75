/*
 * Implements the text calls of a device context on Qt. TextOut and DrawText report themselves to
 * the sink, then carry out their work through ExtTextOut inside a CDcNested scope. ExtTextOut
 * measures, aligns and rotates the string, then either adds it to the open path or draws it
 * through a CDcCanvas. GetTextExtent and GetTextMetrics measure with the context's current QFont
 * and turn device pixels back into logical units with the text scales along and across the
 * baseline. Alignment, colours, background mode and the current position come from the shared
 * state, and ExtTextOut moves that position when TA_UPDATECP is set.
 */
#include "platform/gdi/CDC.h"

#include <cmath>
#include <cstring>

#include <QFontMetrics>
#include <QPainter>
#include <QTransform>

#include "platform/gdi/CDcCanvas.h"
#include "platform/gdi/CDcImpl.h"
#include "platform/gdi/DrawTextLayout.h"
#include "platform/gdi/GdiText.h"
#include "platform/gdi/TextShapeCache.h"

namespace {

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Text extents are measured along and across the text's own baseline.
int ToLogW(const CDcImpl& m, double devW) {
    const double s = m.TextScaleAlong();
    // A scale that is zero or negative counts as 1, so the division never divides by zero or flips
    // the sign. For example, 30 device pixels at scale 1.5 give 20 logical units.
    return static_cast<int>(std::lround(devW / (s > 0 ? s : 1.0)));
}
int ToLogH(const CDcImpl& m, double devH) {
    const double s = m.TextScaleAcross();
    return static_cast<int>(std::lround(devH / (s > 0 ? s : 1.0)));
}

}  // namespace

BOOL CDC::TextOut(int x, int y, const char* text, int count) {
    CDcImpl& m = *m_impl;
    // Unlike DrawText, TextOut refuses a negative count instead of measuring a NUL-terminated
    // string.
    if (!text || count < 0) return FALSE;
    if (m.sink) m.Emit(DcOp::TextOut, {x, y}, text, count);
    // Raising the depth makes the ExtTextOut below reach the sink as an inner call of this
    // TextOut.
    CDcNested nested(m);
    return ExtTextOut(x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, const char* text, UINT count, const int* dx) {
    CDcImpl& m = *m_impl;
    // A null text is accepted only with a zero count.
    if (!text && count > 0) return FALSE;
    // Counts above the int range are refused because the count is later cast to int and compared
    // with the QString size.
    if (count > 0x7FFFFFFFu) return FALSE;
    const bool updateCp = (m.st.textAlign & TA_UPDATECP) != 0;
    // With TA_UPDATECP the caller's x and y are ignored and the text starts at the current
    // position, which is moved at the end.
    if (updateCp) {
        x = m.st.pos.x;
        y = m.st.pos.y;
    }
    if (m.sink) {
        std::vector<long> args{x, y, static_cast<long>(options)};
        if (rect) args.insert(args.end(), {rect->left, rect->top, rect->right, rect->bottom});
        // Built by hand instead of through Emit so that the rectangle is recorded only when given:
        // 3 arguments without it, 7 with it. A null text is recorded as an empty string.
        CDcCall call{DcOp::ExtTextOut, m.depth, std::move(args), std::string(text ? text : "", count)};
        m.sink->OnCall(*this, call);
    }
    const QString s = GdiText::ToQString(text, static_cast<int>(count));
    const QFont& font = m.Font();
    const QFontMetrics fm(font);
    const QPoint ref = m.Dev(x, y);
    // lfEscapement is in tenths of a degree, so 450 gives 45 degrees.
    const double angle = m.st.font.lfEscapement / 10.0;
    // Advances per character (device pixels), from dx when the program gives them.
    std::vector<double> adv;
    double width = 0;
    // dx is used only when the converted string has exactly one character per input byte.
    // Otherwise the shaped advance of the whole string is used.
    const bool perChar = dx && s.size() == static_cast<qsizetype>(count);
    if (perChar) {
        for (UINT i = 0; i < count; ++i) {
            // dx values are logical and are scaled into device pixels: dx 10 at scale 2 gives an
            // advance of 20.
            adv.push_back(dx[i] * m.TextScaleAlong());
            width += adv.back();
        }
    } else {
        width = TextShapeCache::Advance(font, s);
    }
    double xOff = 0, yOff = 0;
    // Masking with TA_CENTER also covers the TA_RIGHT bit, so this picks the horizontal mode.
    // Right alignment shifts the start left by the whole width, and centring shifts it by half: a
    // width of 80 gives xOff -40.
    switch (m.st.textAlign & TA_CENTER) {
    case TA_RIGHT: xOff = -width; break;
    case TA_CENTER: xOff = -width / 2.0; break;
    default: break;
    }
    // By default y names the top of the cell, so the baseline sits one ascent below it. At
    // TA_BOTTOM the baseline sits one descent above y, and at TA_BASELINE y is the baseline.
    switch (m.st.textAlign & TA_BASELINE) {
    case TA_BOTTOM: yOff = -fm.descent(); break;
    case TA_BASELINE: break;
    default: yOff = fm.ascent(); break;
    }
    // The offsets live in the text's own frame. The transform moves that frame's origin to the
    // reference point and rotates it by the negated angle, because escapement turns
    // counterclockwise while device y grows downward.
    QTransform toDevice;
    toDevice.translate(ref.x(), ref.y());
    toDevice.rotate(-angle);
    QRect devRect;
    if (rect) devRect = m.DevRect(rect->left, rect->top, rect->right, rect->bottom);

    // Between BeginPath and EndPath the glyph outlines are added to the path in device coordinates
    // and nothing is drawn.
    if (m.inPath) {
        QPainterPath tp;
        if (perChar) {
            double cx = xOff;
            for (qsizetype i = 0; i < s.size(); ++i) {
                tp.addText(QPointF(cx, yOff), font, s.mid(i, 1));
                cx += adv[static_cast<std::size_t>(i)];
            }
        } else {
            tp.addText(QPointF(xOff, yOff), font, s);
        }
        m.path.addPath(toDevice.map(tp));
    } else if (m.dev) {
        // The canvas may touch the rotated text box, widened by the opaque rectangle and then by a
        // 2-pixel margin.
        QRect bounds = toDevice.mapRect(QRectF(xOff, yOff - fm.ascent(), width, fm.height())).toAlignedRect();
        if (rect && (options & ETO_OPAQUE)) bounds = bounds.united(devRect);
        // Text ignores the raster operation.
        CDcCanvas c(m, bounds.adjusted(-2, -2, 2, 2), R2_COPYPEN);
        if (c.IsActive()) {
            QPainter& p = c.Painter();
            // The opaque rectangle is filled before the clip and the rotation are set, in plain
            // device coordinates.
            if (rect && (options & ETO_OPAQUE)) p.fillRect(devRect, ToQColor(m.st.bkColour));
            // ETO_CLIPPED limits only what follows (the background box and the glyphs) to the
            // rectangle.
            if (rect && (options & ETO_CLIPPED)) p.setClipRect(devRect, Qt::IntersectClip);
            p.setTransform(toDevice, true);
            // In OPAQUE mode the text box behind the glyphs is filled with the background colour,
            // rotated with the text.
            if (m.st.bkMode == OPAQUE && !s.isEmpty()) {
                p.fillRect(QRectF(xOff, yOff - fm.ascent(), width, fm.height()), ToQColor(m.st.bkColour));
            }
            p.setFont(font);
            p.setPen(ToQColor(m.st.textColour));
            p.setRenderHint(QPainter::TextAntialiasing, true);
            if (perChar) {
                double cx = xOff;
                for (qsizetype i = 0; i < s.size(); ++i) {
                    p.drawText(QPointF(cx, yOff), s.mid(i, 1));
                    cx += adv[static_cast<std::size_t>(i)];
                }
            } else if (angle == 0 && m.dev->IsRaster()) {
                // Labels drawn again on every scroll are shaped once.
                TextShapeCache::Draw(p, QPointF(xOff, yOff), s);
            } else {
                p.drawText(QPointF(xOff, yOff), s);
            }
        }
    }
    // The new position is the reference point moved by the width along the baseline, not from the
    // aligned start. For example, width 100 at 90 degrees moves it 100 pixels up; the result is
    // mapped back to logical units.
    if (updateCp) {
        const double rad = angle * M_PI / 180.0;
        const QPoint end(ref.x() + static_cast<int>(std::lround(width * std::cos(rad))),
                         ref.y() - static_cast<int>(std::lround(width * std::sin(rad))));
        m.st.pos = CPoint(m.LogX(end.x()), m.LogY(end.y()));
    }
    return TRUE;
}

// Measures with horizontalAdvance rather than the shape cache. The width is converted with the
// along scale and the height with the across scale.
CSize CDC::GetTextExtent(const char* text, int count) const {
    CDcImpl& m = *m_impl;
    const QFontMetrics fm(m.Font());
    const QString s = GdiText::ToQString(text, count);
    return CSize(ToLogW(m, fm.horizontalAdvance(s)), ToLogH(m, fm.height()));
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const {
    CDcImpl& m = *m_impl;
    if (!metrics) return FALSE;
    const QFont& f = m.Font();
    const QFontMetrics fm(f);
    TEXTMETRIC tm;
    tm.tmHeight = ToLogH(m, fm.height());
    tm.tmAscent = ToLogH(m, fm.ascent());
    // Taking the descent as a difference keeps ascent plus descent equal to the height after
    // rounding.
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    // Internal leading is the part of the cell height above the em size fontEm, clamped to zero.
    tm.tmInternalLeading = std::max(0, ToLogH(m, fm.height() - m.fontEm));
    tm.tmExternalLeading = ToLogH(m, std::max(0, fm.leading()));
    tm.tmAveCharWidth = ToLogW(m, fm.averageCharWidth());
    tm.tmMaxCharWidth = ToLogW(m, fm.maxWidth());
    // A weight of 0 in the logical font is reported as FW_NORMAL.
    tm.tmWeight = m.st.font.lfWeight == 0 ? FW_NORMAL : m.st.font.lfWeight;
    tm.tmItalic = m.st.font.lfItalic;
    tm.tmUnderlined = m.st.font.lfUnderline;
    tm.tmStruckOut = m.st.font.lfStrikeOut;
    tm.tmPitchAndFamily = m.st.font.lfPitchAndFamily;
    tm.tmCharSet = m.st.font.lfCharSet;
    *metrics = tm;
    return TRUE;
}

int CDC::DrawText(const char* text, int count, RECT* rect, UINT format) {
    CDcImpl& m = *m_impl;
    if (!rect || !text) return 0;
    // A negative count means the text ends at its NUL byte.
    if (count < 0) count = static_cast<int>(std::strlen(text));
    if (m.sink) m.Emit(DcOp::DrawText, {rect->left, rect->top, rect->right, rect->bottom, static_cast<long>(format)},
                       text, count);
    CDcNested nested(m);
    const QFontMetrics fm(m.Font());
    const QRect devRect = m.DevRect(rect->left, rect->top, rect->right, rect->bottom);
    const DrawTextLayout layout =
        DrawTextLayout::Compute(GdiText::ToQString(text, count), format, devRect, m.Font());

    // DT_CALCRECT only measures. Left and top stay as they are, right and bottom are set from the
    // layout size through DPtoLP, and the height is returned in logical units.
    if (format & DT_CALCRECT) {
        // The rectangle keeps its top-left corner and takes the size of the text.
        QRect r(devRect.topLeft(), QSize(layout.width, layout.height));
        POINT pts[2] = {{r.left(), r.top()}, {r.left() + r.width(), r.top() + r.height()}};
        DPtoLP(pts, 2);
        rect->right = pts[1].x;
        rect->bottom = pts[1].y;
        return ToLogH(m, layout.height);
    }
    // The layout gives each line's top-left corner, so alignment is forced to left/top for the
    // ExtTextOut calls and restored afterwards.
    const UINT oldAlign = m.st.textAlign;
    SetTextAlign(TA_LEFT | TA_TOP);
    for (const DrawTextLayout::Line& line : layout.lines) {
        // Each line goes back through ExtTextOut as UTF-8 bytes. Its device position is turned
        // into logical units first, because ExtTextOut maps it to device again.
        const QByteArray bytes = line.text.toUtf8();
        POINT p{line.x, line.y};
        DPtoLP(&p);
        // Unless DT_NOCLIP is set, each line is clipped to the caller's rectangle.
        const UINT opts = (format & DT_NOCLIP) ? 0u : static_cast<UINT>(ETO_CLIPPED);
        ExtTextOut(p.x, p.y, opts, rect, bytes.constData(), static_cast<UINT>(bytes.size()), nullptr);
        if (line.underlineWidth > 0 && m.dev) {
            // The mnemonic character is underlined one pixel below the baseline.
            const QRect u(line.underlineX, line.y + fm.ascent() + 1, line.underlineWidth, 1);
            CDcCanvas c(m, u, R2_COPYPEN);
            if (c.IsActive()) {
                if (!(format & DT_NOCLIP)) c.Painter().setClipRect(devRect, Qt::IntersectClip);
                c.Painter().fillRect(u, ToQColor(m.st.textColour));
            }
        }
    }
    SetTextAlign(oldAlign);
    // The result adds the first line's offset from the rectangle top. For example, a first line at
    // y 30, a top of 10 and a layout height of 20 give 40 device pixels, which are then converted
    // to logical units.
    const int offset = layout.lines.empty() ? 0 : layout.lines.front().y - devRect.top();
    return ToLogH(m, offset + layout.height);
}
