// Composition of the X-Y view by part mask into the off-screen image, the transfer to the
// window, the direct drawing of printouts and captures, the traces, the graph frames with
// their grid, and the remark strip.
#include <algorithm>
#include <exception>

#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/SysColor.h"
#include "platform/ui/CClientDC.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/CWaitCursor.h"
#include "views/base/WaveScans.h"
#include "views/xy/XyChildFrame.h"
#include "views/xy/XyView.h"

using namespace lm::xy;

namespace {

// Builds the X-Y view's picture in parts chosen by a bit mask. ComposeParts draws the requested
// parts into the off-screen image, and TransferWaveImageToDC copies the same parts to the window
// at the scroll offset. Graph names and comments are then drawn over the copy, because they are
// never held in the image. DrawParts chains the two on a client DC, and OnDraw does the same for
// the whole picture. DrawToDC draws every part straight onto a printer or capture DC without the
// image. Trace pens are created before any trace is drawn and deleted afterwards. LayoutRemark
// fixes the row geometry that DrawRemark and ScrollRemark rely on.
constexpr COLORREF kPenChangeTable[32] = {
    0x00FF00, 0x00FFFF, 0x0000FF, 0xFFFF00, 0x00A0FF, 0xFF9999, 0x3366CC, 0xFF00F5, 0xCBFFCC, 0xCBFDFF, 0xCBCBFF,
    0xFAFFCB, 0xCBEAFF, 0xFFCBCB, 0xD5DFF5, 0xFFCBFD, 0x00CC05, 0x00C3CC, 0x0000CC, 0xC3CC00, 0x007BCC, 0xCC0000,
    0x2951A3, 0xCC00C3, 0x99FF9B, 0x99FAFF, 0x9999FF, 0xFAFF99, 0x99D7FF, 0xFF0A0A, 0xADC1EB, 0xFF99FA};

// Returns a copy grown by dx on the left and right and by dy on the top and bottom. For example, a
// rect from 10 to 20 with dx 1 becomes 9 to 21.
CRect Widened(const CRect& r, int dx, int dy) {
    CRect w = r;
    w.InflateRect(dx, dy);
    return w;
}

}  // namespace

// --- pens ---------------------------------------------------------------------------------------

void CXyView::CreateTracePens(int sheet) {
    // Any earlier handle is released before each pen and brush is created again, so the method can
    // run once per composition. The chosen width (clamped to 1..5) applies only to style 1; every
    // other style gets a one-pixel pen.
    for (int n = 0; n < GetXyGraphCount(sheet); ++n) {
        XyGraphSetting* g = GetXyGraph(sheet, n);
        const COLORREF c = ConvertColor(g->colour, true, 0);
        g->pen.DeleteObject();
        g->pen.CreatePen(PS_SOLID, g->style == 1 ? std::clamp(g->width, 1, 5) : 1, c);
        g->brush.DeleteObject();
        g->brush.CreateSolidBrush(c);
    }
    const XyGraphSetting* first = GetXyGraph(sheet, 0);
    // All 32 pen-change pens share the first graph's width, clamped to 1..5. The width is 1 when
    // the sheet has no graphs.
    const int width = first && GetXyGraphCount(sheet) > 0 ? std::clamp(first->width, 1, 5) : 1;
    for (int k = 0; k < 32; ++k) {
        m_penChangeColours[k] = ConvertColor(kPenChangeTable[k], true, 0);
        m_penChangePens[k].DeleteObject();
        m_penChangePens[k].CreatePen(PS_SOLID, width, m_penChangeColours[k]);
    }
}

void CXyView::DeleteTracePens(int sheet) {
    // This walks every slot up to kXyGraphsPerSheet, not just the current count, so handles left
    // in slots beyond the count are released too.
    for (int n = 0; n < kXyGraphsPerSheet; ++n)
        if (XyGraphSetting* g = GetXyGraph(sheet, n)) {
            g->pen.DeleteObject();
            g->brush.DeleteObject();
        }
    for (CPen& p : m_penChangePens) p.DeleteObject();
}

// --- composition ---------------------------------------------------------------------------------

void CXyView::EraseParts(CDC* dc, int mask) {
    // kXyPartAll fills the whole image in one call. Any other mask fills each selected rect of
    // every panel, slightly widened. Graphs grow by 3 vertically, the path strip is not widened,
    // and empty rects are skipped.
    if (!dc) return;
    auto fill = [&](const CRect& r, int dx, int dy) {
        if (r.IsRectEmpty()) return;
        const CRect w = Widened(r, dx, dy);
        dc->FillRect(&w, &m_wndBkBrush);
    };
    if (mask == kXyPartAll) {
        const CSize s = GetImageSize();
        const CRect all(0, 0, s.cx, s.cy);
        dc->FillRect(&all, &m_wndBkBrush);
        return;
    }
    for (int p = 0; p < GetPanelCount(); ++p) {
        const Panel& P = m_panels[p];
        if (mask & kXyPartGraphs) fill(P.graph, 1, 3);
        if (mask & kXyPartUpperMarkers) fill(P.upper, 1, 1);
        if (mask & kXyPartSideMarkers) fill(P.side, 1, 1);
        if (mask & kXyPartXGauge) fill(P.xGauge, 1, 1);
        if (mask & kXyPartYGauge) {
            fill(P.yGauge, 1, 1);
            fill(P.yGauge2, 1, 1);
        }
    }
    if (mask & kXyPartLogo) fill(m_logoRect, 1, 1);
    if (mask & kXyPartRemark) fill(m_remarkRect, 1, 1);
    if (mask & kXyPartTitle) fill(m_titleRect, 1, 1);
    if (mask & kXyPartPath) fill(m_pathRect, 0, 0);
}

void CXyView::ComposeParts(int mask) {
    CDC* dc = GetOffscreenDC();
    // The two flags guard against re-entry. Once the image is composed, nothing is redrawn until a
    // caller clears m_composed, as DrawParts does. A mask of 0 only marks the image as up to date.
    if (!dc || m_composed || m_composing) return;
    if (mask == 0) {
        m_composed = true;
        return;
    }
    m_composing = true;
    m_drawAborted = false;
    const bool all = mask == kXyPartAll;
    if (all) {
        EraseParts(dc, kXyPartAll);
        if (!m_remarkRect.IsRectEmpty()) dc->FillRect(&m_remarkRect, &m_wndBkBrush);
    }
    // After a full erase the image is already blank, so the per-part erases are skipped.
    auto erase = [&](int part) {
        if (!all) EraseParts(dc, part);
    };
    const int sheet = GetCurrentSheet();
    CreateTracePens(sheet);
    const int panels = GetPanelCount();
    if (mask & kXyPartGraphs) {
        erase(kXyPartGraphs);
        for (int p = 0; p < panels; ++p) DrawGraphFrame(dc, p);
        // While the window is being resized, only the frames are drawn. m_tracesLeftOut records
        // that the traces were left out.
        m_tracesLeftOut = m_sizing;
        if (!m_sizing) {
            CWaitCursor wait;
            CXyChildFrame* frame = GetXyFrame();
            int shown = 0;
            for (int n = 0; n < GetXyGraphCount(); ++n)
                if (GetGraphChEnable(n)) ++shown;
            if (frame) {
                frame->DisplayProgress(true);
                // The progress range gives one step per thousand samples of the range, plus one,
                // for each enabled graph. For example, a range of 250000 samples with 3 enabled
                // graphs gives (250 + 1) × 3 = 753. The value is clamped to fit an int.
                const std::int64_t steps = ((m_rangeEnd - m_rangeStart) / 1000 + 1) * shown;
                frame->SetProgressRange(0, static_cast<int>(std::clamp<std::int64_t>(steps, 0, INT32_MAX)));
            }
            const CLmtrDoc* doc = GetLmtrDoc();
            const BYTE* data = doc ? doc->GetDataBase(0, 1) : nullptr;
            m_pairsRead = 0;
            CEscapeWatch escapeWatch;
            // Traces are drawn panel by panel in the graph order, so a later graph covers an
            // earlier one where they cross. Both loops stop as soon as m_drawAborted is set.
            for (int p = 0; p < panels && !m_drawAborted; ++p)
                for (int k = 0; k < GetGraphOrderCount() && !m_drawAborted; ++k) {
                    const int n = GetGraphOrderAt(k);
                    const XyGraphSetting* g = XyGraphAt(n);
                    if (g && g->shown && g->position == p) DrawTrace(dc, data, n, p);
                }
            if (frame) frame->DisplayProgress(false);
        }
    }
    if ((mask & kXyPartYGauge)) {
        erase(kXyPartYGauge);
        for (int p = 0; p < panels; ++p) DrawYGauge(dc, p);
    }
    if (mask & kXyPartXGauge) {
        erase(kXyPartXGauge);
        for (int p = 0; p < panels; ++p) DrawXGauge(dc, p);
    }
    if (mask & kXyPartUpperMarkers) {
        erase(kXyPartUpperMarkers);
        DrawUpperMarkers(dc);
    }
    if (mask & kXyPartSideMarkers) {
        erase(kXyPartSideMarkers);
        DrawYCursorMarkers(dc);
        DrawZeroMarker(dc);
    }
    // Cursor lines are drawn inverting into the image, so drawing them again removes them.
    if (mask & kXyPartCursorLines) DrawCursorLines(dc, true);
    if ((mask & kXyPartRemark) && m_style.remark) {
        erase(kXyPartRemark);
        DrawRemark(dc);
    }
    if (mask & kXyPartLogo) {
        erase(kXyPartLogo);
        DrawBitmap(dc, m_showBitmap ? 1 : 0);
    }
    if (mask & kXyPartTitle) {
        erase(kXyPartTitle);
        const CLmtrDoc* doc = GetLmtrDoc();
        if (doc) DrawTitle(dc, doc->GetHead(0).GetGraphName(sheet), doc->GetHead(0).GetTitleComment());
    }
    if (mask & kXyPartPath) {
        erase(kXyPartPath);
        DrawPathStrip(dc);
    }
    // Pens are released only after every part is drawn. An aborted drawing is counted and then
    // reported with message resource 20153.
    DeleteTracePens(sheet);
    m_composed = true;
    m_composing = false;
    if (m_drawAborted) {
        ++m_abortBoxes;
        AfxMessageBox(20153, MB_OK);
    }
}

void CXyView::TransferWaveImageToDC(CDC* dc, int mask) {
    CDC* mem = GetOffscreenDC();
    // This copies nothing until an image has been composed.
    if (!dc || !dc->GetSafeHdc() || !mem || !m_composed || mask == 0) return;
    const CPoint org = GetScrollPosition();
    // Each rect is copied from image coordinates to window coordinates shifted back by the scroll
    // position. For example, a rect at image x 100 with scroll x 40 lands at window x 60. Graphs
    // are widened by 2, matching the margin that DrawGraphFrame fills and DrawTrace clips to.
    auto copy = [&](const CRect& r, int dx, int dy) {
        if (r.IsRectEmpty()) return;
        const CRect s = Widened(r, dx, dy);
        dc->BitBlt(s.left - org.x, s.top - org.y, s.Width(), s.Height(), mem, s.left, s.top, SRCCOPY);
    };
    if (mask == kXyPartAll) {
        const CSize s = GetImageSize();
        copy(CRect(0, 0, s.cx, s.cy), 0, 0);
    } else {
        for (int p = 0; p < GetPanelCount(); ++p) {
            const Panel& P = m_panels[p];
            if (mask & (kXyPartGraphs | kXyPartCursorLines)) copy(P.graph, 2, 2);
            if (mask & kXyPartUpperMarkers) copy(P.upper, 1, 1);
            if (mask & kXyPartSideMarkers) copy(P.side, 1, 1);
            if (mask & kXyPartXGauge) copy(P.xGauge, 1, 1);
            if (mask & kXyPartYGauge) {
                copy(P.yGauge, 1, 1);
                copy(P.yGauge2, 1, 1);
            }
        }
        if (mask & kXyPartLogo) copy(m_logoRect, 0, 0);
        if (mask & kXyPartTitle) copy(m_titleRect, 1, 1);
        if (mask & kXyPartRemark) copy(m_remarkRect, 1, 1);
        if (mask & kXyPartPath) copy(m_pathRect, 0, 0);
    }
    // Graph names and comments are never part of the image: drawn over every copy.
    const CPoint oldOrg = dc->OffsetViewportOrg(-org.x, -org.y);
    if (mask == kXyPartAll || (mask & (kXyPartGraphs | kXyPartCursorLines))) DrawGraphNames(dc);
    DrawComment(dc);
    dc->SetViewportOrg(oldOrg);
}

void CXyView::DrawPathStrip(CDC* dc) {
    if (!dc || m_pathRect.IsRectEmpty()) return;
    // The first deflation leaves room for the sunken 3-D border, and the second keeps the text off
    // it. Text that is too long is shortened in the middle with DT_PATH_ELLIPSIS.
    const int saved = dc->SaveDC();
    CRect r = m_pathRect;
    r.DeflateRect(2, 1);
    dc->Draw3dRect(&r, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT));
    r.DeflateRect(4, 1);
    CString text = GetFileListText(true);
    // A combined document's member lines side by side.
    text.Replace("\n", "   ");
    dc->SelectStockObject(DEFAULT_GUI_FONT);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    dc->DrawText(text, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS);
    dc->RestoreDC(saved);
}

void CXyView::DrawParts(int composeMask, int transferMask) {
    // Every request pair is logged, even one that fails to get a DC.
    m_drawLog.push_back({composeMask, transferMask});
    try {
        CClientDC dc(this);
        if (!dc.GetSafeHdc()) return;
        // Clearing m_composed makes ComposeParts actually redraw. If an exception occurs, only
        // m_composing is reset, so the next call can compose again.
        m_composed = false;
        ComposeParts(composeMask);
        TransferWaveImageToDC(&dc, transferMask);
    } catch (const std::exception&) {
        m_composing = false;
    }
}

void CXyView::OnDraw(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    // The border is drawn on the window itself, outside the image.
    dc->Draw3dRect(&client, GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DDKSHADOW));
    // m_composed is not cleared here, so a repaint recomposes only if the image was invalidated
    // earlier. Otherwise the stored image is simply copied.
    ComposeParts(kXyPartAll);
    TransferWaveImageToDC(dc, kXyPartAll);
}

// This follows the order of ComposeParts but with no erase, no progress and no abort checks
// between traces. Cursor lines are drawn plainly rather than inverted, and names and comments go
// onto the same DC.
void CXyView::DrawToDC(CDC* dc) {
    if (!dc || !dc->GetSafeHdc()) return;
    m_drawAborted = false;
    const int sheet = GetCurrentSheet();
    CreateTracePens(sheet);
    const int panels = GetPanelCount();
    for (int p = 0; p < panels; ++p) DrawGraphFrame(dc, p);
    const CLmtrDoc* doc = GetLmtrDoc();
    const BYTE* data = doc ? doc->GetDataBase(0, 1) : nullptr;
    for (int p = 0; p < panels; ++p)
        for (int k = 0; k < GetGraphOrderCount(); ++k) {
            const int n = GetGraphOrderAt(k);
            const XyGraphSetting* g = XyGraphAt(n);
            if (g && g->shown && g->position == p) DrawTrace(dc, data, n, p);
        }
    for (int p = 0; p < panels; ++p) DrawYGauge(dc, p);
    for (int p = 0; p < panels; ++p) DrawXGauge(dc, p);
    DrawUpperMarkers(dc);
    DrawYCursorMarkers(dc);
    DrawZeroMarker(dc);
    DrawCursorLines(dc, false);
    if (doc) DrawTitle(dc, doc->GetHead(0).GetGraphName(sheet), doc->GetHead(0).GetTitleComment());
    DrawRemark(dc);
    DrawGraphNames(dc);
    DrawComment(dc);
    DeleteTracePens(sheet);
}

// --- traces ----------------------------------------------------------------------------------------

XyGraphGeometry CXyView::GraphGeometry(int panel) const {
    XyGraphGeometry g;
    // The panel index is clamped to 0..15. The origin sits at the centre, and the scale equals the
    // half width or half height. For example, a graph 400 pixels wide gives originX and scaleX
    // both 200.
    const CRect& r = m_panels[std::clamp(panel, 0, 15)].graph;
    g.left = r.left;
    g.top = r.top;
    g.right = r.right;
    g.bottom = r.bottom;
    g.originX = g.scaleX = (r.right - r.left) / 2;
    g.originY = g.scaleY = (r.bottom - r.top) / 2;
    return g;
}

bool CXyView::MakeXyChannel(const XyGraphSetting& g, int axis, const BYTE* data, XyChannel* out) const {
    // Builds the reader for axis 0 (X) or axis 1 (Y). It returns false when there is no data, no
    // item in use, no read kind, or the position lies outside the data.
    if (!data || axis < 0 || axis > 1) return false;
    const bool pulse = g.kind[axis] != 0;
    const DisplayItem* it = GetItem(pulse ? kPlsKind : kAnaKind, GetCurrentSheet(), g.item[axis]);
    if (!it || !it->inUse) return false;
    XyChannel& c = *out;
    c = XyChannel{};
    c.kind = PickReadKind(m_layoutCode, pulse ? 0 : it->sampleType, pulse);
    if (c.kind == kReadNone) return false;
    const bool first = m_layoutCode <= 6;
    // For layout codes up to 6, the item's sample position is doubled before it is used as the
    // offset into data.
    const std::int64_t pos = first ? 2 * std::int64_t{it->samplePos} : std::int64_t{it->samplePos};
    if (pos < 0 || pos >= m_dataSize) return false;
    c.base = data + pos;
    c.available = m_dataSize - pos;
    if (first) {
        const std::int64_t step = BlockStep(m_layoutCode);
        // A BlockStep of 0 falls back to the first frame length. Layout 4 keeps only the low 12
        // bits of each 16-bit value, and the raw offset applies only from layout 4 on.
        c.stride = step ? step : m_frame[0];
        c.mask16 = m_layoutCode == 4 ? 0x0FFF : 0xFFFF;
        c.rawOffset = m_layoutCode >= 4 ? it->rawOffset : 0;
    } else {
        // The block number is clamped to 0..3 before it selects the frame length that becomes the
        // stride.
        const int block = std::clamp(it->blockNumber, 0, 3);
        // The second section of a chunked file runs on its own time base: not an X-Y pair.
        if (m_layoutCode == 7 && (block & 1)) return false;
        c.stride = m_frame[block];
        if (!pulse && it->sampleType == lm::wave::kSampleBitField) {
            c.mask32 = it->bitMask;
            c.shift = static_cast<int>(it->bitShift & 31);
        }
    }
    c.zero = it->zeroOffset;
    c.baseValue = it->baseValue;
    c.gain = it->gain;
    c.offset = it->displayOffset;
    // A zero or negative stride makes the channel unusable.
    return c.stride > 0;
}

void CXyView::DrawTrace(CDC* dc, const BYTE* data, int record, int panel) {
    const XyGraphSetting* g = XyGraphAt(record);
    // Nothing is drawn unless both the X channel and the Y channel can be built.
    if (!dc || !data || m_total <= 0 || panel < 0 || panel >= GetPanelCount() || !g || !g->shown) return;
    XyChannel x, y;
    if (!MakeXyChannel(*g, 0, data, &x) || !MakeXyChannel(*g, 1, data, &y)) return;
    const int oldRop = dc->SetROP2(R2_COPYPEN);
    const bool screen = IsScreenDC(dc);
    int saved = 0;
    // Only on screen is drawing clipped, to the graph plus a 2-pixel margin. Printers and captures
    // are not clipped here.
    if (screen) {
        saved = dc->SaveDC();
        const CRect clip = Widened(m_panels[panel].graph, 2, 2);
        dc->IntersectClipRect(&clip);
    }
    XyTraceParams p;
    p.graph = GraphGeometry(panel);
    p.style = g->style;
    p.colour = ConvertColor(g->colour, true, 0);
    p.pen = const_cast<CPen*>(&g->pen);
    // A printer DC is one whose attribute DC is its output DC. On a printer or metafile capture
    // the end pixel is not added and markers get no extension.
    const bool printer = dc->IsPrinting() && dc->m_hAttribDC == dc->GetSafeHdc();
    p.endPixel = !printer && !m_metafileCapture;
    p.markerExtension = (dc->IsPrinting() || m_metafileCapture) ? 0 : 1;
    // Both range ends are clamped into 0..m_total-1, which is why m_total must be positive.
    p.first = std::clamp<std::int64_t>(m_rangeStart, 0, m_total - 1);
    p.last = std::clamp<std::int64_t>(m_rangeEnd, 0, m_total - 1);
    p.skipSamePixel = m_skipSamePixel;
    // Pen positions take effect only for family B documents that have them. Their pens and colours
    // are passed only when pen change is on, and they are offset by the graph's number when
    // penChangeOffset is set.
    if (m_familyB && !m_penPositions.empty()) {
        p.penPositions = m_penPositions.data();
        p.penCount = static_cast<int>(m_penPositions.size());
        if (m_own.penChange) {
            p.penPens = m_penChangePens;
            p.penColours = m_penChangeColours;
            p.penOffset = m_own.penChangeOffset ? g->number : 0;
        }
    }
    // Each poll advances the progress bar and returns the escape check, so a long trace can stop
    // partway.
    p.poll = [this] {
        StepProgress();
        return CheckEscape();
    };
    m_pairsRead += DrawXyTrace(dc, x, y, p);
    // One extra progress step is taken per trace, on top of those from polling.
    StepProgress();
    if (screen) dc->RestoreDC(saved);
    dc->SetROP2(oldRop);
}

// --- graph frame and grid ------------------------------------------------------------------------

void CXyView::DrawGraphFrame(CDC* dc, int panel) {
    if (!dc || panel < 0 || panel >= GetPanelCount()) return;
    const CRect& r = m_panels[panel].graph;
    if (r.IsRectEmpty()) return;
    const bool screen = IsScreenDC(dc);
    const int saved = dc->SaveDC();
    CPen empPen(PS_SOLID, 1, ConvertColor(m_style.gridEmpLineColor, true));
    CPen aux(PS_SOLID, 1, ConvertColor(m_style.gridAuxLineColor, true));
    CPen auxDot(PS_DOT, 1, ConvertColor(m_style.gridAuxLineColor, true));
    const COLORREF auxColour = ConvertColor(m_style.gridAuxLineColor, true);
    dc->SetBkMode(TRANSPARENT);
    // On screen, the 2-pixel margin is cleared to the window background first, so any trace pixels
    // left there from the clip margin disappear.
    if (screen) {
        const CRect w = Widened(r, 2, 2);
        dc->FillRect(&w, &m_wndBkBrush);
    }
    dc->FillRect(&r, &m_bkBrush);
    // gridType bits: 1 horizontal emphasised, 2 horizontal auxiliary, 4 vertical emphasised, 8
    // vertical auxiliary, 16 dots.
    const int type = m_style.gridType;
    const int count = m_divisions;
    const int step = m_pxPerDiv;
    const bool dotted = m_style.gridAuxLineType == 0;
    const int emp = std::max(1, m_empInterval), aux1 = std::max(1, m_auxInterval);
    auto isEmp = [&](int i) { return i == 0 || i == count || i % emp == m_empPhase; };
    auto auxLine = [&](int x0, int y0, int x1, int y1) {
        if (dotted && screen) {
            // Point by point: a dotted pen's pattern would depend on the line's start.
            if (x0 == x1)
                for (int y = y0; y < y1; y += 2) dc->SetPixelV(x0, y, auxColour);
            else
                for (int x = x0; x < x1; x += 2) dc->SetPixelV(x, y0, auxColour);
            return;
        }
        dc->SelectObject(dotted ? &auxDot : &aux);
        dc->MoveTo(x0, y0);
        dc->LineTo(x1, y1);
    };
    // Line i lies i × step pixels from the top or left, for i from 0 to count. An auxiliary line
    // is drawn only where no emphasised line was drawn and i % aux1 is 0.
    for (int i = 0; i <= count; ++i) {
        const int y = r.top + i * step;
        if ((type & 1) && isEmp(i)) {
            dc->SelectObject(&empPen);
            dc->MoveTo(r.left, y);
            dc->LineTo(r.right, y);
        } else if ((type & 2) && i % aux1 == 0) {
            auxLine(r.left, y, r.right, y);
        }
    }
    for (int i = 0; i <= count; ++i) {
        const int x = r.left + i * step;
        if ((type & 4) && isEmp(i)) {
            dc->SelectObject(&empPen);
            dc->MoveTo(x, r.top);
            dc->LineTo(x, r.bottom);
        } else if ((type & 8) && i % aux1 == 0) {
            auxLine(x, r.top, x, r.bottom);
        }
    }
    // Dots fill five columns per division. Column 0 is skipped where a vertical line already
    // stands. Rows are skipped where horizontal lines already lie.
    if (type & 16) {
        const COLORREF dot = ConvertColor(m_style.gridDotColor, true);
        const int height = r.Height() - 1;
        const int half = std::max(1, count / 2);
        for (int i = 0; i < count; ++i)
            for (int j = 0; j < 5; ++j) {
                if (j == 0 && ((type & 8) || ((type & 4) && i % emp == m_empPhase))) continue;
                const int x = r.left + i * step + j * step / 5;
                for (int k = 1; k <= 5 * count - 1; ++k) {
                    if ((type & 2) && k % 5 == 0) continue;
                    if ((type & 1) && k % emp == 0) continue;
                    // The row y is top + k × height / half / 10. For example, count 10 gives half
                    // 5; with height 399, k 5 gives 1995 / 5 / 10 = 39.
                    dc->SetPixelV(x, r.top + k * height / half / 10, dot);
                }
            }
    }
    dc->RestoreDC(saved);
}

// --- remark strip ----------------------------------------------------------------------------------

void CXyView::LayoutRemark() {
    m_remarkRowHeight = 0;
    m_remarkRows = 0;
    m_remarkScrolling = false;
    if (m_remarkRect.IsRectEmpty()) return;
    // Without an off-screen DC, the text height falls back to 14 pixels.
    int textHeight = 14;
    if (CDC* mem = GetOffscreenDC()) {
        const int saved = mem->SaveDC();
        if (m_remarkFont.GetSafeHandle()) mem->SelectObject(&m_remarkFont);
        textHeight = std::max(1, static_cast<int>(mem->GetTextExtent("[gyW]", 5).cy));
        mem->RestoreDC(saved);
    }
    // Each row holds two text lines plus 2 pixels: the X line and the Y line.
    m_remarkRowHeight = 2 * textHeight + 2;
    const int records = GetXyGraphCount();
    // The strip loses 6 pixels to insets, or 20 pixels once scroll arrows are needed. For example,
    // height 206 with text height 14 gives rows of 30, so 6 rows fit. With 8 records the strip
    // scrolls, still fits 6 rows, and the first record is clamped to 0..2.
    m_remarkRows = std::max(0, (m_remarkRect.Height() - 6) / m_remarkRowHeight);
    if (records > m_remarkRows) {
        m_remarkScrolling = true;
        m_remarkRows = std::max(0, (m_remarkRect.Height() - 20) / m_remarkRowHeight);
        m_remarkFirst = std::clamp(m_remarkFirst, 0, std::max(0, records - m_remarkRows));
    } else {
        m_remarkFirst = 0;
    }
}

int CXyView::MeasureRemarkWidth() {
    // The result never falls below the stored width, and that stored width is returned as it is
    // when there is no off-screen DC.
    const int stored = m_style.remarkRegionWidth;
    CDC* mem = GetOffscreenDC();
    if (!mem) return stored;
    const int saved = mem->SaveDC();
    if (m_remarkFont.GetSafeHandle()) mem->SelectObject(&m_remarkFont);
    const int line = std::max(1, static_cast<int>(mem->GetTextExtent("[gyW]", 5).cy)) + 1;
    const int column = std::max(1, static_cast<int>(mem->GetTextExtent("XYWW", 4).cx));
    int widest = 0;
    const int records = std::min(GetXyGraphCount(), kXyGraphsPerSheet);
    for (int r = 0; r < records; ++r)
        for (const int field : {1, 2}) {
            const CString text = GetRemarkText(r, field, m_style.remarkType);
            widest = std::max(widest, static_cast<int>(mem->GetTextExtent(text, text.GetLength()).cx));
        }
    mem->RestoreDC(saved);
    // The strip's insets, the colour box of one line and the label column (DrawRemark).
    return std::max(stored, 3 + line + column + widest + 3 + 2);
}

void CXyView::ScrollRemark(int direction) {
    const int records = GetXyGraphCount();
    // Direction 1 moves up one record and any other value moves down one. A clamped, unchanged
    // position redraws nothing.
    const int first = std::clamp(m_remarkFirst + (direction == 1 ? -1 : 1), 0, std::max(0, records - m_remarkRows));
    if (first == m_remarkFirst) return;
    m_remarkFirst = first;
    DrawParts(kXyPartRemark, kXyPartRemark);
}

void CXyView::DrawRemark(CDC* dc) {
    if (!dc || !m_style.remark || m_remarkRect.IsRectEmpty() || m_remarkRowHeight <= 0) return;
    const int saved = dc->SaveDC();
    CRect strip = m_remarkRect;
    // When scrolling, a 10-pixel vertical inset leaves room for the arrows drawn at the strip's
    // ends.
    const int inset = m_remarkScrolling ? 10 : 3;
    strip.DeflateRect(3, inset);
    if (m_remarkFont.GetSafeHandle()) dc->SelectObject(&m_remarkFont);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(ConvertColor(m_style.remarkTextColor, true));
    const COLORREF ink = ConvertColor(GetSysColor(COLOR_WINDOWTEXT), true);
    CPen inkPen(PS_SOLID, 1, ink);
    // line is half a row: the height of one text line, which also sets the colour box size.
    const int line = m_remarkRowHeight / 2;
    const int column = std::max(1, static_cast<int>(dc->GetTextExtent("XYWW", 4).cx));
    // Panel labels appear on the second line only when there is more than one panel.
    const bool labels = GetPanelCount() > 1;
    int top = strip.top;
    const int records = GetXyGraphCount();
    for (int k = 0, r = m_remarkFirst; k < m_remarkRows && r < records && r < kXyGraphsPerSheet; ++k, ++r) {
        const XyGraphSetting* g = XyGraphAt(r);
        const COLORREF colour = ConvertColor(g->colour, true, 0);
        const CRect box(strip.left, top + 1, strip.left + line - 3, top + line - 2);
        // A shown graph gets a filled box with a zigzag. A hidden graph gets only an outline in
        // its colour, crossed out.
        if (g->shown) {
            CBrush fill;
            fill.CreateSolidBrush(colour);
            dc->FillRect(&box, &fill);
            CBrush frame;
            frame.CreateSolidBrush(ink);
            dc->FrameRect(&box, &frame);
            const int w = box.Width(), h = box.Height();
            // The fifth point repeats the first, closing the zigzag.
            const POINT zig[] = {{box.left + w / 6, box.top + 5 * h / 6},
                                 {box.left + 4 * w / 6, box.top + 4 * h / 6},
                                 {box.left + 5 * w / 6, box.top + h / 6},
                                 {box.left + 2 * w / 6, box.top + 2 * h / 6},
                                 {box.left + w / 6, box.top + 5 * h / 6}};
            dc->SelectObject(&inkPen);
            dc->Polyline(zig, 5);
        } else {
            CBrush frame;
            frame.CreateSolidBrush(colour);
            dc->FrameRect(&box, &frame);
            dc->SelectObject(&inkPen);
            dc->MoveTo(box.left, box.top);
            dc->LineTo(box.right, box.bottom);
            dc->MoveTo(box.right - 1, box.top);
            dc->LineTo(box.left - 1, box.bottom);
        }
        const int textLeft = strip.left + line;
        CRect a(textLeft, top, textLeft + column, top + line);
        CRect b(textLeft + column, top, strip.right, top + line);
        const CString label = GetRemarkText(r, 4, m_style.remarkType);
        const CString xText = GetRemarkText(r, 1, m_style.remarkType);
        dc->DrawText(label, label.GetLength(), &a, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        dc->DrawText(xText, xText.GetLength(), &b, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        // The second line moves down one text line, and its label is indented by a quarter of the
        // label column.
        a.OffsetRect(column / 4, line);
        b.OffsetRect(0, line);
        if (labels) {
            const CString graph = GetRemarkText(r, 3, m_style.remarkType);
            dc->DrawText(graph, graph.GetLength(), &a, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        const CString yText = GetRemarkText(r, 2, m_style.remarkType);
        dc->DrawText(yText, yText.GetLength(), &b, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        top += m_remarkRowHeight;
    }
    if (m_remarkScrolling) {
        // The scroll arrows at the strip's top and bottom.
        CBrush ink2;
        ink2.CreateSolidBrush(ink);
        dc->SelectObject(&ink2);
        dc->SelectObject(&inkPen);
        // The arrows are triangles centred on the strip, with their tips 3 pixels from the strip's
        // top and bottom edges.
        const int cx = m_remarkRect.CenterPoint().x;
        const POINT up[] = {{cx - 4, m_remarkRect.top + 8}, {cx + 4, m_remarkRect.top + 8}, {cx, m_remarkRect.top + 3}};
        const POINT down[] = {{cx - 4, m_remarkRect.bottom - 8}, {cx + 4, m_remarkRect.bottom - 8}, {cx, m_remarkRect.bottom - 3}};
        dc->Polygon(up, 3);
        dc->Polygon(down, 3);
    }
    dc->RestoreDC(saved);
}

CString CXyView::GetChannelLabel(int kind, int unit, int ch) const {
    CString label;
    if (m_numberedNames) {
        // Numbered names use the format in string 21052, with a one-based unit and channel.
        label.Format(LoadStringResource(21052).GetString(), unit + 1, ch + 1);
        return label;
    }
    // Pulse channels have a stored name only in some families; "P%d" stands in elsewhere.
    if (kind) label.Format("P%d", ch + 1);
    else if (const CLmtrDoc* doc = GetLmtrDoc()) label = doc->GetHead(0).GetChannelName(unit, ch, 0);
    return label;
}

CString CXyView::GetChannelText(int kind, int unit, int ch, int type) const {
    const CLmtrDoc* doc = GetLmtrDoc();
    if (!doc) return CString();
    const CWaveHeadInfo& head = doc->GetHead(0);
    // The unit and comment are trimmed before joining. Type 0 puts the comment first, type 2 the
    // setting line, type 3 both separated by a space, and any other type gives the label alone.
    CString unitText = kind ? head.GetPulseUnit(unit, ch) : head.GetChannelUnit(unit, ch);
    unitText.Trim();
    CString label;
    if (m_numberedNames)
        label.Format(LoadStringResource(21011).GetString(), unit + 1, ch + 1, unitText.GetString());
    else
        label.Format(LoadStringResource(21007).GetString(), GetChannelLabel(kind, unit, ch).GetString(),
                     unitText.GetString());
    CString comment = kind ? head.GetPulseComment(unit, ch) : head.GetChannelComment(unit, ch, true);
    comment.Trim();
    const CString settings = kind ? head.GetPulseSettingLine(unit, ch) : head.GetChannelSettingLine(unit, ch);
    switch (type) {
    case 0: return comment + label;
    case 2: return settings + label;
    case 3: return settings + " " + comment + label;
    default: return label;
    }
}

CString CXyView::GetRemarkText(int record, int field, int type) const {
    const XyGraphSetting* g = XyGraphAt(record);
    if (!g) return CString();
    // A negative type falls back to the style's remark type.
    if (type < 0) type = m_style.remarkType;
    auto axis = [&](int a) {
        // The X axis text is prefixed with string 25507 and the Y axis text with 25508.
        return LoadStringResource(a == 0 ? 25507 : 25508) + GetChannelText(g->kind[a], g->unit[a], g->channel[a], type);
    };
    CString graph, label;
    // The panel and record numbers are shown one-based.
    graph.Format(LoadStringResource(25505).GetString(), g->position + 1);
    label.Format(LoadStringResource(25506).GetString(), record + 1);
    switch (field) {
    case 1: return axis(0);
    case 2: return axis(1);
    case 3: return graph;
    case 4: return label;
    // Field 1 is X, 2 is Y, 3 is the panel and 4 is the record label. Any other field joins all
    // four with spaces.
    default: return label + " " + graph + " " + axis(0) + " " + axis(1);
    }
}
