// The settings record of the time-axis view (the view part of a TPS/TPT settings file held
// in the header record), the display range and the fitting zoom.
//
// Where the view keeps its values in the record's view block (WaveViewSettings):
//   headBytes[0] graph count (1..16), headBytes[1] gauge settings present,
//   headBytes[2] 1 when the view stored the record (a record never stored is not applied),
//   headWords[0] time magnification index, [1] scroll origin, [2] display-range start,
//   [3] display-range end, [4] search mark (0xFFFFFFFF none);
//   cursors[0], [1] time cursors A and B (flag shown, a position),
//   cursors[2], [3] volt cursors A and B (flag shown, a position as a signed value,
//   b channel key), cursors[4] the section (a start, b end);
//   screens[0].sub[0] the gauges: flags[0] shown, words type, zero position, multi count,
//   multi width, gauge width, number style, number unit, text colour; screens[0].w0 the line
//   colour.
// The channel entries hold the display items of every sheet (a channel is on one sheet, its
// group): analog[unit x 288 + channel], pulse[unit x 16 + channel], and logic[unit x 128 +
// logic channel] for its four bits.
//   Analog and pulse: flags[0] shown, flags[1] the gauge's flag, words[0] the colour,
//   words[1] the line width, words[2] the magnification index, bytes[0] the scale mode, w1
//   the position (percent, signed), w2 the drawing order (signed), values[0..3] the
//   magnification, offset, upper and lower value; the graph of each graph count is the
//   channel record's m_nGraphOfDivide, which the file keeps in the entry.
//   Logic: flags[b] and words[b] bit b's shown flag and colour, divBytes[n - 1] and
//   posBytes[n - 1] the channel's graph and position for n graphs.
// An entry nothing was stored in is all zero and is not applied. Earlier versions marked a
// stored colour word with 0x01 in its top byte and left an entry never stored with their
// defaults (shown, ratio 1, upper 1, colour 0 without the mark): a colour is read without its
// top byte, and such an untouched entry is not applied either.
// Positions are 32-bit fields: every value read back is taken only inside the data.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

#include "host/AppHost.h"
#include "host/AppSettings.h"
#include "document/LmtrDoc.h"
#include "document/ui/ToolDialogBroadcast.h"
#include "header/WaveHeadInfo.h"
#include "header/WaveHeadLoadRecords.h"
#include "views/wave/WaveChildFrame.h"
#include "views/wave/WaveView.h"

namespace {

constexpr DWORD kNone = 0xFFFFFFFFu;

DWORD Clamp32(std::int64_t v) { return v < 0 ? kNone : static_cast<DWORD>(std::min<std::int64_t>(v, 0xFFFFFFFEll)); }

constexpr double kScaleLimit = 1.0e9;  // past this a ratio or an offset is no display setting
constexpr std::int32_t kPositionLimit = 1000000000;

constexpr DWORD kColourBits = 0xFFFFFFu;

bool IsZero(double v) { return std::bit_cast<std::uint64_t>(v) == 0; }

bool IsUnstored(const WaveViewChannelValues& e) {
    const bool zeroRest = e.words[1] == 0 && e.words[2] == 0 && e.bytes[0] == 0 && e.bytes[1] == 0 && e.w1 == 0 &&
                          e.b1 == 0 && e.w2 == 0 && e.b2 == 0 && e.last == 0 && IsZero(e.values[1]) &&
                          IsZero(e.values[3]) && IsZero(e.values[4]) && e.words[0] == 0;
    if (!zeroRest) return false;
    if (e.flags[0] == 0 && e.flags[1] == 0 && IsZero(e.values[0]) && IsZero(e.values[2])) return true;
    return e.flags[0] == 1 && e.flags[1] == 1 && e.values[0] == 1.0 && e.values[2] == 1.0;
}

bool IsUnstored(const WaveViewLogicValues& e) {
    for (int n = 0; n < 16; ++n)
        if (e.divBytes[n] != 0 || e.posBytes[n] != 0) return false;
    bool zero = true, untouched = true;
    for (int b = 0; b < 4; ++b) {
        if (e.words[b] != 0) return false;
        zero = zero && e.flags[b] == 0;
        untouched = untouched && e.flags[b] == 1;
    }
    return zero || untouched;
}

void PutScaleEntry(WaveViewChannelValues& e, const DisplayItem& it) {
    e.flags[0] = it.shown ? 1 : 0;
    e.flags[1] = it.flag2 ? 1 : 0;
    e.words[0] = it.colour & kColourBits;
    e.words[1] = static_cast<DWORD>(std::max(0, it.width));
    e.words[2] = static_cast<DWORD>(std::max(0, it.magIndex));
    e.bytes[0] = it.scaleMode ? 1 : 0;
    e.w1 = static_cast<DWORD>(it.position);
    e.w2 = static_cast<DWORD>(it.drawOrder);
    e.values[0] = it.magnification;
    e.values[1] = it.offset;
    e.values[2] = it.upper;
    e.values[3] = it.lower;
}

// A stored entry onto its item; values out of their ranges leave the item's own.
bool TakeScaleEntry(DisplayItem& it, const WaveViewChannelValues& e) {
    if (IsUnstored(e)) return false;
    it.shown = e.flags[0] ? 1 : 0;
    it.flag2 = e.flags[1] ? 1 : 0;
    it.colour = e.words[0] & kColourBits;
    if (e.words[1] <= 5) it.width = static_cast<int>(e.words[1]);
    if (e.words[2] < static_cast<DWORD>(kMagTableSize)) it.magIndex = static_cast<int>(e.words[2]);
    it.scaleMode = e.bytes[0] ? 1 : 0;
    const std::int32_t position = static_cast<std::int32_t>(e.w1);
    if (position >= -kPositionLimit && position <= kPositionLimit) it.position = position;
    it.drawOrder = static_cast<std::int32_t>(e.w2);
    const double mag = e.values[0], offset = e.values[1];
    if (std::isfinite(mag) && mag > 0.0 && mag <= kScaleLimit) it.magnification = mag;
    if (std::isfinite(offset) && std::fabs(offset) <= kScaleLimit) it.offset = offset;
    if (std::isfinite(e.values[2]) && std::isfinite(e.values[3])) {
        it.upper = e.values[2];
        it.lower = e.values[3];
    }
    return true;
}

// The graph an item keeps for each graph count into a channel record's bytes, the current
// count's being the item's graph.
void PutGraphs(DWORD (&ofDivide)[lm::header::kGraphCount], const DisplayItem& it, int graphs) {
    for (int n = 1; n <= kMaxGraphs && n <= lm::header::kGraphCount; ++n)
        ofDivide[n - 1] = static_cast<DWORD>(std::clamp(n == graphs ? it.graph : it.layoutGraphs[n - 1], 0, n - 1));
}

void TakeGraphs(DisplayItem& it, const DWORD (&ofDivide)[lm::header::kGraphCount]) {
    for (int n = 1; n <= kMaxGraphs && n <= lm::header::kGraphCount; ++n)
        if (ofDivide[n - 1] < static_cast<DWORD>(n)) it.layoutGraphs[n - 1] = static_cast<int>(ofDivide[n - 1]);
}

WaveViewSettings& Record(CWaveHeadInfo* head) {
    if (!head->m_pSettings) head->m_pSettings = std::make_unique<WaveSettingValues>();
    return head->m_pSettings->view;
}

}  // namespace

void CWaveView::StoreSettings(CWaveHeadInfo* head) {
    if (!head) return;
    WaveViewSettings& r = Record(head);
    r.headBytes[0] = static_cast<BYTE>(GetGraphCount());
    r.headBytes[1] = 1;
    r.headBytes[2] = 1;
    r.headWords[0] = static_cast<DWORD>(m_timeMag);
    r.headWords[1] = Clamp32(m_scroll);
    r.headWords[2] = Clamp32(m_marks.dataStart);
    r.headWords[3] = Clamp32(m_marks.dataEnd);
    auto& g = r.screens[0].sub[0];
    g.flags[0] = m_style.gageType != 0 ? 1 : 0;
    g.words[0] = static_cast<DWORD>(m_style.gageType);
    g.words[1] = static_cast<DWORD>(m_style.gageZeroPosY);
    g.words[2] = static_cast<DWORD>(m_style.gageMultiNum);
    g.words[3] = static_cast<DWORD>(m_style.gageMultiWidth);
    g.words[4] = static_cast<DWORD>(m_style.gageRegionWidth);
    g.words[5] = static_cast<DWORD>(m_style.gageNumStyle);
    g.words[6] = static_cast<DWORD>(m_style.gageNumUnit);
    g.words[7] = static_cast<DWORD>(m_style.gageTextColor);
    r.screens[0].w0 = static_cast<DWORD>(m_style.gageLineColor);
    StoreChannelEntries(*head, r);
}

void CWaveView::StoreChannelEntries(CWaveHeadInfo& head, WaveViewSettings& r) const {
    using namespace lm::header;
    const int graphs = GetGraphCount();
    for (int sheet = 0; sheet < kSheetCount; ++sheet) {
        for (int i = 0; i < GetItemCount(kAnaKind, sheet); ++i) {
            const DisplayItem& it = *GetItem(kAnaKind, sheet, i);
            const std::size_t key = std::size_t{it.unit} * kAnalogSlots + it.channel;
            if (key >= static_cast<std::size_t>(kAnalogSlots)) continue;
            PutScaleEntry(r.analog[key], it);
            PutGraphs(head.m_AnalogCh[key].m_nGraphOfDivide, it, graphs);
        }
        for (int i = 0; i < GetItemCount(kPlsKind, sheet); ++i) {
            const DisplayItem& it = *GetItem(kPlsKind, sheet, i);
            const std::size_t key = std::size_t{it.unit} * kPulseSlots + it.channel;
            if (key >= static_cast<std::size_t>(kPulseSlots)) continue;
            PutScaleEntry(r.pulse[key], it);
            PutGraphs(head.m_PulseCh[key].m_nGraphOfDivide, it, graphs);
        }
        // Logic items are bits: four to a logic channel's entry, which keeps the graph and
        // position the channel's bits share.
        for (int i = 0; i < GetItemCount(kLogKind, sheet); ++i) {
            const DisplayItem& it = *GetItem(kLogKind, sheet, i);
            const std::size_t key = std::size_t{it.unit} * kLogicSlots + it.channel / 4;
            if (key >= static_cast<std::size_t>(kLogicSlots)) continue;
            WaveViewLogicValues& e = r.logic[key];
            const int bit = static_cast<int>(it.channel % 4);
            e.flags[bit] = it.shown ? 1 : 0;
            e.words[bit] = it.colour & kColourBits;
            for (int n = 1; n <= kMaxGraphs; ++n) {
                const int graph = n == graphs ? it.graph : it.layoutGraphs[n - 1];
                e.divBytes[n - 1] = static_cast<BYTE>(std::clamp(graph, 0, n - 1));
                e.posBytes[n - 1] = static_cast<BYTE>(std::clamp(GetKeptLogicPos(sheet, i, n), 0, 255));
            }
        }
    }
}

void CWaveView::ApplyChannelEntries(const CWaveHeadInfo& head, const WaveViewSettings& r) {
    using namespace lm::header;
    const bool percent = IsLogicPercentLayout();
    for (int sheet = 0; sheet < kSheetCount; ++sheet) {
        for (int i = 0; i < GetItemCount(kAnaKind, sheet); ++i) {
            DisplayItem& it = *GetItem(kAnaKind, sheet, i);
            const std::size_t key = std::size_t{it.unit} * kAnalogSlots + it.channel;
            if (key < static_cast<std::size_t>(kAnalogSlots) && TakeScaleEntry(it, r.analog[key]))
                TakeGraphs(it, head.m_AnalogCh[key].m_nGraphOfDivide);
        }
        for (int i = 0; i < GetItemCount(kPlsKind, sheet); ++i) {
            DisplayItem& it = *GetItem(kPlsKind, sheet, i);
            const std::size_t key = std::size_t{it.unit} * kPulseSlots + it.channel;
            if (key < static_cast<std::size_t>(kPulseSlots) && TakeScaleEntry(it, r.pulse[key]))
                TakeGraphs(it, head.m_PulseCh[key].m_nGraphOfDivide);
        }
        for (int i = 0; i < GetItemCount(kLogKind, sheet); ++i) {
            DisplayItem& it = *GetItem(kLogKind, sheet, i);
            const std::size_t key = std::size_t{it.unit} * kLogicSlots + it.channel / 4;
            if (key >= static_cast<std::size_t>(kLogicSlots)) continue;
            const WaveViewLogicValues& e = r.logic[key];
            const int bit = static_cast<int>(it.channel % 4);
            if (IsUnstored(e)) continue;
            it.shown = e.flags[bit] ? 1 : 0;
            it.colour = e.words[bit] & kColourBits;
            for (int n = 1; n <= kMaxGraphs; ++n) {
                if (e.divBytes[n - 1] < n) it.layoutGraphs[n - 1] = e.divBytes[n - 1];
                const int rows = GetLogicPositionCountFor(GetLogicHeight(), n);
                SetKeptLogicPos(sheet, i, n, std::min<int>(e.posBytes[n - 1], percent ? 95 : rows - 1));
            }
        }
    }
    // Every sheet shows its items in the graphs they keep for the view's graph count.
    const int graphs = GetGraphCount();
    for (int sheet = 0; sheet < kSheetCount; ++sheet)
        for (int kind : {kAnaKind, kPlsKind, kLogKind})
            for (int i = 0; i < GetItemCount(kind, sheet); ++i) {
                DisplayItem& it = *GetItem(kind, sheet, i);
                it.graph = std::clamp(it.layoutGraphs[graphs - 1], 0, graphs - 1);
            }
    RebuildChannelOrder();
    BuildTraceScales();
}

void CWaveView::StoreCursorSettings(CWaveHeadInfo* head) {
    if (!head) return;
    WaveViewSettings& r = Record(head);
    r.headBytes[2] = 1;
    for (int c = 0; c < 2; ++c) {
        r.cursors[c].flag = m_marks.timeShown[m_marks.timeSet][c] ? 1 : 0;
        r.cursors[c].a = Clamp32(m_marks.GetTimeCursor(c));
        r.cursors[2 + c].flag = m_marks.voltShown[m_marks.voltSet][c] ? 1 : 0;
        r.cursors[2 + c].a = static_cast<DWORD>(m_marks.GetVoltCursor(c));
        r.cursors[2 + c].b = m_marks.voltChannel[c];
    }
    r.cursors[4].a = Clamp32(m_marks.sectionStart);
    r.cursors[4].b = Clamp32(m_marks.sectionEnd);
    r.headWords[4] = Clamp32(m_marks.searchMark);
}

void CWaveView::StoreDisplayRange(CWaveHeadInfo* head) {
    if (!head) return;
    if (m_style.saveMarker)
        head->SetDataRange(Clamp32(m_marks.sectionStart), Clamp32(m_marks.sectionEnd));
    else
        head->SetDataRange(Clamp32(m_marks.dataStart), Clamp32(m_marks.dataEnd));
}

void CWaveView::ApplyRecord(const CWaveHeadInfo& head) {
    const CAppSettings& app = GetAppHost().Settings();
    const WaveViewSettings* r = head.m_pSettings && head.m_pSettings->view.headBytes[2] ? &head.m_pSettings->view
                                                                                         : nullptr;
    const std::int64_t last = m_count - 1;
    auto inData = [last](DWORD v) { return v != kNone && static_cast<std::int64_t>(v) <= last; };
    if (r) {
        // 7. Graph count, zoom, origin and display range, each only when it is valid.
        const int graphs = r->headBytes[0];
        if (graphs >= 1 && graphs <= kMaxGraphs && graphs != GetGraphCount()) {
            SetGraphCount(graphs);
            m_voltMag = lm::wave::DefaultVoltMag(m_modelFamily, graphs);
            m_divisions = std::max(1, m_voltDiv[static_cast<std::size_t>(m_voltMag)].divisions);
        }
        const int mag = static_cast<int>(r->headWords[0]);
        if (r->headWords[0] <= 64 && mag >= m_zoom.lower && mag <= m_zoom.upper) m_timeMag = mag;
        if (inData(r->headWords[2]) && inData(r->headWords[3]))
            SetDisplayRange(r->headWords[2], r->headWords[3], false, false);
        if (inData(r->headWords[1])) m_scroll = r->headWords[1];
        // 8. Gauges, when the record has them and the user wants them back.
        if (r->headBytes[1] && app.bRestoreWaveGageSetting) {
            const auto& g = r->screens[0].sub[0];
            m_style.gageType = g.words[0] <= 4 ? static_cast<int>(g.words[0]) : m_style.gageType;
            m_style.gageZeroPosY = g.words[1] != 0;
            m_style.gageMultiNum = static_cast<int>(std::min<DWORD>(g.words[2], 1000));
            m_style.gageMultiWidth = static_cast<int>(std::min<DWORD>(g.words[3], 1000));
            m_style.gageRegionWidth = static_cast<int>(std::min<DWORD>(g.words[4], 1000));
            m_style.gageNumStyle = static_cast<int>(std::min<DWORD>(g.words[5], 16));
            m_style.gageNumUnit = g.words[6] != 0;
            m_style.gageTextColor = g.words[7] & 0xFFFFFF;
            m_style.gageLineColor = r->screens[0].w0 & 0xFFFFFF;
        }
        // 9. The display items of every sheet, as the view stored them.
        ApplyChannelEntries(head, *r);
    }
    if (m_style.gageMultiNum < 2 || m_style.gageMultiNum > 32) m_style.gageMultiNum = 2;
    if (m_style.gageMultiWidth < 5 || m_style.gageMultiWidth > 200) m_style.gageMultiWidth = 30;
    // 10. Cursors.
    if (app.bForceShowCsrOnLoad) {
        for (int c = 0; c < 2; ++c) {
            m_marks.timeShown[m_marks.timeSet][c] = true;
            m_marks.voltShown[m_marks.voltSet][c] = true;
            m_marks.voltChannel[c] = 0;
        }
        m_marks.SetTimeCursor(0, 0);
        m_marks.SetTimeCursor(1, std::max<std::int64_t>(0, last));
        m_marks.SetVoltCursor(0, 500);
        m_marks.SetVoltCursor(1, -500);
    } else if (r) {
        for (int c = 0; c < 2; ++c) {
            m_marks.timeShown[m_marks.timeSet][c] = r->cursors[c].flag != 0;
            if (inData(r->cursors[c].a)) m_marks.SetTimeCursor(c, r->cursors[c].a);
            m_marks.voltShown[m_marks.voltSet][c] = r->cursors[2 + c].flag != 0;
            m_marks.SetVoltCursor(c, static_cast<std::int32_t>(r->cursors[2 + c].a));
            m_marks.voltChannel[c] = r->cursors[2 + c].b;
        }
        if (inData(r->cursors[4].a) && inData(r->cursors[4].b))
            m_marks.SetSectionRange(r->cursors[4].a, r->cursors[4].b);
    }
    ValidateVoltCursorChannels();
    // 11. The search mark: "none" (-1) and positions past the data show nothing.
    if (r) {
        m_marks.searchMark = inData(r->headWords[4]) ? static_cast<std::int64_t>(r->headWords[4]) : -1;
        m_marks.searchShown = m_marks.searchMark >= 0;
    }
}

void CWaveView::ApplyHeaderChange(int record, bool isTemplate, bool clamp) {
    CLmtrDoc* doc = GetLmtrDoc();
    if (!doc) return;
    ApplySettings(doc->GetHead(0), record, isTemplate);
    LoadEventMarks();
    if (clamp) {
        RecalcCursorReadouts();
        m_marks.SetSectionRange(m_marks.sectionStart, m_marks.sectionEnd);
    }
    RecalcLayout(true, true);
}

void CWaveView::ReloadSettings() {
    CLmtrDoc* doc = GetLmtrDoc();
    if (!doc) return;
    CWaveHeadInfo& head = doc->GetHead(0);
    StoreSettings(&head);
    // Applying the record puts back its cursors and its comment objects: without these the
    // view would lose the cursors moved and the comments written since the file opened.
    StoreCursorSettings(&head);
    FeedbackWaveCommentInfoToHead(&head);
    ApplySettings(head, 0, false);
    RecalcLayout(true, true);
}

void CWaveView::FeedbackWaveCommentInfoToHead(CWaveHeadInfo* head) {
    if (!head) return;
    const int size = SaveObjects(nullptr, 0, 0);
    if (size <= 0) {
        head->FreeWaveCommentBuf(0);
        return;
    }
    std::unique_ptr<char[]> block(new char[static_cast<std::size_t>(size)]);
    SaveObjects(reinterpret_cast<BYTE*>(block.get()), size, 0);
    head->SetWaveCommentBuf(0, block.get(), static_cast<DWORD>(size), true);
}

void CWaveView::SyncInvertFlags() {
    if (!GetLmtrDoc()) return;
    TakeInvertFlagsFromHeader();
    BuildTraceScales();
}

void CWaveView::SetDisplayRange(std::int64_t start, std::int64_t end, bool relayout, bool siblings) {
    if (start < -1 || end < -1) return;  // only -1 means "the whole file"
    if (start == -1 || end == -1) {
        start = 0;
        end = m_count - 1;
    } else if (start > end) {
        std::swap(start, end);
    }
    start = std::clamp<std::int64_t>(start, 0, std::max<std::int64_t>(0, m_count - 1));
    end = std::clamp<std::int64_t>(end, start, std::max<std::int64_t>(0, m_count - 1));
    if (start == m_marks.dataStart && end == m_marks.dataEnd) return;
    m_marks.dataStart = start;
    m_marks.dataEnd = end;
    m_marks.SetSectionRange(m_marks.sectionStart, m_marks.sectionEnd);
    RecalcCursorReadouts();
    m_marks.ClearSearchMarks();
    if (relayout) {
        RecalcLayout(true, true);
        ShowDisplayRange();
    }
    if (siblings)
        for (CWaveView* v : SiblingPanes()) v->SetDisplayRange(start, end, true, false);
    ++m_displayRangeBroadcasts;
    UpdateToolDialogs(kToolUpdateRanges);
}

bool CWaveView::FindFittingZoom(int* zoom) const {
    const std::int64_t screen = std::int64_t{m_layout.horizontalDivisions} * m_pxPerDiv;
    const std::int64_t count = GetDisplayCount();
    int result = m_zoom.upper;
    for (int k = m_zoom.lower; k <= m_zoom.upper; ++k) {
        const lm::wave::ZoomStep z = m_zoom.At(k);
        if (count / z.n * z.d > screen) {
            result = k - 1;
            break;
        }
    }
    if (result < 0) {
        if (zoom) *zoom = 0;
        return false;
    }
    if (zoom) *zoom = result;
    return true;
}
