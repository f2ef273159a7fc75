// The X-Y view and the header record: what the view takes from the record when its channel
// tables are rebuilt (event marks, graph records, gauge settings, marker flags, cursor mode
// and cursors) and what it stores into it before a template or settings file is written or
// the frame closes.
#include <algorithm>
#include <cstdint>

#include "host/AppHost.h"
#include "host/AppSettings.h"
#include "header/WaveHeadInfo.h"
#include "views/xy/XyView.h"

// Reads the record in a fixed order: event marks, gauges, graph records, marker flags, then
// cursors and mode. Marker flags and graph records are skipped when their getters return a
// negative value. The cursor part ends the method early when the stored mode lies outside 0 to 2,
// so cursors and mode then stay as they were.
void CXyView::ApplyHeaderRecord(const CWaveHeadInfo& head) {
    // Event marks, at most 1000.
    m_eventMarks.clear();
    const int marks = std::min(head.GetEventMarkCount(), 1000);
    // A null FindEventMark result is skipped, so fewer marks than the count can be kept.
    for (int i = 0; i < marks; ++i)
        if (const EventMark* m = head.FindEventMark(static_cast<DWORD>(i), true)) m_eventMarks.push_back(m->m_nPosition);

    // Gauges, when the record has them and the user lets them come back.
    CWaveHeadInfo::XyGaugeRecord gauges;
    // The short-circuit means the record is not read at all while the setting is off, and gauges
    // is used only when GetXyGaugeSettings returns true.
    if (GetAppHost().Settings().bRestoreWaveGageSetting && head.GetXyGaugeSettings(gauges)) {
        // Values out of range fall back instead of clamping: a count of 20 becomes 2, and a size
        // of 4 becomes 30, while 200 stays 200.
        auto count = [](int c) { return c < 2 || c > 16 ? 2 : c; };
        auto size = [](int s) { return s < 5 || s > 200 ? 30 : s; };
        // StoreGaugeSettings writes gauges[0] as Y, [1] as X and [2] as a copy of Y. Only the
        // shown flag of [2] is read back, into gageDualX. A type outside 0 to 3 keeps the current
        // value.
        const auto& y = gauges.gauges[0];
        const auto& x = gauges.gauges[1];
        if (y.type >= 0 && y.type <= 3) m_own.gageTypeY = y.type;
        if (x.type >= 0 && x.type <= 3) m_own.gageTypeX = x.type;
        m_own.gageMultiNumY = count(y.count);
        m_own.gageMultiNumX = count(x.count);
        // Only the Y width and the X height are read, because the other two dimensions are written
        // as a fixed 30.
        m_style.gageMultiWidth = size(y.width);
        m_own.gageMultiHeight = size(x.height);
        m_firstYGaugeShown = y.shown;
        m_own.gageDualX = gauges.gauges[2].shown;
        if (gauges.numStyle >= 0 && gauges.numStyle <= 2) m_style.gageNumStyle = gauges.numStyle;
        m_style.gageNumUnit = gauges.numUnit;
        m_style.gageTextColor = gauges.textColour;
        m_style.gageLineColor = gauges.lineColour;
    }

    // Graph records the view stored replace the file's own pairs, sheet by sheet.
    const int graphs = head.GetXyGraphRecordCount();
    // A count of zero empties every sheet, while a negative count leaves the current graphs
    // untouched.
    if (graphs >= 0) {
        // SetCurrentSheet comes before each SetGraphChannel, which is given no sheet. The sheet
        // current on entry is restored after sorting.
        const int keepSheet = GetCurrentSheet();
        for (int sheet = 0; sheet < kSheetCount; ++sheet) SetXyGraphCount(sheet, 0);
        for (int i = 0; i < graphs; ++i) {
            CWaveHeadInfo::XyGraphRecord r;
            if (!head.GetXyGraphRecord(i, r)) continue;
            // A negative sheet goes to sheet 0 and one past the end goes to the last sheet.
            // Records beyond kXyGraphsPerSheet on a sheet are dropped.
            const int sheet = std::clamp(r.sheet, 0, kSheetCount - 1);
            const int k = GetXyGraphCount(sheet);
            if (k >= kXyGraphsPerSheet) continue;
            SetXyGraphCount(sheet, k + 1);
            SetCurrentSheet(sheet);
            XyGraphSetting* g = GetXyGraph(sheet, k);
            g->number = k;
            g->shown = r.shown;
            g->colour = r.colour;
            // An invalid style becomes 1, and the width clamps so that 7 becomes 5 and 0 becomes
            // 1.
            g->style = r.style >= 0 && r.style <= kXyMaxStyle ? r.style : 1;
            g->width = std::clamp(r.width, 1, 5);
            // Only the upper bound is applied here, so entries above 15 become 15.
            for (int d = 0; d < 16; ++d) g->positionTable[d] = std::min<int>(r.panels[d], 15);
            g->position = g->positionTable[m_xyDivisionIndex];
            // The first record on a sheet gets key 0 and each later one a smaller key, and
            // SortGraphOrder uses these keys once every record is in.
            g->orderKey = -k;
            SetGraphChannel(k, 0, 0, r.xChannel, r.xKind);
            SetGraphChannel(k, 1, 0, r.yChannel, r.yKind);
        }
        for (int sheet = 0; sheet < kSheetCount; ++sheet) {
            SetCurrentSheet(sheet);
            SortGraphOrder();
        }
        SetCurrentSheet(keepSheet);
    }

    // The markers' shown flags.
    if (const int flags = head.GetXyMarkerFlags(); flags >= 0)
        for (int m = 0; m < 3; ++m) m_markerShown[m] = (flags >> m) & 1;

    // The cursors as the view stored them, then the mode.
    const int mode = head.GetXyCursorMode();
    if (mode < 0 || mode > 2) return;
    for (int a = 0; a < 2; ++a)
        for (int m = 0; m < 3; ++m)
            for (int c = 0; c < 2; ++c) {
                const CWaveHeadInfo::XyCursorRecord r = head.GetXyCursor(a, m, c);
                m_cursorShown[a][m][c] = r.shown;
                m_cursorPos[a][m][c] = r.position;
                m_cursorTrace[a][m][c] = std::clamp<int>(r.trace, 0, kXyGraphsPerSheet - 1);
            }
    // This runs after the loop because the shadows copy the freshly read positions.
    for (int c = 0; c < 2; ++c) m_cursorShadow[0][c] = m_cursorShadow[1][c] = m_cursorPos[0][1][c];
    SetCursorMode(mode, false);
    ClampCursorPositions();
}

// Writes the cursors, the mode of index 0 only, and the marker flags, which are what
// ApplyHeaderRecord reads in its last two parts.
void CXyView::StoreTemplate(CWaveHeadInfo* head) {
    if (!head) return;
    for (int a = 0; a < 2; ++a)
        for (int m = 0; m < 3; ++m)
            for (int c = 0; c < 2; ++c) {
                CWaveHeadInfo::XyCursorRecord r;
                r.shown = m_cursorShown[a][m][c];
                // The record keeps 32 bits: a trace cursor past them is stored at the edge.
                r.position = static_cast<std::int32_t>(std::clamp<std::int64_t>(m_cursorPos[a][m][c], INT32_MIN, INT32_MAX));
                r.trace = m_cursorTrace[a][m][c];
                head->SetXyCursor(a, m, c, r);
            }
    head->SetXyCursorMode(m_cursorMode[0]);
    // Marker m is bit m, so markers 0 and 2 shown give 5.
    head->SetXyMarkerFlags((m_markerShown[0] ? 1 : 0) | (m_markerShown[1] ? 2 : 0) | (m_markerShown[2] ? 4 : 0));
}

void CXyView::StoreGaugeSettings(CWaveHeadInfo* head) const {
    if (!head) return;
    CWaveHeadInfo::XyGaugeRecord r;
    auto& y = r.gauges[0];
    auto& x = r.gauges[1];
    auto& y2 = r.gauges[2];
    y.type = y2.type = m_own.gageTypeY;
    y.count = y2.count = m_own.gageMultiNumY;
    y.width = y2.width = m_style.gageMultiWidth;
    // The dimensions ApplyHeaderRecord ignores are stored as 30, its default size, and the X gauge
    // is always stored as shown.
    y.height = y2.height = 30;
    x.type = m_own.gageTypeX;
    x.count = m_own.gageMultiNumX;
    x.width = 30;
    x.height = m_own.gageMultiHeight;
    y.shown = m_firstYGaugeShown;
    x.shown = true;
    y2.shown = m_own.gageDualX;
    r.numStyle = m_style.gageNumStyle;
    r.numUnit = m_style.gageNumUnit;
    r.textColour = m_style.gageTextColor;
    r.lineColour = m_style.gageLineColor;
    head->SetXyGaugeSettings(r);
}

void CXyView::StoreGraphRecords(CWaveHeadInfo* head) const {
    if (!head) return;
    // At most 16 records are kept across all sheets, taken sheet by sheet, and graphs after the
    // sixteenth are left out.
    CWaveHeadInfo::XyGraphRecord records[16];
    int count = 0;
    for (int sheet = 0; sheet < kSheetCount && count < 16; ++sheet)
        for (int n = 0; n < GetXyGraphCount(sheet) && count < 16; ++n) {
            const XyGraphSetting* g = GetXyGraph(sheet, n);
            if (!g) continue;
            CWaveHeadInfo::XyGraphRecord& r = records[count++];
            r.shown = g->shown;
            r.xKind = g->kind[0];
            r.yKind = g->kind[1];
            r.xChannel = g->channel[0];
            r.yChannel = g->channel[1];
            r.style = g->style;
            r.width = g->width;
            r.sheet = sheet;
            r.colour = g->colour;
            // The clamp keeps each entry within a byte, and reading it back caps it at 15 again.
            for (int d = 0; d < 16; ++d) r.panels[d] = static_cast<BYTE>(std::clamp(g->positionTable[d], 0, 15));
        }
    head->SetXyGraphRecords(records, count);
}
