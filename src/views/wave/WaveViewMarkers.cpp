// The markers of the time-axis view outside the graphs: the upper strip (positions in time)
// and the side strips (volt cursors, zero position). On the screen they are 16 x 16 icons of
// our resources; on printers and in metafiles the view base's drawn glyphs. Also the
// capture into a metafile in another colour mode and the logic items' per-count words.
#include <algorithm>
#include <cmath>

#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "views/wave/MarkerGeometry.h"
#include "views/wave/WaveView.h"

using namespace lm::wave;

namespace {

// Icon resources of the markers.
constexpr UINT kIconTrigger = 131;
constexpr UINT kIconPostTrigger = 446;
constexpr UINT kIconCursor[2] = {132, 133};
constexpr UINT kIconSection[2] = {134, 135};
constexpr UINT kIconJump = 136;
constexpr UINT kIconSearch = 400;
constexpr UINT kIconSearchHistory = 448;
constexpr UINT kIconEvent = 232;
constexpr UINT kIconEventSelected = 449;
constexpr UINT kIconVoltCursor[2] = {420, 421};
constexpr UINT kIconZero = 179;

}  // namespace

UINT CWaveView::UpperMarkerIconId(int kind, int index) {
    switch (kind) {
    case kMarkTrigger: return kIconTrigger;
    case kMarkPostTrigger: return kIconPostTrigger;
    case kMarkSectionStart: return kIconSection[0];
    case kMarkSectionEnd: return kIconSection[1];
    case kMarkJump: return kIconJump;
    case kMarkSearch: return kIconSearch;
    case kMarkSearchHistory: return kIconSearchHistory;
    case kMarkCursor: return kIconCursor[index ? 1 : 0];
    case kMarkEvent: return index < 0 ? kIconEventSelected : kIconEvent;
    case kMarkVoltCursor: return kIconVoltCursor[index ? 1 : 0];
    case kMarkZero: return kIconZero;
    default: return 0;
    }
}

// One upper marker: an icon on the screen, the kind's shape elsewhere (none for the jump
// mark). sample is absolute; index picks cursor A or B, or -1 for the selected event mark.
void CWaveView::DrawUpperMarker(CDC* dc, std::int64_t sample, int kind, int index) {
    const MarkerPlace m = PlaceUpperMarker(MakeTimeFrame(), m_layout.graph[0].left, m_layout.upperMarkers.bottom,
                                           sample - m_marks.dataStart, kind);
    if (!m.drawn) return;
    const int bottom = m_layout.upperMarkers.bottom;
    if (IsScreenDC(dc)) {
        if (HICON icon = LoadResImage(kind == kMarkEvent ? kIconEvent : UpperMarkerIconId(kind, index), 16))
            dc->DrawIconEx(m.icon.x, m.icon.y, icon, 16, 16, 0, nullptr, DI_NORMAL);
        if (kind == kMarkEvent && index == -1)  // the overlay of the selected event mark
            if (HICON over = LoadResImage(kIconEventSelected, 16))
                dc->DrawIconEx(m.icon.x, m.icon.y, over, 16, 16, 0, nullptr, DI_NORMAL);
        return;
    }
    switch (kind) {
    case kMarkTrigger: DrawMarker(dc, m.x, bottom, RGB(255, 255, 0), RGB(255, 255, 255)); break;
    case kMarkPostTrigger: DrawMarker(dc, m.x, bottom, RGB(255, 255, 0), RGB(255, 0, 0)); break;
    case kMarkSectionStart: DrawMarker(dc, m.x, bottom, RGB(0, 255, 255), RGB(0, 255, 255)); break;
    case kMarkSectionEnd: DrawMarker(dc, m.x, bottom, RGB(255, 0, 0), RGB(255, 0, 0)); break;
    case kMarkSearch: DrawTriangleMark(dc, m.x, bottom, true); break;
    case kMarkSearchHistory: DrawTriangleMark(dc, m.x, bottom, false); break;
    case kMarkCursor: DrawCursorLabel(dc, m.x, bottom, index, RGB(0, 255, 0)); break;
    case kMarkEvent: DrawEventMark(dc, m.x, bottom); break;
    default: break;  // the jump mark is not printed
    }
}

void CWaveView::DrawUpperMarkers(CDC* dc) {
    const CLmtrDoc* doc = GetLmtrDoc();
    if (!dc || !doc || m_count == 0) return;
    if (m_style.saveMarker) {
        DrawUpperMarker(dc, m_marks.sectionStart, kMarkSectionStart, 0);
        DrawUpperMarker(dc, m_marks.sectionEnd, kMarkSectionEnd, 0);
    }
    const std::int64_t post = PostTriggerSample();
    if (m_style.trigMarker && post >= 0) DrawUpperMarker(dc, post, kMarkPostTrigger, 0);
    const std::int64_t trigger = doc->GetHead(0).m_nTriggerSample;
    if (m_style.trigMarker && trigger >= 0) DrawUpperMarker(dc, trigger, kMarkTrigger, 0);
    if (m_historyMarker) {
        const int history = std::clamp(m_marks.historyCount, 0, CWaveMarks::kHistorySize);
        for (int i = 0; i < history; ++i)
            if (m_marks.history[static_cast<std::size_t>(i)] >= 0)
                DrawUpperMarker(dc, m_marks.history[static_cast<std::size_t>(i)], kMarkSearchHistory, i);
    }
    if (m_marks.searchShown && m_marks.searchMark >= 0) DrawUpperMarker(dc, m_marks.searchMark, kMarkSearch, 0);
    if (m_style.eventMark)
        for (std::size_t i = 0; i < m_marks.eventMarks.size(); ++i)
            DrawUpperMarker(dc, m_marks.eventMarks[i], kMarkEvent,
                            static_cast<int>(i) == m_marks.selectedEvent ? -1 : static_cast<int>(i));
    if (m_marks.secondShown && m_marks.secondMark >= 0) DrawUpperMarker(dc, m_marks.secondMark, kMarkJump, 0);
    for (int c = 0; c < 2; ++c)
        if (m_marks.timeShown[m_marks.timeSet][c]) DrawUpperMarker(dc, m_marks.GetTimeCursor(c), kMarkCursor, c);
}

double CWaveView::GetZeroMarkerDivisions() const {
    // The channel the first gauge column shows: items start at the header's zero position,
    // so the graph centre is the zero line only of a channel with offset 0. An offset
    // outside -1..1 puts the zero off the graph, where the marker is not drawn.
    const int sheet = GetCurrentSheet();
    for (int kind : {kAnaKind, kPlsKind})
        for (int i = 0; i < GetItemCount(kind, sheet); ++i) {
            const DisplayItem* it = GetItem(kind, sheet, i);
            if (!it || !it->inUse || !it->shown || it->graph != 0) continue;
            return std::isfinite(it->offset) ? it->offset * (std::max(1, m_divisions) / 2.0) : 0.0;
        }
    return 0.0;
}

void CWaveView::DrawSideMarkers(CDC* dc) {
    if (!dc || GetGraphCount() < 1) return;
    const bool screen = IsScreenDC(dc);
    // Zero position of the first graph's channel: the screen only.
    if (m_zeroPosMarker && screen) {
        const MarkerPlace m = PlaceSideMarker(m_layout.graph[0], m_layout.sideMarker[0], m_divisions,
                                              m_layout.divisionHeight, GetZeroMarkerDivisions(), kMarkZero);
        if (m.drawn)
            if (HICON icon = LoadResImage(kIconZero, 16)) dc->DrawIconEx(m.icon.x, m.icon.y, icon, 16, 16, 0, nullptr, DI_NORMAL);
    }
    if (m_marks.voltSet != 0) return;
    for (int c = 0; c < 2; ++c) {
        if (!m_marks.voltShown[m_marks.voltSet][c]) continue;
        const std::uint32_t key = m_marks.voltChannel[c];
        const bool pulse = (key >> 16) & 1;
        const int n = pulse ? FindPlsItem(0, key & 0xFFFF) : FindAnaItem(0, key & 0xFFFF);
        if (n < 0) continue;
        const int g = std::clamp(GetItem(pulse ? kPlsKind : kAnaKind, GetCurrentSheet(), n)->graph, 0, kMaxGraphs - 1);
        const CRect& graph = m_layout.graph[static_cast<std::size_t>(g)];
        const MarkerPlace m = PlaceSideMarker(graph, m_layout.sideMarker[static_cast<std::size_t>(g)], m_divisions,
                                              m_layout.divisionHeight, m_marks.GetVoltCursor(c) / 100.0, kMarkVoltCursor);
        if (!m.drawn) continue;
        if (screen) {
            if (HICON icon = LoadResImage(kIconVoltCursor[c], 16))
                dc->DrawIconEx(m.icon.x, m.icon.y, icon, 16, 16, 0, nullptr, DI_NORMAL);
        } else {
            const int y = std::clamp(m.hit.top + 6 + 6, static_cast<int>(graph.top), static_cast<int>(graph.bottom));
            DrawCursorLabel(dc, m.x + 6, y, c, RGB(0, 255, 255));
        }
    }
}

bool CWaveView::CaptureAsMetafile(const CString& path, int colourMode) {
    // Every pen and brush is made through the colour mode: re-made for the capture and
    // again for the screen afterwards, which is always in colour.
    auto remake = [this](int mode) {
        SetColourMode(std::clamp(mode, 0, 2));
        DeleteItemPens(GetCurrentSheet());
        DeletePens();
        m_referencePen.DeleteObject();
        DeleteBkBrush();
        RecreateItemPens(GetCurrentSheet());
        CreatePens();
        m_referencePen.CreatePen(PS_DOT, 1, ConvertColor(m_style.referLineColor, true));
        CreateBkBrush();
    };
    remake(colourMode);
    const bool ok = CopyAsMetafile(path);
    remake(kColourModeColour);
    return ok;
}

int CWaveView::GetLogicValue(int unit, int probe, int index) const {
    if (probe < 0 || index < 0 || index >= kMaxGraphs) return 0;
    const int first = m_dataFormat == 14 && probe >= 4 ? (probe / 4) * 16 : 4 * probe;
    const int n = FindLogItem(unit, first);
    const DisplayItem* it = n >= 0 ? GetItem(kLogKind, GetCurrentSheet(), n) : nullptr;
    return it ? it->layoutGraphs[index] : 0;
}

int CWaveView::GetLogicValue2(int unit, int probe, int index) const {
    if (probe < 0 || index < 0 || index >= kMaxGraphs) return 0;
    return GetLogicLayoutPos(unit, probe, index + 1);  // the positions kept per graph count
}
