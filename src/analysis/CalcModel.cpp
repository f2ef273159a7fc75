/*
 * Computes the chosen calculation items over a range of record 0 of a view's document, for each
 * analog, pulse and logic channel that is present and enabled, and serves the stored results as
 * table rows, columns, cell texts, a copy text and jump targets. Calculate copies the view's
 * settings into the current slot and resolves the range. It then runs one CCalcThread per channel
 * under a wait box, and records the range, title and path. The reading methods use that slot, and
 * Rows, CellText and RangeLabel show results only when the slot's path matches the document's.
 * ProgressTotal adds up the same work units that Calculate reports as progress.
 */
#include "analysis/CalcModel.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "analysis/AnalysisView.h"
#include "analysis/WorkerRun.h"
#include "common/NumberFormat.h"
#include "common/TimeFormat.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"

namespace {
// Indexed by item number, so the rows must stay in item order; column 0 is the seconds form and
// column 1 the points form, picked by CalcItemCaption's flag.
const char* const kCaptions[kItemCount][2] = {
    {"AVERAGE", "AVERAGE"}, {"RMS", "RMS"}, {"P-P", "P-P"}, {"MAXIMUM", "MAXIMUM"},
    {"MAX-TIME[Sec]", "MAX-TIME[point]"}, {"MINIMUM", "MINIMUM"}, {"MIN-TIME[Sec]", "MIN-TIME[point]"},
    {"RISE TIME[Sec]", "RISE TIME[point]"}, {"FALL TIME[Sec]", "FALL TIME[point]"},
    {"STD. DEVIATION", "STD. DEVIATION"}, {"AREA", "AREA"}, {"ON COUNT[count]", "ON COUNT[count]"},
    {"ON TIME[Sec]", "ON TIME[point]"}, {"OFF TIME[Sec]", "OFF TIME[point]"}, {"PERIOD[Sec]", "PERIOD[point]"},
    {"FREQUENCY[Hz]", "FREQUENCY[/point]"}, {"LEVEL TIME[Sec]", "LEVEL TIME[point]"},
    {"PULSE WIDTH[Sec]", "PULSE WIDTH[point]"}, {"DUTY RATIO", "DUTY RATIO"}, {"AREA(+)", "AREA(+)"},
    {"AREA(-)", "AREA(-)"}, {"INTEGRAL", "INTEGRAL"}, {"SUM", "SUM"}, {"OFF COUNT[count]", "OFF COUNT[count]"},
    {"OPERATING RATE[%]", "OPERATING RATE[%]"},
};

struct ColumnRule {
    int item;
    bool values;     // shown only with computed analog or pulse results
    bool notPaired;  // never shown for paired-sample documents
};
// The table's column order, which is not item order: level time follows the standard deviation
// here, for example.
const ColumnRule kColumns[] = {
    {kItemAverage, true, false}, {kItemRms, true, false}, {kItemPeakToPeak, true, false},
    {kItemMaximum, true, false}, {kItemMaxTime, true, false}, {kItemMinimum, true, false},
    {kItemMinTime, true, false}, {kItemStdDeviation, true, false}, {kItemLevelTime, false, false},
    {kItemArea, true, true}, {kItemAreaPlus, true, true}, {kItemAreaMinus, true, true},
    {kItemIntegral, true, true}, {kItemSum, true, true}, {kItemRiseTime, true, true},
    {kItemFallTime, true, true}, {kItemPeriod, true, true}, {kItemFrequency, true, true},
    {kItemPulseWidth, false, true}, {kItemDutyRatio, false, true}, {kItemOnCount, false, true},
    {kItemOffCount, false, true}, {kItemOnTime, false, true}, {kItemOffTime, false, true},
    {kItemOperatingRate, false, true},
};

// The items a logic row can hold; CellText gives logic rows empty text for every other item rather
// than "---".
bool LogicStores(int item) {
    switch (item) {
    case kItemLevelTime: case kItemPulseWidth: case kItemDutyRatio: case kItemOnCount: case kItemOffCount:
    case kItemOnTime: case kItemOffTime: case kItemOperatingRate: return true;
    default: return false;
    }
}

// Analog needs both the stored flag and m_bUsed2; pulse needs only its stored flag.
bool AnalogPresent(const CWaveHeadInfo& h, int ch) { return h.m_AnalogCh[ch].m_bStored && h.m_AnalogCh[ch].m_bUsed2; }
bool PulsePresent(const CWaveHeadInfo& h, int ch) { return h.m_PulseCh[ch].m_bStored != 0; }
// Logic bits come four to a record: bit 9 is record 2, bit 1.
bool LogicPresent(const CWaveHeadInfo& h, int bit) {
    const LogicChannelRecord& l = h.m_LogicCh[bit / 4];
    return l.m_bStored && l.m_Bits[bit % 4].m_bEnabled;
}

CString Fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
// Output past 511 characters is cut off by vsnprintf, not overflowed.
CString Fmt(const char* f, ...) {
    char b[512];
    va_list a;
    va_start(a, f);
    std::vsnprintf(b, sizeof b, f, a);
    va_end(a);
    return b;
}
} // namespace

// An item outside 0..kItemCount-1 gets an empty caption.
CString CalcItemCaption(int item, bool points) {
    return item >= 0 && item < kItemCount ? kCaptions[item][points ? 1 : 0] : "";
}

// Copies the range, the group flags and the channel's settings into the thread and returns the
// slope for StoreResults. When cs is null, ls is dereferenced, so analog and pulse pass cs and
// logic passes ls. Logic leaves the thread's level and rise/fall percent as they were.
std::uint32_t CCalcModel::SetUpThread(CCalcThread& t, const CalcSettings& s, int kind, int ch,
                                       std::int64_t first, std::int64_t last,
                                       const CalcChannelSetting* cs, const CalcLogicSetting* ls) {
    t.m_nKind = kind;
    t.m_nChannel = ch;
    t.m_nFirst = first;
    t.m_nLast = last;
    const auto g = Groups(s, kind);
    t.m_bBasic = g[0];
    t.m_bLevelTimes = g[1];
    t.m_bRise = g[2];
    t.m_bFall = g[3];
    if (cs) {
        t.m_dLevel = cs->level;
        t.m_nMinRun = cs->minRun;
        t.m_nSlope = static_cast<int>(cs->slope);
        t.m_dRiseFallPercent = cs->riseFallPercent;
        return cs->slope;
    }
    t.m_nMinRun = ls->minRun;
    t.m_nSlope = static_cast<int>(ls->slope);
    return ls->slope;
}

// The numbers are item indexes in caption order. Flag 0 covers the basic items, and flag 1 covers
// items 14 to 18 (period to duty ratio). Flags 2 and 3 are rise and fall time, which logic never
// gets. Each true flag also adds a share of work in Calculate and ProgressTotal.
std::array<bool, 4> CCalcModel::Groups(const CalcSettings& s, int kind) {
    auto any = [&](std::initializer_list<int> items) {
        for (int i : items)
            if (s.items[static_cast<std::size_t>(i)])
                return true;
        return false;
    };
    if (kind == kCalcLogic)
        return {any({11, 12, 13, 23, 24}), any({14, 15, 16, 17, 18}), false, false};
    return {any({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 19, 20, 21, 22, 23, 24}), any({14, 15, 16, 17, 18}),
            s.items[7] != 0, s.items[8] != 0};
}

// Range 1 is the selection and range 2 the time cursors, each end falling back to the displayed
// end when its cursor is hidden; any other value takes the whole displayed range. Cursors at 900
// and 100 are swapped to 100..900.
void CCalcModel::GetCalcRange(const IAnalysisView& view, std::int64_t& first, std::int64_t& last) const {
    if (range == 1) {
        first = view.GetSelectionStart();
        last = view.GetSelectionEnd();
    } else if (range == 2) {
        first = view.IsTimeCursorShown(0) ? view.GetTimeCursor(0) : view.GetDataStart();
        last = view.IsTimeCursorShown(1) ? view.GetTimeCursor(1) : view.GetDataEnd();
    } else {
        first = view.GetDataStart();
        last = view.GetDataEnd();
    }
    if (first > last)
        std::swap(first, last);
}

// Only enabled items are fetched. has is cleared first, so an item that failed, or that was left
// over from an earlier run, shows "---" even where value still holds a number.
void CCalcModel::StoreResults(const CCalcThread& t, int kind, const CalcSettings& s, std::uint32_t slope,
                              double interval, std::int64_t triggerPos, int areaIntegral, CalcResult& r) {
    r.computed = true;
    r.has.fill(false);
    auto on = [&](int item) { return s.items[static_cast<std::size_t>(item)] != 0; };
    auto put = [&](int item, bool ok, double v) {
        if (ok) {
            r.value[static_cast<std::size_t>(item)] = v;
            r.has[static_cast<std::size_t>(item)] = true;
        }
    };
    // Each getter runs before its value is read: a call's arguments have no order of evaluation.
    auto putValue = [&](int item, bool (CCalcThread::*get)(double&) const) {
        double v = 0;
        const bool ok = (t.*get)(v);
        put(item, ok, v);
    };
    auto putSpan = [&](int item, bool (CCalcThread::*get)(std::int64_t&) const) {
        std::int64_t n = 0;
        const bool ok = (t.*get)(n);
        // A span is a sample count times the interval: 250 samples at 0.001 s give 0.25 s.
        put(item, ok, static_cast<double>(n) * interval);
    };
    double d = 0;
    std::int64_t p = 0, q = 0;
    // Logic channels get only the duty, pulse width, level time and on/off items below.
    if (kind != kCalcLogic) {
        if (on(kItemAverage)) putValue(kItemAverage, &CCalcThread::GetAverage);
        if (on(kItemRms)) putValue(kItemRms, &CCalcThread::GetRms);
        if (on(kItemPeakToPeak)) putValue(kItemPeakToPeak, &CCalcThread::GetPeakToPeak);
        if (on(kItemStdDeviation)) putValue(kItemStdDeviation, &CCalcThread::GetStdDeviation);
        if (on(kItemArea)) {
            const bool ok = t.GetArea(d, areaIntegral);
            put(kItemArea, ok, d);
        }
        if (on(kItemAreaPlus)) putValue(kItemAreaPlus, &CCalcThread::GetAreaPlus);
        if (on(kItemAreaMinus)) putValue(kItemAreaMinus, &CCalcThread::GetAreaMinus);
        if (on(kItemIntegral)) putValue(kItemIntegral, &CCalcThread::GetIntegral);
        if (on(kItemSum)) putValue(kItemSum, &CCalcThread::GetSum);
        // Maximum and its time come from one call. maxPos is written even when the call fails, but
        // JumpTarget checks has first. The time is relative to the trigger: maximum at 1500,
        // trigger 1000 and interval 0.001 give 0.5 s.
        if (on(kItemMaximum) || on(kItemMaxTime)) {
            const bool ok = t.GetMaximum(d, p);
            r.maxPos = p;
            put(kItemMaximum, ok, d);
            put(kItemMaxTime, ok, static_cast<double>(p - triggerPos) * interval);
        }
        if (on(kItemMinimum) || on(kItemMinTime)) {
            const bool ok = t.GetMinimum(d, p);
            r.minPos = p;
            put(kItemMinimum, ok, d);
            put(kItemMinTime, ok, static_cast<double>(p - triggerPos) * interval);
        }
        if (on(kItemPeriod)) putSpan(kItemPeriod, &CCalcThread::GetPeriod);
        if (on(kItemFrequency)) putValue(kItemFrequency, &CCalcThread::GetFrequency);
        if (on(kItemRiseTime)) putSpan(kItemRiseTime, &CCalcThread::GetRiseTime);
        if (on(kItemFallTime)) putSpan(kItemFallTime, &CCalcThread::GetFallTime);
    }
    if (on(kItemDutyRatio)) putValue(kItemDutyRatio, &CCalcThread::GetDutyRatio);
    if (on(kItemPulseWidth)) putSpan(kItemPulseWidth, &CCalcThread::GetPulseWidth);
    // levelPos changes only on success.
    if (on(kItemLevelTime)) {
        const bool ok = t.GetLevelTime(p);
        if (ok)
            r.levelPos = p;
        put(kItemLevelTime, ok, static_cast<double>(p - triggerPos) * interval);
    }
    // With slope 1 the thread's two counts trade places before they are stored as on and off
    // counts.
    if (on(kItemOnCount) || on(kItemOffCount)) {
        const bool ok = t.GetOnOffCounts(p, q);
        if (slope == 1)
            std::swap(p, q);
        put(kItemOnCount, ok, static_cast<double>(p));
        put(kItemOffCount, ok, static_cast<double>(q));
    }
    // The rate is on / (on + off) * 100: 0.3 s on and 0.1 s off give 75.
    if (on(kItemOnTime) || on(kItemOffTime) || on(kItemOperatingRate)) {
        const bool ok = t.GetOnOffTimes(p, q);
        const double onTime = static_cast<double>(p) * interval, offTime = static_cast<double>(q) * interval;
        put(kItemOnTime, ok, onTime);
        put(kItemOffTime, ok, offTime);
        // A range of one sample has neither state: no rate instead of 0 / 0.
        put(kItemOperatingRate, ok && onTime + offTime != 0, onTime * 100.0 / (offTime + onTime));
    }
}

// Returns true when the view has no document, and false after a cancel or a closed document. Every
// result is first marked not computed, so channels skipped this run show no rows.
bool CCalcModel::Calculate(IAnalysisView& view, IWaitBox& box) {
    CLmtrDoc* doc = view.GetAnalysisDocument();
    if (!doc)
        return true;
    const CWaveHeadInfo& h = doc->GetHead(0);
    Slot& slot = Current();
    slot.settings = view.GetCalcSettings();
    for (auto* v : {&slot.analog, &slot.pulse, &slot.logic})
        for (CalcResult& r : *v) r.computed = false;
    std::int64_t first = 0, last = 0;
    GetCalcRange(view, first, last);
    const double interval = h.GetSampleInterval();
    const std::int64_t trigger = h.m_nTriggerSample;
    // One unit per 1000 samples per active group and channel, by integer division: 2500 samples
    // give 2, and fewer than 1000 give 0.
    const std::int64_t n = (last - first + 1) / 1000;
    auto work = [&](int kind) {
        const auto g = Groups(slot.settings, kind);
        return n * (g[0] + g[1] + g[2] + g[3]);
    };
    std::int64_t done = 0;
    bool cancelled = false, closed = false;
    // Each channel gets a new thread. Progress is the work of finished channels plus the thread's
    // own, and the cancel callback sets the flag that stops the three loops.
    auto runOne = [&](int kind, int ch, const CalcChannelSetting* cs, const CalcLogicSetting* ls, CalcResult& r) {
        CCalcThread t;
        t.m_pDoc = doc;
        const std::uint32_t slope = SetUpThread(t, slot.settings, kind, ch, first, last, cs, ls);
        const WorkerEnd end = RunWorkerWithWait(t, doc, THREAD_PRIORITY_NORMAL, box,
                                                [&] { return done + t.GetProgress(); },
                                                [&] {
                                                    t.Cancel();
                                                    cancelled = true;
                                                });
        // A closed document counts as a cancel, and nothing is stored, since its header is gone.
        if (end == WorkerEnd::DocumentClosed)
            closed = cancelled = true;
        if (!cancelled)
            StoreResults(t, kind, slot.settings, slope, interval, trigger, areaIntegral, r);
        done += work(kind);
    };
    for (int ch = 0; ch < kCalcAnalogCount && !cancelled; ++ch)
        if (AnalogPresent(h, ch) && slot.settings.analog[ch].enabled)
            runOne(kCalcAnalog, ch, &slot.settings.analog[ch], nullptr, slot.analog[ch]);
    for (int ch = 0; ch < kCalcPulseCount && !cancelled; ++ch)
        if (PulsePresent(h, ch) && slot.settings.pulse[ch].enabled)
            runOne(kCalcPulse, ch, &slot.settings.pulse[ch], nullptr, slot.pulse[ch]);
    for (int b = 0; b < kCalcLogicCount && !cancelled; ++b)
        if (LogicPresent(h, b) && slot.settings.logic[b].enabled)
            runOne(kCalcLogic, b, nullptr, &slot.settings.logic[b], slot.logic[b]);
    if (closed) {
        // The document, its header and its views went during the run.
        slot.hasResults = false;
        return false;
    }
    // Offsets are kept relative to the trigger: samples 100..900 with the trigger at 200 give
    // -100..700.
    slot.startOffset = first - trigger;
    slot.endOffset = last - trigger;
    slot.title = doc->GetTitle();
    slot.path = doc->GetPathName();
    slot.interval = interval;
    slot.hasResults = true;
    // After a cancel, the channels finished before it keep their results and hasResults is set,
    // but false is returned.
    return !cancelled;
}

// Uses the same unit formula as Calculate, but with the view's live settings. Returns at least 1,
// and 1 when there is no document.
std::int64_t CCalcModel::ProgressTotal(IAnalysisView& view) const {
    CLmtrDoc* doc = view.GetAnalysisDocument();
    if (!doc)
        return 1;
    const CWaveHeadInfo& h = doc->GetHead(0);
    const CalcSettings& s = view.GetCalcSettings();
    std::int64_t first = 0, last = 0;
    GetCalcRange(view, first, last);
    const std::int64_t n = (last - first + 1) / 1000;
    auto work = [&](int kind) {
        const auto g = Groups(s, kind);
        return n * (g[0] + g[1] + g[2] + g[3]);
    };
    std::int64_t total = 0;
    for (int ch = 0; ch < kCalcAnalogCount; ++ch)
        if (AnalogPresent(h, ch) && s.analog[ch].enabled)
            total += work(kCalcAnalog);
    for (int ch = 0; ch < kCalcPulseCount; ++ch)
        if (PulsePresent(h, ch) && s.pulse[ch].enabled)
            total += work(kCalcPulse);
    for (int b = 0; b < kCalcLogicCount; ++b)
        if (LogicPresent(h, b) && s.logic[b].enabled)
            total += work(kCalcLogic);
    return total < 1 ? 1 : total;
}

// Results belong to the document whose path was recorded; any other path reads as none.
bool CCalcModel::ResultsValid(const CString& path) const {
    const Slot& s = Current();
    return s.hasResults && s.path == path;
}

// One row per channel that is present, enabled in the stored settings and computed, in analog,
// pulse and logic order. Labels are "name[unit]:comment", and logic rows are "name:comment".
// Results for another path give no rows.
std::vector<CalcRow> CCalcModel::Rows(const CLmtrDoc& doc) const {
    std::vector<CalcRow> rows;
    const Slot& s = Current();
    if (!ResultsValid(doc.GetPathName()))
        return rows;
    const CWaveHeadInfo& h = doc.GetHead(0);
    for (int ch = 0; ch < kCalcAnalogCount; ++ch)
        if (AnalogPresent(h, ch) && s.settings.analog[ch].enabled && s.analog[ch].computed)
            rows.push_back({kCalcAnalog, ch,
                            Fmt("%s[%s]:%s", h.GetChannelName(0, ch, 0).GetString(), h.GetChannelUnit(0, ch).GetString(),
                                h.GetChannelComment(0, ch, false).GetString())});
    for (int ch = 0; ch < kCalcPulseCount; ++ch)
        if (PulsePresent(h, ch) && s.settings.pulse[ch].enabled && s.pulse[ch].computed)
            rows.push_back({kCalcPulse, ch,
                            Fmt("%s[%s]:%s", h.m_PulseCh[ch].m_strName.GetString(), h.GetPulseUnit(0, ch).GetString(),
                                h.m_PulseCh[ch].m_strComment.GetString())});
    for (int b = 0; b < kCalcLogicCount; ++b)
        if (LogicPresent(h, b) && s.settings.logic[b].enabled && s.logic[b].computed)
            rows.push_back({kCalcLogic, b,
                            Fmt("%s:%s", h.GetLogicBitName(0, b / 4, b % 4, 0).GetString(),
                                h.GetLogicBitComment(0, b / 4, b % 4).GetString())});
    return rows;
}

// values is true when any analog or pulse channel was computed. Without one, the columns marked
// values are dropped, leaving only logic items. Documents with paired samples also lose the
// notPaired columns. The path is not checked here.
std::vector<int> CCalcModel::Columns(const CLmtrDoc& doc) const {
    const Slot& s = Current();
    const CWaveHeadInfo& h = doc.GetHead(0);
    bool values = false;
    for (int ch = 0; ch < kCalcAnalogCount && !values; ++ch)
        values = AnalogPresent(h, ch) && s.settings.analog[ch].enabled && s.analog[ch].computed;
    for (int ch = 0; ch < kCalcPulseCount && !values; ++ch)
        values = PulsePresent(h, ch) && s.settings.pulse[ch].enabled && s.pulse[ch].computed;
    const bool paired = doc.HasPairedSamples();
    std::vector<int> cols;
    for (const ColumnRule& c : kColumns) {
        if (!s.settings.items[static_cast<std::size_t>(c.item)])
            continue;
        if ((c.values && !values) || (c.notPaired && paired))
            continue;
        cols.push_back(c.item);
    }
    return cols;
}

// Points into the slot for the row's kind and channel; returns null for an unknown kind or a
// channel out of range.
const CalcResult* CCalcModel::Result(const CalcRow& row) const {
    const Slot& s = Current();
    switch (row.kind) {
    case kCalcAnalog: return row.channel >= 0 && row.channel < kCalcAnalogCount ? &s.analog[row.channel] : nullptr;
    case kCalcPulse: return row.channel >= 0 && row.channel < kCalcPulseCount ? &s.pulse[row.channel] : nullptr;
    case kCalcLogic: return row.channel >= 0 && row.channel < kCalcLogicCount ? &s.logic[row.channel] : nullptr;
    default: return nullptr;
    }
}

// Empty text for a missing result, a bad item or an item logic rows do not hold; "---" for an item
// without a value.
CString CCalcModel::CellText(const CalcRow& row, int item) const {
    const CalcResult* r = Result(row);
    if (!r || item < 0 || item >= kItemCount || (row.kind == kCalcLogic && !LogicStores(item)))
        return "";
    if (!r->has[static_cast<std::size_t>(item)])
        return "---";
    return FormatItemValue(item, r->value[static_cast<std::size_t>(item)]);
}

// Counts print as whole numbers. For %*e, a is only a minimum width, so 75 gives "7.500000e+01",
// while for %.*f it is the precision, so the rate 75 gives "75.000". Times use 9, the rate 3 and
// the rest 8, with b passed to FormatSiFixed.
CString CCalcModel::FormatItemValue(int item, double v) const {
    if (item == kItemOnCount || item == kItemOffCount)
        return Fmt("%lld", static_cast<long long>(v));
    int a = 8, b = 5;
    switch (item) {
    case kItemMaxTime: case kItemMinTime: case kItemLevelTime: case kItemRiseTime: case kItemFallTime:
    case kItemOnTime: case kItemOffTime: a = b = 9; break;
    case kItemOperatingRate: a = b = 3; break;
    default: break;
    }
    switch (valueFormat) {
    case kExponential: return Fmt("%*e", a, v);
    case kFloating: return Fmt("%.*f", a, v);
    default: return FormatSiFixed(v, false, true, b);
    }
}

// Both offsets show as a time and a sample number: offset -100 at 0.001 s passes -0.1 s to
// FormatTimeSpan.
CString CCalcModel::RangeLabel(const CString& activePath) const {
    const Slot& s = Current();
    if (!s.hasResults || s.path != activePath)
        return " No calculation results";
    const CString start = FormatTimeSpan(static_cast<double>(s.startOffset) * s.interval, s.interval);
    const CString end = FormatTimeSpan(static_cast<double>(s.endOffset) * s.interval, s.interval);
    return Fmt(" <%s> : %s(%lld) to %s(%lld)", s.title.GetString(), start.GetString(),
               static_cast<long long>(s.startOffset), end.GetString(), static_cast<long long>(s.endOffset));
}

// Tab-separated lines ended by CRLF: the range label, then "CH" with the seconds-form captions,
// then one line per row with its cells.
CString CCalcModel::CopyAllText(const CLmtrDoc& doc) const {
    CString text = RangeLabel(doc.GetPathName());
    text += "\r\n";
    const bool points = false;
    const auto cols = Columns(doc);
    text += "CH";
    for (int item : cols) {
        text += '\t';
        text += CalcItemCaption(item, points);
    }
    for (const CalcRow& row : Rows(doc)) {
        text += "\r\n";
        text += row.label;
        for (int item : cols) {
            text += '\t';
            text += CellText(row, item);
        }
    }
    text += "\r\n";
    return text;
}

// Returns -1 when there is nothing to jump to. A max or min time jumps to the same sample as its
// value, checked through the value's has flag, since both are set together.
std::int64_t CCalcModel::JumpTarget(const CalcRow& row, int item) const {
    const CalcResult* r = Result(row);
    if (!r)
        return -1;
    if ((item == kItemMaximum || item == kItemMaxTime) && r->has[kItemMaximum])
        return r->maxPos;
    if ((item == kItemMinimum || item == kItemMinTime) && r->has[kItemMinimum])
        return r->minPos;
    if (item == kItemLevelTime && r->has[kItemLevelTime])
        return r->levelPos;
    return -1;
}
