// Construction, the "Xy" profile, the channel tables from the header record, the graph
// division and the layout of the X-Y view.
#include "views/xy/XyView.h"

#include <QObject>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "common/TimeFormat.h"
#include "document/LmtrDoc.h"
#include "document/SampleReader.h"
#include "document/ScalingSnapshot.h"
#include "document/ui/DocViewHints.h"
#include "document/ui/ToolDialogBroadcast.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/Profile.h"
#include "platform/base/StringTable.h"
#include "views/xy/XyChildFrame.h"

// Lets the document template create this view by class at run time, as MFC dynamic creation
// requires.
IMPLEMENT_DYNCREATE(CXyView, CWaveBaseView)

namespace {

// Data format codes 9, 11, 13, 14 and 15 select the second reader family; RebuildChannelTables
// stores the answer in m_familyB, which decides the channels' base values in FillSheets.
bool IsSecondFamilyCode(int code) { return code == 9 || code == 11 || code == 13 || code == 14 || code == 15; }

// The 32 colours the pen change cycles through.
constexpr COLORREF kPenChangeColours[32] = {
    0x00FF00, 0x00FFFF, 0x0000FF, 0xFFFF00, 0x00A0FF, 0xFF9999, 0x3366CC, 0xFF00F5, 0xCBFFCC, 0xCBFDFF, 0xCBCBFF,
    0xFAFFCB, 0xCBEAFF, 0xFFCBCB, 0xD5DFF5, 0xFFCBFD, 0x00CC05, 0x00C3CC, 0x0000CC, 0xC3CC00, 0x007BCC, 0xCC0000,
    0x2951A3, 0xCC00C3, 0x99FF9B, 0x99FAFF, 0x9999FF, 0xFAFF99, 0x99D7FF, 0xFF0A0A, 0xADC1EB, 0xFF99FA};

}  // namespace

CXyView::CXyView() {
    // The profile is read first: the fonts, brushes, pens and gauge sizes made below are built
    // from m_style and m_own.
    ReadXyProfile(m_style, m_own);
    int storedWidth = 0;
    // The remark strip is fitted to its texts only when the profile holds no stored width, that is
    // when the read fails.
    m_fitRemarkWidth = !ReadProfileInt(kXySection, "RemarkRegionWidth", storedWidth);
    SyncCursorLineFromStyle();
    // Each default graph name is the resource template filled with the 1-based graph number.
    for (int g = 0; g < kMaxGraphs; ++g) m_graphNames[g].Format(LoadStringResource(25505).GetString(), g + 1);
    // Both first-index sets start with their first two cursors shown, placed at -200 and +200;
    // ClampCursorPositions later brings them inside the data.
    m_cursorShown[0][0][0] = m_cursorShown[0][0][1] = true;
    m_cursorShown[1][0][0] = m_cursorShown[1][0][1] = true;
    m_cursorPos[0][0][0] = m_cursorPos[1][0][0] = -200;
    m_cursorPos[0][0][1] = m_cursorPos[1][0][1] = 200;
    CreateAnnotationFonts();
    CreateBkBrush();
    CreateWndBkBrush();
    CreatePens();
    // No relayout yet: the window does not exist. The text is measured only if an offscreen DC
    // exists; otherwise the label room is the larger of 20 and the stored width.
    CalcGaugeSizes(false);
    MapCommands();
}

CXyView::~CXyView() {
    // The current sheet's trace pens go before the shared pens, and the profile is written last so
    // the next view opens with this one's settings.
    DeleteTracePens(GetCurrentSheet());
    DeletePens();
    SaveProfileSettings();
}

void CXyView::SaveProfileSettings() {
    // Only the copy takes the measured strip width; m_style keeps its own value.
    WaveProfile shared = m_style;
    // A strip widened to its texts is stored as shown, so the next view opens as wide.
    if (m_fitRemarkWidth && m_style.remark && !m_remarkRect.IsRectEmpty())
        shared.remarkRegionWidth = m_remarkRect.Width();
    WriteXyProfile(shared, m_own);
}

int CXyView::OnCreate() {
    // The base returns -1 when creation fails; the offscreen image, tool tips and sheet tabs are
    // only made on success.
    const int r = CWaveBaseView::OnCreate();
    if (r != -1) {
        CreateOffscreen();
        InstallToolTipFilter();
        // If the tab control cannot be created the view runs without tabs, and SheetTabHeight then
        // reserves no room for them.
        if (m_sheetTab.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), this, kSheetTabId)) {
            for (int sheet = 0; sheet < kSheetCount; ++sheet) {
                CString name;
                // Tabs are labelled S1, S2 and so on, one per sheet.
                name.Format("S%d", sheet + 1);
                m_sheetTab.InsertItem(sheet, name);
            }
            m_sheetTab.SetCurSel(GetCurrentSheet());
            PlaceSheetTab();
        }
    }
    return r;
}

int CXyView::SheetTabHeight() const {
    // Height of the first tab item plus 2; 20 when no item rectangle can be read.
    if (!m_sheetTab.IsWindow()) return 0;
    CRect item;
    if (m_sheetTab.GetItemRect(0, &item) && item.Height() > 0) return item.Height() + 2;
    return 20;
}

int CXyView::PathStripHeight() {
    // The default GUI font's text height plus a 6-pixel margin; 13 is used when there is no
    // offscreen DC. A 13-pixel text gives a 19-pixel strip.
    int text = 13;
    if (CDC* mem = GetOffscreenDC()) {
        // SaveDC and RestoreDC put the previous font back on the shared offscreen DC.
        const int saved = mem->SaveDC();
        mem->SelectStockObject(DEFAULT_GUI_FONT);
        text = std::max(1, static_cast<int>(mem->GetTextExtent("[gyW]", 5).cy));
        mem->RestoreDC(saved);
    }
    return text + 6;
}

void CXyView::PlaceSheetTab() {
    if (!m_sheetTab.IsWindow()) return;
    CRect client;
    GetClientRect(&client);
    const int h = SheetTabHeight();
    // The tabs span the full client width at its bottom edge; LayoutGraphs keeps that band free of
    // graphs.
    m_sheetTab.MoveWindow(CRect(client.left, client.bottom - h, client.right, client.bottom), TRUE);
}

// Null when the parent frame is not an X-Y frame, so every caller tests the result.
CXyChildFrame* CXyView::GetXyFrame() const { return dynamic_cast<CXyChildFrame*>(GetParentFrame()); }

void CXyView::OnInitialUpdate() {
    CWaveBaseView::OnInitialUpdate();
    // Creates the offscreen image here if OnCreate left none.
    if (!GetOffscreenDC()) CreateOffscreen();
    // The tables come first: clamping the cursors and the layout both need the sample count and
    // division count they set. Redraw is deferred to the single RecalcLayout at the end.
    RebuildChannelTables(0, false);
    if (CXyChildFrame* f = GetXyFrame())
        if (CLmtrDoc* doc = GetLmtrDoc()) f->UpdateStatusBar(&doc->GetHead(0), true);
    ClampCursorPositions();
    ShowRangeStatus();
    RecalcLayout(true, true);
}

void CXyView::OnUpdate(CView*, LPARAM hint, CObject* object) {
    switch (hint) {
    case kHintRedrawAll: UpdateView(10); break;
    case kHintRedrawTitle: RedrawTitle(); break;
    case kHintScalingChanged:
        // The hint object holds the scaling as it was before the change; any other object is
        // ignored.
        if (const auto* before = dynamic_cast<const CScalingSnapshot*>(object))
            FollowScalingChange(*before);
        break;
    case kHintLoggingBroadcast: UpdateView(13); break;
    case kHintSamplesWithdrawn:
        // While the view is composing, a redraw is skipped.
        if (!m_composing) DrawParts(kXyPartAll, kXyPartAll);
        break;
    case kHintApplySettings:
        RebuildChannelTables(0, true);
        ClampCursorPositions();
        RecalcLayout(true, true);
        break;
    default: break;
    }
}

void CXyView::RebuildChannelTables(int record, bool redraw) {
    CLmtrDoc* doc = GetLmtrDoc();
    if (!doc) return;
    const CWaveHeadInfo& head = doc->GetHead(record);
    // A negative sample count in the header is treated as no samples.
    m_total = std::max<std::int64_t>(0, head.m_nSampleCount);
    m_layoutCode = head.GetFileCategory();
    m_familyB = IsSecondFamilyCode(head.GetDataFormatCode());
    // A file of several unit blocks names its channels by unit and number.
    m_numberedNames = head.m_nUnitBlocks > 1;
    const CSampleReader& r = doc->GetReader(record);
    m_dataSize = static_cast<std::int64_t>(r.GetDataSize());
    // Record sizes of the four groups are cached for the sample readers.
    for (int g = 0; g < 4; ++g) m_frame[g] = r.GetRecordSize(g);
    std::uint32_t start = 0, end = 0;
    head.GetDataRange(start, end);
    // An end of 0xFFFFFFFF, a reversed range or an empty file selects every sample. Otherwise both
    // ends are cut to the last sample: with 1000 samples, 10..5000 becomes 10..999.
    if (end == 0xFFFFFFFFu || start > end || m_total == 0) {
        m_rangeStart = 0;
        m_rangeEnd = std::max<std::int64_t>(0, m_total - 1);
    } else {
        m_rangeStart = std::min<std::int64_t>(start, std::max<std::int64_t>(0, m_total - 1));
        m_rangeEnd = std::min<std::int64_t>(end, std::max<std::int64_t>(0, m_total - 1));
    }
    // A division count below 2 would divide by zero in the grid and the layout.
    m_divisions = std::clamp(static_cast<int>(std::min<DWORD>(head.GetAxisDivNum(), 1000)), 2, 100);
    // An odd count is rounded up to even so half the divisions lie on each side of the centre: 7
    // becomes 8, 99 becomes 100.
    if (m_divisions % 2) ++m_divisions;
    m_empInterval = 5;
    m_empPhase = 0;
    // The recording history (the points where recording resumed) is the pen-change table.
    std::vector<std::int64_t> history;
    // At most 1000 history entries are read, and never beyond the stored positions.
    const std::size_t historyCount = std::min<std::size_t>(head.m_nHistoryCount, 1000);
    for (std::size_t i = 0; i < historyCount && i < head.m_nHistoryPos.size(); ++i)
        history.push_back(head.m_nHistoryPos[i]);
    SetPenChangePositions(history);
    // The order matters: the sheets are filled before the record is applied, gains are computed
    // from the filled items and the current division count, and only then are the cursors clamped.
    FillSheets(head);
    ApplyHeaderRecord(head);
    RecomputeDisplayItems();
    ClampCursorPositions();
    if (redraw) RecalcLayout(true, true);
}

void CXyView::FillSheets(const CWaveHeadInfo& head) {
    // The loop below switches the current sheet, because SetGraphChannel, ConvertItemPos and
    // SortGraphOrder work on the current sheet; the user's sheet is restored at the end.
    const int keepSheet = GetCurrentSheet();
    // Graphs assigned on all sheets together; when zero, sheet 0 receives a default pair below.
    int assignedAnywhere = 0;
    for (int sheet = 0; sheet < kSheetCount; ++sheet) assignedAnywhere += head.CountAssignedOfGroup(sheet);
    for (int sheet = 0; sheet < kSheetCount; ++sheet) {
        ClearItems(kAnaKind, sheet);
        ClearItems(kPlsKind, sheet);
        ClearItems(kLogKind, sheet);
        // Every stored channel has an item on every sheet, so any pair can be plotted; a
        // sheet holds 160 analog and 16 pulse items and no more.
        for (int ch = 0; ch < lm::header::kAnalogSlots; ++ch) {
            if (!head.AnalogCh(0, ch).m_bStored) continue;
            const int n = AddItem(kAnaKind, sheet, 0, ch);
            // A negative index means the sheet is full, which ends the channels of that kind.
            if (n < 0) break;
            DisplayItem* it = GetItem(kAnaKind, sheet, n);
            it->inUse = it->shown = 1;
            it->colour = head.GetChannelColor(ch);
            // Clamped to -1..INT32_MAX so the narrowing cast cannot wrap.
            it->samplePos = static_cast<int>(std::clamp<std::int64_t>(head.GetChannelDataPos(0, ch, 0), -1, INT32_MAX));
            it->sampleType = CSampleReader::StorageKind(head, ch);
            const int code = head.GetDataFormatCode();
            // Code 9 takes the block from the low two bits of the channel's axis word; code 11
            // puts float channels (type 4) in block 1; any other case uses block 0.
            it->blockNumber = code == 9 ? static_cast<int>(head.m_nLwbbChAxis[ch] & 3)
                                        : (code == 11 && it->sampleType == 4 ? 1 : 0);
            const AnalogChannelRecord& rec = head.AnalogCh(0, ch);
            // A zero mask in the record means the whole 32-bit word.
            it->bitMask = static_cast<UINT>(rec.m_nGpsMask ? rec.m_nGpsMask : 0xFFFFFFFFu);
            // The shift is capped at 31, the same bound the reader applies with & 31.
            it->bitShift = static_cast<UINT>(std::min<DWORD>(rec.m_nGpsShift, 31));
            it->baseValue = m_familyB ? static_cast<double>(head.GetChannelBaseCode(ch)) : 0.0;
            // Second-family 16-bit channels with no base code are offset binary and centre on
            // 32768; the 32-bit, float and bit-field types (3, 4, 6) keep base 0.
            if (m_familyB && head.GetChannelBaseCode(ch) == 0 && it->sampleType != 3 && it->sampleType != 4 &&
                it->sampleType != 6)
                it->baseValue = 32768.0;  // offset-binary counts centre on half scale
            it->invert = rec.m_bInverted ? 1 : 0;
            // Layouts 4 to 6 subtract the channel's 16-bit offset from every word.
            if (m_layoutCode >= 4 && m_layoutCode <= 6)
                it->rawOffset = static_cast<WORD>(head.m_AnalogExtra[ch].m_nChannelU16);
            // Magnification and offset start at 1:1 with no shift; RecomputeDisplayItems turns
            // them into gain and display offset.
            it->magnification = 1.0;
            it->offset = 0.0;
        }
        for (int ch = 0; ch < lm::header::kPulseSlots; ++ch) {
            if (!head.PulseCh(0, ch).m_bStored) continue;
            const int n = AddItem(kPlsKind, sheet, 0, ch);
            if (n < 0) break;
            DisplayItem* it = GetItem(kPlsKind, sheet, n);
            it->inUse = it->shown = 1;
            it->colour = head.GetPulseColor(ch);
            // Pulse channels' data positions follow the analog slots in the header's position
            // table.
            it->samplePos = static_cast<int>(std::clamp<std::int64_t>(
                head.GetChannelDataPos(0, lm::header::kAnalogSlots + ch, 0), -1, INT32_MAX));
            it->magnification = 1.0;
        }
        // The graph records of the sheet.
        SetCurrentSheet(sheet);
        // The scale page and the XY rows read an item's magnification index and position:
        // they start at the 1:1, centred scale the view draws, not at the records' blanks.
        for (int kind : {kAnaKind, kPlsKind})
            for (int n = 0; n < GetItemCount(kind, sheet); ++n)
                ConvertItemPos(n, kind);
        // Capped at the graphs a sheet can hold.
        int count = std::min(head.CountAssignedOfGroup(sheet), kXyGraphsPerSheet);
        SetXyGraphCount(sheet, count);
        for (int k = 0; k < count; ++k) {
            const int key = head.FindAssignedOfGroup(sheet, k);
            // The key's low 16 bits index the header's graph records; a missing key (negative) or
            // an out-of-range index leaves that slot's settings untouched.
            const int i = key & 0xFFFF;
            XyGraphSetting* g = GetXyGraph(sheet, k);
            if (key < 0 || i >= lm::header::kXyGraphCount || !g) continue;
            const XyGraphEntry& e = head.m_XyGraph[i];
            const XyGraphDisplay& d = head.m_XyDisplay[i];
            g->number = k;
            g->shown = d.m_bEnabled != 0;
            g->colour = d.m_crColor;
            // A line option above the largest style falls back to style 1, a connected line.
            g->style = d.m_nLineOption <= static_cast<DWORD>(kXyMaxStyle) ? static_cast<int>(d.m_nLineOption) : 1;
            g->width = 1;
            for (int dv = 0; dv < 16; ++dv)
                g->positionTable[dv] = static_cast<int>(std::min<DWORD>(e.m_nGraphOfDivide[dv], 15));
            g->position = g->positionTable[m_xyDivisionIndex];
            // Keys run from count-1 down to 0, so the last record gets key 0 before
            // SortGraphOrder.
            g->orderKey = count - 1 - k;
            // A negative unit becomes unit 0, and any nonzero kind is taken as 1.
            SetGraphChannel(k, 0, std::max(0, e.m_nXUnit), e.m_nXChannel, e.m_nXKind ? 1 : 0);
            SetGraphChannel(k, 1, std::max(0, e.m_nYUnit), e.m_nYChannel, e.m_nYKind ? 1 : 0);
        }
        // A file whose header pairs no channels shows its first two channels on sheet 0.
        if (assignedAnywhere == 0 && sheet == 0 && GetItemCount(kAnaKind, 0) >= 2) {
            SetXyGraphCount(0, 1);
            XyGraphSetting* g = GetXyGraph(0, 0);
            g->number = 0;
            g->shown = true;
            g->colour = kPenChangeColours[0];
            g->style = 1;
            const DisplayItem* x = GetItem(kAnaKind, 0, 0);
            const DisplayItem* y = GetItem(kAnaKind, 0, 1);
            SetGraphChannel(0, 0, 0, static_cast<int>(x->channel), 0);
            SetGraphChannel(0, 1, 0, static_cast<int>(y->channel), 0);
        }
        SortGraphOrder();
    }
    // Returns to the sheet that was current on entry.
    SetCurrentSheet(keepSheet);
}

void CXyView::RecomputeDisplayItems() {
    const CLmtrDoc* doc = GetLmtrDoc();
    for (int kind : {kAnaKind, kPlsKind})
        for (int sheet = 0; sheet < kSheetCount; ++sheet)
            for (int i = 0; i < GetItemCount(kind, sheet); ++i) {
                DisplayItem* it = GetItem(kind, sheet, i);
                // Pulse items, and analog channels with no positive finite counts per division,
                // assume the 16-bit span fills the graph: 65536 counts over all divisions.
                double perDiv = (doc && kind == kAnaKind) ? doc->GetHead(0).GetCountsPerDiv(static_cast<int>(it->channel)) : 0.0;
                if (!(perDiv > 0.0) || !std::isfinite(perDiv)) perDiv = 65536.0 / m_divisions;
                const double sign = it->invert ? -1.0 : 1.0;
                const double mag = std::isfinite(it->magnification) ? it->magnification : 1.0;
                // The graph spans 2 normalised units (-1 to +1) across all divisions. With 10
                // divisions at 6553.6 counts each, gain is 2/65536, so 32768 counts reach the edge
                // at 1; an inverted channel negates it.
                it->gain = sign * mag * 2.0 / (perDiv * m_divisions);
                it->displayOffset = std::isfinite(it->offset) ? it->offset : 0.0;
            }
}

void CXyView::SetPenChangePositions(const std::vector<std::int64_t>& positions) {
    // At most 1000 positions are kept, sorted because the trace plotting advances its pen counter
    // through them in order.
    m_penPositions.assign(positions.begin(), positions.begin() + std::min<std::size_t>(positions.size(), 1000));
    std::sort(m_penPositions.begin(), m_penPositions.end());
}

// --- graph records, division, sheets ------------------------------------------------------------

void CXyView::ShowGraph(int n, bool show, bool redraw) {
    SetGraphChEnable(n, show);
    // Without redraw the tool dialogs are not told either.
    if (!redraw) return;
    DrawParts(0x1BE, 0x13E);
    UpdateToolDialogs(kToolUpdateXy);
}

void CXyView::ShowAllGraphs(bool show, bool redraw) {
    // Acts on the current sheet's graphs only.
    for (int n = 0; n < GetXyGraphCount(); ++n) SetGraphChEnable(n, show);
    if (!redraw) return;
    DrawParts(0x1B2, 0x132);
    UpdateToolDialogs(kToolUpdateXy);
}

void CXyView::SetAllGraphStyle(int style, bool redraw, bool force) {
    // Only styles 0 to 2 are accepted here; an unchanged style returns early unless force is set.
    if ((style == m_commonStyle && !force) || style < 0 || style >= 3) return;
    m_commonStyle = style;
    for (int n = 0; n < GetXyGraphCount(); ++n) SetGraphStyle(n, style);
    if (redraw) DrawParts(0x82, 0x02);
}

void CXyView::SetGraphDivision(int rows, int columns, bool reassign) {
    // Each count must be 1 to 4. An unchanged division returns at once, even when reassign is set.
    if (rows <= 0 || rows > 4 || columns <= 0 || columns > 4) return;
    if (rows == m_rows && columns == m_columns) return;
    m_rows = rows;
    m_columns = columns;
    // Row-major index into a 4 x 4 table: 2 rows and 3 columns give 5.
    m_xyDivisionIndex = (rows - 1) * 4 + (columns - 1);
    SetGraphCount(rows * columns);
    // Without reassign the graphs keep their positions and no relayout is done.
    if (!reassign) return;
    for (int sheet = 0; sheet < kSheetCount; ++sheet)
        for (int n = 0; n < GetXyGraphCount(sheet); ++n) {
            XyGraphSetting* g = GetXyGraph(sheet, n);
            // Each sheet's graphs take their stored position for the new division.
            g->position = g->positionTable[m_xyDivisionIndex];
        }
    RecalcLayout(true, true);
    UpdateToolDialogs(kToolUpdateXy);
}

void CXyView::SetSheet(int sheet) {
    // Nothing happens for the same sheet or when the sheet cannot be selected.
    if (sheet == GetCurrentSheet() || !SetCurrentSheet(sheet)) return;
    // The tab is only moved when it does not already show the sheet.
    if (m_sheetTab.IsWindow() && m_sheetTab.GetCurSel() != sheet) m_sheetTab.SetCurSel(sheet);
    RecalcLayout(true, true);
    UpdateToolDialogs(kToolUpdateAll);
}

int CXyView::PanelOfSlot(int slot) const {
    // -1 when no graph occupies the slot.
    const XyGraphSetting* g = XyGraphAt(slot);
    return g ? g->position : -1;
}

// --- synthesis range -----------------------------------------------------------------------------

CString CXyView::FormatRangeText() const {
    const CLmtrDoc* doc = GetLmtrDoc();
    if (!doc) return CString();
    const CWaveHeadInfo& head = doc->GetHead(0);
    // Times are relative to the trigger sample.
    const std::int64_t origin = head.m_nTriggerSample;
    const double dt = head.GetSampleInterval2();
    auto one = [&](std::int64_t s) {
        CString t;
        // Without a positive sample interval the text is the sample offset in parentheses: start
        // 50 with trigger 100 reads (-50). Otherwise it is the offset times the interval,
        // formatted as a time span.
        if (!(dt > 0.0)) t.Format("(%lld)", static_cast<long long>(s - origin));
        else t = FormatTimeSpan(static_cast<double>(s - origin) * dt, dt);
        return t;
    };
    CString text;
    text.Format(LoadStringResource(21300).GetString(), one(m_rangeStart).GetString(), one(m_rangeEnd).GetString());
    return text;
}

void CXyView::ShowRangeStatus() {
    if (CXyChildFrame* f = GetXyFrame()) f->SetRangeText(FormatRangeText());
}

void CXyView::OnSetRange(std::int64_t start, std::int64_t end) {
    // The request is compared before clamping, so a request outside the data that clamps to the
    // current range still redraws.
    if (start == m_rangeStart && end == m_rangeEnd) return;
    const std::int64_t last = std::max<std::int64_t>(0, m_total - 1);
    m_rangeStart = std::clamp<std::int64_t>(start, 0, last);
    m_rangeEnd = std::clamp<std::int64_t>(end, 0, last);
    DrawParts(0x82, 0x02);
    ShowRangeStatus();
}

// --- layout ------------------------------------------------------------------------------------

void CXyView::CalcGaugeSizes(bool relayout) {
    // Label room: the Y gauges write upwards with the vertical gauge font, in up to three
    // columns (values, caption, value per division) beside the ticks (see XyViewGauges.cpp).
    int measured = 0;
    if (CDC* mem = GetOffscreenDC()) {
        const int saved = mem->SaveDC();
        CFont font;
        font.CreateFontIndirect(&m_style.gageVertFont);
        mem->SelectObject(&font);
        // Three label columns, each the height of "0" plus 1, and 9 pixels more: a 12-pixel font
        // gives 3 x 13 + 9 = 48.
        measured = 3 * (static_cast<int>(mem->GetTextExtent("0", 1).cy) + 1) + 9;
        mem->RestoreDC(saved);
    }
    // Label room is never under 20 pixels nor under the stored gauge width.
    const int label = std::max({20, m_style.gageRegionWidth, measured});
    auto width = [&](int type, int count, int multiWidth) {
        switch (type) {
        case 0: return 4;
        // Type 0 is a 4-pixel edge; type 3 stacks 2 to 16 bands of 5 to 200 pixels, so 4 bands of
        // 30 give 120; other types use the label room.
        case 3: return std::clamp(count, 2, 16) * std::clamp(multiWidth, 5, 200);
        default: return label;
        }
    };
    m_yGaugeWidth[0] = width(m_own.gageTypeY, m_own.gageMultiNumY, m_style.gageMultiWidth);
    // Both Y gauges share one width.
    m_yGaugeWidth[1] = m_yGaugeWidth[0];
    switch (m_own.gageTypeX) {
    // Same scheme for the X gauge: 8 pixels for type 0, stacked bands for type 3, otherwise the
    // stored height but at least 20.
    case 0: m_xGaugeHeight = 8; break;
    case 3: m_xGaugeHeight = std::clamp(m_own.gageMultiNumX, 2, 16) * std::clamp(m_own.gageMultiHeight, 5, 200); break;
    default: m_xGaugeHeight = std::max(20, m_own.gageRegionHeight); break;
    }
    if (relayout) RecalcLayout(true, true);
}

void CXyView::LayoutGraphs() {
    CRect client;
    GetClientRect(&client);
    const CSize image = GetImageSize();
    // The image size is used when known, but never more than the client width less 2.
    const int W = std::min<int>(image.cx > 0 ? image.cx : client.Width(), client.Width() - 2);
    // The sheet tabs take the bottom edge, the file-path strip the band above them.
    const int tab = SheetTabHeight(), strip = PathStripHeight();
    const int H = std::min<int>(image.cy > 0 ? image.cy : client.Height(), client.Height() - 2 - tab - strip);
    m_pathRect = CRect(client.left, client.bottom - tab - strip, client.right, client.bottom - tab);
    // A client too short for the strip gets no path strip.
    if (m_pathRect.top < client.top) m_pathRect.SetRectEmpty();
    const bool y1 = m_firstYGaugeShown, x1 = true, y2 = m_own.gageDualX;
    const int a1 = y1 ? m_yGaugeWidth[0] + 3 : 0;
    // Without a right gauge a 4-pixel margin is kept; without an X gauge, 8.
    const int a2 = y2 ? m_yGaugeWidth[1] + 3 : 4;
    const int ax = x1 ? m_xGaugeHeight + 3 : 8;
    // Fixed room per column besides the graph square: the left gauge, 12 pixels, the right gauge
    // and 2 more.
    const int perColumn = a1 + 12 + a2 + 2;
    // Without a stored width a long channel text widens the strip up to a third of the view;
    // the graphs keep the rest.
    const int remarkWidth =
        !m_style.remark ? 0
        : m_fitRemarkWidth
            ? std::min(MeasureRemarkWidth(), std::max(m_style.remarkRegionWidth, W / 3))
            : m_style.remarkRegionWidth;
    const int remarkColumn = (m_style.remark ? (y2 ? 5 : 10) + remarkWidth + 2 : 0) + 6;
    const int perRow = ax + 21;
    const int titleBand = (m_style.title ? m_style.titleHeight + 1 : 0) + 3;
    const int cols = m_columns, rows = m_rows;
    // Each graph is square: its side is the smaller of the widths and heights left per column and
    // row, never negative.
    int sideW = (W - cols * perColumn - remarkColumn - 2) / cols;
    int sideH = (H - rows * perRow - titleBand - 4) / rows;
    const int side = std::max(0, std::min(sideW, sideH));
    // At least 1 pixel per division, even when the space is smaller than the division count. A
    // 405-pixel side with 10 divisions gives 40 pixels per division.
    m_pxPerDiv = std::max(1, side / m_divisions);
    // One pixel more than the divisions so the last grid line falls inside: 40 x 10 + 1 = 401.
    const int drawn = m_pxPerDiv * m_divisions + 1;
    m_titleRect = m_style.title ? CRect(3, 3, std::max(4, W - 3), 3 + m_style.titleHeight) : CRect();
    m_logoRect = m_showBitmap ? (m_style.title ? CRect(7, 5, 57, 25) : CRect(5, 3, 55, 23)) : CRect();
    m_stripRect = m_logoRect;
    SetGraphCount(rows * cols);
    int right = 0, bottom = 0;
    for (int p = 0; p < kMaxGraphs; ++p) {
        Panel& P = m_panels[p];
        // Panels beyond rows x columns are emptied so no earlier rectangles are drawn.
        if (p >= rows * cols) {
            P.graph = P.upper = P.side = P.xGauge = P.yGauge = P.yGauge2 = CRect();
            m_graphRects[p].SetRectEmpty();
            continue;
        }
        // Panels fill row by row: with 3 columns, panel 4 is row 1, column 1.
        const int r = p / cols, c = p % cols;
        const int left = (c + 1) * (a1 + 12) + c * (drawn + a2 + 2) + 4;
        const int top = titleBand + 19 * (r + 1) + r * (drawn + ax + 2);
        P.graph = CRect(left, top, left + drawn, top + drawn);
        // The band 16 pixels above the graph and the 9-pixel strip to its left frame each graph.
        P.upper = CRect(left - 4, top - 18, left + drawn + 4, top - 2);
        P.side = CRect(left - 11, top - 4, left - 2, top + drawn + 4);
        P.yGauge = y1 ? CRect(P.side.left - 1 - m_yGaugeWidth[0], top, P.side.left - 1, top + drawn) : CRect();
        P.yGauge2 = y2 ? CRect(left + drawn + 3, top, left + drawn + 3 + m_yGaugeWidth[1], top + drawn) : CRect();
        P.xGauge = x1 ? CRect(left, top + drawn + 3, left + drawn, top + drawn + 3 + m_xGaugeHeight) : CRect();
        m_graphRects[p] = P.graph;
        // The rightmost graph edge plus its right-gauge room and the lowest graph or X-gauge
        // bottom place the remark strip.
        right = std::max(right, static_cast<int>(P.graph.right + a2));
        bottom = std::max(bottom, static_cast<int>(P.xGauge.IsRectEmpty() ? P.graph.bottom : P.xGauge.bottom));
    }
    if (m_style.remark) {
        const int left = right + (y2 ? 5 : 10);
        // The strip starts at the first panel's top and is at least 40 pixels tall.
        m_remarkRect = CRect(left, m_panels[0].graph.top, left + remarkWidth,
                             std::max<int>(bottom, m_panels[0].graph.top + 40));
    } else {
        m_remarkRect.SetRectEmpty();
    }
    m_graphArea = CRect(0, 0, W, H);
    LayoutRemark();
}

void CXyView::RecalcLayout(bool clear, bool redraw) {
    if (clear) {
        if (CDC* mem = GetOffscreenDC()) {
            const CSize s = GetImageSize();
            const CRect all(0, 0, s.cx, s.cy);
            // The whole image is wiped with the window background before sizes and rectangles are
            // recomputed, so nothing of the old layout remains.
            mem->FillRect(&all, &m_wndBkBrush);
        }
        CalcGaugeSizes(false);
        LayoutGraphs();
    }
    // Drawing needs a window handle; Invalidate(FALSE) skips erasing because the offscreen image
    // covers the client.
    if (redraw && GetSafeHwnd()) {
        Invalidate(FALSE);
        DrawParts(kXyPartAll, kXyPartAll);
    }
}

void CXyView::RefreshItemsFromHeader() {
    // The Invert switch writes the header's polarity flag and then asks the views again.
    TakeInvertFlagsFromHeader();
    RecomputeDisplayItems();
}

void CXyView::UpdateView(int what) {
    // Codes outside 0..13 and any request while composing are ignored.
    if (m_composing || what < 0 || what > 13) return;
    switch (what) {
    case 0: RecomputeDisplayItems(); RecalcLayout(true, true); break;
    case 1: RecalcLayout(true, true); break;
    case 2: RecalcLayout(false, true); break;
    case 3: case 6: DrawParts(0x1B2, 0x132); break;
    case 4: case 9: case 10: DrawParts(0x130, 0x130); break;
    case 5: DrawParts(0x100, 0x100); break;
    case 7: case 8: RecomputeDisplayItems(); DrawParts(0x1BE, 0x13E); break;
    case 11:
        // Code 11 reloads the header as the initial update does, then refreshes the status bar.
        RebuildChannelTables(0, false);
        if (CXyChildFrame* f = GetXyFrame())
            if (CLmtrDoc* doc = GetLmtrDoc()) f->UpdateStatusBar(&doc->GetHead(0), true);
        RecalcLayout(true, true);
        break;
    case 12: DrawParts(0xBE, 0x3E); break;
    case 13: RefreshItemsFromHeader(); DrawParts(0x8E, 0x0E); break;
    default: break;
    }
}

void CXyView::RedrawRemark(int remeasure) {
    // A nonzero value measures the strip again before it is drawn.
    if (remeasure) LayoutRemark();
    DrawParts(kXyPartRemark, kXyPartRemark);
}

void CXyView::SetFlag(bool on) {
    CWaveBaseView::SetFlag(on);
    // The logo part is drawn only once an offscreen image exists.
    if (GetOffscreenDC()) DrawParts(kXyPartLogo, kXyPartLogo);
}

void CXyView::RedrawTitle() { DrawParts(kXyPartTitle, kXyPartTitle); }
void CXyView::RedrawGraphNames() { DrawParts(0, kXyPartGraphs); }

void CXyView::GetAnchorPoint(POINT* out, int, int) {
    if (!out) return;
    // The point lies 10 pixels right of and 100 below the first graph's top-left corner; the other
    // arguments are not used.
    out->x = m_panels[0].graph.left + 10;
    out->y = m_panels[0].graph.top + 100;
}

bool CXyView::IsPointInGraph(int x, int y) {
    // Only the first panel's graph is tested.
    return GetPanelCount() > 0 && m_panels[0].graph.PtInRect(CPoint(x, y));
}

void CXyView::OnSize(UINT type, int cx, int cy) {
    CWaveBaseView::OnSize(type, cx, cy);
    PlaceSheetTab();
    // Open edits are taken as by Enter; trackers go, their frames no longer fit.
    if (WaveComment* c = GetSelectedComment(); c && GetCommentEdit()) {
        ApplyEditText(c);
        DestroyInPlaceEdit();
    }
    ApplyOpenEdits();
    SwitchTrackersOff();
    // In print preview the layout is left as it is.
    if (m_printPreview) return;
    // A size that arrives while the window is being shown is drawn by the first paint: the
    // plotting polls for Esc, and events handled inside Qt's show could delete the widgets
    // that the show is walking.
    if (QWidget* w = GetWidget(); !w || !w->isVisible()) {
        RecalcLayout(true, false);
        // Clearing m_composed makes the first paint compose the image.
        m_composed = false;
        Invalidate(FALSE);
        return;
    }
    RecalcLayout(true, true);
}

void CXyView::StepProgress() {
    if (CXyChildFrame* f = GetXyFrame()) f->StepProgress();
}

void CXyView::FeedbackWaveCommentInfoToHead(CWaveHeadInfo* head) {
    if (!head) return;
    // A call with no buffer returns the size needed; the second call fills a buffer of that size.
    const int size = SaveObjects(nullptr, 0, 0);
    if (size <= 0 || GetCommentCount() == 0) {
        // With nothing to store, comment buffer 1 of the header is freed.
        head->FreeWaveCommentBuf(1);
        return;
    }
    std::vector<char> buffer(static_cast<std::size_t>(size));
    SaveObjects(reinterpret_cast<BYTE*>(buffer.data()), size, 0);
    head->SetWaveCommentBuf(1, buffer.data(), static_cast<DWORD>(size), true);
}

// StoreTemplate: XyViewRecord.cpp.
void CXyView::StoreTemplateGraphs(CWaveHeadInfo* head) {
    if (!head) return;
    StoreGaugeSettings(head);
    StoreGraphRecords(head);
    // Both ends are capped at 0xFFFFFFFE because an end of 0xFFFFFFFF is read back by
    // RebuildChannelTables as the whole file.
    head->SetDataRange(static_cast<std::uint32_t>(std::min<std::int64_t>(m_rangeStart, 0xFFFFFFFE)),
                       static_cast<std::uint32_t>(std::min<std::int64_t>(m_rangeEnd, 0xFFFFFFFE)));
}
