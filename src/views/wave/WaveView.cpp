#include "views/wave/WaveView.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "common/TimeFormat.h"
#include "document/LmtrDoc.h"
#include "document/SampleReader.h"
#include "document/ScalingSnapshot.h"
#include "document/ui/DocViewHints.h"
#include "document/ui/ToolDialogBroadcast.h"
#include "header/WaveHeadInfo.h"
#include "host/AppHost.h"
#include "host/AppSettings.h"
#include "platform/base/Profile.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CScrollBar.h"
#include "views/base/WaveScans.h"
#include "views/wave/ItemScale.h"
#include "views/wave/WaveChildFrame.h"

IMPLEMENT_DYNCREATE(CWaveView, CWaveBaseView)

namespace {

bool IsFamilyBCode(int code) { return code == 9 || code == 11 || code == 13 || code == 14 || code == 15; }

}  // namespace

CWaveView::CWaveView() {
    for (auto& keys : m_gaugeKeys) std::fill(std::begin(keys), std::end(keys), -1);
    m_marks.timeSet = 1;
    m_marks.voltSet = 0;
    // The "Wave" section through the one key table, then the view's own corrections.
    m_style = DefaultWaveProfile();
    ReadWaveProfile(m_style);
    int storedWidth = 0;
    m_fitRemarkWidth = !ReadProfileInt(kWaveSection, "RemarkRegionWidth", storedWidth);
    CorrectProfileValues(m_style);
    EnableCaptionStrip(m_style.showSubTitle);
    CreateAnnotationFonts();
    CreateBkBrush();
    CreateWndBkBrush();
    CreatePens();
}

void CWaveView::CorrectProfileValues(WaveProfile& p) {
    // Gauge widths of the old releases: 9 meant the wide strip.
    if (p.gageRegionWidth == 9) p.gageRegionWidth = 68;
    // A points notation left behind by a points-axis file goes back to the user's own.
    if (p.timeNotationBackup != -1) {
        p.timeNotation = p.timeNotationBackup;
        p.timeNotationBackup = -1;
    }
}

// The last pane destroyed leaves its styles in the profile for the next view.
CWaveView::~CWaveView() { SaveProfileSettings(); }

int CWaveView::OnCreate() {
    const int r = CWaveBaseView::OnCreate();
    if (r != -1) CreateOffscreen();
    return r;
}

void CWaveView::OnInitialUpdate() {
    CWaveBaseView::OnInitialUpdate();
    if (!GetOffscreenDC()) CreateOffscreen();
    CreateTimeScrollBar();
    // A further splitter pane follows pane 0: it loads nothing and shows pane 0's cursors,
    // marks, search history, zoom and display settings.
    CWaveView* pane0 = nullptr;
    if (auto* frame = dynamic_cast<CWaveChildFrame*>(GetParentFrame()); frame && frame->GetPaneCount() > 1)
        if (CWaveView* v = frame->GetWaveView(0); v && v != this && v->m_settingsApplied) pane0 = v;
    if (pane0) {
        m_style = pane0->m_style;
        m_fitRemarkWidth = pane0->m_fitRemarkWidth;
        m_calcSettings = pane0->m_calcSettings;
        m_calcLoaded = true;
    } else {
        AutoLoadOnOpen();
    }
    InstallToolTipFilter();
    LoadTriggerPoint();
    if (CLmtrDoc* doc = GetLmtrDoc()) ApplySettings(doc->GetHead(0), 0, false);
    LoadEventMarks();
    if (auto* frame = dynamic_cast<CWaveChildFrame*>(GetParentFrame()); frame && GetLmtrDoc())
        frame->SetFileInfo(&GetLmtrDoc()->GetHead(0));
    if (pane0) {
        m_marks = pane0->m_marks;
        m_timeMag = pane0->m_timeMag;
        m_scroll = pane0->m_scroll;
        m_voltMag = pane0->m_voltMag;
        m_divisions = pane0->m_divisions;
        m_gaugeWidth = pane0->m_gaugeWidth;
        m_bActivePane = false;
    } else if (auto* frame = dynamic_cast<CWaveChildFrame*>(GetParentFrame()); frame && frame->GetPaneCount() <= 1) {
        m_bActivePane = true;
    }
    JoinSyncedViews();
    RecalcCursorReadouts();
    m_marks.SetSectionRange(m_marks.sectionStart, m_marks.sectionEnd);
    RecalcLayout(true, true);
}

void CWaveView::ApplySettings(const CWaveHeadInfo& head, int, bool) {
    // 1. Data range and family.
    m_count = std::max<std::int64_t>(0, head.m_nSampleCount);
    m_layoutCode = head.GetFileCategory();
    m_dataFormat = head.GetDataFormatCode();
    m_familyB = IsFamilyBCode(m_dataFormat);
    m_envelope = head.m_bEnvelope != 0;
    m_marks.dataStart = 0;
    m_marks.dataEnd = m_count - 1;
    m_modelFamily = head.GetModelFamily();
    const int graphs = static_cast<int>(std::clamp<DWORD>(head.GetWaveDivideNum(0), 1, kMaxGraphs));
    SetGraphCount(graphs);
    // The name boxes show the names the record holds, "G1" ... where it holds none.
    for (int g = 0; g < kMaxGraphs; ++g) m_graphNames[g] = head.GetGraphName(g);
    m_timebaseRatio = 1;
    if (const CLmtrDoc* doc = GetLmtrDoc()) {
        const CSampleReader& r = doc->GetReader(0);
        m_dataSize = static_cast<std::int64_t>(r.GetDataSize());
        for (int g = 0; g < 4; ++g) m_rowStride[g] = r.GetRecordSize(g);
    }
    // 2-4. Pixels per division and the time-zoom table.
    m_pxPerDiv = lm::wave::PixelsPerDivision(m_modelFamily);
    m_zoom = lm::wave::MakeTimeZoomTable(m_modelFamily, false);
    // 3. The zoom the instrument showed the record at, where the family's table has it.
    std::int64_t ratioSamples = 0, ratioPixels = 0;
    head.GetDisplayRatio(ratioSamples, ratioPixels);
    m_timeMag = lm::wave::InitialTimeMag(m_modelFamily, ratioSamples, ratioPixels, m_zoom);
    m_sampleInterval = head.GetSampleInterval2();
    BuildZoomLabels();
    m_ratioFirst[0] = m_ratioFirst[1] = m_zoom.lower;
    m_ratioLast[0] = m_ratioLast[1] = m_zoom.upper;
    // 5. Vertical axis: the header's division count overwrites the family's base entries.
    m_voltDiv = lm::wave::MakeVoltDivTable();
    const int base = lm::wave::DefaultVoltMag(m_modelFamily, 1);
    lm::wave::OverwriteVoltDivTable(m_voltDiv, base, static_cast<int>(head.GetAxisDivNum()));
    m_voltMag = lm::wave::DefaultVoltMag(m_modelFamily, graphs);
    m_divisions = std::max(1, m_voltDiv[static_cast<std::size_t>(m_voltMag)].divisions);
    // The vertical scale of each graph count, in divisions per count of the readouts: the
    // record carries no full-scale count, so a division is the unit (never 0 or infinite).
    for (int n = 0; n <= kMaxGraphs; ++n) m_verticalScale[n] = 1.0;
    // 6. Grid subdivisions of each graph count.
    const bool wideGrid = m_dataFormat == 11 || m_dataFormat == 15;
    for (int n = 1; n <= kMaxGraphs; ++n) {
        const int mag = lm::wave::DefaultVoltMag(m_modelFamily, n);
        const auto sub = lm::wave::GridSubdivisions(m_voltDiv[static_cast<std::size_t>(mag)].divisions, wideGrid,
                                                    m_dataFormat == 14);
        std::copy(sub.begin(), sub.end(), m_gridSub[n]);
    }
    // 7. Scroll origin and marks start clean; the record may move them.
    m_scroll = 0;
    m_marks.sectionStart = 0;
    m_marks.sectionEnd = std::max<std::int64_t>(0, m_count - 1);
    m_marks.searchMark = -1;
    m_marks.searchShown = false;
    // 9. Sheets.
    FillSheets(head);
    // 7, 8, 10 and 11 from the settings record.
    ApplyRecord(head);
    // 12. The annotation objects the file carries replace the view's own.
    if (head.m_pCommentBuf[0] && head.m_nCommentBufLen[0] > 0 && head.m_nCommentBufLen[0] <= 0x7FFFFFFFu) {
        DeleteAllComments();
        ExtractFileCommentBuffer(reinterpret_cast<const BYTE*>(head.m_pCommentBuf[0]),
                                 static_cast<int>(head.m_nCommentBufLen[0]), 0);
    }
    // 13. Without a calculation-settings file the item switches of the settings record. A
    // record whose switches are all off carries none (the families without them, and the
    // record the program makes for such a file): taking it would leave Calc no item at all.
    if (!m_calcLoaded) {
        BYTE items[kCalcItemCount] = {};
        if (head.GetCalcItemBytes(items, kCalcItemCount) &&
            std::any_of(std::begin(items), std::end(items), [](BYTE b) { return b != 0; }))
            for (int i = 0; i < kCalcItemCount; ++i) m_calcSettings.items[static_cast<std::size_t>(i)] = items[i];
    }
    RecalcCursorReadouts();
    CalcGaugeWidth();
    m_settingsApplied = true;
    ShowDisplayRange();
    UpdateToolDialogs(kToolUpdateRanges);
}

void CWaveView::ShowDisplayRange() {
    auto* frame = dynamic_cast<CWaveChildFrame*>(GetParentFrame());
    if (!frame) return;
    auto text = [this](std::int64_t pos) {
        CString t;
        if (m_pointsAxis) t.Format("(%lld)", static_cast<long long>(pos));
        else t = FormatTimeSpan(static_cast<double>(pos) * m_sampleInterval, m_sampleInterval);
        return t;
    };
    CString range;
    range.Format(LoadStringResource(21300).GetString(), text(m_marks.dataStart).GetString(),
                 text(m_marks.dataEnd).GetString());
    frame->SetRangeText(range);
}

void CWaveView::FillSheets(const CWaveHeadInfo& head) {
    const int graphs = GetGraphCount();
    // A file of several units names its channels by unit and number, as the X-Y view does.
    m_numberedNames = head.m_nUnitBlocks > 1;
    // The graph an item keeps for each graph count; a stored graph past the count spreads
    // the channels round-robin.
    auto place = [graphs](DisplayItem* it, const DWORD (&ofDivide)[lm::header::kGraphCount], int k) {
        for (int n = 1; n <= kMaxGraphs && n <= lm::header::kGraphCount; ++n) {
            const DWORD g = ofDivide[n - 1];
            it->layoutGraphs[n - 1] = g < static_cast<DWORD>(n) ? static_cast<int>(g) : k % n;
        }
        it->graph = it->layoutGraphs[graphs - 1];
    };
    // Where each channel's samples lie comes from the document's reader, which reads the
    // same bytes for the conversions and the tool dialogs.
    const CLmtrDoc* doc = GetLmtrDoc();
    const CSampleReader* reader = doc ? &doc->GetReader(0) : nullptr;
    for (int sheet = 0; sheet < kSheetCount; ++sheet) {
        ClearItems(kAnaKind, sheet);
        ClearItems(kPlsKind, sheet);
        ClearItems(kLogKind, sheet);
        // Analog channels of the sheet's channel group, in channel order.
        const int analog = head.CountChannelsOfGroup(sheet);
        for (int k = 0; k < analog; ++k) {
            const int key = head.FindChannelOfGroup(sheet, k);
            const int ch = key & 0xFFFF;
            if (key < 0 || ch >= lm::header::kAnalogSlots) continue;
            const int n = AddItem(kAnaKind, sheet, key >> 16, ch);
            if (n < 0) break;  // a sheet holds 160 analog items and no more
            DisplayItem* it = GetItem(kAnaKind, sheet, n);
            const AnalogChannelRecord& rec = head.AnalogCh(0, ch);
            it->inUse = 1;
            it->shown = 1;
            it->colour = head.GetChannelColor(ch);
            it->width = 0;
            place(it, rec.m_nGraphOfDivide, k);
            it->sampleType = CSampleReader::StorageKind(head, ch);
            SetSampleSpot(it, reader ? reader->AnalogSpot(ch) : SampleSpot(), false);
            it->baseValue = m_familyB ? static_cast<double>(head.GetChannelBaseCode(ch)) : 0.0;
            if (m_familyB && head.GetChannelBaseCode(ch) == 0 && it->sampleType != 3 && it->sampleType != 4 &&
                it->sampleType != 6)
                it->baseValue = 32768.0;  // offset-binary counts centre on half scale
            it->invert = rec.m_bInverted ? 1 : 0;
            it->flag2 = 1;  // the gauge shows the channel
            ApplyHeaderScale(head, it, false);
        }
        // Pulse channels (counters of family B).
        const int pulses = head.CountPulseChannelsOfGroup(sheet);
        for (int k = 0; k < pulses; ++k) {
            const int key = head.FindPulseOfGroup(sheet, k);
            const int ch = key & 0xFFFF;
            if (key < 0 || ch >= lm::header::kPulseSlots) continue;
            const int n = AddItem(kPlsKind, sheet, key >> 16, ch);
            if (n < 0) break;
            DisplayItem* it = GetItem(kPlsKind, sheet, n);
            it->inUse = 1;
            it->shown = 1;
            it->colour = head.GetPulseColor(ch);
            place(it, head.PulseCh(0, ch).m_nGraphOfDivide, k);
            // Only code 14 stores counters; a channel without a stored position draws nothing.
            it->sampleType = 0;
            SetSampleSpot(it, reader ? reader->PulseSpot(ch) : SampleSpot(), false);
            it->baseValue = 0.0;
            it->flag2 = 1;
            ApplyHeaderScale(head, it, true);
        }
        // Logic channels: four bits per logic channel record.
        const int logic = head.CountLogicChannelsOfGroup(sheet);
        for (int k = 0; k < logic; ++k) {
            const int key = head.FindLogicOfGroup(sheet, k);
            const int bitIndex = key & 0xFFFF;
            const int ch = bitIndex / 4, b = bitIndex % 4;
            if (key < 0 || ch >= lm::header::kLogicSlots) continue;
            const int n = AddItem(kLogKind, sheet, key >> 16, bitIndex);
            if (n < 0) break;  // 128 logic items a sheet
            DisplayItem* it = GetItem(kLogKind, sheet, n);
            const LogicChannelRecord& rec = head.LogicCh(0, ch);
            it->inUse = rec.m_Bits[b].m_bEnabled ? 1 : 0;
            it->shown = it->inUse;
            it->colour = head.GetLogicColor(bitIndex);
            place(it, rec.m_nGraphOfDivide, 0);
            SetSampleSpot(it, reader ? reader->LogicSpot(ch, b) : SampleSpot(), true);
        }
    }
    // A header that keeps every channel of a sheet in graph 0 for a count above 1 holds no
    // distribution for that count: the channels go round the graphs in channel order.
    for (int sheet = 0; sheet < kSheetCount; ++sheet)
        for (int kind : {kAnaKind, kPlsKind}) {
            const int count = GetItemCount(kind, sheet);
            for (int n = 2; n <= kMaxGraphs; ++n) {
                bool allZero = count > 1;
                for (int i = 0; i < count && allZero; ++i) allZero = GetItem(kind, sheet, i)->layoutGraphs[n - 1] == 0;
                if (!allZero) continue;
                for (int i = 0; i < count; ++i) GetItem(kind, sheet, i)->layoutGraphs[n - 1] = i % n;
            }
            for (int i = 0; i < count; ++i) {
                DisplayItem* it = GetItem(kind, sheet, i);
                it->graph = it->layoutGraphs[graphs - 1];
            }
        }
    PlaceLogicUnits(head);
    RebuildChannelOrder();
    BuildTraceScales();
}

void CWaveView::SetSampleSpot(DisplayItem* it, const SampleSpot& s, bool logic) const {
    // Family A keeps its analog positions in 16-bit words, everything else in bytes; a
    // channel that is not stored (or lies beyond what an item holds) gets -1.
    const bool words = !m_familyB && !logic;
    const bool fits = s.stored && s.offset >= 0 && s.offset + std::max<std::int64_t>(0, s.pairDistance) < INT_MAX &&
                      (!words || s.offset % 2 == 0);
    it->samplePos = fits ? static_cast<int>(words ? s.offset / 2 : s.offset) : -1;
    it->secondPos = fits ? static_cast<int>(s.offset + s.pairDistance) : -1;
    it->blockNumber = s.group;
    it->rawOffset = s.rawBase;
    // Logic items keep the bit of their word, bit-field channels their shift.
    it->bitShift = static_cast<UINT>(logic ? s.bit : s.shift);
    it->bitMask = s.mask;
}

void CWaveView::ApplyHeaderScale(const CWaveHeadInfo& head, DisplayItem* it, bool pulse) const {
    const int ch = static_cast<int>(it->channel);
    lm::wave::ItemScaleInput in;
    in.grid24 = head.m_bDivision24 != 0;
    in.divisions = m_divisions;
    if (pulse) {
        // Pulse channels start at their zero position; their variable display stays with
        // the scale page.
        in.zoomIndex = static_cast<int>(std::min<DWORD>(head.PulseCh(0, ch).m_nZoomIndex, 1000));
        const CString zero = head.GetPulseZeroPositionText(ch);
        in.zeroFraction = zero.IsEmpty() || zero == "-" ? 0.0 : head.GetPulseZeroPosition(ch);
    } else {
        const AnalogChannelRecord& rec = head.AnalogCh(0, ch);
        in.variable = rec.m_bVariable != 0;
        in.upper = rec.m_dVariableUpper;
        in.lower = rec.m_dVariableLower;
        in.zoomIndex = static_cast<int>(std::min<DWORD>(rec.m_nZoomIndex, 1000));
        // A channel block without a zero-position text states none: the trace stays centred.
        const CString zero = head.GetZeroPositionText(ch);
        in.zeroFraction = zero.IsEmpty() || zero == "%" || zero == "-" ? 0.0 : head.GetZeroPosition(ch);
        in.scaling = head.GetScalingMode(0, ch) != 0;
        in.gain = in.scaling ? head.GetScalingGain(0, ch) : 1.0;
        in.offset = in.scaling ? head.GetScalingOffset(0, ch) : 0.0;
        double perDiv = head.GetCountsPerDiv(ch);
        if (!(perDiv > 0.0) || !std::isfinite(perDiv)) perDiv = 65536.0 / std::max(1, m_divisions);
        in.kr = perDiv * head.GetResolution(0, ch);
        in.base = head.GetZeroOffset(0, ch) * in.gain;
    }
    const lm::wave::ItemScale sc = lm::wave::ScaleFromHeader(in);
    it->scaleMode = sc.scaleMode;
    it->magIndex = sc.magIndex;
    it->position = sc.position;
    it->magnification = sc.ratio;
    it->offset = sc.offset;
    it->upper = sc.upper;
    it->lower = sc.lower;
    it->magDerived = sc.rangePerDiv;
    it->offsetDerived = sc.scaleMode ? sc.offset : 0.0;
}

void CWaveView::BuildTraceScales() {
    // Full scale of a 16-bit count spans the graph; 32-bit and float values use the
    // channel's counts per division where the header gives them.
    const CLmtrDoc* doc = GetLmtrDoc();
    for (int i = 0; i < GetAnaItemCount(); ++i) {
        DisplayItem* it = GetItem(kAnaKind, GetCurrentSheet(), i);
        double perDiv = doc ? doc->GetHead(0).GetCountsPerDiv(static_cast<int>(it->channel)) : 0.0;
        if (!(perDiv > 0.0) || !std::isfinite(perDiv)) perDiv = 65536.0 / std::max(1, m_divisions);
        const double sign = it->invert ? -1.0 : 1.0;
        it->gain = sign * it->magnification * 2.0 / (perDiv * m_divisions);
        it->displayOffset = it->offset;
    }
    // Pulse counts the same way, over the channel's counts per division (at least 1).
    for (int i = 0; i < GetPlsItemCount(); ++i) {
        DisplayItem* it = GetItem(kPlsKind, GetCurrentSheet(), i);
        double perDiv = doc ? doc->GetHead(0).GetPulseDivisor(0, static_cast<int>(it->channel)) : 1.0;
        if (!(perDiv >= 1.0) || !std::isfinite(perDiv)) perDiv = 1.0;
        it->gain = it->magnification * 2.0 / (perDiv * std::max(1, m_divisions));
        it->displayOffset = it->offset;
    }
    // Logic traces: the bands of their units (WaveLogicLayout.cpp).
    BuildLogicTraceScales();
}

void CWaveView::BuildZoomLabels() {
    m_zoomLabels.assign(lm::wave::TimeZoomTable::kSlots, CString());
    for (int k = m_zoom.lower; k <= m_zoom.upper; ++k) {
        const lm::wave::ZoomStep z = m_zoom.At(k);
        const double samples = static_cast<double>(z.n) * m_pxPerDiv / z.d;
        CString& label = m_zoomLabels[static_cast<std::size_t>(k)];
        if (m_pointsAxis) label.Format("%d", static_cast<int>(samples));
        else label = FormatTimeSpan(samples * m_sampleInterval, m_sampleInterval);
    }
}

CString CWaveView::GetRatioText(int index) const {
    return index >= 0 && index < static_cast<int>(m_zoomLabels.size()) ? m_zoomLabels[static_cast<std::size_t>(index)]
                                                                        : CString();
}

int CWaveView::GetLogicPositionCount() const { return GetLogicPositionCountFor(GetLogicHeight(), GetGraphCount()); }

void CWaveView::OnUpdate(CView*, LPARAM hint, CObject* object) {
    // The document's walks name an operation; the framework's plain update repaints nothing
    // here, since every change redraws its own parts.
    switch (hint) {
    case kHintRedrawAll: UpdateView(10); break;
    case kHintRedrawTitle: RedrawTitle(); break;
    case kHintScalingChanged:
        if (const auto* before = dynamic_cast<const CScalingSnapshot*>(object))
            FollowScalingChange(*before);
        break;
    case kHintLoggingBroadcast: UpdateView(13); break;
    case kHintApplySettings: ApplyHeaderChange(0, true, true); break;
    case kHintSamplesWithdrawn:
        if (!m_busy && m_settingsApplied) DrawParts(kPartAll, kPartAll);
        break;
    default: break;
    }
}

void CWaveView::OnSetFocus(CWnd* oldWnd) {
    CWaveBaseView::OnSetFocus(oldWnd);
    if (auto* frame = dynamic_cast<CWaveChildFrame*>(GetParentFrame()))
        for (int i = 0; i < 4; ++i)
            if (CWaveView* v = frame->GetWaveView(i)) v->m_bActivePane = v == this;
    m_bActivePane = true;
    UpdateToolDialogs(kToolUpdateFocus);  // the tool dialogs follow this pane
}

void CWaveView::RedrawTitle() { DrawParts(kPartTitle, kPartTitle); }

LRESULT CWaveView::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    return CWaveBaseView::WindowProc(msg, wParam, lParam);
}

BOOL CWaveView::PreTranslateMessage(MSG* msg) {
    if (PreTranslateInPlaceEdit(msg)) return TRUE;
    if (msg && msg->message == WM_KEYDOWN) {
        const bool enter = msg->wParam == VK_RETURN, esc = msg->wParam == VK_ESCAPE;
        const bool ctrl = GetKeyState(VK_CONTROL) < 0;
        // In-place edits in their order of precedence: comment, title, scale value.
        if (GetCommentEdit() && GetSelectedComment()) {
            if (enter && ctrl) {
                ApplyEditText(GetSelectedComment());
                DestroyInPlaceEdit();
                return TRUE;
            }
            if (esc) {
                DestroyInPlaceEdit();
                return TRUE;
            }
        } else if (GetTitleEdit()) {
            if (enter) {
                CString text;
                ApplyTitleEdit(text);
                RedrawTitle();
                return TRUE;
            }
            if (esc) {
                CancelTitleEdit();
                return TRUE;
            }
        } else if (GetValueEdit()) {
            if (enter) {
                double value = 0.0;
                ApplyValueEdit(&value);
                return TRUE;
            }
            if (esc) {
                CancelValueEdit();
                return TRUE;
            }
        }
    }
    return CWaveBaseView::PreTranslateMessage(msg);
}

void CWaveView::GetAnchorPoint(POINT* out, int, int) {
    if (!out) return;
    out->x = m_layout.graph[0].left + 10;
    out->y = m_layout.graph[0].top + 100;
}

void CWaveView::RedrawRemark(int remeasure) {
    if (remeasure) {
        const CRect remark = m_layout.remarkRect, image = m_layout.image;
        RecalcLayout(true, false);
        // A fitted remark box follows its labels: when it changes size the graphs and
        // markers move with it, and the old box may reach beyond the new one.
        if (m_layout.remarkRect != remark || m_layout.image != image) {
            RecalcLayout(false, true);
            return;
        }
    }
    DrawParts(kPartRemark, kPartRemark);
}

void CWaveView::SetFlag(bool focus) {
    CWaveBaseView::SetFlag(focus);
    if (GetOffscreenDC()) DrawParts(kPartBitmap, kPartBitmap);
}

void CWaveView::RedrawGraphNames() { DrawParts(0, kPartGraphs); }

void CWaveView::SetVoltMag(int index, bool relayout) {
    index = std::clamp(index, 0, 10);
    if (index == m_voltMag) return;
    m_voltMag = index;
    m_divisions = std::max(1, m_voltDiv[static_cast<std::size_t>(index)].divisions);
    BuildTraceScales();
    if (relayout) RecalcLayout(true, true);
}

void CWaveView::UpdateTimeLabelFlag(bool redraw) {
    const bool labels = m_style.time && m_style.timeType != 0 && m_style.timeType != 2;
    if (labels != m_timeLabels) {
        m_timeLabels = labels;
        RecalcLayout(true, redraw);
    } else if (redraw) {
        DrawParts(kPartTimeAxis, kPartTimeAxis);
    }
}
