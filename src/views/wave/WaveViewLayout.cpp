// Layout, zoom and scrolling of the time-axis view.
#include <algorithm>
#include <cstdlib>

#include "host/AppHost.h"
#include "platform/ui/CClientDC.h"
#include "platform/ui/CScrollBar.h"
#include "views/wave/WaveView.h"

using namespace lm::wave;

std::int64_t CWaveView::ScreenWidthInSamples() const {
    return ScreenSamples(m_layout.horizontalDivisions, m_pxPerDiv, m_zoom.At(m_timeMag));
}

std::int64_t CWaveView::GetLastVisibleSample() const {
    return std::min(m_marks.dataEnd, m_marks.dataStart + m_scroll + ScreenWidthInSamples());
}

void CWaveView::RecalcLayout(bool recompute, bool repaint) {
    if (recompute) {
        m_windowInSync = false;  // the parts move: the window shows the old layout
        EndImageLoan(true);      // lent at the old places
        CRect client;
        GetClientRect(&client);
        LayoutInput in;
        in.width = client.Width() - 2;  // inside the 1-pixel 3-D frame
        in.height = client.Height() - 2 - SheetTabHeight(); // the sheet tabs' row below
        in.graphCount = GetGraphCount();
        in.pixelsPerDivision = m_pxPerDiv;
        in.verticalDivisions = m_divisions;
        in.squareGrid = (m_style.gridType & 32) != 0;
        in.time = m_style.time;
        in.timeLabels = m_style.time && m_style.timeType != 0 && m_style.timeType != 2;
        in.timeHeight = m_style.timeHeight;
        in.gauges = m_style.gageType != 0;
        in.gaugeWidth = m_gaugeWidth;
        in.remark = m_style.remark != 0;
        in.remarkLineHeight = MeasureRemarkLine();
        // Without a stored width a long label widens the box up to a third of the view; the
        // graphs keep the rest.
        in.remarkWidth =
            in.remark && m_fitRemarkWidth
                ? std::min(MeasureRemarkWidth(), std::max(m_style.remarkRegionWidth, in.width / 3))
                : m_style.remarkRegionWidth;
        in.chMarkers = m_style.chMarker;
        in.chMarkerWidth = m_style.chMarkerRegionWidth;
        in.title = m_style.title;
        in.titleHeight = m_style.titleHeight;
        in.timeScrollBar = m_style.showTimeScrollBar;
        in.scrollBarHeight = CScrollBar::HorzBarHeight();
        in.remarkChannels = GetAnaItemCount() + GetPlsItemCount() + GetLogItemCount();
        in.remarkScroll = m_layout.remarkScroll;
        m_layout = CalcPartRects(in);
        for (int g = 0; g < kMaxGraphs; ++g) m_graphRects[g] = m_layout.graph[static_cast<std::size_t>(g)];
        m_titleRect = m_layout.titleRect;
        // The print source: from the title (or the upper markers) down to the time axis.
        m_graphArea = m_layout.image;
        m_remarkRect = m_layout.remarkRect;
        m_scroll = ClampScrollOrigin(m_scroll, GetDisplayCount(), ScreenWidthInSamples(), m_zoom.At(m_timeMag).n, false);
        PlaceTimeScrollBar();
        UpdateTimeScrollBar();
    }
    if (repaint) {
        Invalidate(FALSE);
        DrawParts(kPartAll, kPartAll);
    }
}

void CWaveView::SetTimeZoom(int index, std::int64_t keep, bool sync) {
    m_timeMag = std::clamp(index, m_zoom.lower, m_zoom.upper);
    const std::int64_t w = ScreenWidthInSamples();
    // Origins and kept samples count from the display range's start and stay inside it.
    const std::int64_t count = GetDisplayCount();
    m_scroll = OriginKeeping(keep, m_scroll, count, w);
    m_scroll = ClampScrollOrigin(m_scroll, count, w, m_zoom.At(m_timeMag).n, false);
    UpdateTimeScrollBar();
    DrawParts(0x34E, 0x34E);
    if (sync) {
        SyncSiblingPanes();
        GetAppHost().SyncViews(m_scroll, m_timeMag, m_zoom.FirstN());
    }
}

bool CWaveView::StepTimeZoom(bool in, std::int64_t keep, bool stop) {
    const ZoomStepResult r = lm::wave::StepTimeZoom(m_timeMag, m_zoom.lower, m_zoom.upper, in, stop);
    if (r.zoomed) SetTimeZoom(r.index, keep, true);
    return r.zoomed;
}

void CWaveView::SetTimeScrollPos(std::int64_t pos, int zoomIndex, int baseRatio) {
    if (zoomIndex != -1 && baseRatio == m_zoom.FirstN()) {
        const int k = std::clamp(zoomIndex, m_zoom.lower, m_zoom.upper);
        if (k != m_timeMag) SetTimeZoom(k, -1, false);
    }
    const ZoomStep z = m_zoom.At(m_timeMag);
    const std::int64_t w = ScreenWidthInSamples();
    const std::int64_t count = GetDisplayCount();
    if (w >= count - 1) return;
    pos = std::clamp<std::int64_t>(pos, 0, count - 1 - w);
    // Origins stay on whole zoom steps; the end of the data rounds up so that its last
    // samples come on screen (still within ClampScrollOrigin's limit).
    pos = pos == count - 1 - w ? (pos + z.n - 1) / z.n * z.n : pos / z.n * z.n;
    if (pos == m_scroll) return;
    const std::int64_t old = m_scroll;
    // The cursors leave the image before it moves; ScrollDraw draws them anew.
    if (CDC* mem = GetOffscreenDC()) DrawCursors(mem);
    m_scroll = pos;
    UpdateTimeScrollBar();
    // Pixels the image moves: whole zoom steps, clamped to the image.
    std::int64_t dx = (old - pos) / z.n * z.d;
    dx = std::clamp<std::int64_t>(dx, -100000, 100000);
    ScrollDraw(static_cast<int>(dx), false);
}

void CWaveView::FollowScroll() {
    SyncSiblingPanes();
    GetAppHost().SyncViews(m_scroll, m_timeMag, m_zoom.FirstN());
}

bool CWaveView::JumpTo(std::int64_t position, int kind) {
    if (position < 0 || position >= m_count) return false;
    m_scroll = JumpOrigin(position, m_marks.dataStart, GetDisplayCount(), ScreenWidthInSamples(), m_scroll);
    UpdateTimeScrollBar();
    if (kind == 1) {
        m_marks.searchShown = true;
        SetSearchMark(position, false, true);
    } else if (kind == 2) {
        m_marks.secondShown = true;
        SetSecondMark(position, false, true);
    }
    DrawParts(0x34E, 0x34E);
    GetAppHost().SyncViews(m_scroll, m_timeMag, m_zoom.FirstN());
    return true;
}

bool CWaveView::IsSampleOnScreen(DWORD sample, int, int) {
    const std::int64_t s = sample;
    if (m_count == 0 || s > m_marks.dataEnd || s < m_scroll) return false;
    return s <= m_scroll + ScreenWidthInSamples();
}

bool CWaveView::IsPointInGraph(int x, int y) {
    for (int g = 0; g < GetGraphCount(); ++g)
        if (m_layout.graph[static_cast<std::size_t>(g)].PtInRect(CPoint(x, y))) return true;
    return false;
}

void CWaveView::OnSize(UINT type, int cx, int cy) {
    CWaveBaseView::OnSize(type, cx, cy);
    CloseInPlaceEditsOnSize();
    // While the frame is moved or sized only the layout follows; the panes redraw once when
    // the frame reports the end of the resize. A print job keeps the screen layout.
    if (!m_settingsApplied || cx <= 0 || cy <= 0 || IsPrintJob()) return;
    RecalcLayout(true, false);
    m_imageValid = false;
    Invalidate(FALSE);
}

bool CWaveView::CalcGaugeWidth(bool redraw) {
    const bool timeLabels = m_style.time && m_style.timeType != 0 && m_style.timeType != 2;
    int w = m_gaugeWidth;
    switch (m_style.gageType) {
    case 0: w = timeLabels ? 30 : 4; break;
    case 1:
    case 2: w = m_style.gageRegionWidth; break;
    case 3:
    case 4: w = m_style.gageMultiWidth * std::clamp(m_style.gageMultiNum, 1, 16); break;
    default: break;
    }
    w = std::clamp(w, 0, 4000);
    const bool changed = w != m_gaugeWidth;
    m_gaugeWidth = w;
    if (redraw) {
        if (changed) RecalcLayout(true, true);
        else DrawParts(kPartGauges, kPartGauges);
    }
    return changed;
}

void CWaveView::SetGraphCount(int count, bool apply) {
    if (count < 1 || count > kMaxGraphs || count == GetGraphCount()) return;
    SetGraphCount(count);
    m_voltMag = lm::wave::DefaultVoltMag(m_modelFamily, count);
    m_divisions = std::max(1, m_voltDiv[static_cast<std::size_t>(std::clamp(m_voltMag, 0, 10))].divisions);
    if (!apply) return;
    for (int sheet = 0; sheet < kSheetCount; ++sheet)
        for (int kind : {kAnaKind, kPlsKind, kLogKind})
            for (int i = 0; i < GetItemCount(kind, sheet); ++i) {
                DisplayItem* it = GetItem(kind, sheet, i);
                it->graph = std::clamp(it->layoutGraphs[count - 1], 0, count - 1);
            }
    BuildTraceScales();
    RecalcLayout(true, true);
}

int CWaveView::MeasureRemarkLine() {
    // The height of "[gyW]" in the remark font, plus 2; the font's own height without a
    // window to measure in.
    int h = std::abs(static_cast<int>(m_style.remarkFont.lfHeight));
    if (GetSafeHwnd()) {
        CClientDC dc(this);
        if (dc.GetSafeHdc()) {
            CFont* old = dc.SelectObject(&m_remarkFont);
            h = dc.GetTextExtent("[gyW]", 5).cy;
            dc.SelectObject(old);
        }
    }
    m_remarkLineHeight = std::max(1, h + 2);
    return m_remarkLineHeight;
}

int CWaveView::MeasureRemarkWidth() {
    int width = m_style.remarkRegionWidth;
    if (!GetSafeHwnd())
        return width;
    CClientDC dc(this);
    if (!dc.GetSafeHdc())
        return width;
    CFont* old = dc.SelectObject(&m_remarkFont);
    const int rows = GetAnaItemCount() + GetPlsItemCount() + GetLogItemCount();
    int widest = 0;
    for (int row = 0; row < rows; ++row)
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(FormatRemarkLabel(row, -1)).cx));
    dc.SelectObject(old);
    // Text rectangle = work rectangle less the swatch column of one line height.
    return std::max(width, widest + m_remarkLineHeight + 2 * 3 + 2);
}
