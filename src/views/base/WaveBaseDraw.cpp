// Drawing of CWaveBaseView: title strip, graph names, comments with their figures, the
// marker glyphs of the print path, arrow heads, the remark box frame, the bitmap strip and
// the print mapping. Every routine restores what it changes in the context.
#include <algorithm>
#include <cmath>

#include "common/FontColorFunctions.h"
#include "common/draw/ScreenDraw.h"
#include "platform/gdi/SysColor.h"
#include "platform/ui/CPrintInfo.h"
#include "views/base/WaveBaseView.h"

namespace {

// Indices handed to GetSysColor in DrawFrameText for the light and the dark edges of the remark
// frame.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kColor3dHilight = 20;
constexpr int kColor3dDkShadow = 21;

// Saves the context's whole state for a drawing routine and restores it on every way out.
class SavedDC {
public:
    // SaveDC's level is kept so that the destructor restores exactly this save, along with any
    // later saves nested inside it, on every return path of the routine that holds it.
    explicit SavedDC(CDC* dc) : m_dc(dc), m_level(dc->SaveDC()) {}
    ~SavedDC() { m_dc->RestoreDC(m_level); }

private:
    CDC* m_dc;
    int m_level;
};

} // namespace

// The box is filled (unless transparent) and bordered even when both strings are empty. The label
// is only first unless titleAddSub is set, which gives "first - second", or second alone when
// first is empty. In mono the text and borders are black while the fill still goes through
// ConvertColor.
void CWaveBaseView::DrawTitle(CDC* dc, const CString& first, const CString& second) {
    if (!dc || !dc->GetSafeHdc() || !m_style.title) return;
    SavedDC saved(dc);
    const bool mono = m_colourMode == kColourModeMono;
    const COLORREF bk = ConvertColor(m_style.titleBkgColor, false);
    const COLORREF text = mono ? kBlack : ConvertColor(m_style.titleTextColor, true);
    const COLORREF b1 = mono ? kBlack : ConvertColor(m_style.titleBorderColor1, true);
    const COLORREF b2 = mono ? kBlack : ConvertColor(m_style.titleBorderColor2, true);
    if (!m_style.titleTransparent) dc->FillSolidRect(&m_titleRect, bk);
    if (m_style.titleBorder) dc->Draw3dRect(&m_titleRect, b1, b2);
    if (first.IsEmpty() && second.IsEmpty()) return;
    CString label = first;
    if (m_style.titleAddSub) label = first.IsEmpty() ? second : first + " - " + second;
    dc->SetBkMode(TRANSPARENT);
    if (m_titleFont.GetSafeHandle()) dc->SelectObject(&m_titleFont);
    dc->SetTextColor(text);
    CRect r = m_titleRect;
    r.DeflateRect(1, 1);
    const int width = dc->GetTextExtent(label).cx;
    // Centres the text by moving the left edge by half the spare width: a 200-pixel box with
    // 120-pixel text starts 40 pixels in. Text wider than the box stays left-aligned.
    if (r.Width() > width) r.left += (r.Width() - width) / 2;
    dc->DrawText(label, &r, DT_SINGLELINE | DT_VCENTER);
}

void CWaveBaseView::DrawGraphNames(CDC* dc) {
    // With one graph or none, no names are drawn and m_graphNameRects is left as it was.
    if (!dc || !dc->GetSafeHdc() || !m_style.graphName || GetGraphCount() <= 1) return;
    SavedDC saved(dc);
    const bool mono = m_colourMode == kColourModeMono;
    const COLORREF text = mono ? kBlack : ConvertColor(m_style.graphNameTextColor, true);
    const COLORREF bk = ConvertColor(m_style.graphNameBkgColor, false);
    const COLORREF b1 = mono ? kBlack : ConvertColor(m_style.graphNameBorderColor1, true);
    const COLORREF b2 = mono ? kBlack : ConvertColor(m_style.graphNameBorderColor2, true);
    if (m_graphNameFont.GetSafeHandle()) dc->SelectObject(&m_graphNameFont);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(text);
    for (int g = 0; g < GetGraphCount(); ++g) {
        const CRect& gr = m_graphRects[g];
        // A graph without a name has no box: an empty one reads as a fault of the picture.
        if (m_graphNames[g].IsEmpty()) {
            m_graphNameRects[g].SetRectEmpty();
            continue;
        }
        const CSize ext = dc->GetTextExtent(m_graphNames[g]);
        // The box is the text extent plus 6 by 4 pixels. Its six positions are selected by
        // graphNamePos, clamped to 0..5: left top, left bottom, right top, right bottom, centre
        // top, centre bottom. For a graph from 100 to 400 with a 56-wide box: left 104, right 341,
        // centre 222.
        const int bw = ext.cx + 6, bh = ext.cy + 4;
        const int left = gr.left + 4, right = gr.right - bw - 3, centre = (gr.right - bw + gr.left) / 2;
        const int top = gr.top + 5, bottom = gr.bottom - bh - 4;
        const CPoint at[6] = {{left, top}, {left, bottom}, {right, top}, {right, bottom}, {centre, top}, {centre, bottom}};
        const CPoint p = at[std::clamp(m_style.graphNamePos, 0, 5)];
        CRect box(p.x, p.y, p.x + bw, p.y + bh);
        // The box is cut to its graph and stored, even when empty, so m_graphNameRects always
        // holds what was actually drawn for each graph.
        box.IntersectRect(box, gr);
        m_graphNameRects[g] = box;
        if (box.IsRectEmpty()) continue;
        if (!m_style.graphNameTransparent) dc->FillSolidRect(&box, bk);
        if (m_style.graphNameBorder) dc->Draw3dRect(&box, b1, b2);
        // A nested save bounds the clip to this box alone. Restoring it before the next graph
        // stops the clip regions from narrowing cumulatively.
        const int level = dc->SaveDC();
        dc->IntersectClipRect(&box);
        CRect textBox = box;
        dc->DrawText(m_graphNames[g], &textBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        dc->RestoreDC(level);
    }
}

void CWaveBaseView::DrawComment(CDC* dc) {
    if (!dc || !dc->GetSafeHdc()) return;
    CRect clip;
    // When printing, or with no attribute context such as a metafile, the clip box does not
    // describe the page. The graph area is used instead, widened to the remark box's right edge
    // when the remark is shown.
    if (dc->IsPrinting() || !dc->m_hAttribDC) {
        clip = m_graphArea;
        if (m_style.remark) clip.right = m_remarkRect.right;
    } else {
        dc->GetClipBox(&clip);
    }
    SavedDC saved(dc);
    const bool mono = m_colourMode == kColourModeMono;
    for (const auto& owned : m_comments) {
        WaveComment& c = *owned;
        const int type = c.Type();
        // An anchored comment is drawn only while its sample is on screen and its anchor point
        // lies in a graph. A free comment is always eligible. Every other type is skipped.
        if (type == kCommentAnchored) {
            CPoint anchor;
            if (!IsSampleOnScreen(c.anchorSample, c.anchorUnit, c.anchorChannel)) continue;
            GetAnchorPoint(&anchor, c.anchorUnit, c.anchorChannel);
            if (!IsPointInGraph(anchor.x, anchor.y)) continue;
        } else if (type != kCommentFree) {
            continue;
        }
        CRect meet;
        if (!meet.IntersectRect(c.rect, clip)) continue;
        // A comment bound to a sheet appears only on that sheet.
        if ((c.flags & kCommentSheetBound) && c.sheet != GetCurrentSheet()) continue;
        const COLORREF text = mono ? kBlack : ConvertColor(c.textColour, true);
        const COLORREF bk = ConvertColor(c.bkColour, false);
        const COLORREF b1 = mono ? kBlack : ConvertColor(c.borderColour1, true);
        const COLORREF b2 = mono ? kBlack : ConvertColor(c.borderColour2, true);
        const COLORREF figure = mono ? kBlack : ConvertColor(c.figureColour, true);
        if (c.flags & kCommentTransparent) {
            dc->SetBkMode(TRANSPARENT);
        } else {
            dc->SetBkMode(OPAQUE);
            dc->FillSolidRect(&c.rect, bk);
        }
        if (c.flags & kCommentBorder) dc->Draw3dRect(&c.rect, b1, b2);
        if (c.figureKind != kFigureNone) {
            // The pen width is clamped to 0..kMaxFigureWidth. The figure's rectangle is shrunk by
            // half the width so that the stroke stays inside the comment's rectangle.
            const int width = std::clamp(c.figureWidth, 0, kMaxFigureWidth);
            CPen pen(PS_SOLID, width, figure);
            CBrush brush(bk);
            CPen* oldPen = dc->SelectObject(&pen);
            CBrush* oldBrush = dc->SelectObject(&brush);
            CRect f = c.rect;
            f.DeflateRect(width / 2, width / 2);
            const int lo = c.ParamLow(), hi = c.ParamHigh();
            switch (c.figureKind) {
            case kFigureEllipse:
                // With non-zero parameters the ellipse is filled with the comment's background
                // brush. Otherwise Arc, whose start and end points coincide, draws only the
                // complete outline.
                if (c.figureParams)
                    dc->Ellipse(&f);
                else
                    dc->Arc(f.left, f.top, f.right, f.bottom, 0, 0, 0, 0);
                break;
            case kFigureRect:
                // A high parameter of zero gives square corners; any other value gives corners
                // rounded by 10. A non-zero low parameter is passed on as the shape's flag.
                if (hi == 0)
                    DrawRectShape(dc, f.left, f.top, f.right, f.bottom, lo != 0);
                else
                    DrawRoundRectShape(dc, f.left, f.top, f.right, f.bottom, lo != 0, 10, 10);
                break;
            case kFigureArrow:
                f.DeflateRect(2, 2);
                DrawArrowShape(dc, f.left, f.top, f.right, f.bottom, lo, hi, 0, 12, 30);
                break;
            // The high parameter is passed in hundredths, so 50 becomes 0.5.
            case kFigureStar: DrawStarShape(dc, f.left, f.top, f.right, f.bottom, lo, hi / 100.0, 0, false); break;
            case kFigureHexagon: DrawHexagonShape(dc, f.left, f.top, f.right, f.bottom, static_cast<int>(c.figureParams)); break;
            case kFigureCross: DrawCrossShape(dc, f, static_cast<int>(c.figureParams)); break;
            default: break;
            }
            dc->SelectObject(oldPen);
            dc->SelectObject(oldBrush);
        }
        // The single-line bit is written into the comment's own stored format, so it follows the
        // multi-line flag from this drawing onward.
        if (c.flags & kCommentMultiLine)
            c.format &= ~DT_SINGLELINE;
        else
            c.format |= DT_SINGLELINE;
        if (c.font.GetSafeHandle()) dc->SelectObject(&c.font);
        dc->SetTextColor(text);
        dc->SetBkColor(bk);
        CRect r = c.rect;
        r.DeflateRect(2, 2);
        // DT_NOPREFIX keeps '&' literal. The background colour set above fills behind the text
        // only in opaque mode.
        dc->DrawText(c.text, &r, c.format | DT_EXPANDTABS | DT_NOPREFIX);
    }
}

// ---- glyphs of the print path ---------------------------------------------------------------

namespace {

// A glyph's own space. Where the mapping stretches the picture more one way than the other
// (a screen print fitted to its page), the glyph is drawn in device pixels at the smaller of
// the two scales, so that it keeps the shape it has on the screen; anywhere else it is drawn
// in the context's own units. The anchor (x, y) is moved into that space.
class GlyphSpace {
public:
    // Only an anisotropic mapping with unequal, positive axis scales switches space. For example,
    // window 1000x800 on viewport 4000x2400 gives scales 4 and 3. The glyph is then drawn in
    // MM_TEXT at scale 3, so a design length of 10 becomes 30 device pixels.
    GlyphSpace(CDC* dc, int& x, int& y) : m_dc(dc) {
        if (dc->GetMapMode() != MM_ANISOTROPIC)
            return;
        const CSize w = dc->GetWindowExt(), v = dc->GetViewportExt();
        if (w.cx == 0 || w.cy == 0)
            return;
        const double sx = std::abs(static_cast<double>(v.cx) / w.cx);
        const double sy = std::abs(static_cast<double>(v.cy) / w.cy);
        if (sx == sy || !(sx > 0) || !(sy > 0))
            return;
        POINT anchor{x, y};
        // The anchor has to be converted to device pixels before the mapping is reset, because
        // afterwards the logical position would be lost.
        dc->LPtoDP(&anchor, 1);
        // The mapping is saved first so that the destructor can restore it. A level of 0 means
        // nothing was saved and nothing is restored.
        m_level = dc->SaveDC();
        dc->SetMapMode(MM_TEXT);
        dc->SetWindowOrg(0, 0);
        dc->SetViewportOrg(0, 0);
        x = anchor.x;
        y = anchor.y;
        m_scale = std::min(sx, sy);
    }
    ~GlyphSpace() {
        if (m_level)
            m_dc->RestoreDC(m_level);
    }
    // Not copyable, so only one object restores a given saved level.
    GlyphSpace(const GlyphSpace&) = delete;
    GlyphSpace& operator=(const GlyphSpace&) = delete;
    // A length of the glyph's design (screen pixels) in this space.
    int operator()(int length) const { return static_cast<int>(std::lround(length * m_scale)); }

private:
    CDC* m_dc;
    int m_level = 0;
    double m_scale = 1.0;
};

// Each design point is scaled and offset from the anchor. The local buffer holds 16 points, so n
// must not exceed that (callers pass at most 8). A zero-width black pen gives a one-pixel outline,
// and the previous pen and brush are put back.
void FillPolygon(CDC* dc, const GlyphSpace& s, int x, int y, const POINT* pts, int n,
                 COLORREF fill) {
    POINT abs[16];
    for (int i = 0; i < n; ++i)
        abs[i] = {x + s(pts[i].x), y + s(pts[i].y)};
    CPen pen(PS_SOLID, 0, kBlack);
    CBrush brush(fill);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Polygon(abs, n);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

} // namespace

void CWaveBaseView::DrawMarker(CDC* dc, int x, int y, COLORREF colour1, COLORREF colour2) {
    // Design points are in screen pixels with negative y above the anchor. The tee is filled in
    // colour2 over the flag filled in colour1.
    static const POINT flag[] = {{0, 0}, {2, -2}, {10, -2}, {10, -13}, {0, -13}};
    static const POINT tee[] = {{4, -4}, {6, -4}, {6, -9}, {8, -9}, {8, -11}, {2, -11}, {2, -9}, {4, -9}};
    const GlyphSpace s(dc, x, y);
    FillPolygon(dc, s, x, y, flag, 5, ConvertColor(colour1, false));
    FillPolygon(dc, s, x, y, tee, 8, ConvertColor(colour2, false));
}

void CWaveBaseView::DrawCursorLabel(CDC* dc, int x, int y, int index, COLORREF colour) {
    // The box is 10 pixels wide and 11 high, standing on the anchor.
    static const POINT box[] = {{-5, 0}, {5, 0}, {5, -11}, {-5, -11}};
    const GlyphSpace s(dc, x, y);
    FillPolygon(dc, s, x, y, box, 4, ConvertColor(colour, false));
    // Declared after the glyph space, so it is destroyed first. Its inner save is restored before
    // the glyph space restores the outer mapping.
    SavedDC saved(dc);
    LOGFONT lf;
    InitLogFont(&lf, 10, FW_NORMAL);
    // The font height is scaled with the glyph and kept at no less than 1.
    lf.lfHeight = std::max(1, s(lf.lfHeight));
    CFont font;
    font.CreateFontIndirect(&lf);
    dc->SelectObject(&font);
    dc->SetTextColor(kBlack);
    dc->SetBkMode(TRANSPARENT);
    CString letter;
    // Index 0 gives 'A', 2 gives 'C'.
    letter.Format("%c", 'A' + index);
    CRect r(x - s(5), y - s(11), x + s(5), y);
    r.DeflateRect(s(1), s(1));
    dc->DrawText(letter, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CWaveBaseView::DrawTriangleMark(CDC* dc, int x, int y, bool dark) {
    // A triangle 12 wide and 10 high with its tip on the anchor. In mono it is black or white by
    // dark; otherwise it is yellow through ConvertColor.
    static const POINT tri[] = {{0, 0}, {6, -10}, {-6, -10}};
    const COLORREF yellow = RGB(255, 255, 0);
    const COLORREF fill = m_colourMode == kColourModeMono ? (dark ? kBlack : kWhite) : ConvertColor(yellow, false);
    const GlyphSpace s(dc, x, y);
    FillPolygon(dc, s, x, y, tri, 3, fill);
}

void CWaveBaseView::DrawEventMark(CDC* dc, int x, int y) {
    static const POINT outline[] = {{0, 0}, {1, -2}, {1, -4}, {10, -4}, {10, -10}, {0, -10}};
    const GlyphSpace s(dc, x, y);
    FillPolygon(dc, s, x, y, outline, 6, ConvertColor(RGB(255, 255, 0), false));
    CPen pen(PS_SOLID, 0, kBlack);
    CPen* old = dc->SelectObject(&pen);
    // Three horizontal lines, 8, 6 and 4 above the anchor, and four verticals at 2 to 8 across,
    // from 10 up to 4 up, grid the yellow outline. All lengths are scaled like the polygon.
    for (int dy : {8, 6, 4}) {
        dc->MoveTo(x, y - s(dy));
        dc->LineTo(x + s(10), y - s(dy));
    }
    for (int dx : {2, 4, 6, 8}) {
        dc->MoveTo(x + s(dx), y - s(10));
        dc->LineTo(x + s(dx), y - s(4));
    }
    dc->SelectObject(old);
}

// Uses whatever pen and brush are selected and saves nothing. Direction 2 puts the base 3 below
// the tip. Direction 0 puts it 3 to the left and any other value 3 to the right, spanning y.
// Within 3 of low or high, only the half that stays inside the range is drawn: with low 100 and x
// 101, the base runs from 101 to 104.
void CWaveBaseView::DrawArrowHead(CDC* dc, int direction, int x, int y, int low, int high) {
    if (!dc) return;
    POINT pts[3];
    pts[0] = {x, y};
    if (direction == 2) {
        const int pos = x;
        if (pos < low + 3) {
            pts[1] = {x, y + 3};
            pts[2] = {x + 3, y + 3};
        } else if (pos > high - 3) {
            pts[1] = {x - 3, y + 3};
            pts[2] = {x, y + 3};
        } else {
            pts[1] = {x - 3, y + 3};
            pts[2] = {x + 3, y + 3};
        }
    } else {
        const int base = direction == 0 ? x - 3 : x + 3;
        const int pos = y;
        if (pos < low + 3) {
            pts[1] = {base, pos};
            pts[2] = {base, pos + 3};
        } else if (pos > high - 3) {
            pts[1] = {base, pos - 3};
            pts[2] = {base, pos};
        } else {
            pts[1] = {base, pos - 3};
            pts[2] = {base, pos + 3};
        }
    }
    dc->Polygon(pts, 3);
}

void CWaveBaseView::DrawFrameText(CDC* dc) {
    if (!dc || !dc->GetSafeHdc() || !m_style.remark) return;
    // Colours come from the system, so the frame follows the platform theme rather than the view's
    // style.
    const COLORREF light = ConvertColor(GetSysColor(kColor3dHilight), true, kBlack);
    const COLORREF dark = ConvertColor(GetSysColor(kColor3dDkShadow), true, kBlack);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const CRect& r = m_remarkRect;
    const int l = r.left, t = r.top, rr = r.right, b = r.bottom, c = l + (r.right - l) / 2;
    // Without scrolling, the remark box gets a single sunken frame and the background mode is put
    // back.
    if (!m_remarkScroll) {
        dc->Draw3dRect(&r, dark, light);
        dc->SetBkMode(oldMode);
        return;
    }
    dc->Draw3dRect(l, t, rr - l, 7, dark, light);
    // The top strip is 7 pixels high, with an up arrow of 1, 3 and 5 pixels. It is drawn dark
    // while rows lie above the first shown row, and light otherwise. The bottom strip mirrors
    // this, with a down arrow that is dark until the first row reaches its last possible value.
    const COLORREF up = m_remarkFirstRow > 0 ? dark : light;
    dc->SetPixelV(c, t + 2, up);
    for (int i = -1; i <= 1; ++i) dc->SetPixelV(c + i, t + 3, up);
    for (int i = -2; i <= 2; ++i) dc->SetPixelV(c + i, t + 4, up);
    dc->Draw3dRect(l, b - 7, rr - l, 7, dark, light);
    const COLORREF down = m_remarkFirstRow < m_remarkLastFirstRow ? dark : light;
    for (int i = -2; i <= 2; ++i) dc->SetPixelV(c + i, b - 5, down);
    for (int i = -1; i <= 1; ++i) dc->SetPixelV(c + i, b - 4, down);
    dc->SetPixelV(c, b - 3, down);
    // The middle frame fills the height left between the two 7-pixel strips.
    dc->Draw3dRect(l, t + 7, rr - l, b - t - 14, dark, light);
    dc->SetBkMode(oldMode);
}

void CWaveBaseView::DrawBitmap(CDC* dc, int index) {
    if (!dc || !dc->GetSafeHdc() || !m_stripEnabled) return;
    // When the strip is enabled but hidden, it is cleared with the window background brush, which
    // is created on first need.
    if (!m_showBitmap) {
        if (!m_wndBkBrush.GetSafeHandle()) CreateWndBkBrush();
        dc->FillRect(&m_stripRect, &m_wndBkBrush);
        return;
    }
    if (index < 0 || index > 2 || !m_stripBitmaps[index].GetSafeHandle()) return;
    CDC mem;
    if (!mem.CreateCompatibleDC(dc)) return;
    BITMAP bm{};
    m_stripBitmaps[index].GetBitmap(&bm);
    CBitmap* old = mem.SelectObject(&m_stripBitmaps[index]);
    // The bitmap is copied at its own size from the strip's top-left corner, not stretched to the
    // strip.
    dc->BitBlt(m_stripRect.left, m_stripRect.top, bm.bmWidth, bm.bmHeight, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
}

// ---- printing ----------------------------------------------------------------------------

void CWaveBaseView::PrintView(CDC* dc, CPrintInfo* info) {
    if (!dc || !info) return;
    const double horzRes = dc->GetDeviceCaps(HORZRES), vertRes = dc->GetDeviceCaps(VERTRES);
    if (horzRes <= 0 || vertRes <= 0) return;
    // Margins are held in millimetres and converted to printer pixels. For example, 210 mm over
    // 4960 pixels gives about 0.0423 mm per pixel, so a 10 mm margin becomes 236 pixels.
    const double mmX = dc->GetDeviceCaps(HORZSIZE) / horzRes; // millimetres per printer pixel
    const double mmY = dc->GetDeviceCaps(VERTSIZE) / vertRes;
    if (!(mmX > 0) || !(mmY > 0)) return;
    // The source runs from the graph area's left edge to the remark box's right edge when the
    // remark is shown.
    const int srcW = (m_style.remark ? m_remarkRect.right : m_graphArea.right) - m_graphArea.left;
    const int srcH = m_graphArea.Height();
    // A source without extent would divide by zero below: nothing to print.
    if (srcW <= 0 || srcH <= 0) return;
    const int left = static_cast<int>(m_printMargins[0] / mmX);
    const int top = static_cast<int>(m_printMargins[1] / mmY);
    const int right = static_cast<int>(m_printMargins[2] / mmX);
    const int bottom = static_cast<int>(m_printMargins[3] / mmY);
    CRect draw = info->m_rectDraw;
    draw.left += left;
    draw.top += top;
    draw.right -= right;
    draw.bottom -= bottom;
    if (draw.Width() <= 0 || draw.Height() <= 0) return;
    // The picture fills the printable area. Its texts, sized in the view's own units, are
    // placed by the mapping but not stretched with it: the context draws their glyphs at the
    // smaller of its two scales, so that each keeps its shape and fits the room the picture
    // gives it. With the keep-aspect flag (the page setup's centring) the picture keeps the
    // screen's proportion instead, at one scale in millimetres for both axes (printer pixels
    // need not be square), and is centred in the area.
    int viewW = draw.Width(), viewH = draw.Height(), offX = 0, offY = 0;
    if (m_keepAspect) {
        // Example: a 4000x6000 area at 0.05 mm per pixel is 200x300 mm. A source of 800x600 gives
        // scale min(0.25, 0.5) = 0.25 mm per pixel, so the view is 4000x3000, offset 1500 down.
        // The clamp keeps rounding inside the area.
        const double widthMm = draw.Width() * mmX, heightMm = draw.Height() * mmY;
        const double scale = std::min(widthMm / srcW, heightMm / srcH); // mm per source pixel
        viewW = std::clamp(static_cast<int>(srcW * scale / mmX), 1, draw.Width());
        viewH = std::clamp(static_cast<int>(srcH * scale / mmY), 1, draw.Height());
        offX = (draw.Width() - viewW) / 2;
        offY = (draw.Height() - viewH) / 2;
    }
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(srcW, srcH);
    dc->SetViewportExt(viewW, viewH);
    dc->SetViewportOrg(draw.left + offX, draw.top + offY);
    // Setting the window origin to the graph area's corner maps it onto the draw area's corner. An
    // uneven stretch here is what GlyphSpace detects.
    dc->SetWindowOrg(m_graphArea.left, m_graphArea.top);
    DrawToDC(dc);
}
