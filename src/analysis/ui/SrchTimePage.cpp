/*
 * Keeps one search position, m_dTimePos: the number of samples from the trigger times the sample
 * interval. It is shown as calendar fields, as signed hours, minutes and seconds from the trigger,
 * and as a point number on a point-counting axis. Each commit first runs ValidateFields, which
 * rolls a bad edit back to its last accepted text. The commit then recomputes m_dTimePos and
 * redraws both field groups. The event controls select a mark of the time-axis view and can scroll
 * to it or move the position onto it. TimeToSample turns the page state into a sample index.
 */
#include "analysis/ui/SrchTimePage.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "analysis/AnalysisView.h"
#include "analysis/LevelConditions.h"
#include "analysis/TimePosition.h"
#include "analysis/ui/AnalysisUi.h"
#include "common/LocaleFormats.h"
#include "common/NumberParse.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/Profile.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/Messages.h"

namespace {
constexpr const char* kSection = "SrchDlg";
// String resource used as a format that receives the first and last mark numbers.
constexpr UINT kIdsEventRange = 15162;

// Calendar edits; they are committed together and disabled on a point axis.
const int kDateIds[] = {CSrchTimePage::IDC_YEAR, CSrchTimePage::IDC_MONTH, CSrchTimePage::IDC_DAY,
                        CSrchTimePage::IDC_HOUR, CSrchTimePage::IDC_MINUTE, CSrchTimePage::IDC_SECOND};
// Trigger-relative controls; they are hidden on a point axis.
const int kTriggerIds[] = {CSrchTimePage::IDC_SIGN, CSrchTimePage::IDC_TRIG_HOURS, CSrchTimePage::IDC_TRIG_MINUTES,
                           CSrchTimePage::IDC_TRIG_SECONDS};
const int kEventIds[] = {CSrchTimePage::IDC_EVENT,        CSrchTimePage::IDC_EVENT_NUMBER,
                         CSrchTimePage::IDC_EVENT_SPIN,   CSrchTimePage::IDC_EVENT_RANGE,
                         CSrchTimePage::IDC_EVENT_TEXT,   CSrchTimePage::IDC_EVENT_SCROLL,
                         CSrchTimePage::IDC_EVENT_DATE};

CString Int(std::int64_t v) {
    char b[32];
    std::snprintf(b, sizeof b, "%lld", static_cast<long long>(v));
    return b;
}

// Nine decimals with the locale's decimal character; for example, 1.5 becomes "1.500000000" or
// "1,500000000".
CString Seconds9(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.9f", v);
    return ApplyDecimalChar(b);
}

timepos::Trigger TriggerOf(const CLmtrDoc& doc) {
    const COleDateTime t = doc.GetTriggerDateTime(0);
    timepos::Trigger r;
    r.year = t.GetYear();
    r.month = t.GetMonth();
    r.day = t.GetDay();
    r.hour = t.GetHour();
    r.minute = t.GetMinute();
    r.second = t.GetSecond();
    r.subSecond = doc.GetSamplePeriod();
    return r;
}

// "[first]-[last]" with the line breaks of each text made blanks.
CString Bracketed(CString a, CString b) {
    // "\r\n" is replaced first, so each pair becomes one blank instead of two.
    for (CString* s : {&a, &b}) {
        s->Replace("\r\n", " ");
        s->Replace('\r', ' ');
        s->Replace('\n', ' ');
    }
    return "[" + a + "]-[" + b + "]";
}
} // namespace

CSrchTimePage::CSrchTimePage() : CPropertyPage(IDD) {}

CLmtrDoc* CSrchTimePage::Doc() const {
    if (IAnalysisView* v = analysisui::ActiveWaveView())
        return v->GetAnalysisDocument();
    if (IXySearchView* x = analysisui::ActiveXyView())
        return x->GetAnalysisDocument();
    return nullptr;
}

bool CSrchTimePage::PointAxis() const { return analysisui::DocCountsPoints(Doc()); }

// Returns -1 without a document and 0 for point text that does not parse; otherwise the result is
// a sample index.
std::int64_t CSrchTimePage::TimeToSample(CLmtrDoc* doc) const {
    if (!doc)
        return -1;
    const CWaveHeadInfo& h = doc->GetHead(0);
    const std::int64_t count = h.GetDataCount();
    if (PointAxis()) {
        CString text;
        GetDlgItemText(IDC_POINT, text);
        std::int64_t n = 0;
        if (!ParseInt64(text, n))
            return 0;
        // The point is counted from the trigger too; clamp before adding.
        const std::int64_t lo = -h.m_nTriggerSample, hi = count - 1 - h.m_nTriggerSample;
        // Example with the trigger at sample 100 and 1000 samples: an entry of -500 clamps to
        // -100, giving sample 0, and 2000 clamps to 899, giving sample 999.
        n = n < lo ? lo : n > hi ? hi : n;
        const std::int64_t s = h.m_nTriggerSample + n;
        // With an empty file hi is below lo, so s can reach -1; this guard turns it into 0.
        return s < 0 ? 0 : s;
    }
    return timepos::TimeToSample(m_dTimePos, h.GetSampleInterval(), h.m_nTriggerSample, count);
}

// Takes the time-axis view's document even when an XY view is also active.
std::int64_t CSrchTimePage::GetWaveSample() const {
    IAnalysisView* v = analysisui::ActiveWaveView();
    return TimeToSample(v ? v->GetAnalysisDocument() : nullptr);
}

std::int64_t CSrchTimePage::GetXySample() const {
    IXySearchView* v = analysisui::ActiveXyView();
    return TimeToSample(v ? v->GetAnalysisDocument() : nullptr);
}

BOOL CSrchTimePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_sign.SubclassDlgItem(IDC_SIGN, this);
    const CString pos = GetProfileString(kSection, "TimePos", "");
    // Written with '.' by every version; atof would follow the C locale.
    double v = 0.0;
    const char* p = pos.GetString();
    // A missing, unparsable or non-finite stored value starts the position at 0, the trigger.
    m_dTimePos = analysis::ReadNumber(p, v) && std::isfinite(v) ? v : 0.0;
    CheckDlgButton(IDC_EVENT_SCROLL, GetProfileInt(kSection, "EventTrace", 0) ? 1 : 0);
    // EventTime defaults to checked, while EventTrace defaults to unchecked.
    CheckDlgButton(IDC_EVENT_DATE, GetProfileInt(kSection, "EventTime", 1) ? 1 : 0);
    m_sign.AddString("+");
    m_sign.AddString("-");
    m_sign.SetCurSel(0);
    // The point edit is not restored and always starts at 0.
    SetDlgItemText(IDC_POINT, "0");
    SetDlgItemText(IDC_EVENT_NUMBER, Int(m_nEventNumber));
    RefreshAll();
    return TRUE;
}

void CSrchTimePage::OnDestroy() {
    WriteProfileString(kSection, "TimePos", analysis::FormatFixed6(m_dTimePos));
    WriteProfileInt(kSection, "EventTrace", IsDlgButtonChecked(IDC_EVENT_SCROLL) ? 1 : 0);
    WriteProfileInt(kSection, "EventTime", IsDlgButtonChecked(IDC_EVENT_DATE) ? 1 : 0);
    CPropertyPage::OnDestroy();
}

void CSrchTimePage::RefreshAll() {
    UpdateRangeTexts();
    ShowDateFields();
    ShowTriggerFields();
    UpdateEventControls();
    UpdateEventSelection();
    CLmtrDoc* doc = Doc();
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_POINT_SPIN)); spin && doc) {
        const CWaveHeadInfo& h = doc->GetHead(0);
        auto clamp32 = [](std::int64_t v) {
            return static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
        };
        // The spin covers the points from the trigger, clamped to int; for example, trigger 100
        // and 1000 samples give -100 to 899.
        spin->SetRange32(clamp32(-h.m_nTriggerSample), clamp32(h.GetDataCount() - h.m_nTriggerSample - 1));
    }
}

void CSrchTimePage::UpdateRangeTexts() {
    CLmtrDoc* doc = Doc();
    if (!doc) {
        SetDlgItemText(IDC_DATE_RANGE, "");
        SetDlgItemText(IDC_TIME_RANGE, "");
        return;
    }
    const CWaveHeadInfo& h = doc->GetHead(0);
    // An empty file shows sample 0 at both ends of the range.
    const std::int64_t last = h.GetDataCount() > 0 ? h.GetDataCount() - 1 : 0;
    SetDlgItemText(IDC_DATE_RANGE, Bracketed(doc->FormatElapsedTime(0, 0), doc->FormatElapsedTime(last, 0)));
    const double dt = h.GetSampleInterval();
    SetDlgItemText(IDC_TIME_RANGE, Bracketed(timepos::FormatSampleTime(0, h.m_nTriggerSample, dt),
                                             timepos::FormatSampleTime(last, h.m_nTriggerSample, dt)));
}

void CSrchTimePage::ShowDateFields() {
    CLmtrDoc* doc = Doc();
    if (!doc)
        return;
    const timepos::DateFields d = timepos::ToDateFields(m_dTimePos, TriggerOf(*doc));
    // The members also serve as ValidateFields' rollback texts, so they must match what is shown.
    m_year = d.year;
    m_month = d.month;
    m_day = d.day;
    m_hour = d.hour;
    m_minute = d.minute;
    m_second = d.second;
    SetDlgItemText(IDC_YEAR, Int(d.year));
    SetDlgItemText(IDC_MONTH, Int(d.month));
    SetDlgItemText(IDC_DAY, Int(d.day));
    SetDlgItemText(IDC_HOUR, Int(d.hour));
    SetDlgItemText(IDC_MINUTE, Int(d.minute));
    SetDlgItemText(IDC_SECOND, Seconds9(d.second));
}

void CSrchTimePage::ShowTriggerFields() {
    if (!Doc())
        return;
    const timepos::TriggerFields f = timepos::ToTriggerFields(m_dTimePos);
    m_trigHours = f.hours;
    m_trigMinutes = f.minutes;
    m_trigSeconds = f.seconds;
    // Sign combo index 1 is "-".
    m_sign.SetCurSel(f.negative ? 1 : 0);
    SetDlgItemText(IDC_TRIG_HOURS, Int(f.hours));
    SetDlgItemText(IDC_TRIG_MINUTES, Int(f.minutes));
    SetDlgItemText(IDC_TRIG_SECONDS, Seconds9(f.seconds));
}

// Checks each field in order and stops at the first failure. A failed field gets its last accepted
// text back and is focused with its text selected. Only when all fields pass are the parsed values
// copied into the members.
bool CSrchTimePage::ValidateFields() {
    struct Field {
        int id;
        bool isInt;
        double lo, hi;
        CString last;
    };
    const Field fields[] = {
        {IDC_YEAR, true, 0, 1e18, Int(m_year)},
        {IDC_MONTH, true, 1, 12, Int(m_month)},
        {IDC_DAY, true, 1, 31, Int(m_day)},
        {IDC_HOUR, true, 0, 24, Int(m_hour)},
        {IDC_MINUTE, true, 0, 60, Int(m_minute)},
        {IDC_SECOND, false, 0, 1e300, analysisui::FormatTrimmed(m_second)},
        {IDC_TRIG_HOURS, true, 0, 1e18, Int(m_trigHours)},
        {IDC_TRIG_MINUTES, true, 0, 1e18, Int(m_trigMinutes)},
        {IDC_TRIG_SECONDS, false, 0, 1e300, analysisui::FormatTrimmed(m_trigSeconds)},
        {IDC_EVENT_NUMBER, true, 1, 1e18, Int(m_nEventNumber)},
    };
    for (const Field& f : fields) {
        CString text;
        GetDlgItemText(f.id, text);
        bool ok = false;
        if (f.isInt) {
            std::int64_t v = 0;
            // Integer bounds are inclusive: a month of 13 is refused, while an hour of 24 and a
            // minute of 60 pass.
            ok = ParseInt64(text, v) && static_cast<double>(v) >= f.lo && static_cast<double>(v) <= f.hi;
        } else {
            double v = 0;
            // Decimal fields need only a finite value of at least 0.
            ok = ParseDouble(text, v) && std::isfinite(v) && v >= f.lo;
        }
        if (!ok) {
            SetDlgItemText(f.id, f.last);
            if (auto* edit = static_cast<CEdit*>(GetDlgItem(f.id))) {
                edit->SetFocus();
                edit->SetSel(0, -1);
            }
            return false;
        }
    }
    // The accepted values become the ones given back next time.
    auto i64 = [&](int id) {
        CString t;
        GetDlgItemText(id, t);
        std::int64_t v = 0;
        ParseInt64(t, v);
        return v;
    };
    auto dbl = [&](int id) {
        CString t;
        GetDlgItemText(id, t);
        double v = 0;
        ParseDouble(t, v);
        return v;
    };
    m_year = i64(IDC_YEAR);
    m_month = i64(IDC_MONTH);
    m_day = i64(IDC_DAY);
    m_hour = i64(IDC_HOUR);
    m_minute = i64(IDC_MINUTE);
    m_second = dbl(IDC_SECOND);
    m_trigHours = i64(IDC_TRIG_HOURS);
    m_trigMinutes = i64(IDC_TRIG_MINUTES);
    m_trigSeconds = dbl(IDC_TRIG_SECONDS);
    // Capped at INT_MAX before the value is narrowed to int.
    m_nEventNumber = static_cast<int>(std::min<std::int64_t>(i64(IDC_EVENT_NUMBER), INT_MAX));
    return true;
}

void CSrchTimePage::CommitDateFields() {
    CLmtrDoc* doc = Doc();
    if (!doc)
        return;
    // The fields as they stand before validation takes them, to give the date back whole.
    const timepos::DateFields before{m_year, m_month, m_day, m_hour, m_minute, m_second};
    if (!ValidateFields())
        return;
    timepos::DateFields f{m_year, m_month, m_day, m_hour, m_minute, m_second};
    double pos = 0.0;
    // ValidateFields has already overwritten the members, so a date that does not exist restores
    // the earlier values from before, redraws them and focuses the day edit.
    if (!timepos::FromDateFields(f, TriggerOf(*doc), pos)) {
        // A date that does not exist (31 April): refused like any bad field.
        m_year = before.year, m_month = before.month, m_day = before.day;
        m_hour = before.hour, m_minute = before.minute, m_second = before.second;
        ShowDateFields();
        if (auto* edit = static_cast<CEdit*>(GetDlgItem(IDC_DAY))) {
            edit->SetFocus();
            edit->SetSel(0, -1);
        }
        return;
    }
    m_dTimePos = pos;
    // Both groups are redrawn so that the date and trigger fields show the same position.
    ShowDateFields();
    ShowTriggerFields();
}

void CSrchTimePage::CommitTriggerFields() {
    if (!Doc() || !ValidateFields())
        return;
    timepos::TriggerFields f;
    f.negative = m_sign.GetCurSel() == 1;
    f.hours = m_trigHours;
    f.minutes = m_trigMinutes;
    f.seconds = m_trigSeconds;
    // Only the trigger fields are used; ShowDateFields then replaces any pending date edits with
    // the computed date.
    m_dTimePos = timepos::FromTriggerFields(f);
    ShowDateFields();
    ShowTriggerFields();
}

void CSrchTimePage::UpdateEventControls() {
    IAnalysisView* v = analysisui::ActiveWaveView();
    CLmtrDoc* doc = v ? v->GetAnalysisDocument() : nullptr;
    // Only the time-axis view's marks count, so an XY view alone disables all event controls.
    const int count = doc ? doc->GetHead(0).GetEventMarkCount() : 0;
    for (int id : kEventIds)
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(count > 0);
    if (count > 0) {
        CString text;
        text.Format(LoadStringResource(kIdsEventRange).GetString(), 1, count);
        SetDlgItemText(IDC_EVENT_RANGE, text);
    } else {
        SetDlgItemText(IDC_EVENT_RANGE, "");
        SetDlgItemText(IDC_EVENT_TEXT, "");
    }
}

void CSrchTimePage::UpdateEventSelection() {
    IAnalysisView* v = analysisui::ActiveWaveView();
    if (!v)
        return;
    // The number, the spin and both options need the event box checked and at least one mark; when
    // they are off, the view's mark selection is cleared with -1.
    const bool on = IsDlgButtonChecked(IDC_EVENT) && v->GetAnalysisDocument()->GetHead(0).GetEventMarkCount() > 0;
    for (int id : {IDC_EVENT_NUMBER, IDC_EVENT_SPIN, IDC_EVENT_SCROLL, IDC_EVENT_DATE})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(on);
    if (on) {
        // If validation fails, the view keeps its previous mark selection.
        if (ValidateFields())
            SelectEventMark(m_nEventNumber);
    } else {
        v->SetSelectedEventMark(-1);
    }
}

void CSrchTimePage::SelectEventMark(int n) {
    IAnalysisView* v = analysisui::ActiveWaveView();
    if (!v)
        return;
    const CWaveHeadInfo& h = v->GetAnalysisDocument()->GetHead(0);
    const int count = h.GetEventMarkCount();
    // Clamps n into [1, count]; for example, 0 becomes 1 and count+5 becomes count. Marks are
    // searched by zero-based index, hence n - 1.
    if (n > count)
        n = count;
    if (n < 1)
        n = 1;
    const EventMark* mark = h.FindEventMark(static_cast<DWORD>(n - 1), true);
    if (!mark)
        return;
    m_nEventNumber = n;
    SetDlgItemText(IDC_EVENT_NUMBER, Int(n));
    SetDlgItemText(IDC_EVENT_TEXT, mark->GetText());
    v->SetSelectedEventMark(n - 1);
    if (IsDlgButtonChecked(IDC_EVENT_SCROLL))
        v->JumpTo(mark->m_nPosition, 0);
    if (IsDlgButtonChecked(IDC_EVENT_DATE)) {
        // Example: a mark at sample 600, trigger at 100 and interval 0.001 give a position of 0.5.
        m_dTimePos = static_cast<double>(static_cast<std::int64_t>(mark->m_nPosition) - h.m_nTriggerSample) *
                     h.GetSampleInterval();
        ShowDateFields();
        ShowTriggerFields();
    }
}

void CSrchTimePage::UpdateControls() {
    const bool view = Doc() != nullptr;
    const int ids[] = {IDC_YEAR, IDC_MONTH, IDC_DAY, IDC_HOUR, IDC_MINUTE, IDC_SECOND, IDC_SIGN, IDC_TRIG_HOURS,
                       IDC_TRIG_MINUTES, IDC_TRIG_SECONDS, IDC_POINT, IDC_POINT_SPIN, IDC_RESET, IDC_EVENT,
                       IDC_EVENT_NUMBER, IDC_EVENT_SPIN, IDC_EVENT_SCROLL, IDC_EVENT_DATE};
    for (int id : ids)
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(view);
    // Without a document every value text is cleared and the event box is unchecked; with one, all
    // fields are refilled.
    if (!view) {
        for (int id : {IDC_YEAR, IDC_MONTH, IDC_DAY, IDC_HOUR, IDC_MINUTE, IDC_SECOND, IDC_TRIG_HOURS,
                       IDC_TRIG_MINUTES, IDC_TRIG_SECONDS, IDC_DATE_RANGE, IDC_TIME_RANGE, IDC_EVENT_RANGE,
                       IDC_EVENT_TEXT})
            SetDlgItemText(id, "");
        m_sign.SetCurSel(0);
        CheckDlgButton(IDC_EVENT, 0);
    } else {
        RefreshAll();
    }
    // On a point axis the date edits stay visible but disabled, the trigger group and time range
    // are hidden, and the point edit and spin are shown.
    const bool points = view && PointAxis();
    for (int id : kDateIds)
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(view && !points);
    if (CWnd* w = GetDlgItem(IDC_DATE_RANGE))
        w->EnableWindow(!points);
    for (int id : kTriggerIds)
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(points ? SW_HIDE : SW_SHOW);
    for (int id : {1066, 1067, 1068, static_cast<int>(IDC_TIME_RANGE)})
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(points ? SW_HIDE : SW_SHOW);
    for (int id : {IDC_POINT_LABEL, IDC_POINT, IDC_POINT_SPIN})
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(points ? SW_SHOW : SW_HIDE);
}

void CSrchTimePage::SaveFocus() {
    CWnd* focus = CWnd::GetFocus();
    m_nFocusId = focus && IsChild(focus) ? focus->GetDlgCtrlID() : 0;
}

void CSrchTimePage::RestoreFocus() {
    CWnd* w = m_nFocusId ? GetDlgItem(m_nFocusId) : nullptr;
    if (w && w->IsWindowVisible())
        w->SetFocus();
}

void CSrchTimePage::OnEnter(int id) {
    // Enter commits the group that the edit belongs to; the event number reselects a mark only
    // while the event box is checked.
    for (int d : kDateIds)
        if (d == id)
            return CommitDateFields();
    if (id == IDC_TRIG_HOURS || id == IDC_TRIG_MINUTES || id == IDC_TRIG_SECONDS)
        return CommitTriggerFields();
    if (id == IDC_EVENT_NUMBER && IsDlgButtonChecked(IDC_EVENT) && ValidateFields())
        SelectEventMark(m_nEventNumber);
}

BOOL CSrchTimePage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && hdr->code == UDN_DELTAPOS && static_cast<int>(hdr->idFrom) == IDC_EVENT_SPIN) {
        const int delta = reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta;
        if (ValidateFields()) {
            // Example: n=3 with delta 1 selects mark 2, n=1 with delta 1 selects mark 1, and delta
            // -1 from 3 selects mark 4; SelectEventMark caps the result at the mark count.
            int n = m_nEventNumber;
            if (n - delta < 1)
                n = delta + 1;
            SelectEventMark(n - delta);
        }
        *result = 1;  // the number is set above
        return TRUE;
    }
    return CPropertyPage::OnNotify(wParam, lParam, result);
}

BOOL CSrchTimePage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // Focus leaving an edit commits it as Enter would, so a typed value takes effect when the user
    // tabs away.
    if (code == EN_KILLFOCUS) {
        OnEnter(id);
        return TRUE;
    }
    switch (id) {
    case IDC_SIGN:
        // A sign change recomputes the position from the trigger fields.
        if (code == CBN_SELCHANGE)
            CommitTriggerFields();
        return TRUE;
    case IDC_EVENT:
        if (code == BN_CLICKED)
            UpdateEventSelection();
        return TRUE;
    case IDC_EVENT_SCROLL:
    case IDC_EVENT_DATE:
        // Toggling either option applies the current mark again, so the new setting takes effect
        // at once.
        if (code == BN_CLICKED && IsDlgButtonChecked(IDC_EVENT) && ValidateFields())
            SelectEventMark(m_nEventNumber);
        return TRUE;
    case IDC_RESET:
        if (code == BN_CLICKED) {
            // Moves the position back to the trigger and the point back to 0, then refreshes every
            // field.
            m_dTimePos = 0.0;
            SetDlgItemText(IDC_POINT, "0");
            RefreshAll();
        }
        return TRUE;
    default: break;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}
