// Off-screen composition of the time-axis view by part mask, the transfer to a window, the
// paint handler, the direct drawing of printouts and captures, and the scroll that shifts
// the image and draws only the uncovered strip.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "host/AppHost.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/MessageBox.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/SysColor.h"
#include "platform/ui/CClientDC.h"
#include "platform/ui/EscapeKey.h"
#include "views/wave/GridDraw.h"
#include "views/wave/WaveChildFrame.h"
#include "views/wave/WaveView.h"

namespace {

const CPoint kImageOrigin(1, 1);

CRect Widened(const CRect& r, int dx, int dy) {
    CRect w = r;
    w.InflateRect(dx, dy);
    return w;
}

// The columns a scroll redraws at each side of a graph, however far it moves: the border
// and the join of the first column to a sample left of the graph.
int ScrollEdge(int zoomD) { return std::max(1, 2 * zoomD); }

}  // namespace

void CWaveView::EraseParts(CDC* dc, int mask) {
    if (!dc) return;
    auto fill = [&](const CRect& r, int dx, int dy) {
        if (r.IsRectEmpty()) return;
        const CRect w = Widened(r, dx, dy);
        dc->FillRect(&w, &m_wndBkBrush);
    };
    if (mask == kPartAll) {
        dc->FillRect(&m_layout.image, &m_wndBkBrush);
        return;
    }
    const int graphs = GetGraphCount();
    for (int g = 0; g < graphs; ++g) {
        const std::size_t i = static_cast<std::size_t>(g);
        if (mask & kPartGraphs) fill(m_layout.graph[i], 1, 3);
        if (mask & kPartChMarkers) fill(m_layout.chMarker[i], 1, 3);
        if (mask & kPartSideMarkers) fill(m_layout.sideMarker[i], 1, 1);
        if ((mask & kPartGauges) && m_style.gageType != 0) fill(m_layout.gauge[i], 1, 1);
    }
    if (mask & kPartUpperMarkers) fill(m_layout.upperMarkers, 1, 1);
    if (mask & kPartTimeAxis) fill(m_layout.timeAxis, 1, 1);
    if (mask & kPartBitmap) fill(m_stripRect, 1, 1);
    if (mask & kPartRangeBar) fill(m_layout.rangeBar, 1, 1);
    if ((mask & kPartRemark) && m_style.remark) fill(m_layout.remarkRect, 1, 1);
    if (mask & kPartTitle) fill(m_layout.titleRect, 1, 1);
}

void CWaveView::ComposeParts(int mask) {
    CDC* dc = GetOffscreenDC();
    if (!dc || m_composing || m_imageValid) return;
    if (mask == 0) {
        m_imageValid = true;
        return;
    }
    m_composing = true;
    m_drawAborted = false;
    RecreateItemPens(GetCurrentSheet());
    const bool all = mask == kPartAll;
    if (all) {
        EraseParts(dc, kPartAll);
        if (!m_layout.remarkRect.IsRectEmpty()) dc->FillRect(&m_layout.remarkRect, &m_wndBkBrush);
    }
    auto erase = [&](int part) {
        if (!all) EraseParts(dc, part);
    };
    const CLmtrDoc* doc = GetLmtrDoc();
    const BYTE* data = doc ? doc->GetDataBase(0, 1) : nullptr;
    const int graphs = GetGraphCount();
    if (mask & kPartGraphs) {
        erase(kPartGraphs);
        for (int g = 0; g < graphs; ++g) DrawGrid(dc, g);
        m_tracesLeftOut = m_frameSizing;
        if (!m_frameSizing) {
            CEscapeWatch escapeWatch;
            auto* frame = dynamic_cast<CWaveChildFrame*>(GetParentFrame());
            if (frame) {
                // One step per shown analog channel and one for all the logic traces.
                int steps = 0;
                bool logic = false;
                for (int i = 0; i < GetAnaItemCount(); ++i) steps += GetItem(kAnaKind, GetCurrentSheet(), i)->shown ? 1 : 0;
                for (int i = 0; i < GetLogItemCount() && !logic; ++i) logic = GetItem(kLogKind, GetCurrentSheet(), i)->shown;
                frame->SetProgressRange(0, steps + (logic ? 1 : 0));
                frame->SetPaneIconAt(1);
            }
            DrawLogicTraces(dc, data, true);
            DrawPulseChannels(dc, data, true);
            DrawAnalogChannels(dc, data, true);
            if (frame) frame->SetPaneIconAt(0);
        }
    }
    if (mask & kPartRangeBar) {
        erase(kPartRangeBar);
        DrawRangeBar(dc);
    }
    if (mask & kPartChMarkers) {
        erase(kPartChMarkers);
        DrawChMarkers(dc);
    }
    if (mask & kPartTimeAxis) {
        erase(kPartTimeAxis);
        DrawTimeAxis(dc);
        m_timeAxisKey = TimeAxisKey(m_scroll);
    }
    if ((mask & kPartGauges) && m_style.gageType != 0) {
        erase(kPartGauges);
        for (int g = 0; g < graphs; ++g) DrawGauges(dc, g);
    }
    if (mask & kPartUpperMarkers) {
        erase(kPartUpperMarkers);
        DrawUpperMarkers(dc);
    }
    if (mask & kPartCursors) DrawCursors(dc);
    if (mask & kPartSideMarkers) {
        erase(kPartSideMarkers);
        DrawSideMarkers(dc);
    }
    if ((mask & kPartRemark) && m_style.remark) {
        erase(kPartRemark);
        DrawRemark(dc);
    }
    if (mask & kPartBitmap) {
        erase(kPartBitmap);
        DrawBitmap(dc, m_showBitmap ? 1 : 0);
    }
    if (mask & kPartTitle) {
        erase(kPartTitle);
        DrawTitlePart(dc);
    }
    DeleteItemPens(GetCurrentSheet());
    m_imageValid = true;
    m_composing = false;
    if (m_drawAborted) AfxMessageBox(20153, MB_OK);
}

std::vector<CRect> CWaveView::TransferRects(int mask) const {
    std::vector<CRect> out;
    auto add = [&](const CRect& r, int above, int below) {
        if (!r.IsRectEmpty()) out.emplace_back(r.left, r.top - above, r.right, r.bottom + below);
    };
    const std::size_t graphs = static_cast<std::size_t>(std::max(0, GetGraphCount()));
    if (mask == kPartAll) {
        add(m_layout.image, 0, 0);
        if (m_style.remark) add(m_layout.remarkRect, 0, 0);
        return out;
    }
    if (mask & (kPartGraphs | kPartCursors))
        for (std::size_t g = 0; g < graphs; ++g) add(m_layout.graph[g], 2, 2);
    if (mask & kPartBitmap) add(m_stripRect, 0, 0);
    if (mask & kPartTitle) add(m_layout.titleRect, 0, 0);
    if (mask & kPartRangeBar) add(m_layout.rangeBar, 0, 0);
    if (mask & kPartChMarkers)
        for (std::size_t g = 0; g < graphs; ++g) add(m_layout.chMarker[g], 2, 2);
    if (mask & kPartTimeAxis) add(m_layout.timeAxis, 0, 0);
    if ((mask & kPartGauges) && m_style.gageType != 0)
        for (std::size_t g = 0; g < graphs; ++g) add(m_layout.gauge[g], 1, 1);
    if (mask & kPartUpperMarkers) add(m_layout.upperMarkers, 1, 1);
    if (mask & kPartSideMarkers)
        for (std::size_t g = 0; g < graphs; ++g) add(m_layout.sideMarker[g], 1, 1);
    if ((mask & kPartRemark) && m_style.remark) add(m_layout.remarkRect, 0, 0);
    return out;
}

void CWaveView::TransferWaveImageToDC(CDC* dc, int mask) {
    CDC* mem = GetOffscreenDC();
    if (!dc || !dc->GetSafeHdc() || !mem || !m_imageValid || mask == 0) return;
    for (const CRect& s : TransferRects(mask))
        dc->BitBlt(s.left + kImageOrigin.x, s.top + kImageOrigin.y, s.Width(), s.Height(), mem, s.left,
                   s.top, SRCCOPY);
    // Graph names and comments are never part of the image: drawn over every copy.
    const CPoint oldOrg = dc->OffsetViewportOrg(kImageOrigin.x, kImageOrigin.y);
    if (mask == kPartAll || (mask & (kPartGraphs | kPartCursors))) DrawGraphNames(dc);
    DrawComment(dc);
    dc->SetViewportOrg(oldOrg);
}

void CWaveView::DrawParts(int composeMask, int transferMask) {
    m_drawLog.push_back({composeMask, transferMask});
    try {
        CClientDC dc(this);
        if (!dc.GetSafeHdc()) return;
        m_imageValid = false;
        ComposeParts(composeMask);
        TransferWaveImageToDC(&dc, transferMask);
        // Graphs composed and not shown leave the window behind the image.
        if (transferMask == kPartAll || (transferMask & (kPartGraphs | kPartCursors)))
            m_windowInSync = m_imageValid;
        else if (composeMask & (kPartGraphs | kPartCursors))
            m_windowInSync = false;
    } catch (const std::exception& e) {
        AfxMessageBox(e.what(), MB_OK);
    }
}

void CWaveView::OnDraw(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->Draw3dRect(&client, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    ComposeParts(kPartAll);
    TransferWaveImageToDC(dc, kPartAll);
    m_windowInSync = m_imageValid && dc->GetSafeHdc() && !dc->IsPrinting();
}

void CWaveView::DrawToDC(CDC* dc) {
    if (!dc || !dc->GetSafeHdc()) return;
    m_drawAborted = false;
    RecreateItemPens(GetCurrentSheet());
    for (int g = 0; g < GetGraphCount(); ++g) DrawGrid(dc, g);
    const CLmtrDoc* doc = GetLmtrDoc();
    const BYTE* data = doc ? doc->GetDataBase(0, 1) : nullptr;
    if (data) {
        DrawLogicTraces(dc, data, false);
        DrawPulseChannels(dc, data, false);
        DrawAnalogChannels(dc, data, false);
        if (IsScreenDC(dc)) EraseParts(dc, kPartRangeBar);
        DrawRangeBar(dc);
    }
    DrawCursors(dc);
    DrawChMarkers(dc);
    DrawTimeAxis(dc);
    for (int g = 0; g < GetGraphCount(); ++g) DrawGauges(dc, g);
    DrawUpperMarkers(dc);
    DrawSideMarkers(dc);
    DrawTitlePart(dc);
    DrawRemark(dc);
    DrawGraphNames(dc);
    DrawComment(dc);
    DeleteItemPens(GetCurrentSheet());
}

void CWaveView::RedrawGraphStrip(CDC* mem, int left, int right) {
    const int graphs = GetGraphCount();
    if (graphs <= 0 || right <= left) return;
    for (int g = 0; g < graphs; ++g) {
        const CRect r = Widened(m_layout.graph[static_cast<std::size_t>(g)], 0, 2);
        const int saved = mem->SaveDC();
        mem->IntersectClipRect(left, r.top, right, r.bottom);
        DrawGrid(mem, g);
        mem->RestoreDC(saved);
    }
    const int saved = mem->SaveDC();
    mem->IntersectClipRect(left, m_layout.graph[0].top - 2, right,
                           m_layout.graph[static_cast<std::size_t>(graphs - 1)].bottom + 2);
    const CLmtrDoc* doc = GetLmtrDoc();
    const BYTE* data = doc ? doc->GetDataBase(0, 1) : nullptr;
    DrawLogicTraces(mem, data, false);
    DrawPulseChannels(mem, data, false);
    DrawAnalogChannels(mem, data, false);
    mem->RestoreDC(saved);
}

bool CWaveView::ScrollTimeAxis(CDC* mem, int dx) {
    // Labels of type 1 ride with the data: shifted whole, they stay right but where one
    // comes in or leaves at an end. Those ends (and the uncovered columns, which lie in
    // them) are erased as ComposeParts erases the axis and drawn again.
    if (!mem || !m_style.time || m_style.timeType != 1 || m_count == 0 || GetGraphCount() <= 0)
        return false;
    // The image must show the axis of the origin before the move.
    const auto z = m_zoom.At(m_timeMag);
    if (z.d <= 0 || dx % z.d != 0 ||
        m_timeAxisKey != TimeAxisKey(m_scroll + std::int64_t{dx} / z.d * z.n))
        return false;
    const CRect last = m_layout.graph[static_cast<std::size_t>(GetGraphCount() - 1)];
    const CRect axis = Widened(m_layout.timeAxis, 1, 1);
    const int half = lm::wave::TimeLabelHalfWidth(MakeTimeFrame(), lm::wave::TimeAxisParams{});
    const int reach = std::abs(dx) + half + 2;
    const int leftEnd = last.left + reach, rightEnd = last.right - reach;
    if (m_layout.timeAxis.IsRectEmpty() || leftEnd >= rightEnd || axis.left >= leftEnd ||
        rightEnd >= axis.right)
        return false;
    mem->ScrollDC(dx, 0, &axis, &axis, nullptr, nullptr);
    const int saved = mem->SaveDC();
    const CRect ends[] = {CRect(axis.left, axis.top, leftEnd, axis.bottom),
                          CRect(rightEnd, axis.top, axis.right, axis.bottom)};
    for (const CRect& end : ends) mem->FillRect(&end, &m_wndBkBrush);
    mem->ExcludeClipRect(leftEnd, axis.top, rightEnd, axis.bottom);
    DrawTimeAxis(mem, leftEnd, rightEnd);
    mem->RestoreDC(saved);
    m_timeAxisKey = TimeAxisKey(m_scroll);
    return true;
}

std::string CWaveView::TimeAxisKey(std::int64_t scroll) const {
    lm::wave::TimeFrame t = MakeTimeFrame();
    t.scroll = scroll;
    const CRect& last = m_layout.graph[static_cast<std::size_t>(std::max(0, GetGraphCount() - 1))];
    const LOGFONT& f = m_style.timeFont;
    std::string key;
    const CRect& axis = m_layout.timeAxis;
    const std::int64_t values[] = {
        t.n, t.d, t.scroll, t.firstSample, t.trigger, t.sampleCount, t.divisionWidth, t.divisions,
        m_style.time, m_style.timeType, m_style.timeNotation, m_style.timeMilliSec,
        m_style.timeHeight, m_style.timeTextColor, f.lfHeight, f.lfWidth, f.lfWeight, f.lfItalic,
        f.lfEscapement, axis.left, axis.top, axis.right, axis.bottom, last.left, last.right};
    for (const std::int64_t v : values)
        key.append(reinterpret_cast<const char*>(&v), sizeof v);
    key.append(f.lfFaceName, ::strnlen(f.lfFaceName, sizeof f.lfFaceName));
    return key;
}

void CWaveView::ScrollDraw(int dx, bool sync) {
    CDC* mem = GetOffscreenDC();
    if (dx == 0 || !mem) return;
    const int d = m_zoom.At(m_timeMag).d;
    const int graphs = GetGraphCount();
    if (graphs <= 0) return;
    const CRect first = m_layout.graph[0];
    // The window can show the graphs straight from the image (lent, not copied) when it
    // shows the image as it was and nothing is drawn over the graphs: no graph names, no
    // comments, no drag lines.
    bool trackers = m_titleResizing || m_remarkResizing;
    for (const ResizeTracker& t : m_resize) trackers = trackers || t.shown;
    const bool lend = (m_windowInSync || IsImageLent()) && m_dragMode == 16 && !m_autoScroll &&
                      !trackers && GetCommentCount() == 0 && (graphs <= 1 || !m_style.graphName);
    // Else the window keeps its own picture while the image is redrawn.
    if (!lend)
        EndImageLoan(true);
    m_windowInSync = false;
    // Shift every graph (with the 2 px above and below that traces may reach).
    std::vector<CRect> bands;
    for (int g = 0; g < graphs; ++g)
        bands.push_back(Widened(m_layout.graph[static_cast<std::size_t>(g)], 0, 2));
    // Pixels of the image beyond the client area are never shown before a composition.
    CRect client;
    GetClientRect(&client);
    client.OffsetRect(-kImageOrigin.x, -kImageOrigin.y);
    CRect uncovered;
    mem->ScrollBands(dx, bands, client, &uncovered);
    if (uncovered.IsRectEmpty()) uncovered = Widened(first, 0, 2);
    RecreateItemPens(GetCurrentSheet());
    m_drawAborted = false;
    // The Esc polls dispatch pending messages: a paint arriving meanwhile must not compose
    // the whole image under the strip being drawn.
    const bool wasComposing = m_composing;
    m_composing = true;
    {
        CEscapeWatch escapeWatch;
        // The uncovered strip widened by one zoom step, so the lines that join it to the
        // shifted image are drawn whole.
        const int stripLeft = uncovered.left - d - 1, stripRight = uncovered.right + d;
        RedrawGraphStrip(mem, stripLeft, stripRight);
        // The edge columns: the shifted image brings the neighbour of the graph's border
        // and the join of the first column to a sample left of the graph; both are drawn
        // as a full composition draws them.
        const int edge = ScrollEdge(d);
        if (first.left < stripLeft) RedrawGraphStrip(mem, first.left, std::min(stripLeft, first.left + edge));
        if (first.right > stripRight)
            RedrawGraphStrip(mem, std::max(stripRight, first.right - edge), first.right);
    }
    // The time axis moves as the graphs do when it can; else it is composed whole below.
    const bool axisMoved = ScrollTimeAxis(mem, dx);
    DrawCursors(mem);
    DeleteItemPens(GetCurrentSheet());
    m_composing = wasComposing;
    if (m_drawAborted) AfxMessageBox(20153, MB_OK);
    if (sync) {
        SyncSiblingPanes();
        GetAppHost().SyncViews(m_scroll, m_timeMag, m_zoom.FirstN());
    }
    const int compose = axisMoved ? 0x10C : 0x14C;
    if (!lend) {
        DrawParts(compose, 0x14E);
        return;
    }
    // What a transfer would copy is lent instead; the surface there, about to be lent again,
    // need not take the image's pixels first.
    EndImageLoan(false);
    DrawParts(compose, 0);
    LendImage(mem, TransferRects(0x14E), kImageOrigin);
    m_windowInSync = m_imageValid;
}
